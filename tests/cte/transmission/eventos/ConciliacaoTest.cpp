// The protocol query against the local authority peer, and unknown outcomes
// settled by one query instead of a second sending.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "FixturasEvento.h"
#include "TransmissaoFixture.h"
#include "cte/transmission/EZORoCTeExceptionResultadoIncerto.h"
#include "cte/transmission/TCTeConsulta.h"
#include "cte/transmission/TCTeEnvEvento.h"
#include "cte/transmission/TEventoCTe.h"

namespace cte::teste {
namespace {

// Writes the text to disk for xmllint and xmlsec1, which take a file, and returns its path. The
// stream is a temporary, closed before the return, so the file is complete. The folder lies
// outside raiz_: SetUp() does not empty it, and a search of raiz_ does not find these copies. A
// repeated name overwrites the earlier file.
std::string Gravar(const std::string& conteudo, const std::string& nome) {
  const fs::path p = fs::path(FX_TEST_TMP) / "cte-conciliacao" / nome;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << conteudo;
  return p.string();
}

// Gives each test its own peer, with event files switched on, and counts the requests that reach
// it. The counts are what prove that an unknown outcome is settled by a query and not by a second
// sending.
class Conciliacao : public Transmissao {
 protected:
  void SetUp() override {
    // The base goes first because it creates cte_ and raiz_, which the lines below use. ComPeer()
    // then replaces the table that points nowhere with one for the running peer.
    Transmissao::SetUp();
    auto& a = cte_->Configuracoes().Arquivos();
    a.SalvarEvento = true;
    a.PathEvento = (raiz_ / "eventos").string();
    ComPeer();
  }

  // Valid once ComPeer() has run, as the port is the peer's own. Tests pass it to Tabela() to
  // change the simulated failures without starting another peer.
  std::string Base() const { return "https://127.0.0.1:" + std::to_string(peer_->Port()); }

  // Counts by prefix since the peer started, so an address with "?falha=..." after it still
  // counts. "/ws/cte/recepcao" also covers the longer paths that begin with it. Tests with several
  // rounds therefore compare the count before and after.
  int Pedidos(const std::string& caminho) const {
    int n = 0;
    for (const auto& r : peer_->Requests())
      if (r.path.rfind(caminho, 0) == 0) ++n;
    return n;
  }

  // Adds an event to the current batch, filled by the fixture of that name, and then replaces what
  // ties it to a document. The name must match exactly, since an unknown one raises no error and
  // leaves the event without the fixture's data.
  TInfEvento& Evento(const char* nome, const std::string& chave, int seq = 1) {
    TInfEvento& e = cte_->EventoCTe().Evento().New().InfEvento;
    for (const auto& f : fixturas_evento::Todas())
      if (std::string(f.nome) == nome) f.preencher(e);
    e.chCTe = chave;
    e.CNPJ = "";
    e.nSeqEvento = seq;
    e.dhEvento = vx::TDateTime(vx::TDayCount::Now());
    // The protocol is removed so that the component has to find the authorisation's own; the
    // cancellation test below compares the two.
    if (e.tpEvento == dfe::teCancelamento) e.detEvento.nProt.clear();
    return e;
  }
};

// One document is followed through its life with the same query object: authorised with a
// correction letter, then cancelled, and last a key the authority does not know. The order
// matters, as each stage relies on what the peer registered before.
TEST_F(Conciliacao, ConsultaDeAutorizadoCanceladoEDesconhecido) {
  Conhecimento& c = Novo();
  ASSERT_TRUE(cte_->Enviar(1, false, true));
  const std::string chave = c.NumID();
  const std::string nProtAut = c.CTe().procCTe.nProt;
  Evento("carta-correcao", chave);
  ASSERT_TRUE(cte_->EnviarEvento(1));

  // Authorised, with a correction letter: the document keeps its protocol,
  // its processed form is rebuilt and the events are written.
  TCTeConsulta& q = cte_->Consulta();
  // Set before the query runs, and still in force when the same object is run again after the
  // cancellation.
  q.ExtrairEventos = true;
  q.SetCTeChave(chave);
  ASSERT_TRUE(q.Executar());
  EXPECT_EQ(q.cStat, 100);
  EXPECT_FALSE(q.Cancelado);
  EXPECT_EQ(q.Protocolo, nProtAut);
  ASSERT_EQ(q.procEventoCTe.size(), 1u);
  EXPECT_EQ(q.procEventoCTe[0]->InfEvento.tpEvento, dfe::teCCe);
  EXPECT_EQ(c.CTe().procCTe.nProt, nProtAut);
  const std::string arq = Gravar(c.XMLOriginal(), "consultado-cte.xml");
  EXPECT_EQ(ErrosSchema(arq, "procCTe_v4.00.xsd"), "");
  EXPECT_EQ(ErrosAssinatura(arq), "");
  bool achouCTeDFe = false;
  bool achouEvento = false;
  // The names are searched through the whole tree, whatever folders the configuration produces. An
  // event file is named by type, key and a sequence of three digits: 110110, the key, 001.
  for (const auto& n : Arquivos(raiz_)) {
    if (n.find(chave + "-CTeDFe.xml") != std::string::npos) achouCTeDFe = true;
    if (n.find("110110" + chave + "001-procEventoCTe.xml") != std::string::npos) achouEvento = true;
  }
  EXPECT_TRUE(achouCTeDFe);
  EXPECT_TRUE(achouEvento);

  // Cancelled: the cancellation's protocol in the query, the authorisation's
  // in the document.
  cte_->EventoCTe().Evento().Clear();
  Evento("cancelamento", chave);
  ASSERT_TRUE(cte_->EnviarEvento(2));
  const std::string nProtCanc = cte_->EventoCTe().Evento()[0].RetInfEvento.nProt;
  EXPECT_EQ(cte_->EventoCTe().Evento()[0].InfEvento.detEvento.nProt, nProtAut);
  // The key set earlier is kept. Protocolo now follows the cancellation, while protCTe and the
  // document must keep the authorisation's number.
  ASSERT_TRUE(q.Executar());
  EXPECT_EQ(q.cStat, 101);
  EXPECT_TRUE(q.Cancelado);
  EXPECT_EQ(q.Protocolo, nProtCanc);
  EXPECT_EQ(q.protCTe.nProt, nProtAut);
  EXPECT_EQ(c.CTe().procCTe.nProt, nProtAut);

  // A cancelled document is reported cancelled without a second request.
  const int eventos = Pedidos("/ws/cte/evento");
  // The result is true because the document is already cancelled; the unchanged count shows that
  // no event was sent for it.
  EXPECT_TRUE(cte_->Cancelamento("Cancelamento pedido pelo cliente", 3));
  EXPECT_EQ(Pedidos("/ws/cte/evento"), eventos);

  // Unknown key.
  EXPECT_NE(Erro([&] { (void)cte_->Consultar("35250311222333000181570010000099991123456780"); })
                .find("CT-e não consta na base de dados"),
            std::string::npos);
  // Consultar() works through the same query object, so the status can still be read after the
  // exception.
  EXPECT_EQ(q.cStat, 217);
}

TEST_F(Conciliacao, ChaveDaConsultaEConferida) {
  TCTeConsulta& q = cte_->Consulta();
  const std::string valida = "35250311222333000181570010000099991123456780";
  q.SetCTeChave("CTe" + valida);
  EXPECT_EQ(q.CTeChave(), valida);
  // The two keys differ in the last digit, the check digit. The setter has to refuse the key
  // before storing it, so the valid one is still there afterwards.
  EXPECT_EQ(Erro([&] { q.SetCTeChave("35250311222333000181570010000099991123456781"); }),
            "Chave \"35250311222333000181570010000099991123456781\" inválida.");
  EXPECT_EQ(q.CTeChave(), valida);
}

// In each round the peer registers the document and then spoils its reply in a different way. The
// sending must still end as authorised, with one reception and one query.
TEST_F(Conciliacao, RecepcaoSemRespostaTerminaAutorizadaDepoisDeUmaConsulta) {
  for (const char* falha : {"vazio-depois", "naoxml-depois", "fault-depois", "reset-depois", "mudo-depois"}) {
    SCOPED_TRACE(falha);
    // The empty third argument makes the query answer. Left out, the query would fail in the same
    // way as the reception.
    Tabela(Base(), falha, "");
    // The silent reception ends by the limit; the query that follows answers
    // under the same limit, which stays far above what it needs.
    LimiteCurto(std::string(falha) == "mudo-depois" ? 10000 : kLimite);
    cte_->Conhecimentos().Clear();
    // Each round needs a new number, from 501 on, and so a new key: the peer remembers the earlier
    // documents and would answer a repeated one as a duplicate.
    static int numero = 500;
    Conhecimento& c = Novo();
    c.CTe().ide.nCT = ++numero;
    const int recepcoes = Pedidos("/ws/cte/recepcao");
    const int consultas = Pedidos("/ws/cte/consulta");
    ASSERT_TRUE(cte_->Enviar(1, false, true));
    EXPECT_EQ(Pedidos("/ws/cte/recepcao") - recepcoes, 1);
    EXPECT_EQ(Pedidos("/ws/cte/consulta") - consultas, 1);
    EXPECT_EQ(c.CTe().procCTe.cStat, 100);
    EXPECT_EQ(c.CTe().procCTe.nProt.size(), 15u);
    // The sender's own result must also show what the query found, not the failed exchange.
    EXPECT_EQ(cte_->WebServices().Enviar().cStat, 100);
    EXPECT_EQ(cte_->WebServices().Enviar().Protocolo, c.CTe().procCTe.nProt);
  }
}

TEST_F(Conciliacao, DuplicidadeDaChaveEConsultadaEAutorizada) {
  Conhecimento& c = Novo();
  ASSERT_TRUE(cte_->Enviar(1, false, true));
  const std::string nProt = c.CTe().procCTe.nProt;
  // Sent again from a station without the authorised file (a signature over
  // an authorised document is refused before anything leaves).
  fs::remove(c.NomeArq);
  // The protocol and the file name are used before this point, since c refers to an item of the
  // collection being emptied. Novo() then fills the same data again, which gives the same key and
  // makes the peer answer with a duplicate.
  cte_->Conhecimentos().Clear();
  Conhecimento& d = Novo();
  ASSERT_TRUE(cte_->Enviar(2, false, true));
  EXPECT_EQ(d.CTe().procCTe.nProt, nProt);
  EXPECT_EQ(cte_->WebServices().Enviar().cStat, 100);
}

TEST_F(Conciliacao, ConsultaSilenciosaDeixaOErroDistinto) {
  // The reception is registered but its reply is lost, and the query gets no answer either, so the
  // outcome cannot be known.
  Tabela(Base(), "vazio-depois", "vazio-antes");
  Conhecimento& c = Novo();
  try {
    (void)cte_->Enviar(1, false, true);
    // Reached when the sending returns normally. An exception of another type is not caught here
    // and fails the test as well.
    ADD_FAILURE() << "sem erro";
  } catch (const EZORoCTeExceptionResultadoIncerto& e) {
    EXPECT_EQ(e.Chave, c.NumID());
  }
  // One request of each kind: silence must lead neither to a second sending nor to a repeated
  // query.
  EXPECT_EQ(Pedidos("/ws/cte/recepcao"), 1);
  EXPECT_EQ(Pedidos("/ws/cte/consulta"), 1);
}

TEST_F(Conciliacao, EventosSemRespostaOuDuplicadosSaoConsultados) {
  Conhecimento& c = Novo();
  ASSERT_TRUE(cte_->Enviar(1, false, true));
  const std::string chave = c.NumID();
  struct Caso {
    const char* nome;
    const char* falhaEvento;
    const char* falhaConsulta;
    int seq;
    bool registrado;
    const char* erro;
  };
  // The cases build on each other and must keep their order. The first registers sequence 1
  // although its reply is lost, which makes the second and third duplicates. The fourth needs
  // sequence 2 to be new again.
  const Caso casos[] = {
      {"resposta perdida", "vazio-depois", "", 1, true, ""},
      {"duplicado", "", "", 1, true, ""},
      {"duplicado, consulta silenciosa", "", "vazio-antes", 1, false, "Duplicidade de evento"},
      {"resposta perdida, consulta silenciosa", "reset-depois", "vazio-antes", 2, false,
       "desconhecida: a SEFAZ não respondeu"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Tabela(Base(), k.falhaEvento, k.falhaConsulta);
    cte_->EventoCTe().Evento().Clear();
    Evento("carta-correcao", chave, k.seq);
    const int eventos = Pedidos("/ws/cte/evento");
    const int consultas = Pedidos("/ws/cte/consulta");
    const std::string erro = Erro([&] { (void)cte_->EnviarEvento(1); });
    EXPECT_EQ(Pedidos("/ws/cte/evento") - eventos, 1);
    EXPECT_EQ(Pedidos("/ws/cte/consulta") - consultas, 1);
    const TInfEventoCollectionItem& it = cte_->EventoCTe().Evento()[0];
    if (k.registrado) {
      EXPECT_EQ(erro, "");
      // A duplicate settled by the query ends like a first registration, with status 135, a
      // protocol and a valid file.
      EXPECT_EQ(it.RetInfEvento.cStat, 135);
      EXPECT_EQ(it.RetInfEvento.nProt.size(), 15u);
      EXPECT_FALSE(it.RetInfEvento.NomeArquivo.empty());
      EXPECT_EQ(ErrosSchema(it.RetInfEvento.NomeArquivo, "procEventoCTe_v4.00.xsd"), "");
    } else {
      EXPECT_NE(erro.find(k.erro), std::string::npos) << erro;
      // Without an answer from the query the item keeps no status at all, even where the reception
      // did report a duplicate.
      EXPECT_EQ(it.RetInfEvento.cStat, 0);
    }
  }
}

// A correction letter answered as a duplicate, or whose reply was lost, is
// settled by the query only when the letter registered under its sequence
// carries its very corrections: another letter's protocol and file never
// become this one's, and the item's result says 631.
TEST_F(Conciliacao, DuplicidadeSoLiquidaAMesmaCarta) {
  Conhecimento& c = Novo();
  ASSERT_TRUE(cte_->Enviar(1, false, true));
  const std::string chave = c.NumID();
  Tabela(Base(), "", "");
  cte_->EventoCTe().Evento().Clear();
  Evento("carta-correcao", chave, 1);
  // This letter is the one registered under sequence 1, and every case below is measured against
  // it.
  ASSERT_EQ(Erro([&] { (void)cte_->EnviarEvento(1); }), "");
  struct Caso {
    const char* nome;
    const char* falhaEvento;
    int seq;
    std::function<void(TInfEvento&)> mudar;
    bool registrado;
    const char* erro;
  };
  const auto nada = [](TInfEvento&) {};
  // With "vazio-antes" the event is lost before the peer registers it, so a query for sequence 1
  // finds the first letter and one for sequence 2 finds nothing. Spaces around a value do not make
  // another letter, but a different value, item, field or number of corrections does.
  const std::vector<Caso> casos = {
      {"mesma carta, com espacos em volta", "", 1,
       [](TInfEvento& e) { e.detEvento.infCorrecao()[0].valorAlterado = " PRESTACAO DE SERVICO "; }, true, ""},
      {"mesma carta, resposta perdida", "vazio-antes", 1, nada, true, ""},
      {"outro valor", "", 1, [](TInfEvento& e) { e.detEvento.infCorrecao()[1].valorAlterado = "1300.0000"; }, false,
       "Rejeição: Duplicidade de evento"},
      {"outro item", "", 1, [](TInfEvento& e) { e.detEvento.infCorrecao()[1].nroItemAlterado = 3; }, false,
       "Rejeição: Duplicidade de evento"},
      {"outro campo", "", 1, [](TInfEvento& e) { e.detEvento.infCorrecao()[0].campoAlterado = "xObs"; }, false,
       "Rejeição: Duplicidade de evento"},
      {"uma correcao a menos", "", 1, [](TInfEvento& e) {
         auto& lista = e.detEvento.infCorrecao();
         // Copied by value, because the list is emptied before the correction is put back.
         const TInfCorrecaoCollectionItem primeira = lista[0];
         lista.Clear();
         lista.New() = primeira;
       }, false,
       "Rejeição: Duplicidade de evento"},
      {"outro valor, resposta perdida", "vazio-antes", 1,
       [](TInfEvento& e) { e.detEvento.infCorrecao()[0].valorAlterado = "OUTRA NATUREZA"; }, false,
       "Rejeição: Duplicidade de evento: a sequência 1 deste CT-e já está registrada na SEFAZ com outro conteúdo."},
      {"sequencia livre, resposta perdida antes do registro", "vazio-antes", 2, nada, false,
       "o evento não está registrado na SEFAZ."},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Tabela(Base(), k.falhaEvento, "");
    cte_->EventoCTe().Evento().Clear();
    // Evento() returns the event inside the batch, so the change is made on what will be sent.
    k.mudar(Evento("carta-correcao", chave, k.seq));
    const int consultas = Pedidos("/ws/cte/consulta");
    const std::string erro = Erro([&] { (void)cte_->EnviarEvento(1); });
    EXPECT_EQ(Pedidos("/ws/cte/consulta") - consultas, 1);
    const TInfEventoCollectionItem& it = cte_->EventoCTe().Evento()[0];
    if (k.registrado) {
      EXPECT_EQ(erro, "");
      EXPECT_EQ(it.RetInfEvento.cStat, 135);
      EXPECT_EQ(it.RetInfEvento.nProt.size(), 15u);
    } else {
      EXPECT_NE(erro.find(k.erro), std::string::npos) << erro;
      // Sequence 1 is taken by another letter, so the item says 631 even when the reception's
      // reply was lost. Sequence 2 is free and leaves the item at 0.
      EXPECT_EQ(it.RetInfEvento.cStat, k.seq == 1 ? 631 : 0);
      EXPECT_EQ(it.RetInfEvento.nProt, "");
      EXPECT_EQ(it.RetInfEvento.NomeArquivo, "");
    }
  }
}

}  // namespace
}  // namespace cte::teste

namespace cte::teste {
namespace {

TEST_F(Conciliacao, CancelamentoRecusadoGuardaOTextoOriginal) {
  Novo();
  ASSERT_TRUE(cte_->Enviar(1, false, true));
  // A justification the schema refuses: the validation's own text reaches
  // the caller, not an empty reason.
  const std::string erro = Erro([&] { (void)cte_->Cancelamento("curta", 1); });
  EXPECT_NE(erro.find("Falha na validação dos dados do Evento"), std::string::npos) << erro;
  // The document is authorised, so the refusal comes from the justification alone, and it must
  // come before any event leaves.
  EXPECT_EQ(Pedidos("/ws/cte/evento"), 0);
}

}  // namespace
}  // namespace cte::teste

namespace cte::teste {
namespace {

TEST_F(Conciliacao, ConsultaComDigestDivergenteAvisaSemProcessado) {
  Conhecimento& c = Novo();
  ASSERT_TRUE(cte_->Enviar(1, false, true));
  const std::string nProt = c.CTe().procCTe.nProt;
  // The document is put back to its state before the authorisation, with no protocol, just the
  // signed XML and no warning, so whatever is found afterwards comes from the query.
  c.CTe().procCTe.nProt.clear();
  c.SetXMLOriginal(c.XMLAssinado());
  const std::string antes = c.XMLOriginal();
  c.AvisoAutorizacao.clear();
  // The reception is left working, and the query answers with a digest that is not the document's.
  Tabela(Base(), "", "digval");
  ASSERT_TRUE(cte_->Consultar());
  EXPECT_EQ(c.CTe().procCTe.nProt, nProt);
  EXPECT_EQ(c.AvisoAutorizacao, "DigestValue do documento " + c.NumID() + " não confere.");
  // The protocol is accepted with a warning, but the XML stays as it was: a protocol for another
  // digest is not joined to it.
  EXPECT_EQ(c.XMLOriginal(), antes);
}

}  // namespace
}  // namespace cte::teste

namespace cte::teste {
namespace {

TEST_F(Conciliacao, CancelamentoCitaOProtocoloDeAutorizacao) {
  Conhecimento& c = Novo();
  ASSERT_TRUE(cte_->Enviar(1, false, true));
  ASSERT_TRUE(cte_->Cancelamento("Cancelamento pedido pelo cliente", 4));
  const TInfEventoCollectionItem& it = cte_->EventoCTe().Evento()[0];
  EXPECT_EQ(it.InfEvento.tpEvento, dfe::teCancelamento);
  EXPECT_EQ(it.InfEvento.detEvento.nProt, c.CTe().procCTe.nProt);
  EXPECT_EQ(it.RetInfEvento.cStat, 135);
  // The peer is new for this test, so these are totals: the cancellation makes one query and then
  // sends one event.
  EXPECT_EQ(Pedidos("/ws/cte/consulta"), 1);
  EXPECT_EQ(Pedidos("/ws/cte/evento"), 1);
}

}  // namespace
}  // namespace cte::teste

namespace cte::teste {
namespace {

// A reply whose protocol names another document leaves ours unknown: one query
// of our own key decides, and its answer is the outcome.
TEST_F(Conciliacao, ProtocoloDeOutroDocumentoEDecididoPelaConsulta) {
  struct Caso {
    const char* falhaRecepcao;
    const char* falhaConsulta;
    bool autorizado;
    const char* erro;
  };
  // The first two replies name another key or another environment, and the query finds our
  // document authorised. In the third the query does not know the key, so the sending ends in an
  // error.
  const Caso casos[] = {
      {"outra-chave", "", true, ""},
      {"outro-ambiente", "", true, ""},
      {"outra-chave", "nao-consta", false, "Rejeição: CT-e não consta na base de dados da SEFAZ"},
  };
  int numero = 700;
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.falhaRecepcao) + " / " + k.falhaConsulta);
    Tabela(Base(), k.falhaRecepcao, k.falhaConsulta);
    cte_->Conhecimentos().Clear();
    Conhecimento& c = Novo();
    c.CTe().ide.nCT = ++numero;
    const int recepcoes = Pedidos("/ws/cte/recepcao");
    const int consultas = Pedidos("/ws/cte/consulta");
    // Erro() returns just the text, so the result of the sending is carried out through this
    // variable.
    bool autorizado = false;
    const std::string erro = Erro([&] { autorizado = cte_->Enviar(1, false, true); });
    EXPECT_EQ(Pedidos("/ws/cte/recepcao") - recepcoes, 1);
    EXPECT_EQ(Pedidos("/ws/cte/consulta") - consultas, 1);
    if (k.autorizado) {
      EXPECT_TRUE(autorizado) << erro;
      EXPECT_EQ(c.CTe().procCTe.cStat, 100);
      // The stored key must be the document's own, not the one in the reply that was refused.
      EXPECT_EQ(c.CTe().procCTe.chCTe, c.NumID());
      EXPECT_EQ(cte_->WebServices().Enviar().Protocolo, c.CTe().procCTe.nProt);
      EXPECT_NE(c.XMLOriginal().find("<cteProc"), std::string::npos);
    } else {
      // What went wrong on the way first, then the query's answer for our key.
      EXPECT_EQ(erro.rfind("Protocolo da SEFAZ não corresponde ao CT-e enviado: recebida a chave ", 0), 0u) << erro;
      // The two messages are joined by a line break, and the second names our key, so the caller
      // can tell the reply's fault from the query's answer.
      EXPECT_NE(erro.find("\r\nConsulta do CT-e " + c.NumID() + ": " + k.erro), std::string::npos) << erro;
      EXPECT_FALSE(c.Confirmado());
      EXPECT_TRUE(c.CTe().procCTe.nProt.empty());
      EXPECT_EQ(c.XMLOriginal().find("<cteProc"), std::string::npos);
    }
  }
}

// The warning beside an authorised document tells what the last query found.
TEST_F(Conciliacao, AvisoDeDigestSegueAUltimaConsulta) {
  struct Caso {
    const char* falhaConsulta;
    bool aviso;
  };
  int numero = 800;
  // Both rounds begin with an authorisation whose digest differs, which leaves a warning and no
  // processed form. A clean query must then remove the warning and build the processed form; a
  // second wrong digest must leave both as they were.
  for (const Caso& k : {Caso{"", false}, Caso{"digval", true}}) {
    SCOPED_TRACE(k.falhaConsulta);
    Tabela(Base(), "digval", "");
    cte_->Conhecimentos().Clear();
    Conhecimento& c = Novo();
    c.CTe().ide.nCT = ++numero;
    ASSERT_TRUE(cte_->Enviar(1, false, true));
    const std::string aviso = "DigestValue do documento " + c.NumID() + " não confere.";
    // Asserted, because the checks after the query prove nothing unless the warning was there
    // before it.
    ASSERT_EQ(c.AvisoAutorizacao, aviso);
    ASSERT_EQ(c.XMLOriginal().find("<cteProc"), std::string::npos);

    Tabela(Base(), "", k.falhaConsulta);
    ASSERT_TRUE(cte_->Consultar());
    if (k.aviso) {
      EXPECT_EQ(c.AvisoAutorizacao, aviso);
      EXPECT_EQ(c.XMLOriginal().find("<cteProc"), std::string::npos);
    } else {
      EXPECT_EQ(c.AvisoAutorizacao, "");
      // With the warning gone the processed document must be complete: valid against the schema
      // and with its signature intact.
      const std::string arq = Gravar(c.XMLOriginal(), "aviso-limpo-cte.xml");
      EXPECT_EQ(ErrosSchema(arq, "procCTe_v4.00.xsd"), "");
      EXPECT_EQ(ErrosAssinatura(arq), "");
    }
  }
}

}  // namespace
}  // namespace cte::teste
