/*
 * Loads certificates through TDFeSSL from a store by serial number, from a PFX file and from PFX
 * bytes, then checks the data read from them and the wording of the failures. A case sets the
 * source and the password first; the certificate is then loaded either by CarregarCertificado or
 * by the first getter that needs it. The CertificadoTest cases share the setup of the fixture and
 * its ssl_, and those that need a clean object build their own and choose the crypto library
 * before anything else. Parsing of subject and issuer names is tested directly on
 * TDadosCertificado, without any certificate.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "SecurityFixture.h"
#include "dfe/base/EZORoDFeException.h"
#include "dfe/base/EZORoDFeExceptionNoPrivateKey.h"
#include "dfe/security/base/TDadosCertificado.h"
#include "dfe/security/crypto/RotinasCertificado.h"
#include "platform/crypto/Encoding.h"

using namespace dfe;
using fxtest::MensagemDe;

namespace {
class CertificadoTest : public fxtest::SecurityFixture {};
}  // namespace

TEST_F(CertificadoTest, BySerialInEveryTypedFormPrefersTheValidCertificateWithKey) {
  // The store holds three certificates with this serial: the valid one with
  // its key, an expired one and one without key.
  for (const char* serie : {"8F1A2B3C4D5E6F70", "8f1a2b3c4d5e6f70", " 8f1a 2b3c 4d5e 6f70 ", "008F1A2B3C4D5E6F70"}) {
    // The serial is compared in a normal form: spaces are dropped, letters raised and a leading
    // zero byte ignored, so all four spellings find 8F1A2B3C4D5E6F70.
    ssl_.SetNumeroSerie(serie);
    ssl_.SetSenha("1234");
    ssl_.CarregarCertificado();
    EXPECT_EQ(ssl_.CertNumeroSerie(), "8F1A2B3C4D5E6F70") << serie;
    EXPECT_EQ(ssl_.CertCNPJ(), "11222333000181");
    EXPECT_EQ(ssl_.CertRazaoSocial(), "RAZAO SOCIAL");
    EXPECT_EQ(ssl_.CertCertificadora(), "AC TESTE");
    EXPECT_EQ(ssl_.CertTipo(), tpcA1);
    // Three certificates share the serial, so only the expiry date in the future tells that the
    // expired one was not picked.
    EXPECT_GT(ssl_.CertDataVenc().value, vx::TDayCount::Now());
  }
}

TEST_F(CertificadoTest, PersonCertificateGivesTheCpfFromItsAlternativeName) {
  // Five digits are an incomplete last byte; a zero is put in front and the serial reads back as
  // 0A0201. Nothing calls CarregarCertificado here: the first getter loads the certificate.
  ssl_.SetNumeroSerie("a0201");
  ssl_.SetSenha("1234");
  EXPECT_EQ(ssl_.CertRazaoSocial(), "FULANO DE TAL");
  EXPECT_EQ(ssl_.CertCNPJ(), "12345678909");
  EXPECT_EQ(ssl_.CertNumeroSerie(), "0A0201");
}

// A serial that is not found also lists the store's files that could not be opened, each with its
// reason. A serial that is found but unusable lists why each candidate was turned down. The same
// ssl_ is used throughout, so a new store or serial after a failure must start a new search.
TEST_F(CertificadoTest, LookupFailuresSayWhy) {
  ssl_.SetSenha("1234");
  ssl_.SetNumeroSerie("DEADBEEF");
  EXPECT_EQ(MensagemDe([&] { ssl_.CarregarCertificado(); }),
            "Certificado Série: \"DEADBEEF\", não encontrado!\r\n"
            "Arquivo lixo.pfx: não é um arquivo PFX\r\n"
            "Arquivo outro.pfx: senha não confere");
  EXPECT_FALSE(ssl_.CertificadoLido());

  ssl_.SetStoreName("Vencidos");
  ssl_.SetNumeroSerie("8F1A2B3C4D5E6F70");
  // 2021-01-01 00:00 UTC is the evening before in Sao Paulo.
  EXPECT_EQ(MensagemDe([&] { ssl_.CarregarCertificado(); }),
            "Certificado Série: \"8F1A2B3C4D5E6F70\", não pode ser usado:\r\n"
            "semchave.pfx: sem chave privada\r\n"
            "vencido.pfx: vencido em 31/12/2020");

  // A store name that climbs out of the folder is answered as a store that cannot be opened.
  ssl_.SetStoreName("../My");
  EXPECT_EQ(MensagemDe([&] { ssl_.CarregarCertificado(); }), "TDFeWinCrypt. Erro ao abrir StoreName: ../My Location: 2");

  // With no source set at all, a getter must report that instead of returning an empty CNPJ.
  TDFeSSL vazio;
  vazio.SetSSLCryptLib(cryWinCrypt);
  EXPECT_EQ(MensagemDe([&] { (void)vazio.CertCNPJ(); }),
            "DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
}

TEST_F(CertificadoTest, ByFileAndByData) {
  struct Caso {
    std::string arquivo;
    const char* senha;
    std::string erro;  // "" when it loads
  } casos[] = {
      {fxtest::PkiFile("cliente.pfx"), "1234", ""},
      {fxtest::PkiFile("cliente-legacy.pfx"), "1234", ""},
      {fxtest::PkiFile("cliente.pfx"), "4321", "PFXDataToCertContextWinApi: Senha informada está errada"},
      {fxtest::PkiFile("lixo.pfx"), "1234", "PFXDataToCertContextWinApi: DadosPFX informado não são válidos"},
      {fxtest::PkiFile("semchave.pfx"), "1234",
       "PFXDataToCertContextWinApi: Falha ao localizar o Certificado com a Chave Privada."},
      {fxtest::PkiFile("naoexiste.pfx"), "1234", "Arquivo: " + fxtest::PkiFile("naoexiste.pfx") + " não encontrado"},
  };
  for (const auto& c : casos) {
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryWinCrypt);
    ssl.SetArquivoPFX(c.arquivo);
    ssl.SetSenha(c.senha);
    EXPECT_EQ(MensagemDe([&] { ssl.CarregarCertificado(); }), c.erro) << c.arquivo;
    if (c.erro.empty()) {
      EXPECT_EQ(ssl.CertNumeroSerie(), "8F1A2B3C4D5E6F70");
    }
    EXPECT_EQ(ssl.CertificadoLido(), c.erro.empty());

    TDFeSSL porDados;
    porDados.SetSSLCryptLib(cryWinCrypt);
    // The missing file has no bytes to hand over, so it is tried by path only. The other cases
    // must give the same result from the bytes as from the file.
    if (c.arquivo.find("naoexiste") != std::string::npos) continue;
    porDados.SetDadosPFX(fxtest::ReadFileBytes(c.arquivo));
    porDados.SetSenha(c.senha);
    EXPECT_EQ(MensagemDe([&] { porDados.CarregarCertificado(); }), c.erro) << c.arquivo;
  }
}

TEST_F(CertificadoTest, PfxDataExportNeedsTheKey) {
  ssl_.SetArquivoPFX(fxtest::PkiFile("cliente.pfx"));
  ssl_.SetSenha("1234");
  // Loaded from a file, the data are the file's bytes.
  EXPECT_EQ(ssl_.SSLCryptClass().CertPFXData(), fxtest::ReadFileBytes(fxtest::PkiFile("cliente.pfx")));

  ssl_.SetNumeroSerie("8F1A2B3C4D5E6F70");
  // Exported data must be complete: a second object, knowing only these bytes and the password,
  // has to load the same certificate.
  const std::string exportado = ssl_.SSLCryptClass().CertPFXData();
  TDFeSSL outro;
  outro.SetSSLCryptLib(cryWinCrypt);
  outro.SetDadosPFX(exportado);
  outro.SetSenha("1234");
  EXPECT_EQ(outro.CertNumeroSerie(), "8F1A2B3C4D5E6F70");

  // A certificate known only by its public part cannot be exported.
  platform::crypto::Pkcs12Content publico;
  // Only the certificate is filled in, rebuilt from its DER form; the private key stays unset, and
  // that alone must stop the export.
  publico.certificate = *platform::crypto::Certificate::FromDer(
      platform::crypto::Encoding::FromBase64(ssl_.DadosCertificado().DERBase64));
  EXPECT_THROW((void)ExportCertStoreToPFXData(publico, "1234"), EZORoDFeExceptionNoPrivateKey);
}

TEST_F(CertificadoTest, StoreListAndSelection) {
  ssl_.SetSenha("1234");
  ssl_.LerCertificadosStore();
  EXPECT_EQ(ssl_.ListaCertificados().Count(), 4);
  // Listing the store does not settle the type of a certificate, so it stays unknown here, while a
  // loaded one reports tpcA1.
  EXPECT_EQ(ssl_.ListaCertificados().Objects(0).Tipo, tpcDesconhecido);
  EXPECT_THROW((void)ssl_.ListaCertificados().Objects(4), std::out_of_range);

  // No window layer installed: nothing is chosen.
  platform::crypto::SetCertificateChooser(nullptr);
  EXPECT_EQ(ssl_.SelecionarCertificado(), "");
  EXPECT_FALSE(ssl_.CertificadoLido());

  // The chooser returns an index into the entries it is given, or nullopt when nothing is chosen.
  // It searches by file name, so the order of the store does not matter.
  platform::crypto::SetCertificateChooser(
      [](const std::string& titulo, const std::string&, const std::vector<const platform::crypto::StoreEntry*>& e)
          -> std::optional<size_t> {
        EXPECT_EQ(titulo, "Selecione um Certificado");
        for (size_t i = 0; i < e.size(); ++i)
          if (e[i]->file.filename() == "pessoa.pfx") return i;
        return std::nullopt;
      });
  // A selection does three things: it returns the serial, loads the certificate and leaves the
  // serial set in ssl_.
  EXPECT_EQ(ssl_.SelecionarCertificado(), "0A0201");
  EXPECT_TRUE(ssl_.CertificadoLido());
  EXPECT_EQ(ssl_.NumeroSerie(), "0A0201");
  // The chooser is set by a free function and not on ssl_, so it would stay in place for later
  // tests if it were not removed.
  platform::crypto::SetCertificateChooser(nullptr);
}

// The common name is split at the colon into holder and number. The number is kept only if its
// check digits hold, so the one ending in 82 gives an empty CNPJ but still the holder's name;
// letters are raised to capitals.
TEST(TDadosCertificadoTest, NamesGiveHolderCnpjAndAuthority) {
  struct Caso {
    const char* subject;
    const char* razao;
    const char* cnpj;
  } casos[] = {
      {"C=BR, O=ICP-Brasil, CN=EMPRESA LTDA:11222333000181", "EMPRESA LTDA", "11222333000181"},
      {"C=BR, CN=EMPRESA LTDA:11222333000182", "EMPRESA LTDA", ""},  // check digit fails
      {"CN=FULANO DE TAL, OU=X", "FULANO DE TAL", ""},
      {"CN=FULANO:12345678909", "FULANO", "12345678909"},  // a CPF passes too
      {"CN=EMPRESA NOVA:12abc34501de35", "EMPRESA NOVA", "12ABC34501DE35"},  // letters in the CNPJ
      {"O=Sem nome comum", "", ""},
  };
  for (const auto& c : casos) {
    TDadosCertificado d;
    d.SetSubjectName(c.subject);
    EXPECT_EQ(d.RazaoSocial, c.razao) << c.subject;
    EXPECT_EQ(d.CNPJ, c.cnpj) << c.subject;
  }
  // The ending " RFB v5" is cut from the authority's name, but a version alone, as in the next
  // line, stays.
  EXPECT_EQ(TDadosCertificado::GetCertificadoraFromIssuerName("C=BR, CN=AC SOLUTI RFB v5"), "AC SOLUTI");
  EXPECT_EQ(TDadosCertificado::GetCertificadoraFromIssuerName("CN=AC VALID v5, O=ICP-Brasil"), "AC VALID v5");
}

TEST(CertificadoCompartilhadoTest, CompanyCertificateOfTheSharedTestScript) {
  const std::string dir = std::string(FX_TEST_TMP) + "/shared-pki";
  // The paths are in single quotes so that spaces in them do not split the command. ASSERT is used
  // because without the generated files every check below would fail for a reason of no interest.
  ASSERT_EQ(std::system(("'" + std::string(FX_SOURCE_ROOT) + "/scripts/make-test-certs' '" + dir + "' >/dev/null").c_str()), 0);
  for (const char* arquivo : {"client.p12", "client-legacy.p12"}) {
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryWinCrypt);
    ssl.SetArquivoPFX(dir + "/" + arquivo);
    ssl.SetSenha("1234");
    EXPECT_EQ(ssl.CertNumeroSerie(), "0A1B2C3D4E5F") << arquivo;
    EXPECT_EQ(ssl.CertCNPJ(), "11222333000181") << arquivo;
    EXPECT_EQ(ssl.CertRazaoSocial(), "RAZAO SOCIAL") << arquivo;
    EXPECT_EQ(ssl.CertTipo(), tpcA1) << arquivo;
  }
}
