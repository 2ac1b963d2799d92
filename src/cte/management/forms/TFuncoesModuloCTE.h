#pragma once
// The CT-e module's routines that open its windows: for now the CT-e
// configuration screen ("Parâmetros do Sistema"), with what its Confirmar and
// Cancelar do. The data module is made on first use and kept to the end.
//
// Confirmar writes the certificate serial to configcte.ini, then the CT-e
// configuration, the reform switch and the boleto settings in one transaction.
// The proxy and mail passwords are never shown: their edits stay empty, with
// "definido" as placeholder while one is stored; what is typed there is stored
// enciphered with the program's secrets key, and without that key a typed
// password is refused (naming the field) and nothing is saved.
#include <functional>
#include <string>

class QWidget;

namespace cte::gestao::telas {

class TDMCTE;
class TFConfiguracaoCTe;

class TFuncoesModuloCTE {
 public:
  static constexpr const char* kModulo = "CTE";
  static constexpr const char* kTabela = "cte";
  static constexpr const char* kCampoChave = "codcte";
  static constexpr const char* kDefinido = "definido";

  // The data module with the configuration read again.
  static TDMCTE& CriarDM();

  static void ChamaConfiguracao();
  // Confirmar of the screen; false (said why) when nothing was saved because a
  // typed password cannot be kept enciphered.
  static bool GravarConfiguracao(TFConfiguracaoCTe& tela);
  static void CancelarConfiguracao();

  static void GravarNumeroSerieCertificado(const std::string& serial);
  [[nodiscard]] static std::string LerNumeroSerieCertificado();

  // Called with every window the module creates, before it is shown (tests
  // drive and photograph them here).
  static std::function<void(QWidget&)> aoCriarJanela;
};

}  // namespace cte::gestao::telas
