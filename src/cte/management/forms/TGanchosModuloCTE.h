#pragma once
// What the CT-e module leaves to the modules built on it: the entry form, the
// receivable and cash-book entries of a saved CT-e, the correction letters,
// the substitution and complement CT-e and the boletos. The composition
// (main.cpp) fills them; one left unset hides its button or menu item, or its
// step is skipped.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/types/TDateTime.h"

class QWidget;

namespace platform::dataset {
class DataSet;
}
namespace app::forms {
class TFCadastroRegistro;
class TModuloRegistro;
}  // namespace app::forms

namespace cte::gestao::telas {

// An action of the CT-e list on its rows (the list's query, on the current CT-e).
using TAcaoListaCTe = std::function<void(platform::dataset::DataSet* lista)>;

struct TGanchosModuloCTE {
  // The entry form of a CT-e of the model ("57" or "67"), made on the module
  // (whose edit query holds the CT-e: TModuloRegistro::Tab()). The module sets
  // its ListaChamada before it shows. Its Confirmar and navigation run
  // TFuncoesModuloCTE::ConfirmarCadastro, its Cancelar
  // TFuncoesModuloCTE::CancelarCadastro. Unset: the list hides "Novo" and "Alterar".
  static inline std::function<std::unique_ptr<app::forms::TFCadastroRegistro>(app::forms::TModuloRegistro& modulo,
                                                                      const std::string& modelo)>
      CriarCadastro;

  // Records the receivable or cash-book entries of a CT-e, with the values of
  // the row just saved and its indicator as stored, read under the CT-e's lock
  // (run after every successful save of the entry form, outside the save's
  // transaction: it may ask the user). `substituido` is the indicator whose
  // entries the edit replaces (the one stored when "Alterar" opened it; empty
  // for none): they go in the transaction that records the new ones, or on
  // "Não", and stay when the user cancels a dialog or the station stops first.
  // Returns what it recorded, as a line the save's one success message adds
  // ("" for nothing).
  static inline std::function<std::string(int32_t codcte, int32_t codremetente, int32_t coddestinatario,
                                          double valortotal, int32_t numerocte, vx::TDateTime datahoraemissao,
                                          const std::string& indicadordepagamento, const std::string& substituido)>
      GerarFinanceiroCTe;

  // Run by the list's "Cancelar" once the authority registered the CT-e's
  // cancellation: its open instalments and boletos (it may ask the user).
  static inline std::function<void(int32_t codcte)> CTeCancelado;

  // The list's "CC-e" button: the correction letters of the current CT-e (the
  // list has checked it is "Transmitida"). Unset: the button is hidden.
  static inline TAcaoListaCTe CartaCorrecao;

  // The pop-up menu's "Gerar CT-e de Substituição" and "Gerar CT-e de
  // Complemento de Valores", with the model text of the chosen series.
  static inline std::function<void(const std::string& modelo, platform::dataset::DataSet* lista)> GerarCTeSubstituicao;
  static inline std::function<void(const std::string& modelo, platform::dataset::DataSet* lista)> GerarCTeComplemento;

  // The pop-up menu's "Boleto" > "Gerar Boleto", "Gerar Remessa", "Lista de
  // Boletos" (the submenu shows when one of them is set).
  static inline TAcaoListaCTe GerarBoleto;
  static inline TAcaoListaCTe GerarRemessa;
  static inline TAcaoListaCTe ListaBoletos;
};

}  // namespace cte::gestao::telas
