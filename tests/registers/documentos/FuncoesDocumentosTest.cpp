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
  EXPECT_EQ(TFuncoesDocumentos::SomenteLetrasNumerosMaiusculas("ab-12.cD 9ção"), "AB12CD9O");
  EXPECT_EQ(TFuncoesDocumentos::SomenteNumeros("ab-12.cD 9ção"), "129");
}

TEST(FuncoesDocumentosTest, ValidationAndMasks) {
  struct Caso {
    const char* texto;
    bool valido;
    const char* mascara;
  } casos[] = {
      {"111.444.777-35", true, "111.444.777-35"},
      {"11144477735", true, "111.444.777-35"},
      {"11144477736", false, ""},
      {"11.222.333/0001-81", true, "11.222.333/0001-81"},
      {"11222333000181", true, "11.222.333/0001-81"},
      {"112223330001", false, ""},   // 12 characters: a CNPJ, and a wrong one
      {"1122233300018", false, ""},  // 13
      {"", false, ""},               // an empty text counts as a CPF
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const std::string erro = TFuncoesDocumentos::ValidaCPFCNPJ(c.texto);
    EXPECT_EQ(erro.empty(), c.valido) << erro;
    if (c.valido) EXPECT_EQ(TFuncoesDocumentos::FormataCPFCNPJ(c.texto), c.mascara);
  }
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
