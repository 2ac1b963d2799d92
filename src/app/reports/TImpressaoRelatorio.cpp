/*
 * Prints a stored user report to a PDF file without opening a window. GravarPdf loads the
 * definition, builds the heading and hands both to Preparar, which fills the query with rows and
 * then lays them out. The finished report still reads those rows while it is painted, so the query
 * has to live until the file is written.
 */
#include "app/reports/TImpressaoRelatorio.h"

#include "app/reports/TDadosRelatorio.h"
#include "app/reports/TMontaRelatorio.h"
#include "platform/dataset/Query.h"
#include "platform/db/Connection.h"
#include "platform/db/Result.h"
#include "platform/report/TSaidaRelatorio.h"

namespace app::reports {

namespace rp = platform::report;
namespace ds = platform::dataset;
namespace db = platform::db;

std::string TImpressaoRelatorio::RazaoSocial(db::Connection& conexao) {
  // With several rows in emitente the lowest codemitente decides; an empty table gives an empty
  // name, not an error.
  const db::Result r = conexao.Execute("select razaosocial from emitente order by codemitente limit 1");
  return r.rowCount() == 0 ? std::string() : r.field(0, 0).AsText();
}

TCabecalhoRelatorio TImpressaoRelatorio::Cabecalho(db::Connection& conexao, std::string titulo, QDateTime momento) {
  return {std::move(titulo), RazaoSocial(conexao), std::move(momento)};
}

std::vector<std::string> TImpressaoRelatorio::ValoresPadrao(const TDefinicaoRelatorio& d) {
  std::vector<std::string> v;
  // Keeps the order of d.filtros, so value i belongs to filter i.
  for (const auto& f : d.filtros) v.push_back(f.valorpadrao);
  return v;
}

std::unique_ptr<rp::TRelatorio> TImpressaoRelatorio::Preparar(const TDefinicaoRelatorio& d, ds::Query& dados,
                                                              const std::string& sqlModulo, const db::Params& params,
                                                              const std::vector<std::string>& valores,
                                                              const TCabecalhoRelatorio& cab) {
  // The rows must be loaded before Montar, which sums the footer totals during layout.
  TDadosRelatorio::Preparar(dados, sqlModulo, params, d, valores);
  return TMontaRelatorio::Montar(d, dados, cab);
}

void TImpressaoRelatorio::GravarPdf(db::Connection& conexao, int codrelatorio, const std::string& sqlModulo,
                                    const db::Params& params, const std::vector<std::string>& valores,
                                    const std::string& arquivo, QDateTime momento) {
  const auto d = TDefinicaoRelatorio::Carregar(conexao, codrelatorio);
  // Declared before r, so it is destroyed after it: the report's callbacks hold a reference to
  // this query.
  ds::Query dados(conexao);
  auto r = Preparar(d, dados, sqlModulo, params, valores, Cabecalho(conexao, d.nomerelatorio, std::move(momento)));
  rp::TDocumentoPdf doc;
  doc.titulo = d.nomerelatorio;
  rp::TSaidaRelatorio::GravarPdf(*r, arquivo, doc);
}

}  // namespace app::reports
