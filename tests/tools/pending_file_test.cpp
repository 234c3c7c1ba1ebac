// Outputs appear whole or not at all: published only on request, never
// leaving a temporary file, never touching an existing target on failure.
#include "pending_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "scratch_dir.h"
#include "render_error.h"

using namespace vemora;

namespace {

// Only the constructor is exercised, so an unusable target has to be refused there, before
// anything is written.
std::string ErrorOf(const std::string& path) {
    try {
        PendingFile file(path);
    } catch (const RenderError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(PendingFile, PublishReplacesTheTargetWhole) {
    const auto dir = ScratchDir();
    WriteText(dir / "out.txt", "old");
    {
        // The inner scope destroys the object before the final checks, so they also cover what its
        // destructor does after a publish.
        PendingFile file((dir / "out.txt").string());
        std::fputs("new", file.Stream());
        EXPECT_EQ(ReadText(dir / "out.txt"), "old");  // nothing visible before publishing
        file.Close();
        file.Publish();
    }
    EXPECT_EQ(ReadText(dir / "out.txt"), "new");
    EXPECT_EQ(DirEntries(dir), (std::set<std::string>{"out.txt"}));
}

TEST(PendingFile, UnpublishedLeavesNothingBehind) {
    const auto dir = ScratchDir();
    WriteText(dir / "kept.txt", "old");
    {
        PendingFile fresh((dir / "fresh.txt").string());
        PendingFile kept((dir / "kept.txt").string());
        std::fputs("half", fresh.Stream());
        // The two files end in different states: this one is still open when destroyed, the other
        // closed. Neither was published, so both must vanish, and the old target must keep its
        // text.
        std::fputs("half", kept.Stream());
        fresh.Close();  // closed but never published
    }
    EXPECT_EQ(DirEntries(dir), (std::set<std::string>{"kept.txt"}));
    EXPECT_EQ(ReadText(dir / "kept.txt"), "old");
}

TEST(PendingFile, PublishedFileHasTheUsualPermissions) {
    const auto dir = ScratchDir();
    // The umask belongs to the whole process, so it is fixed for a predictable result and put back
    // afterwards. With 022, the usual 0666 for new files becomes 0644.
    const mode_t mask = umask(022);
    {
        PendingFile file((dir / "p.txt").string());
        file.Close();
        file.Publish();
    }
    umask(mask);
    struct stat info;
    // An assertion, because info holds nothing meaningful if stat fails.
    ASSERT_EQ(stat((dir / "p.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(PendingFile, UnwritableTargetsNameTheReason) {
    const auto dir = ScratchDir();
    const std::string missingDir = (dir / "no" / "out.png").string();
    const std::string directory = dir.string();
    EXPECT_EQ(ErrorOf(missingDir), "cannot write '" + missingDir + "': No such file or directory");
    EXPECT_EQ(ErrorOf(directory), "cannot write '" + directory + "': is a directory");
    // /dev/null exists and can be opened for writing, so the refusal has to come from looking at
    // the kind of file.
    EXPECT_EQ(ErrorOf("/dev/null"), "cannot write '/dev/null': not a regular file");
    EXPECT_EQ(ErrorOf(""), "cannot write '': empty file name");
    // A constructor that throws must clean up after itself, since no destructor runs for an object
    // that was never completed.
    EXPECT_EQ(DirEntries(dir), std::set<std::string>{});
}

}  // namespace
