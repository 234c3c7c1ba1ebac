#include "pending_file.h"

#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "render_error.h"

namespace vemora {

namespace {

// The temporary file lies beside the output, so publishing it is a rename
// within one directory.
std::string TemporaryPattern(const std::filesystem::path& output) {
    const std::filesystem::path directory =
        output.has_parent_path() ? output.parent_path() : std::filesystem::path(".");
    // Appended, not "." + name: see Quote in render_error.cpp.
    std::string name(1, '.');
    name += output.filename().string();
    name += ".XXXXXX";
    return (directory / name).string();
}

#ifndef _WIN32
// mkstemp creates files readable by the owner only; a published output gets
// the permissions any newly created file would.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool GivePermissions(int fd) { return fchmod(fd, NewFileMode()) == 0; }
#else
// Windows files take their permissions from the folder.
bool GivePermissions(int) { return true; }
#endif

}  // namespace

PendingFile::PendingFile(std::string path) : path_(std::move(path)) {
    // Renaming over a device or a directory would replace it, not write to it.
    struct stat existing;
    if (stat(path_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        Fail(S_ISDIR(existing.st_mode) ? "is a directory" : "not a regular file");
    if (path_.empty()) Fail("empty file name");
    const std::string pattern = TemporaryPattern(path_);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) Fail();
    if (!GivePermissions(fd) || (stream_ = fdopen(fd, "wb")) == nullptr) {
        const int saved = errno;
        close(fd);
        std::remove(name.data());
        errno = saved;
        Fail();
    }
    tempPath_ = name.data();
}

PendingFile::~PendingFile() {
    if (stream_ != nullptr) std::fclose(stream_);
    if (!published_ && !tempPath_.empty()) std::remove(tempPath_.c_str());
}

void PendingFile::Close() {
    FILE* stream = std::exchange(stream_, nullptr);
    int error = 0;
    if (std::fflush(stream) != 0)
        error = errno;
    else if (std::ferror(stream))
        error = EIO;  // an earlier write failed and its reason is gone
    if (std::fclose(stream) != 0 && error == 0) error = errno;
    if (error != 0) {
        errno = error;
        Fail();
    }
}

void PendingFile::Publish() {
#ifdef _WIN32
    // rename() there refuses to replace an existing file.
    if (!MoveFileExA(tempPath_.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING))
        Fail("cannot replace it (error " + std::to_string(GetLastError()) + ")");
#else
    if (std::rename(tempPath_.c_str(), path_.c_str()) != 0) Fail();
#endif
    published_ = true;
}

void PendingFile::Fail(const std::string& reason) const {
    throw RenderError("cannot write " + Quote(path_) + ": " + reason);
}

void PendingFile::Fail() const { Fail(std::strerror(errno)); }

}  // namespace vemora
