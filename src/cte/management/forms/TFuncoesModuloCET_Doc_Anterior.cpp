/*
 * Describes the previous-document rows of a CT-e to the generic sub-record forms and inserts such
 * rows directly for an import. Both paths take the CT-e through TFuncoesModuloCTE before changing
 * it: the dialog by travarPai, the import by InserirNoCTe. The participant lookup and search come
 * in through two static hooks, which may be empty.
 */
#include "cte/management/forms/TFuncoesModuloCET_Doc_Anterior.h"

#include <QPushButton>

#include "app/kit/TDBLookupComboBoxC.h"
#include "cte/management/forms/Campos.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "ui_PainelCadastroCET_Doc_Anterior.h"

namespace cte::gestao::telas {

namespace db = platform::db;

std::function<void(app::kit::TDBLookupComboBoxC&)> TFuncoesModuloCET_Doc_Anterior::ListaParticipante;
std::function<long long(app::kit::TDBLookupComboBoxC&)> TFuncoesModuloCET_Doc_Anterior::PesquisaParticipante;

app::forms::TDefinicaoSubRegistro TFuncoesModuloCET_Doc_Anterior::Definicao() {
  app::forms::TDefinicaoSubRegistro d;
  d.modulo = kModulo;
  // Yields null, after the reason was shown, when the CT-e refuses the change; otherwise the
  // returned pointer keeps the CT-e held while it lives.
  d.travarPai = TFuncoesModuloCTE::TravarParaAlterar;
  d.tabela = kTabela;
  d.campoChave = kCampoChave;
  d.alias = "dc";
  d.select = "select dc.codinfodocanterior, dc.codcte, dc.codparticipante, dc.chave from infodocanterior dc";
  d.dialogos = {{"TFCadastroCET_Doc_Anterior", "Documento Anterior",
                 app::forms::PainelDe<Ui::PainelCadastroCET_Doc_Anterior>()}};
  d.campos = DeclararCampos({{"codinfodocanterior", "Código"},
                             {"codcte", "Código CT-e", true, false, 12},
                             {"codparticipante", "Código Participante", true, false, 20},
                             {"chave", "Chave"}});
  d.aoMostrarCadastro = [](app::forms::TFCadastroSubRegistro& f) {
    auto* combo = f.findChild<app::kit::TDBLookupComboBoxC*>("dblParticipante");
    // Without the combo the search button stays unconnected too, since its handler needs it.
    if (combo == nullptr) return;
    if (ListaParticipante) ListaParticipante(*combo);
    // The form as context object ends the connection with it, so the captured combo is not used
    // afterwards. The hook is tested at each click, not when the form is shown.
    if (auto* b = f.findChild<QPushButton*>("btnPesquisaParticipante"))
      QObject::connect(b, &QPushButton::clicked, &f, [combo] {
        if (PesquisaParticipante) (void)PesquisaParticipante(*combo);
      });
  };
  return d;
}

bool TFuncoesModuloCET_Doc_Anterior::InsereDocAnterior(int32_t codcte, int32_t codparticipante,
                                                       const std::string& chave) {
  std::vector<std::pair<std::string, db::Value>> valores;
  valores.emplace_back("codparticipante", db::Value(codparticipante));
  valores.emplace_back("chave", db::Value(chave));
  // Naming "chave" has the duplicate test run under the CT-e's lock. Inside a caller's open
  // transaction the row lasts only if that caller commits.
  return TFuncoesModuloCTE::InserirNoCTe(CriarDM(), codcte, valores, "chave");
}

}  // namespace cte::gestao::telas
