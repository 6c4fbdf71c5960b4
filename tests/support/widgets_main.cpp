// Test main for the windows, offscreen.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Windows read and write their settings and log in the program folder:
    // keep the tests' own folder apart from any real one.
    std::string home = (std::filesystem::temp_directory_path() / "tessellor-ui-XXXXXX").string();
    if (mkdtemp(home.data())) setenv("TESSELLOR_HOME", home.c_str(), 1);
    // No test may change the real desktop's wallpaper: without these the
    // wallpaper command finds no desktop to ask.
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION"}) unsetenv(name);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return status;
}
