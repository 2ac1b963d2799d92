#include "registers/modeloserie/TFuncoesModuloModelo_Serie.h"

#include <exception>

#include "app/shell/TLogErro.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "ui_PainelCadastroModelo_Serie.h"

namespace registers {

namespace ds = platform::dataset;
using app::forms::TModuloRegistro;

app::forms::TDefinicaoRegistro TFuncoesModuloModelo_Serie::Definicao() {
  return {
      .modulo = kModulo,
      .tabela = kTabela,
      .campoChave = kCampoChave,
      .select = "select ms.codmodeloserie, ms.modelo, ms.serie, ms.numeroinicionf, ms.subserie, ms.notamanual "
                "from modeloserie ms",
      .ordemLista = "modelo, serie",
      .colunaDescricao = "modelo",
      .rotuloDescricao = "Modelo",
      .captionCadastro = "Cadastro Modelo Série",
      .captionLista = "Lista Modelo Série",
      .captionPesquisa = "Pesquisa Modelo Série",
      .captionHistorico = "Histórico Modelo Série",
      .criarPainel = app::forms::PainelDe<Ui::PainelCadastroModelo_Serie>(),
      .campos = {{"codmodeloserie", ds::FieldDeclaration().Label("Código").Width(8)},
                 {"modelo", ds::FieldDeclaration().Label("Modelo").Width(8)},
                 {"serie", ds::FieldDeclaration().Label("Série").Width(8)},
                 {"numeroinicionf", ds::FieldDeclaration().Label("Nº Próx. Nota").Width(12)},
                 {"subserie", ds::FieldDeclaration().Label("Subserie").Width(8)},
                 {"notamanual", ds::FieldDeclaration().Label("Nota Manual").Width(10).BooleanTexts("Sim", "Não")}},
      .novoRegistro = [](ds::DataSet& tab) { tab.FieldByName("numeroinicionf").SetValue(1); },
      // One empty entry (no key) first when :exibevazio, then every series; the
      // char columns lose their trailing blanks in the text.
      .selectLookup =
          "select q1.codmodeloserie, q1.modeloserie, q1.numeroinicionf, q1.modelo from ("
          "select cast(null as integer) as codmodeloserie, cast('' as char(2)) as modelo, "
          "cast('' as text) as modeloserie, cast(null as integer) as numeroinicionf "
          "union all "
          "select ms.codmodeloserie, ms.modelo, ms.modelo || ' | ' || ms.serie || ' | ' || ms.subserie, "
          "ms.numeroinicionf from modeloserie ms) q1 "
          "where case when :exibevazio = true then true else codmodeloserie > 0 end",
      .colunaLookup = "modeloserie",
      .ordemLookup = "modeloserie",
  };
}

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
