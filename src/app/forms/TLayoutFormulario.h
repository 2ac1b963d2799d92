#pragma once
// The per-user layouts of the list, search and history forms: for the
// logged-in user and the form's name, the last saved ordering and, per grid,
// its columns (our JSON), font size and weight and its dataset's client sort.
// Saved when a form closes, restored when it is shown; an unreadable column
// blob is ignored (the grid keeps its designed columns).
class QWidget;

namespace app::forms {

class TLayoutFormulario {
 public:
  // Errors are logged (module "funcoes") and shown; what was written stays.
  static void SalvaConfiguracaoFormulario(QWidget& formulario, int codigoUltimaOrdenacao);
  // codigoUltimaOrdenacao is replaced only when the user has a layout of the form.
  static void CarregaConfiguracaoFormulario(QWidget& formulario, int& codigoUltimaOrdenacao);
};

}  // namespace app::forms
