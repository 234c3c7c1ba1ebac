/*
 * Joins result paths, makes folders, lists their regular files and deletes files, with one of two
 * sets of bodies chosen at compile time behind the same signatures. Listings hold bare names in no
 * set order, so a caller joins each to its folder again with GoldenPath and sorts if order
 * matters.
 */
#include "golden_files.h"

#if defined(__wasi__)
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#else
#include <filesystem>
#endif

namespace vemora {

#if defined(__wasi__)

std::string GoldenPath(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + '/' + name;
}

// For "a/b" the loop makes "a", then "a/b". The search starts at index 1 so that a leading '/'
// gives no empty prefix.
bool MakeGoldenDirectories(const std::string& dir) {
    // Each prefix ending before a '/', then the whole path.
    for (std::size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        const std::string part = dir.substr(0, slash);
        // A parent that exists already is the usual case, so EEXIST does not stop the loop.
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

std::optional<std::vector<std::string>> GoldenFilesIn(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return std::nullopt;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(d)) {
        struct stat info;
        const std::string name = entry->d_name;
        // stat needs the joined path, since d_name is relative to dir; S_ISREG also drops "." and
        // "..".
        if (::stat(GoldenPath(dir, name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
            names.push_back(name);
    }
    ::closedir(d);
    return names;
}

void RemoveGoldenFile(const std::string& path) { std::remove(path.c_str()); }

#else

std::string GoldenPath(const std::string& dir, const std::string& name) {
    return (std::filesystem::path(dir) / name).string();
}

bool MakeGoldenDirectories(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    return !error;
}

std::optional<std::vector<std::string>> GoldenFilesIn(const std::string& dir) {
    std::error_code error, ignored;
    std::vector<std::string> names;
    // A folder that cannot be opened sets error, while an entry whose type cannot be read is only
    // left out, through ignored.
    for (const auto& file : std::filesystem::directory_iterator(dir, error))
        if (file.is_regular_file(ignored)) names.push_back(file.path().filename().string());
    if (error) return std::nullopt;
    return names;
}

void RemoveGoldenFile(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

#endif

}  // namespace vemora
