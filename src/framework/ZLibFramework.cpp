/*
 * Builds the call chain that compresses to Base64 and decompresses from it. An operation owns one
 * compression and one decompression branch, and each branch owns a methods object for zlib and one
 * for gzip. Text, file and stream inputs are first turned into bytes, then go through a single
 * Executa per direction, which calls ZLibCore, takes the MD5 digests and wraps the output in a
 * TZLibResult. Failures in encoding, Base64 or zlib leave as EZLibException with a hint, while
 * file errors stay std::runtime_error.
 */
#include "framework/ZLibFramework.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "framework/Base64.h"
#include "framework/ZLibCore.h"
#include "platform/crypto/Digest.h"

namespace vx {

// These names go into the exception's text, and the algorithm's name also into the decompression
// hint.
std::string NomeDe(TZLibModeType v) { return v == TZLibModeType::Base64 ? "Base64" : "Data"; }
std::string NomeDe(TZLibOperationType v) { return v == TZLibOperationType::Compress ? "Compress" : "Decompress"; }
std::string NomeDe(TZLibAlgorithmType v) { return v == TZLibAlgorithmType::Deflate ? "Deflate" : "GZip"; }

EZLibException::EZLibException(TZLibModeType pMode, TZLibOperationType pOperation, TZLibAlgorithmType pAlgorithm,
                               const std::string& pMessage, std::string pHint, bool pEncodingFail)
    : EvxException(pMessage),
      Mode(pMode),
      Operation(pOperation),
      Algorithm(pAlgorithm),
      Hint(std::move(pHint)),
      EncodingFail(pEncodingFail) {}

std::string EZLibException::ToString() const {
  return "Mode: " + NomeDe(Mode) + "\r\nOperation: " + NomeDe(Operation) + "\r\nAlgorithm: " + NomeDe(Algorithm) +
         "\r\nEncoding Fail: " + (EncodingFail ? "True" : "False") + "\r\nMessage: " + what() + "\r\nHint: " + Hint;
}

std::string MD5Hex(const uint8_t* data, size_t size) {
  const std::string md = platform::crypto::Digest::Compute(
      platform::crypto::DigestAlgorithm::MD5, std::string_view(reinterpret_cast<const char*>(data), size));
  static const char* hex = "0123456789abcdef";
  std::string out;
  // Bytes are taken as unsigned so that the shift gives an index of 0 to 15: 0xA7 becomes "a7".
  for (const unsigned char b : md) {
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 15]);
  }
  return out;
}

namespace {

using Bytes = std::vector<uint8_t>;

std::string MD5Of(const Bytes& b) { return MD5Hex(b.data(), b.size()); }

// Takes the sequence length from the lead byte, then requires that many bytes with the form
// 10xxxxxx after it. E2 82 AC passes, since E2 >> 4 is 14 and asks for three bytes; a lone E9 also
// asks for three and fails at the end of the buffer. Empty input is valid.
bool ValidUtf8(const Bytes& b) {
  for (size_t i = 0; i < b.size();) {
    uint8_t c = b[i];
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > b.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((b[i + k] & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// Text (UTF-8 in memory) to bytes in the encoding; throws std::range_error when
// a character has no place in it.
Bytes Codifica(const std::string& text, TZLibEncoding enc) {
  // Text in memory is already UTF-8, so its bytes are copied with no check.
  if (enc == TZLibEncoding::UTF8) return Bytes(text.begin(), text.end());
  Bytes out;
  for (size_t i = 0; i < text.size();) {
    uint8_t c = static_cast<uint8_t>(text[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
    } else if ((c >> 5) == 6 && i + 1 < text.size()) {
      // Joins five bits of the lead byte with six of the next: "é" is C3 A9, giving (3 << 6) |
      // 0x29 = 0xE9, one Latin-1 byte. Values above 0xFF have no such byte.
      uint32_t cp = ((c & 0x1F) << 6) | (static_cast<uint8_t>(text[i + 1]) & 0x3F);
      if (cp > 0xFF) throw std::range_error("No mapping for the Unicode character in the target code page");
      out.push_back(static_cast<uint8_t>(cp));
      i += 2;
    } else {
      // Longer sequences end here, such as the euro sign (E2 82 AC), and so does a two-byte lead
      // that is the last byte of the text.
      throw std::range_error("No mapping for the Unicode character in the target code page");
    }
  }
  return out;
}

Bytes LeArquivo(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file \"" + fileName + "\"");
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces any existing content of the file.
void GravaArquivo(const std::string& fileName, const Bytes& b) {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("Cannot create file \"" + fileName + "\"");
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  if (!out) throw std::runtime_error("Cannot write file \"" + fileName + "\"");
}

Bytes LeStream(std::istream& in) {
  // The flags are cleared first because seekg does nothing on a stream in a failed state. Reading
  // then starts at the beginning, wherever the caller had left the position.
  in.clear();
  in.seekg(0);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int NivelZLib(TZLibCompressionLevelType l) {
  switch (l) {
    case TZLibCompressionLevelType::None: return 0;
    case TZLibCompressionLevelType::Fastest: return 1;
    case TZLibCompressionLevelType::Default: return -1;
    default: return 9;
  }
}

int Janela(TZLibAlgorithmType a) { return a == TZLibAlgorithmType::Deflate ? ZLibCore::kZLib : ZLibCore::kGZip; }

// Immutable outcome of one call. FStream holds the output in its final form: Base64 characters
// after compression, the restored bytes after decompression.
class TZLibResult : public IZLibResult {
 public:
  TZLibResult(TZLibOperationType pOperation, TZLibModeType pMode, TZLibAlgorithmType pAlgorithm, Bytes pBytes,
              std::string pMD5Input, std::string pMD5Result)
      : FOperation(pOperation),
        FMode(pMode),
        FAlgorithm(pAlgorithm),
        FStream(std::move(pBytes)),
        FMD5Input(std::move(pMD5Input)),
        FMD5Result(std::move(pMD5Result)) {}
  TZLibModeType Mode() const override { return FMode; }
  TZLibOperationType Operation() const override { return FOperation; }
  TZLibAlgorithmType Algorithm() const override { return FAlgorithm; }
  std::string MD5Input() const override { return FMD5Input; }
  std::string MD5Result() const override { return FMD5Result; }
  std::string ToString() const override { return ToString(TZLibEncoding::UTF8); }
  std::string ToString(TZLibEncoding enc) const override {
    if (enc == TZLibEncoding::UTF8) {
      // Matters mostly after decompression, where the restored bytes may be Latin-1 or binary.
      // Base64 output is plain ASCII and passes.
      if (!ValidUtf8(FStream))
        throw EZLibException(FMode, FOperation, FAlgorithm, "No mapping for the Unicode character in the target code page",
                             "Verificar o Encoding.[UTF8Encoding]", true);
      return std::string(FStream.begin(), FStream.end());
    }
    std::string out;
    // Reverse of Codifica for Latin-1: 0xE9 becomes C3 A9. Each byte value has a character, so
    // this branch cannot fail on encoding.
    for (uint8_t c : FStream) {
      if (c < 0x80) out.push_back(static_cast<char>(c));
      else {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      }
    }
    return out;
  }
  // The reference lives only as long as this result, so keep the ZLibResult while using it.
  const Bytes& Stream() const override { return FStream; }
  void SaveToFile(const std::string& fileName) const override { GravaArquivo(fileName, FStream); }

 private:
  TZLibOperationType FOperation;
  TZLibModeType FMode;
  TZLibAlgorithmType FAlgorithm;
  Bytes FStream;
  std::string FMD5Input, FMD5Result;
};

// Compression methods for one fixed algorithm. Instances must be owned by a shared_ptr, because
// Level hands out shared_from_this.
class TZLibMethodsCompressionBase64 : public IZLibMethodsCompression,
                                      public std::enable_shared_from_this<TZLibMethodsCompressionBase64> {
 public:
  explicit TZLibMethodsCompressionBase64(TZLibAlgorithmType alg) : FZLibAlgorithmType(alg) {}

  std::shared_ptr<IZLibMethodsCompression> Level(TZLibCompressionLevelType level) override {
    // The level stays set for later calls on this object, but the Deflate and GZip objects each
    // keep their own.
    FCompressionLevel = level;
    return shared_from_this();
  }
  ZLibResult Text(const std::string& text) override { return Text(text, TZLibEncoding::UTF8); }
  ZLibResult Text(const std::string& text, TZLibEncoding enc) override {
    Bytes input;
    try {
      input = Codifica(text, enc);
    } catch (const std::exception& e) {
      // The encoding flag is true here, so a caller can tell unmappable text from a zlib failure.
      throw Erro(e.what(), "Verificar se o valor passado no parâmetro pode ser condificado.", true);
    }
    return Executa(input);
  }
  ZLibResult TextToFile(const std::string& text, const std::string& fileName) override {
    // Compression comes first, so if it fails the target file is left untouched. The file receives
    // the Base64 text, not the raw compressed bytes.
    ZLibResult r = Text(text);
    GravaArquivo(fileName, r->Stream());
    return r;
  }
  ZLibResult File(const std::string& fileName) override { return Executa(LeArquivo(fileName)); }
  ZLibResult Stream(std::istream& in) override { return Executa(LeStream(in)); }

 private:
  EZLibException Erro(const std::string& msg, const std::string& hint, bool encoding) const {
    return EZLibException(TZLibModeType::Base64, TZLibOperationType::Compress, FZLibAlgorithmType, msg, hint, encoding);
  }
  // Turns the compressed bytes into the mode's output: Base64 without line breaks.
  Bytes EncodeOutput(const Bytes& compressed) const {
    std::string b64 = Base64::Encode(compressed);
    return Bytes(b64.begin(), b64.end());
  }
  // Common end of each compression call: compress, encode as Base64, digest, wrap. Each stage has
  // its own try so that the hint names the stage that failed.
  ZLibResult Executa(const Bytes& input) {
    Bytes compressed;
    try {
      compressed = ZLibCore::Compress(input, NivelZLib(FCompressionLevel), Janela(FZLibAlgorithmType));
    } catch (const EZLibCompressionError& e) {
      throw Erro(e.what(), "Falha na compactação.", false);
    } catch (const std::exception& e) {
      throw Erro(e.what(), "Erro geral.", false);
    }
    Bytes out;
    try {
      out = EncodeOutput(compressed);
    } catch (const std::exception& e) {
      throw Erro(e.what(), "Falha na codificação!", true);
    }
    // The input digest covers the bytes after text encoding, so the same accented text gives
    // different digests in UTF-8 and ANSI. The output digest covers the Base64 text and must be
    // taken before out is moved away.
    std::string md5In = MD5Of(input), md5Out = MD5Of(out);
    return std::make_shared<TZLibResult>(TZLibOperationType::Compress, TZLibModeType::Base64, FZLibAlgorithmType,
                                         std::move(out), md5In, md5Out);
  }

  TZLibAlgorithmType FZLibAlgorithmType;
  // Applies until Level is called.
  TZLibCompressionLevelType FCompressionLevel = TZLibCompressionLevelType::Max;
};

// Decompression methods for one fixed algorithm. They hold no state that changes between calls.
class TZLibMethodsDecompressionBase64 : public IZLibMethodsDecompression {
 public:
  explicit TZLibMethodsDecompressionBase64(TZLibAlgorithmType alg) : FZLibAlgorithmType(alg) {}

  ZLibResult Text(const std::string& text) override {
    Bytes input(text.begin(), text.end());
    Bytes compressed;
    try {
      compressed = DecodeInput(text);
    } catch (const std::exception& e) {
      throw Erro(e.what(), "Verificar se o valor passado no parâmetro está codificado para ser decoficado.", true);
    }
    // The digest is of the Base64 text as received, not of the decoded bytes, so it equals the
    // MD5Result of the compression that produced the same text.
    return Executa(compressed, MD5Of(input));
  }
  ZLibResult TextToFile(const std::string& text, const std::string& fileName) override {
    ZLibResult r = Text(text);
    GravaArquivo(fileName, r->Stream());
    return r;
  }
  // Takes the file as raw compressed bytes. A file written by the compression side's TextToFile
  // holds Base64, so its content belongs in Text instead.
  ZLibResult File(const std::string& fileName) override {
    Bytes b = LeArquivo(fileName);
    return Executa(b, MD5Of(b));
  }
  ZLibResult Stream(std::istream& in) override {
    Bytes b = LeStream(in);
    return Executa(b, MD5Of(b));
  }

 private:
  EZLibException Erro(const std::string& msg, const std::string& hint, bool encoding) const {
    return EZLibException(TZLibModeType::Base64, TZLibOperationType::Decompress, FZLibAlgorithmType, msg, hint,
                          encoding);
  }
  Bytes DecodeInput(const std::string& text) const { return Base64::Decode(text); }
  // Common end of each decompression call. The input digest comes from the caller because only the
  // caller knows whether the input was Base64 text or raw bytes.
  ZLibResult Executa(const Bytes& compressed, const std::string& md5In) {
    Bytes out;
    try {
      out = ZLibCore::Decompress(compressed, Janela(FZLibAlgorithmType));
    } catch (const EZLibDecompressionError& e) {
      // The hint names the algorithm because choosing the other one fails here: gzip data read
      // through Deflate() does not have the zlib header that window bits 15 require.
      throw Erro(e.what(),
                 "Verificar se o valor passado no parâmetro para ser descompactado foi compactado utilizando o "
                 "algoritimo \"" + NomeDe(FZLibAlgorithmType) + "\".",
                 false);
    } catch (const std::exception& e) {
      throw Erro(e.what(), "Erro geral.", false);
    }
    // Taken before out is moved into the result.
    std::string md5Out = MD5Of(out);
    return std::make_shared<TZLibResult>(TZLibOperationType::Decompress, TZLibModeType::Base64, FZLibAlgorithmType,
                                         std::move(out), md5In, md5Out);
  }

  TZLibAlgorithmType FZLibAlgorithmType;
};

class TZLibBase64;

// Compression branch of an operation. Its two methods objects are built once and returned on each
// call, which is why a level set earlier is still in force.
class TZLibAlgorithmCompressionBase64 : public IZLibAlgorithmCompression {
 public:
  explicit TZLibAlgorithmCompressionBase64(std::weak_ptr<IZLibOperation> pParent)
      : FParent(std::move(pParent)),
        FDeflate(std::make_shared<TZLibMethodsCompressionBase64>(TZLibAlgorithmType::Deflate)),
        FGzip(std::make_shared<TZLibMethodsCompressionBase64>(TZLibAlgorithmType::GZip)) {}
  std::shared_ptr<IZLibMethodsCompression> Deflate() override { return FDeflate; }
  std::shared_ptr<IZLibMethodsCompression> GZip() override { return FGzip; }
  // Returns to the operation to go on with the chain; null once no shared_ptr holds the operation
  // any more.
  std::shared_ptr<IZLibOperation> End() override { return FParent.lock(); }

 private:
  // Weak because the operation owns this branch; a shared_ptr back to it would form a cycle and
  // neither would be freed.
  std::weak_ptr<IZLibOperation> FParent;
  std::shared_ptr<TZLibMethodsCompressionBase64> FDeflate, FGzip;
};

// Decompression branch, with the same ownership as the compression one: shared methods objects
// below, a weak link to the operation above.
class TZLibAlgorithmDecompressionBase64 : public IZLibAlgorithmDecompression {
 public:
  explicit TZLibAlgorithmDecompressionBase64(std::weak_ptr<IZLibOperation> pParent)
      : FParent(std::move(pParent)),
        FDeflate(std::make_shared<TZLibMethodsDecompressionBase64>(TZLibAlgorithmType::Deflate)),
        FGzip(std::make_shared<TZLibMethodsDecompressionBase64>(TZLibAlgorithmType::GZip)) {}
  std::shared_ptr<IZLibMethodsDecompression> Deflate() override { return FDeflate; }
  std::shared_ptr<IZLibMethodsDecompression> GZip() override { return FGzip; }
  std::shared_ptr<IZLibOperation> End() override { return FParent.lock(); }

 private:
  std::weak_ptr<IZLibOperation> FParent;
  std::shared_ptr<TZLibMethodsDecompressionBase64> FDeflate, FGzip;
};

class TZLibBase64 : public IZLibOperation, public std::enable_shared_from_this<TZLibBase64> {
 public:
  // Must run after a shared_ptr owns the object: inside the constructor weak_from_this would be
  // empty and End() would give null. Until it runs, Compress() and Decompress() return null.
  void Inicia() {
    FCompress = std::make_shared<TZLibAlgorithmCompressionBase64>(weak_from_this());
    FDecompress = std::make_shared<TZLibAlgorithmDecompressionBase64>(weak_from_this());
  }
  std::shared_ptr<IZLibAlgorithmCompression> Compress() override { return FCompress; }
  std::shared_ptr<IZLibAlgorithmDecompression> Decompress() override { return FDecompress; }

 private:
  std::shared_ptr<IZLibAlgorithmCompression> FCompress;
  std::shared_ptr<IZLibAlgorithmDecompression> FDecompress;
};

}  // namespace

std::shared_ptr<IZLibOperation> NewZLibOperation() {
  auto op = std::make_shared<TZLibBase64>();
  // Completes the two-step construction, so callers only receive an operation with both branches
  // in place.
  op->Inicia();
  return op;
}

}  // namespace vx
