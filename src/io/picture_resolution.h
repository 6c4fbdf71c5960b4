#pragma once
// The resolution written into BMP and PNG files, whoever writes them: 96
// pixels per inch (3780 per metre), the reference pixel of the web and of
// desktop screens, and the "screen size" the print layout assumes.  Qt's own
// default follows the screen, or 100 without one, so the window and the
// command line would differ.
inline constexpr int kPictureDotsPerMeter = 3780;
