// Starts the real program under Xvfb, looks at the screen, stops it with
// SIGTERM and checks what it left behind.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/test_support.h"

namespace {

// The shell looks the name up and its exit status is the answer. The name is pasted in unquoted,
// so it must be a single plain word.
bool OnPath(const char* program) {
    const std::string cmd = std::string("command -v ") + program + " > /dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Reads four bytes, highest first, so 00 00 04 00 gives 1024. Each char passes through uint8_t
// because a signed char of 0x80 or more would spread its sign over the higher bytes. The caller
// must make sure that at + 3 lies inside the string.
std::uint32_t Big32(const std::string& b, std::size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

// A screen dump in X's window-dump format (ZPixmap, 24 or 32 bits a pixel).
struct Screen {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB
};

// Returns false for a dump that is too short or in another format. Width and height may be set by
// then, so s is usable only after true.
bool ReadXwd(const std::string& bytes, Screen& s) {
    if (bytes.size() < 100) return false;
    const std::uint32_t headerSize = Big32(bytes, 0), format = Big32(bytes, 8);
    s.width = int(Big32(bytes, 16));
    s.height = int(Big32(bytes, 20));
    const std::uint32_t byteOrder = Big32(bytes, 28), bitsPerPixel = Big32(bytes, 44), bytesPerLine = Big32(bytes, 48);
    const std::uint32_t colours = Big32(bytes, 76);
    if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24)) return false;
    // The header's length is read from the dump because the window's name follows the fixed
    // fields; then come the colour entries, 12 bytes each.
    const std::size_t start = headerSize + 12u * colours;
    if (bytes.size() < start + std::size_t(bytesPerLine) * s.height) return false;
    s.rgb.resize(std::size_t(s.width) * s.height);
    const std::size_t step = bitsPerPixel / 8;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            // Rows advance by bytesPerLine, which may include padding, not by width * step. With
            // the high byte first, a 32-bit pixel is read from p[1] to p[3], skipping the unused
            // leading byte.
            const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data() + start + std::size_t(y) * bytesPerLine +
                                                                  x * step);
            // LSB first: blue, green, red.
            s.rgb[std::size_t(y) * s.width + x] = byteOrder == 0 ? (p[2] << 16) | (p[1] << 8) | p[0]
                                                                 : (p[step - 3] << 16) | (p[step - 2] << 8) | p[step - 1];
        }
    return true;
}

// Whether the screen holds a black square of exactly side x side pixels
// framed by something that is not black.
bool HasBlackSquare(const Screen& s, int side) {
    // The loops start at 1 and stop short of the far edges, so every probe stays inside the screen
    // and a square touching the edge is not found.
    auto black = [&](int x, int y) { return s.rgb[std::size_t(y) * s.width + x] == 0; };
    for (int y = 1; y + side < s.height; ++y)
        for (int x = 1; x + side < s.width; ++x) {
            if (!black(x, y) || black(x - 1, y) || black(x, y - 1)) continue;
            // A longer top row or left column rules the candidate out.
            bool ok = !black(x + side, y) && !black(x, y + side);
            for (int i = 0; ok && i < side; ++i) ok = black(x + i, y) && black(x, y + i) &&
                                                     black(x + side - 1, y + i) && black(x + i, y + side - 1);
            // The four sides were checked in full; the inside is only sampled, for side 256 at 20
            // x 16 points.
            for (int j = 0; ok && j < side; j += 17)
                for (int i = 0; ok && i < side; i += 13) ok = black(x + i, y + j);
            if (ok) return true;
        }
    return false;
}

// Takes screen dumps of `display` (with the X authority file `authority`)
// until one shows the black 256 x 256 picture; the deadline only guards
// against a program that never shows it.
bool WaitForBlackSquare(const std::string& display, const std::string& authority, const std::string& shot) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    const std::string cmd = "XAUTHORITY='" + authority + "' xwd -display '" + display + "' -root -silent > '" + shot +
                            "' 2>/dev/null";
    while (std::chrono::steady_clock::now() < deadline) {
        Screen screen;
        if (std::system(cmd.c_str()) == 0 && ReadXwd(ReadFile(shot), screen) && HasBlackSquare(screen, 256))
            return true;
    }
    return false;
}

}  // namespace

// The script under Xvfb says which display it runs on through one pipe and
// waits on another until the test has seen the picture: no fixed wait.
TEST(EndToEnd, TheProgramShowsTheBlackPictureAndWritesItsSettings) {
    if (!OnPath("xvfb-run") || !OnPath("xwd")) GTEST_SKIP() << "xvfb-run and xwd are needed";
    const std::string dir = TempFolder();
    const std::string home = dir + "/home", shot = dir + "/screen.xwd", script = dir + "/run.sh";
    const std::string ready = dir + "/ready", stop = dir + "/stop";
    std::filesystem::create_directories(home);
    ASSERT_EQ(::mkfifo(ready.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(stop.c_str(), 0600), 0);
    {
        std::ofstream f(script);
        f << "TESSELLOR_HOME='" << home << "' '" << TESSELLOR_APP_PATH << "' --no-splash &\n"
          << "pid=$!\n"
          << "exec 3<> '" << stop << "'\n"
          << "echo \"$DISPLAY $XAUTHORITY\" > '" << ready << "'\n"
          << "read done <&3\n"
          << "kill -TERM $pid\n"
          << "wait $pid\n";
    }
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1024x768x24 -wr' sh '" +
                            script + "' > '" + dir + "/out.txt' 2>&1";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Opened for reading and writing, so a script that died before it said
    // its display cannot leave the test waiting for a writer.
    const int readyFd = ::open(ready.c_str(), O_RDWR | O_CLOEXEC);
    std::string display;
    for (char c; display.find('\n') == std::string::npos;) {
        pollfd p{readyFd, POLLIN, 0};
        if (::poll(&p, 1, 120'000) != 1 || ::read(readyFd, &c, 1) != 1) break;
        display += c;
    }
    ::close(readyFd);
    ASSERT_NE(display.find(' '), std::string::npos) << "the script never said its display";
    display.pop_back();
    const std::string authority = display.substr(display.find(' ') + 1);
    display.resize(display.find(' '));
    const bool shown = WaitForBlackSquare(display, authority, shot);
    // The script holds the stop pipe open from before it said its display.
    if (const int stopFd = ::open(stop.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); stopFd >= 0) {
        [[maybe_unused]] auto n = ::write(stopFd, "done\n", 5);
        ::close(stopFd);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A signal ends the program as Exit does, with 128 + its number.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << ReadFile(dir + "/out.txt");
    EXPECT_TRUE(shown) << "the black 256 x 256 picture is not on the screen";
    const std::string ini = ReadFile(home + "/VornTile.ini");
    for (const char* section : {"[EffectVals]", "[MainForm]", "[ToolBox]", "[Filter]"})
        EXPECT_NE(ini.find(section), std::string::npos) << section << " missing from\n" << ini;
    EXPECT_NE(ini.find("EffectVals6=250"), std::string::npos);
}
