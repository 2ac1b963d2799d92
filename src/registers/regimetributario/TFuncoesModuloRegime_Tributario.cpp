#include "registers/regimetributario/TFuncoesModuloRegime_Tributario.h"

#include "app/forms/TModuloRegistro.h"
#include "platform/dataset/DataSet.h"
#include "ui_PainelCadastroRegime_Tributario.h"

namespace registers {

namespace {

namespace ds = platform::dataset;
using app::forms::TModuloRegistro;

app::forms::TDefinicaoRegistro Definicao() {
  app::forms::TDefinicaoRegistro d;
  d.modulo = TFuncoesModuloRegime_Tributario::kModulo;
  d.tabela = TFuncoesModuloRegime_Tributario::kTabela;
  d.campoChave = TFuncoesModuloRegime_Tributario::kCampoChave;
  d.select = "select r.codregime, r.nomeregime, r.aliquota from regimetributario r";
  d.campos = {{"codregime", ds::FieldDeclaration().Label("Código").Width(8)},
              {"nomeregime", ds::FieldDeclaration().Label("Regime Tributário").Width(35)},
              {"aliquota", ds::FieldDeclaration().Label("Alíquota").Width(10)}};
  d.colunaDescricao = "nomeregime";
  d.rotuloDescricao = "Regime Tributário";
  d.captionCadastro = "Cadastro Regime_Tributário";
  d.captionPesquisa = "Pesquisa Regime_Tributário";
  d.criarPainel = [] {
    auto* painel = new QWidget;
    Ui::PainelCadastroRegime_Tributario().setupUi(painel);
    return painel;
  };
  d.ordemLookup = "nomeregime";
  return d;
}

}  // namespace

TModuloRegistro& TFuncoesModuloRegime_Tributario::CriarDM() {
  static TModuloRegistro modulo(Definicao());
  return modulo;
}

void TFuncoesModuloRegime_Tributario::ChamaCadastro(ds::DataSet* lista) { CriarDM().ChamaCadastro(lista); }
bool TFuncoesModuloRegime_Tributario::Novo(ds::DataSet* lista) { return CriarDM().Novo(lista); }
bool TFuncoesModuloRegime_Tributario::Alterar(ds::DataSet* lista) { return CriarDM().Alterar(lista); }
bool TFuncoesModuloRegime_Tributario::ConfirmarCadastro(app::forms::TFCadastroPadrao& formulario, bool fechar) {
  return CriarDM().ConfirmarCadastro(formulario, fechar);
}
void TFuncoesModuloRegime_Tributario::CancelarCadastro(app::forms::TFCadastroPadrao& formulario) {
  CriarDM().CancelarCadastro(formulario);
}
long long TFuncoesModuloRegime_Tributario::Pesquisa(app::kit::TDBLookupComboBoxC& combo) {
  return CriarDM().Pesquisa(combo);
}
void TFuncoesModuloRegime_Tributario::Lista(app::kit::TDBLookupComboBoxC& combo) { CriarDM().Lista(combo); }

}  // namespace registers
