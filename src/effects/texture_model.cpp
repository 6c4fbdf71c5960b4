/*
 * Keeps one grey texture between runs and replaces it from a file or the buffer. Each replacement
 * is prepared in a local picture and moved in only once complete, so a failed choice leaves the
 * old texture. BeginRun supplies the buffer pointer that UseBuffer depends on.
 */
#include "effects/texture_model.h"

#include <utility>

#include "document/working_document.h"
#include "effects/colour.h"
#include "io/image_files.h"

TextureModel::TextureModel() {
    // 2 x 2 is the smallest size TextureSizeError accepts for resampling to a different picture
    // size.
    texture_.Allocate(2, 2);
    texture_.Fill(MakePixel(128, 128, 128));
}

void TextureModel::BeginRun(const TFastDIB* buffer) {
    buffer_ = buffer != nullptr && !buffer->Empty() ? buffer : nullptr;
    source_ = "Use Current Texture";
    // The flag is set only when a picture is really taken, so an empty buffer on the first run
    // leaves the chance to a later one. UseBuffer then overwrites the label set above.
    if (!bufferTextureTaken_ && buffer_ != nullptr) {
        bufferTextureTaken_ = true;
        UseBuffer();
    }
}

bool TextureModel::LoadFile(const std::string& fileName, std::string* error) {
    TFastDIB picture;
    if (!LoadImageFile(fileName, picture, error)) return false;
    GrayScale(picture);
    texture_ = std::move(picture);
    source_ = "Use File " + fileName;
    return true;
}

bool TextureModel::UseBuffer() {
    if (buffer_ == nullptr) return false;
    // Works on a copy, so the buffer itself keeps its colours.
    TFastDIB grey = *buffer_;
    GrayScale(grey);
    texture_ = std::move(grey);
    source_ = "Use Buffer";
    return true;
}

bool ApplyTextureChoice(TextureModel& model, const std::string& value, std::string* error) {
    // The match is exact: "Buffer" with a capital is taken as a file name.
    if (value == "buffer") {
        if (model.UseBuffer()) return true;
        if (error) *error = "--texture buffer: the buffer holds no picture; load one with --buffer FILE.";
        return false;
    }
    return model.LoadFile(value, error);
}

bool LoadBufferFile(WorkingDocument& doc, const std::string& fileName, std::string* error) {
    TFastDIB picture;
    if (!LoadImageFile(fileName, picture, error, PixelOf(doc.BrushColor))) return false;
    doc.BufferImage = std::move(picture);
    doc.BufferFilled = true;
    return true;
}
