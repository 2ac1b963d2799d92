#pragma once
// Byte-array value of picture and file columns, with its Base64 text (lines of
// 76 characters ending in CR LF). The bytes may be held zlib-compressed: the
// caller says at each load and each picture conversion whether compression
// applies; the value does not remember it.
#include <cstdint>
#include <string>
#include <vector>

namespace vx {

class IvxCampo;

// Image kinds told apart by their first bytes; the UI layer decodes them.
enum class TImageKind { None, Tiff, Bitmap, Jpeg, Png, Metafile, Gif, Icon };

// Bytes ready for an image decoder, with the kind that decides which one.
struct TPictureData {
  TImageKind Kind = TImageKind::None;
  std::vector<uint8_t> Bytes;
};

class TBlob {
 public:
  // Keeps the field, reads its whole content (compressed when ACompression).
  // Throws std::invalid_argument "Column [name] must have blob value" for a
  // field that is not a blob field; the value is then unchanged.
  void SetBlobField(const IvxCampo* Value, bool ACompression);
  void SetBytes(std::vector<uint8_t> Value);
  // Base64 of the bytes, encoded anew.
  [[nodiscard]] std::string ToBytesString() const;
  // The Base64 text as last set.
  [[nodiscard]] const std::string& ToString() const { return FBase64String; }
  // Stores AString unchanged and its decoded bytes. Text that is not Base64
  // stores no bytes (the decoder yields nothing).
  bool ToStringBytes(const std::string& AString);
  // Bytes (decompressed first when ACompression) with their image kind; no bytes
  // give an empty picture. Throws std::runtime_error "Invalid image" when the
  // kind is unknown, EZLibDecompressionError when the bytes are no zlib stream.
  void ToPicture(TPictureData& APicture, bool ACompression) const;
  // Bytes for a bitmap loader (decompressed first when ACompression), no kind check.
  void ToBitmap(std::vector<uint8_t>& ABitmap, bool ACompression) const;
  [[nodiscard]] int32_t ToSize() const { return static_cast<int32_t>(FBase64Bytes.size()); }
  void LoadFromFile(const std::string& AFileName, bool ACompression);
  [[nodiscard]] const std::vector<uint8_t>& ToBytes() const { return FBase64Bytes; }
  // Writes the bytes as stored (compressed stay compressed), replacing the file.
  void SaveToFile(const std::string& FileName) const;
  [[nodiscard]] const IvxCampo* BlobField() const { return FBlobField; }

  // Image kind of a byte content by its first bytes.
  static TImageKind KindOf(const std::vector<uint8_t>& bytes);

  friend bool operator==(const TBlob& a, const TBlob& b) {
    return a.FBase64String == b.FBase64String && a.FBase64Bytes == b.FBase64Bytes;
  }

 private:
  void Guarda(std::vector<uint8_t> bytes, bool ACompression);
  std::string FBase64String;
  std::vector<uint8_t> FBase64Bytes;
  const IvxCampo* FBlobField = nullptr;
};

// Base64 (one line) of a blob column's content; empty for a null, empty or
// non-blob column, and when reading fails.
std::string BlobFieldToBase64(const IvxCampo* field);

}  // namespace vx
