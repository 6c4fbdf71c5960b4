#pragma once
// The families' commands run on a session: each hands the command its
// family's state from the session, so the window, the command line and the
// log's replay call them on the session alone.

#include <functional>
#include <optional>
#include <string>

#include "commands/session.h"
#include "effects/colour_commands.h"
#include "effects/filter_commands.h"
#include "effects/geometry_commands.h"
#include "effects/mosaic_commands.h"
#include "effects/texture_commands.h"
#include "gradients/generator_commands.h"
#include "gradients/gradient_designer.h"
#include "io/file_commands.h"
#include "io/print_layout.h"
#include "io/wallpaper.h"
#include "log/log_commands.h"
#include "tools/selection.h"

// Files.
inline std::optional<std::string> OpenCommand(Session& s) { return OpenCommand(s, s.Files); }
inline bool OpenFileCommand(Session& s, const std::string& fileName) { return OpenFileCommand(s, s.Files, fileName); }
inline bool SaveAsCommand(Session& s) { return SaveAsCommand(s, s.Files); }
inline bool SaveDisplayAs(Session& s, const std::string& fileName) { return SaveDisplayAs(s, s.Files, fileName); }
inline bool SetJpegCompressionCommand(Session& s) { return SetJpegCompressionCommand(s, s.Files); }
inline bool PrintCommand(Session& s) { return PrintCommand(s, s.Printing); }
inline bool SetAsWallpaper(Session& s) { return SetAsWallpaper(s, s.Files.WallpaperFolder); }
inline bool SetAsWallpaperTiled(Session& s) {
    return SetAsWallpaper(s, s.Files.WallpaperFolder, WallpaperStyle::Tiled);
}
inline bool SetAsWallpaper(Session& s, const DesktopEnvironment& env, WallpaperStyle style = WallpaperStyle::Keep) {
    return SetAsWallpaper(s, s.Files.WallpaperFolder, env, style);
}

// The log: its first line records the gradient designer's settings.
inline std::string LogStartLine(const Session& s) { return LogStartLine(s, GradientLogTextsOf(s.Gradient)); }
// The gradient texts are built anew for each call, so the log gets the designer's settings as they
// stand at that moment.
inline void LogthisSession1Click(Session& s) { LogthisSession1Click(s, GradientLogTextsOf(s.Gradient)); }
inline void AppendtoLog1Click(Session& s) { AppendtoLog1Click(s, GradientLogTextsOf(s.Gradient)); }

// Gradients and generators.
inline const TFastDIB& CurrentGradient(Session& s) { return CurrentGradient(s.Gradient); }
inline GradientLogTexts GradientLogTextsOf(const Session& s) { return GradientLogTextsOf(s.Gradient); }
inline void RenderFirstGradient(Session& s) { RenderFirstGradient(s, s.Gradient); }
inline bool DesignGradient(Session& s, const std::function<void()>& paste = {}) {
    return DesignGradient(s, s.Gradient, paste);
}
inline bool PasteGradientToImage(Session& s) { return PasteGradientToImage(s, s.Gradient); }
inline bool MultiGradientCommand(Session& s) { return MultiGradientCommand(s, s.MultiGradient); }
inline bool MultiGradientCommand(Session& s, const std::function<bool(MultiGradientModel&)>& dialog) {
    return MultiGradientCommand(s, s.MultiGradient, dialog);
}

// The effects whose dialogs keep their state.
inline bool DesignYourOwnCommand(Session& s) { return DesignYourOwnCommand(s, s.CustomFilter); }
inline bool TintRoutine(Session& s) { return TintRoutine(s, s.TintColour); }
inline bool ReSizeFastRoutine(Session& s) { return ReSizeFastRoutine(s, s.Sizer); }
inline bool ReSizeSmoothRoutine(Session& s) { return ReSizeSmoothRoutine(s, s.Sizer); }
inline bool DrawGradientRoutine(Session& s) { return DrawGradientRoutine(s, s.Gradient); }
inline std::string TintLogSuffix(const Session& s) { return TintLogSuffix(s.TintColour); }

// The selection.
inline bool PasteTransparentCommand(Session& s) { return PasteTransparentCommand(s, s.TransparentPaste); }
