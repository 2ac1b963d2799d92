#include "registers/cidade/TFuncoesModuloCidade.h"

#include <exception>

#include "app/forms/TModuloRegistro.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TLogErro.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "ui_PainelCadastroCidade.h"

namespace registers {

namespace {

namespace ds = platform::dataset;
using app::forms::TModuloRegistro;

app::forms::TDefinicaoRegistro Definicao() {
  app::forms::TDefinicaoRegistro d;
  d.modulo = TFuncoesModuloCidade::kModulo;
  d.tabela = TFuncoesModuloCidade::kTabela;
  d.campoChave = TFuncoesModuloCidade::kCampoChave;
  d.select = "select cid.codcidade, cid.nomecidade, cid.uf, cid.codigomunicipio, cid.exterior, cid.regiao "
             "from cidade cid";
  d.campos = {{"codcidade", ds::FieldDeclaration().Label("Código").Width(8)},
              {"nomecidade", ds::FieldDeclaration().Label("Cidade").Width(35)},
              {"uf", ds::FieldDeclaration().Label("UF").Width(4)},
              {"codigomunicipio", ds::FieldDeclaration().Label("Código IBGE").Width(11)},
              {"exterior", ds::FieldDeclaration().Label("Exterior").Width(8).BooleanTexts("Sim", "Não")},
              {"regiao", ds::FieldDeclaration().Label("Região").Width(14)}};
  // The history shows the record's own code, or "Excluído" once it is gone.
  d.colunaDescricao = "codcidade";
  d.rotuloDescricao = "Código";
  d.captionCadastro = "Cadastro Cidade";
  d.captionLista = "Lista Cidade";
  d.captionPesquisa = "Pesquisa Cidade";
  d.captionHistorico = "Histórico Cidade";
  d.criarPainel = [] {
    auto* painel = new QWidget;
    Ui::PainelCadastroCidade().setupUi(painel);
    return painel;
  };
  d.selectLookup =
      "select cid.codcidade, cast(coalesce(cid.nomecidade, '') || ' - ' || coalesce(cid.uf, '') as varchar(43)) "
      "as nomecidade from cidade cid order by cid.nomecidade, cid.uf";
  d.colunaLookup = "nomecidade";
  return d;
}

}  // namespace

TModuloRegistro& TFuncoesModuloCidade::CriarDM() {
  static TModuloRegistro modulo(Definicao());
  return modulo;
}

void TFuncoesModuloCidade::ChamaLista() { CriarDM().ChamaLista(); }
void TFuncoesModuloCidade::ChamaCadastro(ds::DataSet* lista) { CriarDM().ChamaCadastro(lista); }
void TFuncoesModuloCidade::ChamaHistorico(ds::DataSet* lista) { CriarDM().ChamaHistorico(lista); }
bool TFuncoesModuloCidade::Novo(ds::DataSet* lista) { return CriarDM().Novo(lista); }
bool TFuncoesModuloCidade::Alterar(ds::DataSet* lista) { return CriarDM().Alterar(lista); }
bool TFuncoesModuloCidade::Excluir(ds::DataSet* lista) { return CriarDM().Excluir(lista); }
bool TFuncoesModuloCidade::ConfirmarCadastro(app::forms::TFCadastroPadrao& formulario, bool fechar) {
  return CriarDM().ConfirmarCadastro(formulario, fechar);
}
void TFuncoesModuloCidade::CancelarCadastro(app::forms::TFCadastroPadrao& formulario) {
  CriarDM().CancelarCadastro(formulario);
}
long long TFuncoesModuloCidade::Pesquisa(ds::DataSet* lista) { return CriarDM().Pesquisa(lista); }
long long TFuncoesModuloCidade::Pesquisa(app::kit::TDBLookupComboBoxC& combo) { return CriarDM().Pesquisa(combo); }
void TFuncoesModuloCidade::Lista(app::kit::TDBLookupComboBoxC& combo) { CriarDM().Lista(combo); }

int TFuncoesModuloCidade::CodcidadeMunicipio(int codigomunicipio) {
  try {
    const auto r = app::GetConn().Execute(
        "select codcidade from cidade where codigomunicipio = :codigomunicipio order by codcidade limit 1",
        {{"codigomunicipio", codigomunicipio}});
    return r.rowCount() == 0 || r.field(0, 0).IsNull() ? 0 : static_cast<int>(r.field(0, 0).AsInt64());
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(kModulo, kTabela, "CodcidadeMunicipio", e.what(), true, false);
    return 0;
  }
}

}  // namespace registers
