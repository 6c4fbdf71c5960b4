#include "ui/application.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <QApplication>
#include <QElapsedTimer>
#include <QClipboard>
#include <QPointer>
#include <QScreen>
#include <QSplashScreen>
#include <QThread>
#include <QTimer>
#include <QPainter>

#include "core/qt_text.h"
#include "document/program_folder.h"
#include "ui/guarded_application.h"
#include "ui/recovery_copy.h"
#include "ui/vorn_tile.h"

namespace {

QPixmap SplashPicture() {
    QPixmap pm(400, 200);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 400, 200);
    g.setColorAt(0, QColor(30, 60, 120));
    g.setColorAt(1, QColor(90, 30, 110));
    p.fillRect(pm.rect(), g);
    // A faint repeating tile behind the greeting.
    p.setPen(QColor(255, 255, 255, 40));
    for (int y = 0; y < 200; y += 25)
        for (int x = 0; x < 400; x += 25) p.drawEllipse(QPoint(x + 12, y + 12), 8, 8);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPointSize(22);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 40, 400, 60), Qt::AlignCenter, "Welcome to Tessellor 99");
    f.setPointSize(10);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, 140, 400, 30), Qt::AlignCenter, "Initializing Environment...");
    return pm;
}

}  // namespace

const char* const kDesktopUsageText =
    "Usage: tessellor99 [--no-splash] [PICTURE]\n"
    "Tessellor 99: makes seamless tile pictures in a window.\n"
    "\n"
    "  PICTURE       a picture file to open at start (BMP, JPEG, GIF, PNG, WebP, TIFF, TGA)\n"
    "  --no-splash   start without the two-second splash window\n"
    "  --help        show this text and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "The command line program for the same work is tessellor (tessellor --help).\n";

std::optional<int> AnswerInformationOption(int argc, char** argv, std::FILE* out) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kDesktopUsageText, out);
            return 0;
        }
        if (arg == "--version") {
            std::fprintf(out, "tessellor99 %s\n", TESSELLOR_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

int RunTessellorApplication(int argc, char** argv) {
    // --help and --version need no display: they print and end.
    if (const auto answered = AnswerInformationOption(argc, argv, stdout)) return *answered;
    // The splash's 2000 ms count from here, the start of the program.
    QElapsedTimer sinceStart;
    sinceStart.start();
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName("Tessellor99");
    // The desktop entry's id, so that the desktop (Wayland's app id) finds
    // the entry and its icon for the window.
    QGuiApplication::setDesktopFileName(QText(kDesktopId));
    // No display name: the platform would add it to every caption, and the
    // narrow tool box and dialogs would show their own names cut short.
    QApplication::setApplicationVersion(TESSELLOR_VERSION);

    QStringList args = QApplication::arguments();
    args.removeFirst();
    const bool splash = !args.removeAll("--no-splash");

    std::unique_ptr<QSplashScreen> splashWindow;
    if (splash) {
        splashWindow = std::make_unique<QSplashScreen>(SplashPicture());
        splashWindow->show();
        QApplication::processEvents();
    }

    // The windows are built while the splash shows, so the main window
    // appears when the splash's time is up rather than that long after.
    TfVornTile window(args);
    window.KeepRecoveryCopies(RecoveryStateFolder());
    if (splashWindow) {
        constexpr qint64 kSplashMs = 2000;
        const qint64 left = kSplashMs - sinceStart.elapsed();
        if (left > 0) QThread::msleep(static_cast<unsigned long>(left));
        splashWindow->repaint();
    }

    // SIGTERM and SIGINT end the program as Exit does, without the question.
    WatchTerminationSignal(&window, [&window](int signal) { window.EndOnSignal(signal); });

    if (splashWindow) splashWindow->finish(&window);
    window.show();
    const int status = app.exec();
    // The window has gone; what lasts is written now.  Taking down every
    // dialog, font and printer connection only keeps the process alive
    // after its window has disappeared, so end at once -- unless the picture
    // is on the clipboard, which the toolkit hands to the desktop's
    // clipboard keeper as it ends, so that the copy outlives the program.
    window.FinishForExit();
    // A signal that came as the window closed: ended as a signal ends it.
    if (const int signal = TerminationSignal()) EndAfterSignal(signal);
    if (!QApplication::clipboard()->ownsClipboard()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
