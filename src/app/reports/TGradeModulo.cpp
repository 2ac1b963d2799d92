/*
 * Takes a snapshot of a list grid for a report: its current columns, a borrowed pointer to its
 * dataset and, for a query, the SQL and parameters.
 */
#include "app/reports/PalavrasQt.h"
#include "app/reports/TGradeModulo.h"

#include "app/kit/TDBGridC.h"
#include "app/kit/TDataSource.h"
#include "platform/dataset/Query.h"

namespace app::reports {

TGradeModulo TGradeModulo::DaGrade(kit::TDBGridC& grade) {
  TGradeModulo g;
  g.colunas = grade.ColunasAtuais();
  g.dados = grade.DataSource() ? grade.DataSource()->DataSet() : nullptr;
  // The cast also yields null when the grid has no dataset, so sql and params then stay empty.
  if (const auto* q = dynamic_cast<const platform::dataset::Query*>(g.dados)) {
    g.sql = q->SQL();
    g.params = q->Params();
  }
  return g;
}

}  // namespace app::reports
