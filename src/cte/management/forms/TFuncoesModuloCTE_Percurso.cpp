#include "cte/management/forms/TFuncoesModuloCTE_Percurso.h"

#include "cte/management/forms/TFuncoesModuloCTE.h"
#include <QComboBox>
#include <exception>

#include "app/kit/TDBComboBoxC.h"
#include "app/kit/TDataSource.h"
#include "app/shell/TLogErro.h"
#include "cte/management/forms/Campos.h"
#include "framework/controllers/TController_Cidade.h"
#include "platform/dataset/DataField.h"
#include "ui_PainelCadastroCTE_Percurso.h"

namespace cte::gestao::telas {

app::forms::TDefinicaoSubRegistro TFuncoesModuloCTE_Percurso::Definicao() {
  app::forms::TDefinicaoSubRegistro d;
  d.modulo = kModulo;
  d.travarPai = TFuncoesModuloCTE::TravarParaAlterar;
  d.tabela = kTabela;
  d.campoChave = kCampoChave;
  d.alias = "p";
  d.select = "select p.codcte_percurso, p.codcte, p.ufper from cte_percurso p";
  d.dialogos = {{"TFCadastroCTE_Percurso", "Percurso", app::forms::PainelDe<Ui::PainelCadastroCTE_Percurso>()}};
  d.campos = DeclararCampos({{"codcte_percurso", "Cód.", false}, {"codcte", "Código", false}, {"ufper", "UF"}});
  // A state may be passed twice on a route.
  d.verificarDuplicados = false;
  d.aoMostrarCadastro = [](app::forms::TFCadastroSubRegistro& f) {
    // The states of the CT-e's start and end, as the entry form holds them now.
    const std::string inicio = UFDaCidade(f.DSPai, "codcidadeinicioprestacao");
    const std::string fim = UFDaCidade(f.DSPai, "codcidadefimprestacao");
    f.setProperty("UFInicio", QString::fromStdString(inicio));
    f.setProperty("UFFim", QString::fromStdString(fim));
    auto* lista = f.findChild<QComboBox*>("cbListaUF");
    auto* uf = f.findChild<app::kit::TDBComboBoxC*>("dbcUF");
    if (lista == nullptr || uf == nullptr) return;
    std::vector<std::string> todas;
    for (int i = 0; i < lista->count(); ++i) todas.push_back(lista->itemText(i).toStdString());
    uf->clear();
    for (const std::string& s : UFsOferecidas(todas, inicio, fim)) uf->addItem(QString::fromStdString(s));
    // The row's state shows when it is still offered, and nothing otherwise.
    uf->LerDoCampo();
  };
  return d;
}

std::vector<std::string> TFuncoesModuloCTE_Percurso::UFsOferecidas(const std::vector<std::string>& lista,
                                                                   const std::string& ufInicio,
                                                                   const std::string& ufFim) {
  std::vector<std::string> r{""};
  for (const std::string& uf : lista)
    if (!uf.empty() && uf != ufInicio && uf != ufFim) r.push_back(uf);
  return r;
}

std::string TFuncoesModuloCTE_Percurso::UFDaCidade(app::kit::TDataSource* host, const std::string& coluna) {
  try {
    platform::dataset::DataField* campo = host != nullptr ? host->Campo(QString::fromStdString(coluna)) : nullptr;
    if (campo == nullptr || campo->IsNull()) return {};
    return vx::TController_Cidade::GetUF(static_cast<int32_t>(campo->AsInteger()));
  } catch (const std::exception& e) {
    // A city that cannot be read leaves nothing out at its end of the route;
    // the clerk is told why every state is offered.
    app::TLogErro::GravaLog(kModulo, kTabela, "UFDaCidade", e, true, false);
    return {};
  }
}

}  // namespace cte::gestao::telas
