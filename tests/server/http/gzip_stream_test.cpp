/*
 * Packs byte strings through GzipStream and through the one-call gzip(), unpacks both with
 * gunzip() and compares the results with the input. The stream hands its output to a callback,
 * whose bool result says whether to go on. Pieces go in by write() in order, and the packed bytes
 * are complete once finish() has returned true.
 */
#include "server/http/gzip_stream.h"

#include <gtest/gtest.h>

#include <random>

#include "server/http/compression.h"
#include "server/support/gunzip.h"

namespace calorimon::testing {
namespace {

using server::GzipStream;

// Text that compresses about as records do, and bytes that do not compress at all.
std::string lines(std::size_t size) {
    std::string out;
    for (std::size_t i = 0; out.size() < size; ++i) {
        out += "{\"id\":\"" + std::to_string(i) + "\",\"cpuTemp\":[" + std::to_string(40 + i % 50) +
               ".5,null]}\n";
    }
    // The last line is cut off wherever the size falls, so the text need not end in a newline.
    out.resize(size);
    return out;
}

std::string noise(std::size_t size) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(17);
    std::string out(size, '\0');
    for (char& c : out) {
        c = static_cast<char>(random() & 0xff);
    }
    return out;
}

TEST(GzipStream, UnpacksToWhatWasWrittenWhateverThePieces) {
    struct Case {
        std::string bytes;
        std::size_t piece;
    };
    const Case cases[] = {{"", 1},
                          {"x", 1},
                          {lines(100'000), 1},
                          {lines(1'000'000), 4096},
                          {lines(1'000'000), 1'000'000},
                          {noise(300'000), 70'000}};
    for (const Case& c : cases) {
        std::string packed;
        std::size_t calls = 0;
        GzipStream stream([&](std::string_view bytes) {
            packed += bytes;
            ++calls;
            return true;
        });
        // An empty input makes no write() at all, so finish() alone must produce its output.
        // substr() shortens the last piece: 300,000 bytes in pieces of 70,000 end with one of
        // 20,000.
        for (std::size_t at = 0; at < c.bytes.size(); at += c.piece) {
            ASSERT_TRUE(stream.write(std::string_view(c.bytes).substr(at, c.piece)));
        }
        ASSERT_TRUE(stream.finish());
        EXPECT_EQ(gunzip(packed), std::optional<std::string>(c.bytes))
            << c.bytes.size() << " bytes in pieces of " << c.piece;
        EXPECT_EQ(gunzip(server::gzip(c.bytes)), std::optional<std::string>(c.bytes));
        if (c.bytes.size() >= 1'000'000) {
            EXPECT_LT(packed.size(), c.bytes.size() / 4);
            EXPECT_GT(calls, 2u);  // handed on as it goes, not kept whole
        }
    }
}

TEST(GzipStream, StopsWhenItsOutputRefuses) {
    std::size_t calls = 0;
    // Accepts the first call and refuses the second. Noise hardly shrinks, so a million bytes are
    // enough to bring about both calls.
    GzipStream stream([&](std::string_view) { return ++calls < 2; });
    const std::string bytes = noise(1'000'000);
    bool written = true;
    for (std::size_t at = 0; at < bytes.size() && written; at += 65536) {
        written = stream.write(std::string_view(bytes).substr(at, 65536));
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(stream.finish());
    EXPECT_EQ(calls, 2u);  // nothing more is handed on after the refusal
}

}  // namespace
}  // namespace calorimon::testing
