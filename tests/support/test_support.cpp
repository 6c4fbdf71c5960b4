#include "support/test_support.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

TFastDIB Gradient(int w, int h, int r0, int g0, int b0) {
    TFastDIB d(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) d.PutPixel(y, x, MakePixel((r0 + x) & 255, (g0 + y) & 255, (b0 + x + y) & 255));
    return d;
}

bool SameImage(const TFastDIB& a, const TFastDIB& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.Row(y), b.Row(y), 3 * static_cast<std::size_t>(a.Width())) != 0) return false;
    return true;
}

TFastDIB BusyPicture(int w, int h) {
    TFastDIB d(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d.PutPixel(y, x, MakePixel((x * 37 + y * 11) % 256, (x * x * 5 + y * 29 + 3) % 256,
                                       (x * y * 13 + 200 - y * 7 + 512) % 256));
    return d;
}

TFastDIB Flat(int w, int h, TPixel24 p) {
    TFastDIB d(w, h);
    d.Fill(p);
    return d;
}

namespace {
struct TempRoot {
    std::filesystem::path root;
    TempRoot() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tessellor-test-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs a modifiable string.
        root = mkdtemp(tmpl.data());
    }
    ~TempRoot() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(root, ec);
    }
};
}  // namespace

std::string TempFolder() {
    static TempRoot root;
    static int counter = 0;
    auto dir = root.root / std::to_string(++counter);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadFile(const std::string& path) {
    // Binary mode keeps line endings as stored; a file that cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
