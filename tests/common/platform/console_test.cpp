/*
 * Checks how read_capped_line splits a stream into lines and what becomes of a line longer than
 * its cap. Each table case goes into a temporary file, which is read until the reader returns an
 * empty optional for the end of input. The last test feeds it a stream with neither newline nor
 * end.
 */
#include "common/platform/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace calorimon {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The write leaves the position at the end, so without the rewind the first read would find
// nothing.
File file_holding(const std::string& text) {
    File file(std::tmpfile());
    std::fwrite(text.data(), 1, text.size(), file.get());
    std::rewind(file.get());
    return file;
}

struct LineCase {
    std::string name;
    std::string input;
    std::vector<std::optional<std::string>> lines;  // the reads in order, then end of input
};

TEST(ReadCappedLine, KeepsAtMostTheLimitAndDropsTheRestOfTheLine) {
    const std::string long_a(5000, 'a');
    const std::string cut_a(4096, 'a');
    // The two-byte character starts at byte 4096, so the cap would split it. The line therefore
    // ends after 4095 bytes, and the "zz" behind it is dropped too.
    const std::string before_e(4095, 'b');
    const std::vector<LineCase> cases = {
        {"plain lines", "22\n\nx", {"22", "", "x", std::nullopt}},
        {"over-long line", long_a + "\nnext\n", {cut_a, "next", std::nullopt}},
        {"exactly the limit", cut_a + "\n", {cut_a, std::nullopt}},
        {"cut inside a character", before_e + "\xC3\xA9zz\nok\n", {before_e, "ok", std::nullopt}},
        {"empty input", "", {std::nullopt}},
    };
    for (const LineCase& c : cases) {
        const File file = file_holding(c.input);
        for (const auto& expected : c.lines) {
            const CappedLine read = read_capped_line(file.get());
            EXPECT_EQ(read.line, expected) << c.name;
            EXPECT_FALSE(read.input_ended) << c.name;
        }
    }
}

TEST(ReadCappedLine, EndlessLineEndsTheInputAfterTheDiscardLimit) {
    File zeros(std::fopen("/dev/zero", "rb"));
    ASSERT_NE(zeros, nullptr);
    const CappedLine read = read_capped_line(zeros.get());
    // Zero bytes count as text and are kept up to the cap.
    EXPECT_EQ(read.line, std::string(kAnswerLimit, '\0'));
    EXPECT_TRUE(read.input_ended);
}

}  // namespace
}  // namespace calorimon
