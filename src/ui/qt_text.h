#pragma once
// The one conversion between the engine's texts (std::string, UTF-8) and
// Qt's: file names, logged texts, captions and typed fields alike are UTF-8
// on the engine's side.

#include <string>
#include <string_view>

#include <QString>

inline QString QText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string StdText(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
