/*
 * Turns bytes into a gzip member and back through zlib, and can wrap the result in Base64. Small
 * guard structs own the zlib streams, so a throw halfway still releases them. Any zlib failure
 * becomes a std::runtime_error.
 */
#include "cte/transmission/CompressaoGzip.h"

#include <zlib.h>

#include <stdexcept>

#include "platform/crypto/Encoding.h"

namespace cte {

namespace {

struct Deflate {
  z_stream s{};
  // Set only after a successful init, so the destructor does not end a stream that was never
  // opened.
  bool aberto = false;
  ~Deflate() {
    if (aberto) deflateEnd(&s);
  }
};

struct Inflate {
  z_stream s{};
  bool aberto = false;
  ~Inflate() {
    if (aberto) inflateEnd(&s);
  }
};

}  // namespace

std::string CompressaoGzip::Comprimir(const std::string& bytes) {
  Deflate d;
  // Window bits 15 select a 32 KiB window; adding 16 asks zlib for the gzip wrapper.
  if (deflateInit2(&d.s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("gzip: falha ao iniciar a compressão");
  d.aberto = true;
  gz_header cab{};
  cab.os = 255;
  // The header must be set after the init and before the first deflate call.
  if (deflateSetHeader(&d.s, &cab) != Z_OK) throw std::runtime_error("gzip: cabeçalho recusado");
  std::string saida(deflateBound(&d.s, static_cast<uLong>(bytes.size())) + 32, '\0');
  d.s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  d.s.avail_in = static_cast<uInt>(bytes.size());
  d.s.next_out = reinterpret_cast<Bytef*>(saida.data());
  d.s.avail_out = static_cast<uInt>(saida.size());
  if (deflate(&d.s, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("gzip: falha na compressão");
  saida.resize(d.s.total_out);
  return saida;
}

std::string CompressaoGzip::Descomprimir(const std::string& gzip, size_t limite) {
  Inflate f;
  if (inflateInit2(&f.s, 15 + 16) != Z_OK) throw std::runtime_error("gzip: falha ao iniciar");
  f.aberto = true;
  f.s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.data()));
  f.s.avail_in = static_cast<uInt>(gzip.size());
  std::string saida;
  char buf[65536];
  int r = Z_OK;
  do {
    f.s.next_out = reinterpret_cast<Bytef*>(buf);
    f.s.avail_out = sizeof buf;
    r = inflate(&f.s, Z_NO_FLUSH);
    // Truncated input ends here too: inflate cannot progress and returns Z_BUF_ERROR.
    if (r != Z_OK && r != Z_STREAM_END) throw std::runtime_error("gzip: dados corrompidos");
    saida.append(buf, sizeof buf - f.s.avail_out);
    // Checked per 64 KiB block, so memory overshoots limite by at most one block.
    if (saida.size() > limite) throw std::runtime_error("gzip: conteúdo maior que o limite");
  } while (r != Z_STREAM_END);
  return saida;
}

std::string CompressaoGzip::ComprimirBase64(const std::string& bytes) {
  return platform::crypto::Encoding::Base64(Comprimir(bytes));
}

}  // namespace cte
