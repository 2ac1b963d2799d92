// The lot reception answered with a receipt, then the receipt query repeated
// while the peer still processes the lot, its waits recorded, not slept.
#include <gtest/gtest.h>

#include <vector>

#include "TransmissaoFixture.h"
#include "cte/model/TProcCTe.h"
#include "cte/transmission/TCTeRetRecepcao.h"

namespace cte::teste {
namespace {

class Recibo : public Transmissao {
 protected:
  // Counts the requests the peer has received so far whose path begins with caminho. rfind with
  // position 0 can match only at the start, so anything following the prefix is accepted.
  int Pedidos(const std::string& caminho) const {
    int n = 0;
    for (const auto& r : peer_->Requests())
      if (r.path.rfind(caminho, 0) == 0) ++n;
    return n;
  }
};

TEST_F(Recibo, ConsultaRepetidaEnquantoOLoteEstaEmProcessamento) {
  struct Caso {
    int processando;
    int tentativas;
    unsigned intervalo;
    unsigned aguardar;
    bool autorizado;
    int pedidos;
    std::vector<std::uint32_t> esperas;
  };
  // The expected requests are one first query plus one repeat for each "in processing" answer, up
  // to tentativas repeats: 6 pending answers with 5 attempts give 1 + 5 = 6 requests, and 9 with 2
  // give 3. A non-zero aguardar adds one wait ahead of the others, and an interval of 500 is
  // raised to 1000, hence {2500, 1000} in the fourth row.
  const Caso casos[] = {
      {0, 5, 1000, 0, true, 1, {}},
      {2, 5, 1000, 0, true, 3, {1000, 1000}},
      {6, 5, 1000, 0, false, 6, {1000, 1000, 1000, 1000, 1000}},
      {1, 5, 500, 2500, true, 2, {2500, 1000}},
      {9, 2, 3000, 0, false, 3, {3000, 3000}},
  };
  ComPeer();
  int numero = 700;
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.processando);
    processando_ = k.processando;
    Tabela("https://127.0.0.1:" + std::to_string(peer_->Port()));
    auto& ws = cte_->Configuracoes().WebServices();
    ws.SetTentativas(k.tentativas);
    ws.SetIntervaloTentativas(k.intervalo);
    ws.AguardarConsultaRet = k.aguardar;
    std::vector<std::uint32_t> esperas;
    // The recorder refers to this row's own vector, so it has to be installed again for each row.
    cte_->Retorno().Esperar = [&](std::uint32_t ms) { esperas.push_back(ms); };
    cte_->Conhecimentos().Clear();
    Conhecimento& c = Novo();
    // Each row gets a new document number, which also makes its receipt number different: 701
    // leads to "999100000000701".
    c.CTe().ide.nCT = ++numero;
    // Authorised through the synchronous reception, then forgotten: the
    // receipt query must bring the protocol back.
    ASSERT_TRUE(cte_->Enviar(5, false, true));
    c.CTe().procCTe.nProt.clear();
    c.CTe().procCTe.cStat = 0;
    c.CTe().procCTe.digVal.clear();
    // The signed XML without its protocol is put back, so a "<cteProc" found later can only come
    // from the receipt query.
    c.SetXMLOriginal(c.XMLAssinado());
    TCTeRetRecepcao& r = cte_->Retorno();
    r.Recibo = "999" + std::to_string(100000000000LL + numero);
    // The peer keeps its request list across rows, so only the difference from this count belongs
    // to the current row.
    const int antes = Pedidos("/ws/cte/retrecepcao");
    bool resultado = false;
    const std::string erro = Erro([&] { resultado = r.ExecutarConsultaRecibo(); });
    // Running out of attempts is reported by a false result and Msg, not by an exception. If
    // something was thrown, the check on erro below shows its text.
    if (!resultado && erro.empty()) {
      EXPECT_EQ(r.Msg, "Lote em processamento");
    }
    EXPECT_EQ(Pedidos("/ws/cte/retrecepcao") - antes, k.pedidos);
    EXPECT_EQ(esperas, k.esperas);
    EXPECT_EQ(erro, "");
    EXPECT_EQ(resultado, k.autorizado);
    if (k.autorizado) {
      EXPECT_EQ(c.CTe().procCTe.cStat, 100);
      EXPECT_EQ(c.CTe().procCTe.nProt.size(), 15u);
      EXPECT_NE(c.XMLOriginal().find("<cteProc"), std::string::npos);
      EXPECT_EQ(cte_->Retorno().Protocolo, c.CTe().procCTe.nProt);
    } else {
      EXPECT_EQ(c.CTe().procCTe.nProt, "");
    }
    // The component must be idle again whether the lot was authorised or the attempts ran out.
    EXPECT_EQ(cte_->Status(), stCTeIdle);
  }
}

}  // namespace
}  // namespace cte::teste

namespace cte::teste {
namespace {

class ReciboDigest : public Transmissao {};

TEST_F(ReciboDigest, DigestDivergenteRegistraOProtocoloSemProcessado) {
  ComPeer();
  Conhecimento& c = Novo();
  ASSERT_TRUE(cte_->Enviar(5, false, true));
  const std::string nProt = c.CTe().procCTe.nProt;
  c.CTe().procCTe.nProt.clear();
  c.CTe().procCTe.cStat = 0;
  c.SetXMLOriginal(c.XMLAssinado());
  // Changed in the model only, after signing, so it no longer agrees with the digest in the
  // protocol that the peer returns.
  c.CTe().signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  const std::string antes = c.XMLOriginal();
  TCTeRetRecepcao& r = cte_->Retorno();
  r.Esperar = [](std::uint32_t) {};
  r.Recibo = "999000000000555";
  // A digest mismatch does not fail the query: number and status are still recorded, the document
  // gets a warning, and its XML is left without the protocol wrapper.
  EXPECT_TRUE(r.ExecutarConsultaRecibo());
  EXPECT_EQ(c.CTe().procCTe.nProt, nProt);
  EXPECT_EQ(c.CTe().procCTe.cStat, 100);
  EXPECT_EQ(c.AvisoAutorizacao, "DigestValue do documento " + c.NumID() + " não confere.");
  EXPECT_EQ(c.XMLOriginal(), antes);
}

}  // namespace
}  // namespace cte::teste

#include "cte/transmission/TCTeRecibo.h"

namespace cte::teste {
namespace {

// TCTeRecibo used directly keeps the answer in its own cStat and ProtDFe. Copying the protocol
// into the documents is not part of its work, unlike ExecutarConsultaRecibo() above.
TEST_F(ReciboDigest, ConsultaAvulsaSoRelata) {
  ComPeer();
  Conhecimento& c = Novo();
  ASSERT_TRUE(cte_->Enviar(5, false, true));
  // Cleared so that a protocol written back by the query would be noticed.
  c.CTe().procCTe.nProt.clear();
  TCTeRecibo r(*cte_, cte_->Conhecimentos());
  r.Recibo = "999000000000777";
  EXPECT_TRUE(r.Executar());
  EXPECT_EQ(r.cStat, 104);
  ASSERT_EQ(r.ProtDFe.size(), 1u);
  EXPECT_EQ(c.CTe().procCTe.nProt, "");
  EXPECT_EQ(cte_->Status(), stCTeIdle);
}

}  // namespace
}  // namespace cte::teste
