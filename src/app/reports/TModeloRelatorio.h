#pragma once
// The two print templates of the user reports and quick lists, built in code: A4
// portrait or landscape with 5 mm margins and these bands, top to bottom:
//   ReportTitle1 (64.2519685, first page only): the title box, the title, the issuing
//     company's name below it, date and time at the right edge;
//   PageHeader1: a framed box that receives the column headings;
//   MasterData1: one band per data row; "MemoZebra" shades odd lines when zebra is on;
//   Footer1: after the last row, a line on top, receives the totals;
//   PageFooter1: "n de m" at the right.
// Heights are report units of 1/96 inch (17.00787402 = 4.5 mm).
#include <QDateTime>
#include <memory>
#include <string>

#include "platform/report/TRelatorio.h"

namespace app::reports {

struct TCabecalhoRelatorio {
  std::string titulo;
  std::string razaoSocial;
  QDateTime momento;
};

class TModeloRelatorio {
 public:
  static constexpr double LarguraRetrato = 755.906;
  static constexpr double LarguraPaisagem = 1084.72511;
  static constexpr double AlturaTitulo = 64.2519685;
  static constexpr double AlturaPadrao = 17.00787402;
  // The zebra shade, RGB 228, 228, 228.
  static QColor CorZebra() { return QColor(228, 228, 228); }

  // 17.00787402 for size 10, otherwise size × 17.00787402 / 10.
  [[nodiscard]] static double AlturaLinha(double tamanhoFonte);
  [[nodiscard]] static double LarguraBanda(bool paisagem) { return paisagem ? LarguraPaisagem : LarguraRetrato; }
  // The template with the title filled in; data bands empty, zebra element present.
  [[nodiscard]] static std::unique_ptr<platform::report::TRelatorio> Criar(bool paisagem, const TCabecalhoRelatorio& c);
  // Sets the data band heights for a row height h: page header h + 4, data h; with
  // todas, footer and page footer h too.
  static void AjustarAlturas(platform::report::TRelatorio& r, double h, bool todas);
  // The framed heading box of the page header and the top line of the footer, at the
  // bands' current heights.
  static void CaixasDeFundo(platform::report::TRelatorio& r, bool paisagem);
};

}  // namespace app::reports
