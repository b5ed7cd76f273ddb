#include "AtomicFile.h"

#include "ScratchMount.h"
#include "TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir_); }

    std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }

    static void Put(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    static std::string Get(const std::string& path) { return ReadWholeFile(path).bytes; }

    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.insert(entry.path().filename().string());
        return names;
    }

    const std::string dir_ = TestHome::Root() + "/files";
};

TEST_F(AtomicFileTest, ReadsWholeFilesAndTellsAbsentFromUnreadable)
{
    const std::string big(3 * 1024 * 1024 + 7, 'b');
    Put(PathOf("big"), big);
    EXPECT_EQ(ReadWholeFile(PathOf("big")).bytes, big);
    // A size of 0 in stat does not stop the read.
    EXPECT_FALSE(ReadWholeFile("/proc/self/status").bytes.empty());

    ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
    fs::create_directory(PathOf("dir"));
    fs::create_symlink("nowhere", PathOf("dangling"));
    using Status = FileContents::Status;
    EXPECT_EQ(ReadWholeFile(PathOf("big")).status, Status::Read);
    EXPECT_EQ(ReadWholeFile(PathOf("missing")).status, Status::Absent);
    EXPECT_EQ(ReadWholeFile(PathOf("dangling")).status, Status::Absent);
    EXPECT_EQ(ReadWholeFile(PathOf("dir")).status, Status::Failed);
    EXPECT_EQ(ReadWholeFile(PathOf("fifo")).status, Status::Failed);
    EXPECT_EQ(ReadWholeFile(PathOf("big/under")).status, Status::Failed);
}

TEST_F(AtomicFileTest, NewFileIsPrivate)
{
    ASSERT_TRUE(ReplaceFileAtomically(PathOf("new"), "bytes"));
    EXPECT_EQ(Get(PathOf("new")), "bytes");
    EXPECT_EQ(fs::status(PathOf("new")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Names(), std::set<std::string>{"new"});
}

TEST_F(AtomicFileTest, ReplacementKeepsModeAndOwner)
{
    Put(PathOf("file"), "old");
    ASSERT_EQ(chmod(PathOf("file").c_str(), 0640), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(PathOf("file").c_str(), 1234, 2345), 0);
    }

    ASSERT_TRUE(ReplaceFileAtomically(PathOf("file"), "new"));
    struct stat status {};
    ASSERT_EQ(stat(PathOf("file").c_str(), &status), 0);
    EXPECT_EQ(Get(PathOf("file")), "new");
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(status.st_uid, 1234u);
        EXPECT_EQ(status.st_gid, 2345u);
    }
}

TEST_F(AtomicFileTest, WritesThroughLinkChainsAndKeepsTheLinks)
{
    fs::create_directories(dir_ + "/real");
    Put(PathOf("real/target"), "old");
    fs::create_symlink("second", PathOf("first"));
    fs::create_symlink("real/../real/target", PathOf("second"));
    fs::create_symlink(PathOf("real/absent"), PathOf("dangling"));

    ASSERT_TRUE(ReplaceFileAtomically(PathOf("first"), "through"));
    ASSERT_TRUE(ReplaceFileAtomically(PathOf("dangling"), "made"));

    EXPECT_TRUE(fs::is_symlink(PathOf("first")));
    EXPECT_TRUE(fs::is_symlink(PathOf("second")));
    EXPECT_TRUE(fs::is_symlink(PathOf("dangling")));
    EXPECT_EQ(Get(PathOf("real/target")), "through");
    EXPECT_EQ(Get(PathOf("real/absent")), "made");
    EXPECT_EQ(Names(), (std::set<std::string>{"dangling", "first", "real", "second"}));
}

TEST_F(AtomicFileTest, RefusesWhatIsNoRegularFile)
{
    fs::create_directory(PathOf("dir"));
    ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
    fs::create_symlink("loop2", PathOf("loop1"));
    fs::create_symlink("loop1", PathOf("loop2"));
    const std::set<std::string> before = Names();

    for (const char* name : {"dir", "fifo", "loop1", "missing-dir/file"})
        EXPECT_FALSE(ReplaceFileAtomically(PathOf(name), "x")) << name;
    EXPECT_TRUE(fs::is_directory(PathOf("dir")));
    EXPECT_TRUE(fs::is_fifo(PathOf("fifo")));
    EXPECT_EQ(Names(), before);
}

TEST_F(AtomicFileTest, FullDiskLeavesTheOldFileAndNoTemporary)
{
    std::string whyNot;
    const auto mount = ScratchMount::Tmpfs(dir_, 16 * 4096, whyNot);
    if (!mount)
        GTEST_SKIP() << whyNot;
    const std::string old(5000, 'o');
    Put(PathOf("file"), old);
    Put(PathOf("filler"), std::string(10 * 4096, 'f'));

    // Two pages are used by the old file; only four are free.
    EXPECT_FALSE(ReplaceFileAtomically(PathOf("file"), std::string(5 * 4096, 'n')));
    EXPECT_EQ(Get(PathOf("file")), old);
    EXPECT_EQ(Names(), (std::set<std::string>{"file", "filler"}));

    EXPECT_TRUE(ReplaceFileAtomically(PathOf("file"), std::string(3 * 4096, 'n')));
}

TEST_F(AtomicFileTest, ReadOnlyFileSystemLeavesTheOldFile)
{
    Put(PathOf("file"), "old");
    std::string whyNot;
    const auto mount = ScratchMount::ReadOnly(dir_, whyNot);
    if (!mount)
        GTEST_SKIP() << whyNot;

    EXPECT_FALSE(ReplaceFileAtomically(PathOf("file"), "new"));
    EXPECT_EQ(Get(PathOf("file")), "old");
}

// What a killed writer left is removed by the next write; a temporary file
// that a writer still holds, and names that only look alike, are not.
TEST_F(AtomicFileTest, NextWriteRemovesWhatAKilledWriterLeft)
{
    Put(PathOf("file"), "old");
    for (const char* name : {".file.aB3dE9", ".file.zzzzzz", ".file.held01", ".file.short", ".file.ab-d_f",
                             ".other.aB3dE9", "file.aB3dE9"})
        Put(PathOf(name), "left");
    const int held = open(PathOf(".file.held01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    fs::create_directory(PathOf(".file.dir123"));

    EXPECT_TRUE(ReplaceFileAtomically(PathOf("file"), "new"));
    close(held);
    EXPECT_EQ(Get(PathOf("file")), "new");
    EXPECT_EQ(Names(), (std::set<std::string>{"file", ".file.held01", ".file.short", ".file.ab-d_f",
                                               ".file.dir123", ".other.aB3dE9", "file.aB3dE9"}));
}

}  // namespace
