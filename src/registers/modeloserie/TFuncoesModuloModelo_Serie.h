#pragma once
// The model-and-series register: the fiscal document models and series under
// which documents are numbered (for the CT-e, models "57" and "67"), each with
// the next number of its series. Every routine logs its own errors under the
// module and table below and returns normally.
#include <string>

namespace platform::dataset {
class DataSet;
}
namespace app::kit {
class TDBLookupComboBoxC;
}
namespace app::forms {
class TModuloRegistro;
class TFCadastroPadrao;
}  // namespace app::forms

namespace registers {

class TFuncoesModuloModelo_Serie {
 public:
  static constexpr const char* kModulo = "Modelo Série";
  static constexpr const char* kTabela = "modeloserie";
  static constexpr const char* kCampoChave = "codmodeloserie";

  // The register's queries and forms, made on first use and kept to the end.
  static app::forms::TModuloRegistro& CriarDM();

  // The list (main menu Configurações > Fiscais > Modelo / Série).
  static void ChamaLista();
  static void ChamaCadastro(platform::dataset::DataSet* lista);
  static void ChamaHistorico(platform::dataset::DataSet* lista);
  // A new series starts at number 1.
  static bool Novo(platform::dataset::DataSet* lista);
  static bool Alterar(platform::dataset::DataSet* lista);
  static bool Excluir(platform::dataset::DataSet* lista);
  static bool ConfirmarCadastro(app::forms::TFCadastroPadrao& formulario, bool fechar);
  static void CancelarCadastro(app::forms::TFCadastroPadrao& formulario);
  // The search form; the list moves to the chosen series. Returns its key (0: none).
  static long long Pesquisa(platform::dataset::DataSet* lista);
  // Binds a series combo: each series as "modelo | série | subsérie" (without
  // trailing blanks), in that text's order; with exibevazio an empty entry
  // (no key) comes first. filtro keeps some rows on the client, e.g.
  // "modelo in ('57', '67')" (the datasets' filter language; anything else is
  // an error logged under "Lista", never SQL); empty shows every series.
  static void Lista(app::kit::TDBLookupComboBoxC& combo, const std::string& filtro, bool exibevazio);
};

}  // namespace registers
