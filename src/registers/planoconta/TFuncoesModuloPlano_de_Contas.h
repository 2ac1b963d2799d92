#pragma once
// The chart of accounts: every cash-book entry's account, saying whether its
// entries are money in ("E"), out ("S") or either ("A"), with its nature, its
// bank and bank account, cost centre, reversal account and accounting data.
// Opened from the main menu (ChamaLista). Saving an account (also a save made
// by a navigation step) recomputes the balance of every bank account, once its
// checks passed, whether or not the save itself ran to its end.
//
// The lookups Lista, Lista_Ambos and Lista_Analitica all offer every account,
// by description.
#include <functional>
#include <string>
#include <vector>

#include "app/forms/TFuncoesModulo.h"

namespace registers {

class TFuncoesModuloPlano_de_Contas : public app::forms::TRotinasCadastro<TFuncoesModuloPlano_de_Contas>,
                                      public app::forms::TRotinasLista<TFuncoesModuloPlano_de_Contas>,
                                      public app::forms::TRotinasLookup<TFuncoesModuloPlano_de_Contas> {
 public:
  static constexpr const char* kModulo = "Plano de Contas";
  static constexpr const char* kTabela = "planoconta";
  static constexpr const char* kCampoChave = "codplanoconta";

  // The natures in their order; an account's cod_nat_cc is its nature's position (1 to 6).
  [[nodiscard]] static const std::vector<std::string>& Naturezas();

  // Queries, labels, captions, the edit panel and its steps.
  [[nodiscard]] static app::forms::TDefinicaoRegistro Definicao();

  using TRotinasLista::Pesquisa;
  using TRotinasLookup::Pesquisa;
  using TRotinasLookup::Lista;
  // The bank register's search for the edit form's bank combo (set by the
  // program's composition; the button does nothing without it).
  static std::function<long long(app::kit::TDBLookupComboBoxC&)> PesquisaBanco;

  static void Lista_Ambos(app::kit::TDBLookupComboBoxC& combo);
  static void Lista_Analitica(app::kit::TDBLookupComboBoxC& combo);
};

}  // namespace registers
