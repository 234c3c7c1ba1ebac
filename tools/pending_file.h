// An output file that appears whole or not at all: it is written to a
// temporary file in the same directory and renamed over the target only when
// complete, so a failure never leaves a half-written or empty file behind.
#pragma once

#include <cstdio>
#include <string>

namespace vemora {

class PendingFile {
public:
    // Creates the temporary file. Throws RenderError naming the target if it
    // cannot be created, or if the target exists and is not a regular file.
    explicit PendingFile(std::string path);
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    // Removes the temporary file unless it was published.
    ~PendingFile();

    FILE* Stream() const { return stream_; }
    const std::string& Path() const { return path_; }

    // Flushes and closes the temporary file; throws RenderError on a write
    // error (a full disk shows up here at the latest).
    void Close();
    // Renames the closed temporary file over the target.
    void Publish();

    // Throw RenderError naming the target and the reason given, or the one
    // in errno.
    [[noreturn]] void Fail(const std::string& reason) const;
    [[noreturn]] void Fail() const;

private:
    std::string path_;
    std::string tempPath_;
    FILE* stream_ = nullptr;
    bool published_ = false;
};

}  // namespace vemora
