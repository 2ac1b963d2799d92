// The event writer against the official schemas and the signature check: one
// event of each kind written byte for byte as the file kept beside this test,
// its group valid against its own schema, signed and verified; then the
// writer's edge cases.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FixturasEvento.h"
#include "SecurityFixture.h"
#include "cte/transmission/EventoException.h"
#include "cte/transmission/TEventoCTe.h"

namespace cte {
namespace {

using fixturas_evento::Fixtura;

// The path ends with a slash because ErrosSchema appends the bare schema file name to it.
std::string PastaSchemas() { return std::string(FX_SHARED_DIR) + "/schemas/CTe/"; }

// Writes the text to a file under the test temp folder and returns its path for the command line
// tools. Binary mode keeps the bytes as given, which a signed text needs. The stream is a
// temporary, so it is flushed and closed at the end of that statement, before the path reaches the
// caller. An existing file of the same name is overwritten.
std::string Gravar(const std::string& nome, const std::string& conteudo) {
  const std::filesystem::path pasta = std::filesystem::path(FX_TEST_TMP) / "cte-eventos";
  std::filesystem::create_directories(pasta);
  const std::string caminho = (pasta / nome).string();
  std::ofstream(caminho, std::ios::binary) << conteudo;
  return caminho;
}

// Returns an empty string when xmllint exits with 0 and the tool's own output otherwise, so a test
// comparing the result with "" prints the schema errors when it fails. The 2>&1 is needed because
// xmllint reports those errors on standard error. With --nonet the schemas must resolve from disk.
std::string ErrosSchema(const std::string& arquivo, const std::string& schema) {
  int rc = 0;
  const std::string saida = fxtest::RunCapture(
      "xmllint --noout --nonet --schema '" + PastaSchemas() + schema + "' '" + arquivo + "' 2>&1", &rc);
  return rc == 0 ? std::string() : saida;
}

// Checks both the digest and the certificate chain up to the test authority in ca.pem, with the
// same empty-means-good result as ErrosSchema. The --id-attr option tells xmlsec1 that Id on
// infEvento is an identifier; with no DTD to say so, the signature's "#ID..." reference would not
// resolve.
std::string ErrosAssinatura(const std::string& arquivo) {
  int rc = 0;
  const std::string saida = fxtest::RunCapture("xmlsec1 --verify --trusted-pem '" + fxtest::PkiFile("ca.pem") +
                                                   "' --id-attr:Id infEvento '" + arquivo + "' 2>&1",
                                               &rc);
  return rc == 0 ? std::string() : saida;
}

// The event group alone, in the CT-e namespace, as its own schema expects it.
std::string GrupoEvento(const std::string& xml, const std::string& tag) {
  // The opening tag is searched for without attributes, so a group written with any attribute is
  // not found and the result is empty.
  const size_t a = xml.find("<" + tag + ">");
  const size_t b = xml.find("</" + tag + ">");
  if (a == std::string::npos || b == std::string::npos) return "";
  // The length runs to the end of the closing tag, which is the tag name plus three characters for
  // "</" and ">". For evGTV that is 5 + 3 = 8, the size of "</evGTV>".
  std::string grupo = xml.substr(a, b + tag.size() + 3 - a);
  // Inside the event the group inherits the namespace from an ancestor, and cutting it out loses
  // that. The insertion point, tag size plus one, falls just after "<evGTV" and before its ">".
  grupo.insert(tag.size() + 1, " xmlns=\"http://www.portalfiscal.inf.br/cte\"");
  return grupo;
}

// The path lies in the source tree and not in the temp folder, so a test that writes to it changes
// the stored expectation itself.
std::string Esperado(const std::string& nome) {
  return std::string(FX_SOURCE_ROOT) + "/tests/cte/transmission/eventos/esperado/" + nome + ".xml";
}

// Turns the alerts into one string, so that comparing with "" shows their text on failure instead
// of just a count.
std::string Juntar(const std::vector<std::string>& linhas) {
  std::string r;
  for (const auto& l : linhas) r += l + "\n";
  return r;
}

// Matches a fragment anywhere in an alert, so tests do not depend on the rest of the alert's
// wording.
bool TemAlerta(const TEventoCTe& w, const std::string& trecho) {
  for (const auto& l : w.ListaDeAlertas())
    if (l.find(trecho) != std::string::npos) return true;
  return false;
}

// Runs once for each entry of Todas and takes from the base fixture the ssl_ object that signs.
class EscritaEventoTest : public fxtest::SecurityFixture, public ::testing::WithParamInterface<Fixtura> {
 protected:
  // The base set-up runs first; the serial number and password set afterwards are the ones in
  // force when the test calls Assinar.
  void SetUp() override {
    SecurityFixture::SetUp();
    ssl_.SetNumeroSerie("8F1A2B3C4D5E6F70");
    ssl_.SetSenha("1234");
  }
};

// The steps build on each other: the written text is compared with the stored file, its group is
// cut out and validated, and then that same text is signed, validated as a whole and verified.
// Nothing is regenerated in between, so the signed bytes are the ones that were compared.
TEST_P(EscritaEventoTest, EscritoValidadoEAssinadoComoOsSchemasOficiaisPedem) {
  const Fixtura& f = GetParam();
  TEventoCTe w;
  w.Versao = "4.00";
  f.preencher(w.Evento().New().InfEvento);
  ASSERT_TRUE(w.GerarXml());
  const std::string xml = w.XmlEnvio;
  EXPECT_EQ(Juntar(w.ListaDeAlertas()), "");
  // A line break inside infEvento would survive canonicalization and become part of the signed
  // content, so the writer must put everything on one line.
  EXPECT_EQ(xml.find('\n'), std::string::npos);
  EXPECT_EQ(xml.find('\r'), std::string::npos);
  // The 55 characters are "ID" (2), the event code (6), the access key (44) and a three-digit
  // sequence number, the form used by version 4.00.
  EXPECT_EQ(w.Evento()[0].InfEvento.Id.size(), 55u);

  // With this variable set, even to an empty value, the expected file is replaced before the
  // comparison below, which then compares the text with itself. A run that should prove something
  // needs the variable unset.
  if (std::getenv("FX_ATUALIZAR_ESPERADO") != nullptr) std::ofstream(Esperado(f.nome), std::ios::binary) << xml;
  EXPECT_EQ(xml, fxtest::ReadFileBytes(Esperado(f.nome)));

  const std::string grupo = GrupoEvento(xml, f.grupo);
  // An empty group means the tag was not found, and validating an empty file would then report a
  // misleading schema error.
  ASSERT_FALSE(grupo.empty());
  // The fixture's grupo serves twice, as the element to cut out and as the start of its schema's
  // file name. Its nome keeps the files of different kinds apart in the shared temp folder.
  EXPECT_EQ(ErrosSchema(Gravar(std::string(f.nome) + "-grupo.xml", grupo), std::string(f.grupo) + "_v4.00.xsd"), "");

  // The complete event is held against eventoCTe_v4.00.xsd after signing, so the Signature element
  // and its position are covered as well.
  const std::string assinado = ssl_.Assinar(xml, "eventoCTe", "infEvento");
  const std::string arq = Gravar(std::string(f.nome) + "-assinado.xml", assinado);
  EXPECT_EQ(ErrosSchema(arq, "eventoCTe_v4.00.xsd"), "");
  EXPECT_EQ(ErrosAssinatura(arq), "");
}

// GoogleTest accepts just letters, digits and underscores in these names, so the hyphens of the
// fixture names are replaced: "canc-desacordo" becomes "canc_desacordo".
INSTANTIATE_TEST_SUITE_P(Tipos, EscritaEventoTest, ::testing::ValuesIn(fixturas_evento::Todas()),
                         [](const auto& info) {
                           std::string n = info.param.nome;
                           for (char& c : n)
                             if (c == '-') c = '_';
                           return n;
                         });

// Adds a valid cancellation to w and returns a reference to the event inside its list, so a test
// can spoil or change one field before calling GerarXml. It relies on the cancellation being the
// first entry of Todas.
TInfEvento& Cancelamento(TEventoCTe& w) {
  TInfEvento& e = w.Evento().New().InfEvento;
  fixturas_evento::Todas()[0].preencher(e);
  return e;
}

// The version decides two things separately. The sequence number has three digits for "4.00" and
// two otherwise, while the taker's tag is toma4 for "4.00" and "3.00" and toma04 for an empty or
// unknown version.
TEST(EscritaEvento, IdESequenciaSeguemAVersaoDoLeiaute) {
  struct Caso {
    const char* versao;
    const char* sufixo;
    size_t tamanho;
    bool toma4;
  };
  // The sizes follow from the sequence width: 2 + 6 + 44 + 3 = 55 and 2 + 6 + 44 + 2 = 54. "3.00"
  // is the mixed case, with the short Id but the newer toma4 group.
  for (const Caso& c : {Caso{"4.00", "001", 55, true}, Caso{"3.00", "01", 54, true}, Caso{"", "01", 54, false},
                        Caso{"9.99", "01", 54, false}}) {
    SCOPED_TRACE(c.versao);
    TEventoCTe w;
    w.Versao = c.versao;
    TInfEvento& e = Cancelamento(w);
    // Only the type changes; the other fields stay those of the cancellation. The Id must
    // therefore begin with 110113, which shows that its code comes from the type at writing time.
    e.tpEvento = dfe::teEPEC;
    ASSERT_TRUE(w.GerarXml());
    EXPECT_EQ(e.Id, std::string("ID110113") + fixturas_evento::kChave + c.sufixo);
    EXPECT_EQ(e.Id.size(), c.tamanho);
    // Both lengths, 54 and 55, must pass the writer's own check on the Id.
    EXPECT_FALSE(TemAlerta(w, "ID de Evento inválido"));
    EXPECT_NE(w.XmlEnvio.find(std::string("versao=\"") + c.versao + "\""), std::string::npos);
    EXPECT_NE(w.XmlEnvio.find(std::string("versaoEvento=\"") + c.versao + "\""), std::string::npos);
    EXPECT_EQ(w.XmlEnvio.find("<toma4>") != std::string::npos, c.toma4);
    // Exactly one of the two taker tags may appear, and dhEmi goes along with toma4.
    EXPECT_EQ(w.XmlEnvio.find("<toma04>") != std::string::npos, !c.toma4);
    EXPECT_EQ(w.XmlEnvio.find("<dhEmi>") != std::string::npos, c.toma4);
  }
}

// Bad data does not stop the writer: GerarXml still returns true, and the problems show up as
// alerts that the caller has to look at.
TEST(EscritaEvento, ChaveVaziaDaAlertasEIdCurto) {
  TEventoCTe w;
  w.Versao = "4.00";
  TInfEvento& e = Cancelamento(w);
  e.chCTe = "";
  ASSERT_TRUE(w.GerarXml());
  // With no key the Id is just "ID" + "110111" + "001", eleven characters, which sets off the
  // alert on the Id besides the one on the key.
  EXPECT_EQ(e.Id, "ID110111001");
  EXPECT_TRUE(TemAlerta(w, "ID de Evento inválido"));
  EXPECT_TRUE(TemAlerta(w, "Chave de CT-e inválida"));
  EXPECT_NE(w.XmlEnvio.find("<chCTe></chCTe>"), std::string::npos);
}

// One field holds either document, and its digits decide the tag: "123.456.789-09" leaves 11
// digits and goes out as CPF. When the field is empty, the expected CNPJ equals the 14 digits that
// follow the first six of chCTe.
TEST(EscritaEvento, AutorCNPJOuCPF) {
  struct Caso {
    const char* cnpj;
    const char* esperado;
  };
  for (const Caso& c : {Caso{"123.456.789-09", "<CPF>12345678909</CPF>"},
                        Caso{"", "<CNPJ>11222333000181</CNPJ>"},
                        Caso{"11222333000181", "<CNPJ>11222333000181</CNPJ>"}}) {
    SCOPED_TRACE(c.cnpj);
    TEventoCTe w;
    w.Versao = "4.00";
    Cancelamento(w).CNPJ = c.cnpj;
    ASSERT_TRUE(w.GerarXml());
    EXPECT_NE(w.XmlEnvio.find(c.esperado), std::string::npos) << w.XmlEnvio;
  }
}

TEST(EscritaEvento, DataDoEventoEmFormaFixaComFuso) {
  TEventoCTe w;
  w.Versao = "4.00";
  Cancelamento(w);
  ASSERT_TRUE(w.GerarXml());
  // Ten is the length of "<dhEvento>", so the index points at the first character of the value.
  const size_t a = w.XmlEnvio.find("<dhEvento>") + 10;
  const std::string dh = w.XmlEnvio.substr(a, w.XmlEnvio.find("</dhEvento>") - a);
  // The 25 characters are 19 for date and time plus 6 for an offset such as "-03:00". Of the
  // offset, just the sign is checked.
  ASSERT_EQ(dh.size(), 25u) << dh;
  EXPECT_EQ(dh.substr(0, 19), "2025-03-10T10:20:00");
  EXPECT_TRUE(dh[19] == '-' || dh[19] == '+');
}

TEST(EscritaEvento, SoOPrimeiroEventoEEscrito) {
  TEventoCTe w;
  w.Versao = "4.00";
  Cancelamento(w);
  TInfEvento& segundo = Cancelamento(w);
  // GerarXml fills in the Id of the event it writes, so this marker would be overwritten if the
  // second event were processed.
  segundo.Id = "mantido";
  ASSERT_TRUE(w.GerarXml());
  EXPECT_EQ(segundo.Id, "mantido");
  EXPECT_EQ(w.XmlEnvio.find("<infEvento", w.XmlEnvio.find("<infEvento") + 1), std::string::npos);
}

TEST(EscritaEvento, AssinaturaSoQuandoHaURI) {
  TEventoCTe w;
  w.Versao = "4.00";
  Cancelamento(w);
  ASSERT_TRUE(w.GerarXml());
  EXPECT_EQ(w.XmlEnvio.find("<Signature"), std::string::npos);
  // The same object is written twice. The first pass, without a URI, must give no Signature, and
  // after this assignment the second pass replaces XmlEnvio with a text that has one.
  w.Evento()[0].signature.URI = "#ID";
  w.Evento()[0].signature.DigestValue = "ZGln";
  ASSERT_TRUE(w.GerarXml());
  const size_t s = w.XmlEnvio.find("<Signature");
  ASSERT_NE(s, std::string::npos);
  EXPECT_GT(s, w.XmlEnvio.find("</infEvento>"));
  // The last 24 characters are the two closing tags of 12 each, so the signature is the last child
  // of eventoCTe.
  EXPECT_EQ(w.XmlEnvio.substr(w.XmlEnvio.size() - 24), "</Signature></eventoCTe>");
}

TEST(EscritaEvento, ListasAcimaDoLimiteSaoEscritasInteirasComUmAlerta) {
  struct Caso {
    dfe::TZORoTipoEvento tipo;
    int limite;
    const char* tag;
  };
  for (const Caso& c : {Caso{dfe::teCCe, 990, "<infCorrecao>"}, Caso{dfe::teComprEntrega, 2000, "<infEntrega>"}}) {
    TEventoCTe w;
    w.Versao = "4.00";
    TInfEvento& e = Cancelamento(w);
    e.tpEvento = c.tipo;
    // The loop includes the limit itself and so adds one item too many: 991 corrections or 2001
    // deliveries.
    for (int i = 0; i <= c.limite; ++i) {
      if (c.tipo == dfe::teCCe) {
        auto& it = e.detEvento.infCorrecao().New();
        it.grupoAlterado = "ide";
        it.campoAlterado = "natOp";
        it.valorAlterado = "X";
      } else {
        e.detEvento.infEntrega.New().chNFe = "35250311222333000181550010000000011000000010";
      }
    }
    ASSERT_TRUE(w.GerarXml());
    size_t n = 0;
    // Each search starts one past the previous match, so the loop counts every opening tag in the
    // text.
    for (size_t p = w.XmlEnvio.find(c.tag); p != std::string::npos; p = w.XmlEnvio.find(c.tag, p + 1)) ++n;
    EXPECT_EQ(n, static_cast<size_t>(c.limite + 1));
    int alertas = 0;
    for (const auto& l : w.ListaDeAlertas())
      if (l.find("Número de ocorrências maior que o máximo permitido - Máximo " + std::to_string(c.limite)) !=
          std::string::npos)
        ++alertas;
    // The alert is given once for the list, not once for each item beyond the limit, and no item
    // is cut off.
    EXPECT_EQ(alertas, 1);
  }
}

// Each case changes one valid cancellation and looks for a piece of text that must or must not
// appear. A null presente or ausente means that side is not checked.
TEST(EscritaEvento, CamposQueSoEntramEmCertosCasos) {
  struct Caso {
    const char* nome;
    std::function<void(TInfEvento&)> ajuste;
    const char* presente;
    const char* ausente;
  };
  // Numbers are padded to a fixed width, so item 7 gives "07" and attempt 2 gives "002", while
  // item 0 is left out. For the state registration, "  ISENTO " is trimmed and "110.042.490-114"
  // is reduced to 110042490114.
  const std::vector<Caso> casos = {
      {"item 0 omitido", [](TInfEvento& e) { e.tpEvento = dfe::teCCe; e.detEvento.infCorrecao().New().valorAlterado = "x"; },
       nullptr, "<nroItemAlterado>"},
      {"item 7 com dois digitos",
       [](TInfEvento& e) { e.tpEvento = dfe::teCCe; e.detEvento.infCorrecao().New().nroItemAlterado = 7; },
       "<nroItemAlterado>07</nroItemAlterado>", nullptr},
      {"tentativa com tres digitos",
       [](TInfEvento& e) { e.tpEvento = dfe::teInsucessoEntregaCTe; e.detEvento.nTentativa = 2; },
       "<nTentativa>002</nTentativa>", nullptr},
      {"recusa sem justificativa",
       [](TInfEvento& e) {
         e.tpEvento = dfe::teInsucessoEntregaCTe;
         e.detEvento.tpMotivo = tmRecusa;
         // The reason code wins over the text: with a refusal the justification is dropped
         // although it is filled in.
         e.detEvento.xJustMotivo = "Texto que nao deve ir";
       },
       "<tpMotivo>2</tpMotivo>", "<xJustMotivo>"},
      {"outro motivo vazio omitido",
       [](TInfEvento& e) { e.tpEvento = dfe::teInsucessoEntregaCTe; e.detEvento.tpMotivo = tmOutro; },
       "<tpMotivo>4</tpMotivo>", "<xJustMotivo>"},
      {"IE isento aparado",
       [](TInfEvento& e) { e.tpEvento = dfe::teEPEC; e.detEvento.UF = "SP"; e.detEvento.IE = "  ISENTO "; },
       "<IE>ISENTO</IE>", nullptr},
      {"IE so digitos",
       [](TInfEvento& e) { e.tpEvento = dfe::teEPEC; e.detEvento.UF = "SP"; e.detEvento.IE = "110.042.490-114"; },
       "<IE>110042490114</IE>", nullptr},
      {"IE vazio omitido", [](TInfEvento& e) { e.tpEvento = dfe::teEPEC; e.detEvento.UF = "SP"; }, nullptr, "<IE>"},
      {"tipo sem grupo", [](TInfEvento& e) { e.tpEvento = dfe::teEPECNFe; }, "<detEvento versaoEvento=\"4.00\"></detEvento>",
       nullptr},
      {"pagamento com atributos",
       [](TInfEvento& e) { e.tpEvento = dfe::teVinculoPgto; e.detEvento.pgto.nPag = 2; },
       "<pgto nPag=\"2\" idTransacao=\"\">", nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TEventoCTe w;
    w.Versao = "4.00";
    TInfEvento& e = Cancelamento(w);
    c.ajuste(e);
    ASSERT_TRUE(w.GerarXml());
    if (c.presente != nullptr) {
      EXPECT_NE(w.XmlEnvio.find(c.presente), std::string::npos) << w.XmlEnvio;
    }
    if (c.ausente != nullptr) {
      EXPECT_EQ(w.XmlEnvio.find(c.ausente), std::string::npos) << w.XmlEnvio;
    }
  }
}

// The name comes from the batch number for some types and from the first event's key for EPEC.
// That is why EPEC raises an index error while the list is empty and works once an event exists.
TEST(EscritaEvento, NomeDoArquivoDoPedido) {
  TEventoCTe w;
  w.idLote = 42;
  EXPECT_EQ(w.ObterNomeArquivo(dfe::teCCe), "42-cce.xml");
  EXPECT_EQ(w.ObterNomeArquivo(dfe::teCancelamento), "42-can-eve.xml");
  // This type has no request file name, which raises a different exception from that of an empty
  // list.
  EXPECT_THROW((void)w.ObterNomeArquivo(dfe::teComprEntrega), EventoException);
  EXPECT_THROW((void)w.ObterNomeArquivo(dfe::teEPEC), EArgumentOutOfRangeException);
  Cancelamento(w);
  EXPECT_EQ(w.ObterNomeArquivo(dfe::teEPEC), std::string(fixturas_evento::kChave) + "-ped-epec.xml");
}

TEST(EscritaEvento, ListaVaziaFalhaSemTocarNoUltimoXml) {
  TEventoCTe w;
  // The old text shows whether the failed call wrote anything: the exception must come before
  // XmlEnvio is assigned.
  w.XmlEnvio = "anterior";
  EXPECT_THROW(w.GerarXml(), EArgumentOutOfRangeException);
  EXPECT_EQ(w.XmlEnvio, "anterior");
}

}  // namespace
}  // namespace cte
