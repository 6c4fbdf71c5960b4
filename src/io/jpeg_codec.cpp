#include "io/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

#include "core/picture_limits.h"
#include "io/file_errors.h"

// libjpeg reports a fatal error by calling error_exit, which must not return.
// We leave with longjmp.  To keep that well defined, each function that calls
// setjmp holds no object with a destructor, and everything it changes after
// setjmp lives in a job record owned by the caller; the C++ side (messages,
// surfaces) is dealt with by the caller once the job has returned.

namespace {

struct ErrorState {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int warnings;
};

void OnError(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<ErrorState*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->message);
    std::longjmp(e->jump, 1);
}

// Warnings (a cut-short or corrupt stream that the library patched up) are
// kept, not printed; trace messages are dropped.
void OnEmit(j_common_ptr cinfo, int level) {
    auto* e = reinterpret_cast<ErrorState*>(cinfo->err);
    if (level >= 0) return;
    if (e->warnings++ == 0) (*cinfo->err->format_message)(cinfo, e->message);
}

void OnOutput(j_common_ptr) {}

void InstallErrors(ErrorState& e) {
    jpeg_std_error(&e.pub);
    e.pub.error_exit = OnError;
    e.pub.emit_message = OnEmit;
    e.pub.output_message = OnOutput;
    e.message[0] = '\0';
    e.warnings = 0;
}

enum Outcome { kOk, kDamaged, kTooLarge, kNoMemory };

bool AcceptableSize(JDIMENSION w, JDIMENSION h) {
    return w >= 1 && h >= 1 && w <= unsigned(kMaxPictureSide) && h <= unsigned(kMaxPictureSide) &&
           std::int64_t(w) * h <= kMaxPicturePixels;
}

std::string Damaged(const char* message) {
    return std::string("The JPEG picture is damaged or cut short (") + message + ").";
}

// Starts the job's decoder on its bytes and reads the header; false (with
// the decoder destroyed) for a size beyond the limits.  The library's errors
// jump back to the caller's setjmp.
template <class Job>
bool ReadHeader(Job* job) {
    jpeg_decompress_struct* cinfo = &job->cinfo;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, job->data, static_cast<unsigned long>(job->size));
    jpeg_read_header(cinfo, TRUE);
    job->width = cinfo->image_width;
    job->height = cinfo->image_height;
    if (!AcceptableSize(job->width, job->height)) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    return true;
}


// --- Decoding to 24 bits ---------------------------------------------------

struct DecodeJob {
    jpeg_decompress_struct cinfo;
    ErrorState err;
    const std::uint8_t* data;
    std::size_t size;
    TFastDIB* out;
    JDIMENSION width, height;
};

// Adobe writes CMYK inverted; plain CMYK is stored as is.
void CmykRowToBgr(const JSAMPLE* in, std::uint8_t* out, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, in += 4, out += 3) {
        int c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        out[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
        out[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        out[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
    }
}

Outcome RunDecode(DecodeJob* job) {
    jpeg_decompress_struct* cinfo = &job->cinfo;
    InstallErrors(job->err);
    cinfo->err = &job->err.pub;
    if (setjmp(job->err.jump)) {
        const bool memory = job->err.pub.msg_code == JERR_OUT_OF_MEMORY;
        jpeg_destroy_decompress(cinfo);
        return memory ? kNoMemory : kDamaged;
    }
    if (!ReadHeader(job)) return kTooLarge;
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(cinfo);
    if (!job->out->TryAllocate(int(cinfo->output_width), int(cinfo->output_height))) {
        jpeg_destroy_decompress(cinfo);
        return kNoMemory;
    }
    JSAMPARRAY cmykRow = cmyk ? (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                            cinfo->output_width * 4, 1)
                              : nullptr;
    while (cinfo->output_scanline < cinfo->output_height) {
        std::uint8_t* row = job->out->Row(int(cinfo->output_scanline));
        if (cmyk) {
            jpeg_read_scanlines(cinfo, cmykRow, 1);
            CmykRowToBgr(cmykRow[0], row, cinfo->output_width, cinfo->saw_Adobe_marker);
        } else {
            JSAMPROW target = row;
            jpeg_read_scanlines(cinfo, &target, 1);
        }
    }
    jpeg_finish_decompress(cinfo);
    jpeg_destroy_decompress(cinfo);
    return job->err.warnings ? kDamaged : kOk;
}

// --- Encoding --------------------------------------------------------------

// The encoder's output goes to a buffer the job owns at every moment.  (The
// library's own memory destination frees its first buffer when it grows and
// tells the caller the new one only at the end, so after a failure half way,
// out of memory, the caller cannot know which block to free.)
struct OutputBuffer {
    jpeg_destination_mgr pub;
    unsigned char* data;
    std::size_t capacity;
    std::size_t size;
};

void InitOutput(j_compress_ptr cinfo) {
    auto* out = reinterpret_cast<OutputBuffer*>(cinfo->dest);
    if (!out->data) {
        out->data = static_cast<unsigned char*>(std::malloc(65536));
        if (!out->data) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 10);
        out->capacity = 65536;
    }
    out->pub.next_output_byte = out->data;
    out->pub.free_in_buffer = out->capacity;
}

boolean GrowOutput(j_compress_ptr cinfo) {
    auto* out = reinterpret_cast<OutputBuffer*>(cinfo->dest);
    const std::size_t used = out->capacity;  // the library writes only when it is full
    auto* bigger = static_cast<unsigned char*>(std::realloc(out->data, out->capacity * 2));
    if (!bigger) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 10);  // the old block stays the job's
    out->data = bigger;
    out->capacity *= 2;
    out->pub.next_output_byte = out->data + used;
    out->pub.free_in_buffer = out->capacity - used;
    return TRUE;
}

void TermOutput(j_compress_ptr cinfo) {
    auto* out = reinterpret_cast<OutputBuffer*>(cinfo->dest);
    out->size = out->capacity - out->pub.free_in_buffer;
}

struct EncodeJob {
    jpeg_compress_struct cinfo;
    ErrorState err;
    const TFastDIB* in;
    int quality;
    OutputBuffer output;
};

Outcome RunEncode(EncodeJob* job) {
    jpeg_compress_struct* cinfo = &job->cinfo;
    InstallErrors(job->err);
    cinfo->err = &job->err.pub;
    if (setjmp(job->err.jump)) {
        const bool memory = job->err.pub.msg_code == JERR_OUT_OF_MEMORY;
        jpeg_destroy_compress(cinfo);
        return memory ? kNoMemory : kDamaged;
    }
    jpeg_create_compress(cinfo);
    job->output.pub.init_destination = InitOutput;
    job->output.pub.empty_output_buffer = GrowOutput;
    job->output.pub.term_destination = TermOutput;
    cinfo->dest = &job->output.pub;
    cinfo->image_width = JDIMENSION(job->in->Width());
    cinfo->image_height = JDIMENSION(job->in->Height());
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, job->quality, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW row = const_cast<JSAMPLE*>(job->in->Row(int(cinfo->next_scanline)));
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    jpeg_destroy_compress(cinfo);
    return kOk;
}

// --- Decoding through the colour quantiser ---------------------------------

struct QuantiseJob {
    jpeg_decompress_struct cinfo;
    ErrorState err;
    const std::uint8_t* data;
    std::size_t size;
    int colours;
    PalettePicture* out;
    JDIMENSION width, height;
};

bool ResizeIndices(std::vector<std::uint8_t>* v, std::size_t n) noexcept {
    try {
        v->assign(n, 0);
        return true;
    } catch (...) {
        return false;
    }
}

Outcome RunQuantise(QuantiseJob* job) {
    jpeg_decompress_struct* cinfo = &job->cinfo;
    InstallErrors(job->err);
    cinfo->err = &job->err.pub;
    if (setjmp(job->err.jump)) {
        const bool memory = job->err.pub.msg_code == JERR_OUT_OF_MEMORY;
        jpeg_destroy_decompress(cinfo);
        return memory ? kNoMemory : kDamaged;
    }
    if (!ReadHeader(job)) return kTooLarge;
    cinfo->out_color_space = JCS_RGB;
    cinfo->quantize_colors = TRUE;
    cinfo->desired_number_of_colors = job->colours;
    jpeg_start_decompress(cinfo);
    const JDIMENSION w = cinfo->output_width;
    if (!ResizeIndices(&job->out->indices, std::size_t(w) * cinfo->output_height)) {
        jpeg_destroy_decompress(cinfo);
        return kNoMemory;
    }
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW target = job->out->indices.data() + std::size_t(cinfo->output_scanline) * w;
        jpeg_read_scanlines(cinfo, &target, 1);
    }
    // The colour map belongs to the decoder; copy it before it goes.
    const int n = cinfo->actual_number_of_colors;
    job->out->width = int(w);
    job->out->height = int(cinfo->output_height);
    job->out->colours.resize(std::size_t(n));
    for (int i = 0; i < n; ++i)
        job->out->colours[std::size_t(i)] =
            MakePixel(cinfo->colormap[0][i], cinfo->colormap[1][i], cinfo->colormap[2][i]);
    jpeg_finish_decompress(cinfo);
    jpeg_destroy_decompress(cinfo);
    return job->err.warnings ? kDamaged : kOk;
}

}  // namespace

// --- EXIF orientation --------------------------------------------------------

int ExifOrientation(const std::uint8_t* d, std::size_t n) {
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return 1;
    std::size_t pos = 2;
    while (pos + 4 <= n && d[pos] == 0xFF) {
        const int marker = d[pos + 1];
        if (marker == 0xDA || marker == 0xD9) break;  // the picture data starts
        if (marker == 0xFF) {
            ++pos;  // fill byte
            continue;
        }
        const std::size_t length = std::size_t(d[pos + 2]) << 8 | d[pos + 3];
        if (length < 2 || pos + 2 + length > n) break;
        const std::uint8_t* seg = d + pos + 4;
        const std::size_t segSize = length - 2;
        if (marker == 0xE1 && segSize >= 14 && std::memcmp(seg, "Exif\0\0", 6) == 0) {
            const std::uint8_t* t = seg + 6;
            const std::size_t tn = segSize - 6;
            const bool le = t[0] == 'I' && t[1] == 'I';
            if (!le && !(t[0] == 'M' && t[1] == 'M')) return 1;
            auto u16 = [&](std::size_t at) -> unsigned {
                return le ? t[at] | (t[at + 1] << 8) : (t[at] << 8) | t[at + 1];
            };
            auto u32 = [&](std::size_t at) -> std::size_t {
                return le ? u16(at) | (std::size_t(u16(at + 2)) << 16) : (std::size_t(u16(at)) << 16) | u16(at + 2);
            };
            const std::size_t ifd = u32(4);
            if (ifd + 2 > tn) return 1;
            const unsigned count = u16(ifd);
            for (unsigned i = 0; i < count; ++i) {
                const std::size_t e = ifd + 2 + 12 * std::size_t(i);
                if (e + 12 > tn) return 1;
                if (u16(e) == 0x0112 && u16(e + 2) == 3) {
                    const unsigned v = u16(e + 8);
                    return v >= 1 && v <= 8 ? int(v) : 1;
                }
            }
            return 1;
        }
        pos += 2 + length;
    }
    return 1;
}

namespace {

// The picture turned as the orientation tag says it should be shown.
bool Orient(TFastDIB& picture, int orientation) {
    if (orientation <= 1) return true;
    const int w = picture.Width(), h = picture.Height();
    const bool swap = orientation >= 5;
    TFastDIB out;
    if (!out.TryAllocate(swap ? h : w, swap ? w : h)) return false;
    for (int y = 0; y < out.Height(); ++y) {
        TPixel24* row = out.PixelRow(y);
        for (int x = 0; x < out.Width(); ++x) {
            int sx = x, sy = y;
            switch (orientation) {
                case 2: sx = w - 1 - x; break;
                case 3: sx = w - 1 - x, sy = h - 1 - y; break;
                case 4: sy = h - 1 - y; break;
                case 5: sx = y, sy = x; break;
                case 6: sx = y, sy = h - 1 - x; break;
                case 7: sx = w - 1 - y, sy = h - 1 - x; break;
                case 8: sx = w - 1 - y, sy = x; break;
                default: break;
            }
            row[x] = picture.PixelAt(sy, sx);
        }
    }
    picture = std::move(out);
    return true;
}

}  // namespace

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, TFastDIB& picture, std::string* error) {
    if (size == 0) return FailWith(error, "The JPEG file is empty.");
    TFastDIB decoded;
    auto job = std::make_unique<DecodeJob>();
    job->data = data;
    job->size = size;
    job->out = &decoded;
    switch (RunDecode(job.get())) {
        case kOk:
            // Cameras store the picture as the sensor saw it and say how to turn it.
            if (!Orient(decoded, ExifOrientation(data, size)))
                return FailWith(error, "Not enough memory to decode the JPEG picture.");
            picture = std::move(decoded);
            return true;
        case kTooLarge: return FailWith(error, CheckPictureSize(job->width, job->height));
        case kNoMemory: return FailWith(error, "Not enough memory to decode the JPEG picture.");
        case kDamaged: break;
    }
    return FailWith(error, Damaged(job->err.message));
}

bool EncodeJpeg(const TFastDIB& picture, int quality, std::vector<std::uint8_t>& out, std::string* error) {
    if (picture.Empty()) return FailWith(error, "There is no picture to save.");
    auto job = std::make_unique<EncodeJob>();
    job->in = &picture;
    job->quality = quality < 0 ? 0 : quality > 100 ? 100 : quality;
    const Outcome outcome = RunEncode(job.get());
    // Freed whatever happens next (copying the bytes may run out of memory).
    const std::unique_ptr<unsigned char, decltype(&std::free)> owned(job->output.data, &std::free);
    if (outcome == kNoMemory) return FailWith(error, "Not enough memory to encode the picture as JPEG.");
    if (outcome != kOk)
        return FailWith(error, std::string("The picture could not be encoded as JPEG (") + job->err.message + ").");
    out.assign(job->output.data, job->output.data + job->output.size);
    return true;
}

bool DecodeJpegToPalette(const std::uint8_t* data, std::size_t size, int colours, PalettePicture& picture,
                         std::string* error) {
    if (size == 0) return FailWith(error, "The JPEG file is empty.");
    PalettePicture decoded;
    auto job = std::make_unique<QuantiseJob>();
    job->data = data;
    job->size = size;
    job->colours = colours < 2 ? 2 : colours > 256 ? 256 : colours;
    job->out = &decoded;
    switch (RunQuantise(job.get())) {
        case kOk: picture = std::move(decoded); return true;
        case kTooLarge: return FailWith(error, CheckPictureSize(job->width, job->height));
        case kNoMemory: return FailWith(error, "Not enough memory to decode the JPEG picture.");
        case kDamaged: break;
    }
    return FailWith(error, Damaged(job->err.message));
}
