// Answers compressed with gzip: which clients and answers get it, and that what is sent unpacks
// to the answer.
#include <gtest/gtest.h>

#include <boost/beast/zlib/inflate_stream.hpp>
#include <boost/crc.hpp>

#include <cstdint>
#include <string>

#include "server/http/compression.h"

namespace calorimon::testing {
namespace {

using namespace server;
namespace zlib = boost::beast::zlib;

// Reads four bytes as a little-endian number, starting at the highest byte: 10 27 00 00 in hex
// gives 0x2710, or 10000. The cast to unsigned char keeps a byte of 0x80 or more from being
// sign-extended over the bits already gathered.
std::uint32_t le32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// Unpacks a gzip member; checks its header, CRC-32 and size on the way.
std::string gunzip(const std::string& packed, std::size_t size) {
    // Ten bytes of header and eight of trailer are there even when nothing was packed.
    EXPECT_GE(packed.size(), 18u);
    // The length is given because the literal holds a zero byte. A zero flags byte means no
    // optional header fields, so the deflate data starts at byte 10.
    EXPECT_EQ(packed.substr(0, 4), std::string("\x1f\x8b\x08\x00", 4));
    // The spare 16 bytes let a stream that unpacks to slightly too much show up as a wrong size
    // instead of running out of room.
    std::string out(size + 16, '\0');
    zlib::inflate_stream inflate;
    inflate.reset(15);
    zlib::z_params zs;
    zs.next_in = packed.data() + 10;
    zs.avail_in = packed.size() - 18;
    zs.next_out = out.data();
    zs.avail_out = out.size();
    boost::beast::error_code ec;
    inflate.write(zs, zlib::Flush::finish, ec);
    // With Flush::finish a complete stream ends in end_of_stream, so this "error" is the success
    // case.
    EXPECT_EQ(ec, zlib::error::end_of_stream) << ec.message();
    EXPECT_EQ(zs.avail_in, 0u);
    out.resize(zs.total_out);
    boost::crc_32_type crc;
    crc.process_bytes(out.data(), out.size());
    // The trailer is the CRC-32 of the unpacked text and then its length, both little-endian.
    EXPECT_EQ(le32(packed, packed.size() - 8), crc.checksum());
    EXPECT_EQ(le32(packed, packed.size() - 4), out.size());
    return out;
}

// Repeatable text of exactly the size asked for: the numbers run 0, 919, 838 and so on, so it
// packs well without being one repeated row. The final cut may fall inside a row.
std::string page_text(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i) {
        text += "<tr><td>" + std::to_string(i * 7919 % 1000) + " °C</td></tr>\n";
    }
    text.resize(size);
    return text;
}

TEST(Compression, GzipUnpacksToWhatWasPacked) {
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{5000}, std::size_t{300000}}) {
        const std::string text = page_text(size);
        const std::string packed = gzip(text);
        EXPECT_EQ(gunzip(packed, size), text) << size;
        // Small inputs are left out because the 18 bytes of header and trailer alone outweigh
        // them.
        if (size >= 5000) {
            EXPECT_LT(packed.size(), size / 3) << size;
        }
    }
}

TEST(Compression, ReadsWhetherTheClientTakesGzip) {
    const struct {
        const char* accept;
        bool gzip;
    } cases[] = {
        {"gzip, deflate, br", true},
        {"GZIP", true},
        {"br;q=1.0, gzip;q=0.8", true},
        {"*", true},
        {"x-gzip", true},
        {"", false},
        {"br, deflate", false},
        {"gzip;q=0", false},
        {"gzip; q=0.000", false},
        {"identity", false},
        {"gzipped", false},
        {" gzip ; q=0.5 ", true},
    };
    // The rows pin that case and spaces don't matter, that a weight of zero in any spelling
    // refuses, and that the name must match whole, so "gzipped" is no match.
    for (const auto& c : cases) {
        EXPECT_EQ(accepts_gzip(c.accept), c.gzip) << c.accept;
    }
}

TEST(Compression, PacksTextAnswersWorthItForClientsThatTakeGzip) {
    const struct {
        std::string content_type;
        std::size_t size;
        std::string accept;
        std::vector<std::pair<std::string, std::string>> headers;
        bool packed;
        // Apart from packed: the CSS row goes out plain but still varies, since a cache must know
        // another client would get other bytes.
        bool varies;
    } cases[] = {
        {"text/html; charset=utf-8", 20000, "gzip", {}, true, true},
        {"application/json", 20000, "gzip, br", {}, true, true},
        {"image/svg+xml", 2000, "gzip", {}, true, true},
        {"text/css; charset=utf-8", 20000, "", {}, false, true},
        {"text/html; charset=utf-8", COMPRESS_FROM - 1, "gzip", {}, false, false},
        {"image/png", 20000, "gzip", {}, false, false},
        {"text/plain", COMPRESS_UP_TO + 1, "gzip", {}, false, false},
        {"text/plain", 20000, "gzip", {{"Content-Encoding", "identity"}}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content_type + " " + std::to_string(c.size) + " " + c.accept);
        const std::string body = page_text(c.size);
        // The response gets a copy of body, so the original is still there to compare with.
        Response response{200, c.content_type, body, c.headers};
        compress_if_worth(response, c.accept);
        const auto has = [&](const std::string& name, const std::string& value) {
            for (const auto& header : response.headers) {
                if (header.first == name && header.second == value) {
                    return true;
                }
            }
            return false;
        };
        EXPECT_EQ(has("Content-Encoding", "gzip"), c.packed);
        EXPECT_EQ(has("Vary", "Accept-Encoding"), c.varies);
        EXPECT_EQ(c.packed ? gunzip(response.body, body.size()) : response.body, body);
    }
}

// Gathers all Vary headers, so a second one beside the first fails as surely as a wrong value.
TEST(Compression, AddsAcceptEncodingToAVaryTheAnswerHas) {
    Response response{
        200, "text/html; charset=utf-8", page_text(20000), {{"Vary", "Accept-Language"}}};
    compress_if_worth(response, "gzip");
    std::vector<std::string> varies;
    for (const auto& [name, value] : response.headers) {
        if (name == "Vary") {
            varies.push_back(value);
        }
    }
    EXPECT_EQ(varies, std::vector<std::string>{"Accept-Language, Accept-Encoding"});
}

TEST(Compression, SendsTheFormCompressedAheadAndTagsItApart) {
    const std::string body = page_text(20000);
    for (const std::string accept : {"gzip", ""}) {
        SCOPED_TRACE(accept);
        Response response{200, "text/html; charset=utf-8", body, {{"ETag", "\"abc\""}}};
        precompress(response);
        ASSERT_TRUE(response.gzipped);
        // Copied first, because compress_if_worth leaves gzipped empty whichever form it sends.
        const std::string ahead = *response.gzipped;
        compress_if_worth(response, accept);
        EXPECT_FALSE(response.gzipped);
        EXPECT_EQ(response.body, accept.empty() ? body : ahead);
        // The two forms differ in bytes, so they can't share an entity tag. The check by position
        // also pins that ETag stays first and Vary is added after it.
        EXPECT_EQ(response.headers.at(0).second, accept.empty() ? "\"abc\"" : "\"abc-gzip\"");
        EXPECT_EQ(response.headers.at(1),
                  (std::pair<std::string, std::string>{"Vary", "Accept-Encoding"}));
    }
    Response small{200, "text/html; charset=utf-8", page_text(COMPRESS_FROM - 1), {}};
    precompress(small);
    EXPECT_FALSE(small.gzipped);
}

}  // namespace
}  // namespace calorimon::testing
