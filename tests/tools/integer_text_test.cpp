// How script and option integers are read: both notations, exact range
// limits per kind, and every malformed form rejected rather than cut short.
#include "integer_text.h"

#include <gtest/gtest.h>

#include <climits>

using namespace vemora;

namespace {

constexpr auto kSigned = IntegerKind::Signed32;
constexpr auto kColour = IntegerKind::Colour;
constexpr auto kOk = IntegerProblem::None;
// Malformed text and a number too large are different problems. "0x12G" is not an integer, while
// the 23 nines are one that is out of range, even though they overflow 64 bits as well.
constexpr auto kNotInt = IntegerProblem::NotAnInteger;
constexpr auto kRange = IntegerProblem::OutOfRange;

TEST(ParseInteger, Table) {
    const struct {
        const char* text;
        // The limits depend on the kind: 0x80000000 is one too many for a signed value but would
        // fit a colour. A minus sign is not malformed for a colour, so "-1" is out of range there
        // and "-0" is accepted as 0.
        IntegerKind kind;
        IntegerProblem problem;
        // 64 bits wide, so that INT_MIN and 0xFFFFFFFF both fit without wrapping.
        std::int64_t value;
    } cases[] = {
        {"0", kSigned, kOk, 0},
        {"-0", kSigned, kOk, 0},
        {"42", kSigned, kOk, 42},
        {"010", kSigned, kOk, 10},  // no octal
        {"-17", kSigned, kOk, -17},
        {"2147483647", kSigned, kOk, INT_MAX},
        {"-2147483648", kSigned, kOk, INT_MIN},
        {"2147483648", kSigned, kRange, 0},
        {"-2147483649", kSigned, kRange, 0},
        {"0x7FFFFFFF", kSigned, kOk, INT_MAX},
        {"-0x80000000", kSigned, kOk, INT_MIN},
        {"0x80000000", kSigned, kRange, 0},
        {"0XfF", kSigned, kOk, 255},
        {"99999999999999999999999", kSigned, kRange, 0},  // beyond 64 bits too
        {"0xFFFFFFFF", kColour, kOk, 0xFFFFFFFF},
        {"4294967295", kColour, kOk, 0xFFFFFFFF},
        {"0x6464FF", kColour, kOk, 0x6464FF},
        {"0x100000000", kColour, kRange, 0},
        {"4294967296", kColour, kRange, 0},
        {"-1", kColour, kRange, 0},
        {"-0", kColour, kOk, 0},
        {"", kSigned, kNotInt, 0},
        {"-", kSigned, kNotInt, 0},
        {"0x", kColour, kNotInt, 0},
        {"+5", kSigned, kNotInt, 0},
        {"--5", kSigned, kNotInt, 0},
        {"- 5", kSigned, kNotInt, 0},
        {"0x-5", kSigned, kNotInt, 0},
        {"12abc", kSigned, kNotInt, 0},
        {"0x12G", kColour, kNotInt, 0},
        {"1.5", kSigned, kNotInt, 0},
        {"1e3", kSigned, kNotInt, 0},
        {" 5", kSigned, kNotInt, 0},
        {"5 ", kSigned, kNotInt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedInteger parsed = ParseInteger(c.text, c.kind);
        EXPECT_EQ(parsed.problem, c.problem);
        // The value is compared only for accepted text. The 0 in the rejected rows is not checked,
        // so the table makes no promise about the value after a failure.
        if (c.problem == kOk) {
            EXPECT_EQ(parsed.value, c.value);
        }
    }
}

}  // namespace
