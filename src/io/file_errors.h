#pragma once
// The way out of the picture readers and writers, kept apart from
// image_files.h so that the codecs, which image_files includes, need not
// include it back.

#include <string>

// `text` into *error (when one is asked for), and false.
inline bool FailWith(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}
