/*
 * Finds the key for stored secrets and keeps one cipher built from it for the whole process.
 * Cifra() reads the settings on its first call and answers from the shared Estado afterwards,
 * until Esquecer() clears it; both hold the same mutex.
 */
#include "app/shell/TChaveSegredos.h"

#include <mutex>

#include "app/shell/TLogErro.h"
#include "app/shell/TSegredosAmbiente.h"
#include "app/shell/TShell.h"
#include "platform/crypto/CryptoError.h"
#include "platform/ini/IniFile.h"

namespace app {
namespace {

using platform::crypto::SecretCipher;

struct Estado {
  std::mutex trava;
  bool lido = false;
  std::optional<SecretCipher> cifra;
};

Estado& Global() {
  static Estado e;
  return e;
}

}  // namespace

// An empty key in the file falls through to the variable, but a malformed one throws at once and
// the variable is not tried.
std::optional<SecretCipher> TChaveSegredos::Ler(const std::filesystem::path& arquivoIni, const char* variavel) {
  const platform::ini::IniFile ini(arquivoIni);
  if (ini.HasKey("segredos", "chave")) {
    const platform::crypto::SecretText texto(ini.ReadString("segredos", "chave"));
    if (!texto.Empty()) return SecretCipher(SecretCipher::KeyFromBase64(texto.Reveal()));
  }
  if (variavel != nullptr && *variavel != '\0') return SecretCipher(SecretCipher::KeyFromBase64(variavel));
  return std::nullopt;
}

const SecretCipher* TChaveSegredos::Cifra() {
  Estado& e = Global();
  std::lock_guard<std::mutex> l(e.trava);
  if (!e.lido) {
    // Set before the reading, so a malformed key is logged once and later calls answer nullptr
    // without reading again.
    e.lido = true;
    try {
      const auto variavel = TSegredosAmbiente::Segredo("FX_CHAVE_SEGREDOS");
      e.cifra = Ler(TShell::ArquivoIni(), variavel ? variavel->Reveal().c_str() : nullptr);
    } catch (const platform::crypto::CryptoError& erro) {
      // The message says what is wrong with the key, never the key.
      TLogErro::GravaLog("Segredos", "", "TChaveSegredos", erro.what(), false, false);
    }
    // The cipher holds the key now (or there is none to hold): the
    // variable's copy goes.
    TSegredosAmbiente::Esquecer("FX_CHAVE_SEGREDOS");
  }
  return e.cifra ? &*e.cifra : nullptr;
}

// Destroys the cipher that earlier Cifra() pointers refer to, so none of them may be used after
// this call.
void TChaveSegredos::Esquecer() {
  Estado& e = Global();
  std::lock_guard<std::mutex> l(e.trava);
  e.cifra.reset();
  e.lido = false;
}

std::string TChaveSegredos::Mensagem() {
  return "Não há chave de segredos configurada (arquivo.ini, seção [segredos], chave; ou FX_CHAVE_SEGREDOS): "
         "o valor não pode ser gravado.";
}

}  // namespace app
