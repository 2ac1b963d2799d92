// Number voiding refused under layout 4.00 without a request, and the
// distribution of documents against the local peer, hostile entries included.
#include <gtest/gtest.h>

#include <filesystem>

#include "FixturasEvento.h"
#include "DACTEGravador.h"
#include "TransmissaoFixture.h"
#include "cte/transmission/TCTeConsultaCadastro.h"
#include "cte/transmission/TRetConsCad.h"
#include "dfe/util/Datas.h"
#include "cte/transmission/TCTeInutilizacao.h"
#include "dfe/util/Texto.h"
#include "cte/transmission/TDistribuicaoDFe.h"
#include "cte/transmission/TEventoCTe.h"

namespace cte::teste {
namespace {

class Servicos : public Transmissao {
 protected:
  // Counts by prefix: rfind with position 0 can match at the start of the path and nowhere else,
  // so an argument such as "/ws/cte/inutilizacao" also takes in longer paths below it.
  int Pedidos(const std::string& caminho) const {
    int n = 0;
    for (const auto& r : peer_->Requests())
      if (r.path.rfind(caminho, 0) == 0) ++n;
    return n;
  }
  // Later matches overwrite earlier ones, so this yields the body of the most recent request under
  // the prefix, or an empty string if there was none. A find on that empty string fails the
  // caller's check instead of passing unnoticed.
  std::string UltimoCorpo(const std::string& caminho) const {
    std::string corpo;
    for (const auto& r : peer_->Requests())
      if (r.path.rfind(caminho, 0) == 0) corpo = r.body;
    return corpo;
  }
};

// The cases pin the order of the checks: bad input is told by its own message, and input that
// passes them all still ends in kDescontinuado, so a caller learns of a wrong CNPJ or
// justification before the refusal of the service itself.
TEST_F(Servicos, InutilizacaoRecusadaNoLeiaute400SemPedido) {
  ComPeer();
  struct Caso {
    const char* nome;
    const char* cnpj;
    const char* justificativa;
    const char* erro;
  };
  // The short justification has 17 characters as given but 13 once the outer blanks are gone, so
  // it fails the minimum of 15 only if trimming comes before counting. The one made of three
  // blanks must count as empty, not as short.
  const Caso casos[] = {
      {"entrada valida", "11.222.333/0001-81", "Numeracao pulada por falha do sistema", TCTeInutilizacao::kDescontinuado},
      {"CNPJ invalido", "11.222.333/0001-82", "Numeracao pulada por falha do sistema",
       "CNPJ: 11222333000182, inválido."},
      {"justificativa curta", "11222333000181", "  catorze chars  ",
       "A Justificativa para Inutilização de numeração do Conhecimento Eletronico deve ter no minimo 15 caracteres"},
      {"justificativa vazia", "11222333000181", "   ",
       "Informar uma Justificativa para Inutilização de numeração do Conhecimento Eletronico"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    const std::string erro = Erro([&] { (void)cte_->Inutilizar(k.cnpj, k.justificativa, 2025, 1, 10, 12); });
    EXPECT_NE(erro.find(k.erro), std::string::npos) << erro;
  }
  // Checked once after the loop, so it covers the four cases together, the valid one included.
  EXPECT_EQ(Pedidos("/ws/cte/inutilizacao"), 0);
  // A refusal by exception must still put the status back, or the component would look busy to its
  // next caller.
  EXPECT_EQ(cte_->Status(), stCTeIdle);
}

// Tests the text of the request without a peer. One object serves all cases, so the loop sets each
// of the fields again, the empty ones too; a value left from the case before would change which
// query is built.
TEST_F(Servicos, PedidoDeDistribuicao) {
  struct Caso {
    const char* doc;
    const char* nsu;
    const char* ult;
    const char* chave;
    const char* esperado;
  };
  // The document is reduced to its digits and its length picks the tag: 11 digits give CPF, while
  // the 13 digits of 1122233300018 are padded to 14 and give CNPJ. A filled NSU wins over the key,
  // and the key is used when NSU and ultNSU are both empty. Numbers are padded to 15 digits, so
  // "7" becomes 000000000000007, and "abc" becomes fifteen zeros. An empty document ends as an
  // empty CPF.
  const Caso casos[] = {
      {"123.456.789-09", "", "15", "", "<CPF>12345678909</CPF><distNSU><ultNSU>000000000000015</ultNSU></distNSU>"},
      {"1122233300018", "7", "", "35250311222333000181570010000012341123456780",
       "<CNPJ>01122233300018</CNPJ><consNSU><NSU>000000000000007</NSU></consNSU>"},
      {"11222333000181", "", "", "35250311222333000181570010000012341123456780",
       "<CNPJ>11222333000181</CNPJ><consChCTe><chCTe>35250311222333000181570010000012341123456780</chCTe>"},
      {"", "", "abc", "", "<CPF></CPF><distNSU><ultNSU>000000000000000</ultNSU></distNSU>"},
  };
  TDistribuicaoDFe& d = cte_->DistribuicaoDFe();
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.esperado);
    d.CNPJCPF = k.doc;
    d.NSU = k.nsu;
    d.ultNSU = k.ult;
    d.chCTe = k.chave;
    d.cUFAutor = 35;
    const std::string p = d.MontarPedido();
    // Joining the state code and the expected text in one search also proves that the document tag
    // follows cUFAutor directly, in the order the expected string gives.
    EXPECT_NE(p.find("<cUFAutor>35</cUFAutor>" + std::string(k.esperado)), std::string::npos) << p;
  }
}

TEST_F(Servicos, DistribuicaoGravaSoNomesConferidosEEntradasLimitadas) {
  // Saving has to be on and the folder set before anything is sent, since the test later looks for
  // the written files under the fixture's own directory.
  auto& a = cte_->Configuracoes().Arquivos();
  a.SalvarEvento = true;
  a.PathEvento = (raiz_ / "eventos").string();
  a.Salvar = true;
  ComPeer();
  Conhecimento& c = Novo();
  // The CT-e is authorised first and its event registered next, because the distribution below is
  // expected to return these two documents, under names built from this key.
  ASSERT_TRUE(cte_->Enviar(1, false, true));
  TInfEvento& e = cte_->EventoCTe().Evento().New().InfEvento;
  // The fixture fills the whole event, so key, CNPJ and date are replaced after it; done earlier,
  // they would be overwritten. The event at index 1 is the one whose code shows up as 110110 in
  // the file name expected below.
  fixturas_evento::Todas()[1].preencher(e);
  e.chCTe = c.NumID();
  e.CNPJ = "";
  e.dhEvento = vx::TDateTime(vx::TDayCount::Now());
  ASSERT_TRUE(cte_->EnviarEvento(1));

  ASSERT_TRUE(cte_->DistribuicaoDFePorUltNSU(35, "11222333000181", "0"));
  TDistribuicaoDFe& d = cte_->DistribuicaoDFe();
  EXPECT_NE(UltimoCorpo("/ws/cte/distribuicao").find("<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"),
            std::string::npos);
  // An ASSERT, because the lines below index the four entries directly. Refused entries keep their
  // place in docZip, so positions match the reply.
  ASSERT_EQ(d.retDistDFeInt().docZip.size(), 4u);
  // ListaArqs names just what was saved: two of the four entries, in the order of the reply, the
  // event before the CT-e.
  const std::vector<std::string> esperados = {"110110" + c.NumID() + "001-procEventoCTe.xml", c.NumID() + "-cte.xml"};
  EXPECT_EQ(d.ListaArqs, esperados);
  const auto& z = d.retDistDFeInt().docZip;
  EXPECT_TRUE(fs::exists(z[0].NomeArq)) << z[0].NomeArq;
  EXPECT_TRUE(fs::exists(z[1].NomeArq)) << z[1].NomeArq;
  // "../x" names nothing; the 50 MB entry is refused unread.
  EXPECT_EQ(z[2].NomeArq, "");
  EXPECT_FALSE(z[2].XML.empty());
  EXPECT_EQ(z[3].XML, "");
  EXPECT_NE(z[3].Erro.find("limite"), std::string::npos) << z[3].Erro;
  // The walk starts one level above the fixture's directory, so that a "../x" that climbed out of
  // the event folder would be found as well.
  for (const auto& f : fs::recursive_directory_iterator(raiz_.parent_path()))
    EXPECT_NE(f.path().filename().string(), "x");
}

// A reply without documents is still a successful query: the call returns true with cStat 137 and
// an empty file list. The query by key is different, as it ends in an exception with a fixed
// message.
TEST_F(Servicos, DistribuicaoSemDocumentos) {
  ComPeer();
  ASSERT_TRUE(cte_->DistribuicaoDFePorNSU(0, "11222333000181", "1"));
  EXPECT_EQ(cte_->DistribuicaoDFe().retDistDFeInt().cStat, 137);
  EXPECT_TRUE(cte_->DistribuicaoDFe().ListaArqs.empty());
  EXPECT_EQ(Erro([&] { (void)cte_->DistribuicaoDFePorChaveCTe(35, "11222333000181", "1"); }),
            "Aguardando a SEFAZ implementar esse recurso já existente para a NF-e.");
}

TEST(DistribuicaoEntrada, RespostasHostis) {
  // The flag tells whether the reply as a whole could be read, not whether its entries were
  // usable. A bad entry must not make LerXml fail, or one of them would cost the caller the good
  // ones beside it.
  struct Caso {
    const char* nome;
    std::string corpo;
    bool ok;
  };
  const std::string ns = "http://www.portalfiscal.inf.br/cte";
  const std::vector<Caso> casos = {
      {"vazia", "", false},
      {"nao XML", "<<<", false},
      {"base64 que nao e gzip",
       "<retDistDFeInt xmlns=\"" + ns + "\"><cStat>138</cStat><loteDistDFeInt><docZip NSU=\"1\" schema=\"procCTe_v4.00.xsd\">"
       "QUJDRA==</docZip></loteDistDFeInt></retDistDFeInt>",
       true},
      {"esquema desconhecido",
       "<retDistDFeInt xmlns=\"" + ns + "\"><cStat>138</cStat><loteDistDFeInt><docZip NSU=\"1\" schema=\"../../x\">"
       "QUJDRA==</docZip></loteDistDFeInt></retDistDFeInt>",
       true},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    TRetDistDFeInt r;
    r.XmlRetorno = k.corpo;
    EXPECT_EQ(r.LerXml(), k.ok);
    // For the two unreadable texts docZip is expected to have nothing to loop over; for the others
    // the entry is there, with neither content nor a file name. The schema "../../x" therefore
    // cannot turn into a path.
    for (const auto& d : r.docZip) {
      EXPECT_EQ(d.XML, "");
      EXPECT_EQ(TDistribuicaoDFe::NomeArquivoEntrada(d), "");
    }
  }
}

}  // namespace
}  // namespace cte::teste

namespace cte::teste {
namespace {

// Adds nothing to the base; it exists so that these tests form a suite under their own name.
class Cadastro : public Transmissao {};

TEST_F(Cadastro, ConsultaPorUFeDocumento) {
  ComPeer();
  TCTeConsultaCadastro c(*cte_);
  // The query goes by one identifier at a time: setting the CNPJ drops the IE given before.
  // Setting an empty CPF is no choice of identifier and must leave the CNPJ alone.
  c.SetIE("110042490114");
  c.SetCNPJ("11.222.333/0001-81");
  EXPECT_EQ(c.IE(), "");
  c.SetCPF("");
  EXPECT_EQ(c.CNPJ(), "11.222.333/0001-81");
  struct Caso {
    const char* uf;
    const char* cnpj;
    bool ok;
    const char* motivo;
    bool embrulhado;
  };
  // The same object runs the three cases in this order, so the refused CNPJ comes right after a
  // success and shows that records of the earlier reply are dropped. The lower-case "mt" checks
  // that the state is matched without regard to case, and it is the one case whose body has
  // ConsCad directly inside nfeDadosMsg.
  const Caso casos[] = {
      {"SP", "11.222.333/0001-81", true, "Consulta cadastro com uma ocorrência", false},
      {"SP", "99888777000166", false, "Rejeição: CNPJ da consulta não cadastrado", false},
      {"mt", "11222333000181", true, "Consulta cadastro com uma ocorrência", true},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.uf + std::string(" ") + k.cnpj);
    c.UF = k.uf;
    c.SetCNPJ(k.cnpj);
    EXPECT_EQ(c.Executar(), k.ok);
    EXPECT_NE(c.Msg.find(k.motivo), std::string::npos) << c.Msg;
    std::string corpo;
    for (const auto& r : peer_->Requests())
      if (r.path == "/ws/cad/consulta") corpo = r.body;
    // The punctuated CNPJ must travel as bare digits: 11.222.333/0001-81 goes out as
    // 11222333000181.
    EXPECT_NE(corpo.find("<CNPJ>" + dfe::FiltrarLetrasDigitosMaiusculas(k.cnpj) + "</CNPJ>"), std::string::npos);
    EXPECT_EQ(corpo.find("<nfeDadosMsg><ConsCad") != std::string::npos, k.embrulhado) << corpo;
    if (k.ok) {
      ASSERT_EQ(c.RetConsCad().InfCad.size(), 1u);
      // The ampersand has to be escaped in XML, so a plain one here shows that the name was
      // unescaped on reading.
      EXPECT_EQ(c.RetConsCad().InfCad[0].xNome, "Transportadora & Filhos");
    } else {
      EXPECT_TRUE(c.RetConsCad().InfCad.empty());
    }
  }
}

TEST_F(Cadastro, RespostaComDoisCadastrosLidaInteira) {
  ComPeer();
  TCTeConsultaCadastro c(*cte_);
  c.UF = "SP";
  c.SetCNPJ("33.444.555/0001-02");
  ASSERT_TRUE(c.Executar()) << c.Msg;
  EXPECT_EQ(c.cStat, 112);
  EXPECT_EQ(c.Msg, "Consulta cadastro com mais de uma ocorrência");
  const TRetConsCad& r = c.RetConsCad();
  EXPECT_EQ(r.versao, "2.00");
  EXPECT_EQ(r.verAplic, "SP-CAD-PEER");
  EXPECT_EQ(r.UF, "SP");
  EXPECT_EQ(r.CNPJ, "33444555000102");
  EXPECT_EQ(r.IE, "");
  EXPECT_EQ(r.cUF, 35);
  EXPECT_FALSE(r.dhCons.IsZero());
  EXPECT_EQ(c.DhCons, r.dhCons);
  ASSERT_EQ(r.InfCad.size(), 2u);

  // The second record leaves out much of what the first one has, so empty texts and zeros there
  // prove that fields start afresh for each record. Were values carried over, "Ação Cargas" would
  // appear as its xFant too.
  struct Esperado {
    const char *IE, *cSitTexto;
    int cSit, indCredNFe, indCredCTe;
    const char *xFant, *xRegApur;
    int CNAE;
    const char *dIniAtiv, *dUltSit, *dBaixa, *IEUnica, *IEAtual, *xLgr, *nro, *xCpl, *xBairro;
    int cMun;
    const char *xMun, *CEP;
  } esperados[] = {
      {"111222333444", "habilitado", 1, 1, 2, "Ação Cargas", "NORMAL - REGIME PERIÓDICO DE APURAÇÃO", 4930202,
       "15/03/2010", "01/07/2019", "", "111222333444", "111222333444", "Rua das Flores", "100", "Galpão 2", "Centro",
       3550308, "São Paulo", "01310100"},
      {"555666777888", "baixado", 0, 0, 0, "", "", 5211701, "02/01/2012", "30/11/2021", "30/11/2021", "",
       "111222333444", "Avenida Brasil", "S/N", "", "Jardim América", 3509502, "Campinas", "13070000"},
  };
  // An absent date is read as zero, and formatting that would give a made-up day. Mapping it to an
  // empty string lets the table write "" for the active record, which has no dBaixa.
  const auto data = [](vx::TDateTime d) { return d.IsZero() ? std::string() : dfe::FormatarData(d, "dd/mm/yyyy"); };
  for (std::size_t i = 0; i < 2; ++i) {
    const Esperado& e = esperados[i];
    const TInfCad& cad = r.InfCad[i];
    SCOPED_TRACE(e.cSitTexto);
    EXPECT_EQ(cad.IE, e.IE);
    EXPECT_EQ(cad.CNPJ, "33444555000102");
    EXPECT_EQ(cad.CPF, "");
    EXPECT_EQ(cad.UF, "SP");
    EXPECT_EQ(cad.cSit, e.cSit);
    EXPECT_EQ(cad.indCredNFe, e.indCredNFe);
    EXPECT_EQ(cad.indCredCTe, e.indCredCTe);
    EXPECT_EQ(cad.xNome, "Logística Ação & Cia Ltda");
    EXPECT_EQ(cad.xFant, e.xFant);
    EXPECT_EQ(cad.xRegApur, e.xRegApur);
    EXPECT_EQ(cad.CNAE, e.CNAE);
    EXPECT_EQ(data(cad.dIniAtiv), e.dIniAtiv);
    EXPECT_EQ(data(cad.dUltSit), e.dUltSit);
    EXPECT_EQ(data(cad.dBaixa), e.dBaixa);
    EXPECT_EQ(cad.IEUnica, e.IEUnica);
    EXPECT_EQ(cad.IEAtual, e.IEAtual);
    EXPECT_EQ(cad.xLgr, e.xLgr);
    EXPECT_EQ(cad.nro, e.nro);
    EXPECT_EQ(cad.xCpl, e.xCpl);
    EXPECT_EQ(cad.xBairro, e.xBairro);
    EXPECT_EQ(cad.cMun, e.cMun);
    EXPECT_EQ(cad.xMun, e.xMun);
    EXPECT_EQ(cad.CEP, e.CEP);
  }
}

TEST(LeituraCadastro, RespostasAlheiasOuHostisNaoSaoLidas) {
  const std::string infCad = "<infCad><IE>1</IE><UF>SP</UF><cSit>1</cSit><xNome>X</xNome></infCad>";
  std::string muitos;
  // Five records more than the reader takes, with the count drawn from the constant so that the
  // case still exceeds the limit if the constant changes.
  for (std::size_t i = 0; i < TRetConsCad::kMaximoCadastros + 5; ++i) muitos += infCad;
  struct Caso {
    const char* nome;
    std::string texto;
    bool lido;
    std::size_t cadastros;
  } casos[] = {
      {"vazio", "", false, 0},
      {"outro documento", "<retConsStatServCTe><infCons><cStat>111</cStat></infCons></retConsStatServCTe>", false, 0},
      {"sem infCons", "<retConsCad versao=\"2.00\"><cStat>111</cStat></retConsCad>", false, 0},
      {"com DTD", "<!DOCTYPE r [<!ENTITY e \"x\">]><retConsCad><infCons><cStat>111</cStat></infCons></retConsCad>",
       false, 0},
      {"cadastros sem fim", "<retConsCad><infCons><cStat>112</cStat>" + muitos + "</infCons></retConsCad>", true,
       TRetConsCad::kMaximoCadastros},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    TRetConsCad r;
    // A value no case contains, set before reading: after a failed read it must be 0, not 999, and
    // after a good one 112. The case without infCons also proves that a cStat directly under the
    // root is not picked up, since that would give 111.
    r.cStat = 999;
    r.XmlRetorno = k.texto;
    EXPECT_EQ(r.LerXml(), k.lido);
    EXPECT_EQ(r.cStat, k.lido ? 112 : 0) << "nothing of an earlier reply is left";
    EXPECT_EQ(r.InfCad.size(), k.cadastros);
  }
}

}  // namespace
}  // namespace cte::teste

namespace cte::teste {
namespace {

class ImpressaoEventos : public Transmissao {};

TEST_F(ImpressaoEventos, ImpressoesFluxoEEmail) {
  // Must run before SetDACTE, as it tests the error given while no printer is linked.
  EXPECT_EQ(Erro([&] { cte_->ImprimirEvento(); }), "Componente DACTE não associado.");
  TDACTEGravador imp;
  cte_->SetDACTE(&imp);
  cte_->ImprimirEvento();
  cte_->ImprimirEventoPDF();
  cte_->ImprimirInutilizacao();
  cte_->ImprimirInutilizacaoPDF();
  EXPECT_EQ(imp.chamadas, (std::vector<std::string>{"EVENTO todos", "EVENTOPDF todos", "INUTILIZACAO todos",
                                                    "INUTILIZACAOPDF todos"}));

  // The stream test needs an event in the list, added after the print calls above. The version set
  // on the list has to reach the root element, and the text handed to the caller is the same one
  // kept in XmlEnvio.
  TInfEvento& e = cte_->EventoCTe().Evento().New().InfEvento;
  fixturas_evento::Todas()[0].preencher(e);
  cte_->EventoCTe().Versao = "4.00";
  std::string fluxo;
  ASSERT_TRUE(cte_->GravarStream(fluxo));
  EXPECT_EQ(fluxo.rfind("<eventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">", 0), 0u);
  EXPECT_EQ(fluxo, cte_->EventoCTe().XmlEnvio);
  // Without a linked mail component the e-mail fails after the PDF print.
  imp.chamadas.clear();
  EXPECT_EQ(Erro([&] { cte_->EnviarEmailEvento("a@b.c", "Evento", {"Segue"}); }), "Componente ZORoMail não associado");
  EXPECT_EQ(imp.chamadas, (std::vector<std::string>{"EVENTOPDF todos"}));
}

}  // namespace
}  // namespace cte::teste

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "cte/transmission/CompressaoGzip.h"
#include "platform/crypto/Encoding.h"

namespace cte::teste {
namespace {

// Many entries each within the limit still cannot make one reply hold more
// than the total limit unpacked.
TEST(DistribuicaoEntrada, LimiteTotalDaResposta) {
  // The two tags take 19 bytes, so the document has 999,998 bytes, just under a million. Blanks
  // compress to almost nothing, which keeps the reply small while 70 copies unpack to 69,999,860
  // bytes.
  const std::string doc = "<cteProc>" + std::string(1000 * 1000 - 21, ' ') + "</cteProc>";
  const std::string z = platform::crypto::Encoding::Base64(CompressaoGzip::Comprimir(doc));
  std::string corpo = "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/cte\"><cStat>138</cStat><loteDistDFeInt>";
  for (int i = 0; i < 70; ++i)
    corpo += "<docZip NSU=\"" + std::to_string(i) + "\" schema=\"outro_v1.00.xsd\">" + z + "</docZip>";
  corpo += "</loteDistDFeInt></retDistDFeInt>";
  TRetDistDFeInt r;
  r.XmlRetorno = corpo;
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(r.docZip.size(), 70u);
  size_t total = 0;
  int recusadas = 0;
  for (const auto& d : r.docZip) {
    total += d.XML.size();
    if (d.XML.empty()) ++recusadas;
  }
  EXPECT_LE(total, TRetDistDFeInt::kLimiteTotal);
  // Six refusals leave 64 documents, 63,999,872 bytes in all; a 65th would bring the sum to
  // 64,999,870. Changing kLimiteTotal or the size of the document moves this number.
  EXPECT_EQ(recusadas, 6);
}

// Builds a reply from pairs of schema and plain document, compressing and encoding each as the
// reader expects, with NSU counted from 1. The schema is put into the attribute unescaped, so it
// must not contain quotes or markup.
std::string Resposta(const std::vector<std::pair<std::string, std::string>>& entradas) {
  std::string corpo = "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/cte\"><cStat>138</cStat><loteDistDFeInt>";
  int nsu = 0;
  for (const auto& [schema, doc] : entradas)
    corpo += "<docZip NSU=\"" + std::to_string(++nsu) + "\" schema=\"" + schema + "\">" +
             platform::crypto::Encoding::Base64(CompressaoGzip::Comprimir(doc)) + "</docZip>";
  return corpo + "</loteDistDFeInt></retDistDFeInt>";
}

// Peak memory (kB) a read adds, measured in a child process so that what the
// rest of the test run holds does not count.
template <class F>
long PicoDeMemoriaKb(F&& ler) {
  // The pipe carries a single long from the child to the parent. A result of -1 means that nothing
  // was measured, so callers check for at least 0 before trusting the upper bound.
  int canal[2];
  if (pipe(canal) != 0) return -1;
  const pid_t filho = fork();
  if (filho == 0) {
    close(canal[0]);
    // ru_maxrss is a high-water mark that does not fall when memory is freed, so the difference
    // catches a peak inside ler even if all of it was released by the time of the second call.
    rusage antes{};
    getrusage(RUSAGE_SELF, &antes);
    ler();
    rusage depois{};
    getrusage(RUSAGE_SELF, &depois);
    const long kb = depois.ru_maxrss - antes.ru_maxrss;
    (void)!write(canal[1], &kb, sizeof kb);
    // Leaves without exit handlers or destructors of the copied test process, which would
    // otherwise run a second time here. Expectations inside ler would not reach the parent's
    // report either, so callers test results outside it.
    _exit(0);
  }
  // The parent has to drop its own write end before reading; while it stays open, a child that
  // dies without writing would leave the read waiting for ever instead of seeing the end of the
  // pipe.
  close(canal[1]);
  long kb = -1;
  if (read(canal[0], &kb, sizeof kb) != static_cast<ssize_t>(sizeof kb)) kb = -1;
  close(canal[0]);
  // Reaps the child and discards the number unless it ended normally with code 0, so a child
  // killed for using too much memory counts as a failure.
  int estado = 0;
  waitpid(filho, &estado, 0);
  return WIFEXITED(estado) && WEXITSTATUS(estado) == 0 ? kb : -1;
}

// A small reply whose entries unpack to megabytes of empty elements: each is
// refused at the entry bound, and the whole read stays far from the gigabyte
// such a tree would take.
TEST(DistribuicaoEntrada, RespostaPequenaDeElementosVaziosLidaEmMemoriaLimitada) {
  // Four bytes per element give about 2.5 million elements in 9,999,991 bytes. The loop stops 20
  // bytes short of ten million to leave room for the closing tag.
  std::string vazios = "<cteProc>";
  vazios.reserve(10 * 1000 * 1000);
  while (vazios.size() < 10 * 1000 * 1000 - 20) vazios += "<a/>";
  vazios += "</cteProc>";
  // One entry and seven share the same memory bound below, so the cost may not grow with the
  // number of refused entries.
  for (int entradas : {1, 7}) {
    SCOPED_TRACE(entradas);
    const std::string corpo = Resposta(std::vector<std::pair<std::string, std::string>>(
        static_cast<size_t>(entradas), {"procCTe_v4.00.xsd", vazios}));
    // Guards the premise of the test: the reply stays below 20,000 bytes per entry, 140,000 for
    // seven, although each unpacks to ten million.
    EXPECT_LT(corpo.size(), static_cast<size_t>(entradas) * 20 * 1000);
    TRetDistDFeInt r;
    r.XmlRetorno = corpo;
    ASSERT_TRUE(r.LerXml());
    ASSERT_EQ(r.docZip.size(), static_cast<size_t>(entradas));
    for (const auto& d : r.docZip) {
      EXPECT_EQ(d.XML, "");
      EXPECT_NE(d.Erro.find("limite"), std::string::npos) << d.Erro;
    }
    // Reads the same text again into a fresh object in the child. The bound is 102,400 kB, that is
    // 100 MB.
    const long kb = PicoDeMemoriaKb([&] {
      TRetDistDFeInt outra;
      outra.XmlRetorno = corpo;
      (void)outra.LerXml();
    });
    EXPECT_GE(kb, 0);
    EXPECT_LT(kb, 100 * 1024) << "kB";
  }
}

// Within the entry bound, a megabyte of empty elements and line breaks is
// refused by the bound on a parse's nodes rather than read into a tree; a real
// document of that size beside it reads.
TEST(DistribuicaoEntrada, EntradaNoLimiteDeElementosVaziosRecusadaPeloParser) {
  // Each step adds five bytes, an element and a line break. Stopping 20 bytes before the limit and
  // adding the ten of the closing tag leaves the text at least six bytes below kLimiteEntrada, so
  // the size check lets it through to the parser.
  std::string vazios = "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\">";
  while (vazios.size() < TRetDistDFeInt::kLimiteEntrada - 20) vazios += "<a/>\n";
  vazios += "</cteProc>";
  const std::string chave = "35250311222333000181570010000012341123456780";
  // Its 900,000 characters sit in a single text, so it is large in bytes but has few nodes. The
  // key appears nowhere but in the Id, after the prefix CTe.
  std::string legitimo = "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><CTe><infCte Id=\"CTe" +
                         chave + "\" versao=\"4.00\"><emit><CNPJ>11222333000181</CNPJ></emit><compl><xObs>" +
                         std::string(900 * 1000, 'x') + "</xObs></compl></infCte></CTe></cteProc>";
  const std::string corpo = Resposta({{"procCTe_v4.00.xsd", vazios}, {"procCTe_v4.00.xsd", legitimo}});
  long kb = PicoDeMemoriaKb([&] {
    TRetDistDFeInt r;
    r.XmlRetorno = corpo;
    (void)r.LerXml();
  });
  EXPECT_GE(kb, 0);
  EXPECT_LT(kb, 100 * 1024) << "kB";
  TRetDistDFeInt r;
  r.XmlRetorno = corpo;
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(r.docZip.size(), 2u);
  EXPECT_EQ(r.docZip[0].chDFe, "");
  // The text about nodes tells this refusal apart from the one by size, whose message speaks of a
  // limit. The second entry must still read fully, with its key taken without the CTe prefix.
  EXPECT_NE(r.docZip[0].Erro.find("nós não é aceito"), std::string::npos) << r.docZip[0].Erro;
  EXPECT_EQ(r.docZip[1].Erro, "");
  EXPECT_EQ(r.docZip[1].chDFe, chave);
  EXPECT_EQ(r.docZip[1].CNPJCPF, "11222333000181");
}

// A processed event whose code the program's table lacks (six digits, as the
// schema allows) keeps its code, tells it once, and is saved as it came.
TEST(DistribuicaoEntrada, EventoDeCodigoForaDaTabela) {
  const std::string chave = "35250311222333000181570010000012341123456780";
  const std::string evento =
      "<procEventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><eventoCTe versao=\"4.00\">"
      "<infEvento Id=\"ID110999" + chave + "001\"><cOrgao>35</cOrgao><tpAmb>1</tpAmb><CNPJ>11222333000181</CNPJ>"
      "<chCTe>" + chave + "</chCTe><dhEvento>2025-03-10T10:20:00-03:00</dhEvento><tpEvento>110999</tpEvento>"
      "<nSeqEvento>1</nSeqEvento></infEvento></eventoCTe></procEventoCTe>";
  TRetDistDFeInt r;
  r.XmlRetorno = Resposta({{"procEventoCTe_v4.00.xsd", evento}});
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(r.docZip.size(), 1u);
  const TDocZip& d = r.docZip[0];
  EXPECT_EQ(d.Erro, "");
  EXPECT_EQ(d.XML, evento);
  // The enumerated value falls back to teNaoMapeado while Texto still gives the digits read, so
  // code that branches on the value does not lose the code itself.
  EXPECT_EQ(d.tpEvento, dfe::teNaoMapeado);
  EXPECT_EQ(d.tpEvento.Texto(), "110999");
  EXPECT_EQ(d.Alertas,
            std::vector<std::string>{"tpEvento: código [110999] fora da tabela do programa, mantido como lido"});
  // The name equals the event's Id without its leading ID, plus the suffix; built from the
  // fallback value instead of the digits, it would no longer identify the event.
  EXPECT_EQ(TDistribuicaoDFe::NomeArquivoEntrada(d), "110999" + chave + "001-procEventoCTe.xml");
}

}  // namespace
}  // namespace cte::teste
