#pragma once
// A banded report: page size and margins, its bands in order, the hooks that shape it,
// and the printer settings it is sent with. Preparar lays it out into pages; reports
// can be chained so one run prints several of them one after the other, each numbering
// its own pages from 1. Layout units are 1/96 inch on every output.
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/TBanda.h"
#include "platform/report/TPaginaPreparada.h"

namespace platform::report {

// How a report goes to a printer.
struct TConfiguracaoImpressora {
  std::string impressora;   // empty: the default printer; an unknown name keeps the default
  int copias = 1;           // 0: the printer's own copies, duplex and choice stay untouched
  bool duplexDesligado = true;
  bool mostrarDialogo = false;   // QPrintDialog before printing
  bool mostrarProgresso = false;
  std::string arquivoSaida;  // set: the printer writes a PDF file instead (no print server)
};

class TRelatorio {
 public:
  // A report that lays out more pages than this is refused: a hook that keeps asking for
  // pages must not run the machine out of memory.
  static constexpr int MaximoPaginas = 5000;

  std::string titulo;
  QPageSize tamanho{QPageSize::A4};
  QPageLayout::Orientation orientacao = QPageLayout::Portrait;
  QMarginsF margensMm{7, 7, 7, 7};  // left, top, right, bottom
  TConfiguracaoImpressora impressao;

  // Report-level rule run once before the first band of each preparation.
  std::function<void(TRelatorio&)> antesPreparar;
  // Data rows of the detail bands.
  std::function<int()> linhas;
  // Asked after each page without pending rows: true adds another page (page headers
  // and footers again, their hooks deciding what shows).
  std::function<bool(int pagina)> maisPaginas;

  TBanda& AdicionarBanda(std::string nome, TTipoBanda tipo, double altura);
  // Raises ERelatorioException when the report has no band of that name.
  TBanda& Banda(std::string_view nome);
  [[nodiscard]] const std::vector<std::unique_ptr<TBanda>>& Bandas() const { return bandas_; }
  // Moves a band to just after another one (or to the front with an empty name).
  void MoverBanda(std::string_view nome, std::string_view depoisDe);

  // Chaining: the report is attached after the last report of this chain. The chain
  // does not own its reports.
  void Encadear(TRelatorio& seguinte);
  [[nodiscard]] TRelatorio* Proximo() const { return proximo_; }

  // Lays out this report alone.
  [[nodiscard]] std::vector<TPaginaPreparada> Preparar();
  // Lays out this report and every report chained after it, in order.
  [[nodiscard]] std::vector<TPaginaPreparada> PrepararCadeia();

  // Height of the printable frame of a page in layout units.
  [[nodiscard]] double AlturaUtil() const;
  [[nodiscard]] double LarguraUtil() const;

 private:
  std::vector<std::unique_ptr<TBanda>> bandas_;
  TRelatorio* proximo_ = nullptr;
};

// Millimetres to layout units.
constexpr double MmParaUnidades(double mm) { return mm * 96.0 / 25.4; }

}  // namespace platform::report
