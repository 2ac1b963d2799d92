// Tokens through their PKCS#11 module, on SoftHSM2 tokens the tests make in
// their own folders: what the store lists, the PIN's answers, signing on the
// token, and the modules that cannot be opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestPki.h"
#include "TokenTeste.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/Pkcs12.h"
#include "platform/crypto/TokenModule.h"
#include "platform/crypto/TokenStore.h"

using namespace platform::crypto;
namespace fs = std::filesystem;

namespace {

class TokenStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pasta_ = fs::path(FX_TEST_TMP) / "tokenstore" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    token_.emplace(pasta_, fxtest::PkiFile("cliente-key.pem"), fxtest::PkiFile("cliente-cert.pem"), "918273");
    // The issuer kept on the token for the chain.
    token_->GravarCertificado(fxtest::PkiFile("ca.pem"), "02", "ac");
  }
  static TokenModules Somente(const std::string& modulo) { return TokenModules{false, {modulo}, {}}; }
  fs::path pasta_;
  std::optional<fxtest::TokenTeste> token_;
};

TEST_F(TokenStoreTest, ListsTheHoldersCertificateNotTheIssuers) {
  const TokenStore store = TokenStore::Open(Somente(fxtest::TokenTeste::ModuloSoftHSM()));
  ASSERT_EQ(store.Entries().size(), 1u);
  const TokenCertificate& t = store.Entries()[0];
  EXPECT_EQ(t.Serial(), "8F1A2B3C4D5E6F70");
  EXPECT_EQ(t.TokenLabel(), "TOKEN TESTE");
  EXPECT_EQ(t.ObjectLabel(), "certificado");
  EXPECT_EQ(store.FindBySerial("8f 1a 2b 3c 4d 5e 6f 70").size(), 1u);
  EXPECT_TRUE(store.FindBySerial("01").empty());
  ASSERT_EQ(t.Others().size(), 1u);
  EXPECT_NE(t.Others()[0].SubjectText().find("AC TESTE"), std::string::npos);
  // The key is private to the token's user: nothing shows before the PIN.
  EXPECT_TRUE(t.LoginRequired());
  EXPECT_FALSE(t.LoggedIn());
  EXPECT_FALSE(t.KeyVisible());
  EXPECT_TRUE(t.Key().Empty());
}

TEST_F(TokenStoreTest, TheSystemsModuleNamedBySettingsOfThisUserLoads) {
  // The settings file and its folders pass the same check as the module.
  const fs::path config = pasta_ / "configcte.ini";
  std::ofstream(config) << "[PKCS11]\nModulos=" << fxtest::TokenTeste::ModuloSoftHSM() << "\n";
  const TokenStore store = TokenStore::Open(TokenModules{false, {fxtest::TokenTeste::ModuloSoftHSM()}, config.string()});
  ASSERT_EQ(store.Entries().size(), 1u);
  EXPECT_EQ(store.Entries()[0].Serial(), "8F1A2B3C4D5E6F70");
}

TEST_F(TokenStoreTest, ObjectsThatAreNoCertificateAreLeftOut) {
  // A token's objects come from outside: a value that is no certificate (or
  // a certificate cut short) is skipped, the rest is listed.
  const std::string der = fxtest::RunCapture("openssl x509 -in '" + fxtest::PkiFile("cliente-cert.pem") +
                                             "' -outform DER");
  const fs::path lixo = pasta_ / "lixo.bin";
  const fs::path cortado = pasta_ / "cortado.der";
  std::ofstream(lixo, std::ios::binary) << std::string(3000, '\x30');
  std::ofstream(cortado, std::ios::binary) << der.substr(0, der.size() / 2);
  token_->GravarBytes(lixo.string(), "03", "lixo");
  token_->GravarBytes(cortado.string(), "04", "cortado");
  const TokenStore store = TokenStore::Open(Somente(fxtest::TokenTeste::ModuloSoftHSM()));
  ASSERT_EQ(store.Entries().size(), 1u);
  EXPECT_EQ(store.Entries()[0].ObjectLabel(), "certificado");
  EXPECT_EQ(store.Entries()[0].Others().size(), 1u) << "only the issuer beside it";
}

TEST_F(TokenStoreTest, SignsOnTheTokenAfterThePinAsTheSameKeyInMemoryWould) {
  const TokenStore store = TokenStore::Open(Somente(fxtest::TokenTeste::ModuloSoftHSM()));
  ASSERT_EQ(store.Entries().size(), 1u);
  const TokenCertificate& t = store.Entries()[0];
  EXPECT_EQ(t.Login(SecretText("000000")), CKR_PIN_INCORRECT);
  EXPECT_FALSE(t.LoggedIn());
  EXPECT_EQ(t.Login(SecretText("918273")), CKR_OK);
  EXPECT_EQ(t.Login(SecretText("918273")), CKR_USER_ALREADY_LOGGED_IN);
  // A second look at the same token shares its login: PKCS#11 keeps one per process.
  const TokenStore outra = TokenStore::Open(Somente(fxtest::TokenTeste::ModuloSoftHSM()));
  EXPECT_TRUE(outra.Entries().at(0).LoggedIn());

  const PrivateKey chave = t.Key();
  ASSERT_FALSE(chave.Empty());
  EXPECT_TRUE(Digest::KeyMatches(t.Cert(), chave));
  const std::string dados = "<infCte Id=\"CTe1\">conteúdo</infCte>";
  std::istringstream a(dados), b(dados), c(dados);
  const std::string assinatura = Digest::Sign(DigestAlgorithm::SHA256, chave, a);
  EXPECT_EQ(assinatura.size(), 256u);
  EXPECT_TRUE(Digest::Verify(DigestAlgorithm::SHA256, t.Cert(), b, assinatura));
  // PKCS#1 v1.5 is deterministic: the token's signature is the one the key
  // itself would make.
  const Pkcs12Content emMemoria =
      Pkcs12::Open(fxtest::ReadFileBytes(fxtest::PkiFile("cliente.pfx")), "1234", true);
  EXPECT_EQ(Digest::Sign(DigestAlgorithm::SHA256, emMemoria.key, c), assinatura);

  // Logged out, the token refuses to sign and its answer is in the message
  // (SoftHSM2 no longer knows the private key's handle; a card may say it
  // wants the PIN).
  EXPECT_EQ(t.Logout(), CKR_OK);
  std::istringstream d(dados);
  try {
    (void)Digest::Sign(DigestAlgorithm::SHA256, chave, d);
    ADD_FAILURE() << "signed without a login";
  } catch (const CryptoError& e) {
    EXPECT_NE(std::string(e.what()).find("(token: CKR_"), std::string::npos) << e.what();
  }
}

struct ModuloRuim {
  const char* nome;
  CryptoError::Kind kind;
};

class ModulosQueNaoAbrem : public ::testing::TestWithParam<ModuloRuim> {};

TEST_P(ModulosQueNaoAbrem, SayWhichFileAndWhy) {
  const auto pasta = fs::path(FX_TEST_TMP) / "tokenstore-modulos" / GetParam().nome;
  fs::create_directories(pasta / "pasta.so");
  std::ofstream(pasta / "texto.so") << "não sou uma biblioteca\n";
  const std::map<std::string, std::string> caminhos{
      {"ausente", (pasta / "ausente.so").string()},
      {"texto", (pasta / "texto.so").string()},
      {"pasta", (pasta / "pasta.so").string()},
      // A real shared library without the PKCS#11 entry point.
      {"biblioteca", fxtest::RunCapture("ldconfig -p | awk '/libz.so.1 /{print $NF; exit}'")},
  };
  std::string caminho = caminhos.at(GetParam().nome);
  while (!caminho.empty() && caminho.back() == '\n') caminho.pop_back();
  ASSERT_FALSE(caminho.empty());
  try {
    (void)TokenStore::Open(TokenModules{false, {caminho}, {}});
    ADD_FAILURE() << "opened " << caminho;
  } catch (const CryptoError& e) {
    EXPECT_EQ(e.kind(), GetParam().kind) << e.what();
    EXPECT_EQ(e.subject(), caminho);
  }
}

INSTANTIATE_TEST_SUITE_P(Tabela, ModulosQueNaoAbrem,
                         ::testing::Values(ModuloRuim{"ausente", CryptoError::Kind::TokenModuleMissing},
                                           ModuloRuim{"texto", CryptoError::Kind::TokenModuleInvalid},
                                           ModuloRuim{"pasta", CryptoError::Kind::TokenModuleInvalid},
                                           ModuloRuim{"biblioteca", CryptoError::Kind::TokenModuleInvalid}),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST_F(TokenStoreTest, TheSystemsModulesWithoutTheTrustModule) {
  // softhsm2 registers itself with p11-kit; SOFTHSM2_CONF points it at this
  // test's token.
  const auto modulos = SystemTokenModules();
  bool softhsm = false;
  for (const auto& m : modulos) {
    EXPECT_EQ(fs::path(m).filename().string().find("p11-kit-trust"), std::string::npos) << m;
    if (fs::path(m).filename() == "libsofthsm2.so") softhsm = true;
  }
  EXPECT_TRUE(softhsm) << "softhsm2 is not registered with p11-kit";
  const TokenStore store = TokenStore::Open(TokenModules{});
  EXPECT_EQ(store.FindBySerial("8F1A2B3C4D5E6F70").size(), 1u);
  // Nothing configured and no system modules asked for: no token.
  EXPECT_TRUE(TokenStore::Open(TokenModules{false, {}, {}}).Entries().empty());
}

}  // namespace
