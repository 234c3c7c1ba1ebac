#include "png_file.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "vemora/raster/bands.h"

namespace vemora {

namespace {

// libpng reports errors by calling back and never returning; the callback
// jumps back to the setjmp in WriteRows with the message and, for a failed
// write, the errno of that write.
struct PngFailure {
    std::jmp_buf jump;
    char message[256] = "";
    int savedErrno = 0;
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    failure->savedErrno = errno;
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    std::longjmp(failure->jump, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

void PackRgbRow(const COLORREF* pixels, int width, png_byte* row) {
    for (int x = 0; x < width; ++x) {
        row[3 * x] = GetRValue(pixels[x]);
        row[3 * x + 1] = GetGValue(pixels[x]);
        row[3 * x + 2] = GetBValue(pixels[x]);
    }
}

// The image data is one zlib stream, but deflate keeps only 32 KiB of
// history, so rows cut into pieces can be compressed on every processor at
// once: each piece a raw deflate stream ending on a byte boundary (a sync
// flush; the last one finishes the stream), the pieces one after another
// behind the zlib header, and the Adler-32 checksums of the pieces joined
// into the whole one; libpng writes the chunks around them. Each piece
// starts with no history, which costs a few bytes; an 8192x8192 canvas is
// written about 1.7 times as fast on two processors.
// Rows are filtered with Up: our pictures are gradients, whose rows differ
// little from the rows above; with zlib's fastest level that is 3 to 4
// times as fast as libpng's defaults, in files 2 to 3 times as large (still
// a few hundredths of the pixels' size).
struct Piece {
    int top = 0, bottom = 0;
    std::vector<unsigned char> bytes;  // deflated
    uLong adler = 1;                   // of the filtered rows
    std::size_t length = 0;            // of the filtered rows, in bytes
    bool ok = false;
};

// Pieces of about 1 MiB of filtered rows.
int RowsPerPiece(int width) {
    const std::size_t rowBytes = 1 + 3 * static_cast<std::size_t>(width);
    return static_cast<int>(std::max<std::size_t>(1, (std::size_t{1} << 20) / rowBytes));
}

// The Up filter: each byte less the byte above it, modulo 256, eight bytes
// at a time: with every top bit set in the minuend and clear in the
// subtrahend no byte borrows from its neighbour, and the top bits are then
// put right.
void FilterUp(const png_byte* row, const png_byte* above, png_byte* out, std::size_t n) {
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t a, b;
        std::memcpy(&a, row + i, 8);
        std::memcpy(&b, above + i, 8);
        const std::uint64_t d = ((a | kHigh) - (b & ~kHigh)) ^ ((a ^ ~b) & kHigh);
        std::memcpy(out + i, &d, 8);
    }
    for (; i < n; ++i) out[i] = static_cast<png_byte>(row[i] - above[i]);
}

// A thread's compressor and rows, kept from one piece to the next.
struct Deflater {
    z_stream z{};
    bool ready = false;
    std::vector<png_byte> above, row, filtered;

    Deflater() { ready = deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK; }
    ~Deflater() {
        if (ready) deflateEnd(&z);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Feeds z's input with the flush given, growing the piece's bytes as
    // they fill.
    bool Deflate(std::vector<unsigned char>& out, int flush) {
        for (;;) {
            if (out.size() - z.total_out < 1024) out.resize(std::max<std::size_t>(out.size() * 2, 16384));
            z.next_out = out.data() + z.total_out;
            z.avail_out = static_cast<uInt>(out.size() - z.total_out);
            const int status = deflate(&z, flush);
            if (status == Z_STREAM_END) return true;
            if (status != Z_OK && status != Z_BUF_ERROR) return false;
            // Done when the input is taken and, for a flush, room was left over.
            if (z.avail_in == 0 && (flush == Z_NO_FLUSH || z.avail_out != 0)) return flush != Z_FINISH;
        }
    }

    bool Piece(const Surface& surface, bool last, struct Piece* piece) {
        if (!ready || deflateReset(&z) != Z_OK) return false;
        const int width = surface.Width();
        const std::size_t rowBytes = 3 * static_cast<std::size_t>(width);
        above.assign(rowBytes, 0);
        row.resize(rowBytes);
        filtered.resize(rowBytes + 1);
        if (piece->top > 0) PackRgbRow(surface.Row(piece->top - 1), width, above.data());
        for (int y = piece->top; y < piece->bottom; ++y) {
            PackRgbRow(surface.Row(y), width, row.data());
            filtered[0] = PNG_FILTER_VALUE_UP;
            FilterUp(row.data(), above.data(), filtered.data() + 1, rowBytes);
            above.swap(row);
            piece->adler = adler32(piece->adler, filtered.data(), static_cast<uInt>(filtered.size()));
            piece->length += filtered.size();
            z.next_in = filtered.data();
            z.avail_in = static_cast<uInt>(filtered.size());
            const int flush = y + 1 < piece->bottom ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
            if (!Deflate(piece->bytes, flush)) return false;
        }
        piece->bytes.resize(z.total_out);
        return true;
    }
};

// Deflates the pieces on several threads (RunOnThreads), each taking the
// next piece still to do.
void DeflatePieces(const Surface& surface, std::vector<Piece>& pieces, int threads) {
    std::atomic<std::size_t> next{0};
    RunOnThreads(threads, pieces.size(), [&]() noexcept {
        try {
            Deflater deflater;
            for (std::size_t i; (i = next.fetch_add(1)) < pieces.size();) {
                Piece& piece = pieces[i];
                piece.ok = deflater.Piece(surface, piece.bottom == surface.Height(), &piece);
            }
        } catch (const std::bad_alloc&) {
            // the pieces this thread took stay not ok
        }
    });
}

// Everything with a destructor lives in the caller: a longjmp out of libpng
// must not skip one. Nothing runs on another thread while libpng is called.
bool WriteRows(FILE* file, const Surface& surface, int threads, std::vector<Piece>& pieces, PngFailure* failure) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, failure, OnPngError, IgnorePngWarning);
    if (png == nullptr) {
        std::snprintf(failure->message, sizeof failure->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (setjmp(failure->jump) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    if (info == nullptr) png_error(png, "out of memory");
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface.Width()),
                 static_cast<png_uint_32>(surface.Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);

    // The zlib header: deflate with a 32 KiB window, fastest level.
    static const png_byte kHeader[2] = {0x78, 0x01};
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), kHeader, sizeof kHeader);
    // The pieces a round at a time, so that only a round's compressed bytes
    // are held at once (64 MiB at most, were the rows noise).
    const int rowsPerPiece = RowsPerPiece(surface.Width());
    const int piecesPerRound = std::min(4 * PaintThreads(threads), 64);
    uLong adler = adler32(0, nullptr, 0);
    for (int top = 0; top < surface.Height();) {
        pieces.clear();
        for (int i = 0; i < piecesPerRound && top < surface.Height(); ++i) {
            Piece piece;
            piece.top = top;
            piece.bottom = top + std::min(rowsPerPiece, surface.Height() - top);
            pieces.push_back(std::move(piece));
            top = pieces.back().bottom;
        }
        DeflatePieces(surface, pieces, threads);
        for (const Piece& piece : pieces) {
            if (!piece.ok) png_error(png, "zlib could not compress the rows (out of memory)");
            adler = adler32_combine(adler, piece.adler, static_cast<z_off_t>(piece.length));
            png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), piece.bytes.data(), piece.bytes.size());
        }
    }
    const png_byte trailer[4] = {static_cast<png_byte>(adler >> 24), static_cast<png_byte>(adler >> 16),
                                 static_cast<png_byte>(adler >> 8), static_cast<png_byte>(adler)};
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), trailer, sizeof trailer);
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
    png_write_flush(png);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(FILE* file, const Surface& surface, std::string* problem, int threads) {
    std::vector<Piece> pieces;
    PngFailure failure;
    if (WriteRows(file, surface, threads, pieces, &failure)) return true;
    // A failed write of the file is worth its system reason more than
    // libpng's generic message.
    *problem = std::ferror(file) && failure.savedErrno != 0 ? std::strerror(failure.savedErrno)
                                                            : failure.message;
    return false;
}

}  // namespace vemora
