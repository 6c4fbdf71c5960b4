#pragma once
// The gradient designer's texts as the log records them: the Draw Gradient
// and Design Gradient lines and the log's first line.

#include <string>

#include "core/colour.h"

struct GradientLogTexts {
    std::string width = "256";
    std::string height = "256";
    std::string style = "vertical centre";
    TColor beginColour = 0x800000;
    TColor endColour = 0xFFFF00;
    std::string angle = "0";
};
