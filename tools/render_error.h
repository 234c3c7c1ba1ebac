// The one kind of failure vemora-render reports: bad input or an output it
// cannot write. The message is one line naming the problem; the program
// prints it after its own name and exits with status 2.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vemora {

class RenderError : public std::runtime_error {
public:
    explicit RenderError(const std::string& message) : std::runtime_error(message) {}
};

// Text from the user as a message shows it: control and non-ASCII bytes as
// '?', so the message stays one printable line, and cut after shown
// characters.
std::string Printable(std::string_view text, std::size_t shown = std::string_view::npos);
// The same in single quotes.
std::string Quote(std::string_view text, std::size_t shown = std::string_view::npos);

}  // namespace vemora
