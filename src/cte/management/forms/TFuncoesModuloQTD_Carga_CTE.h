#pragma once
// Cargo quantities of a CT-e (table qtdcargacet): unit, kind of measure and
// quantity. The table has no cascading key: the CT-e module removes a CT-e's
// rows with the by-CT-e Excluir before the CT-e itself.
#include <cstdint>
#include <string>

#include "app/forms/TModuloSubRegistro.h"
#include "dfe/codes/Enumeracoes.h"

namespace cte::gestao::telas {

class TFuncoesModuloQTD_Carga_CTE
    : public app::forms::TRotinasSubRegistro<TFuncoesModuloQTD_Carga_CTE>,
      public app::forms::TRotinasSubRegistroExcluirPorCte<TFuncoesModuloQTD_Carga_CTE> {
 public:
  static constexpr const char* kModulo = "QTD_Carga_CTE";
  static constexpr const char* kTabela = "qtdcargacet";
  static constexpr const char* kCampoChave = "codqtdcargacet";

  [[nodiscard]] static app::forms::TDefinicaoSubRegistro Definicao();

  // Stores one quantity of the CT-e at once (the previous-CT-e import); the
  // unit as its text ("M3" ... "MMBTU"). codcte <= 0 stores nothing; throws
  // when the row cannot be stored (the caller's transaction rolls back), and
  // EvxCTe while another station holds the CT-e or once it has a status
  // (TFuncoesModuloCTE::InserirNoCTe).
  static void InsereQuantidadeCarga(int32_t codcte, dfe::TUnidMed unidade, const std::string& tipomedida,
                                    double quantidade);

  using TRotinasSubRegistro::Excluir;
  using TRotinasSubRegistroExcluirPorCte::Excluir;
};

}  // namespace cte::gestao::telas
