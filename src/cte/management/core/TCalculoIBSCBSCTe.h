#pragma once
// The IBS/CBS of a CT-e (the 2026 reform) as the columns of cte that hold it:
// computed by the tax engine with the table-backed rule provider on one item
// of the CT-e's total and classification, the issuer always in the normal
// regime. The entry form writes them into the edited row, the generation of a
// substitution or complement CT-e into the new one: one calculation for both.
// A classification whose row (or whose CST's row) the reform tables do not
// hold yet, as on a new company before "Atualizar Tabelas Oficiais", gets no
// values at all: the engine would find no rule and give a full taxation at
// 0 %, which the document would then declare.
// An error of the engine, the provider or a table read reaches the caller.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Value.h"
#include "tax/TMotorFiscal.h"

namespace cte::gestao {

// Column of cte and its value, in the order they are written.
using TColunasCTe = std::vector<std::pair<std::string, platform::db::Value>>;

class TCalculoIBSCBSCTe {
 public:
  // The classification trimmed; a blank one gives Limpar(). Written: the CST,
  // base, rates and values of the three groups, their reduction, deferral and
  // returned amounts, the regular-regime group (empty and 0 when it does not
  // apply) and the government-purchase group at 0.
  // A classification outside the tables gives SemTabelas().
  [[nodiscard]] static TColunasCTe Calcular(double valortotal, const std::string& classificacao);
  // The columns Calcular writes, the CST empty and every value null: nothing
  // computed, and nothing a screen could show as a tax of 0,00.
  [[nodiscard]] static TColunasCTe SemTabelas();
  // Empty when the trimmed classification and its CST are rows of the reform
  // tables (a blank classification too: there is nothing to look up);
  // otherwise what is missing, naming the classification and the command
  // that fills the tables.
  [[nodiscard]] static std::string ForaDasTabelas(const std::string& classificacao);
  // Where the clerk downloads the tables, as the messages name it.
  static constexpr const char* kComandoTabelas =
      "Configurações > Fiscais > Reforma Tributária > Atualizar Tabelas Oficiais";
  // The CST, the main values and the group columns at 0 or empty; the
  // regular-regime values and the government purchase keep what they hold.
  [[nodiscard]] static TColunasCTe Limpar();
  // One item of a CT-e issued now, the issuer in `regime` and a recipient as
  // the engine makes it, for one tax (the entry form's ICMS goes the same way).
  [[nodiscard]] static std::unique_ptr<tax::TResultadoFiscal> CalcularItem(const tax::TMotorFiscal& motor,
                                                                          const tax::TItemFiscal& item,
                                                                          tax::TRegimeTributario regime,
                                                                          tax::TTipoImposto tributo);
};

}  // namespace cte::gestao
