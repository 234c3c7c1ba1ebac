// Pixel filters: read every pixel of a rectangle back from the context,
// recompute it from its own old colour and a percentage, and write it back.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "colour_channels.h"
#include "colour_steps.h"
#include "desaturate_table.h"
#include "vemora/effects/paint_effects.h"

namespace vemora {

namespace {

// Walks the rectangle column by column (x outer, y inner), reading and
// writing each pixel before the next is read. Only the part inside the clip
// box is walked: outside it a read fails and a write is clipped away, so
// those pixels stay as they were either way, and the cost follows what the
// context can reach rather than the rectangle's area. A rectangle whose
// right lies left of its left, or whose bottom lies above its top, walks
// nothing.
//
// A pixel's new colour depends only on its old one, channel by channel (and
// for desaturation on the channel and the pixel's grey), so the recolouring
// is worked out once for every possible channel value, exactly as the
// arithmetic prescribes, and the context applies it as tables. With
// askVisible every pixel is first checked with PtVisible and skipped, unread,
// if the clip region turns it away.
void FilterPixels(CDC* dc, const RECT& rect, bool askVisible, const PixelTables& tables) {
    RECT clip, walked;
    // A region other than a rectangle is walked within its box: the device
    // turns away the pixels outside it.
    if (dc->GetClipBox(&clip) <= NULLREGION || !IntersectRect(&walked, &rect, &clip)) return;
    dc->RecolourPixels(walked, askVisible, tables);
}

// Every channel through one function of its value.
template <typename Channel>
void FillTable(std::uint8_t* table, Channel channel) {
    for (int c = 0; c < 256; ++c) table[c] = static_cast<std::uint8_t>(ChannelByte(channel(c)));
}

struct ChannelTables {
    std::uint8_t changed[256];
    std::uint8_t same[256];
};

#if defined(_LIBCPP_HAS_NO_THREADS)
// WebAssembly's C++ library is built without threads, and so without a
// mutex: with one thread nothing needs a lock.
struct TablesMutex {};
struct TablesLock {
    explicit TablesLock(TablesMutex&) {}
};
#else
using TablesMutex = std::mutex;
using TablesLock = std::lock_guard<std::mutex>;
#endif

struct DesaturateTables {
    int percent = 0;
    bool describedAsked = false;  // whether DescribeByDistance was tried
    bool described = false;       // and held
    std::vector<std::uint8_t> byGrey = std::vector<std::uint8_t>(256 * 256);
    std::vector<std::uint8_t> shift = std::vector<std::uint8_t>(1022);
};

// The table depends on the percentage alone and costs more to work out than
// a small rectangle takes to recolour; repaints, on any thread, mostly ask
// for the percentage before. So the last one made is kept, with its
// description once a large area asked for it, and shared: it is never
// changed once made, a new one replaces it.
std::shared_ptr<const DesaturateTables> DesaturateTablesFor(int percent, bool describe) {
    static TablesMutex mutex;
    static std::shared_ptr<const DesaturateTables> last;
    std::shared_ptr<const DesaturateTables> kept;
    {
        const TablesLock lock(mutex);
        kept = last;
    }
    if (kept && kept->percent == percent && (kept->describedAsked || !describe)) return kept;
    auto made = std::make_shared<DesaturateTables>();
    made->percent = percent;
    if (kept && kept->percent == percent)
        made->byGrey = kept->byGrey;
    else
        DesaturateTable(percent, made->byGrey.data());
    if (describe) {
        made->describedAsked = true;
        made->described = DescribeByDistance(made->byGrey.data(), made->shift.data());
    }
    const TablesLock lock(mutex);
    last = made;
    return made;
}

}  // namespace

// Moves every channel towards the pixel's integer grey value. The difference
// is scaled by 0.01 before the percentage: the other order truncates
// differently for some colours.
void CPaintEffects::DesaturatePixels(CDC* dc, RECT rect, int percent) const {
    // Over a large area it pays to see whether each result is grey moved by
    // an amount that depends on the channel's distance from grey alone, as it
    // usually is; the table is checked entry by entry, so a device can rely
    // on it.
    const auto width = static_cast<std::uint64_t>(std::int64_t{rect.right} - rect.left);
    const auto height = static_cast<std::uint64_t>(std::int64_t{rect.bottom} - rect.top);
    const bool large = rect.right > rect.left && rect.bottom > rect.top && width * height >= 65536;
    const std::shared_ptr<const DesaturateTables> made = DesaturateTablesFor(percent, large);
    PixelTables tables;
    tables.byGrey = made->byGrey.data();
    if (large && made->described) tables.greyShift = made->shift.data();
    FilterPixels(dc, rect, false, tables);
}

void CPaintEffects::LightenPixels(CDC* dc, RECT rect, int percent) const {
    const double p = percent;
    ChannelTables t;
    FillTable(t.changed, [p](int c) { return ((255.0 - c) * p) * 0.01 + c; });
    PixelTables tables;
    tables.red = tables.green = tables.blue = t.changed;
    FilterPixels(dc, rect, true, tables);
}

// Darkens red and green as Darken does and keeps blue.
void CPaintEffects::DimRedGreenPixels(CDC* dc, RECT rect, int percent) const {
    const double p = percent;
    ChannelTables t;
    FillTable(t.changed, [p](int c) { return c - (c * p) * 0.01; });
    FillTable(t.same, [](int c) { return c; });
    PixelTables tables;
    tables.red = tables.green = t.changed;
    tables.blue = t.same;
    FilterPixels(dc, rect, true, tables);
}

}  // namespace vemora
