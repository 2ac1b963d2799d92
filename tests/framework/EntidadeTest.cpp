/*
 * Checks that entities and lists come back unchanged from gzip text and from files, mostly by
 * comparing their JSON. SaveToFile cleans the given name, adds a date and minute, writes into the
 * folder of ArquivoDatado and returns the bare file name, so the tests join it with Pasta() before
 * reading. The tests delete what they save there; hand-written input files go under FX_TEST_TMP.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "EntidadesTeste.h"
#include "framework/ArquivoDatado.h"
#include "framework/TFormatSettings.h"
#include "framework/TextoHelper.h"

using namespace vx;
using namespace teste;

namespace {
// Binary mode keeps line ends as stored, so the "\r\n" check holds on any platform. A file that
// cannot be opened reads as an empty text.
std::string Conteudo(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The dated name for "now"; accepts a minute turning over during the call.
bool NomeDeAgora(const std::string& nome, const std::string& obtido, double antes, double depois) {
  // Names carry no seconds, so a save between the two clock readings matches one of them unless
  // the minute changes more than once.
  return obtido == ArquivoDatado::NomeArquivo(nome, antes) || obtido == ArquivoDatado::NomeArquivo(nome, depois);
}
}  // namespace

TEST(Entidade, GzipRoundTrip) {
  TTodos t;
  t.Inteiro = 42;
  t.Texto = "Conhecimento ç ã";
  t.NData = TDate::Encode(2026, 3, 5);
  std::string z = t.ToGzip();
  EXPECT_EQ(z.substr(0, 4), "H4sI");
  TTodos lido;
  lido.ParseGzip(z);
  EXPECT_EQ(lido.ToJSON(), t.ToJSON());
  TTodos plano;
  plano.ParseGzip(R"({"inteiro":3})");  // plain JSON is accepted as it is
  EXPECT_EQ(plano.Inteiro, 3);
  // Blank text is no error and changes nothing, so the 3 read just before stays.
  plano.ParseGzip("   ");
  EXPECT_EQ(plano.Inteiro, 3);
}

TEST(Entidade, ListGzipAndParse) {
  TvxEntidadeLista<TFilho> l;
  l.Add().Nome = "um";
  l.Add().Nome = "dois";
  // ParseJson is given plain JSON, so the gzip and Base64 layers are taken off first.
  auto lido = TvxEntidadeLista<TFilho>::ParseJson(GzipBase64ToText(l.ToGzip()));
  ASSERT_NE(lido, nullptr);
  ASSERT_EQ(lido->Count(), 2u);
  EXPECT_EQ((*lido)[1].Nome, "dois");
}

TEST(Entidade, DatedFileName) {
  double t = TDayCount::EncodeDate(2026, 2, 1) + TDayCount::EncodeTime(9, 5, 0);
  EXPECT_EQ(ArquivoDatado::NomeArquivo("x", t), "x_01_02_2026-09_05.json");
  t = TDayCount::EncodeDate(2026, 3, 5) + TDayCount::EncodeTime(14, 7, 59);
  // Seconds are dropped, not rounded: 14:07:59 still gives 14_07.
  EXPECT_EQ(ArquivoDatado::NomeArquivo("cte", t), "cte_05_03_2026-14_07.json");
  struct Case { const char* in; const char* out; } nomes[] = {
      {"cte", "cte"}, {"../../etc/passwd", "______etc_passwd"}, {"a b/c\\d", "a_b_c_d"}, {".oculto", "_oculto"},
      {"ação", "a____o"}};
  // Replacement works byte by byte: the six characters of "../../" become six underscores, and ç
  // and ã, two UTF-8 bytes each, become four.
  for (const auto& c : nomes) EXPECT_EQ(ArquivoDatado::NomeSeguro(c.in), c.out) << c.in;
}

TEST(Entidade, SaveAndLoadFileInTheDataFolder) {
  TTodos t;
  t.Inteiro = 7;
  t.Texto = "linha ç";
  double antes = TDayCount::Now();
  std::string nome = t.SaveToFile("fw_teste_entidade");
  double depois = TDayCount::Now();
  EXPECT_TRUE(NomeDeAgora("fw_teste_entidade", nome, antes, depois)) << nome;
  std::filesystem::path caminho = std::filesystem::path(ArquivoDatado::Pasta()) / nome;
  ASSERT_TRUE(std::filesystem::exists(caminho));
  // The file holds the plain JSON followed by one line end.
  EXPECT_EQ(Conteudo(caminho), t.ToJSON() + "\r\n");
  TTodos lido;
  lido.LoadFromFile(caminho.string());
  EXPECT_EQ(lido.ToJSON(), t.ToJSON());
  std::filesystem::remove(caminho);

  // A name that tries to leave the folder stays in it.
  std::string fora = t.SaveToFile("../fw_teste_fora");
  EXPECT_EQ(fora.find('/'), std::string::npos);
  std::filesystem::path p2 = std::filesystem::path(ArquivoDatado::Pasta()) / fora;
  EXPECT_TRUE(std::filesystem::exists(p2));
  std::filesystem::remove(p2);
}

TEST(Entidade, ListFileAndMultiLineFiles) {
  TvxEntidadeLista<TFilho> l;
  l.Add().Codigo = 1;
  std::string nome = l.SaveToFile("fw_teste_lista");
  std::filesystem::path caminho = std::filesystem::path(ArquivoDatado::Pasta()) / nome;
  auto lida = TvxEntidadeLista<TFilho>::LoadFromFile(caminho.string());
  // Removed before the assertions, so a failed ASSERT leaves no file behind.
  std::filesystem::remove(caminho);
  ASSERT_NE(lida, nullptr);
  EXPECT_EQ(lida->Count(), 1u);

  // Files written by other tools: a byte-order mark and several lines.
  std::filesystem::create_directories(FX_TEST_TMP);
  std::string outro = std::string(FX_TEST_TMP) + "/outro.json";
  std::ofstream(outro, std::ios::binary) << "\xEF\xBB\xBF{\n  \"codigo\": 5,\n  \"nome\": \"x\"\n}\n";
  TFilho f;
  f.LoadFromFile(outro);
  EXPECT_EQ(f.Codigo, 5);
  EXPECT_EQ(f.Nome, "x");
  EXPECT_THROW(f.LoadFromFile(std::string(FX_TEST_TMP) + "/nao-existe.json"), std::runtime_error);

  // UTF-16 with a lone surrogate: read as the replacement character, never as
  // bytes that are not UTF-8.
  const char16_t texto[] = u"{\"codigo\": 6, \"nome\": \"a\xD800" u"b\"}";
  // FF FE marks UTF-16 with the low byte first, the order the loop below writes: "a" becomes 61 00
  // and the lone surrogate 00 D8.
  std::string bytes = "\xFF\xFE";
  // The view ends at the terminating zero, which therefore stays out of the file.
  for (char16_t u : std::u16string_view(texto)) {
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>(u >> 8));
  }
  std::ofstream(outro, std::ios::binary | std::ios::trunc) << bytes;
  TFilho g;
  g.LoadFromFile(outro);
  EXPECT_EQ(g.Codigo, 6);
  // EF BF BD is U+FFFD in UTF-8. The literal is split because a "b" right after \xBD would be read
  // as another hex digit.
  EXPECT_EQ(g.Nome, "a\xEF\xBF\xBD" "b");
}
