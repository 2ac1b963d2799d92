#pragma once
// The cargo documents of a CT-e (table ctenf): NF-e, paper Notas Fiscais or
// other documents. The rows carry no kind of their own: the CT-e's current
// "tipodocumentos" (read from the entry form's row at every Novo, Alterar,
// Confirmar and Cancelar) picks one of three dialogs.
#include <cstdint>
#include <string>

#include "app/forms/TModuloSubRegistro.h"

namespace cte::gestao::telas {

class TFuncoesModuloCTE_NF : public app::forms::TRotinasSubRegistro<TFuncoesModuloCTE_NF>,
                             public app::forms::TRotinasSubRegistroExcluirPorCte<TFuncoesModuloCTE_NF> {
 public:
  static constexpr const char* kModulo = "CTE NF";
  static constexpr const char* kTabela = "ctenf";
  static constexpr const char* kCampoChave = "codctenf";

  [[nodiscard]] static app::forms::TDefinicaoSubRegistro Definicao();

  // Reads the embedded list again (after the entry form's NF-e XML import stored rows).
  static void AtualizaLista();
  // Stores one NF-e key of the CT-e at once (the previous-CT-e import).
  // Under the CT-e's lock (TFuncoesModuloCTE::InserirNoCTe): codcte <= 0
  // stores nothing; throws when the row cannot be stored, and EvxCTe while
  // another station holds the CT-e or once it has a status. A key the CT-e
  // holds already is not stored again: false.
  [[nodiscard]] static bool InsereChaveNFe(int32_t codcte, const std::string& chave);

  using TRotinasSubRegistro::Excluir;
  using TRotinasSubRegistroExcluirPorCte::Excluir;
};

}  // namespace cte::gestao::telas
