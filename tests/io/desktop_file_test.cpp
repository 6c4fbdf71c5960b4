// The desktop integration files that the install puts in place.
#include <filesystem>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "document/ini_file.h"

namespace {

// Beside tests/ in the source tree (tests/data need not exist yet).
const std::string kResources =
    (std::filesystem::path(TESSELLOR_TESTDATA).parent_path().parent_path() / "resources").string();

}  // namespace

TEST(DesktopFile, PassesDesktopFileValidate) {
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed";
    QProcess run;
    run.start(validator, {QString::fromStdString(kResources + "/io.github.tessellor.Tessellor99.desktop")});
    ASSERT_TRUE(run.waitForFinished(120000));  // a hang guard only
    const QByteArray output = run.readAllStandardOutput() + run.readAllStandardError();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    // Hints count as findings too: the file should be clean.
    EXPECT_TRUE(output.trimmed().isEmpty()) << output.toStdString();
}

TEST(DesktopFile, StartsTheProgramOnImageFiles) {
    IniFile entry;
    ASSERT_EQ(entry.Load(kResources + "/io.github.tessellor.Tessellor99.desktop"), IniFile::LoadStatus::Loaded);
    EXPECT_EQ(entry.ReadString("Desktop Entry", "Exec", ""), "tessellor99 %f");
    EXPECT_EQ(entry.ReadString("Desktop Entry", "Icon", ""), "tessellor99");
    EXPECT_EQ(entry.ReadString("Desktop Entry", "MimeType", ""), "image/bmp;image/jpeg;image/gif;image/png;image/webp;image/tiff;image/x-tga;");
    EXPECT_EQ(entry.ReadString("Desktop Entry", "Categories", ""), "Graphics;2DGraphics;RasterGraphics;");
}

TEST(DesktopFile, IconIsWellFormedSquareSvg) {
    QFile file(QString::fromStdString(kResources + "/tessellor99.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    bool sawRoot = false;
    // Reading goes on to the end after the root is found, since a fault in the XML further down
    // shows only when the reader gets there.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && !sawRoot) {
            sawRoot = true;
            EXPECT_EQ(xml.name(), QStringLiteral("svg"));
            EXPECT_EQ(xml.attributes().value("viewBox"), QStringLiteral("0 0 256 256"));
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(sawRoot);
}
