// vemora_golden_table: computes the golden table from the drawing libraries
// of this build and writes it to standard output, or to the file given.
// Regenerating the table declares the current results correct, so it is done
// on purpose, and the commit that changes the table says why:
//   cmake --build build --target golden_table
// The calls are drawn from pools of awkward arguments by a fixed seed; the
// table records each call, so the check never depends on this program.
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "golden.h"
#include "golden_calls.h"

using namespace vemora;

namespace {

using namespace golden_calls;

// Vertical gradients down two columns of single pixels, in turn, until the
// raster's queue of held drawing is full and refuses more.
std::string ColumnsFillingTheQueue() {
    std::string text = "call 2x4096";
    for (int i = 0; i < 72; ++i) {
        const int x = i % 2;
        text += (i == 0 ? " " : "; ") + std::string("FillGradient ") + std::to_string(x) + " " +
                std::to_string(i * 8) + " " + std::to_string(x + 1) + " 4096 " +
                (x == 0 ? "0x6464FF 0xFF6464" : "0xC8C8FF 0xFFC8C8") + " 1";
    }
    return text;
}

std::vector<GoldenCase> Cases() {
    std::vector<GoldenCase> cases = {
        {"showcase", "showcase 831x536"},
        {"showcase.update", "showcase 831x536 update 100,100,300,350"},
        {"showcase.update-frame", "showcase 831x536 update 700,17,790,530"},
        {"showcase.update-outside", "showcase 831x536 update -2147483648,600,2147483647,2147483647"},
        {"showcase.small", "showcase 160x120"},
        {"showcase.small-update", "showcase 160x120 update 150,-5,2147483647,101"},
        {"showcase.one-pixel", "showcase 1x1"},
        {"showcase.large", "showcase 1000x700"},
        {"showcase.large-update", "showcase 1000x700 update 200,250,650,560"},
        // Calls whose results are known to be sensitive to the order and
        // precision of the arithmetic.
        {"LightenPixels.red-87", "call 2x1 FillSolidRect 0 0 2 1 0x000057; LightenPixels 0 0 1 1 -50"},
        {"FillGradient.showcase-column", "call 200x536 FillGradient 0 0 200 536 0x6464FF 0xFF6464 1"},
        {"DrawFrame.showcase-frame", "call 200x536 DrawFrame 0 0 200 536 0x6464FF 0xFF6464 0xFF6464 0x6464FF 20 1"},
        // Diagonals of INT_MAX lines whose last lines wrap round.
        {"FillGradient.wrapped-x-down", "call 64x64 FillGradient 60 -2147483580 63 60 0x0000FF 0xFF0000 3"},
        {"FillGradient.wrapped-y-down", "call 64x64 FillGradient -2147483000 40 633 50 0x5A0FF0 0x10FF20 3"},
        {"FillGradient.wrapped-x-up", "call 64x64 FillGradient 30 -2147483584 40 50 0xFFFFFF 0x000000 4"},
        // Frames and filters over the whole coordinate range.
        {"DrawFrame.whole-range",
         "call 64x64 DrawFrame -2147483648 -2147483648 2147483647 2147483647 0xFF0000 0x00FF00 0x0000FF 0xFFFFFF "
         "2147483647 1; DrawFrame -2147483648 -2147483648 2147483647 2147483647 0x6464FF 0xFF6464 0xC8C8FF "
         "0xFFC8C8 2147483647 2"},
        {"PixelFilters.whole-range",
         "call 64x64 update 3,5,61,59 DesaturatePixels -2147483648 -2147483648 2147483647 2147483647 -2147483648; "
         "LightenPixels -2147483648 -2147483648 2147483647 2147483647 2147483647; "
         "DimRedGreenPixels -2147483648 -2147483648 2147483647 2147483647 77"},
        // The raster holds thin drawing back: rows that wait behind held
        // columns, and a frame big enough to fill the queue (frames now go
        // side by side without it; see held.full-queue-columns).
        {"held.rows-behind-columns",
         "call 64x64 FillGradient 0 0 64 64 0x6464FF 0xFF6464 2; FillGradient 8 8 56 56 0xC8C8FF 0xFFC8C8 1"},
        {"held.full-queue", "call 640x640 DrawFrame 0 0 640 640 0x6464FF 0xFF6464 0xFF6464 0x6464FF 320 1"},
        // Filters over areas large enough for their fastest tables.
        {"filters.large",
         "call 320x240 FillFourCornerGradient 0 0 320 240 0x6464FF 0xFF6464 0xFF6464 0x6464FF; "
         "DesaturatePixels 0 0 320 240 50; LightenPixels 0 0 320 240 33; DimRedGreenPixels 0 0 320 240 71; "
         "DesaturatePixels 0 0 320 240 100"},
        {"held.single-calls",
         "call 16x16 FillSolidRect 3 1 1 1 0x010101; FillSolidRect 3 2 1 1 0x020202; "
         "FillSolidRect 3 3 1 1 0x030303; FillSolidRect 8 9 1 1 0x040404; FillSolidRect 9 9 1 1 0x050505; "
         "FillSolidRect 10 9 1 1 0x060606; FillSolidRect 0 9 16 1 0x070707; FillSolidRect 12 0 1 16 0x080808; "
         "FillSolidRect 14 0 1 16 0x090909; FillSolidRect 3 4 1 1 0x0A0A0A"},
    };
    cases.push_back({"held.full-queue-columns", ColumnsFillingTheQueue()});
    Random random(20261215);
    Calls calls(random);
    for (const char* routine : kRoutines)
        for (int i = 1; i <= 10; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "%s.%02d", routine, i);
            const std::string update = calls.Update();
            cases.push_back({name, "call 64x64" + update + " " + calls.Call(routine)});
        }
    for (const std::string& group : GoldenValueGroups()) cases.push_back({"values." + group, "values " + group});
    return cases;
}

}  // namespace

int main(int argc, char** argv) {
    std::FILE* out = stdout;
    if (argc == 3 && std::string(argv[1]) == "-o") {
        out = std::fopen(argv[2], "wb");
        if (out == nullptr) {
            std::perror(argv[2]);
            return 2;
        }
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: vemora_golden_table [-o FILE]\n");
        return 2;
    }
    std::fprintf(out,
                 "# The golden table: what the drawing libraries produce, checked by\n"
                 "# vemora_golden in every build configuration. Written by\n"
                 "# vemora_golden_table (tests/golden/make_golden_table.cpp); regenerate it only\n"
                 "# on purpose, with the reason in the commit:\n"
                 "#   cmake --build build --target golden_table\n"
                 "#\n"
                 "# name, hash of the pixels (- for values), number of trace operations or\n"
                 "# values and their hash, then the case:\n"
                 "#   showcase WxH [update L,T,R,B]     the showcase on a WxH canvas\n"
                 "#   call WxH [update L,T,R,B] CALLS   script lines, separated by ';', on the\n"
                 "#                                     patterned canvas\n"
                 "#   values GROUP                      colour-arithmetic results\n");
    try {
        for (const GoldenCase& c : Cases()) {
            const auto start = std::chrono::steady_clock::now();
            const GoldenResult result = RunGoldenCase(c.recipe);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (seconds > 0.25) std::fprintf(stderr, "vemora_golden_table: %s took %.2f s\n", c.name.c_str(), seconds);
            std::fprintf(out, "%s\n", FormatGoldenEntry(c, DigestOf(result)).c_str());
        }
    } catch (const GoldenError& e) {
        std::fprintf(stderr, "vemora_golden_table: %s\n", e.what());
        return 2;
    }
    if (out != stdout && std::fclose(out) != 0) {
        std::perror(argv[2]);
        return 2;
    }
    return 0;
}
