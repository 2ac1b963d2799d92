// A3 certificates: the company certificate on a SoftHSM2 token the test makes
// (the test CA's client certificate), reached through the facade as the CT-e
// road reaches it: its type, the PIN handed over once, a signature that
// xmlsec1 accepts, wrong and blocked PINs, unload, and modules that cannot be
// opened.
#include <gtest/gtest.h>

#include <fstream>

#include "HttpsPeer.h"
#include "SecurityFixture.h"
#include "TokenTeste.h"
#include "dfe/base/EZORoDFeExceptionNoPrivateKey.h"
#include "dfe/security/crypto/RotinasCertificado.h"
#include "dfe/security/crypto/TDFeWinCrypt.h"
#include "platform/crypto/TokenStore.h"

using namespace dfe;
using fxtest::MensagemDe;
namespace pc = platform::crypto;

namespace {

constexpr const char* kSerie = "0A1B2C3D4E5F";
constexpr const char* kPin = "918273";

class TokenA3Test : public fxtest::SecurityFixture {
 protected:
  void SetUp() override {
    SecurityFixture::SetUp();
    token_.emplace(root_ / "token", fxtest::TestCert("client.key"), fxtest::TestCert("client.pem"), kPin);
    Modulo(fxtest::TokenTeste::ModuloSoftHSM());
    recusas_ = 0;
    pc::SetPinRefusedHook([this] { ++recusas_; });
  }
  void TearDown() override {
    ssl_.DescarregarCertificado();
    vigia_.reset();
    pc::SetPinRefusedHook(nullptr);
    pc::SetTokenModulesSource(nullptr);
  }
  static void Modulo(const std::string& caminho) {
    pc::SetTokenModulesSource([caminho] { return pc::TokenModules{false, {caminho}, {}}; });
  }
  static void Configurar(TDFeSSL& ssl, const std::string& senha) {
    ssl.SetSSLCryptLib(cryWinCrypt);
    ssl.SetSSLXmlSignLib(xsLibXml2);
    ssl.SetNumeroSerie(kSerie);
    ssl.SetSenha(senha);
  }
  // Whether the token is logged in, seen through a look of the test's own
  // that stays open, so the module is not stopped (which would end the
  // login by itself) when the facade lets go.
  bool TokenAberto() {
    if (!vigia_) vigia_.emplace(pc::TokenStore::OpenConfigured());
    return vigia_->Entries().size() == 1 && vigia_->Entries()[0].LoggedIn();
  }
  std::string AssinarCTe(TDFeSSL& ssl) {
    return ssl.Assinar(fxtest::ReadFileBytes(std::string(FX_SHARED_DIR) +
                                             "/samples/cte/09_CTe_v400_aereo_unsigned_BrazilFiscalReport.xml"),
                       "CTe", "infCte");
  }
  // xmlsec1's verdict against the test CA that issued the token's certificate.
  static std::string ErrosXmlSec(const std::string& xml, const std::string& nome) {
    const std::string arquivo = std::string(FX_TEST_TMP) + "/" + nome;
    std::ofstream(arquivo, std::ios::binary) << xml;
    int rc = 0;
    const std::string s = fxtest::RunCapture("xmlsec1 --verify --trusted-pem '" + fxtest::TestCert("ca.pem") +
                                                 "' --id-attr:Id infCte '" + arquivo + "' 2>&1",
                                             &rc);
    return rc == 0 ? "" : s;
  }
  std::optional<fxtest::TokenTeste> token_;
  std::optional<pc::TokenStore> vigia_;
  int recusas_ = 0;
};

TEST_F(TokenA3Test, TokenCertificateIsA3AndSignsWithThePinHandedOnce) {
  EXPECT_FALSE(TokenAberto());
  Configurar(ssl_, kPin);
  EXPECT_EQ(ssl_.CertTipo(), tpcA3);
  EXPECT_EQ(ssl_.CertCNPJ(), "11222333000181");
  EXPECT_EQ(TDFeWinCrypt::CertificadosComPIN(), std::string(kSerie) + ",");
  EXPECT_TRUE(TokenAberto());

  const std::string assinado = AssinarCTe(ssl_);
  EXPECT_NE(assinado.find("<X509Certificate>"), std::string::npos);
  EXPECT_EQ(ErrosXmlSec(assinado, "token-assinado.xml"), "");
  std::string erro;
  EXPECT_TRUE(ssl_.VerificarAssinatura(assinado, erro, "infCte")) << erro;
  // The key stays on the token: no PFX can be made of it.
  EXPECT_THROW((void)ssl_.SSLCryptClass().CertPFXData(), EZORoDFeExceptionNoPrivateKey);

  // A second load of the same certificate in this process relies on the
  // token's login: its password is not handed over (a wrong one would fail).
  TDFeSSL outro;
  Configurar(outro, "senha que não é o PIN");
  EXPECT_EQ(outro.CertTipo(), tpcA3);
  EXPECT_EQ(TDFeWinCrypt::CertificadosComPIN(), std::string(kSerie) + ",");
  EXPECT_EQ(recusas_, 0);

  // The first unload leaves the token open for the other holder ...
  ssl_.DescarregarCertificado();
  EXPECT_TRUE(TokenAberto());
  EXPECT_EQ(ErrosXmlSec(AssinarCTe(outro), "token-outro.xml"), "");
  // ... the last one clears the PIN.
  outro.DescarregarCertificado();
  EXPECT_EQ(TDFeWinCrypt::CertificadosComPIN(), "");
  EXPECT_FALSE(TokenAberto());
}

TEST_F(TokenA3Test, UnloadClearsThePinAndTheNextLoadHandsItAgain) {
  EXPECT_FALSE(TokenAberto());
  Configurar(ssl_, kPin);
  ssl_.CarregarCertificado();
  EXPECT_TRUE(TokenAberto());
  ssl_.DescarregarCertificado();
  EXPECT_FALSE(TokenAberto());
  EXPECT_EQ(TDFeWinCrypt::CertificadosComPIN(), "");
  // A changed password unloads too, and the new one goes to the token.
  ssl_.CarregarCertificado();
  EXPECT_TRUE(TokenAberto());
  ssl_.SetSenha("000000");
  EXPECT_FALSE(TokenAberto());
  EXPECT_EQ(MensagemDe([&] { ssl_.CarregarCertificado(); }), kPINErrado);
}

TEST_F(TokenA3Test, WrongPinEmptiesThePasswordAndIsNotOfferedAgain) {
  Modulo(fxtest::TokenTeste::ModuloComBloqueio());
  Configurar(ssl_, "000000");
  EXPECT_EQ(MensagemDe([&] { ssl_.CarregarCertificado(); }), kPINErrado);
  EXPECT_TRUE(ssl_.Senha().Empty());
  EXPECT_FALSE(ssl_.CertificadoLido());
  EXPECT_EQ(recusas_, 1) << "the window layer is told to forget the run's password";
  EXPECT_EQ(TDFeWinCrypt::CertificadosComPIN(), "");
  EXPECT_EQ(token_->TentativasRestantes(), 2);

  // Without a password the certificate loads, costs no try, and cannot sign.
  EXPECT_EQ(ssl_.CertTipo(), tpcA3);
  EXPECT_EQ(token_->TentativasRestantes(), 2);
  EXPECT_EQ(MensagemDe([&] { (void)AssinarCTe(ssl_); }),
            "Certificado A3 no token \"TOKEN TESTE\": informe o PIN do token como senha do certificado");

  // The right PIN opens it and the token's count starts again.
  ssl_.SetSenha(kPin);
  EXPECT_EQ(ErrosXmlSec(AssinarCTe(ssl_), "token-depois.xml"), "");
  EXPECT_EQ(token_->TentativasRestantes(), 3);
}

TEST_F(TokenA3Test, BlockedPinRaisesItsTextAndEmptiesThePassword) {
  Modulo(fxtest::TokenTeste::ModuloComBloqueio());
  for (const char* errado : {"111111", "222222", "333333"}) {
    Configurar(ssl_, errado);
    EXPECT_EQ(MensagemDe([&] { ssl_.CarregarCertificado(); }), kPINErrado) << errado;
    EXPECT_TRUE(ssl_.Senha().Empty());
  }
  EXPECT_EQ(token_->TentativasRestantes(), 0);
  // Blocked: not even the right PIN opens it, and none is tried.
  Configurar(ssl_, kPin);
  const std::string msg = MensagemDe([&] { ssl_.CarregarCertificado(); });
  EXPECT_EQ(msg, kPINBloqueado);
  EXPECT_EQ(msg.find(kPin), std::string::npos);
  EXPECT_TRUE(ssl_.Senha().Empty());
  EXPECT_EQ(recusas_, 4);
  EXPECT_EQ(TDFeWinCrypt::CertificadosComPIN(), "");
}

TEST_F(TokenA3Test, StoreListAndChooserShowTheTokenBesideTheFiles) {
  // The run's one password opens the files and is the token's PIN.
  token_.reset();
  token_.emplace(root_ / "token-1234", fxtest::TestCert("client.key"), fxtest::TestCert("client.pem"), "1234");
  ssl_.SetSenha("1234");
  ssl_.LerCertificadosStore();
  ASSERT_EQ(ssl_.ListaCertificados().Count(), 5);
  const TDadosCertificado& doToken = ssl_.ListaCertificados().Objects(4);
  EXPECT_EQ(doToken.NumeroSerie, kSerie);
  EXPECT_EQ(doToken.Tipo, tpcA3);
  EXPECT_EQ(ssl_.ListaCertificados().Objects(0).Tipo, tpcDesconhecido);

  std::vector<std::pair<bool, std::string>> vistos;
  pc::SetCertificateChooser([&](const std::string&, const std::string&,
                                const std::vector<const pc::StoreEntry*>& e) -> std::optional<size_t> {
    for (const auto* x : e) vistos.emplace_back(x->onToken, x->token);
    return e.size() - 1;  // the token's
  });
  EXPECT_EQ(ssl_.SelecionarCertificado(), kSerie);
  pc::SetCertificateChooser(nullptr);
  ASSERT_EQ(vistos.size(), 5u);
  EXPECT_EQ(vistos.back(), std::make_pair(true, std::string("TOKEN TESTE")));
  EXPECT_FALSE(vistos.front().first);
  EXPECT_EQ(ssl_.CertTipo(), tpcA3);
  EXPECT_TRUE(TokenAberto());
}

struct ModuloRuim {
  const char* nome;
  const char* arquivo;  // under the test's folder; "" for a missing file
  const char* inicio;   // the message up to the path
};

class ModuloQueNaoAbre : public TokenA3Test, public ::testing::WithParamInterface<ModuloRuim> {};

TEST_P(ModuloQueNaoAbre, LoadAndListSayWhichFile) {
  const std::string caminho = (root_ / GetParam().arquivo).string() + (*GetParam().arquivo ? "" : "ausente.so");
  if (*GetParam().arquivo) std::ofstream(caminho) << "#!/bin/sh\n";
  Modulo(caminho);
  Configurar(ssl_, kPin);
  const std::string esperado = GetParam().inicio + caminho + (*GetParam().arquivo ? " não é um módulo PKCS#11 de token" : "");
  EXPECT_EQ(MensagemDe([&] { ssl_.CarregarCertificado(); }), esperado);
  EXPECT_EQ(MensagemDe([&] { ssl_.LerCertificadosStore(); }), esperado);
  // A certificate of the files does not need the tokens.
  ssl_.SetNumeroSerie("8F1A2B3C4D5E6F70");
  ssl_.SetSenha("1234");
  EXPECT_EQ(ssl_.CertTipo(), tpcA1);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, ModuloQueNaoAbre,
    ::testing::Values(ModuloRuim{"ausente", "", "Módulo PKCS#11 do token não encontrado: "},
                      ModuloRuim{"texto", "modulo.so", "O arquivo "}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(RotinasPIN, CheckPINErrorTellsThePinAnswersApart) {
  EXPECT_EQ(MensagemDe([] { CheckPINError(kCKR_OK, true); }), "");
  EXPECT_EQ(MensagemDe([] { CheckPINError(kCKR_USER_ALREADY_LOGGED_IN, true); }), "");
  EXPECT_EQ(MensagemDe([] { CheckPINError(kCKR_PIN_INCORRECT, false); }), kPINErrado);
  EXPECT_EQ(MensagemDe([] { CheckPINError(kCKR_PIN_LEN_RANGE, false); }), kPINErrado);
  EXPECT_EQ(MensagemDe([] { CheckPINError(kCKR_PIN_LOCKED, false); }), kPINBloqueado);
  EXPECT_EQ(MensagemDe([] { CheckPINError(0x30, false); }), "");
  EXPECT_EQ(MensagemDe([] { CheckPINError(0x30, true); }), "Falha ao Definir PIN do Certificado. Erro: 00000030");
}

}  // namespace
