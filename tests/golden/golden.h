// The golden table: what the drawing libraries produce for a fixed set of
// cases, computed once and checked in every build configuration, so a
// compiler, a flag or a processor that changes one channel of one pixel is
// caught and named.
//
// A case is one of
//   showcase WxH [update L,T,R,B]         the showcase on a WxH canvas
//   call WxH [update L,T,R,B] CALLS       script lines, separated by ';', on a
//                                         patterned canvas
//   values GROUP                          a group of colour-arithmetic results
// Pictures give their pixels and the trace of their device-context
// operations; value groups give one line of text per result.
//
// The table holds one case per line: its name, a digest of its result and
// its specification:
//   NAME PIXELS LINES LINESHASH SPEC...
// PIXELS is the 16-digit hash of the pixels ("-" for a value group), LINES
// the number of trace or value lines and LINESHASH their hash. Lines starting
// with '#' are comments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "vemora/raster/wintypes.h"

namespace vemora {

class GoldenError : public std::runtime_error {
public:
    explicit GoldenError(const std::string& message) : std::runtime_error(message) {}
};

// Reports a case, table or file the check cannot use: throws GoldenError with
// the message, or in a build without C++ exceptions (WebAssembly) prints it
// and ends the program with status 2, as vemora_golden does for such errors.
[[noreturn]] void GoldenFail(const std::string& message);

struct GoldenResult {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;    // row by row; empty for a value group
    std::vector<std::string> lines;  // trace operations, or values
};

struct GoldenCase {
    std::string name;  // letters, digits, '.', '_' and '-'
    std::string recipe;
};

class CDC;
class Surface;

// Paints a picture through a device context of its own over what canvas
// holds, and leaves the result in canvas. The default, an empty backend,
// paints with the software raster straight on the canvas.
using GoldenBackend = std::function<void(Surface& canvas, const std::function<void(CDC&)>& paint)>;

// Runs one case. A specification it cannot run fails (GoldenFail).
GoldenResult RunGoldenCase(std::string_view recipe, const GoldenBackend& backend = {});

// Runs one case with its picture painted by PaintInBands on `threads`
// threads, in bands of the update rectangle (or of the whole canvas). Such a
// picture's result has no trace: each band records its own operations, and
// their concatenation is no trace of the one-context paint. Value groups are
// computed as RunGoldenCase computes them.
GoldenResult RunGoldenCaseInBands(std::string_view recipe, int threads);

// The value groups, in table order.
std::vector<std::string> GoldenValueGroups();

// The colour of the patterned canvas the calls draw on, at (x, y): every
// channel takes many values, 0 and 255 included, so the pixel filters see a
// spread of inputs.
COLORREF GoldenPattern(int x, int y);

struct GoldenDigest {
    bool hasPixels = false;
    std::uint64_t pixels = 0;
    std::size_t lineCount = 0;
    std::uint64_t lines = 0;
    bool operator==(const GoldenDigest&) const = default;
};

GoldenDigest DigestOf(const GoldenResult& result);

// A double's raw bits as 16 hexadecimal digits, or "nan" for any NaN: the
// sign of a NaN differs between processors and no pixel depends on it.
std::string DoubleBits(double value);

struct GoldenEntry {
    GoldenCase c;
    GoldenDigest digest;
    int line = 0;  // in the table, 1-based
};

// Parses a whole table. Fails (GoldenFail) naming the first bad line or a
// repeated name.
std::vector<GoldenEntry> ParseGoldenTable(std::string_view text);

// One table line, aligned for reading.
std::string FormatGoldenEntry(const GoldenCase& c, const GoldenDigest& digest);

// The digest in words, for messages: "pixels 0123.. trace 12 lines 4567..".
std::string DescribeDigest(const GoldenDigest& digest);

// A result on disk, as DIR/NAME.ppm (the pixels, a binary PPM one can look
// at) and DIR/NAME.txt (the lines). Save fails (GoldenFail) if it cannot
// write; Load returns nothing if the files are missing or unreadable.
void SaveGoldenResult(const std::string& dir, const std::string& name, const GoldenResult& result);
std::optional<GoldenResult> LoadGoldenResult(const std::string& dir, const std::string& name);

// The first difference between two results of one case, in words naming
// both sides by their labels, with how many pixels or lines differ; empty
// when they are the same.
std::string FirstDifference(const GoldenResult& a, std::string_view aLabel, const GoldenResult& b,
                            std::string_view bLabel);

}  // namespace vemora
