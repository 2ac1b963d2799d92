/*
 * Exercises TBlob, which holds binary data and exchanges it as bytes, Base64 text, files, pictures
 * and database fields. Data enters through SetBytes, ToStringBytes, LoadFromFile or SetBlobField
 * and is read back in another form. Compression happens when a file is loaded, and the stored
 * bytes stay compressed until a reader asks for them to be expanded. File tests write under
 * FX_TEST_TMP, and CampoMemoria stands in for a database column.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "CampoMemoria.h"
#include "framework/TBlob.h"
#include "framework/ZLibCore.h"

using namespace vx;

TEST(TBlob, EmptyValue) {
  TBlob b;
  EXPECT_EQ(b.ToSize(), 0);
  EXPECT_EQ(b.ToString(), "");
  EXPECT_EQ(b.ToBytesString(), "");
  // The picture starts filled so that the test proves an empty blob resets it, without raising the
  // error for an invalid image.
  TPictureData pic{TImageKind::Png, {1, 2}};
  b.ToPicture(pic, false);
  EXPECT_EQ(pic.Kind, TImageKind::None);
  EXPECT_TRUE(pic.Bytes.empty());
}

TEST(TBlob, Base64LineBreaks) {
  // A line holds 57 bytes as 76 characters, and the CRLF is added as soon as it is full, even at
  // the very end. So 57 bytes give 78 characters, 58 give 76 + 2 + 4 = 82, and 114 give 156.
  struct Case { size_t bytes; size_t length; bool endsCrLf; } cases[] = {
      {3, 4, false}, {57, 78, true}, {58, 82, false}, {114, 156, true}};
  for (const auto& c : cases) {
    TBlob b;
    b.SetBytes(std::vector<uint8_t>(c.bytes, 'x'));
    const std::string& s = b.ToString();
    EXPECT_EQ(s.size(), c.length) << c.bytes;
    // The size is tested first because the subtraction is unsigned and would wrap on a shorter
    // text, making substr throw.
    EXPECT_EQ(s.size() >= 2 && s.substr(s.size() - 2) == "\r\n", c.endsCrLf) << c.bytes;
    if (c.bytes == 58) {
      EXPECT_EQ(s.substr(76, 2), "\r\n");
    }
  }
  TBlob abc;
  abc.SetBytes({'a', 'b', 'c'});
  EXPECT_EQ(abc.ToString(), "YWJj");
}

TEST(TBlob, ToStringBytesKeepsTextAsGiven) {
  TBlob b;
  EXPECT_TRUE(b.ToStringBytes("YWJj"));
  EXPECT_EQ(b.ToBytes(), (std::vector<uint8_t>{'a', 'b', 'c'}));
  EXPECT_EQ(b.ToString(), "YWJj");
  EXPECT_EQ(b.ToBytesString(), "YWJj");
  // Text with the line breaks of a long value decodes too.
  TBlob longo;
  // 100 bytes exceed the 57 of one line, so the text carries a break in its middle.
  longo.SetBytes(std::vector<uint8_t>(100, 7));
  TBlob lido;
  lido.ToStringBytes(longo.ToString());
  EXPECT_EQ(lido.ToBytes(), longo.ToBytes());
}

TEST(TBlob, CompressedFileRoundTripKeepsCompressedBytes) {
  std::filesystem::create_directories(FX_TEST_TMP);
  std::string origem = std::string(FX_TEST_TMP) + "/blob_origem.bin";
  std::string destino = std::string(FX_TEST_TMP) + "/blob_destino.bin";
  std::string conteudo(5000, 'z');
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // loaded.
  std::ofstream(origem, std::ios::binary) << conteudo;
  TBlob b;
  b.LoadFromFile(origem, true);
  EXPECT_LT(b.ToSize(), 5000);
  b.SaveToFile(destino);
  std::ifstream in(destino, std::ios::binary);
  // The extra parentheses keep this from being read as a function declaration.
  std::vector<uint8_t> gravado((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Saving writes the bytes as stored and does not expand them; a reader of the file has to do
  // that, as the next check does.
  EXPECT_EQ(gravado, b.ToBytes());
  EXPECT_EQ(ZLibCore::Decompress(gravado, ZLibCore::kZLib), std::vector<uint8_t>(conteudo.begin(), conteudo.end()));
}

TEST(TBlob, ImageKinds) {
  // Pads a short signature with zeros to 64 bytes, so that a row fails or passes by its signature.
  // The last row passes 43 to test the length limit instead.
  auto com = [](std::vector<uint8_t> head, size_t size = 64) {
    head.resize(size, 0);
    return head;
  };
  std::vector<uint8_t> emf(64, 0);
  emf[0] = 1;
  // This kind is recognised by a mark at offsets 40 to 43, beyond what the padding helper can set
  // from a short head.
  emf[40] = ' '; emf[41] = 'E'; emf[42] = 'M'; emf[43] = 'F';
  struct Case { std::vector<uint8_t> bytes; TImageKind kind; } cases[] = {
      {com({'B', 'M'}), TImageKind::Bitmap},
      {com({0xFF, 0xD8}), TImageKind::Jpeg},
      {com({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}), TImageKind::Png},
      {com({'G', 'I', 'F', '8'}), TImageKind::Gif},
      {com({'I', 'I', 0x2A, 0}), TImageKind::Tiff},
      {com({'I', 'I', 0x2B, 0}), TImageKind::None},
      {com({'M', 'M', 0, 0x2A}), TImageKind::Tiff},
      {com({0xD7, 0xCD, 0xC6, 0x9A}), TImageKind::Metafile},
      {emf, TImageKind::Metafile},
      {com({0, 0, 1, 0}), TImageKind::Icon},
      {com({'B', 'M'}, 43), TImageKind::None},  // 43 bytes are never an image
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(TBlob::KindOf(cases[i].bytes), cases[i].kind) << i;
}

TEST(TBlob, PictureStoredCompressed) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  png.resize(200, 0);
  std::string path = std::string(FX_TEST_TMP) + "/blob_img.png";
  std::filesystem::create_directories(FX_TEST_TMP);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  TBlob b;
  b.LoadFromFile(path, true);
  TPictureData pic;
  // With true the stored bytes are expanded before the kind is determined, so the original PNG
  // bytes come back.
  b.ToPicture(pic, true);
  EXPECT_EQ(pic.Kind, TImageKind::Png);
  EXPECT_EQ(pic.Bytes, png);
  // The zlib header matches no kind.
  try {
    b.ToPicture(pic, false);
    FAIL() << "expected Invalid image";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Invalid image");
  }
}

TEST(TBlob, BlobField) {
  CampoMemoria texto("nome", TFieldType::ftString, TVariant("x"));
  TBlob b;
  b.SetBytes({1});
  try {
    b.SetBlobField(&texto, false);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Column [nome] must have blob value");
  }
  // A refused field leaves the earlier content untouched.
  EXPECT_EQ(b.ToBytes(), std::vector<uint8_t>{1});
  CampoMemoria foto("foto", TFieldType::ftBlob, TVariant(TVariant::Bytes{'a', 'b', 'c'}));
  b.SetBlobField(&foto, false);
  EXPECT_EQ(b.ToString(), "YWJj");
  // The blob returns the same address it was given; the field itself remains a local object of the
  // test.
  EXPECT_EQ(b.BlobField(), &foto);

  CampoMemoria nulo("foto", TFieldType::ftBlob, TVariant::Null());
  CampoMemoria vazio("foto", TFieldType::ftBlob, TVariant(TVariant::Bytes{}));
  EXPECT_EQ(BlobFieldToBase64(&nulo), "");
  EXPECT_EQ(BlobFieldToBase64(&vazio), "");
  // A column that is not a blob gives empty text here, just like null and empty content, whereas
  // SetBlobField throws for it.
  EXPECT_EQ(BlobFieldToBase64(&texto), "");
  std::vector<uint8_t> longo(100, 9);
  CampoMemoria grande("foto", TFieldType::ftBlob, TVariant(longo));
  // The 100 bytes become 136 characters without a break, unlike the text from TBlob::ToString.
  EXPECT_EQ(BlobFieldToBase64(&grande).find('\r'), std::string::npos);  // one line
}
