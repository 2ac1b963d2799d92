#pragma once
// The city register: its list, edit, search and history forms (the register
// module built from the city's definition), the lookup and search that other
// registers' edit forms use for their city combos, and the city of an IBGE
// municipality code. Every routine logs its own errors under the module and
// table below and returns normally.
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

class TFuncoesModuloCidade {
 public:
  static constexpr const char* kModulo = "Cidade";
  static constexpr const char* kTabela = "cidade";
  static constexpr const char* kCampoChave = "codcidade";

  // The register's queries and forms, made on first use and kept to the end.
  static app::forms::TModuloRegistro& CriarDM();

  // The list (main menu Configurações > Gerais > Cidade).
  static void ChamaLista();
  static void ChamaCadastro(platform::dataset::DataSet* lista);
  static void ChamaHistorico(platform::dataset::DataSet* lista);
  static bool Novo(platform::dataset::DataSet* lista);
  static bool Alterar(platform::dataset::DataSet* lista);
  static bool Excluir(platform::dataset::DataSet* lista);
  static bool ConfirmarCadastro(app::forms::TFCadastroPadrao& formulario, bool fechar);
  static void CancelarCadastro(app::forms::TFCadastroPadrao& formulario);
  // The search form; the list moves to the chosen city / the combo takes it
  // (nothing opens for a combo whose field is read-only). Returns the key (0: none).
  static long long Pesquisa(platform::dataset::DataSet* lista);
  static long long Pesquisa(app::kit::TDBLookupComboBoxC& combo);
  // Binds a city combo: each city as its name, " - " and its state, by name then state.
  static void Lista(app::kit::TDBLookupComboBoxC& combo);
  // The city of that IBGE code (the lowest key when two cities have it); 0 when
  // none has it, or on an error (logged and shown).
  [[nodiscard]] static int CodcidadeMunicipio(int codigomunicipio);
};

}  // namespace registers
