#include "system/AtomicFile.h"

#include "ScratchMount.h"
#include "TestHome.h"
#include "system/AtomicFileSeam.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>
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

    static std::string Get(const std::string& path) { return ReadWholeFile(path, Limit).bytes; }

    // An update that puts `bytes` in place whatever the file held.
    static WriteResult Replace(const std::string& path, const std::string& bytes)
    {
        return UpdateFileAtomically(path, Limit, [bytes](std::optional<std::string_view>) { return bytes; });
    }

    static constexpr std::size_t Limit = 1 << 20;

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
    EXPECT_EQ(ReadWholeFile(PathOf("big"), big.size()).bytes, big);
    // A size of 0 in stat does not stop the read.
    EXPECT_FALSE(ReadWholeFile("/proc/self/status", Limit).bytes.empty());

    ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
    fs::create_directory(PathOf("dir"));
    fs::create_symlink("nowhere", PathOf("dangling"));
    using Status = FileContents::Status;
    EXPECT_EQ(ReadWholeFile(PathOf("big"), big.size()).status, Status::Read);
    EXPECT_EQ(ReadWholeFile(PathOf("missing"), Limit).status, Status::Absent);
    EXPECT_EQ(ReadWholeFile(PathOf("dangling"), Limit).status, Status::Absent);
    EXPECT_EQ(ReadWholeFile(PathOf("dir"), Limit).status, Status::Failed);
    EXPECT_EQ(ReadWholeFile(PathOf("fifo"), Limit).status, Status::Failed);
    EXPECT_EQ(ReadWholeFile(PathOf("big/under"), Limit).status, Status::Failed);
}

// Sparse files: no disk space used, whatever their size.
TEST_F(AtomicFileTest, ReadsNoMoreThanTheLimit)
{
    using Status = FileContents::Status;
    const struct {
        const char* name;
        off_t size;
        std::size_t limit;
        Status status;
    } cases[] = {
        {"at-limit", 1000, 1000, Status::Read},
        {"one-over", 1001, 1000, Status::TooLarge},
        {"huge", off_t{64} << 30, Limit, Status::TooLarge},
        {"empty", 0, 0, Status::Read},
    };
    for (const auto& c : cases) {
        Put(PathOf(c.name), "");
        ASSERT_EQ(truncate(PathOf(c.name).c_str(), c.size), 0) << c.name;
        const FileContents contents = ReadWholeFile(PathOf(c.name), c.limit);
        EXPECT_EQ(contents.status, c.status) << c.name;
        EXPECT_EQ(contents.bytes.size(), c.status == Status::Read ? static_cast<std::size_t>(c.size) : 0u)
            << c.name;
    }

    // A file that says it is empty but yields more than the limit.
    const std::string status = ReadWholeFile("/proc/self/status", Limit).bytes;
    ASSERT_GT(status.size(), 100u);
    EXPECT_EQ(ReadWholeFile("/proc/self/status", 100).status, Status::TooLarge);
}

TEST_F(AtomicFileTest, NewFileIsPrivate)
{
    ASSERT_TRUE(Replace(PathOf("new"), "bytes"));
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

    ASSERT_TRUE(Replace(PathOf("file"), "new"));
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

    ASSERT_TRUE(Replace(PathOf("first"), "through"));
    ASSERT_TRUE(Replace(PathOf("dangling"), "made"));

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

    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"dir", "it is not a regular file"},
        {"fifo", "it is not a regular file"},
        {"loop1", "too many levels of symbolic links"},
        {"missing-dir/file", "no such file or directory"},
    };
    for (const auto& c : cases) {
        const WriteResult result = Replace(PathOf(c.name), "x");
        EXPECT_FALSE(result) << c.name;
        EXPECT_EQ(result.Reason(), c.reason) << c.name;
    }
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
    const WriteResult result = Replace(PathOf("file"), std::string(5 * 4096, 'n'));
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Error(), ENOSPC);
    EXPECT_EQ(result.Reason(), "no space left on device");
    EXPECT_EQ(Get(PathOf("file")), old);
    EXPECT_EQ(Names(), (std::set<std::string>{"file", "filler"}));

    EXPECT_TRUE(Replace(PathOf("file"), std::string(3 * 4096, 'n')));
}

TEST_F(AtomicFileTest, ReadOnlyFileSystemLeavesTheOldFile)
{
    Put(PathOf("file"), "old");
    std::string whyNot;
    const auto mount = ScratchMount::ReadOnly(dir_, whyNot);
    if (!mount)
        GTEST_SKIP() << whyNot;

    const WriteResult result = Replace(PathOf("file"), "new");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Reason(), "read-only file system");
    EXPECT_EQ(Get(PathOf("file")), "old");
}

// Only what a writer that died left is removed by the next write: a file of
// the temporary name's exact shape that nobody holds. The user's own files
// beside the file (a backup, say, though its name looks much alike), a
// temporary file that a writer still holds, and whatever is no regular file
// are kept.
TEST_F(AtomicFileTest, NextWriteRemovesOnlyWhatAKilledWriterLeft)
{
    Put(PathOf("file"), "old");
    const std::set<std::string> left = {".file.quorvel-tmp-aB3dE9", ".file.quorvel-tmp-zzzzzz"};
    for (const std::string& name : left)
        Put(PathOf(name), "left");
    const std::set<std::string> kept = {
        ".file.backup", ".file.before", ".file.abc123", ".file.aB3dE9", ".file.quorvel-tmp-held01",
        ".file.quorvel-tmp-short", ".file.quorvel-tmp-ab-d_f", ".file.quorvel-tmp-aB3dE9x",
        ".other.quorvel-tmp-aB3dE9", "file.quorvel-tmp-aB3dE9",
    };
    for (const std::string& name : kept)
        Put(PathOf(name), "mine");
    const int held = open(PathOf(".file.quorvel-tmp-held01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    fs::create_directory(PathOf(".file.quorvel-tmp-dir123"));
    fs::create_symlink("file", PathOf(".file.quorvel-tmp-link01"));
    ASSERT_EQ(mkfifo(PathOf(".file.quorvel-tmp-fifo01").c_str(), 0600), 0);

    EXPECT_TRUE(Replace(PathOf("file"), "new"));
    EXPECT_TRUE(Replace(PathOf("file"), "newer"));
    close(held);
    EXPECT_EQ(Get(PathOf("file")), "newer");
    std::set<std::string> expected = kept;
    expected.insert({"file", ".file.quorvel-tmp-dir123", ".file.quorvel-tmp-link01", ".file.quorvel-tmp-fifo01"});
    EXPECT_EQ(Names(), expected);
    for (const std::string& name : kept)
        EXPECT_EQ(Get(PathOf(name)), "mine") << name;
}

// A file without any write bit is read-only for everyone, root included: the
// rename that the folder would allow is not made.
TEST_F(AtomicFileTest, AFileWithoutWriteBitsIsNotReplaced)
{
    for (const mode_t mode : {0444, 0400, 0555}) {
        Put(PathOf("file"), "old");
        ASSERT_EQ(chmod(PathOf("file").c_str(), mode), 0);
        const WriteResult result = Replace(PathOf("file"), "new");
        EXPECT_FALSE(result) << std::oct << mode;
        EXPECT_EQ(result.Reason(), "the file is read-only") << std::oct << mode;
        EXPECT_EQ(Get(PathOf("file")), "old") << std::oct << mode;
        struct stat status {};
        ASSERT_EQ(stat(PathOf("file").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode);
        EXPECT_EQ(Names(), std::set<std::string>{"file"});
        fs::remove(PathOf("file"));
    }
}

// The edit gets the old contents and makes the new ones. A refused edit, an
// old file over the limit (never read, so never handed to the edit) and new
// contents over it fail the update and leave the file as it was.
TEST_F(AtomicFileTest, UpdateEditsWhatItRead)
{
    int edits = 0;
    const auto append = [&edits](std::string tail) {
        return [&edits, tail](std::optional<std::string_view> old) -> std::optional<std::string> {
            ++edits;
            return std::string(old.value_or("<none>")) + tail;
        };
    };
    ASSERT_TRUE(UpdateFileAtomically(PathOf("file"), 20, append("+a")));
    ASSERT_TRUE(UpdateFileAtomically(PathOf("file"), 20, append("+b")));
    EXPECT_EQ(Get(PathOf("file")), "<none>+a+b");

    edits = 0;
    EXPECT_FALSE(UpdateFileAtomically(PathOf("file"), 20, [](auto) -> std::optional<std::string> { return {}; }));
    const WriteResult grown = UpdateFileAtomically(PathOf("file"), 20, append("+eleven more"));
    EXPECT_EQ(grown.Reason(), "the file would grow larger than 20 bytes");
    EXPECT_EQ(edits, 1);
    const WriteResult tooLarge = UpdateFileAtomically(PathOf("file"), 9, append(""));
    EXPECT_EQ(tooLarge.Reason(), "the file is larger than 9 bytes");
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(Get(PathOf("file")), "<none>+a+b");
    EXPECT_EQ(Names(), std::set<std::string>{"file"});
}

// Someone who takes no lock changes the name between the update's read and
// its rename. The update is then made again from what the name holds now, so
// what the other party put there is neither lost nor given another mode.
TEST_F(AtomicFileTest, UpdateStartsAgainWhenTheNameChangedMeanwhile)
{
    const std::string file = PathOf("file");
    const std::string aside = PathOf("aside");
    const auto putWithMode = [](const std::string& path, const std::string& bytes, mode_t mode) {
        Put(path, bytes);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
    };
    const auto move = [](const std::string& from, const std::string& to) {
        ASSERT_EQ(rename(from.c_str(), to.c_str()), 0);
    };
    const struct {
        const char* what;
        std::function<void()> before;  // before the update starts
        std::function<void()> meddle;  // while the update edits
        bool always;                   // meddle during every edit, not only the first
        std::vector<std::string> seen;  // what the edits got, in turn
        std::string after;
        mode_t mode;
    } cases[] = {
        {"moved back while the update edits", [&] { move(file, aside); }, [&] { move(aside, file); }, false,
         {"<none>", "mine"}, "mine+", 0640},
        {"replaced by another file", [] {},
         [&] {
             putWithMode(aside, "theirs", 0604);
             move(aside, file);
         }, false, {"mine", "theirs"},
         "theirs+", 0604},
        {"moved away", [] {}, [&] { move(file, aside); }, false, {"mine", "<none>"}, "<none>+", 0600},
        // A rename changes the file's status time: the update reads it again.
        {"moved away and back", [] {}, [&] {
             move(file, aside);
             move(aside, file);
         }, false, {"mine", "mine"},
         "mine+", 0640},
        {"replaced at every try", [] {}, [&] {
             putWithMode(aside, "theirs", 0604);
             move(aside, file);
         },
         true, {}, "theirs", 0604},
    };
    for (const auto& c : cases) {
        putWithMode(file, "mine", 0640);
        c.before();
        std::vector<std::string> seen;
        const WriteResult updated = UpdateFileAtomically(file, Limit, [&](std::optional<std::string_view> old) {
            seen.emplace_back(old.value_or("<none>"));
            if (c.always || seen.size() == 1)
                c.meddle();
            return std::optional<std::string>(seen.back() + "+");
        });
        EXPECT_EQ(updated.Ok(), !c.always) << c.what;
        if (c.always) {
            EXPECT_EQ(updated.Reason(), "the file kept changing while it was written");
        } else {
            EXPECT_EQ(seen, c.seen) << c.what;
        }
        EXPECT_EQ(Get(file), c.after) << c.what;
        EXPECT_EQ(fs::status(file).permissions(), static_cast<fs::perms>(c.mode)) << c.what;
        fs::remove(aside);
        EXPECT_EQ(Names(), std::set<std::string>{"file"}) << c.what;
    }
}

// Replaces the update's seam for one scope.
class ScopedAtomicFileSeam {
public:
    ScopedAtomicFileSeam(AtomicFileSeam::Hook beforeReplace, OfferedFileSystem offered)
    {
        AtomicFileSeam::Set(std::move(beforeReplace), offered);
    }
    ~ScopedAtomicFileSeam() { AtomicFileSeam::Reset(); }
    ScopedAtomicFileSeam(const ScopedAtomicFileSeam&) = delete;
    ScopedAtomicFileSeam& operator=(const ScopedAtomicFileSeam&) = delete;
};

// Someone who takes no lock puts something else at the name while an update
// is under way: a file made anew after the old one was removed (ext4 gives it
// the freed inode number at once, unless the old file is still open), the
// same file written in place, a link, a FIFO, or a file where there was none.
// Whether that happens while the update edits or right before the new file
// takes the name, and whatever the file system offers, what they put there is
// kept and the update is made again on it; a FIFO fails it.
TEST_F(AtomicFileTest, WhatOthersPutAtTheNameMeanwhileIsKept)
{
    const std::string file = PathOf("file");
    const std::string linked = PathOf("linked");
    const struct {
        const char* what;
        bool existed;
        std::function<void()> meddle;
        std::string after;  // what the name reads, or "" when the update fails
        fs::file_type type;
    } cases[] = {
        {"removed and made anew", true, [&] { fs::remove(file), Put(file, "theirs"); }, "theirs+",
         fs::file_type::regular},
        {"written in place", true, [&] { Put(file, "theirs"); }, "theirs+", fs::file_type::regular},
        {"replaced by a link", true,
         [&] {
             fs::remove(file);
             fs::create_symlink("linked", file);
             Put(linked, "linked");
         },
         "linked+", fs::file_type::symlink},
        {"replaced by a FIFO", true, [&] { fs::remove(file), mkfifo(file.c_str(), 0600); }, "",
         fs::file_type::fifo},
        {"made where there was none", false, [&] { Put(file, "theirs"); }, "theirs+", fs::file_type::regular},
    };
    const struct {
        const char* what;
        OfferedFileSystem offered;
    } fileSystems[] = {
        {"all", {true, true}},
        {"no renameat2 flags", {false, true}},
        {"no unnamed files", {true, false}},
        {"neither", {false, false}},
    };
    for (const bool whileEditing : {true, false}) {
        for (const auto& fileSystem : fileSystems) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(c.what) + ", " + fileSystem.what
                             + (whileEditing ? ", while editing" : ", before the replacement"));
                if (c.existed)
                    Put(file, "mine");
                bool meddled = false;
                const auto meddleOnce = [&] {
                    if (!std::exchange(meddled, true))
                        c.meddle();
                };
                const ScopedAtomicFileSeam seam(whileEditing ? AtomicFileSeam::Hook() : meddleOnce,
                                                fileSystem.offered);
                const WriteResult result = UpdateFileAtomically(file, Limit, [&](std::optional<std::string_view> old) {
                    if (whileEditing)
                        meddleOnce();
                    return std::optional<std::string>(std::string(old.value_or("<none>")) + "+");
                });

                EXPECT_TRUE(meddled);
                EXPECT_EQ(result.Ok(), !c.after.empty()) << result.Reason();
                if (c.after.empty()) {
                    EXPECT_EQ(result.Reason(), "it is not a regular file");
                } else {
                    EXPECT_EQ(Get(file), c.after);
                }
                EXPECT_EQ(fs::symlink_status(file).type(), c.type);
                std::set<std::string> names = {"file"};
                if (fs::exists(linked))
                    names.insert("linked");
                EXPECT_EQ(Names(), names);
                fs::remove(file);
                fs::remove(linked);
            }
        }
    }
}

// Another writer holds the folder's lock: the update waits for it, and gives
// up after a few seconds, leaving the file as it was, when it is not let go.
TEST_F(AtomicFileTest, UpdateWaitsForTheFoldersLock)
{
    Put(PathOf("file"), "old");
    const int other = open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    const WriteResult result = Replace(PathOf("file"), "new");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Reason(), "another program holds the folder's lock");
    EXPECT_EQ(Get(PathOf("file")), "old");

    std::thread letGo([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        flock(other, LOCK_UN);
    });
    EXPECT_TRUE(Replace(PathOf("file"), "new"));
    letGo.join();
    close(other);
    EXPECT_EQ(Get(PathOf("file")), "new");
}

}  // namespace
