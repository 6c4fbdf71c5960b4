#pragma once
// The texture dialog's behaviour: the current texture (a grey picture kept
// for every later Map Texture), where it came from, and the two ways of
// replacing it (a file, the buffer).  The texture chosen stays whether the
// dialog is closed with OK or Cancel.

#include <string>

#include "core/fast_dib.h"

class WorkingDocument;

class TextureModel {
public:
    // The starting texture: 2 x 2, every pixel grey (128, 128, 128).
    TextureModel();

    const TFastDIB& Texture() const { return texture_; }
    // "Use File " + file name, "Use Buffer" or "Use Current Texture".
    const std::string& Source() const { return source_; }
    bool BufferTextureTaken() const { return bufferTextureTaken_; }

    // The first steps of every Map Texture run, before the dialog shows:
    // the source becomes "Use Current Texture"; the first run while the
    // buffer holds a picture (`buffer` not null) takes it as the texture.
    // `buffer` (null when the buffer holds none) stays known to the dialog's
    // Use Buffer button until the next run.
    void BeginRun(const TFastDIB* buffer);
    // Whether Use Buffer has a picture to take.
    bool BufferAvailable() const { return buffer_ != nullptr; }

    // Load Texture with a file chosen: the file's picture in grey becomes the
    // texture.  A file that cannot be read keeps the texture and the source
    // as they were; `error` says why.
    bool LoadFile(const std::string& fileName, std::string* error);
    // Use Buffer: the buffer's picture in grey; nothing when the buffer holds
    // none (false).
    bool UseBuffer();

private:
    TFastDIB texture_;
    std::string source_ = "Use Current Texture";
    bool bufferTextureTaken_ = false;
    const TFastDIB* buffer_ = nullptr;
};


// The command line's answer to the texture dialog: "buffer" takes the
// buffer (which must hold a picture), anything else names a picture file.
// False with `error` set when that cannot be done; the texture is then kept.
bool ApplyTextureChoice(TextureModel& model, const std::string& value, std::string* error);
// The command line's --buffer: loads the file into the buffer image and marks
// the buffer as holding a picture.  False with `error` set, nothing changed,
// when the file cannot be read.
bool LoadBufferFile(WorkingDocument& doc, const std::string& fileName, std::string* error);
