#pragma once
// The model-and-series register: the fiscal document models and series under
// which documents are numbered (for the CT-e, models "57" and "67"), each with
// the next number of its series (1 for a new series). It has no lookup search.
//
// Documents are numbered per row, so two rows of one model and series would
// hand out the same numbers: a row with the model and series number of another
// (blanks and leading zeros aside: " 1" and "001" are series 1) is refused.
// The table names no issuer; a company database holds one issuer's series.
#include <string>

#include "app/forms/TFuncoesModulo.h"

namespace registers {

class TFuncoesModuloModelo_Serie : public app::forms::TRotinasCadastro<TFuncoesModuloModelo_Serie>,
                                   public app::forms::TRotinasLista<TFuncoesModuloModelo_Serie> {
 public:
  static constexpr const char* kModulo = "Modelo Série";
  static constexpr const char* kTabela = "modeloserie";
  static constexpr const char* kCampoChave = "codmodeloserie";

  // Queries, labels, captions and the edit panel of the register.
  [[nodiscard]] static app::forms::TDefinicaoRegistro Definicao();

  // Binds a series combo: each series as "modelo | série | subsérie" (without
  // trailing blanks), in that text's order; with exibevazio an empty entry
  // (no key) comes first. filtro keeps some rows on the client, e.g.
  // "modelo in ('57', '67')" (the datasets' filter language; anything else is
  // an error logged under "Lista", never SQL); empty shows every series.
  static void Lista(app::kit::TDBLookupComboBoxC& combo, const std::string& filtro, bool exibevazio);

  // "Nº Próx. Nota" of the series, which the first document of the series
  // offers as its number; 0 when the series does not exist or holds none. A
  // database error reaches the caller: the save that asks stops and says so,
  // rather than offer no number as if the series held none.
  [[nodiscard]] static int NumeroProximaNota(int codmodeloserie);
};

}  // namespace registers
