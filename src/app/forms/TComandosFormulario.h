#pragma once
// Commands that later parts of the program register for every base list and search
// form; a form shows the button of a command only once it is registered.
#include <functional>

namespace app::forms {

class TFListaPadrao;
class TFPesquisaPadrao;

struct TComandosFormulario {
  // The list's "Relatório" (F7): the user reports of the list's module.
  static inline std::function<void(TFListaPadrao&)> relatorio;
  // The search form's "Imprimir": the quick list of its grid.
  static inline std::function<void(TFPesquisaPadrao&)> imprimir;
};

}  // namespace app::forms
