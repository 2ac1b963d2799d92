#pragma once
// Compression facade: compresses and decompresses text, files and streams with
// zlib or gzip, carrying compressed data as Base64 text. A call reads as a chain:
//   NewZLibOperation()->Compress()->GZip()->Level(TZLibCompressionLevelType::Max)->Text(json)->ToString()
//   NewZLibOperation()->Decompress()->GZip()->Text(base64)->ToString()
// Every call returns a result with the output bytes and the MD5 of input and output.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/EvxException.h"

namespace vx {

// zlib levels 0, 1, -1 (zlib's default) and 9.
enum class TZLibCompressionLevelType { None, Fastest, Default, Max };
// Only Base64 is implemented; Data is declared for completeness.
enum class TZLibModeType { Base64, Data };
enum class TZLibOperationType { Compress, Decompress };
// Deflate: the zlib format (window bits 15); GZip: the gzip format (window bits 31).
enum class TZLibAlgorithmType { Deflate, GZip };
// Text encodings for text in and text out: UTF-8, or ANSI (Latin-1).
enum class TZLibEncoding { UTF8, ANSI };

std::string NomeDe(TZLibModeType v);
std::string NomeDe(TZLibOperationType v);
std::string NomeDe(TZLibAlgorithmType v);

class EZLibException : public EvxException {
 public:
  EZLibException(TZLibModeType pMode, TZLibOperationType pOperation, TZLibAlgorithmType pAlgorithm,
                 const std::string& pMessage, std::string pHint, bool pEncodingFail);
  TZLibModeType Mode;
  TZLibOperationType Operation;
  TZLibAlgorithmType Algorithm;
  std::string Hint;
  bool EncodingFail;
  // Six lines joined by CR LF: Mode, Operation, Algorithm, Encoding Fail, Message, Hint.
  [[nodiscard]] std::string ToString() const;
};

class IZLibResult {
 public:
  virtual ~IZLibResult() = default;
  [[nodiscard]] virtual TZLibModeType Mode() const = 0;
  [[nodiscard]] virtual TZLibOperationType Operation() const = 0;
  [[nodiscard]] virtual TZLibAlgorithmType Algorithm() const = 0;
  // 32 lower-case hexadecimal digits.
  [[nodiscard]] virtual std::string MD5Input() const = 0;
  [[nodiscard]] virtual std::string MD5Result() const = 0;
  // The output bytes decoded with the encoding (UTF-8 by default); throws
  // EZLibException with EncodingFail when they are not valid in it.
  [[nodiscard]] virtual std::string ToString(TZLibEncoding enc) const = 0;
  [[nodiscard]] virtual std::string ToString() const = 0;
  [[nodiscard]] virtual const std::vector<uint8_t>& Stream() const = 0;
  virtual void SaveToFile(const std::string& fileName) const = 0;
};
using ZLibResult = std::shared_ptr<IZLibResult>;

class IZLibOperation;

class IZLibMethodsCompression {
 public:
  virtual ~IZLibMethodsCompression() = default;
  // Changes the level of this methods object for every later call through it.
  virtual std::shared_ptr<IZLibMethodsCompression> Level(TZLibCompressionLevelType level) = 0;
  virtual ZLibResult Text(const std::string& text) = 0;
  virtual ZLibResult Text(const std::string& text, TZLibEncoding enc) = 0;
  virtual ZLibResult TextToFile(const std::string& text, const std::string& fileName) = 0;
  virtual ZLibResult File(const std::string& fileName) = 0;
  virtual ZLibResult Stream(std::istream& in) = 0;
};

class IZLibAlgorithmCompression {
 public:
  virtual ~IZLibAlgorithmCompression() = default;
  virtual std::shared_ptr<IZLibMethodsCompression> Deflate() = 0;
  virtual std::shared_ptr<IZLibMethodsCompression> GZip() = 0;
  virtual std::shared_ptr<IZLibOperation> End() = 0;
};

class IZLibMethodsDecompression {
 public:
  virtual ~IZLibMethodsDecompression() = default;
  // Base64 text of compressed data.
  virtual ZLibResult Text(const std::string& text) = 0;
  virtual ZLibResult TextToFile(const std::string& text, const std::string& fileName) = 0;
  // Raw compressed bytes (no Base64).
  virtual ZLibResult File(const std::string& fileName) = 0;
  virtual ZLibResult Stream(std::istream& in) = 0;
};

class IZLibAlgorithmDecompression {
 public:
  virtual ~IZLibAlgorithmDecompression() = default;
  virtual std::shared_ptr<IZLibMethodsDecompression> Deflate() = 0;
  virtual std::shared_ptr<IZLibMethodsDecompression> GZip() = 0;
  virtual std::shared_ptr<IZLibOperation> End() = 0;
};

class IZLibOperation {
 public:
  virtual ~IZLibOperation() = default;
  virtual std::shared_ptr<IZLibAlgorithmCompression> Compress() = 0;
  virtual std::shared_ptr<IZLibAlgorithmDecompression> Decompress() = 0;
};

// A new Base64-mode operation; each call of the system builds its own.
std::shared_ptr<IZLibOperation> NewZLibOperation();

// MD5 of bytes as 32 lower-case hexadecimal digits.
std::string MD5Hex(const uint8_t* data, size_t size);

}  // namespace vx
