#pragma once
// Printing a stored user report without any window: definition, rows, layout, and the
// PDF. The screens (filter prompt, preview) build on the same steps.
#include <QDateTime>
#include <memory>
#include <string>
#include <vector>

#include "app/reports/TDefinicaoRelatorio.h"
#include "app/reports/TModeloRelatorio.h"
#include "platform/db/Params.h"
#include "platform/report/TRelatorio.h"

namespace platform::dataset {
class Query;
}
namespace platform::db {
class Connection;
}

namespace app::reports {

class TImpressaoRelatorio {
 public:
  // The issuing company's razaosocial ("" when there is none).
  [[nodiscard]] static std::string RazaoSocial(platform::db::Connection& conexao);
  // Title, company and moment of a report printed now.
  [[nodiscard]] static TCabecalhoRelatorio Cabecalho(platform::db::Connection& conexao, std::string titulo,
                                                     QDateTime momento = QDateTime::currentDateTime());
  // The values the prompt starts with: each filter's valorpadrao.
  [[nodiscard]] static std::vector<std::string> ValoresPadrao(const TDefinicaoRelatorio& definicao);
  // Reads the rows into 'dados' and lays the report out; 'dados' must outlive the result.
  [[nodiscard]] static std::unique_ptr<platform::report::TRelatorio> Preparar(
      const TDefinicaoRelatorio& definicao, platform::dataset::Query& dados, const std::string& sqlModulo,
      const platform::db::Params& paramsModulo, const std::vector<std::string>& valores, const TCabecalhoRelatorio& cab);
  // The whole print to a PDF file, with the filters' default values.
  static void GravarPdf(platform::db::Connection& conexao, int codrelatorio, const std::string& sqlModulo,
                        const platform::db::Params& paramsModulo, const std::vector<std::string>& valores,
                        const std::string& arquivo, QDateTime momento = QDateTime::currentDateTime());
};

}  // namespace app::reports
