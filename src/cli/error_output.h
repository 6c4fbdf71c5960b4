#pragma once
// The command line's standard error: every line it writes begins with
// "tessellor: ", and what the libraries would print on their own (libpng's
// "libpng error: ...", Qt's "QBuffer::seek: ...", libtiff's directory
// warnings, all of which reach Qt's message handler) is caught there: the
// reader's own message, which names the file, says what went wrong once.

#include <ostream>
#include <streambuf>
#include <string>

inline constexpr const char* kErrorPrefix = "tessellor: ";

// A stream buffer that puts kErrorPrefix before every line that does not
// already begin with it, and passes the text on to `target`.
class PrefixedLines : public std::streambuf {
public:
    explicit PrefixedLines(std::streambuf* target) : target_(target) {}
    ~PrefixedLines() override;

protected:
    int_type overflow(int_type ch) override;
    int sync() override;

private:
    void Flush();
    std::streambuf* target_;
    std::string line_;
    bool atLineStart_ = true;
};

// Qt's messages (and through them libpng's and libtiff's) are dropped below
// the level of a critical message; critical and fatal ones are printed with
// the prefix.
void RouteLibraryMessages();
// The texts the handler dropped in this process, one per line (tests
// read them; they are the details the reader's message summarises).
std::string DroppedLibraryMessages();
