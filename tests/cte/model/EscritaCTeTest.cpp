// The writer against the tax authority's own schemas and signature check: one
// tree per kind of document and modal, written byte for byte as the file kept
// beside this test, signed with the test certificate, written again with the
// signature values and QR code in the tree, and wrapped with a protocol.
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FixturasCTe.h"
#include "SecurityFixture.h"
#include "cte/model/TCTeXmlWriter.h"
#include "dfe/base/EZORoDFeException.h"
#include "dfe/security/AssinaturaArvore.h"
#include "dfe/xml/TZORoXmlDocument.h"
#include "dfe/xml/TZORoXmlNode.h"
#include "dfe/xml/XmlHtml.h"

namespace cte {
namespace {

using fixturas::Fixtura;

std::string PastaSchemas() { return std::string(FX_SHARED_DIR) + "/schemas/CTe/"; }

std::string Gravar(const std::string& nome, const std::string& conteudo) {
  const std::filesystem::path pasta = std::filesystem::path(FX_TEST_TMP) / "cte-escrita";
  std::filesystem::create_directories(pasta);
  const std::string caminho = (pasta / nome).string();
  std::ofstream(caminho, std::ios::binary) << conteudo;
  return caminho;
}

// xmllint's verdict and messages for a file against one official schema.
std::string ErrosSchema(const std::string& arquivo, const std::string& schema) {
  int rc = 0;
  const std::string saida = fxtest::RunCapture(
      "xmllint --noout --nonet --schema '" + PastaSchemas() + schema + "' '" + arquivo + "' 2>&1", &rc);
  return rc == 0 ? std::string() : saida;
}

std::string ErrosAssinatura(const std::string& arquivo) {
  int rc = 0;
  const std::string saida = fxtest::RunCapture("xmlsec1 --verify --trusted-pem '" + fxtest::PkiFile("ca.pem") +
                                                   "' --id-attr:Id infCte '" + arquivo + "' 2>&1",
                                               &rc);
  return rc == 0 ? std::string() : saida;
}

std::string Conteudo(const std::string& xml, const std::string& tag) {
  const size_t a = xml.find("<" + tag + ">");
  if (a == std::string::npos) return "";
  const size_t inicio = a + tag.size() + 2;
  return xml.substr(inicio, xml.find("</" + tag + ">", inicio) - inicio);
}

// The modal group alone, in the CT-e namespace, as its own schema expects it.
std::string GrupoModal(const std::string& xml, const std::string& tag) {
  const size_t a = xml.find("<" + tag + ">");
  const size_t b = xml.find("</" + tag + ">");
  if (a == std::string::npos || b == std::string::npos) return "";
  std::string grupo = xml.substr(a, b + tag.size() + 3 - a);
  grupo.insert(tag.size() + 1, " xmlns=\"http://www.portalfiscal.inf.br/cte\"");
  return grupo;
}

std::string Esperado(const std::string& nome) {
  return std::string(FX_SOURCE_ROOT) + "/tests/cte/model/esperado/" + nome + ".xml";
}

std::string Raiz(const TCTeXmlWriter& w) {
  switch (w.ModeloDF) {
    case moCTeOS: return "CTeOS";
    case moGTVe: return "GTVe";
    case moCTeSimp: return "CTeSimp";
    default: return "CTe";
  }
}

// Where two texts part, with some context; empty when they are equal.
std::string PrimeiraDiferenca(const std::string& a, const std::string& b) {
  if (a == b) return "";
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  const size_t de = i > 60 ? i - 60 : 0;
  return "at " + std::to_string(i) + ":\n  " + a.substr(de, 140) + "\n  " + b.substr(de, 140);
}

std::string Juntar(const std::vector<std::string>& linhas) {
  std::string r;
  for (const auto& l : linhas) r += l + "\n";
  return r;
}

class EscritaCTeTest : public fxtest::SecurityFixture, public ::testing::WithParamInterface<Fixtura> {
 protected:
  void SetUp() override {
    SecurityFixture::SetUp();
    ssl_.SetNumeroSerie("8F1A2B3C4D5E6F70");
    ssl_.SetSenha("1234");
  }
};

TEST_P(EscritaCTeTest, EscritoAssinadoEValidadoComoOsSchemasOficiaisPedem) {
  const Fixtura& f = GetParam();
  TCTe cte;
  f.preencher(cte);
  TCTeXmlWriter w(cte);
  w.IdCSRT = 1;
  w.CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
  ASSERT_TRUE(w.GerarXml());
  const std::string xml = w.Document().Xml();
  EXPECT_EQ(Juntar(w.ListaDeAlertas()), "");
  EXPECT_EQ(w.ObterNomeArquivo(), w.ChaveCTe() + "-cte.xml");

  // First run: the document as the signer receives it, no signature slot.
  if (std::getenv("FX_ATUALIZAR_ESPERADO") != nullptr) std::ofstream(Esperado(f.nome), std::ios::binary) << xml;
  EXPECT_EQ(PrimeiraDiferenca(xml, fxtest::ReadFileBytes(Esperado(f.nome))), "");
  EXPECT_EQ(xml.find("<Signature"), std::string::npos);

  const std::string assinado = ssl_.Assinar(xml, Raiz(w), "infCte");
  // The writer's tree signed without its text: the same bytes, with the
  // declaration or without, and the tree left as it was.
  const auto daArvore = dfe::AssinarArvore(ssl_, w.Document(), false, Raiz(w), "infCte");
  ASSERT_TRUE(daArvore.has_value());
  EXPECT_EQ(PrimeiraDiferenca(*daArvore, assinado), "");
  EXPECT_EQ(dfe::AssinarArvore(ssl_, w.Document(), true, Raiz(w), "infCte"),
            ssl_.Assinar(dfe::ConverterXmlParaUTF8(xml), Raiz(w), "infCte"));
  EXPECT_EQ(w.Document().Xml(), xml);
  const std::string arqAssinado = Gravar(std::string(f.nome) + "-assinado.xml", assinado);
  EXPECT_EQ(ErrosSchema(arqAssinado, f.schema), "");
  EXPECT_EQ(ErrosAssinatura(arqAssinado), "");

  if (*f.modal != '\0') {
    const std::string modal = GrupoModal(xml, f.modal);
    ASSERT_FALSE(modal.empty());
    EXPECT_EQ(ErrosSchema(Gravar(std::string(f.nome) + "-modal.xml", modal), f.schemaModal), "");
  }

  // Second run, as the collection does after signing: the signature values
  // read back and the QR-code address in the tree give the signed text with
  // the supplement in front of the signature.
  cte.signature.DigestValue = Conteudo(assinado, "DigestValue");
  cte.signature.SignatureValue = Conteudo(assinado, "SignatureValue");
  cte.signature.X509Certificate = Conteudo(assinado, "X509Certificate");
  cte.infCTeSupl.qrCodCTe =
      "https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe=" + w.ChaveCTe() + "&tpAmb=1";
  ASSERT_TRUE(w.GerarXml());
  const std::string segunda = w.Document().Xml();
  std::string esperado = assinado;
  esperado.insert(esperado.find("<Signature"),
                  "<infCTeSupl><qrCodCTe><![CDATA[" + cte.infCTeSupl.qrCodCTe + "]]></qrCodCTe></infCTeSupl>");
  // The document text ends with one line break; the signer's copy without it.
  EXPECT_EQ(PrimeiraDiferenca(segunda, esperado + "\n"), "");
  EXPECT_EQ(cte.signature.URI, "#CTe" + w.ChaveCTe());
  const std::string arqSegunda = Gravar(std::string(f.nome) + "-segunda.xml", segunda);
  EXPECT_EQ(ErrosSchema(arqSegunda, f.schema), "");
  EXPECT_EQ(ErrosAssinatura(arqSegunda), "");

  if (*f.schemaProc != '\0') {
    cte.procCTe.tpAmb = cte.ide.tpAmb;
    cte.procCTe.verAplic = "SP-CTe-2025";
    cte.procCTe.chCTe = w.ChaveCTe();
    cte.procCTe.dhRecbto = vx::TDateTime::Encode(2025, 3, 1, 10, 20, 35);
    cte.procCTe.nProt = "135250000012345";
    cte.procCTe.digVal = cte.signature.DigestValue;
    cte.procCTe.cStat = 100;
    cte.procCTe.xMotivo = "Autorizado o uso do CT-e";
    ASSERT_TRUE(w.GerarXml());
    const std::string proc = w.Document().Xml();
    EXPECT_NE(proc.find("<dhRecbto>2025-03-01T10:20:35-03:00</dhRecbto>"), std::string::npos);
    const std::string arqProc = Gravar(std::string(f.nome) + "-proc.xml", proc);
    EXPECT_EQ(ErrosSchema(arqProc, f.schemaProc), "");
    EXPECT_EQ(ErrosAssinatura(arqProc), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Documentos, EscritaCTeTest, ::testing::ValuesIn(fixturas::Fixturas()),
                         [](const ::testing::TestParamInfo<Fixtura>& i) {
                           std::string n = i.param.nome;
                           for (char& ch : n)
                             if (ch == '-') ch = '_';
                           return n;
                         });

// Trees whose text would read back otherwise are left to the text's signing;
// the others give its bytes.
class AssinaturaDaArvore : public fxtest::SecurityFixture {
 protected:
  void SetUp() override {
    SecurityFixture::SetUp();
    ssl_.SetNumeroSerie("8F1A2B3C4D5E6F70");
    ssl_.SetSenha("1234");
  }
};

TEST_F(AssinaturaDaArvore, SoQuandoOTextoVoltariaIgual) {
  const std::string ns = "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\">";
  struct Caso {
    const char* nome;
    std::string xml;
    bool daArvore;
  };
  const std::vector<Caso> casos = {
      {"simples", ns + "<infCte versao=\"4.00\" Id=\"CTe1\"><ide>x &amp; y</ide><vazio/></infCte></CTe>", true},
      {"quebra no texto", ns + "<infCte Id=\"CTe1\"><ide>a\nb</ide></infCte></CTe>", false},
      {"cdata", ns + "<infCte Id=\"CTe1\"><ide><![CDATA[a]]></ide></infCte></CTe>", false},
      {"comentario", ns + "<infCte Id=\"CTe1\"><!-- c --><ide>a</ide></infCte></CTe>", false},
      {"outro Id antes", ns + "<infCte xId=\"CTe2\" Id=\"CTe1\"><ide>a</ide></infCte></CTe>", false},
      {"texto antes", ns + "Id=x<infCte Id=\"CTe1\"><ide>a</ide></infCte></CTe>", false},
      {"Id fora do formato", ns + "<infCte Id=\"CTe-1\"><ide>a</ide></infCte></CTe>", false},
      {"raiz com prefixo", "<c:CTe xmlns:c=\"http://www.portalfiscal.inf.br/cte\"><c:infCte Id=\"CTe1\"/></c:CTe>",
       false},
      {"assinatura antiga", ns + "<infCte Id=\"CTe1\"><ide>a</ide></infCte><Signature "
                                 "xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo/></Signature></CTe>",
       true},
  };
  for (const Caso& c : casos) {
    dfe::TZORoXmlDocument doc;
    doc.LoadFromXml(c.xml);
    doc.SetSaveOptions(dfe::XmlSaveNoDecl | dfe::XmlSaveNoEmpty);
    const std::string antes = doc.Xml();
    const auto assinado = dfe::AssinarArvore(ssl_, doc, false, "CTe", "infCte");
    ASSERT_EQ(assinado.has_value(), c.daArvore) << c.nome;
    // The tree is signed in place and put back: same text, and the objects
    // mirroring it (the old signature's too) still stand for its nodes.
    EXPECT_EQ(doc.Xml(), antes) << c.nome;
    for (const dfe::TZORoXmlNode* filho : doc.Root()->Childrens())
      EXPECT_EQ(filho->xmlNode()->parent, doc.Root()->xmlNode()) << c.nome;
    if (assinado) {
      EXPECT_EQ(*assinado, ssl_.Assinar(doc.Xml(), "CTe", "infCte")) << c.nome;
      EXPECT_EQ(dfe::AssinarArvore(ssl_, doc, false, "CTe", "infCte"), assinado) << c.nome;
    }
  }
  // A signing that fails half-way leaves the tree as it was too.
  dfe::TZORoXmlDocument repetido;
  repetido.LoadFromXml(ns + "<infCte Id=\"CTe1\"><ide Id=\"CTe1\">a</ide></infCte><Signature "
                            "xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo/></Signature></CTe>");
  repetido.SetSaveOptions(dfe::XmlSaveNoDecl | dfe::XmlSaveNoEmpty);
  const std::string antes = repetido.Xml();
  EXPECT_THROW((void)dfe::AssinarArvore(ssl_, repetido, false, "CTe", "infCte"), dfe::EZORoDFeException);
  EXPECT_EQ(repetido.Xml(), antes);
  EXPECT_EQ(repetido.Root()->Childrens()[1]->xmlNode(), repetido.Root()->xmlNode()->last);
  // A document written with other options than the writer's is signed as text.
  dfe::TZORoXmlDocument formatado;
  formatado.LoadFromXml(casos[0].xml);
  EXPECT_FALSE(dfe::AssinarArvore(ssl_, formatado, false, "CTe", "infCte").has_value());
}

}  // namespace
}  // namespace cte
