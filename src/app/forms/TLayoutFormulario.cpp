/*
 * Saves and restores a form's layout for the logged-in user in two tables: a
 * configuracaoformulario row for the user and form name, and under it a
 * configuracaoformulariolistas row for each grid name. Both routines find the parent row through
 * Configuracao and then walk the form's TDBGridC children. Rows are matched by objectName, so
 * renaming a form or a grid leaves its stored layout unreachable. Standard exceptions are logged
 * here and do not reach the caller.
 */
#include "app/forms/TLayoutFormulario.h"

#include <QWidget>
#include <exception>

#include "app/kit/TDBGridC.h"
#include "app/kit/TDataSource.h"
#include "app/kit/TModeloDataSet.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TLogErro.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace app::forms {

namespace db = platform::db;

namespace {

// Finds the key of the user's row for this form, or nullopt when there is none. Should several
// rows exist, the ordering with limit 1 settles on the lowest key, so saving and restoring work on
// the same one.
std::optional<int> Configuracao(db::Connection& c, int funcionario, const std::string& formulario) {
  const auto r = c.Execute(
      "select codconfiguracaoformulario, coalesce(codigoultimaordenacao, 0) from configuracaoformulario "
      "where codfuncionario = :codfuncionario and formulario = :formulario order by codconfiguracaoformulario limit 1",
      {{"codfuncionario", funcionario}, {"formulario", formulario}});
  if (r.rowCount() == 0) return std::nullopt;
  return r.field(0, 0).AsInt32();
}

}  // namespace

void TLayoutFormulario::SalvaConfiguracaoFormulario(QWidget& formulario, int codigoUltimaOrdenacao) {
  try {
    db::Connection& c = GetConn();
    const int funcionario = TConexaoPrincipal::Instancia().FuncionarioLogado().codfuncionario;
    const std::string nome = formulario.objectName().toStdString();
    db::Transaction tx(c);
    std::optional<int> cod = Configuracao(c, funcionario, nome);
    // On the first save of this form the insert returns the generated key, so *cod is valid from
    // here on. The 0 it stores is replaced by the update that follows.
    if (!cod)
      cod = c.Execute("insert into configuracaoformulario (codfuncionario, formulario, codigoultimaordenacao) "
                      "values (:codfuncionario, :formulario, 0) returning codconfiguracaoformulario",
                      {{"codfuncionario", funcionario}, {"formulario", nome}})
                .field(0, 0)
                .AsInt32();
    c.Execute("update configuracaoformulario set codigoultimaordenacao = :codigo where codconfiguracaoformulario = :cod",
              {{"codigo", codigoUltimaOrdenacao}, {"cod", *cod}});
    for (kit::TDBGridC* grid : formulario.findChildren<kit::TDBGridC*>()) {
      // The sort is read through both pointers below. A grid without a dataset is skipped, and a
      // layout stored for it earlier stays as it was.
      if (grid->DataSource() == nullptr || grid->DataSource()->DataSet() == nullptr) continue;
      const QByteArray json = kit::TColunaGrid::ParaJson(grid->ColunasAtuais());
      // One parameter set serves the select, the insert and the update; the select uses only cod
      // and nomelista.
      const db::Params p{{"cod", *cod},
                         {"nomelista", grid->objectName().toStdString()},
                         {"lista", db::Bytes(json.begin(), json.end())},
                         {"tamanhofonte", grid->font().pointSize()},
                         {"negrito", grid->font().bold()},
                         {"ordenacao", grid->DataSource()->DataSet()->Sort()}};
      const auto existe = c.Execute(
          "select configuracaoformulariolistas from configuracaoformulariolistas "
          "where codconfiguracaoformulario = :cod and nomelista = :nomelista",
          p);
      if (existe.rowCount() == 0)
        c.Execute("insert into configuracaoformulariolistas (codconfiguracaoformulario, nomelista, lista, tamanhofonte, "
                  "negrito, ordenacao) values (:cod, :nomelista, :lista, :tamanhofonte, :negrito, :ordenacao)",
                  p);
      else
        c.Execute("update configuracaoformulariolistas set lista = :lista, tamanhofonte = :tamanhofonte, "
                  "negrito = :negrito, ordenacao = :ordenacao where codconfiguracaoformulario = :cod and nomelista = :nomelista",
                  p);
    }
    // Reached only after the parent row and all the grids were written; an exception on the way
    // skips it.
    tx.Commit();
  } catch (const std::exception& e) {
    TLogErro::GravaLog("funcoes", "", "SalvaConfiguracaoFormulario", e, true, false);
  }
}

// The caller's ordering is assigned last, so an error midway leaves it unchanged, while grids
// already visited keep what was restored.
void TLayoutFormulario::CarregaConfiguracaoFormulario(QWidget& formulario, int& codigoUltimaOrdenacao) {
  try {
    db::Connection& c = GetConn();
    const int funcionario = TConexaoPrincipal::Instancia().FuncionarioLogado().codfuncionario;
    const auto cod = Configuracao(c, funcionario, formulario.objectName().toStdString());
    if (!cod) return;
    for (kit::TDBGridC* grid : formulario.findChildren<kit::TDBGridC*>()) {
      const auto r = c.Execute(
          "select lista, coalesce(tamanhofonte, 0), coalesce(negrito, false), coalesce(ordenacao, '') "
          "from configuracaoformulariolistas where codconfiguracaoformulario = :cod and nomelista = :nomelista",
          {{"cod", *cod}, {"nomelista", grid->objectName().toStdString()}});
      // A grid with no stored row, such as one added to the form later, keeps its designed layout.
      if (r.rowCount() == 0) continue;
      // Unlike the other columns, lista is not coalesced, so a null has to be caught before
      // AsBytes.
      if (!r.field(0, 0).IsNull()) {
        const db::Bytes b = r.field(0, 0).AsBytes();
        if (auto colunas = kit::TColunaGrid::DeJson(QByteArray(reinterpret_cast<const char*>(b.data()),
                                                               static_cast<qsizetype>(b.size())))) {
          grid->SetColunas(std::move(*colunas));
        }
      }
      // Works on a copy of the grid's font, so the family and the other attributes survive; only
      // size and weight are replaced.
      QFont f = grid->font();
      // A null size arrives as 0 and keeps the current one. So does -1, which Qt's pointSize()
      // returns for a font sized in pixels and which the save would have stored.
      if (const int tamanho = r.field(0, 1).AsInt32(); tamanho > 0) f.setPointSize(tamanho);
      f.setBold(r.field(0, 2).AsBool());
      grid->setFont(f);
      const std::string ordem = r.field(0, 3).AsText();
      auto* d = grid->DataSource() != nullptr ? grid->DataSource()->DataSet() : nullptr;
      // Only a bare field name comes back; a title-click sort (" ASC"/" DESC") does not.
      if (!ordem.empty() && d != nullptr && d->FindField(ordem) >= 0) d->SetSort(ordem);
    }
    const auto r = c.Execute("select coalesce(codigoultimaordenacao, 0) from configuracaoformulario "
                             "where codconfiguracaoformulario = :cod",
                             {{"cod", *cod}});
    codigoUltimaOrdenacao = r.field(0, 0).AsInt32();
  } catch (const std::exception& e) {
    TLogErro::GravaLog("UFuncoesFormularioPadrao", "", "CarregaConfiguracaoFormulario", e, true, false);
  }
}

}  // namespace app::forms
