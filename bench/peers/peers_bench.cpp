// Vemora against cairo, pixman, Qt and AGG: each row of the table is one
// piece of work, drawn by Vemora through its public API and by each peer's
// nearest equivalent into memory of the same size, next to a plain std::fill
// of that memory, all in this one run. Repetitions are interleaved, each
// starting with a different contestant, so a busy spell of the machine falls
// on all of them alike; the figure is the median.
//
// After timing, every peer's picture is compared with Vemora's picture of
// the same work, so that no peer is timed doing nothing: the mean absolute
// channel difference over the pixels either of them changed must stay
// within the row's bound, which lies well below what a canvas left as it was
// would show. A peer outside its bound fails the run.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "work.h"

using namespace peers;

namespace {

enum class Clock { kProcessor, kWall };

double Now(Clock clock) {
    timespec ts{};
    clock_gettime(clock == Clock::kProcessor ? CLOCK_PROCESS_CPUTIME_ID : CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Row {
    std::string key;    // as --rows names it
    std::string title;  // as the table names it
    int width, height;
    std::vector<Step> vemora;  // what Vemora is asked to paint
    std::vector<Step> peers;   // and the peers: the same, or the showcase's steps
    bool filtersPicture;       // starts from a picture rather than the dialog background
    // The largest mean channel difference from Vemora's picture a peer may
    // show: their anti-aliasing, triangles and gradients only approximate
    // Vemora's exact picture, by an amount that depends on the work.
    double bound;
};

// One step over the whole of a width x height memory, the same for all.
Row OneStep(std::string key, std::string title, int width, int height, Step step,
            bool filtersPicture, double bound) {
    Row row{std::move(key), std::move(title), width, height, {}, {}, filtersPicture, bound};
    row.vemora = row.peers = {step};
    return row;
}

std::vector<Row> MakeRows(int side) {
    const Box all{0, 0, side, side};
    const std::array<Colour, 4> twoColours{kRose, kBlue};
    const std::array<Colour, 4> corners{kRose, kBlue, kBlue, kRose};
    std::vector<Row> rows;
    // The peers' gradients are sampled at pixel centres, half a line's step
    // away from Vemora's colours: well under 1 at these sizes.
    rows.push_back(OneStep("vertical", "Vertical two-colour gradient", side, side,
                           {Kind::kVerticalGradient, all, twoColours}, false, 3));
    rows.push_back(OneStep("horizontal", "Horizontal", side, side,
                           {Kind::kHorizontalGradient, all, twoColours}, false, 3));
    rows.push_back(OneStep("diagonal", "Diagonal", side, side,
                           {Kind::kDiagonalGradient, all, twoColours}, false, 3));
    // Bilinear images and mesh patterns come within 1; two Gouraud triangles
    // miss the blend by a sixth of the corners' difference on average, 17.
    rows.push_back(OneStep("four-corner", "Four-corner", side, side,
                           {Kind::kFourCorner, all, corners}, false, 24));
    // Mesh patterns come within 2 and Gouraud triangles within 10; a linear
    // gradient cannot vary along a side and is off by about 17.
    rows.push_back(OneStep("frame-wide", "Raised frame, width " + std::to_string(side / 2), side,
                           side, {Kind::kRaisedFrame, all, corners, side / 2}, false, 24));
    rows.push_back(OneStep("frame-narrow", "Raised frame, width 20", 200, 536,
                           {Kind::kRaisedFrame, {0, 0, 200, 536}, corners, 20}, false, 24));
    // The peers move towards a grey of the same luminosity, Vemora towards
    // the mean of the channels: about 2.3 on the filters' input.
    rows.push_back(
        OneStep("desaturate", "Desaturate 50 %", side, side, {Kind::kDesaturate, all}, true, 6));
    // Half alpha is 128/255 of the way, and rounds where Vemora truncates:
    // under 1.
    rows.push_back(OneStep("lighten", "Lighten 50 %", side, side, {Kind::kLighten, all}, true, 3));
    rows.push_back(
        OneStep("dim", "Dim red and green 50 %", side, side, {Kind::kDimRedGreen, all}, true, 3));
    // All of the above over the dialog's client area: about 2, mostly the
    // frame's linear gradients. A missing column or swatch shows.
    Row showcase = OneStep("showcase", "Showcase", kShowcaseWidth, kShowcaseHeight,
                           {Kind::kShowcase, {0, 0, kShowcaseWidth, kShowcaseHeight}}, false, 5);
    showcase.peers = ShowcaseSteps();
    rows.push_back(showcase);
    return rows;
}

// The filters' input: a four-corner blend of strong colours, so that every
// channel varies across the picture and desaturating changes it a good deal.
// Their luminosity is close to the mean of their channels, the grey Vemora
// moves towards, so the peers' luminosity-keeping greys stay close to it.
Picture FilterInput(int width, int height) {
    auto vemora = MakeVemoraCanvas(width, height);
    vemora->Load(Picture(width, height, Pack(kDialogBackground)));
    const std::array<Colour, 4> corners{Colour{255, 40, 40}, Colour{40, 220, 220},
                                        Colour{230, 120, 20}, Colour{30, 160, 200}};
    vemora->Paint({Step{Kind::kFourCorner, {0, 0, width, height}, corners}});
    return vemora->Read();
}

int Channel(std::uint32_t p, int shift) { return static_cast<int>(p >> shift & 0xFF); }

// The mean absolute channel difference between a and b over the pixels where
// a or b differs from start; 0 when there are none.
double MeanDifference(const Picture& start, const Picture& a, const Picture& b) {
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < start.pixels.size(); ++i) {
        const std::uint32_t s = start.pixels[i], p = a.pixels[i], q = b.pixels[i];
        if (p == s && q == s)
            continue;
        ++count;
        for (int shift : {0, 8, 16})
            sum += std::abs(Channel(p, shift) - Channel(q, shift));
    }
    return count == 0 ? 0 : sum / (3.0 * static_cast<double>(count));
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 != 0 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Stands in for a peer's canvas and paints nothing: the picture check must
// catch it on every row (the option --blank, for the check's own test).
class BlankCanvas final : public Canvas {
public:
    explicit BlankCanvas(std::unique_ptr<Canvas> real) : real_(std::move(real)) {}
    std::string Library() const override { return real_->Library(); }
    std::string Technique(Kind kind) const override { return real_->Technique(kind); }
    void Load(const Picture& picture) override { real_->Load(picture); }
    Picture Read() const override { return real_->Read(); }
    void Paint(const std::vector<Step>&) override {}

private:
    std::unique_ptr<Canvas> real_;
};

struct Contestant {
    std::string name;
    Canvas* canvas;  // null for the fill
    bool peer;
    std::vector<double> seconds;
    double median = 0;
    double difference = 0;
    bool passed = true;
};

std::string Ms(double seconds) {
    char text[32];
    const double ms = seconds * 1e3;
    const char* format = ms < 0.1   ? "%.3f ms"
                         : ms < 10  ? "%.2f ms"
                         : ms < 100 ? "%.1f ms"
                                    : "%.0f ms";
    std::snprintf(text, sizeof text, format, ms);
    return text;
}

std::string Ratio(double r, int digits = 2) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", r < 10 ? digits : r < 100 ? 1 : 0, r);
    return text;
}

struct Summary {
    std::string work, vemora, fastest, ratio;
};

struct Options {
    int side = 2048;
    int repetitions = 15;
    Clock clock = Clock::kProcessor;
    std::string saveTo;  // a folder for the pictures, or empty
    std::string blank;   // a library whose canvases paint nothing, or empty
};

// Times one row and checks its pictures; false when a peer's picture fails.
bool RunRow(const Row& row, const Options& options, std::vector<Summary>& summary) {
    const int w = row.width, h = row.height;
    const Picture start =
        row.filtersPicture ? FilterInput(w, h) : Picture(w, h, Pack(kDialogBackground));

    std::vector<std::unique_ptr<Canvas>> canvases;
    canvases.push_back(MakeVemoraCanvas(w, h));
    for (auto make : {MakeCairoCanvases, MakePixmanCanvases, MakeQtCanvases, MakeAggCanvases})
        for (auto& canvas : make(w, h)) {
            if (canvas->Library() == options.blank)
                canvas = std::make_unique<BlankCanvas>(std::move(canvas));
            canvases.push_back(std::move(canvas));
        }

    std::vector<Kind> kinds;
    for (const Step& s : row.peers)
        if (std::find(kinds.begin(), kinds.end(), s.kind) == kinds.end())
            kinds.push_back(s.kind);

    std::vector<Contestant> contestants;
    contestants.push_back({"std::fill", nullptr, false, {}});
    contestants.push_back({"Vemora", canvases[0].get(), false, {}});
    std::vector<std::vector<std::string>> seen;  // library and techniques of the row's kinds
    std::vector<std::string> absent;
    for (std::size_t i = 1; i < canvases.size(); ++i) {
        Canvas* c = canvases[i].get();
        std::vector<std::string> techniques{c->Library()};
        bool able = true;
        for (Kind k : kinds) {
            techniques.push_back(c->Technique(k));
            able = able && !techniques.back().empty();
        }
        if (!able) {
            if (std::find(absent.begin(), absent.end(), c->Library()) == absent.end())
                absent.push_back(c->Library());
            continue;
        }
        // A second canvas of a library that draws this row the same way as
        // an earlier one adds nothing.
        if (std::find(seen.begin(), seen.end(), techniques) != seen.end())
            continue;
        seen.push_back(techniques);
        std::string name = c->Library();
        const std::string how = row.vemora[0].kind == Kind::kShowcase
                                    ? c->Technique(Kind::kShowcase)
                                    : c->Technique(kinds[0]);
        if (!how.empty())
            name += " " + how;
        contestants.push_back({name, c, true, {}});
    }

    std::vector<std::uint32_t> fillMemory(start.pixels.size());
    // Round 0 is not counted: it takes the first-time costs (tables built on
    // first use, memory touched for the first time) that a program painting
    // again and again pays once.
    for (int round = 0; round <= options.repetitions; ++round) {
        for (std::size_t n = 0; n < contestants.size(); ++n) {
            Contestant& c = contestants[(n + static_cast<std::size_t>(round)) % contestants.size()];
            double begin = 0, end = 0;
            if (c.canvas == nullptr) {
                std::memcpy(fillMemory.data(), start.pixels.data(), fillMemory.size() * 4);
                const std::uint32_t colour = (round & 1) != 0 ? 0x6464FF : 0xFF6464;
                begin = Now(options.clock);
                std::fill(fillMemory.begin(), fillMemory.end(), colour);
                // The fill's stores count as read here, so none is left out
                // or moved past the clock.
                asm volatile("" : : "r"(fillMemory.data()) : "memory");
                end = Now(options.clock);
            } else {
                c.canvas->Load(start);
                const std::vector<Step>& steps = c.peer ? row.peers : row.vemora;
                begin = Now(options.clock);
                c.canvas->Paint(steps);
                end = Now(options.clock);
            }
            if (round > 0)
                c.seconds.push_back(end - begin);
        }
    }
    for (Contestant& c : contestants)
        c.median = Median(c.seconds);

    const Picture reference = canvases[0]->Read();
    const double blank = MeanDifference(start, start, reference);
    // A bound too close to an untouched canvas's difference would let a
    // peer that draws nothing pass.
    const bool discriminates = row.bound < blank / 2;
    bool ok = discriminates;
    for (Contestant& c : contestants) {
        if (!c.peer)
            continue;
        c.difference = MeanDifference(start, reference, c.canvas->Read());
        c.passed = c.difference <= row.bound;
        ok = ok && c.passed;
    }

    if (!options.saveTo.empty()) {
        auto save = [&](const Picture& picture, const std::string& name) {
            std::string file = row.key + "-" + name;
            for (char& ch : file)
                if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-')
                    ch = '_';
            const std::string path = options.saveTo + "/" + file + ".png";
            if (!SavePng(picture, path))
                std::printf("  could not write %s\n", path.c_str());
        };
        save(start, "start");
        for (const Contestant& c : contestants)
            if (c.canvas != nullptr)
                save(c.canvas->Read(), c.name);
    }

    const double fill = contestants[0].median;
    std::printf("\n%s, %dx%d\n", row.title.c_str(), w, h);
    // "×" takes two bytes and one column.
    std::printf("  %-58s %10s %9s %8s\n", "", "time", "× fill", "|diff|");
    const Contestant* fastest = nullptr;
    for (const Contestant& c : contestants) {
        std::printf("  %-58s %10s %8s", c.name.c_str(), Ms(c.median).c_str(),
                    Ratio(c.median / fill).c_str());
        if (c.peer)
            std::printf(" %8.2f%s", c.difference, c.passed ? "" : "  FAILED: beyond the bound");
        std::printf("\n");
        if (c.peer && c.passed && (fastest == nullptr || c.median < fastest->median))
            fastest = &c;
    }
    for (const std::string& library : absent)
        std::printf("  %-58s %10s\n", (library + ": no equivalent").c_str(), "-");
    std::printf(
        "  |diff|: mean absolute channel difference from Vemora's picture, bound %.1f"
        " (a canvas left as it was: %.1f)\n",
        row.bound, blank);
    if (!discriminates)
        std::printf("  FAILED: the bound is too close to an untouched canvas's difference\n");
    const Contestant& vemora = contestants[1];
    // The square rows' size is the table's heading; the others say theirs.
    const std::string work = w == options.side && h == options.side
                                 ? row.title
                                 : row.title + ", " + std::to_string(w) + "x" + std::to_string(h);
    Summary line{work, Ms(vemora.median) + " (" + Ratio(vemora.median / fill, 1) + "×)", "-", "-"};
    if (fastest != nullptr) {
        const double ratio = vemora.median / fastest->median;
        std::printf("  Vemora ÷ fastest peer (%s): %s\n", fastest->name.c_str(),
                    Ratio(ratio).c_str());
        line.fastest = fastest->name + " " + Ms(fastest->median) + " (" +
                       Ratio(fastest->median / fill, 1) + "×)";
        line.ratio = Ratio(ratio) + (ratio < 1 ? " (ahead)" : "");
    }
    summary.push_back(line);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Times Vemora's effects against cairo, pixman, Qt and AGG drawing the same pictures, "
        "next to a plain std::fill of the same memory, and checks every peer's picture against "
        "Vemora's."};
    Options options;
    std::string clockName = "processor";
    std::vector<std::string> selected;
    std::vector<std::string> keys;
    for (const Row& row : MakeRows(options.side))
        keys.push_back(row.key);
    app.add_option("-r,--repetitions", options.repetitions,
                   "Timed paints per contestant and row; the median counts")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option(
           "--side", options.side,
           "Side of the square rows' memory (the narrow frame and the showcase keep their sizes)")
        ->check(CLI::Range(32, 8192))
        ->capture_default_str();
    app.add_option("--clock", clockName,
                   "processor: this process's processor time; wall: elapsed time")
        ->check(CLI::IsMember({"processor", "wall"}))
        ->capture_default_str();
    app.add_option("--rows", selected, "Rows to run, by name, separated by commas (default: all)")
        ->delimiter(',')
        ->check(CLI::IsMember(keys));
    app.add_option("--save", options.saveTo,
                   "Write every row's pictures to this folder as PNG files")
        ->check(CLI::ExistingDirectory);
    // For the picture check's own test: this library's canvases paint nothing.
    app.add_option("--blank", options.blank)->group("");
    CLI11_PARSE(app, argc, argv);
    options.clock = clockName == "processor" ? Clock::kProcessor : Clock::kWall;

    std::printf(
        "Vemora and its peers: %s time, the median of %d interleaved paints each (after\n"
        "one not counted), and each peer's picture checked against Vemora's\n",
        clockName.c_str(), options.repetitions);
    bool ok = true;
    std::vector<Summary> summary;
    for (const Row& row : MakeRows(options.side)) {
        if (!selected.empty() &&
            std::find(selected.begin(), selected.end(), row.key) == selected.end())
            continue;
        ok = RunRow(row, options, summary) && ok;
    }

    std::printf("\n| Work | Vemora | Fastest peer | Vemora ÷ fastest peer |\n|---|---|---|---|\n");
    for (const Summary& s : summary)
        std::printf("| %s | %s | %s | %s |\n", s.work.c_str(), s.vemora.c_str(), s.fastest.c_str(),
                    s.ratio.c_str());
    if (!ok)
        std::printf(
            "\nA peer's picture differs from Vemora's beyond its row's bound: see FAILED above.\n");
    return ok ? 0 : 1;
}
