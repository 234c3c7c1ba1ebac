// Desaturation's results for every grey value and channel value, worked out
// with the same IEEE operations in every lane: entry grey * 256 + c is the
// byte of ((grey - c) * 0.01) * percent + c, truncated.
#pragma once

#include <cstdint>

#include "vemora/raster/simd.h"

namespace vemora {

using DesaturateTableKernel = void (*)(double percent, std::uint8_t* table);

void DesaturateTablePortable(double percent, std::uint8_t* table);
#if defined(VEMORA_X86_KERNELS)
void DesaturateTableSse2(double percent, std::uint8_t* table);
void DesaturateTableAvx2(double percent, std::uint8_t* table);
void DesaturateTableAvx512(double percent, std::uint8_t* table);
#endif

DesaturateTableKernel DesaturateTableFor(SimdLevel level);

// Describes a table by the channel's distance from grey, as PixelTables'
// greyShift (1022 entries), when that can be done; checked entry by entry.
bool DescribeByDistance(const std::uint8_t* byGrey, std::uint8_t* shift);

inline void DesaturateTable(double percent, std::uint8_t* table) {
    static const DesaturateTableKernel kernel = DesaturateTableFor(ActiveSimdLevel());
    kernel(percent, table);
}

}  // namespace vemora
