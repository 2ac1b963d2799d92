// The event reply reader and the event list's document reading: replies,
// processed events, the published sample, what the writer produced, and
// hostile texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FixturasEvento.h"
#include "TestPki.h"
#include "cte/transmission/TEventoCTe.h"
#include "cte/transmission/TRetEventoCTe.h"

namespace cte {
namespace {

using namespace dfe;

// Builds one result group. The status goes into both cStat and xMotivo, so a test can tell which
// result a copied message came from. No namespace is declared here because Ret or another wrapper
// provides it.
std::string Resultado(int cStat, const std::string& tpEvento, const std::string& extra = "") {
  return "<infEvento Id=\"ID135250000012345\"><tpAmb>2</tpAmb><verAplic>SP-1</verAplic><cOrgao>35</cOrgao><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>Motivo " + std::to_string(cStat) +
         "</xMotivo><chCTe>35250311222333000181570010000012341123456780</chCTe><tpEvento>" + tpEvento +
         "</tpEvento><xEvento>Cancelamento</xEvento><nSeqEvento>1</nSeqEvento>"
         "<dhRegEvento>2025-03-10T10:21:00-03:00</dhRegEvento><nProt>135250000099999</nProt>" +
         extra + "</infEvento>";
}

// Wraps any number of results, simply concatenated, and puts them in the CT-e namespace.
std::string Ret(const std::string& corpo) {
  return "<retEventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">" + corpo + "</retEventoCTe>";
}

// A result is stored in the list, and its status and message are also copied to the reader itself.
TEST(LeituraRetorno, UmResultado) {
  TRetEventoCTe r;
  r.XmlRetorno = Ret(Resultado(135, "110111"));
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(r.retEvento.Count(), 1);
  const TRetInfEvento& i = r.retEvento[0].RetInfEvento;
  EXPECT_EQ(i.cStat, 135);
  EXPECT_EQ(i.tpEvento, teCancelamento);
  EXPECT_EQ(i.nProt, "135250000099999");
  EXPECT_EQ(i.tpAmb, taHomologacao);
  EXPECT_FALSE(i.dhRegEvento.IsZero());
  // Each item keeps the XML of its own result besides the parsed fields.
  EXPECT_NE(i.XML.find("<cStat>135</cStat>"), std::string::npos);
  EXPECT_EQ(r.cStat, 135);
  EXPECT_EQ(r.xMotivo, "Motivo 135");
  // The root's version attribute is not copied to the reader, and InfEvento stays empty because a
  // bare reply holds no sent event.
  EXPECT_EQ(r.versao, "");
  EXPECT_EQ(r.InfEvento.chCTe, "");
}

TEST(LeituraRetorno, VariosResultadosEmOrdemOUltimoValeParaOLeitor) {
  TRetEventoCTe r;
  r.XmlRetorno = Ret(Resultado(135, "110111") + Resultado(573, "110110"));
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(r.retEvento.Count(), 2);
  EXPECT_EQ(r.retEvento[0].RetInfEvento.cStat, 135);
  EXPECT_EQ(r.retEvento[1].RetInfEvento.tpEvento, teCCe);
  // The reader's own status is overwritten by each result in turn, so 573 remains. A caller with
  // several events has to look at each item instead.
  EXPECT_EQ(r.cStat, 573);
  // Reading does not clear the list, so the same two results are added again and the count goes
  // from 2 to 4.
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.retEvento.Count(), 4);
}

// Whatever the return value, an unreadable text must leave nothing behind: no status and no item,
// even where it contains a cStat of 135.
TEST(LeituraRetorno, TextosQueNaoSeLem) {
  struct Caso {
    const char* nome;
    std::string texto;
    bool resultado;
  };
  // Each entity repeats the one before ten times: 10, 100, 1000, then 10000 characters for d. Used
  // four times, it would make 40000 characters out of a few hundred.
  const std::string bomba =
      "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
      "<retEventoCTe><infEvento><xMotivo>&d;&d;&d;&d;</xMotivo><cStat>135</cStat></infEvento></retEventoCTe>";
  // The entity points at a local file, whose content must not end up in xMotivo.
  const std::string externa =
      "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
      "<retEventoCTe><infEvento><xMotivo>&x;</xMotivo><cStat>135</cStat></infEvento></retEventoCTe>";
  std::string profundo;
  for (int i = 0; i < 5000; ++i) profundo += "<a>";
  // The padding is 3 MiB of spaces around a valid result, so size is the reason for refusal.
  const std::string grande = Ret(std::string(3 * 1024 * 1024, ' ') + Resultado(135, "110111"));
  // The return value tells whether the text could be handled, not whether it held a result. An
  // unknown root is well-formed XML and gives true with nothing read, while a processed event
  // without its parts gives false.
  const std::vector<Caso> casos = {
      {"vazio", "", false},
      {"nao XML", "Service Unavailable", false},
      {"truncado", Ret(Resultado(135, "110111")).substr(0, 120), false},
      {"entidades em cascata", bomba, false},
      {"entidade externa", externa, false},
      {"profundidade", profundo, false},
      {"acima do limite", grande, false},
      {"raiz desconhecida", "<outra><cStat>135</cStat></outra>", true},
      {"proc sem evento", "<procEventoCTe versao=\"4.00\"><x/></procEventoCTe>", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TRetEventoCTe r;
    r.XmlRetorno = c.texto;
    EXPECT_EQ(r.LerXml(), c.resultado);
    EXPECT_EQ(r.cStat, 0);
    EXPECT_EQ(r.retEvento.Count(), 0);
  }
}

// The published correction letter, found by its number in the samples folder.
std::string Amostra05() {
  // The folder must exist, since the iterator throws otherwise. Calling rfind with position 0
  // tests for a prefix without searching further. With no match the result is an empty string,
  // which LerXMLFromString refuses.
  for (const auto& e : std::filesystem::directory_iterator(std::string(FX_SHARED_DIR) + "/samples/cte"))
    if (e.path().filename().string().rfind("05_", 0) == 0) return fxtest::ReadFileBytes(e.path().string());
  return "";
}

// A processed event holds both the request and the reply, and one item receives both: InfEvento
// and signature from the first, RetInfEvento from the second.
TEST(LeituraRetorno, AmostraPublicadaDeCartaDeCorrecao) {
  TEventoCTe w;
  ASSERT_TRUE(w.LerXMLFromString(Amostra05()));
  ASSERT_EQ(w.Evento().Count(), 1);
  const TInfEventoCollectionItem& it = w.Evento()[0];
  EXPECT_EQ(it.InfEvento.tpEvento, teCCe);
  EXPECT_EQ(it.InfEvento.chCTe, "35170110142785000190570010000000011544529520");
  EXPECT_EQ(it.InfEvento.CNPJ, "10142785000190");
  EXPECT_EQ(it.InfEvento.cOrgao(), 35);
  EXPECT_EQ(it.InfEvento.nSeqEvento, 1);
  EXPECT_EQ(it.InfEvento.versaoEvento, "3.00");
  ASSERT_EQ(it.InfEvento.detEvento.infCorrecao().Count(), 2);
  EXPECT_EQ(it.InfEvento.detEvento.infCorrecao()[1].campoAlterado, "fone");
  EXPECT_EQ(it.InfEvento.detEvento.xCondUso().size(), 572u);
  EXPECT_EQ(it.RetInfEvento.cStat, 135);
  EXPECT_EQ(it.RetInfEvento.nProt, "135170004447087");
  EXPECT_EQ(it.signature.DigestValue, "P29ScWqZSt+BqKTL3LATbF6kO2c=");
  // The reference is "#" plus the Id: "ID", 110110, the 44-digit key and the sequence "01". The
  // two-digit sequence matches the sample's version 3.00.
  EXPECT_EQ(it.signature.URI, "#ID1101103517011014278500019057001000000001154452952001");
  // Reading again appends: a caller wanting one item empties the list first.
  EXPECT_TRUE(w.LerXMLFromString(Amostra05()));
  EXPECT_EQ(w.Evento().Count(), 2);
}

TEST(LeituraRetorno, MarcaDeOrdemDeBytesLidaSemSerPerdidaDoTexto) {
  TEventoCTe w;
  // The three bytes put in front are the UTF-8 byte order mark. Parsing has to step over them,
  // while the stored XML must still equal the input with the mark included.
  const std::string texto = "\xEF\xBB\xBF" + Amostra05();
  ASSERT_TRUE(w.LerXMLFromString(texto));
  EXPECT_EQ(w.Evento()[0].XML, texto);
  EXPECT_EQ(w.Evento()[0].InfEvento.tpEvento, teCCe);
}

// The item is added before the text is parsed, so a false result does not mean an unchanged list.
// A caller that counts events has to allow for the blank item.
TEST(LeituraRetorno, TextoVazioAindaAcrescentaUmItemVazio) {
  TEventoCTe w;
  EXPECT_FALSE(w.LerXMLFromString(""));
  ASSERT_EQ(w.Evento().Count(), 1);
  EXPECT_EQ(w.Evento()[0].XML, "");
  EXPECT_EQ(w.Evento()[0].RetInfEvento.cStat, 0);
}

// Each kind written by the writer reads back into the same fields.
TEST(LeituraRetorno, CadaTipoEscritoVoltaAosMesmosCampos) {
  for (const auto& f : fixturas_evento::Todas()) {
    SCOPED_TRACE(f.nome);
    TEventoCTe w;
    w.Versao = "4.00";
    f.preencher(w.Evento().New().InfEvento);
    // Has to run before the comparisons, because it also fills in the Id that is checked first.
    ASSERT_TRUE(w.GerarXml());
    const TInfEvento& o = w.Evento()[0].InfEvento;
    TEventoCTe l;
    ASSERT_TRUE(l.LerXMLFromString(w.XmlEnvio));
    const TInfEvento& n = l.Evento()[0].InfEvento;
    EXPECT_EQ(n.Id, o.Id);
    EXPECT_EQ(n.tpEvento, o.tpEvento);
    EXPECT_EQ(n.chCTe, o.chCTe);
    EXPECT_EQ(n.tpAmb, o.tpAmb);
    EXPECT_EQ(n.nSeqEvento, o.nSeqEvento);
    EXPECT_EQ(n.versaoEvento, "4.00");
    // The two sides are different things: descEvento is the text found in the XML, while
    // DescEvento() gives the description for the type that was written.
    EXPECT_EQ(n.detEvento.descEvento, o.DescEvento());
    EXPECT_EQ(n.detEvento.nProt, o.detEvento.nProt);
    EXPECT_EQ(n.detEvento.xJust, o.detEvento.xJust);
    EXPECT_EQ(n.detEvento.xOBS, o.detEvento.xOBS);
    EXPECT_EQ(n.detEvento.vCarga, o.detEvento.vCarga);
    EXPECT_EQ(n.detEvento.nProtCE, o.detEvento.nProtCE);
    EXPECT_EQ(n.detEvento.nProtIE, o.detEvento.nProtIE);
    EXPECT_EQ(n.detEvento.nTentativa, o.detEvento.nTentativa);
    EXPECT_EQ(n.detEvento.tpMotivo, o.detEvento.tpMotivo);
    EXPECT_EQ(n.detEvento.latitude, o.detEvento.latitude);
    EXPECT_EQ(n.detEvento.hashEntrega, o.detEvento.hashEntrega);
    EXPECT_EQ(n.detEvento.infCorrecao().Count(), o.detEvento.infCorrecao().Count());
    EXPECT_EQ(n.detEvento.infEntrega.Count(), o.detEvento.infEntrega.Count());
    EXPECT_EQ(n.detEvento.pgto.nPag, o.detEvento.pgto.nPag);
    EXPECT_EQ(n.detEvento.pgto.idTransacao, o.detEvento.pgto.idTransacao);
    // The fixture's number is punctuated and the writer strips it, so the original cannot be
    // compared directly. Kinds without a payment must read back as empty.
    EXPECT_EQ(n.detEvento.pgto.CNPJReceb, o.detEvento.pgto.CNPJReceb.empty() ? "" : "11222333000181");
    EXPECT_EQ(n.detEvento.nProtVincPgto, o.detEvento.nProtVincPgto);
    // A fatal check, because the loop below uses the same index on both lists.
    ASSERT_EQ(n.detEvento.infGTV.Count(), o.detEvento.infGTV.Count());
    for (int32_t g = 0; g < n.detEvento.infGTV.Count(); ++g) {
      EXPECT_EQ(n.detEvento.infGTV[g].rem.xNome, o.detEvento.infGTV[g].rem.xNome);
      EXPECT_EQ(n.detEvento.infGTV[g].dest.CNPJCPF, o.detEvento.infGTV[g].dest.CNPJCPF);
      // The GTV fixture adds exactly one species.
      EXPECT_EQ(n.detEvento.infGTV[g].infEspecie.Count(), 1);
      EXPECT_EQ(n.detEvento.infGTV[g].qCarga, o.detEvento.infGTV[g].qCarga);
    }
  }
}

// Each body is placed inside the same event head and read with the reply reader. Its root is
// eventoCTe and not a reply, so the fields land in the reader's InfEvento.
TEST(LeituraRetorno, RegrasDoGrupo) {
  // The head stops before tpEvento, so that each case chooses its own code and details.
  const std::string inicio =
      "<eventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infEvento Id=\"X\"><cOrgao>35</cOrgao>"
      "<tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chCTe>35250311222333000181570010000012341123456780</chCTe>"
      "<dhEvento>2025-03-10T10:20:00-03:00</dhEvento>";
  const std::string fim = "</infEvento></eventoCTe>";
  struct Caso {
    const char* nome;
    std::string corpo;
    std::function<void(const TInfEvento&)> confere;
  };
  const std::vector<Caso> casos = {
      {"codigo fora da tabela",
       "<tpEvento>310620</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"4.00\"><evCancCTe>"
       "<nProt>1</nProt></evCancCTe></detEvento>",
       [](const TInfEvento& e) {
         // The code decides whether the details are read. The body contains an evCancCTe group
         // with a protocol, yet nProt stays empty because 310620 maps to no known type; the digits
         // themselves are kept as text.
         EXPECT_EQ(e.tpEvento, teNaoMapeado);
         EXPECT_EQ(e.tpEvento.Texto(), "310620");
         EXPECT_EQ(e.detEvento.nProt, "");
       }},
      {"correcao com prefixo nao entra",
       "<tpEvento>110110</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"4.00\"><evCCeCTe "
       "xmlns:p=\"http://www.portalfiscal.inf.br/cte\"><infCorrecao><campoAlterado>a</campoAlterado></infCorrecao>"
       "<p:infCorrecao><campoAlterado>b</campoAlterado></p:infCorrecao><infCorrecao><campoAlterado>c</campoAlterado>"
       "</infCorrecao></evCCeCTe></detEvento>",
       [](const TInfEvento& e) {
         // The prefixed element is in the same namespace but is passed over, since matching goes
         // by the literal name. Of a, b and c the first and last remain, which puts "c" at index
         // 1.
         ASSERT_EQ(e.detEvento.infCorrecao().Count(), 2);
         EXPECT_EQ(e.detEvento.infCorrecao()[1].campoAlterado, "c");
       }},
      {"xObs minusculo",
       "<tpEvento>610110</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"4.00\"><evPrestDesacordo>"
       "<xObs>Avaria na carga</xObs></evPrestDesacordo></detEvento>",
       [](const TInfEvento& e) { EXPECT_EQ(e.detEvento.xOBS, "Avaria na carga"); }},
      {"tomador do EPEC em subgrupo nao e lido",
       "<tpEvento>110113</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"4.00\"><evEPECCTe>"
       "<toma4><toma>3</toma><UF>SP</UF><CNPJ>11222333000181</CNPJ></toma4></evEPECCTe></detEvento>",
       [](const TInfEvento& e) {
         // The XML says toma 3 inside toma4, but the fields of that subgroup are not picked up.
         // The value stays at its default, and so do UF and CNPJCPF. EPEC taker data therefore
         // does not survive being read back.
         EXPECT_EQ(e.detEvento.toma, tmRemetente);
         EXPECT_EQ(e.detEvento.UF, "");
         EXPECT_EQ(e.detEvento.CNPJCPF, "");
       }},
      {"evento do fisco ligando MDF-e",
       "<tpEvento>310610</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"4.00\"><evCTeAutorizadoMDFe>"
       "<descEvento>MDF-e Autorizado</descEvento><MDFe><chMDFe>35250311222333000181580010000000011000000010</chMDFe>"
       "<modal>1</modal><dhEmi>2025-03-10T08:00:00-03:00</dhEmi><nProt>935250000000001</nProt></MDFe><emit>"
       "<CNPJ>11222333000181</CNPJ><IE>ISENTO</IE><xNome>Transportadora</xNome></emit></evCTeAutorizadoMDFe>"
       "</detEvento>",
       [](const TInfEvento& e) {
         // A type that appears in none of the writer's fixtures but is understood when read, with
         // its MDFe and emit groups.
         EXPECT_EQ(e.tpEvento, teMDFeAutorizado2);
         EXPECT_EQ(e.detEvento.MDFe.nProt, "935250000000001");
         EXPECT_EQ(e.detEvento.emit.xNome, "Transportadora");
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TRetEventoCTe r;
    r.XmlRetorno = inicio + c.corpo + fim;
    ASSERT_TRUE(r.LerXml());
    c.confere(r.InfEvento);
  }
}

}  // namespace
}  // namespace cte

#include "cte/transmission/TCTeEnvEvento.h"

namespace cte {
namespace {

// Names of stored processed events come from Ids in replies: only the
// expected digits name a file.
TEST(NomeDoProcessado, SoIdsDoFormatoEsperado) {
  const std::string chave = "35250311222333000181570010000012341123456780";
  struct Caso {
    std::string id;
    std::string nome;
  };
  // The prefix "ID" is optional and dropped, and the sequence may have two or three digits. The Id
  // cut at 40 key digits plus "/../001" has 8 + 40 + 7 = 55 characters, the length of a valid one,
  // so checking length alone would let a path through. The last case also has 55 characters, but
  // its accented letter takes two bytes. A refused Id gives an empty name, which callers must test
  // for.
  const Caso casos[] = {
      {"ID110111" + chave + "001", "110111" + chave + "001-procEventoCTe.xml"},
      {"ID110111" + chave + "01", "110111" + chave + "01-procEventoCTe.xml"},
      {"110111" + chave + "001", "110111" + chave + "001-procEventoCTe.xml"},
      {"../x", ""},
      {"ID110111" + chave.substr(0, 40) + "/../001", ""},
      {"ID110111" + chave + "0011", ""},
      {"", ""},
      {"ID110111" + chave + "00\xC3\xA9", ""},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.id);
    EXPECT_EQ(TCTeEnvEvento::NomeArquivoProcEvento(k.id), k.nome);
  }
}

}  // namespace
}  // namespace cte

namespace cte {
namespace {

// An event code of six digits that the program's table lacks (the schema takes
// any six) is kept as read in the event and in its reply, one alert each, and
// the writer puts the same code back; a code of another form is not kept.
TEST(LeituraRetorno, CodigoDeEventoForaDaTabelaMantidoComoLido) {
  TEventoCTe w;
  w.Versao = "4.00";
  w.VersaoDF = ve400;
  fixturas_evento::Todas()[0].preencher(w.Evento().New().InfEvento);
  ASSERT_TRUE(w.GerarXml());
  // Taken from the event instead of being written out, so it is the code that GerarXml has just
  // used in both the Id and tpEvento.
  const std::string codigo = w.Evento()[0].InfEvento.TipoEvento();
  // Replaces every occurrence, starting over until none is left. It ends because the new code does
  // not contain the old one; a replacement that did would loop forever. The text is taken by
  // value, so w.XmlEnvio stays intact for the second case.
  auto trocar = [&](std::string texto, const std::string& novo) {
    for (size_t p; (p = texto.find(codigo)) != std::string::npos;) texto.replace(p, codigo.size(), novo);
    return texto;
  };
  struct Caso {
    const char* codigo;
    bool mantido;
  };
  // The first code has six digits and is kept; the second has five and is not.
  for (const Caso& k : {Caso{"110999", true}, Caso{"11099", false}}) {
    SCOPED_TRACE(k.codigo);
    const std::string evento = trocar(w.XmlEnvio, k.codigo);
    const std::string proc = "<procEventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">" + evento +
                             Ret(Resultado(135, k.codigo)) + "</procEventoCTe>";
    TEventoCTe l;
    ASSERT_TRUE(l.LerXMLFromString(proc));
    ASSERT_EQ(l.Evento().Count(), 1);
    const TInfEventoCollectionItem& it = l.Evento()[0];
    // Holds for both codes, so teNaoMapeado alone does not say whether the original digits are
    // available; Desconhecido tells the two apart.
    EXPECT_EQ(it.InfEvento.tpEvento, teNaoMapeado);
    EXPECT_EQ(it.RetInfEvento.tpEvento, teNaoMapeado);
    // An unknown type does not stop the rest of the reply from being read.
    EXPECT_EQ(it.RetInfEvento.nProt, "135250000099999");
    if (!k.mantido) {
      // A malformed code leaves no trace: nothing is kept and no alert is given. The rewriting
      // steps below therefore do not apply to it.
      EXPECT_FALSE(it.InfEvento.tpEvento.Desconhecido());
      EXPECT_TRUE(l.ListaDeAlertas().empty());
      continue;
    }
    EXPECT_EQ(it.InfEvento.tpEvento.Texto(), k.codigo);
    EXPECT_EQ(it.RetInfEvento.tpEvento.Texto(), k.codigo);
    const std::string alerta = std::string("tpEvento: código [") + k.codigo + "] fora da tabela do programa, mantido "
                               "como lido";
    // The event and its reply each raise the same alert, so the list holds two equal entries.
    EXPECT_EQ(l.ListaDeAlertas(), (std::vector<std::string>{alerta, alerta}));
    // Both version settings are given again on the reading object before it writes, just as they
    // were on w.
    l.VersaoDF = ve400;
    l.Versao = "4.00";
    ASSERT_TRUE(l.GerarXml());
    EXPECT_NE(l.XmlEnvio.find(std::string("<tpEvento>") + k.codigo + "</tpEvento>"), std::string::npos) << l.XmlEnvio;
    // The Id is built from the kept digits, so it agrees with the tpEvento that was written back,
    // and the version 4.00 sequence again has three digits.
    EXPECT_EQ(l.Evento()[0].InfEvento.Id, std::string("ID") + k.codigo + fixturas_evento::kChave + "001");
  }
}

}  // namespace
}  // namespace cte
