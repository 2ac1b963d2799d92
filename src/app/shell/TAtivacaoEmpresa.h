#pragma once
// Switching the program to the company chosen at login: the main connection
// moves to its database, the schema is brought up to date, the reform rules
// are switched on once from 01/01/2026, the configuration and the issuing
// company are read again, and a company without an issuing-company row opens
// the issuing-company form (through the ChamaEmitente hook the windows fill).
// A company whose database a newer program has updated is not opened.
#include <functional>
#include <string>

namespace platform::dataset {
class DataSet;
}

namespace app {

class TAtivacaoEmpresa {
 public:
  // Opens the issuing-company form modally; empty until the windows set it.
  static std::function<void()> ChamaEmitente;

  // The database of the current row ("banco") of the company list. A failure
  // is logged (module "ConexaoBanco", routine "AtivarDB") and shown; false then.
  [[nodiscard]] static bool AtivarDB(const platform::dataset::DataSet& listaEmpresas);
  [[nodiscard]] static bool AtivarDB(const std::string& banco);
  // Runs the schema update on the main connection's database. False, with the
  // reason shown and logged, when a newer program has updated that database:
  // the company must not be opened by this one.
  [[nodiscard]] static bool VerificaAtualizacao();
  // Before a window is opened on a company activated earlier: false, with the
  // reason shown and logged, when a newer program has updated its database
  // since (a station left open during an update). One small read; a read that
  // fails leaves the window's own statements to say so.
  [[nodiscard]] static bool VersaoConferida();
  // Sets ativaregrasreforma and ativourtautomatico once, on or after 01/01/2026,
  // unless the automatic switch was made before or the rules are already on.
  static void AtivaRegrasReforma();
  // Reads the configuration and the issuing company again.
  static void AbreConfiguracao();
};

}  // namespace app
