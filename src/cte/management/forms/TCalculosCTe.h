#pragma once
// The CT-e module's calculations on the CT-e being edited (the module's edit
// query): the total and the amount to receive, the ICMS base and value, and the
// IBS/CBS groups of the reform, computed by the tax engine on one item and
// written into the row's pending changes. The configuration is read from the
// module's data module as stored when the routine runs.
//
// Nothing here catches an error of the engine, the rule provider or a database
// read: it reaches the handler that started the routine and, from there, the
// application's message box. Each run makes and frees its own engine.
#include <string>

#include "cte/management/core/TCalculoIBSCBSCTe.h"
#include "tax/MotorFiscalTypes.h"

namespace platform::dataset {
class DataSet;
}

namespace cte::gestao::telas {

class TDMCTE;
class TDMCadastroCTE;

class TCalculosCTe {
 public:
  TCalculosCTe(platform::dataset::DataSet& tabCTE, TDMCTE& dm, TDMCadastroCTE& consultas);

  // valortotal and vtotdfe := valorcte + outrosvalores; valorreceber the same,
  // less a positive vinss when the configuration says so, each to the cent;
  // then CalcularIBSCBS.
  void CalcularTotais();
  // With the reform switch on and the row editing: the IBS/CBS columns of the
  // row's total and classification (TCalculoIBSCBSCTe, the calculation the
  // generated substitution and complement CT-e take too); a blank
  // classification clears them (LimparIBSCBS).
  void CalcularIBSCBS();
  void LimparIBSCBS();
  // With the reform switch on and the row shown: why the row's classification
  // has no IBS/CBS (it or its CST is not in the reform tables, naming the
  // command that downloads them); empty otherwise.
  [[nodiscard]] std::string AvisoReforma();
  // With the row editing: the rate and the reduction to two decimals
  // (ArredondarPercentuais), then baseicms and valoricms from the engine for
  // the CST, rate and reduction of the row. A taxed CST is computed as that
  // CST whatever the issuer's regime; the others with the issuer in the
  // company's regime. CST 60 charges no own ICMS: its retained base is the
  // row's total to the cent unless the clerk typed one (BaseRetidaDigitada),
  // its rate the clerk's, and its retained value base × rate unless the clerk
  // typed one (ValorRetidoDigitado); what the clerk typed is kept.
  void CalcularICMS();
  // Rate and reduction of the row to two decimals, as the document writes them.
  void ArredondarPercentuais();
  // Every money column of the row (the fields declared currency) to the cent
  // it shows, as a typed amount is: a row stored with fractions of a cent is
  // saved as the office reads it.
  void ArredondarMoeda();
  // Whether the clerk typed CST 60's retained value (kept) or left it to the program.
  void ValorRetidoDigitado(bool digitado) { valorRetidoDigitado_ = digitado; }
  // Whether the clerk typed CST 60's retained base (kept, an empty one
  // included: the save refuses it) or left it to the program.
  void BaseRetidaDigitada(bool digitada) { baseRetidaDigitada_ = digitada; }
  // What a save stores whatever order the fields were filled in: the money
  // columns to the cent (ArredondarMoeda), the totals
  // when they no longer add up (valortotal or vtotdfe other than valorcte +
  // outrosvalores, to the cent: an amount to receive typed after they ran is
  // kept), the IBS/CBS either way, the ICMS of the chosen CST (CalcularICMS),
  // and no presumed credit under a CST whose group has none. Nothing unless
  // the row is editing.
  void RecalcularParaGravar();
  // The classification of the chosen operation type, when it has one, into the
  // row, and CalcularIBSCBS.
  void AlterarTipoOperacao();
  // The configured rate, or the CFOP's rate for the taker's state when the
  // configuration takes it from the CFOP and that rate is above 0.
  [[nodiscard]] double AliquotaICMSPadrao();
  // The taker's state by tipotomador; "" for any other type.
  [[nodiscard]] std::string UFTomador();
  [[nodiscard]] tax::TRegimeTributario RegimeEmitente();
  // The code of the CST text: "90 - ICMS Outra UF" gives "90", "40" gives "40".
  [[nodiscard]] static std::string CodigoCST(const std::string& cst);
  [[nodiscard]] std::string CodigoCST();

  // Leaving "Valor CTE", "Outros Valores" (campo "outrosvalores") or "INSS"
  // ("vinss") recomputes the totals only when that field or valorcte differs
  // from what was last read from the database.
  [[nodiscard]] bool AlteradoDesdeLeitura(const char* campo) const;

 private:
  [[nodiscard]] bool Editando() const;
  [[nodiscard]] bool ReformaAtiva();
  void GravarColunas(const TColunasCTe& colunas);
  platform::dataset::DataSet& tab_;
  TDMCTE& dm_;
  TDMCadastroCTE& consultas_;
  bool valorRetidoDigitado_ = false;
  bool baseRetidaDigitada_ = false;
};

}  // namespace cte::gestao::telas
