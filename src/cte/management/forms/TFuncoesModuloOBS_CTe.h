#pragma once
// Remarks of a CT-e (table obscte), for the taxpayer or for the tax authority.
// The entry form embeds the list twice, one page per kind; a list shows and
// adds the remarks of its kind only, and a CT-e holds at most ten of each kind
// (the document allows no more).
#include <cstdint>

#include "app/forms/TModuloSubRegistro.h"

namespace cte::gestao::telas {

enum class TTipoOBS { TOContribuinte, ToFisco };

class TFuncoesModuloOBS_CTe : public app::forms::TRotinasSubRegistro<TFuncoesModuloOBS_CTe>,
                              public app::forms::TRotinasSubRegistroExcluirPorCte<TFuncoesModuloOBS_CTe> {
 public:
  static constexpr const char* kModulo = "OBS CT-e";
  static constexpr const char* kTabela = "obscte";
  static constexpr const char* kCampoChave = "codobscte";
  static constexpr int kLimite = 10;

  [[nodiscard]] static app::forms::TDefinicaoSubRegistro Definicao();
  // The text a kind is stored as: "Contribuinte", "Fisco".
  [[nodiscard]] static const char* TextoTipo(TTipoOBS tipo);

  // The list of the CT-e's remarks of that kind, in the entry form's panel.
  static app::forms::TFListaSubRegistro* ChamaLista(QWidget& painel, int32_t codcte, app::kit::TDataSource* host,
                                                    TTipoOBS tipo);
  // How many remarks of that kind the CT-e holds (QContaObs).
  [[nodiscard]] static long long ContaObs(int32_t codcte, TTipoOBS tipo);

  using TRotinasSubRegistro::Excluir;
  using TRotinasSubRegistroExcluirPorCte::Excluir;
};

}  // namespace cte::gestao::telas
