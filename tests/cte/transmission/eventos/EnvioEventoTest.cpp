// Events of an authorised CT-e sent to the local authority peer: each event
// its own request, results matched to their event, registered events stored
// as processed events that pass the official schema and still verify.
#include <gtest/gtest.h>

#include <filesystem>

#include "FixturasEvento.h"
#include "TransmissaoFixture.h"
#include "cte/transmission/EZORoCTeExceptionResultadoIncerto.h"
#include "cte/transmission/TCTeEnvEvento.h"
#include "cte/transmission/TEventoCTe.h"

namespace cte::teste {
namespace {

class EnvioEvento : public Transmissao {
 protected:
  // Gives each test an authorised CT-e to hang its events on. The base must run first because it
  // provides cte_ and raiz_, and the key is taken after sending succeeds. Counts of event requests
  // are unaffected, as the authorisation goes to another path.
  void SetUp() override {
    Transmissao::SetUp();
    auto& a = cte_->Configuracoes().Arquivos();
    a.SalvarEvento = true;
    a.PathEvento = (raiz_ / "eventos").string();
    ComPeer();
    Conhecimento& c = Novo();
    ASSERT_TRUE(cte_->Enviar(1, false, true));
    chave_ = c.NumID();
  }

  // An event of the fixtures for the authorised document.
  TInfEvento& Evento(const char* nome, int seq = 1) {
    // The event is added to the component's list first and filled in place, so the returned
    // reference lets a test change it before sending. A name not in the fixtures leaves just the
    // fields set below.
    TInfEvento& e = cte_->EventoCTe().Evento().New().InfEvento;
    for (const auto& f : fixturas_evento::Todas())
      if (std::string(f.nome) == nome) f.preencher(e);
    // These values replace those of the fixture, so they come after the filling. The protocol of a
    // cancellation is emptied on purpose: sending has to supply it from the loaded document, which
    // a test below verifies.
    e.chCTe = chave_;
    e.CNPJ = "";
    e.nSeqEvento = seq;
    e.dhEvento = vx::TDateTime(vx::TDayCount::Now());
    if (e.tpEvento == dfe::teCancelamento) e.detEvento.nProt.clear();
    return e;
  }

  int PedidosDeEvento() const {
    int n = 0;
    for (const auto& r : peer_->Requests())
      if (r.path.rfind("/ws/cte/evento", 0) == 0) ++n;
    return n;
  }

  std::string chave_;
};

// The cancellation goes last because the peer refuses further events on a cancelled CT-e. The
// codes listed below follow the order in which the events are added.
TEST_F(EnvioEvento, TresEventosSaoTresPedidosComSeusResultadosEArquivos) {
  Evento("carta-correcao");
  Evento("desacordo");
  Evento("cancelamento");
  ASSERT_TRUE(cte_->EnviarEvento(7));
  EXPECT_EQ(PedidosDeEvento(), 3);

  const char* codigos[] = {"110110", "610110", "110111"};
  const auto& lista = cte_->EventoCTe().Evento();
  // A set drops repeats, so a size of three at the end proves that no protocol was copied from one
  // event to another.
  std::set<std::string> protocolos;
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(codigos[i]);
    const TInfEventoCollectionItem& it = lista[i];
    EXPECT_EQ(it.RetInfEvento.cStat, 135);
    EXPECT_EQ(it.RetInfEvento.chCTe, chave_);
    EXPECT_EQ(it.RetInfEvento.nProt.size(), 15u);
    protocolos.insert(it.RetInfEvento.nProt);
    // The Id is ID, the six digits of the code, the 44 of the key and the sequence in three, for
    // instance ID110110, the key and 001. The file name reuses the same parts without ID.
    EXPECT_EQ(it.InfEvento.Id, std::string("ID") + codigos[i] + chave_ + "001");
    const std::string nome = std::string(codigos[i]) + chave_ + "001-procEventoCTe.xml";
    ASSERT_FALSE(it.RetInfEvento.NomeArquivo.empty());
    EXPECT_EQ(fs::path(it.RetInfEvento.NomeArquivo).filename().string(), nome);
    EXPECT_EQ(ErrosSchema(it.RetInfEvento.NomeArquivo, "procEventoCTe_v4.00.xsd"), "");
    int rc = 0;
    // Without a DTD the XML library does not know that Id is an identifier, so the option names
    // it; otherwise the signature's reference to infEvento could not be resolved. Error output is
    // merged so that a failure shows the reason.
    const std::string v = Executar("xmlsec1 --verify --trusted-pem '" + fxtest::TestCert("ca.pem") +
                                       "' --id-attr:Id infEvento '" + it.RetInfEvento.NomeArquivo + "' 2>&1",
                                   &rc);
    EXPECT_EQ(rc, 0) << v;
    EXPECT_EQ(it.RetInfEvento.XML.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoCTe", 0), 0u);
  }
  EXPECT_EQ(protocolos.size(), 3u);
  // The cancellation cites the authorisation protocol of the document.
  EXPECT_EQ(lista[2].InfEvento.detEvento.nProt, cte_->Conhecimentos().Items(0).CTe().procCTe.nProt);

  // The saved files read back into the event list.
  TEventoCTe leitura;
  // LerXML adds to the list rather than replacing it, so three files give three events in the
  // order read.
  for (int32_t i = 0; i < 3; ++i) ASSERT_TRUE(leitura.LerXML(lista[i].RetInfEvento.NomeArquivo));
  EXPECT_EQ(leitura.Evento()[0].InfEvento.detEvento.infCorrecao().Count(), 2);
  EXPECT_EQ(leitura.Evento()[1].InfEvento.tpEvento, dfe::tePrestDesacordo);
  EXPECT_EQ(leitura.Evento()[2].RetInfEvento.nProt, lista[2].RetInfEvento.nProt);
}

TEST_F(EnvioEvento, RejeicoesLevantamOMotivo) {
  Evento("carta-correcao");
  ASSERT_TRUE(cte_->EnviarEvento(1));
  struct Caso {
    const char* nome;
    std::function<void()> preparar;
    const char* motivo;
  };
  // The cases build on each other and must keep this order: the first repeats the letter
  // registered above, the second cancels the CT-e, and the third leaves it for an unknown key.
  const std::vector<Caso> casos = {
      {"evento repetido, consulta sem resposta",
       [&] {
         // With the query left unanswered, the rejection cannot be settled by looking the event
         // up, so the peer's own reason has to surface. The next case restores the normal table.
         Tabela("https://127.0.0.1:" + std::to_string(peer_->Port()), "", "vazio-antes");
         Evento("carta-correcao");
       },
       "Duplicidade de evento"},
      {"depois do cancelamento",
       [&] {
         Tabela("https://127.0.0.1:" + std::to_string(peer_->Port()));
         Evento("cancelamento");
         ASSERT_TRUE(cte_->EnviarEvento(2));
         // Removes the registered cancellation so that index 0, checked after the failure, is the
         // refused letter. Sequence 3 is unused, which rules out a duplicate as the reason.
         cte_->EventoCTe().Evento().Clear();
         Evento("carta-correcao", 3);
       },
       "CT-e já está cancelado"},
      {"CT-e desconhecido",
       [&] {
         // Without loaded documents the event goes as the caller filled it.
         cte_->Conhecimentos().Clear();
         TInfEvento& e = Evento("carta-correcao", 2);
         e.chCTe = "35250311222333000181570010000099991123456780";
         e.CNPJ = "11222333000181";
       },
       "CT-e não consta na base de dados"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    cte_->EventoCTe().Evento().Clear();
    c.preparar();
    const std::string erro = Erro([&] { (void)cte_->EnviarEvento(3); });
    EXPECT_NE(erro.find(c.motivo), std::string::npos) << erro;
    // A refused event leaves its result untouched: the reason travels in the exception, and no
    // file is named.
    EXPECT_EQ(cte_->EventoCTe().Evento()[0].RetInfEvento.cStat, 0);
    EXPECT_EQ(cte_->EventoCTe().Evento()[0].RetInfEvento.NomeArquivo, "");
  }
}

TEST_F(EnvioEvento, LoteParaNoPrimeiroEventoNaoRegistrado) {
  Evento("carta-correcao");
  Evento("cancelamento");
  Evento("desacordo");
  Evento("carta-correcao", 2);
  const std::string erro = Erro([&] { (void)cte_->EnviarEvento(2); });
  EXPECT_NE(erro.find("CT-e já está cancelado"), std::string::npos) << erro;
  // Three requests for four events: two registered, the third refused, the fourth not sent. Its
  // empty Id below shows that it was not even prepared, while the first two keep their results and
  // files.
  EXPECT_EQ(PedidosDeEvento(), 3);
  const auto& lista = cte_->EventoCTe().Evento();
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(lista[i].RetInfEvento.cStat, 135);
    EXPECT_TRUE(fs::exists(lista[i].RetInfEvento.NomeArquivo));
  }
  EXPECT_EQ(lista[2].RetInfEvento.cStat, 0);
  EXPECT_EQ(lista[3].RetInfEvento.cStat, 0);
  EXPECT_EQ(lista[3].InfEvento.Id, "");
}

TEST_F(EnvioEvento, LoteVazioOuGrandeDemaisERecusado) {
  EXPECT_EQ(Erro([&] { (void)cte_->EnviarEvento(1); }), "ERRO: Nenhum Evento adicionado ao Lote");
  // One more than the 20 allowed, with sequences 1 to 21 so that the events differ. Both refusals
  // must come before any request.
  for (int i = 0; i < 21; ++i) Evento("carta-correcao", i + 1);
  EXPECT_EQ(Erro([&] { (void)cte_->EnviarEvento(1); }),
            "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21");
  EXPECT_EQ(PedidosDeEvento(), 0);
}

// With the query silent too, nothing settles the outcome: the distinct error.
TEST_F(EnvioEvento, RespostaPerdidaEConsultaSilenciosaDaoOErroDistinto) {
  for (const char* falha : {"vazio-depois", "naoxml-depois", "fault-depois", "reset-depois"}) {
    SCOPED_TRACE(falha);
    Tabela("https://127.0.0.1:" + std::to_string(peer_->Port()), falha, "vazio-antes");
    cte_->EventoCTe().Evento().Clear();
    // The sequence outlives the pass, so each failure mode sends a new event. A repeated one might
    // be answered as a duplicate if the peer had registered it before its reply was lost.
    static int seq = 0;
    Evento("carta-correcao", ++seq);
    try {
      (void)cte_->EnviarEvento(1);
      // Getting here means that a lost reply passed for an outcome. The specific type is caught
      // first and must carry the key, so the caller knows which document to look up; another
      // exception type fails the test.
      ADD_FAILURE() << "sem erro";
    } catch (const EZORoCTeExceptionResultadoIncerto& e) {
      EXPECT_EQ(e.Chave, chave_);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    EXPECT_EQ(cte_->EventoCTe().Evento()[0].RetInfEvento.cStat, 0);
  }
}

}  // namespace
}  // namespace cte::teste

namespace cte::teste {
namespace {

TEST_F(EnvioEvento, EnvelopeDeMatoGrossoUsaOPrefixoSoap) {
  for (const char* uf : {"SP", "MT"}) {
    SCOPED_TRACE(uf);
    cte_->Configuracoes().WebServices().SetUF(uf);
    cte_->EventoCTe().Evento().Clear();
    // Both passes share one CT-e and one peer, so the sequence moves on to keep the second event
    // from being a duplicate of the first.
    static int seq = 0;
    Evento("carta-correcao", ++seq);
    ASSERT_TRUE(cte_->EnviarEvento(1));
    std::string corpo;
    for (const auto& r : peer_->Requests())
      if (r.path.rfind("/ws/cte/evento", 0) == 0) corpo = r.body;
    const bool mt = std::string(uf) == "MT";
    // The two checks are opposites, so each body must have one envelope prefix and lack the other.
    EXPECT_EQ(corpo.find("<soap:Envelope ") != std::string::npos, mt) << corpo.substr(0, 200);
    EXPECT_EQ(corpo.find("<soap12:Envelope ") != std::string::npos, !mt) << corpo.substr(0, 200);
  }
}

}  // namespace
}  // namespace cte::teste

namespace cte::teste {
namespace {

TEST_F(EnvioEvento, EPECRegistradoSemVinculoESucesso) {
  TInfEvento& e = Evento("epec");
  e.tpAmb = dfe::taProducao;
  ASSERT_TRUE(cte_->EnviarEvento(1));
  const TInfEventoCollectionItem& it = cte_->EventoCTe().Evento()[0];
  // Status 136 has to count as registered just as 135 does: the call returns true and the
  // processed event is saved and valid against the schema.
  EXPECT_EQ(it.RetInfEvento.cStat, 136);
  EXPECT_EQ(ErrosSchema(it.RetInfEvento.NomeArquivo, "procEventoCTe_v4.00.xsd"), "");
}

}  // namespace
}  // namespace cte::teste
