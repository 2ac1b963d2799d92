/*
 * Keeps the rows under which fiscal documents are numbered and answers which number a series
 * starts from. Definicao hands the register's queries, labels and hooks to the shared form code;
 * its verificarCadastro hook is VerificaSerie, which compares the form's row with the stored ones
 * and refuses a second row of the same pair. Lista and NumeroProximaNota read the same table, the
 * first through the lookup query of Definicao and the second by a query of its own on the main
 * connection.
 */
#include "registers/modeloserie/TFuncoesModuloModelo_Serie.h"

#include <algorithm>
#include <exception>

#include <QWidget>

#include "app/forms/TFCadastroPadrao.h"
#include "app/kit/TDataSource.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"
#include "app/shell/TUteis.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "ui_PainelCadastroModelo_Serie.h"

namespace registers {

namespace ds = platform::dataset;
namespace db = platform::db;
using app::forms::TModuloRegistro;

namespace {

// Another row of the same model and series number (the series compared as a
// number when it is one). Said and focused on the series; false then.
bool VerificaSerie(app::forms::TFCadastroPadrao& f) {
  // Without a dataset there is nothing to compare, and the answer is a refusal without a message.
  ds::DataSet* d = f.DSTabela->DataSet();
  if (d == nullptr) return false;
  ds::DataField& chave = d->FieldByName(TFuncoesModuloModelo_Serie::kCampoChave);
  ds::DataField& modelo = d->FieldByName("modelo");
  ds::DataField& serie = d->FieldByName("serie");
  // Both sides are trimmed and stripped of leading zeros, so a typed "01" meets a stored "1", and
  // "0" and "000" both become an empty text and match each other. The row's own key is left out,
  // or changing an existing row would collide with itself. A new row has no key yet and sends 0,
  // because a comparison with null is not true for any row and would let duplicates through.
  const db::Result r = app::GetConn().Execute(
      "select codmodeloserie from modeloserie where trim(modelo) = trim(cast(:modelo as text)) "
      "and ltrim(trim(serie), '0') = ltrim(trim(cast(:serie as text)), '0') and codmodeloserie <> :chave "
      "order by codmodeloserie limit 1",
      {{"modelo", modelo.AsString()},
       {"serie", serie.AsString()},
       {"chave", chave.IsNull() ? db::Value(static_cast<std::int64_t>(0)) : chave.Value()}});
  if (r.rowCount() == 0) return true;
  app::TShell::Alerta().Alerta(modelo.displayLabel() + " " + app::TUteis::Trim(modelo.AsString()) + " e " +
                                   serie.displayLabel() + " " + app::TUteis::Trim(serie.AsString()) +
                                   " já Informados no " + chave.displayLabel() + " " + r.field(0, 0).AsText(),
                               app::TTipoAlerta::TAPressioneESC);
  if (auto* e = f.findChild<QWidget*>("edSerie")) e->setFocus();
  return false;
}

}  // namespace

// A new row starts with numeroinicionf at 1. In the lookup query the empty entry has a null key,
// so with exibevazio false the test codmodeloserie > 0 is not true for it and drops it.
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
      .verificarCadastro = VerificaSerie,
  };
}

void TFuncoesModuloModelo_Serie::Lista(app::kit::TDBLookupComboBoxC& combo, const std::string& filtro,
                                      bool exibevazio) {
  try {
    TModuloRegistro& modulo = CriarDM();
    // The lookup query reads :exibevazio, so the parameter is set before Lista binds the combo.
    modulo.QLookup().Params().Set("exibevazio", exibevazio);
    modulo.Lista(combo, filtro);
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(kModulo, kTabela, "Lista", e, true, false);
  }
}

int TFuncoesModuloModelo_Serie::NumeroProximaNota(int codmodeloserie) {
  const db::Result r = app::GetConn().Execute(
      "select numeroinicionf from modeloserie where codmodeloserie = :codmodeloserie", {{"codmodeloserie", codmodeloserie}});
  // A missing row and a null number both give 0, and max turns a negative number into 0: a stored
  // 42 gives 42, a stored -3 gives 0.
  return r.rowCount() == 0 || r.field(0, 0).IsNull() ? 0 : std::max(0, r.field(0, 0).AsInt32());
}

}  // namespace registers
