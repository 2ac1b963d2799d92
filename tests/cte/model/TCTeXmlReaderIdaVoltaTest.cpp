// Reader and writer together. Each kind of document (CT-e of every modal,
// complement, substitute, CT-e OS, GTV-e, CT-e Simplificado), bare and
// processed, is written, checked against its official schema, read into a
// fresh tree and written again: both texts must agree on everything the reader
// reads. Then the public samples are read and written out as layout 4.00.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FixturasCTe.h"
#include "LeituraCTe.h"
#include "cte/model/TCTeXmlWriter.h"
#include "dfe/codes/Conversao.h"
#include "dfe/xml/TZORoXmlDocument.h"
#include "dfe/xml/TZORoXmlAttribute.h"
#include "dfe/xml/TZORoXmlNode.h"

namespace cte {
namespace {

using fixturas::Fixtura;
using teste::Leitura;

// Elements the writer writes and the reader leaves out on purpose (callers of
// the reader rely on these staying as the tree had them), as paths of local
// names ending the element's path. They are taken out of both texts before
// they are compared.
const std::vector<std::string> kNaoLidos = {
    "ICMS20/vICMSDeson", "ICMS20/cBenef",     "ICMS45/vICMSDeson",      "ICMS45/cBenef",
    "ICMS60/vICMSDeson", "ICMS60/cBenef",     "ICMS90/vICMSDeson",      "ICMS90/cBenef",
    "ICMSOutraUF/vICMSDeson", "ICMSOutraUF/cBenef",
    // Only the CBS return carries its rate back into the tree.
    "gIBSUF/gDevTrib/pDevTrib", "gIBSMun/gDevTrib/pDevTrib",
    "rem/locColeta", "dest/locEnt", "toma/ISUF",
    "peri/xNomeAE", "peri/xClaRisco", "peri/grEmb", "peri/qVolTipo", "peri/pontoFulgor",
    "ferrov/detVag", "infCTeNorm/peri", "ide/forPag",
    "Signature/SignedInfo/@Id", "Signature/@Id", "SignatureValue/@Id",
};

std::string PastaSchemas() { return std::string(FX_SHARED_DIR) + "/schemas/CTe/"; }

std::string Gravar(const std::string& nome, const std::string& conteudo) {
  const std::filesystem::path pasta = std::filesystem::path(FX_TEST_TMP) / "cte-leitura";
  std::filesystem::create_directories(pasta);
  const std::string caminho = (pasta / nome).string();
  std::ofstream(caminho, std::ios::binary) << conteudo;
  return caminho;
}

// xmllint's messages for a file against an official schema; empty when valid.
std::string ErrosSchema(const std::string& arquivo, const std::string& schema) {
  const std::string cmd =
      "xmllint --noout --nonet --schema '" + PastaSchemas() + schema + "' '" + arquivo + "' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  std::string saida;
  char buf[4096];
  size_t n = 0;
  while ((n = fread(buf, 1, sizeof buf, p.get())) > 0) saida.append(buf, n);
  const int rc = pclose(p.release());
  return rc == 0 ? std::string() : saida;
}

bool Termina(const std::string& caminho, const std::string& sufixo) {
  return caminho.size() >= sufixo.size() && caminho.compare(caminho.size() - sufixo.size(), sufixo.size(), sufixo) == 0 &&
         (caminho.size() == sufixo.size() || caminho[caminho.size() - sufixo.size() - 1] == '/');
}

void Podar(dfe::TZORoXmlNode* no, const std::string& caminho) {
  for (int i = no->Childrens().Count() - 1; i >= 0; --i) {
    dfe::TZORoXmlNode* f = no->Childrens()[i];
    if (f->NodeType() != dfe::ntElement) continue;
    const std::string c = caminho + "/" + f->LocalName();
    bool fora = false;
    for (const std::string& s : kNaoLidos) fora = fora || Termina(c, s);
    if (fora)
      no->Childrens().Remove(f);
    else
      Podar(f, c);
  }
  for (int i = no->Attributes().Count() - 1; i >= 0; --i) {
    dfe::TZORoXmlAttribute* a = no->Attributes().ItemAt(i);
    for (const std::string& s : kNaoLidos)
      if (Termina(caminho + "/@" + a->Name(), s)) {
        no->Attributes().Remove(a);
        break;
      }
  }
}

// The text without the elements the reader leaves out.
std::string SoOLido(const std::string& xml) {
  dfe::TZORoXmlDocument d;
  d.LoadFromXml(xml);
  Podar(d.Root(), d.Root()->LocalName());
  return d.Xml();
}

std::string PrimeiraDiferenca(const std::string& a, const std::string& b) {
  if (a == b) return "";
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  const size_t de = i > 80 ? i - 80 : 0;
  return "at " + std::to_string(i) + ":\n  " + a.substr(de, 160) + "\n  " + b.substr(de, 160);
}

std::string SchemaProc(const Fixtura& f) {
  if (*f.schemaProc != '\0') return f.schemaProc;
  return std::string(f.schema) == "GTVe_v4.00.xsd" ? "procGTVe_v4.00.xsd" : "procCTeSimp_v4.00.xsd";
}

// The values a signed and authorised document carries besides its content.
void AssinarEAutorizar(TCTe& c, bool processado) {
  c.signature.DigestValue = "Jx9Ck3N8zqRb2m1eKJ0wT5cXo2E=";
  c.signature.SignatureValue = "c2lnbmF0dXJlIHZhbHVlIG9mIHRoZSB0ZXN0";
  c.signature.X509Certificate = "Y2VydGlmaWNhdGUgb2YgdGhlIHRlc3Q=";
  c.infCTeSupl.qrCodCTe = "https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe=35250311222333000181570010000012341123456780&tpAmb=1";
  if (!processado) return;
  c.procCTe.tpAmb = c.ide.tpAmb;
  c.procCTe.verAplic = "SP-CTe-2025";
  c.procCTe.chCTe = "35250311222333000181570010000012341123456780";
  c.procCTe.dhRecbto = vx::TDateTime::Encode(2025, 3, 1, 10, 20, 35);
  c.procCTe.nProt = "135250000012345";
  c.procCTe.digVal = c.signature.DigestValue;
  c.procCTe.cStat = 100;
  c.procCTe.xMotivo = "Autorizado o uso do CT-e";
}

struct Caso {
  Fixtura fixtura;
  bool processado;
};

std::vector<Caso> Casos() {
  std::vector<Caso> r;
  for (const Fixtura& f : fixturas::Fixturas()) {
    r.push_back({f, false});
    r.push_back({f, true});
  }
  return r;
}

class IdaVolta : public testing::TestWithParam<Caso> {};

TEST_P(IdaVolta, SchemaValidDocumentReadBackWritesTheSameTextOverWhatTheReaderReads) {
  const Caso& k = GetParam();
  TCTe origem;
  k.fixtura.preencher(origem);
  AssinarEAutorizar(origem, k.processado);
  TCTeXmlWriter w1(origem);
  ASSERT_TRUE(w1.GerarXml());
  const std::string xml1 = w1.Document().Xml();
  const std::string nome = std::string(k.fixtura.nome) + (k.processado ? "-proc" : "");
  ASSERT_EQ(ErrosSchema(Gravar(nome + ".xml", xml1), k.processado ? SchemaProc(k.fixtura) : k.fixtura.schema), "");

  Leitura l(xml1);
  ASSERT_TRUE(l.leitor.LerXml());
  EXPECT_TRUE(l.leitor.ListaDeAlertas().empty());
  const TCTe& lido = l.cte();
  EXPECT_EQ(lido.infCTe.Id, origem.infCTe.Id);
  EXPECT_EQ(lido.ide.tpCTe, origem.ide.tpCTe);
  EXPECT_EQ(lido.ide.dhEmi, origem.ide.dhEmi);
  EXPECT_EQ(lido.procCTe.nProt, origem.procCTe.nProt);
  EXPECT_EQ(lido.procCTe.dhRecbto, origem.procCTe.dhRecbto);
  EXPECT_EQ(lido.signature.URI, origem.signature.URI);
  EXPECT_EQ(lido.signature.SignatureValue, origem.signature.SignatureValue);
  EXPECT_EQ(lido.infCTeSupl.qrCodCTe, origem.infCTeSupl.qrCodCTe);

  TCTeXmlWriter w2(l.cte());
  ASSERT_TRUE(w2.GerarXml());
  const std::string xml2 = w2.Document().Xml();
  EXPECT_EQ(PrimeiraDiferenca(SoOLido(xml1), SoOLido(xml2)), "");
}

INSTANTIATE_TEST_SUITE_P(Documentos, IdaVolta, testing::ValuesIn(Casos()),
                         [](const testing::TestParamInfo<Caso>& i) {
                           std::string n = std::string(i.param.fixtura.nome) + (i.param.processado ? "_proc" : "");
                           for (char& ch : n)
                             if (ch == '-') ch = '_';
                           return n;
                         });

// The list above at work: values the writer writes and the reader leaves out
// make the raw texts differ, and only them.
TEST(IdaVoltaNaoLidos, ValuesTheReaderLeavesOutAreTheOnlyDifference) {
  TCTe origem;
  fixturas::RodoviarioIBSCBS(origem);
  TICMS& icms = origem.imp.ICMS;
  icms.SituTrib = dfe::cst90;
  icms.ICMS90.CST = dfe::cst90;
  icms.ICMS90.vBC = vx::Currency::FromDouble(1500);
  icms.ICMS90.pICMS = vx::Currency::FromDouble(12);
  icms.ICMS90.vICMS = vx::Currency::FromDouble(180);
  icms.ICMS90.vICMSDeson = 20;
  icms.ICMS90.cBenef = "SP123456";
  TgIBSUFValores& uf = origem.imp.IBSCBS.gIBSCBS.gIBSUF;
  uf.gDevTrib.pDevTrib = 1.5;
  uf.gDevTrib.vDevTrib = 10;
  AssinarEAutorizar(origem, false);
  TCTeXmlWriter w1(origem);
  ASSERT_TRUE(w1.GerarXml());
  const std::string xml1 = w1.Document().Xml();
  ASSERT_EQ(ErrosSchema(Gravar("nao-lidos.xml", xml1), "cte_v4.00.xsd"), "");
  ASSERT_NE(xml1.find("<cBenef>SP123456</cBenef>"), std::string::npos);
  ASSERT_NE(xml1.find("<pDevTrib>1.50</pDevTrib>"), std::string::npos);

  Leitura l(xml1);
  ASSERT_TRUE(l.leitor.LerXml());
  EXPECT_DOUBLE_EQ(l.cte().imp.ICMS.ICMS90.vICMSDeson, 0);
  EXPECT_EQ(l.cte().imp.ICMS.ICMS90.cBenef, "");
  EXPECT_DOUBLE_EQ(l.cte().imp.IBSCBS.gIBSCBS.gIBSUF.gDevTrib.pDevTrib, 0);
  EXPECT_DOUBLE_EQ(l.cte().imp.IBSCBS.gIBSCBS.gIBSUF.gDevTrib.vDevTrib, 10);
  TCTeXmlWriter w2(l.cte());
  ASSERT_TRUE(w2.GerarXml());
  const std::string xml2 = w2.Document().Xml();
  EXPECT_NE(xml1, xml2);
  EXPECT_EQ(PrimeiraDiferenca(SoOLido(xml1), SoOLido(xml2)), "");
}

// Codes the schema accepts and the program's table lacks: the document still
// reads whole, each such code gives one alert, and the writer puts the same
// text back.
TEST(IdaVoltaCodigosDesconhecidos, KeptAsReadAndWrittenBackUnchanged) {
  TCTe origem;
  fixturas::RodoviarioIBSCBS(origem);
  AssinarEAutorizar(origem, false);
  TCTeXmlWriter w1(origem);
  ASSERT_TRUE(w1.GerarXml());
  std::string xml1 = w1.Document().Xml();
  for (const auto& [de, para] : {std::pair<std::string, std::string>{"<CST>000</CST>", "<CST>123</CST>"},
                                 {"<CSTReg>000</CSTReg>", "<CSTReg>456</CSTReg>"}}) {
    const size_t p = xml1.find(de);
    ASSERT_NE(p, std::string::npos) << de;
    xml1.replace(p, de.size(), para);
  }
  ASSERT_EQ(ErrosSchema(Gravar("codigos-desconhecidos.xml", xml1), "cte_v4.00.xsd"), "");

  Leitura l(xml1);
  ASSERT_TRUE(l.leitor.LerXml());
  EXPECT_EQ(l.leitor.ListaDeAlertas(),
            (std::vector<std::string>{"CST: código [123] fora da tabela do programa, mantido como lido",
                                      "CSTReg: código [456] fora da tabela do programa, mantido como lido"}));
  const TIBSCBS& g = l.cte().imp.IBSCBS;
  EXPECT_EQ(g.CST, dfe::cstDesconhecido);
  EXPECT_EQ(g.gIBSCBS.gTribRegular.CSTReg.Texto(), "456");
  EXPECT_DOUBLE_EQ(g.gIBSCBS.gCBS.vCBS, origem.imp.IBSCBS.gIBSCBS.gCBS.vCBS);

  TCTeXmlWriter w2(l.cte());
  ASSERT_TRUE(w2.GerarXml());
  EXPECT_EQ(PrimeiraDiferenca(SoOLido(xml1), SoOLido(w2.Document().Xml())), "");

  // Assigning a member forgets the kept text.
  l.cte().imp.IBSCBS.CST = dfe::cst200;
  EXPECT_FALSE(l.cte().imp.IBSCBS.CST.Desconhecido());
  EXPECT_EQ(dfe::CSTIBSCBSParaTexto(l.cte().imp.IBSCBS.CST), "200");
}

// A document's own groups reach the tree: the fields each kind alone has.
TEST(IdaVoltaGrupos, EachKindFillsItsOwnGroups) {
  const auto ler = [](void (*preencher)(TCTe&)) {
    TCTe c;
    preencher(c);
    TCTeXmlWriter w(c);
    (void)w.GerarXml();
    auto l = std::make_unique<Leitura>(w.Document().Xml());
    EXPECT_TRUE(l->leitor.LerXml());
    return l;
  };
  {
    auto l = ler(fixturas::GTVe);
    const TCTe& c = l->cte();
    EXPECT_EQ(c.ide.modelo, 64);
    EXPECT_EQ(c.ide.dhSaidaOrig, vx::TDateTime::Encode(2025, 3, 1, 11, 0, 0));
    EXPECT_EQ(c.origem.xLgr, "AV DOS BANCOS");
    EXPECT_EQ(c.origem.CEP, 1310000);
    ASSERT_EQ(c.detGTV.infEspecie.Count(), 1);
    EXPECT_DOUBLE_EQ(c.detGTV.infEspecie[0].vEspecie, 50000);
    EXPECT_DOUBLE_EQ(c.detGTV.qCarga, 12.5);
    ASSERT_EQ(c.detGTV.infVeiculo.Count(), 1);
    EXPECT_EQ(c.detGTV.infVeiculo[0].placa, "ABC1D23");
    EXPECT_EQ(c.rem.xNome, "BANCO REMETENTE SA");
  }
  {
    auto l = ler(fixturas::Simplificado);
    const TCTe& c = l->cte();
    EXPECT_EQ(c.toma.Toma, tmOutros);
    ASSERT_EQ(c.det.Count(), 2);
    EXPECT_EQ(c.det[1].infNFe[0].chave, fixturas::Chave(55, 5001));
    EXPECT_EQ(c.det[0].Comp[0].xNome, "FRETE PESO");
    EXPECT_EQ(c.infModal.rodo.RNTRC, "12345678");
    EXPECT_EQ(c.infCarga.infQ[0].qCarga, vx::Currency::FromDouble(1250.75));
    EXPECT_EQ(c.total.vTPrest, vx::Currency::FromDouble(1500));
    // The simplified document's groups, not those of the normal content.
    EXPECT_EQ(c.infCTeNorm.rodo.RNTRC, "");
    EXPECT_EQ(c.infCTeNorm.infCarga.infQ.Count(), 0);
  }
  {
    auto l = ler(fixturas::RodoviarioOS);
    const TCTe& c = l->cte();
    EXPECT_EQ(c.toma.xNome, "EMPRESA TOMADORA SA");
    ASSERT_EQ(c.ide.infPercurso.Count(), 1);
    EXPECT_EQ(c.ide.infPercurso[0].UFPer, "MG");
    EXPECT_EQ(c.infCTeNorm.rodoOS.infFretamento.dhViagem, vx::TDateTime::Encode(2025, 3, 5, 7, 30, 0));
    EXPECT_EQ(c.imp.infTribFed.vINSS, vx::Currency::FromDouble(15));
  }
}

// Documents of other programs and older layouts, read and written back out by
// this program's writer as layout 4.00: valid where the source was.
TEST(IdaVoltaAmostras, ValidSamplesReadAndWrittenAgainStayValid) {
  for (const char* amostra : {"09_", "10_", "11_", "12_", "13_"}) {
    SCOPED_TRACE(amostra);
    Leitura l(teste::Amostra(amostra));
    ASSERT_TRUE(l.leitor.LerXml());
    AssinarEAutorizar(l.cte(), false);
    TCTeXmlWriter w(l.cte());
    ASSERT_TRUE(w.GerarXml());
    const std::string xml = w.Document().Xml();
    EXPECT_EQ(ErrosSchema(Gravar(std::string("amostra") + amostra + ".xml", xml), "cte_v4.00.xsd"), "");
  }
}

}  // namespace
}  // namespace cte
