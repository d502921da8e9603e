/*
 * Wraps raw deflate output in a gzip header and trailer and passes it to a callback in pieces no
 * larger than the buffer. Construction emits the header, writing updates the checksum and length
 * before compressing, and finishing drains deflate before the trailer goes out. These steps share
 * one flag that turns false at the first refusal or deflate error and stays false, so later calls
 * only report the failure.
 */
#include "server/http/gzip_stream.h"

#include <string>

namespace calorimon::server {
namespace {

namespace zlib = boost::beast::zlib;

// magic, deflate, no flags, no time, no extra flags, unknown system
constexpr std::string_view GZIP_HEADER("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);

// Puts the lowest byte first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
std::string le32(std::uint32_t value) {
    std::string out;
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((value >> shift) & 0xff);
    }
    return out;
}

}  // namespace

// The callback is already called here with the header, so it must be ready to take bytes before
// construction ends.
GzipStream::GzipStream(Out out) : out_(std::move(out)) {
    deflate_.reset(6, 15, 8, zlib::Strategy::normal);
    emit(GZIP_HEADER);
}

bool GzipStream::emit(std::string_view bytes) {
    ok_ = ok_ && (bytes.empty() || out_(bytes));
    return ok_;
}

bool GzipStream::run(zlib::Flush flush) {
    // Each pass offers deflate the whole buffer again; a pass that fills it may have left output
    // pending inside deflate.
    for (;;) {
        zs_.next_out = buffer_.data();
        zs_.avail_out = buffer_.size();
        boost::beast::error_code ec;
        deflate_.write(zs_, flush, ec);
        const std::size_t made = buffer_.size() - zs_.avail_out;
        if (!emit(std::string_view(buffer_.data(), made))) {
            return false;
        }
        if (ec == zlib::error::end_of_stream) {
            return true;
        }
        if (ec && ec != zlib::error::need_buffers) {
            return ok_ = false;
        }
        // Without a finish, done once the input is taken and the output had room to spare.
        if (flush != zlib::Flush::finish && zs_.avail_in == 0 && zs_.avail_out != 0) {
            return true;
        }
        if (ec == zlib::error::need_buffers && made == 0) {
            ok_ = flush != zlib::Flush::finish;  // a finish that makes nothing never ends
            return ok_;
        }
    }
}

bool GzipStream::write(std::string_view bytes) {
    if (!ok_ || bytes.empty()) {
        return ok_;
    }
    crc_.process_bytes(bytes.data(), bytes.size());
    size_ += static_cast<std::uint32_t>(bytes.size());
    zs_.next_in = bytes.data();
    zs_.avail_in = bytes.size();
    return run(zlib::Flush::none);
}

bool GzipStream::finish() {
    if (!ok_) {
        return false;
    }
    zs_.next_in = nullptr;
    zs_.avail_in = 0;
    return run(zlib::Flush::finish) && emit(le32(crc_.checksum()) + le32(size_));
}

}  // namespace calorimon::server
