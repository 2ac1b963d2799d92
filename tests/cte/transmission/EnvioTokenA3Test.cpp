// A CT-e signed with the key of an A3 token and sent to the local authority
// with that token's certificate as the TLS client certificate: the token is a
// SoftHSM2 token of the test's own holding the test CA's client key.
#include <optional>

#include "TokenTeste.h"
#include "TransmissaoFixture.h"
#include "platform/crypto/CertStore.h"
#include "platform/crypto/TokenStore.h"

namespace cte::teste {
namespace {

namespace pc = platform::crypto;

class EnvioComToken : public Transmissao {
 protected:
  void SetUp() override {
    Transmissao::SetUp();
    token_.emplace(raiz_ / "token", fxtest::TestCert("client.key"), fxtest::TestCert("client.pem"), "918273");
    pc::SetTokenModulesSource([] { return pc::TokenModules{false, {fxtest::TokenTeste::ModuloSoftHSM()}, {}}; });
    // No certificate file anywhere: only the token has it.
    raizAnterior_ = pc::CertStore::Root(pc::StoreLocation::CurrentUser);
    pc::CertStore::SetRoot(pc::StoreLocation::CurrentUser, raiz_ / "sem-arquivos");
    auto& cert = cte_->Configuracoes().Certificados();
    cert.SetArquivoPFX("");
    cert.SetNumeroSerie("0A1B2C3D4E5F");
    cert.SetSenha("918273");
  }
  void TearDown() override {
    Transmissao::TearDown();
    cte_.reset();
    token_.reset();
    pc::SetTokenModulesSource(nullptr);
    pc::CertStore::SetRoot(pc::StoreLocation::CurrentUser, raizAnterior_);
  }
  std::optional<fxtest::TokenTeste> token_;
  fs::path raizAnterior_;
};

TEST_F(EnvioComToken, SignedOnTheTokenAndAuthorisedOverItsClientCertificate) {
  ComPeer();
  Conhecimento& c = Novo();
  ASSERT_TRUE(cte_->Enviar(c.CTe().ide.nCT, false, true));
  EXPECT_EQ(cte_->SSL().CertTipo(), dfe::tpcA3);
  EXPECT_EQ(c.cStat(), 100);
  EXPECT_TRUE(c.Confirmado());
  const std::string arquivo = c.NomeArq;
  EXPECT_EQ(ErrosSchema(arquivo, "procCTe_v4.00.xsd"), "");
  EXPECT_EQ(ErrosAssinatura(arquivo), "");
  // The peer asked for a client certificate and got the token's.
  const auto reqs = peer_->Requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_NE(reqs[0].client.find("RAZAO SOCIAL:11222333000181"), std::string::npos) << reqs[0].client;
}

TEST_F(EnvioComToken, WithoutThePinNothingLeaves) {
  cte_->Configuracoes().Certificados().SetSenha("");
  ComPeer();
  Conhecimento& c = Novo();
  const std::string erro = Erro([&] { (void)cte_->Enviar(c.CTe().ide.nCT, false, true); });
  EXPECT_NE(erro.find("informe o PIN do token como senha do certificado"), std::string::npos) << erro;
  EXPECT_TRUE(peer_->Requests().empty());
}

}  // namespace
}  // namespace cte::teste
