/*
 * Writes a picture as an uncompressed 24-bit BMP through an AtomicFileWriter: the header first,
 * then the rows in large blocks, then the commit. A step that fails ends in one shared lambda,
 * which words the message from the writer's own error text.
 */
#include "io/bmp_file.h"

#include "core/atomic_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Low byte first by shifting, so the result does not depend on the machine's byte order.
void Put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

}  // namespace

bool WritePlainBmp(const std::string& fileName, const TFastDIB& picture, int dotsPerMeterX, int dotsPerMeterY,
                   std::string* error) {
    // Through a temporary file: a failure half way (a full disk) leaves the
    // old file as it was and no partial file behind.
    AtomicFileWriter file;
    // Returns false so that a failing step can return it directly; the error text is read at the
    // moment of the call.
    auto fail = [&] {
        if (error) *error = "Cannot write \"" + fileName + "\": " + file.ErrorText() + ".";
        return false;
    };
    const std::uint32_t imageBytes = static_cast<std::uint32_t>(picture.ImageBytes());
    unsigned char h[54] = {};
    h[0] = 'B';
    h[1] = 'M';
    Put32(h + 2, 54 + imageBytes);
    Put32(h + 10, 54);
    Put32(h + 14, 40);
    Put32(h + 18, static_cast<std::uint32_t>(picture.Width()));
    // A positive height is what tells readers that the rows run bottom-up.
    Put32(h + 22, static_cast<std::uint32_t>(picture.Height()));
    Put16(h + 26, 1);
    Put16(h + 28, 24);
    Put32(h + 34, imageBytes);
    Put32(h + 38, static_cast<std::uint32_t>(dotsPerMeterX));
    Put32(h + 42, static_cast<std::uint32_t>(dotsPerMeterY));
    if (!file.Open(fileName) || !file.Write(h, sizeof h)) return fail();
    // Rows bottom-up, gathered into blocks of about 1 MiB per write.
    const std::size_t stride = static_cast<std::size_t>(picture.Stride());
    const std::size_t used = 3 * static_cast<std::size_t>(picture.Width());
    // A stride of 3000 gives 349 rows a block; a row longer than 1 MiB still gets a block of its
    // own.
    const std::size_t rowsPerBlock = std::max<std::size_t>(1, (std::size_t{1} << 20) / stride);
    std::vector<std::uint8_t> block(rowsPerBlock * stride, 0);
    int y = picture.Height() - 1;
    while (y >= 0) {
        std::size_t n = 0;
        for (; n < rowsPerBlock && y >= 0; ++n, --y) {
            std::uint8_t* out = block.data() + n * stride;
            std::memcpy(out, picture.Row(y), used);
            std::memset(out + used, 0, stride - used);
        }
        // The last block may be part full, so the length comes from the rows gathered.
        if (!file.Write(block.data(), n * stride)) return fail();
    }
    return file.Commit() || fail();
}
