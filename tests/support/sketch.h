#pragma once
// Pictures as rows of characters, for exact shape checks that read like the
// shape: each pixel becomes the character of its colour in the legend, '?'
// for any other colour.

#include <string>
#include <utility>
#include <vector>

#include "core/fast_dib.h"

using Legend = std::vector<std::pair<char, TPixel24>>;

inline const Legend& BlackWhiteRed() {
    static const Legend legend = {
        {'.', MakePixel(0, 0, 0)}, {'#', MakePixel(255, 255, 255)}, {'R', MakePixel(255, 0, 0)}};
    return legend;
}

inline std::vector<std::string> Sketch(const TFastDIB& pic, const Legend& legend = BlackWhiteRed()) {
    std::vector<std::string> rows;
    for (int y = 0; y < pic.Height(); ++y) {
        std::string row;
        for (int x = 0; x < pic.Width(); ++x) {
            char c = '?';
            for (const auto& [ch, p] : legend)
                if (pic.PixelAt(y, x) == p) c = ch;
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

// The picture a sketch describes (the legend's first entry for unknown
// characters).
inline TFastDIB FromSketch(const std::vector<std::string>& rows, const Legend& legend = BlackWhiteRed()) {
    TFastDIB pic(rows.empty() ? 0 : static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < pic.Height(); ++y)
        for (int x = 0; x < pic.Width(); ++x) {
            TPixel24 p = legend.front().second;
            for (const auto& [ch, q] : legend)
                if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == ch) p = q;
            pic.PutPixel(y, x, p);
        }
    return pic;
}
