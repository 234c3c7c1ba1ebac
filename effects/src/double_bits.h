// A double's fields read from its bits, exactly: the accumulator skips and
// the fixed-point colour runs reason about binades and their grids. With
// internal linkage, as the kernels that include it are compiled for
// different instruction sets and must not share a copy.
#pragma once

#include <bit>
#include <cstdint>

namespace vemora {

constexpr std::uint64_t kFraction = (std::uint64_t{1} << 52) - 1;

[[maybe_unused]] static std::uint64_t BitsOf(double v) { return std::bit_cast<std::uint64_t>(v); }

[[maybe_unused]] static double DoubleOf(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// 2^n for n in [-1022, 1023].
[[maybe_unused]] static double PowerOfTwo(int n) { return DoubleOf(static_cast<std::uint64_t>(n + 1023) << 52); }

// A normal v is its mantissa, in [2^52, 2^53), times 2^UlpExponentOf(v).
[[maybe_unused]] static int UlpExponentOf(std::uint64_t bits) { return static_cast<int>((bits >> 52) & 0x7FF) - 1075; }
[[maybe_unused]] static std::int64_t MantissaOf(std::uint64_t bits) {
    return static_cast<std::int64_t>((bits & kFraction) | (std::uint64_t{1} << 52));
}

}  // namespace vemora
