#pragma once
// The road vehicles (tractor units and trailers) a CT-e of the road modal
// names, with their owner's data when the owner is not the issuing company. No
// list, history or delete: the CT-e entry form binds its vehicle combo with
// Lista (by plate) and opens Pesquisa from its search button, whose "Novo" and
// "Alterar" open the edit form.
//
// The owner rule: choosing an owner other than "Emitente" enables the owner's
// controls and makes six of them required; "Emitente" (or none) empties the
// eight owner fields and disables them. Opening a vehicle does not apply it.
#include <string>

#include "app/forms/TFuncoesModulo.h"

class QWidget;

namespace registers {

class TFuncoesModuloVeiculoMDFe : public app::forms::TRotinasCadastro<TFuncoesModuloVeiculoMDFe>,
                                  public app::forms::TRotinasLookup<TFuncoesModuloVeiculoMDFe> {
 public:
  static constexpr const char* kModulo = "Veículo MDFe";
  static constexpr const char* kTabela = "veiculomdfe";
  static constexpr const char* kCampoChave = "codveiculomdfe";

  // Queries, labels, captions, the edit panel and its steps.
  [[nodiscard]] static app::forms::TDefinicaoRegistro Definicao();

  // The owner rule on the open edit form (see above).
  static void HabilitaCamposProprietario(QWidget& formulario);
  // The carrier-type code of an item of its combo ("1", "2", "3"; "" for the
  // empty item) and the item of a stored code (0, the empty item, for anything else).
  [[nodiscard]] static std::string CodigoTipoTransportador(int item);
  [[nodiscard]] static int ItemTipoTransportador(const std::string& codigo);
};

}  // namespace registers
