#include "desaturate_table.h"

#include "colour_channels.h"

namespace vemora {

// Every value lies well inside 32 bits unless the percentage is beyond some
// eight hundred million, so a 32-bit truncation gives its low byte without
// the general conversion's tests.
void DesaturateTablePortable(double percent, std::uint8_t* table) {
    const bool small = percent < 8e8 && percent > -8e8;
    for (int grey = 0; grey < 256; ++grey)
        for (int c = 0; c < 256; ++c) {
            const double v = (static_cast<double>(grey - c) * 0.01) * percent + c;
            table[grey * 256 + c] = static_cast<std::uint8_t>(small ? static_cast<std::uint32_t>(static_cast<std::int32_t>(v))
                                                                    : ChannelByte(v));
        }
}

// Describes byGrey by the channel's distance from grey, as PixelTables'
// greyShift (1022 entries), when that can be done: for each distance the
// result is grey moved by one amount, or by one more from some channel value
// on (where the sum's rounding reaches the next integer). Checked entry by
// entry.
bool DescribeByDistance(const std::uint8_t* byGrey, std::uint8_t* shift) {
    std::uint8_t* step = shift + 511;
    for (int k = 0; k < 511; ++k) {
        const int distance = k - 255;  // c - grey
        const int low = distance > 0 ? distance : 0, high = distance > 0 ? 255 : 255 + distance;
        const auto moved = [&](int c) { return static_cast<std::uint8_t>(byGrey[(c - distance) * 256 + c] - (c - distance)); };
        shift[k] = moved(low);
        step[k] = 255;  // no channel value is above it
        for (int c = low + 1; c <= high; ++c) {
            if (moved(c) == shift[k]) continue;
            if (moved(c) != static_cast<std::uint8_t>(shift[k] + 1)) return false;
            if (step[k] == 255) step[k] = static_cast<std::uint8_t>(c - 1);
        }
    }
    for (int grey = 0; grey < 256; ++grey)
        for (int c = 0; c < 256; ++c) {
            const int k = c - grey + 255;
            if (byGrey[grey * 256 + c] != static_cast<std::uint8_t>(grey + shift[k] + (c > step[k] ? 1 : 0)))
                return false;
        }
    return true;
}

DesaturateTableKernel DesaturateTableFor(SimdLevel level) {
#if defined(VEMORA_X86_KERNELS)
    switch (level) {
        case SimdLevel::Avx512: return DesaturateTableAvx512;
        case SimdLevel::Avx2: return DesaturateTableAvx2;
        case SimdLevel::Sse2: return DesaturateTableSse2;
        case SimdLevel::Portable:
        case SimdLevel::Simd128: break;
    }
#else
    (void)level;
#endif
    return DesaturateTablePortable;
}

}  // namespace vemora
