#pragma once
// The routines of a register's module (TFuncoesModulo<register>), written once.
// A register derives from the groups its register has, names itself as their
// argument and gives its definition; what it leaves out (a list, a history, a
// delete, a lookup) then does not exist for its callers:
//
//   class TFuncoesModuloCidade : public app::forms::TRotinasCadastro<TFuncoesModuloCidade>,
//                                public app::forms::TRotinasLista<TFuncoesModuloCidade>,
//                                public app::forms::TRotinasLookup<TFuncoesModuloCidade> {
//    public:
//     static constexpr const char* kModulo = "Cidade";  // kTabela, kCampoChave
//     static app::forms::TDefinicaoRegistro Definicao();
//     using TRotinasLista::Pesquisa;
//     using TRotinasLookup::Pesquisa;
//   };
//
// Each routine logs its own errors under the register's module and table.
#include "app/forms/TModuloRegistro.h"

namespace platform::dataset {
class DataSet;
}

namespace app::forms {

class TFCadastroPadrao;

// Every register: its queries and forms, made on first use and kept to the
// end, and its edit form (opened on a new row or on the caller's current row).
template <class Registro>
class TRotinasCadastro {
 public:
  static TModuloRegistro& CriarDM() {
    static TModuloRegistro modulo(Registro::Definicao());
    return modulo;
  }
  static void ChamaCadastro(platform::dataset::DataSet* lista) { CriarDM().ChamaCadastro(lista); }
  static bool Novo(platform::dataset::DataSet* lista) { return CriarDM().Novo(lista); }
  static bool Alterar(platform::dataset::DataSet* lista) { return CriarDM().Alterar(lista); }
  static bool ConfirmarCadastro(TFCadastroPadrao& formulario, bool fechar) {
    return CriarDM().ConfirmarCadastro(formulario, fechar);
  }
  static void CancelarCadastro(TFCadastroPadrao& formulario) { CriarDM().CancelarCadastro(formulario); }
};

// A register with a list of its own (opened from the main menu): the list, the
// history of its records, the delete and the search that moves the list.
template <class Registro>
class TRotinasLista {
 public:
  static void ChamaLista() { Registro::CriarDM().ChamaLista(); }
  static void ChamaHistorico(platform::dataset::DataSet* lista) { Registro::CriarDM().ChamaHistorico(lista); }
  static bool Excluir(platform::dataset::DataSet* lista) { return Registro::CriarDM().Excluir(lista); }
  // The search form; the list moves to the chosen row. Returns its key (0: none).
  static long long Pesquisa(platform::dataset::DataSet* lista) { return Registro::CriarDM().Pesquisa(lista); }
};

// A register other forms pick from: the lookup of their combos and the search
// beside it (nothing opens for a combo whose field is read-only; the chosen key
// goes into the combo and its field). The search returns the key (0: none).
template <class Registro>
class TRotinasLookup {
 public:
  static void Lista(kit::TDBLookupComboBoxC& combo) { Registro::CriarDM().Lista(combo); }
  static long long Pesquisa(kit::TDBLookupComboBoxC& combo) { return Registro::CriarDM().Pesquisa(combo); }
};

}  // namespace app::forms
