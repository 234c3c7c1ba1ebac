// The folders of saved results: std::filesystem where the C++ library has
// it, POSIX calls on WASI, whose library has none.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vemora {

// DIR/NAME in the platform's spelling.
std::string GoldenPath(const std::string& dir, const std::string& name);

// Makes dir and any missing parents; false if it cannot.
bool MakeGoldenDirectories(const std::string& dir);

// The names of the regular files in dir, or nothing if it cannot be read.
std::optional<std::vector<std::string>> GoldenFilesIn(const std::string& dir);

void RemoveGoldenFile(const std::string& path);

}  // namespace vemora
