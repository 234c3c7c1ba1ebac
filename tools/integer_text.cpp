/*
 * Parsing strips the sign and prefix, reads the rest as an unsigned magnitude, checks that against
 * the kind's limit and only then applies the sign.
 */
#include "integer_text.h"

#include <charconv>
#include <climits>

namespace vemora {

namespace {

bool StartsWithHexPrefix(std::string_view text) {
    return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

}  // namespace

ParsedInteger ParseInteger(std::string_view text, IntegerKind kind) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    int base = 10;
    if (StartsWithHexPrefix(text)) {
        base = 16;
        text.remove_prefix(2);
    }
    // from_chars into an unsigned type takes digits only: a second sign or
    // a blank fails here rather than being skipped.
    std::uint64_t magnitude = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, magnitude, base);
    // Empty text, left by "-" or "0x", needs its own test because stop equals end there. On
    // overflow stop is past the last digit, so twenty nines followed by "z" is NotAnInteger, not
    // OutOfRange.
    if (text.empty() || stop != end) return {0, IntegerProblem::NotAnInteger};
    if (error == std::errc::result_out_of_range) return {0, IntegerProblem::OutOfRange};

    // A negative colour has limit 0, so "-0" passes as 0.
    const std::uint64_t limit = kind == IntegerKind::Colour ? (negative ? 0u : UINT32_MAX)
                                : negative                  ? std::uint64_t{INT32_MAX} + 1
                                                            : std::uint64_t{INT32_MAX};
    if (magnitude > limit) return {0, IntegerProblem::OutOfRange};
    // At most 0xFFFFFFFF here, so neither cast nor negation can overflow.
    const auto value = static_cast<std::int64_t>(magnitude);
    return {negative ? -value : value, IntegerProblem::None};
}

std::string_view DescribeKind(IntegerKind kind) {
    return kind == IntegerKind::Colour ? "an unsigned 32-bit colour" : "a signed 32-bit integer";
}

}  // namespace vemora
