#include "cli/error_output.h"

#include <cstdio>
#include <mutex>

#include <QtGlobal>
#include <QString>

#include "io/library_messages.h"

namespace {

std::mutex g_droppedLock;
std::string g_dropped;

void OnQtMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "%s%s\n", kErrorPrefix, text.toLocal8Bit().constData());
        return;
    }
    const std::lock_guard<std::mutex> guard(g_droppedLock);
    if (g_dropped.size() < 65536) g_dropped += text.toStdString() + '\n';
}

}  // namespace

PrefixedLines::~PrefixedLines() { Flush(); }

PrefixedLines::int_type PrefixedLines::overflow(int_type ch) {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    line_ += traits_type::to_char_type(ch);
    if (ch == '\n') Flush();
    return ch;
}

int PrefixedLines::sync() {
    // A line without its end yet (a progress count) goes out as it is.
    Flush();
    return target_->pubsync();
}

void PrefixedLines::Flush() {
    if (line_.empty()) return;
    const std::string prefix = kErrorPrefix;
    const bool prefixed = line_.front() == '\r' || line_.compare(0, prefix.size(), prefix) == 0;
    if (atLineStart_ && !prefixed) target_->sputn(prefix.data(), static_cast<std::streamsize>(prefix.size()));
    target_->sputn(line_.data(), static_cast<std::streamsize>(line_.size()));
    atLineStart_ = line_.back() == '\n';
    line_.clear();
}

void RouteLibraryMessages() {
    qInstallMessageHandler(&OnQtMessage);
    RouteImageLibraryMessages();
}

std::string DroppedLibraryMessages() {
    const std::lock_guard<std::mutex> guard(g_droppedLock);
    return g_dropped;
}
