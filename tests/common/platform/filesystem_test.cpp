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
    std::promise<FileRead> done;
    std::future<FileRead> result = done.get_future();
    std::thread reader([&] { done.set_value(fs.read_file(path)); });
    if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << path << ": the read blocked";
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

TEST(FilesystemRead, TellsMissingFromUnreadableAndReadsOnlyRegularFiles) {
    const testing::TempDir root;
    root.write("proc/stat", "cpu 1 2 3\n");
    root.write("empty", "");
    root.write("plain", "x");
    root.mkdir("folder");
    ASSERT_EQ(::mkfifo((root.path() + "/fifo").c_str(), 0644), 0);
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
        root.write("private", "secret", 0);
        cases.push_back({"/private", ReadStatus::Failed, "", "Permission denied"});
    }
    const Filesystem fs(root.path());
    for (const ReadCase& c : cases) {
        const FileRead read = read_within_limit(fs, c.path);
        EXPECT_EQ(read.status, c.status) << c.path;
        EXPECT_EQ(read.text, c.text) << c.path;
        EXPECT_EQ(read.error, c.error) << c.path;
        EXPECT_EQ(fs.read(c.path).has_value(), c.status == ReadStatus::Ok) << c.path;
    }
}

TEST(FilesystemWrite, MakesFoldersWritesNewFilesAndRemovesThem) {
    const testing::TempDir root;
    const Filesystem fs(root.path());
    EXPECT_EQ(fs.make_directories("/a/b/c", 0700), std::nullopt);
    EXPECT_EQ(fs.make_directories("/a/b/c", 0700), std::nullopt);  // already there
    struct stat st {};
    ASSERT_EQ(::stat((root.path() + "/a/b/c").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700U);

    EXPECT_EQ(fs.write_new_file("/a/b/c/doc.json", "{\"x\":1}", 0600), std::nullopt);
    EXPECT_EQ(fs.read("/a/b/c/doc.json"), "{\"x\":1}");
    ASSERT_EQ(::stat((root.path() + "/a/b/c/doc.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600U);
    EXPECT_EQ(fs.list("/a/b/c"), std::vector<std::string>{"doc.json"});  // nothing left beside it

    const std::optional<FileError> again = fs.write_new_file("/a/b/c/doc.json", "other", 0600);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->description, "File exists");
    EXPECT_EQ(fs.read("/a/b/c/doc.json"), "{\"x\":1}");

    EXPECT_EQ(fs.remove_file("/a/b/c/doc.json"), std::nullopt);
    EXPECT_FALSE(fs.exists("/a/b/c/doc.json"));
    EXPECT_TRUE(fs.remove_file("/a/b/c/doc.json").has_value());

    root.write("file", "x");
    EXPECT_TRUE(fs.make_directories("/file/sub", 0700).has_value());
}

}  // namespace
}  // namespace calorimon
