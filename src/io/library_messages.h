#pragma once
// The image libraries' own messages, routed into Qt's message handler
// (category "tessellor.imagelib") instead of straight onto standard error:
//   - libtiff's error and warning handlers, which are process-wide;
//   - libpng's error function, which Qt's PNG reader leaves to libpng's
//     default (an fprintf to stderr).  libpng takes it per read, so the
//     programs define png_set_error_fn themselves (exported from the
//     executable, so the library's callers bind to it) and hand libpng a
//     routed error function whenever the caller gave none; the read still
//     ends as libpng's default does, by its long jump.
// The reader's own message, which names the file, is what the user sees.

// Installs the libtiff handlers; called once at program start.
void RouteImageLibraryMessages();
// How many library messages were routed so far (tests).
int RoutedImageLibraryMessages();
