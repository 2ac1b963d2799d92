/*
 * Keeps a byte array and its Base64 text side by side and moves them between columns, files, text
 * and image consumers. SetBlobField, SetBytes and LoadFromFile all end in Guarda, which compresses
 * on request and then replaces both halves; ToStringBytes fills them from a text instead.
 * ToPicture and ToBitmap work on the stored bytes, so their compression flag has to match the one
 * used at loading.
 */
#include "framework/TBlob.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "framework/Base64.h"
#include "framework/IvxCampo.h"
#include "framework/ZLibCore.h"

namespace vx {

void TBlob::Guarda(std::vector<uint8_t> bytes, bool ACompression) {
  // Compression comes before encoding, so the text and the bytes both describe the compressed
  // content.
  if (ACompression) bytes = ZLibCore::Compress(bytes, -1, ZLibCore::kZLib);
  FBase64String = Base64::EncodeLines(bytes);
  FBase64Bytes = std::move(bytes);
}

void TBlob::SetBlobField(const IvxCampo* Value, bool ACompression) {
  if (Value == nullptr || !Value->IsBlob())
    throw std::invalid_argument("Column [" + (Value ? Value->Nome() : std::string()) + "] must have blob value");
  std::vector<uint8_t> bytes = Value->AsBytes();
  Guarda(std::move(bytes), ACompression);
  // Set last, so a failed read keeps the former field. The pointer is not owned, and the field
  // must outlive its use through BlobField.
  FBlobField = Value;
}

void TBlob::SetBytes(std::vector<uint8_t> Value) { Guarda(std::move(Value), false); }

std::string TBlob::ToBytesString() const { return Base64::EncodeLines(FBase64Bytes); }

bool TBlob::ToStringBytes(const std::string& AString) {
  try {
    FBase64Bytes = Base64::Decode(AString);
  } catch (const std::invalid_argument&) {
    FBase64Bytes.clear();
  }
  FBase64String = AString;
  // The result is true for undecodable text as well; only the empty byte array shows that nothing
  // was decoded.
  return true;
}

TImageKind TBlob::KindOf(const std::vector<uint8_t>& b) {
  // The EMF test below reads bytes 40 to 43, so 44 bytes are the minimum for the whole chain;
  // shorter content has no kind.
  if (b.size() < 44) return TImageKind::None;
  if (b[0] == 0x49 && b[1] == 0x49) return (b[2] == 0x2A && b[3] == 0x00) ? TImageKind::Tiff : TImageKind::None;
  if (b[0] == 'B' && b[1] == 'M') return TImageKind::Bitmap;
  if (b[0] == 'M' && b[1] == 'M') return (b[2] == 0x00 && b[3] == 0x2A) ? TImageKind::Tiff : TImageKind::None;
  if (b[0] == 0xFF && b[1] == 0xD8) return TImageKind::Jpeg;
  static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (std::memcmp(b.data(), png, 8) == 0) return TImageKind::Png;
  if (b[0] == 0xD7 && b[1] == 0xCD && b[2] == 0xC6 && b[3] == 0x9A) return TImageKind::Metafile;
  // Joins four bytes, lowest first: 01 00 00 00 gives 1. The signature at offset 40 must match as
  // well, since a leading 1 alone says little.
  uint32_t first = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
  if (first == 1 && std::memcmp(b.data() + 40, " EMF", 4) == 0) return TImageKind::Metafile;
  if (b[0] == 'G' && b[1] == 'I' && b[2] == 'F') return TImageKind::Gif;
  // The loosest test, hence last: only bytes 2 and 3 count, so 00 00 01 00 gives 1 and is taken
  // for an icon.
  if ((b[2] | (b[3] << 8)) == 1) return TImageKind::Icon;
  return TImageKind::None;
}

void TBlob::ToPicture(TPictureData& APicture, bool ACompression) const {
  if (FBase64Bytes.empty()) {
    APicture = TPictureData{};
    return;
  }
  // Decompression has to precede KindOf, because a zlib stream does not start with the image's
  // signature. APicture is written only after both succeed.
  std::vector<uint8_t> bytes = ACompression ? ZLibCore::Decompress(FBase64Bytes, ZLibCore::kZLib) : FBase64Bytes;
  TImageKind kind = KindOf(bytes);
  if (kind == TImageKind::None) throw std::runtime_error("Invalid image");
  APicture.Kind = kind;
  APicture.Bytes = std::move(bytes);
}

void TBlob::ToBitmap(std::vector<uint8_t>& ABitmap, bool ACompression) const {
  // Answered before decompressing, since an empty array is not a zlib stream.
  if (FBase64Bytes.empty()) {
    ABitmap.clear();
    return;
  }
  ABitmap = ACompression ? ZLibCore::Decompress(FBase64Bytes, ZLibCore::kZLib) : FBase64Bytes;
}

void TBlob::LoadFromFile(const std::string& AFileName, bool ACompression) {
  std::ifstream in(AFileName, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file \"" + AFileName + "\"");
  // The extra parentheses keep this from being parsed as a function declaration. The content is
  // read in full before Guarda replaces the old value.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("Cannot read file \"" + AFileName + "\"");
  Guarda(std::move(bytes), ACompression);
}

void TBlob::SaveToFile(const std::string& FileName) const {
  std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("Cannot create file \"" + FileName + "\"");
  out.write(reinterpret_cast<const char*>(FBase64Bytes.data()), static_cast<std::streamsize>(FBase64Bytes.size()));
  if (!out) throw std::runtime_error("Cannot write file \"" + FileName + "\"");
}

std::string BlobFieldToBase64(const IvxCampo* field) {
  try {
    if (field == nullptr || !field->IsBlob() || field->IsNull()) return {};
    std::vector<uint8_t> b = field->AsBytes();
    if (b.empty()) return {};
    // Encode gives one unbroken line, so this text differs from the ToString of a TBlob loaded
    // from the same column.
    return Base64::Encode(b);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace vx
