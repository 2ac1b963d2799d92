#pragma once
// The previous transport documents of a CT-e (table infodocanterior): the
// issuer as a participant and the access key, which may appear once per CT-e.
// The table has no cascading key: the CT-e module removes a CT-e's rows with
// the by-CT-e Excluir before the CT-e itself.
#include <cstdint>
#include <functional>
#include <string>

#include "app/forms/TModuloSubRegistro.h"

namespace app::kit {
class TDBLookupComboBoxC;
}

namespace cte::gestao::telas {

class TFuncoesModuloCET_Doc_Anterior
    : public app::forms::TRotinasSubRegistro<TFuncoesModuloCET_Doc_Anterior>,
      public app::forms::TRotinasSubRegistroExcluirPorCte<TFuncoesModuloCET_Doc_Anterior> {
 public:
  static constexpr const char* kModulo = "Documento Anterior";
  static constexpr const char* kTabela = "infodocanterior";
  static constexpr const char* kCampoChave = "codinfodocanterior";

  [[nodiscard]] static app::forms::TDefinicaoSubRegistro Definicao();

  // Stores one previous document of the CT-e at once (the previous-CT-e
  // import), under the CT-e's lock (TFuncoesModuloCTE::InserirNoCTe). codcte
  // <= 0 stores nothing; throws when the row cannot be stored, and EvxCTe
  // while another station holds the CT-e or once it has a status. A key the
  // CT-e holds already is not stored again: false.
  [[nodiscard]] static bool InsereDocAnterior(int32_t codcte, int32_t codparticipante, const std::string& chave);

  // The participant register's lookup and search for the dialog's combo, given
  // by the program's composition (the combo stays empty / the button does nothing without them).
  static std::function<void(app::kit::TDBLookupComboBoxC&)> ListaParticipante;
  static std::function<long long(app::kit::TDBLookupComboBoxC&)> PesquisaParticipante;

  using TRotinasSubRegistro::Excluir;
  using TRotinasSubRegistroExcluirPorCte::Excluir;
};

}  // namespace cte::gestao::telas
