#include "io/file_commands.h"

#include <filesystem>

#include "document/working_document.h"
#include "io/gif_codec.h"
#include "io/image_files.h"

namespace fs = std::filesystem;

// Falls back to the name as given when the system cannot make it absolute, so callers need no
// error path.
std::string FullFileName(const std::string& fileName) {
    std::error_code ec;
    const fs::path full = fs::absolute(fs::path(fileName), ec);
    return ec ? fileName : full.string();
}

namespace {

// The name is made absolute first; a bare "a.jpg" would otherwise have no parent folder.
std::string FolderOf(const std::string& fileName) { return fs::path(FullFileName(fileName)).parent_path().string(); }

std::string NameWithoutFolder(const std::string& fileName) { return fs::path(fileName).filename().string(); }

// The save dialog's default extension, for a name typed without any.
std::string WithDefaultExtension(std::string fileName) {
    // "photo" becomes "photo.jpg", but "photo.v2" counts as having an extension and stays as it
    // is.
    if (!fs::path(fileName).has_extension()) fileName += "." + std::string(kSaveDefaultExtension);
    return fileName;
}

bool SaveGif(WorkingDocument& doc, FileState& files, const std::string& fileName) {
    Host& host = doc.host();
    PalettePicture reduced;
    std::string why;
    host.SetBusy(true);
    const bool reducedOk = ReduceForGif(doc.ShownPicture(), reduced, &why);
    host.SetBusy(false);
    if (!reducedOk) {
        host.ShowError("Cannot write \"" + fileName + "\": " + why);
        return false;
    }
    GifTransparency transparency = GifTransparency::NoExtension;
    if (files.ShowGifDialog) {
        files.GifDialog.SetColourTable(reduced.colours);
        if (!host.RunGifDialog(files.GifDialog)) return false;
        transparency = files.GifDialog.GetAnswer() == GifTransparencyModel::Answer::Transparent
                           ? GifTransparency::Transparent
                           : GifTransparency::Opaque;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!EncodeGif(reduced, transparency, files.GifDialog.TransparentIndex(), bytes, &why)) {
        host.ShowError("Cannot write \"" + fileName + "\": " + why);
        return false;
    }
    if (!WriteWholeFile(fileName, bytes, &error)) {
        host.ShowError(error);
        return false;
    }
    host.PictureSaved(fileName);
    host.ReportOutcome("Saved " + NameWithoutFolder(fileName));
    return true;
}

}  // namespace

bool LoadPictureIntoDocument(WorkingDocument& doc, const std::string& fileName) {
    TFastDIB picture;
    std::string error;
    if (!LoadImageFile(fileName, picture, &error, PixelOf(doc.BrushColor))) {
        doc.host().ShowError(error);
        return false;
    }
    doc.TakeNewPicture(std::move(picture));
    return true;
}

std::optional<std::string> OpenCommand(WorkingDocument& doc, FileState& files) {
    const auto name = doc.host().AskOpenFileName("Open", files.LastFolder, kOpenFilter);
    if (!name || name->empty() || !OpenFileCommand(doc, files, *name)) return std::nullopt;
    return FullFileName(*name);
}

bool OpenFileCommand(WorkingDocument& doc, FileState& files, const std::string& fileName) {
    doc.PushSnapshot();
    if (!LoadPictureIntoDocument(doc, fileName)) return false;
    files.LastFolder = FolderOf(fileName);
    return true;
}

bool SaveAsCommand(WorkingDocument& doc, FileState& files) {
    const auto name = doc.host().AskSaveFileName("Save As", files.LastFolder, kSaveFilter, kSaveDefaultExtension);
    if (!name || name->empty()) return false;
    const std::string fileName = WithDefaultExtension(*name);
    // Remembered before the save is tried, so it changes even when the save then fails or its GIF
    // dialog is cancelled.
    files.LastFolder = FolderOf(fileName);
    return SaveDisplayAs(doc, files, fileName);
}

bool SaveDisplayAs(WorkingDocument& doc, FileState& files, const std::string& fileName) {
    const PictureFormat format = SaveFormatForName(fileName);
    // A name ending in a format that is only read (.tif, .tga) would get JPEG
    // data that Open then refuses: say so and write nothing.
    if (const auto named = FormatFromExtension(fileName);
        format == PictureFormat::Jpeg && named && !CanWriteFormat(*named)) {
        doc.host().ShowError("Cannot save \"" + fileName + "\": " + UnwritableNameReason(fileName));
        return false;
    }
    if (format == PictureFormat::Gif) return SaveGif(doc, files, fileName);
    int quality = files.JpegQuality;
    if (format == PictureFormat::Webp) {
        if (!AskWebpCompression(doc, files)) return false;
        // Qt's WebP writer is lossless at quality 100.
        quality = files.JpegDialog.ConfirmedLossless() ? 100 : files.JpegQuality;
    }
    std::string error;
    doc.host().SetBusy(true);
    const bool ok = SavePictureAs(fileName, doc.ShownPicture(), format, quality, &error);
    doc.host().SetBusy(false);
    if (!ok) doc.host().ShowError(error);
    if (ok) {
        doc.host().PictureSaved(fileName);
        doc.host().ReportOutcome("Saved " + NameWithoutFolder(fileName));
    }
    return ok;
}

void CopyCommand(WorkingDocument& doc) { doc.host().SetClipboardPicture(doc.ShownPicture()); }

bool ReplaceImageCommand(WorkingDocument& doc) {
    TFastDIB picture;
    if (!doc.host().ClipboardPicture(picture) || picture.Empty()) return false;
    doc.PushSnapshot();
    doc.WorkImage = std::move(picture);
    doc.RefreshDisplay(doc.WorkImage);
    return true;
}

void CopyImageToBufferCommand(WorkingDocument& doc) {
    CopySurface(doc.ShownPicture(), doc.BufferImage);
    doc.BufferLabelRaised = true;
    doc.BufferFilled = true;
    doc.host().BufferChanged();
}

void PasteBufferToImageCommand(WorkingDocument& doc) {
    doc.PushSnapshot();
    CopySurface(doc.BufferImage, doc.WorkImage);
    doc.RefreshDisplay(doc.WorkImage);
}

bool BufferDoubleClick(WorkingDocument& doc) {
    if (!doc.BufferFilled) return false;
    PasteBufferToImageCommand(doc);
    return true;
}

std::optional<std::string> LoadBufferFromFileCommand(WorkingDocument& doc) {
    const auto name = doc.host().AskOpenFileName("Open", "", kOpenFilter);
    if (!name || name->empty()) return std::nullopt;
    TFastDIB picture;
    std::string error;
    if (!LoadImageFile(*name, picture, &error, PixelOf(doc.BrushColor))) {
        doc.host().ShowError(error);
        return std::nullopt;
    }
    doc.BufferImage = std::move(picture);
    doc.BufferFilled = true;
    doc.host().BufferChanged();
    return FullFileName(*name);
}

bool CopyBufferToClipboardCommand(WorkingDocument& doc) {
    if (!doc.BufferFilled) return false;
    doc.host().SetClipboardPicture(doc.BufferImage);
    return true;
}

bool PasteClipboardToBufferCommand(WorkingDocument& doc) {
    TFastDIB picture;
    if (!doc.host().ClipboardPicture(picture) || picture.Empty()) return false;
    doc.BufferImage = std::move(picture);
    doc.BufferFilled = true;
    doc.host().BufferChanged();
    return true;
}

bool AskWebpCompression(WorkingDocument& doc, FileState& files) {
    files.JpegDialog.SetAskingForWebp(true);
    const bool ok = doc.host().RunJpegDialog(files.JpegDialog);
    files.JpegDialog.SetAskingForWebp(false);
    if (!ok) {
        files.JpegDialog.Cancel();
        return false;
    }
    files.JpegDialog.Confirm();
    files.JpegQuality = files.JpegDialog.Position();
    return true;
}

bool SetJpegCompressionCommand(WorkingDocument& doc, FileState& files) {
    if (!doc.host().RunJpegDialog(files.JpegDialog)) {
        files.JpegDialog.Cancel();
        return false;
    }
    // Confirm comes first, then the position is taken as the new quality. The cancel path above
    // returns before JpegQuality is touched.
    files.JpegDialog.Confirm();
    files.JpegQuality = files.JpegDialog.Position();
    return true;
}
