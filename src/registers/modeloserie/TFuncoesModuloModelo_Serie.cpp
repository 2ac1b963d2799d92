#include "registers/modeloserie/TFuncoesModuloModelo_Serie.h"

#include <exception>

#include "app/forms/TModuloRegistro.h"
#include "app/shell/TLogErro.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "ui_PainelCadastroModelo_Serie.h"

namespace registers {

namespace {

namespace ds = platform::dataset;
using app::forms::TModuloRegistro;

app::forms::TDefinicaoRegistro Definicao() {
  app::forms::TDefinicaoRegistro d;
  d.modulo = TFuncoesModuloModelo_Serie::kModulo;
  d.tabela = TFuncoesModuloModelo_Serie::kTabela;
  d.campoChave = TFuncoesModuloModelo_Serie::kCampoChave;
  d.select = "select ms.codmodeloserie, ms.modelo, ms.serie, ms.numeroinicionf, ms.subserie, ms.notamanual "
             "from modeloserie ms";
  d.campos = {{"codmodeloserie", ds::FieldDeclaration().Label("Código").Width(8)},
              {"modelo", ds::FieldDeclaration().Label("Modelo").Width(8)},
              {"serie", ds::FieldDeclaration().Label("Série").Width(8)},
              {"numeroinicionf", ds::FieldDeclaration().Label("Nº Próx. Nota").Width(12)},
              {"subserie", ds::FieldDeclaration().Label("Subserie").Width(8)},
              {"notamanual", ds::FieldDeclaration().Label("Nota Manual").Width(10).BooleanTexts("Sim", "Não")}};
  d.colunaDescricao = "modelo";
  d.rotuloDescricao = "Modelo";
  d.captionCadastro = "Cadastro Modelo Série";
  d.captionLista = "Lista Modelo Série";
  d.captionPesquisa = "Pesquisa Modelo Série";
  d.captionHistorico = "Histórico Modelo Série";
  d.criarPainel = [] {
    auto* painel = new QWidget;
    Ui::PainelCadastroModelo_Serie().setupUi(painel);
    return painel;
  };
  d.novoRegistro = [](ds::DataSet& tab) { tab.FieldByName("numeroinicionf").SetValue(1); };
  // One empty entry (no key) first when :exibevazio, then every series; the
  // char columns lose their trailing blanks in the text.
  d.selectLookup =
      "select q1.codmodeloserie, q1.modeloserie, q1.numeroinicionf, q1.modelo from ("
      "select cast(null as integer) as codmodeloserie, cast('' as char(2)) as modelo, cast('' as text) as modeloserie, "
      "cast(null as integer) as numeroinicionf "
      "union all "
      "select ms.codmodeloserie, ms.modelo, ms.modelo || ' | ' || ms.serie || ' | ' || ms.subserie, ms.numeroinicionf "
      "from modeloserie ms) q1 "
      "where case when :exibevazio = true then true else codmodeloserie > 0 end";
  d.colunaLookup = "modeloserie";
  d.ordemLookup = "modeloserie";
  return d;
}

}  // namespace

TModuloRegistro& TFuncoesModuloModelo_Serie::CriarDM() {
  static TModuloRegistro modulo(Definicao());
  return modulo;
}

void TFuncoesModuloModelo_Serie::ChamaLista() { CriarDM().ChamaLista(); }
void TFuncoesModuloModelo_Serie::ChamaCadastro(ds::DataSet* lista) { CriarDM().ChamaCadastro(lista); }
void TFuncoesModuloModelo_Serie::ChamaHistorico(ds::DataSet* lista) { CriarDM().ChamaHistorico(lista); }
bool TFuncoesModuloModelo_Serie::Novo(ds::DataSet* lista) { return CriarDM().Novo(lista); }
bool TFuncoesModuloModelo_Serie::Alterar(ds::DataSet* lista) { return CriarDM().Alterar(lista); }
bool TFuncoesModuloModelo_Serie::Excluir(ds::DataSet* lista) { return CriarDM().Excluir(lista); }
bool TFuncoesModuloModelo_Serie::ConfirmarCadastro(app::forms::TFCadastroPadrao& formulario, bool fechar) {
  return CriarDM().ConfirmarCadastro(formulario, fechar);
}
void TFuncoesModuloModelo_Serie::CancelarCadastro(app::forms::TFCadastroPadrao& formulario) {
  CriarDM().CancelarCadastro(formulario);
}
long long TFuncoesModuloModelo_Serie::Pesquisa(ds::DataSet* lista) { return CriarDM().Pesquisa(lista); }

void TFuncoesModuloModelo_Serie::Lista(app::kit::TDBLookupComboBoxC& combo, const std::string& filtro,
                                      bool exibevazio) {
  try {
    TModuloRegistro& modulo = CriarDM();
    modulo.QLookup().Params().Set("exibevazio", exibevazio);
    modulo.Lista(combo, filtro);
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(kModulo, kTabela, "Lista", e.what(), true, false);
  }
}

}  // namespace registers
