// Channel extraction and packing shared by the colour arithmetic and the
// pixel filters.
#pragma once

#include <cstdint>

#include "vemora/raster/wintypes.h"

namespace vemora {

inline int RedOf(COLORREF c) { return static_cast<int>(c & 0xFFu); }
inline int GreenOf(COLORREF c) { return static_cast<int>((c >> 8) & 0xFFu); }
inline int BlueOf(COLORREF c) { return static_cast<int>((c >> 16) & 0xFFu); }

// Truncates towards zero and keeps the low eight bits, so channels wrap
// modulo 256 (-1.0 gives 255, 256.0 gives 0). NaN, infinities and values
// whose truncation does not fit 64 bits give 0; the range test comes first
// because converting such a value is undefined.
inline std::uint32_t ChannelByte(double v) {
    if (!(v >= -0x1p63 && v < 0x1p63)) return 0;
    const auto truncated = static_cast<std::int64_t>(v);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(truncated) & 0xFFu);
}

inline COLORREF PackChannels(double red, double green, double blue) {
    return (ChannelByte(blue) << 16) | (ChannelByte(green) << 8) | ChannelByte(red);
}

}  // namespace vemora
