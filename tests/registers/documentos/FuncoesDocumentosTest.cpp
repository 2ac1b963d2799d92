// The CPF/CNPJ helpers: cleaning, which of the two a text is, validation with
// the checker's message, and the field check that writes the mask only while
// the row is being edited.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/MemDataSet.h"
#include "registers/documentos/TFuncoesDocumentos.h"

namespace {

using registers::TFuncoesDocumentos;

TEST(FuncoesDocumentosTest, CleaningKeepsAsciiLettersAndDigitsInOrder) {
  struct Caso {
    const char *texto, *letrasNumeros, *numeros;
  } casos[] = {
      {"ab-12.cD 9ção", "AB12CD9O", "129"},
      // Accented letters and digits of other scripts (full-width, Arabic-Indic) go.
      {"1\uFF12 3\u0663-É", "13", "13"},
      {"", "", ""},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(TFuncoesDocumentos::SomenteLetrasNumerosMaiusculas(c.texto), c.letrasNumeros) << c.texto;
    EXPECT_EQ(TFuncoesDocumentos::SomenteNumeros(c.texto), c.numeros) << c.texto;
  }
}

TEST(FuncoesDocumentosTest, ValidationAndMasks) {
  struct Caso {
    const char* texto;
    bool valido;
    const char* formatado;  // FormataCPFCNPJ
  } casos[] = {
      {"111.444.777-35", true, "111.444.777-35"},
      {"11144477735", true, "111.444.777-35"},
      {"111.444.777-36", false, "111.444.777-36"},
      {"11.222.333/0001-81", true, "11.222.333/0001-81"},
      {"11222333000181", true, "11.222.333/0001-81"},
      {"11.222.333/0001-82", false, "11.222.333/0001-82"},
      // Alphanumeric CNPJ, in any case.
      {"12.ABC.345/01DE-35", true, "12.ABC.345/01DE-35"},
      {"12ABC34501DE35", true, "12.ABC.345/01DE-35"},
      {"12.abc.345/01de-35", true, "12.ABC.345/01DE-35"},
      {"12ABC34501DE36", false, "12.ABC.345/01DE-36"},
      // 12 and 13 characters are a CNPJ, and a wrong one; left as they stand.
      {"112223330001", false, "112223330001"},
      {"1122233300018", false, "1122233300018"},
      // Empty counts as a CPF.
      {"", false, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const std::string erro = TFuncoesDocumentos::ValidaCPFCNPJ(c.texto);
    EXPECT_EQ(erro.empty(), c.valido) << erro;
    EXPECT_EQ(TFuncoesDocumentos::FormataCPFCNPJ(c.texto), c.formatado);
  }
  EXPECT_EQ(TFuncoesDocumentos::ValidaCPFCNPJ(""), TFuncoesDocumentos::ValidaCPF(""));
  EXPECT_NE(TFuncoesDocumentos::ValidaCPF(""), "");
  EXPECT_EQ(TFuncoesDocumentos::ValidaCPF("111.444.777-35"), "");
  EXPECT_NE(TFuncoesDocumentos::ValidaCNPJ("111.444.777-35"), "") << "a CPF is no CNPJ";
  EXPECT_EQ(TFuncoesDocumentos::ValidaCNPJ("12.abc.345/01de-35"), "");
  EXPECT_EQ(TFuncoesDocumentos::FormataCPF("111 444 777 35"), "111.444.777-35");
  EXPECT_EQ(TFuncoesDocumentos::FormataCNPJ("12abc34501de35"), "12.ABC.345/01DE-35");
  EXPECT_TRUE(TFuncoesDocumentos::EhCNPJ("123456789012"));
  EXPECT_FALSE(TFuncoesDocumentos::EhCNPJ("12345678901"));
}

TEST(FuncoesDocumentosTest, FieldCheckWritesTheMaskOnlyWhileEditing) {
  testsupport::ProgramaTemporario programa("documentos");
  platform::dataset::MemDataSet d;
  d.AddColumn("cnpjcpf", platform::db::FieldType::String, 20);
  d.AddRow({platform::db::Value("11144477735")});
  d.Open();
  auto& campo = d.FieldByName("cnpjcpf");
  EXPECT_TRUE(TFuncoesDocumentos::ValidaDocumentoCampo(campo));
  EXPECT_EQ(campo.AsString(), "11144477735") << "browsing: nothing changes";
  d.Edit();
  EXPECT_TRUE(TFuncoesDocumentos::ValidaDocumentoCampo(campo));
  EXPECT_EQ(campo.AsString(), "111.444.777-35");
  campo.SetValue(platform::db::Value("11144477736"));
  EXPECT_FALSE(TFuncoesDocumentos::ValidaDocumentoCampo(campo));
  EXPECT_EQ(campo.AsString(), "11144477736") << "kept as typed";
  EXPECT_EQ(programa.alerta.Mensagens().size(), 1u);
}

}  // namespace
