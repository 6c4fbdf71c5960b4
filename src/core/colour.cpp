/*
 * Turns colours into decimal text and hex text back into colours.
 */
#include "core/colour.h"

std::string ColourText(TColor c) {
    return "R: " + std::to_string(RedOf(c)) + " G: " + std::to_string(GreenOf(c)) + " B: " + std::to_string(BlueOf(c));
}

bool ParseHexColour(const std::string& text, TColor& out) {
    std::string t = text;
    if (!t.empty() && t[0] == '#') t.erase(0, 1);
    if (t.size() != 6) return false;
    unsigned v = 0;
    for (char ch : t) {
        int d;
        if (ch >= '0' && ch <= '9') d = ch - '0';
        else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
        else return false;
        // Shifts in one digit at a time: "FF8000" ends as 0xFF8000, so red is the top byte, 255,
        // green 128 and blue 0.
        v = v * 16 + static_cast<unsigned>(d);
    }
    out = RGBColour((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    return true;
}
