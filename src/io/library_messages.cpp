#include "io/library_messages.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include <dlfcn.h>

#include <png.h>
#include <tiffio.h>

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcImageLibraries, "tessellor.imagelib")

std::atomic<int> g_routed{0};

void Route(const char* library, const char* module, const char* format, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    ++g_routed;
    qCWarning(lcImageLibraries, "%s: %s%s%s", library, module ? module : "", module ? ": " : "", text);
}

void OnTiffMessage(const char* module, const char* format, va_list args) { Route("libtiff", module, format, args); }

void RoutedPngMessage(const char* text, ...) {
    va_list args;
    va_start(args, text);
    Route("libpng", nullptr, text, args);
    va_end(args);
}

// libpng's default ends the read by its long jump after printing; so does this.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    RoutedPngMessage("%s", message ? message : "");
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp message) { RoutedPngMessage("warning %s", message ? message : ""); }

}  // namespace

void RouteImageLibraryMessages() {
    TIFFSetErrorHandler(&OnTiffMessage);
    TIFFSetWarningHandler(&OnTiffMessage);
}

int RoutedImageLibraryMessages() { return g_routed.load(); }

// The one definition the executables export (see the header): libpng's own,
// with a routed error and warning function where the caller gave none.
extern "C" void png_set_error_fn(png_structrp png, png_voidp errorPointer, png_error_ptr errorFunction,
                                 png_error_ptr warningFunction) {
    using Real = void (*)(png_structrp, png_voidp, png_error_ptr, png_error_ptr);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "png_set_error_fn"));
    if (!real) return;
    real(png, errorPointer, errorFunction ? errorFunction : &OnPngError,
         warningFunction ? warningFunction : &OnPngWarning);
}
