// configcte.ini: the two key forms, one key per issuer in one file, reading
// before anything was written, an empty serial, and a write that fails without
// losing the serials already there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "cte/management/core/TArquivoConfigCTe.h"
#include "platform/ini/IniFile.h"

using cte::gestao::TArquivoConfigCTe;

namespace {

// Binary mode keeps each \r\n as stored, so comparisons are byte for byte. A file that cannot be
// opened reads as "".
std::string Ler(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// GoogleTest builds a new fixture object for each test, so each gets its own ProgramaTemporario
// and no serial written by one is seen by another.
class ArquivoConfigCTe : public ::testing::Test {
 protected:
  testsupport::ProgramaTemporario programa{"configcte"};
};

}  // namespace

// Points, slash and hyphen are dropped by both forms, so a CNPJ typed with or without them reaches
// the same key, and so does a CPF.
TEST_F(ArquivoConfigCTe, AsDuasFormasDeChaveCoincidemParaCNPJComSeparadores) {
  for (const char* cnpj : {"33.000.167/0001-01", "33000167000101"}) {
    EXPECT_EQ(TArquivoConfigCTe::ChaveModulo(cnpj), "33000167000101") << cnpj;
    EXPECT_EQ(TArquivoConfigCTe::ChaveServico(cnpj), "33000167000101") << cnpj;
  }
  EXPECT_EQ(TArquivoConfigCTe::ChaveModulo("111.444.777-35"), TArquivoConfigCTe::ChaveServico("111.444.777-35"));
  // Other characters part the two forms: the module keeps them, the service does not.
  EXPECT_EQ(TArquivoConfigCTe::ChaveModulo("33 000 167"), "33 000 167");
  EXPECT_EQ(TArquivoConfigCTe::ChaveServico("33 000 167"), "33000167");
}

// The first check establishes that there is no file; reading must then give "" and not throw.
TEST_F(ArquivoConfigCTe, LeituraAntesDeGravarEhVazia) {
  EXPECT_FALSE(std::filesystem::exists(TArquivoConfigCTe::Caminho()));
  EXPECT_EQ(TArquivoConfigCTe::LerNumeroSerie("33000167000101"), "");
}

TEST_F(ArquivoConfigCTe, DoisEmitentesNoMesmoArquivo) {
  TArquivoConfigCTe::GravarNumeroSerie("33000167000101", "8F73FFE079C6E578");
  TArquivoConfigCTe::GravarNumeroSerie("11222333000181", "0A0B0C");
  EXPECT_EQ(TArquivoConfigCTe::LerNumeroSerie("33000167000101"), "8F73FFE079C6E578");
  EXPECT_EQ(TArquivoConfigCTe::LerNumeroSerie("11222333000181"), "0A0B0C");
  TArquivoConfigCTe::GravarNumeroSerie("33000167000101", "77");
  EXPECT_EQ(TArquivoConfigCTe::LerNumeroSerie("33000167000101"), "77");
  EXPECT_EQ(TArquivoConfigCTe::LerNumeroSerie("11222333000181"), "0A0B0C") << "the other issuer keeps its serial";
  // The exact bytes show that rewriting a serial replaces its line in place: the first issuer
  // stays first with 77 and no second line appears. Lines end in \r\n and a blank one closes the
  // section.
  EXPECT_EQ(Ler(TArquivoConfigCTe::Caminho()),
            "[CertificadoCTe]\r\n33000167000101=77\r\n11222333000181=0A0B0C\r\n\r\n");
}

// LerNumeroSerie gives "" both for an empty serial and for an absent key, so the file is opened
// with IniFile to tell them apart.
TEST_F(ArquivoConfigCTe, SerieVaziaMantemAChave) {
  TArquivoConfigCTe::GravarNumeroSerie("33000167000101", "8F1A");
  TArquivoConfigCTe::GravarNumeroSerie("33000167000101", "");
  const platform::ini::IniFile ini(TArquivoConfigCTe::Caminho());
  EXPECT_TRUE(ini.HasKey("CertificadoCTe", "33000167000101"));
  EXPECT_EQ(TArquivoConfigCTe::LerNumeroSerie("33000167000101"), "");
}

TEST_F(ArquivoConfigCTe, FalhaAoGravarNaoPerdeOArquivoAnterior) {
  TArquivoConfigCTe::GravarNumeroSerie("33000167000101", "8F1A");
  TArquivoConfigCTe::GravarNumeroSerie("11222333000181", "0A0B");
  const std::string antes = Ler(TArquivoConfigCTe::Caminho());
  const std::filesystem::path pasta = TArquivoConfigCTe::Caminho().parent_path();

  // Tries one write that must fail under the condition the caller has set up. Only the start of
  // the message is compared, as the rest depends on the cause. Then the file must be byte for byte
  // what it was, and the other issuer's serial still readable.
  auto conferir = [&](const char* caso) {
    try {
      TArquivoConfigCTe::GravarNumeroSerie("33000167000101", "NOVO");
      ADD_FAILURE() << caso << ": the write should have failed";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Não foi possível gravar configcte.ini: ", 0), 0u) << e.what();
    }
    EXPECT_EQ(Ler(TArquivoConfigCTe::Caminho()), antes) << caso;
    EXPECT_EQ(TArquivoConfigCTe::LerNumeroSerie("11222333000181"), "0A0B") << caso;
  };

  // Root is not held back by permission bits, so the write would succeed and this case is left out
  // for it. The execute bit stays on because without it the old file could not be opened for the
  // comparison. Full rights return before the next case, which has to create something in the
  // folder.
  if (::geteuid() != 0) {
    std::filesystem::permissions(pasta, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    conferir("read-only folder");
    std::filesystem::permissions(pasta, std::filesystem::perms::owner_all);
  }
  // What a full disk or a folder the program cannot write does, also for root:
  // the new file cannot be created beside the old one.
  const auto bloqueio = pasta / ("configcte.ini." + std::to_string(::getpid()) + ".tmp");
  // A folder already holding the temporary file's name stops that file from being opened for
  // writing. The name carries the process id, so it must be built here the way the writer builds
  // it.
  std::filesystem::create_directory(bloqueio);
  conferir("temporary file blocked");
  std::error_code ec;
  std::filesystem::remove(bloqueio, ec);
}

TEST_F(ArquivoConfigCTe, FicaNaPastaDeDadosNuncaAoLadoDoPrograma) {
  const std::filesystem::path dados = programa.pasta() / "dados";
  std::filesystem::create_directories(dados);
  app::TShell::DefinirPastaDados(dados);
  TArquivoConfigCTe::GravarNumeroSerie("33000167000101", "8F1A");
  EXPECT_TRUE(std::filesystem::exists(dados / "configcte.ini"));
  EXPECT_FALSE(std::filesystem::exists(app::TShell::PastaPrograma() / "configcte.ini"));
  // The data folder is set on TShell itself, not on the fixture, so it would outlast this test; it
  // is pointed back at the temporary program folder.
  app::TShell::DefinirPastaDados(programa.pasta());
}

TEST_F(ArquivoConfigCTe, ModulosPKCS11DoToken) {
  struct Caso {
    const char* texto;  // configcte.ini's contents; nullptr: no file
    bool sistema;
    std::vector<std::string> modulos;
  };
  // With no file, or no PKCS11 section, the system's modules are used. A Modulos key that is
  // present but empty turns them off and names none. In the last case section and key match in
  // lower case, the list is split at semicolons, spaces are trimmed and empty entries dropped,
  // leaving two paths.
  const Caso casos[] = {
      {nullptr, true, {}},
      {"[CertificadoCTe]\r\n33000167000101=77\r\n", true, {}},
      {"[PKCS11]\r\nModulos=\r\n", false, {}},
      {"[pkcs11]\r\nmodulos= /usr/lib/a.so ; /opt/token/b.so;;  \r\n", false, {"/usr/lib/a.so", "/opt/token/b.so"}},
  };
  for (const auto& c : casos) {
    // Removed each time so that the case without a file does not read one left behind. The stream
    // below is a temporary, closed at the end of its statement, so the text is on disk before
    // LerModulosPKCS11 reads it.
    std::filesystem::remove(TArquivoConfigCTe::Caminho());
    if (c.texto) std::ofstream(TArquivoConfigCTe::Caminho(), std::ios::binary) << c.texto;
    const auto m = TArquivoConfigCTe::LerModulosPKCS11();
    EXPECT_EQ(m.system, c.sistema) << (c.texto ? c.texto : "(sem arquivo)");
    EXPECT_EQ(m.paths, c.modulos) << (c.texto ? c.texto : "(sem arquivo)");
    // The modules it names are loaded only while the file itself passes the
    // check of a module (TokenStore, files/ArquivoConfiavel).
    EXPECT_EQ(m.origem, c.sistema ? std::string() : TArquivoConfigCTe::Caminho().string());
  }
}
