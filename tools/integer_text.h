// Integers as they are written on the command line and in scripts.
//
// An integer is an optional '-' followed by decimal digits or by 0x (or 0X)
// and hexadecimal digits; nothing else, no '+', no blanks, no octal: 010 is
// ten. A signed value must lie in INT_MIN..INT_MAX, a colour in
// 0..0xFFFFFFFF (so -0x80000000 is INT_MIN and -1 is no colour).
#pragma once

#include <cstdint>
#include <string_view>

namespace vemora {

enum class IntegerKind {
    Signed32,  // coordinates, extents, widths, codes, percentages
    Colour,    // a COLORREF: any unsigned 32-bit value
};

enum class IntegerProblem {
    None,
    NotAnInteger,
    OutOfRange,  // an integer, but not one of the kind's range
};

struct ParsedInteger {
    std::int64_t value = 0;  // valid when problem is None
    IntegerProblem problem = IntegerProblem::None;
};

ParsedInteger ParseInteger(std::string_view text, IntegerKind kind);

// What a value of the kind must be, for messages: "a signed 32-bit integer"
// or "an unsigned 32-bit colour".
std::string_view DescribeKind(IntegerKind kind);

}  // namespace vemora
