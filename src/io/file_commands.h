#pragma once
// The file, clipboard and buffer commands of the main window, carried out on
// the document.  File names, the clipboard and the two saving dialogs come
// from the host; every failure reaches the user through the host.

#include <optional>
#include <string>
#include <string_view>

#include "io/gif_transparency_model.h"
#include "io/jpeg_quality_model.h"

class WorkingDocument;

// What the file commands keep from one command to the next.
struct FileState {
    // The folder the open and save dialogs start in (the settings file's
    // "Default Directory"); the window sets it at start.
    std::string LastFolder;
    // The quality JPEG files are saved at: 90 at every start, whatever the
    // quality dialog shows, until the dialog is confirmed.
    int JpegQuality = 90;
    JpegQualityModel JpegDialog;
    // ShowDialogDuringSave1 checked (HideDialogDuringSave1 is at start).
    bool ShowGifDialog = false;
    GifTransparencyModel GifDialog;
    // Where "VornTile.bmp" is written; empty means the per-user data folder.
    std::string WallpaperFolder;
};

// The dialogs' filters: the classic three formats' entries first, as the
// program always had them, then PNG and WebP (and for opening TIFF and TGA).
inline constexpr std::string_view kOpenFilter =
    "BMP, JPG, GIF, PNG, WebP, TIFF, TGA|*.bmp;*.jpg;*.jpeg;*.gif;*.png;*.webp;*.tif;*.tiff;*.tga|"
    "JPEG Image File (*.jpg)|*.jpg;*.jpeg|Bitmaps (*.bmp)|*.bmp|GIF (*.gif)|*.gif|PNG (*.png)|*.png|"
    "WebP (*.webp)|*.webp|TIFF (*.tif)|*.tif;*.tiff|TGA (*.tga)|*.tga";
inline constexpr std::string_view kSaveFilter =
    "JPG,BMP,GIF,PNG,WebP(*.jpg,*.bmp,*.gif,*.png,*.webp)|*.jpg;*.bmp;*.gif;*.png;*.webp|"
    "JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp|GIF (*.gif)|*.gif|PNG (*.png)|*.png|WebP (*.webp)|*.webp";
inline constexpr std::string_view kSaveDefaultExtension = "jpg";

// Loads an image file into the document as the whole new picture (work,
// loaded, preview, display).  On failure shows the error through the host and
// changes nothing.
bool LoadPictureIntoDocument(WorkingDocument& doc, const std::string& fileName);

// Open1: the open dialog at the last-used folder, then OpenFileCommand.
// The file's full name (for the row's log line, "Open File <full name>");
// nullopt when cancelled or the file could not be read.
std::optional<std::string> OpenCommand(WorkingDocument& doc, FileState& files);
// Opening a named file (also for a dropped file): one undo snapshot, the
// picture loaded as the new picture, the last-used folder set to its folder.
// Writes no log line (the Open row's routine does).  A file that cannot be
// read is reported and changes no picture (the snapshot is taken all the
// same).
bool OpenFileCommand(WorkingDocument& doc, FileState& files, const std::string& fileName);

// SaveAs1: the save dialog at the last-used folder (a name without an
// extension gets ".jpg"), then SaveDisplayAs.  False when cancelled or not
// written.  Nothing is logged.
bool SaveAsCommand(WorkingDocument& doc, FileState& files);
// Writes the display in the format the name selects: GIF when the upper-cased
// name holds ".GIF", else BMP when it holds ".BMP", else PNG when it holds
// ".PNG", else WebP when it holds ".WEBP" (after AskWebpCompression: lossless,
// or lossy at the quality), else JPEG at the document's quality.  A GIF shows the transparency dialog first when the document says
// so; cancelling it writes nothing.  A name that would fall to JPEG but
// ends in a format the program only reads (.tif, .tiff, .tga) is refused with
// a message, and nothing is written.
bool SaveDisplayAs(WorkingDocument& doc, FileState& files, const std::string& fileName);

// Copy1: the display onto the clipboard; "Copy Image to Clipboard".
void CopyCommand(WorkingDocument& doc);
// ReplaceImage1: with a clipboard picture, a snapshot, then work image and
// display take it; the loaded and preview images stay.  "Paste Clipboard to
// Image".  False (nothing done) when the clipboard holds no picture.
bool ReplaceImageCommand(WorkingDocument& doc);

// CopyImagetoBuffer1: the display into the buffer, its label raised, the
// buffer counts as filled.  "Copy Image to Buffer".
void CopyImageToBufferCommand(WorkingDocument& doc);
// PasteBuffertoImage1 (and its tool button): a snapshot, the buffer into the
// work image, the display refreshed.  "Paste Buffer to Image".
void PasteBufferToImageCommand(WorkingDocument& doc);
// Double-click on the buffer thumbnail: the paste, only once the buffer has
// been filled.  True when it pasted.
bool BufferDoubleClick(WorkingDocument& doc);
// LoadBufferfromFile1: the open dialog (its folder left alone, the last-used
// folder unchanged), the file into the buffer.  The file's full name (for the
// row's log line, "Load Buffer from File <full name>"); nullopt when
// cancelled or unreadable.
std::optional<std::string> LoadBufferFromFileCommand(WorkingDocument& doc);
// CopyBuffertoClipboard1: the buffer onto the clipboard, once filled.
// "Copy Buffer to Clipboard".
bool CopyBufferToClipboardCommand(WorkingDocument& doc);
// PasteClipboardtoBuffer1: the clipboard picture into the buffer.  "Paste
// Clipboard to Buffer".  False when the clipboard holds no picture.
bool PasteClipboardToBufferCommand(WorkingDocument& doc);

// SetJPGCompression2: the quality dialog; OK makes its slider position the
// quality used from then on, Cancel moves the slider back.  True on OK.
bool SetJpegCompressionCommand(WorkingDocument& doc, FileState& files);
// Saving a WebP file asks first, in the same dialog: "Lossless" (on at
// start) or lossy at the quality.  OK confirms both for later saves and
// the JPEG quality; Cancel puts them back and nothing is saved.
bool AskWebpCompression(WorkingDocument& doc, FileState& files);

// The full name a file name stands for (made absolute, as a dialog gives it).
std::string FullFileName(const std::string& fileName);
