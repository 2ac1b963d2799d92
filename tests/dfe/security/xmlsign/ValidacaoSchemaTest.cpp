/*
 * Checks schema validation against an independent judge: xmllint runs on the same document and
 * schema, and both the verdict and the error lines have to agree. A signed sample serves as the
 * accepted document and a damaged copy of it as the refused one. A second test covers schemas and
 * documents that cannot be used, where some failures throw and others come back as false with a
 * message. The tests work on the fixture's ssl_ object and need the xmllint program to be
 * installed.
 */
#include <gtest/gtest.h>

#include "SecurityFixture.h"
#include "XmlTeste.h"

using namespace dfe;
using fxtest::MensagemDe;

namespace {

class ValidacaoSchemaTest : public fxtest::SecurityFixture {
 protected:
  // The base set-up goes first; the certificate settings that follow are in place before Assinar
  // is called.
  void SetUp() override {
    SecurityFixture::SetUp();
    ssl_.SetNumeroSerie("8F1A2B3C4D5E6F70");
    ssl_.SetSenha("1234");
  }
  // xmllint's verdict and its error lines for the same document and schema.
  static std::pair<bool, std::vector<std::string>> Xmllint(const std::string& xml, const std::string& schema) {
    const std::string arq = fxtest::Gravar("validar.xml", xml);
    int rc = 0;
    // xmllint reports on the error stream, hence the redirection into the captured output. The
    // paths stand between single quotes, so they must not contain one.
    const std::string saida =
        fxtest::RunCapture("xmllint --noout --nonet --schema '" + schema + "' '" + arq + "' 2>&1", &rc);
    std::vector<std::string> erros;
    size_t i = 0;
    while (i < saida.size()) {
      size_t f = saida.find('\n', i);
      if (f == std::string::npos) f = saida.size();
      const std::string linha = saida.substr(i, f - i);
      const size_t p = linha.find("Schemas validity error : ");
      // 25 is the length of the marker searched for, so just the message text is kept. Lines
      // without the marker, such as the closing verdict, are skipped.
      if (p != std::string::npos) erros.push_back(linha.substr(p + 25));
      i = f + 1;
    }
    return {rc == 0, erros};
  }
  // Splits at CR LF. A final CR LF adds no empty entry, and an empty message gives an empty list.
  static std::vector<std::string> Linhas(const std::string& msg) {
    std::vector<std::string> r;
    size_t i = 0;
    while (i < msg.size()) {
      size_t f = msg.find("\r\n", i);
      if (f == std::string::npos) f = msg.size();
      r.push_back(msg.substr(i, f - i));
      i = f + 2;
    }
    return r;
  }
};

}  // namespace

TEST_F(ValidacaoSchemaTest, VerdictsAndEveryErrorAsXmllintGivesThem) {
  const std::string schema = fxtest::PastaSchemas() + "cte_v4.00.xsd";
  const std::string valido = ssl_.Assinar(fxtest::Amostra("09_CTe_v400_aereo_unsigned_BrazilFiscalReport.xml"), "CTe", "infCte");
  // Four separate damages: another state code, a number one digit short, a missing element and a
  // code one digit too long. They are made after signing, which does not matter here because a
  // schema check does not verify digests.
  std::string quebrado = fxtest::TrocarPrimeira(valido, "<cUF>35</cUF>", "<cUF>01</cUF>");
  quebrado = fxtest::TrocarPrimeira(quebrado, "<cCT>57000111</cCT>", "<cCT>5700011</cCT>");
  quebrado = fxtest::TrocarPrimeira(quebrado, "<natOp>Venda</natOp>", "");
  quebrado = fxtest::TrocarPrimeira(quebrado, "<CFOP>5352</CFOP>", "<CFOP>53520</CFOP>");

  for (const std::string& xml : {valido, quebrado}) {
    const auto [verdito, errosXmllint] = Xmllint(xml, schema);
    std::string msg;
    EXPECT_EQ(ssl_.Validar(xml, schema, msg), verdito);
    if (verdito) {
      EXPECT_EQ(msg, "");
      continue;
    }
    const auto linhas = Linhas(msg);
    // Has to stop the test on a mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(linhas.size(), errosXmllint.size()) << msg;
    // TrocarPrimeira changes nothing when its text is absent, so this also notices a sample that
    // no longer contains the replaced pieces.
    ASSERT_GE(linhas.size(), 3u);
    for (size_t i = 0; i < linhas.size(); ++i) {
      // rfind with position 0 can match only at the start, which makes it a prefix test.
      EXPECT_EQ(linhas[i].rfind(" --> 18", 0), 0u) << linhas[i];  // libxml2's schema error codes
      EXPECT_NE(linhas[i].find(errosXmllint[i]), std::string::npos) << linhas[i] << " | " << errosXmllint[i];
    }
  }
}

TEST_F(ValidacaoSchemaTest, SchemaFilesAndDocumentsThatCannotBeRead) {
  std::string msg;
  // The file is found whatever the letter case of the name asked for.
  EXPECT_FALSE(ssl_.Validar("<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"/>",
                            fxtest::PastaSchemas() + "CTE_V4.00.XSD", msg));
  // This prefix shows that the schema was opened and the bare root refused by it; a schema that is
  // not found throws instead, as the cases below show.
  EXPECT_EQ(msg.rfind(" --> ", 0), 0u) << msg;
  EXPECT_EQ(MensagemDe([&] { (void)ssl_.Validar("<a/>", "", msg); }), "Arquivo de Schema não especificado");
  const std::string falta = fxtest::PastaSchemas() + "naoexiste_v4.00.xsd";
  EXPECT_EQ(MensagemDe([&] { (void)ssl_.Validar("<a/>", falta, msg); }), "Arquivo \r\n" + falta + "\r\nNão encontrado");
  // From here on the failures do not throw: the call returns false and the message tells a
  // malformed document from a schema that does not compile.
  EXPECT_FALSE(ssl_.Validar("<CTe><infCte></CTe>", fxtest::PastaSchemas() + "cte_v4.00.xsd", msg));
  EXPECT_EQ(msg.rfind("Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> ", 0), 0u) << msg;
  // A top-level xs:element without a name makes the schema itself invalid although it is
  // well-formed XML.
  const std::string ruim = fxtest::Gravar("ruim.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element/></xs:schema>");
  EXPECT_FALSE(ssl_.Validar("<a/>", ruim, msg));
  EXPECT_EQ(msg.rfind("Erro: Schema inválido --> ", 0), 0u) << msg;
}
