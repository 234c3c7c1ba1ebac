// vemora_golden: checks the drawing libraries of this build against the
// golden table it was built with, case by case.
//
//   vemora_golden [--config NAME] [--table FILE] [--save DIR] [--threads N]
//                 [--instructions LEVEL]
//       Runs every case of the table. Each case that differs is named with
//       its specification and both digests; with --save its result is
//       written to DIR (NAME.ppm, NAME.txt). Exit status 0 when every case
//       matches, 1 when one differs, 2 for a bad table or command line.
//       With --threads N above 1 every picture is painted in bands on N
//       threads (PaintInBands) and only its pixels are checked: each band
//       records its own operations, so traces are checked with one thread.
//       With --instructions LEVEL the check runs only if the raster runs
//       that level (VEMORA_SIMD forces it), and otherwise exits 77.
//   vemora_golden [--config NAME] [--table FILE] --explain DIR --as OTHER
//       For each result saved in DIR by configuration OTHER, runs the same
//       case here and names the first differing pixel, operation or value.
//       Run it in a configuration that matches the table.
//
// NAME labels this configuration in every message; the build sets it.
#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "golden.h"
#include "golden_files.h"
#include "held_drawing.h"
#include "vemora/raster/bands.h"
#include "vemora/raster/simd.h"

using namespace vemora;

extern const char kGoldenTable[];

namespace {

// What the compiler says about the target, after the configuration's name.
std::string Facts() {
    std::string facts;
#if defined(__clang__)
    facts = "clang " __clang_version__;
#elif defined(__GNUC__)
    facts = "gcc " __VERSION__;
#else
    facts = "unknown compiler";
#endif
#if defined(__x86_64__) || defined(_M_X64)
    facts += ", x86_64";
#elif defined(__i386__) || defined(_M_IX86)
    facts += ", i386";
#elif defined(__aarch64__)
    facts += ", aarch64";
#elif defined(__wasm32__)
    facts += ", wasm32";
#else
    facts += ", another processor";
#endif
#if defined(_WIN32)
    facts += ", Windows";
#elif defined(__linux__)
    facts += ", Linux";
#elif defined(__wasi__)
    facts += ", WASI";
#endif
#if defined(__OPTIMIZE__)
    facts += ", optimised";
#else
    facts += ", not optimised";
#endif
    facts += ", FLT_EVAL_METHOD " + std::to_string(FLT_EVAL_METHOD);
    facts += std::string(", instructions ") + SimdLevelName(ActiveSimdLevel());
    return facts;
}

int Usage(const char* problem) {
    std::fprintf(stderr,
                 "vemora_golden: %s\n"
                 "usage: vemora_golden [--config NAME] [--table FILE] [--save DIR] [--threads N] [--instructions LEVEL]\n"
                 "       vemora_golden [--config NAME] [--table FILE] --explain DIR --as OTHER\n",
                 problem);
    return 2;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) GoldenFail("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The cases run the raster as it ships, holding drawing back; together they
// must take every way it has of doing so, a full queue included.
std::string UnexercisedWaysOfHolding() {
    const HeldDrawingCounts c = HeldDrawingTotals();
    const std::pair<const char*, std::uint64_t> ways[] = {
        {"column extended", c.columnExtended},
        {"row extended", c.rowExtended},
        {"pixel pair becomes a row", c.pixelPairRow},
        {"pixel held", c.pixelHeld},
        {"column pattern started", c.columnPatternStarted},
        {"column pattern extended", c.columnPatternExtended},
        {"column held", c.columnHeld},
        {"row held", c.rowHeld},
        {"diagonal held", c.diagonalHeld},
        {"run held", c.runHeld},
        {"patterns interleaved", c.patternsInterleaved},
        {"band started", c.bandStarted},
        {"band extended", c.bandExtended},
        {"refused when full", c.refusedFull},
        {"columns side by side", c.columnsSideBySide},
        {"pixels written again", c.pixelsWrittenAgain},
        {"written out", c.writeOuts},
    };
    std::string missing, taken;
    for (const auto& [name, count] : ways) {
        taken += (taken.empty() ? "" : ", ") + std::string(name) + " " + std::to_string(count);
        if (count == 0) missing += (missing.empty() ? "" : ", ") + std::string(name);
    }
    std::printf("golden: the raster held drawing back so: %s\n", taken.c_str());
    return missing;
}

struct Options {
    std::string config = "this build";
    std::string table;
    std::string save;
    std::string explain;
    std::string as;
    std::string instructions;
    int threads = 1;
};

// Whether a result matches the table's digest: pictures painted in bands by
// their pixels alone.
bool Matches(const GoldenDigest& digest, const GoldenDigest& table, int threads) {
    if (threads == 1 || !table.hasPixels) return digest == table;
    return digest.hasPixels && digest.pixels == table.pixels;
}

int Check(const Options& o, const std::vector<GoldenEntry>& entries) {
    const std::string who =
        "golden [" + o.config + (o.threads > 1 ? ", " + std::to_string(o.threads) + " threads" : "") + "]";
    if (o.threads > 1)
        std::printf("%s: pictures painted in bands on %d threads; their pixels are checked, their traces\n"
                    "  only with one thread (each band records its own operations)\n",
                    who.c_str(), o.threads);
    if (o.threads > 1 && PaintThreads(o.threads) == 1)
        std::printf("%s: this build has no threads, so each picture is one band on the calling thread\n",
                    who.c_str());
    if (!o.save.empty()) {
        // Results from an earlier run would be taken for this one's; only
        // files of the kinds it writes are removed.
        for (const std::string& file : GoldenFilesIn(o.save).value_or(std::vector<std::string>{}))
            if (EndsWith(file, ".ppm") || EndsWith(file, ".txt")) RemoveGoldenFile(GoldenPath(o.save, file));
    }
    int differing = 0;
    for (const GoldenEntry& e : entries) {
        const GoldenResult result =
            o.threads > 1 ? RunGoldenCaseInBands(e.c.recipe, o.threads) : RunGoldenCase(e.c.recipe);
        const GoldenDigest digest = DigestOf(result);
        if (Matches(digest, e.digest, o.threads)) continue;
        ++differing;
        std::printf("%s: case %s (%s) differs from the table: %s here, %s in the table\n", who.c_str(),
                    e.c.name.c_str(), e.c.recipe.c_str(), DescribeDigest(digest).c_str(),
                    DescribeDigest(e.digest).c_str());
        if (!o.save.empty()) SaveGoldenResult(o.save, e.c.name, result);
    }
    std::string unexercised = UnexercisedWaysOfHolding();
    // Bands cut the pictures small enough that none fills the raster's
    // queue: every way of holding drawing back is required with one thread.
    if (o.threads > 1) unexercised.clear();
    if (differing == 0 && unexercised.empty()) {
        std::printf("%s: all %zu cases match the table%s (%s)\n", who.c_str(), entries.size(),
                    o.threads > 1 ? ", pictures by their pixels" : "", Facts().c_str());
        return 0;
    }
    if (!unexercised.empty()) {
        std::printf("%s: no case exercises these ways of holding drawing back: %s\n", who.c_str(),
                    unexercised.c_str());
        if (differing == 0) return 1;
    }
    std::printf("%s: %d of %zu cases differ from the table (%s)\n", who.c_str(), differing, entries.size(),
                Facts().c_str());
    if (!o.save.empty())
        std::printf("%s: their results are in %s; in a configuration that matches the table,\n"
                    "  vemora_golden --explain %s --as '%s'\n"
                    "names the first differing pixel, operation or value of each\n",
                    who.c_str(), o.save.c_str(), o.save.c_str(), o.config.c_str());
    std::fflush(stdout);
    return 1;
}

int Explain(const Options& o, const std::vector<GoldenEntry>& entries) {
    const std::optional<std::vector<std::string>> files = GoldenFilesIn(o.explain);
    if (!files) GoldenFail("cannot read " + o.explain);
    std::vector<std::string> names;
    for (const std::string& file : *files)
        if (EndsWith(file, ".txt")) names.push_back(file.substr(0, file.size() - 4));
    std::sort(names.begin(), names.end());
    int explained = 0;
    for (const std::string& name : names) {
        const GoldenEntry* entry = nullptr;
        for (const GoldenEntry& e : entries)
            if (e.c.name == name) entry = &e;
        if (entry == nullptr) {
            std::printf("golden: %s: no case %s in the table\n", o.explain.c_str(), name.c_str());
            continue;
        }
        const std::optional<GoldenResult> saved = LoadGoldenResult(o.explain, name);
        if (!saved) GoldenFail("cannot read the result of " + name + " in " + o.explain);
        const GoldenResult here = RunGoldenCase(entry->c.recipe);
        const bool asTable = DigestOf(here) == entry->digest;
        const std::string label = o.config + (asTable ? " (as the table)" : " (which differs from the table too)");
        const std::string difference = FirstDifference(*saved, o.as, here, label);
        std::printf("golden [%s]: case %s (%s): %s\n", o.as.c_str(), name.c_str(), entry->c.recipe.c_str(),
                    difference.empty() ? ("the same as in " + label).c_str() : difference.c_str());
        ++explained;
    }
    if (explained == 0) std::printf("golden: no saved results in %s\n", o.explain.c_str());
    return 0;
}

int Run(const Options& o) {
    const std::string table = o.table.empty() ? std::string(kGoldenTable) : ReadFile(o.table);
    const std::vector<GoldenEntry> entries = ParseGoldenTable(table);
    if (entries.empty()) GoldenFail("the table has no cases");
    return o.explain.empty() ? Check(o, entries) : Explain(o, entries);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string threads = "1";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string* value = arg == "--config"  ? &o.config
                             : arg == "--threads" ? &threads
                             : arg == "--table" ? &o.table
                             : arg == "--save"  ? &o.save
                             : arg == "--explain" ? &o.explain
                             : arg == "--as"    ? &o.as
                             : arg == "--instructions" ? &o.instructions
                                                : nullptr;
        if (value == nullptr) return Usage(("unknown argument " + arg).c_str());
        if (++i == argc) return Usage((arg + " needs a value").c_str());
        *value = argv[i];
    }
    if (o.explain.empty() != o.as.empty()) return Usage("--explain and --as go together");
    o.threads = std::atoi(threads.c_str());
    if (threads.empty() || threads.find_first_not_of("0123456789") != std::string::npos || o.threads < 1 ||
        o.threads > 256)
        return Usage(("--threads takes 1 to 256, not '" + threads + "'").c_str());
    if (o.threads > 1 && !o.explain.empty()) return Usage("--explain runs cases with one thread");
    // A check asked to run with one instruction set (VEMORA_SIMD) must run
    // with it, or say that this processor lacks it; 77 tells CTest it was
    // skipped.
    if (!o.instructions.empty() && o.instructions != SimdLevelName(ActiveSimdLevel())) {
        std::printf("golden [%s]: skipped: this processor or build does not run %s (it runs %s)\n",
                    o.config.c_str(), o.instructions.c_str(), SimdLevelName(ActiveSimdLevel()));
        return 77;
    }
#if defined(__cpp_exceptions)
    try {
        return Run(o);
    } catch (const GoldenError& e) {
        std::fprintf(stderr, "golden [%s]: %s\n", o.config.c_str(), e.what());
        return 2;
    }
#else
    return Run(o);  // GoldenFail reports and ends the program
#endif
}
