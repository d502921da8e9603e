/*
 * Unpacks a gzip file held in memory: it checks the fixed header, inflates what lies between
 * header and trailer in 64 KiB pieces, then compares the trailer with the result. Any mismatch
 * gives nothing rather than partial output.
 */
#include "server/support/gunzip.h"

#include <boost/beast/zlib/inflate_stream.hpp>
#include <boost/crc.hpp>

#include <cstdint>
#include <vector>

namespace calorimon::testing {
namespace {

namespace zlib = boost::beast::zlib;

constexpr std::size_t HEADER = 10;
constexpr std::size_t TRAILER = 8;

// Reads the lowest byte first, as gzip stores numbers: 78 56 34 12 becomes 0x12345678. The caller
// makes sure four bytes are there.
std::uint32_t le32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

}  // namespace

std::optional<std::string> gunzip(const std::string& packed) {
    // The fourth byte holds the flags; requiring zero rules out optional fields, which is why the
    // header is exactly 10 bytes.
    if (packed.size() < HEADER + TRAILER || packed.compare(0, 4, "\x1f\x8b\x08\x00", 4) != 0) {
        return std::nullopt;
    }
    zlib::inflate_stream inflate;
    // 15 is the largest deflate window, 32 KiB.
    inflate.reset(15);
    zlib::z_params zs;
    zs.next_in = packed.data() + HEADER;
    zs.avail_in = packed.size() - HEADER - TRAILER;
    std::string out;
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        zs.next_out = chunk.data();
        zs.avail_out = chunk.size();
        boost::beast::error_code ec;
        inflate.write(zs, zlib::Flush::sync, ec);
        out.append(chunk.data(), chunk.size() - zs.avail_out);
        if (ec == zlib::error::end_of_stream) {
            break;
        }
        if (ec && ec != zlib::error::need_buffers) {
            return std::nullopt;
        }
        if (ec == zlib::error::need_buffers && zs.avail_out == chunk.size()) {
            return std::nullopt;  // the deflate stream ends before its last block
        }
    }
    // Bytes left after the last block mean a second member or stray data.
    if (zs.avail_in != 0) {
        return std::nullopt;
    }
    boost::crc_32_type crc;
    crc.process_bytes(out.data(), out.size());
    const std::size_t trailer = packed.size() - TRAILER;
    if (le32(packed, trailer) != crc.checksum() ||
        le32(packed, trailer + 4) != static_cast<std::uint32_t>(out.size())) {
        return std::nullopt;
    }
    return out;
}

}  // namespace calorimon::testing
