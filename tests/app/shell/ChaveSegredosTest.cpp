// Where the secrets' key comes from, and what a bad one gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "ShellTestSupport.h"
#include "app/shell/TChaveSegredos.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Encoding.h"

namespace {

using app::TChaveSegredos;
using platform::crypto::CryptoError;
using platform::crypto::Encoding;
using platform::crypto::SecretText;

// Thirty-two equal bytes in Base64, the form in which both the file and the variable carry a key;
// different letters give different keys.
std::string Chave(char c) { return Encoding::Base64(std::string(32, c)); }

TEST(ChaveSegredos, FileFirstThenVariable) {
  testsupport::ProgramaTemporario programa("chavesegredos");
  const auto ini = programa.pasta() / "arquivo.ini";
  // The temporary stream truncates the file and closes at the end of the statement, so Ler sees
  // the whole content of this case and nothing of the previous one.
  const auto comArquivo = [&](const std::string& conteudo) { std::ofstream(ini) << conteudo; };
  // Which key decrypts what the file's key or the variable's key wrote.
  const auto escrito = [](char c) {
    // The cipher is built from the raw bytes, without Base64, so a successful Decrypt shows that
    // Ler decoded the text into this very key.
    return platform::crypto::SecretCipher(SecretText(std::string(32, c))).Encrypt(SecretText("x"));
  };
  struct Caso {
    const char* oque;
    std::string arquivo;
    std::string variavel;
    char esperada;  // 0: no key
  };
  // The "file wins" case also varies the letter case of section and key and puts spaces around
  // "=", all of which the reader must accept.
  const Caso casos[] = {
      {"file only", "[segredos]\nchave=" + Chave('a') + "\n", "", 'a'},
      {"variable only", "[bd]\nhost=x\n", Chave('b'), 'b'},
      {"file wins", "[Segredos]\nCHAVE = " + Chave('a') + "\n", Chave('b'), 'a'},
      {"empty file key falls to the variable", "[segredos]\nchave=\n", Chave('b'), 'b'},
      {"neither", "", "", 0},
  };
  for (const auto& c : casos) {
    comArquivo(c.arquivo);
    // An empty variavel is passed as a null pointer, the form of an unset variable.
    const auto cifra = TChaveSegredos::Ler(ini, c.variavel.empty() ? nullptr : c.variavel.c_str());
    if (c.esperada == 0) {
      EXPECT_FALSE(cifra.has_value()) << c.oque;
      continue;
    }
    ASSERT_TRUE(cifra.has_value()) << c.oque;
    EXPECT_TRUE(cifra->Decrypt(escrito(c.esperada)).Equals("x")) << c.oque;
  }
}

TEST(ChaveSegredos, MalformedKeyIsRefusedAndNeverLogged) {
  testsupport::ProgramaTemporario programa("chavesegredosruim");
  // Valid Base64 of only 19 bytes, so the length is what gets it refused.
  const std::string curta = Encoding::Base64("chave-curta-secreta");
  std::ofstream(programa.pasta() / "arquivo.ini") << "[segredos]\nchave=" << curta << "\n";
  EXPECT_THROW((void)TChaveSegredos::Ler(programa.pasta() / "arquivo.ini", nullptr), CryptoError);
  // With no such file the key comes from the variable, which must pass the same length check.
  EXPECT_THROW((void)TChaveSegredos::Ler(programa.pasta() / "nenhum.ini", curta.c_str()), CryptoError);

  // The program's reading: no cipher, a log line that names the problem only.
  TChaveSegredos::Esquecer();
  // Unlike Ler, Cifra does not throw on a bad key: it returns null and logs the problem.
  EXPECT_EQ(TChaveSegredos::Cifra(), nullptr);
  const std::string log = programa.LerLog();
  EXPECT_NE(log.find("32 bytes"), std::string::npos) << log;
  // Neither the encoded key nor a piece of its decoded text may reach the log.
  EXPECT_EQ(log.find(curta), std::string::npos);
  EXPECT_EQ(log.find("chave-curta"), std::string::npos);

  std::ofstream(programa.pasta() / "arquivo.ini") << "[segredos]\nchave=" << Chave('z') << "\n";
  // The failed reading is remembered too, so the good key just written is ignored until Esquecer.
  EXPECT_EQ(TChaveSegredos::Cifra(), nullptr) << "read once";
  TChaveSegredos::Esquecer();
  EXPECT_NE(TChaveSegredos::Cifra(), nullptr);
  // Forgets the key so that later tests in this process do not inherit it.
  TChaveSegredos::Esquecer();
}

}  // namespace
