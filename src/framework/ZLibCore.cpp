/*
 * Runs zlib over a whole buffer in memory and returns the result as a byte vector. Compress feeds
 * its input in chunks into an output sized by zlib's own bound, while Decompress cannot know the
 * final size and doubles its output until the stream ends. In both, a deleter releases the
 * z_stream on return or throw.
 */
#include "framework/ZLibCore.h"

#include <zlib.h>

#include <memory>

namespace vx {
namespace {
constexpr size_t kChunk = 1 << 20;

struct DeflateEnd {
  void operator()(z_stream* s) const { deflateEnd(s); delete s; }
};
struct InflateEnd {
  void operator()(z_stream* s) const { inflateEnd(s); delete s; }
};
}  // namespace

std::vector<uint8_t> ZLibCore::Compress(const uint8_t* data, size_t size, int level, int windowBits) {
  // Zeroed fields select zlib's default allocators. When init fails there is no state to end, so
  // only the struct is deleted.
  auto* raw = new z_stream{};
  if (deflateInit2(raw, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    delete raw;
    throw EZLibCompressionError("deflateInit2 failed");
  }
  std::unique_ptr<z_stream, DeflateEnd> zs(raw);
  std::vector<uint8_t> out;
  out.resize(deflateBound(zs.get(), static_cast<uLong>(size)) + 64);
  size_t done = 0;
  zs->next_out = out.data();
  zs->avail_out = static_cast<uInt>(out.size());
  int rc = Z_OK;
  do {
    size_t n = std::min(kChunk, size - done);
    zs->next_in = const_cast<Bytef*>(data + done);
    zs->avail_in = static_cast<uInt>(n);
    done += n;
    // Z_FINISH goes with the last chunk: 1.5 MiB is fed as 1 MiB with Z_NO_FLUSH, then 0.5 MiB
    // with Z_FINISH. Empty input still makes one pass, with n = 0, and yields a complete stream.
    int flush = done == size ? Z_FINISH : Z_NO_FLUSH;
    do {
      if (zs->avail_out == 0) {
        size_t used = out.size();
        out.resize(used * 2);
        zs->next_out = out.data() + used;
        zs->avail_out = static_cast<uInt>(out.size() - used);
      }
      rc = deflate(zs.get(), flush);
      if (rc == Z_STREAM_ERROR) throw EZLibCompressionError("deflate failed");
    } while (zs->avail_in > 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
  } while (done < size);
  out.resize(zs->total_out);
  return out;
}

std::vector<uint8_t> ZLibCore::Decompress(const uint8_t* data, size_t size, int windowBits) {
  auto* raw = new z_stream{};
  if (inflateInit2(raw, windowBits) != Z_OK) {
    delete raw;
    throw EZLibDecompressionError("inflateInit2 failed");
  }
  std::unique_ptr<z_stream, InflateEnd> zs(raw);
  std::vector<uint8_t> out(std::max<size_t>(size * 4, 256));
  zs->next_in = const_cast<Bytef*>(data);
  zs->avail_in = static_cast<uInt>(size);
  int rc = Z_OK;
  while (true) {
    // 100 input bytes start with room for 400, then 800. next_out is set again on each pass
    // because resize may move the buffer.
    if (zs->total_out == out.size()) out.resize(out.size() * 2);
    zs->next_out = out.data() + zs->total_out;
    zs->avail_out = static_cast<uInt>(out.size() - zs->total_out);
    rc = inflate(zs.get(), Z_NO_FLUSH);
    if (rc == Z_STREAM_END) break;
    if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR)
      throw EZLibDecompressionError(zs->msg ? zs->msg : "data error");
    // No input left and no progress possible: the stream was cut short, or the input was empty.
    if (rc == Z_BUF_ERROR && zs->avail_in == 0) throw EZLibDecompressionError("incomplete stream");
  }
  out.resize(zs->total_out);
  return out;
}

}  // namespace vx
