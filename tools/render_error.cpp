#include "render_error.h"

namespace vemora {

std::string Printable(std::string_view text, std::size_t shown) {
    std::string out;
    for (char c : text.substr(0, shown)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
    if (text.size() > shown) out += "...";
    return out;
}

// Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about
// "'" + std::string, which breaks optimised builds with warnings as errors.
std::string Quote(std::string_view text, std::size_t shown) {
    std::string quoted(1, '\'');
    quoted += Printable(text, shown);
    quoted += '\'';
    return quoted;
}

}  // namespace vemora
