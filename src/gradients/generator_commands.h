#pragma once
// The picture pop-up menu's generator commands: each takes one undo snapshot
// before the picture changes and writes its log line.  False when cancelled
// or refused (then nothing changed and no snapshot was taken).

#include <functional>

class WorkingDocument;
class MultiGradientModel;

// ColorWheel1: the work image becomes the 256 x 256 colour wheel, whatever
// its size was; "Color Wheel" logged.
bool ColorWheelCommand(WorkingDocument& doc);

// MultiGradient1: the designer (the host's multi-gradient dialog) on the
// designer model `model` (kept between showings); on OK the work image
// becomes the multi-gradient at the designer's size.
bool MultiGradientCommand(WorkingDocument& doc, MultiGradientModel& model);
// The same with the designer's part played by `dialog` (true for OK); the
// command line answers it from its options.
bool MultiGradientCommand(WorkingDocument& doc, MultiGradientModel& model,
                          const std::function<bool(MultiGradientModel&)>& dialog);

// Rainbow1: the four-corner rainbow over the whole work image, in place (no
// busy cursor); "Rainbow" logged.
bool RainbowCommand(WorkingDocument& doc);
