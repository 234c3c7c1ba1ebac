#include "render_error.h"

std::string Printable(std::string_view text, std::size_t shown) {
    std::string out;
    for (char c : text.substr(0, shown)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
    if (text.size() > shown) out += "...";
    return out;
}

std::string Quote(std::string_view text, std::size_t shown) {
    return "'" + Printable(text, shown) + "'";
}
