#pragma once

#include <boost/beast/zlib/deflate_stream.hpp>
#include <boost/crc.hpp>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace calorimon::server {

// Compresses bytes handed in pieces into the gzip format (RFC 1952: deflate at the default level,
// then the CRC-32 and size of the original), handing the compressed bytes on as they come, so
// that neither the input nor the output is ever whole in memory.
class GzipStream {
  public:
    // Takes compressed bytes; false when it could not (the stream then stops).
    using Out = std::function<bool(std::string_view)>;

    explicit GzipStream(Out out);
    // Compresses the bytes; false when `out` refused some.
    bool write(std::string_view bytes);
    // Ends the stream; false when `out` refused some. Nothing may be written after it.
    bool finish();

  private:
    // Runs deflate over the pending input with the flush, handing on what it makes.
    bool run(boost::beast::zlib::Flush flush);
    bool emit(std::string_view bytes);

    Out out_;
    boost::beast::zlib::deflate_stream deflate_;
    boost::beast::zlib::z_params zs_;
    boost::crc_32_type crc_;
    std::uint32_t size_ = 0;  // of the original, modulo 2^32 as the format keeps it
    bool ok_ = true;
    std::vector<char> buffer_ = std::vector<char>(64 * 1024);
};

}  // namespace calorimon::server
