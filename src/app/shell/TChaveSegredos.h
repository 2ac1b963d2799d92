#pragma once
// The key of the secrets the program keeps encrypted in the database (bank
// service credentials): arquivo.ini of the data folder, "[segredos] chave=" in
// Base64, or else the variable FX_CHAVE_SEGREDOS (scripts/run draws one into
// the cluster's env file). Read once; the key is never logged, and an error
// about it never repeats it.
//
// Without a valid key a new secret cannot be stored: the caller refuses it with
// Mensagem() rather than keep it in clear.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/crypto/SecretCipher.h"

namespace app {

class TChaveSegredos {
 public:
  // The cipher of the program's key, or nullptr when neither place holds a
  // valid one (a malformed key is written to the error log, without its text).
  [[nodiscard]] static const platform::crypto::SecretCipher* Cifra();
  // Forgets the key read, so the next Cifra() reads the settings again (tests,
  // and a settings change made from a window).
  static void Esquecer();
  // What a window says when a secret is typed and there is no key.
  [[nodiscard]] static std::string Mensagem();

  // The reading itself: the file's key first, the variable's otherwise. Throws
  // platform::crypto::CryptoError(SecretKey) for a key that is not Base64 of 32
  // bytes; nullopt when neither holds one.
  [[nodiscard]] static std::optional<platform::crypto::SecretCipher> Ler(const std::filesystem::path& arquivoIni,
                                                                         const char* variavel);
};

}  // namespace app
