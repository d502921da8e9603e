/*
 * Runs Filesystem on a real temporary directory given as its root, so a path such as "/state/key"
 * names an entry below that directory. The tests lay out files through TempDir, act through
 * Filesystem, and check the outcome through its own reads and listings or with a direct stat.
 * Reads go through a helper with a time limit, because a wrongly opened FIFO or device could hang
 * the run. Expected errors are the system's own error texts.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "common/platform/filesystem.h"
#include "support/fixture.h"

namespace calorimon {
namespace {

// Reads on a thread of its own. A read still blocked after five seconds fails the test and is
// then released by opening the file for writing, which lets a FIFO's reader go on.
FileRead read_within_limit(const Filesystem& fs, const std::string& path) {
    // The lambda captures the promise, the filesystem and the path by reference. That works
    // because the thread is joined before this function returns, while they still exist.
    std::promise<FileRead> done;
    std::future<FileRead> result = done.get_future();
    std::thread reader([&] { done.set_value(fs.read_file(path)); });
    if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << path << ": the read blocked";
        // O_NONBLOCK keeps this open from hanging itself: on a FIFO that nobody reads it fails at
        // once instead of waiting. Closing the descriptor straight away then gives a waiting
        // reader an end of file.
        const int writer = ::open(fs.resolve(path).c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            ::close(writer);
        }
    }
    reader.join();
    return result.get();
}

struct ReadCase {
    std::string path;
    ReadStatus status;
    std::string text;
    std::string error;
};

// A path that leads to something other than a regular file counts as missing, while Failed is kept
// for a file that is there but gives an error on opening or reading. Only Failed carries an error
// text.
TEST(FilesystemRead, TellsMissingFromUnreadableAndReadsOnlyRegularFiles) {
    const testing::TempDir root;
    root.write("proc/stat", "cpu 1 2 3\n");
    root.write("empty", "");
    root.write("plain", "x");
    root.mkdir("folder");
    // A plain open of a FIFO for reading waits for a writer, and there is none here.
    ASSERT_EQ(::mkfifo((root.path() + "/fifo").c_str(), 0644), 0);
    // The link leads to a device that never reaches an end, so reading it whole would not finish.
    root.symlink("/dev/zero", "device");
    // Reading /proc/self/mem at offset 0 fails with an I/O error for every user, root included.
    root.symlink("/proc/self/mem", "broken");
    std::vector<ReadCase> cases = {
        {"/proc/stat", ReadStatus::Ok, "cpu 1 2 3\n", ""},
        {"/empty", ReadStatus::Ok, "", ""},
        {"/missing", ReadStatus::NotFound, "", ""},
        {"/plain/below", ReadStatus::NotFound, "", ""},
        {"/folder", ReadStatus::NotFound, "", ""},
        {"/fifo", ReadStatus::NotFound, "", ""},
        {"/device", ReadStatus::NotFound, "", ""},
        {"/broken", ReadStatus::Failed, "", "Input/output error"},
    };
    if (::geteuid() != 0) {  // root reads whatever the mode says
        // Mode 0 takes the read permission from the owner as well, so the open is refused.
        root.write("private", "secret", 0);
        cases.push_back({"/private", ReadStatus::Failed, "", "Permission denied"});
    }
    const Filesystem fs(root.path());
    for (const ReadCase& c : cases) {
        const FileRead read = read_within_limit(fs, c.path);
        EXPECT_EQ(read.status, c.status) << c.path;
        EXPECT_EQ(read.text, c.text) << c.path;
        EXPECT_EQ(read.error, c.error) << c.path;
        // The short form must agree with the status. An empty file still yields a value, the empty
        // string, which differs from no value.
        EXPECT_EQ(fs.read(c.path).has_value(), c.status == ReadStatus::Ok) << c.path;
    }
}

unsigned mode_of(const std::string& real) {
    struct stat st {};
    EXPECT_EQ(::stat(real.c_str(), &st), 0) << real;
    // The mask drops the file type and keeps the permission bits together with setuid, setgid and
    // sticky.
    return st.st_mode & 07777;
}

TEST(FilesystemCreate, MakesMissingFoldersWithTheMode) {
    const testing::TempDir root;
    ::chmod(root.mkdir("home").c_str(), 0751);
    const Filesystem fs(root.path());
    // The doubled and the trailing slash must not count as folders with empty names.
    EXPECT_EQ(fs.make_folders("/home/u/.local//state/", 0700).status, CreateStatus::Created);
    EXPECT_EQ(mode_of(root.path() + "/home/u"), 0700u);
    EXPECT_EQ(mode_of(root.path() + "/home/u/.local/state"), 0700u);
    // The folder that was already there keeps its own mode. The mode passed in applies to the
    // folders made by the call.
    EXPECT_EQ(mode_of(root.path() + "/home"), 0751u);
    EXPECT_EQ(fs.make_folders("/home/u/.local/state", 0700).status, CreateStatus::Exists);

    root.write("plain", "x");
    const Creation blocked = fs.make_folders("/plain/below", 0700);
    EXPECT_EQ(blocked.status, CreateStatus::Failed);
    EXPECT_EQ(blocked.error, "Not a directory");
}

TEST(FilesystemCreate, CreatesAFileWholeAndNeverReplacesOne) {
    const testing::TempDir root;
    root.mkdir("state");
    const Filesystem fs(root.path());
    EXPECT_EQ(fs.create_file("/state/key", "first\n", 0600).status, CreateStatus::Created);
    EXPECT_EQ(mode_of(root.path() + "/state/key"), 0600u);
    EXPECT_EQ(fs.create_file("/state/key", "second\n", 0600).status, CreateStatus::Exists);
    // The refused second call must leave the first content in place.
    EXPECT_EQ(fs.read("/state/key"), "first\n");
    // Nothing is left of the temporary files.
    EXPECT_EQ(fs.list("/state"), std::vector<std::string>{"key"});

    const Creation missing = fs.create_file("/nowhere/key", "x", 0600);
    EXPECT_EQ(missing.status, CreateStatus::Failed);
    EXPECT_EQ(missing.error, "No such file or directory");
}

TEST(FilesystemCreate, ReplacesAFileWholeWithItsMode) {
    const testing::TempDir root;
    root.mkdir("state");
    const Filesystem fs(root.path());
    // An empty optional means success here. There is no file yet, so the first call has to create
    // what the second one replaces.
    EXPECT_EQ(fs.replace_file("/state/sent", "first\n", 0600), std::nullopt);
    EXPECT_EQ(fs.replace_file("/state/sent", "second\n", 0600), std::nullopt);
    EXPECT_EQ(fs.read("/state/sent"), "second\n");
    EXPECT_EQ(mode_of(root.path() + "/state/sent"), 0600u);
    EXPECT_EQ(fs.list("/state"), std::vector<std::string>{"sent"});

    const std::optional<FileError> missing = fs.replace_file("/nowhere/sent", "x", 0600);
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->description, "No such file or directory");
}

TEST(FilesystemCreate, RemovesAFile) {
    const testing::TempDir root;
    root.write("doc.json", "{}");
    const Filesystem fs(root.path());
    EXPECT_EQ(fs.remove_file("/doc.json"), std::nullopt);
    EXPECT_FALSE(fs.exists("/doc.json"));
    // Removing a file that is already gone is an error for the caller to see, not a quiet success.
    const std::optional<FileError> again = fs.remove_file("/doc.json");
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->description, "No such file or directory");
}

}  // namespace
}  // namespace calorimon
