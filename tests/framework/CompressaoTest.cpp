/*
 * Checks the chained compression calls: an operation picks a direction, then an algorithm, and a
 * source such as Text, File or Stream runs it and yields a ZLibResult. A compressed result offers
 * raw bytes through Stream and their Base64 form through ToString, and decompressing with Text
 * takes that Base64 form back. Failures raise EZLibException, whose Hint and EncodingFail tell a
 * text that cannot be encoded or decoded from data the algorithm cannot read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/Base64.h"
#include "framework/ZLibFramework.h"

using namespace vx;

TEST(Compressao, GzipBase64Text) {
  std::string texto = "Relatório de conhecimentos: ação, pão, ç";
  ZLibResult r = NewZLibOperation()->Compress()->GZip()->Level(TZLibCompressionLevelType::Max)->Text(texto);
  std::string b64 = r->ToString();
  // "H4sI" is the Base64 form of the bytes 1F 8B 08, which open a gzip stream that uses deflate.
  EXPECT_EQ(b64.substr(0, 4), "H4sI");
  EXPECT_EQ(b64.find_first_of("\r\n"), std::string::npos);
  std::vector<uint8_t> gz = Base64::Decode(b64);
  // Stops the test before the indexing below; a gzip header alone takes 10 bytes.
  ASSERT_GT(gz.size(), 10u);
  EXPECT_EQ(gz[0], 0x1F);
  EXPECT_EQ(gz[1], 0x8B);
  EXPECT_EQ(gz[8], 2);  // gzip header flag of the maximum level
  EXPECT_EQ(r->Operation(), TZLibOperationType::Compress);
  EXPECT_EQ(r->Algorithm(), TZLibAlgorithmType::GZip);
  EXPECT_EQ(r->Mode(), TZLibModeType::Base64);
  EXPECT_EQ(NewZLibOperation()->Decompress()->GZip()->Text(b64)->ToString(), texto);
}

TEST(Compressao, Md5OfInputAndOutput) {
  ZLibResult r = NewZLibOperation()->Compress()->GZip()->Text("");
  // This is the MD5 of zero bytes: an empty text is hashed and compressed like any other, not
  // refused.
  EXPECT_EQ(r->MD5Input(), "d41d8cd98f00b204e9800998ecf8427e");
  const auto& out = r->Stream();
  // The result hash covers the raw compressed bytes, not their Base64 text.
  EXPECT_EQ(r->MD5Result(), MD5Hex(out.data(), out.size()));
  EXPECT_EQ(NewZLibOperation()->Decompress()->GZip()->Text(r->ToString())->ToString(), "");
}

TEST(Compressao, DeflateRoundTripAndWrongAlgorithm) {
  std::string b64 = NewZLibOperation()->Compress()->Deflate()->Text("abc abc abc")->ToString();
  EXPECT_EQ(NewZLibOperation()->Decompress()->Deflate()->Text(b64)->ToString(), "abc abc abc");
  std::string gz = NewZLibOperation()->Compress()->GZip()->Text("abc")->ToString();
  try {
    (void)NewZLibOperation()->Decompress()->Deflate()->Text(gz);
    // Reached when nothing was thrown; FAIL also returns from the test.
    FAIL();
  } catch (const EZLibException& e) {
    EXPECT_EQ(e.Hint,
              "Verificar se o valor passado no parâmetro para ser descompactado foi compactado utilizando o algoritimo "
              "\"Deflate\".");
    // The text is good Base64, so decoding works and the failure belongs to the algorithm, not to
    // the encoding.
    EXPECT_FALSE(e.EncodingFail);
    std::string s = e.ToString();
    EXPECT_EQ(s.rfind("Mode: Base64\r\nOperation: Decompress\r\nAlgorithm: Deflate\r\nEncoding Fail: False\r\nMessage: ",
                      0),
              0u)
        << s;
    // The 8 characters are "\r\nHint: ", so the hint must be the very last part of the text.
    EXPECT_EQ(s.substr(s.size() - e.Hint.size() - 8), "\r\nHint: " + e.Hint);
  }
}

TEST(Compressao, DecodeAndEncodingFailures) {
  try {
    (void)NewZLibOperation()->Decompress()->GZip()->Text("{\"a\":1}");
    FAIL();
  } catch (const EZLibException& e) {
    EXPECT_EQ(e.Hint, "Verificar se o valor passado no parâmetro está codificado para ser decoficado.");
    // Braces and quotes are outside the Base64 alphabet, so this fails before any decompression.
    EXPECT_TRUE(e.EncodingFail);
  }
  try {
    (void)NewZLibOperation()->Compress()->GZip()->Text("preço €", TZLibEncoding::ANSI);
    FAIL();
  } catch (const EZLibException& e) {
    EXPECT_EQ(e.Hint, "Verificar se o valor passado no parâmetro pode ser condificado.");
    // ANSI here has no place for the euro sign, though it takes ç and ã below; the text is
    // refused, not written with a substitute.
    EXPECT_TRUE(e.EncodingFail);
  }
  std::string latin = NewZLibOperation()->Compress()->GZip()->Text("ação", TZLibEncoding::ANSI)->ToString();
  ZLibResult r = NewZLibOperation()->Decompress()->GZip()->Text(latin);
  EXPECT_EQ(r->Stream().size(), 4u);  // one byte per character
  EXPECT_EQ(r->ToString(TZLibEncoding::ANSI), "ação");
  EXPECT_THROW((void)r->ToString(), EZLibException);  // those bytes are no UTF-8
}

TEST(Compressao, LevelIsKeptByTheMethodsObject) {
  std::string texto(20000, 'a');
  auto op = NewZLibOperation();
  auto metodos = op->Compress()->Deflate();
  // Run before Level is called, this gives the size at the starting level; 20000 equal letters
  // shrink to very little.
  size_t maximo = metodos->Text(texto)->Stream().size();
  metodos->Level(TZLibCompressionLevelType::None);
  // A new chain from the same operation still sees the None level set through metodos, so the
  // level outlives one call chain. Stored uncompressed, the text keeps its 20000 bytes.
  size_t nenhum = op->Compress()->Deflate()->Text(texto)->Stream().size();
  EXPECT_GT(nenhum, maximo * 10);
  EXPECT_EQ(op->Compress()->End(), op);
}

TEST(Compressao, FilesAndStreams) {
  std::filesystem::create_directories(FX_TEST_TMP);
  std::string arquivo = std::string(FX_TEST_TMP) + "/compressao.b64";
  std::string cru = std::string(FX_TEST_TMP) + "/compressao.raw";
  ZLibResult r = NewZLibOperation()->Compress()->GZip()->TextToFile("conteúdo", arquivo);
  r->SaveToFile(arquivo);
  ZLibResult d = NewZLibOperation()->Decompress()->GZip()->Text(r->ToString());
  EXPECT_EQ(d->ToString(), "conteúdo");
  // Files and streams given to decompression hold raw compressed bytes.
  std::vector<uint8_t> bytes = Base64::Decode(r->ToString());
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before File reads it.
  std::ofstream(cru, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  EXPECT_EQ(NewZLibOperation()->Decompress()->GZip()->File(cru)->ToString(), "conteúdo");
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  in.get();  // streams are read from their start
  EXPECT_EQ(NewZLibOperation()->Decompress()->GZip()->Stream(in)->ToString(), "conteúdo");
  EXPECT_THROW((void)NewZLibOperation()->Compress()->GZip()->File(std::string(FX_TEST_TMP) + "/nao-existe"),
               std::runtime_error);
}
