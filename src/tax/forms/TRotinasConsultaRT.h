#pragma once
// The routines of a read-only module of the reform tables (TFuncoesModuloRT_*),
// written once: a module derives from this with itself as the argument and
// gives its constants and definition. There is no Novo, Excluir, history,
// confirm or cancel, and no lookup of other forms.
#include "app/forms/TModuloRegistro.h"
#include "tax/forms/TConsultaRT.h"

namespace platform::dataset {
class DataSet;
}

namespace tax::forms {

template <class Registro>
class TRotinasConsultaRT {
 public:
  // The module's queries and forms, made on first use and kept to the end.
  static app::forms::TModuloRegistro& CriarDM() {
    static app::forms::TModuloRegistro modulo(TConsultaRT::SomenteLeitura(Registro::Definicao()));
    static const bool protegido = (TConsultaRT::Proteger(modulo), true);
    (void)protegido;
    return modulo;
  }
  static void ChamaLista() { CriarDM().ChamaLista(); }
  // The view on the row the module's view query holds.
  static void ChamaCadastro(platform::dataset::DataSet* lista) { CriarDM().ChamaCadastro(lista); }
  // The view on the caller's current row (nothing when it has none).
  static void Alterar(platform::dataset::DataSet* lista) { TConsultaRT::Alterar(CriarDM(), lista); }
  // The search form; the list moves to the chosen row. Returns its key (0: none).
  static long long Pesquisa(platform::dataset::DataSet* lista) { return CriarDM().Pesquisa(lista); }
};

}  // namespace tax::forms
