#pragma once
// Helpers of the DACTE print tests that look at where things land: the pages as the PDF
// run lays them out (with the component's margins), the text of one page, and layout
// units turned into pixels of a page rendered by pdftoppm.
#include <QImage>
#include <QRectF>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FerramentasPdf.h"
#include "core/CTeSubstituto.h"
#include "platform/report/TPaginaPreparada.h"
#include "print/TDFeReportLayout.h"
#include "print/TZORoCTeDACTeRL.h"
#include "print/TfrmDACTeRLRetrato.h"

namespace fxtest {

// Text of one page (from 1), words spaced as on the page.
inline std::string PdfTextoPagina(const std::string& pdf, int pagina) {
  const QString n = QString::number(pagina);
  return CompactarBrancos(Executar("pdftotext", {"-layout", "-f", n, "-l", n, QString::fromStdString(pdf), "-"}).texto);
}

// The pages of a document laid out as SalvarPDF lays them out, with the form that holds
// them (its bands keep the state of the last page).
struct DACTePreparado {
  std::unique_ptr<print::TfrmDACTeRL> form;
  std::vector<platform::report::TPaginaPreparada> paginas;

  const platform::report::TBandaColocada* Banda(std::size_t pagina, const std::string& nome) const {
    for (const auto& b : paginas.at(pagina).bandas)
      if (b.nome == nome) return &b;
    return nullptr;
  }
};

inline DACTePreparado PrepararDACTe(print::TZORoCTeDACTeRL& dacte, cte::TCTe& c) {
  DACTePreparado p;
  p.form = print::TfrmDACTeRLRetrato::Novo();
  p.form->fpCTe = &c;
  p.form->fpDACTe = &dacte;
  p.form->Montar();
  print::TDFeReportLayout::AjustarMargem(p.form->RLCTe, dacte);
  p.paginas = p.form->RLCTe.Preparar();
  return p;
}

inline const platform::report::TElemento& ElementoDe(const platform::report::TBandaColocada& b, const std::string& nome) {
  for (const auto& e : b.elementos)
    if (e.nome == nome) return e;
  throw std::runtime_error("sem elemento " + nome + " na banda " + b.nome);
}

// An element's area on the page picture: band and margins added, units to pixels.
inline QRectF AreaNaImagem(const platform::report::TPaginaPreparada& p, const platform::report::TBandaColocada& b,
                           const QRectF& area, int dpi) {
  const double k = dpi / 96.0;
  const double x0 = platform::report::MmParaUnidades(p.margensMm.left());
  const double y0 = platform::report::MmParaUnidades(p.margensMm.top()) + b.topo;
  return QRectF((x0 + area.left()) * k, (y0 + area.top()) * k, area.width() * k, area.height() * k);
}

// Whether any pixel of the rectangle (pixels, clipped to the picture) is dark.
inline bool TemTinta(const QImage& img, const QRect& r) {
  const QRect a = r.intersected(img.rect());
  for (int y = a.top(); y <= a.bottom(); ++y)
    for (int x = a.left(); x <= a.right(); ++x)
      if (qGray(img.pixel(x, y)) < 160) return true;
  return false;
}

// Base of the DACTE print tests: the printer linked to a stand-in CT-e component, and a
// folder per test so the pages of every case stay to be looked at.
class TesteDACTe : public ::testing::Test {
 protected:
  void SetUp() override {
    AppQt();
    dacte.MostraStatus = false;
    dacte.SetZORoCTE(&componente);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    pasta = PastaTeste(std::string("dacte_pdf/") + info->test_suite_name() + "/" + info->name());
  }

  // Writes the document's PDF as the component does, with its pages as PNG beside it.
  std::string Pdf(cte::TCTe& c, const std::string& nome, int dpi = 110) {
    const std::string arquivo = pasta + "/" + nome + ".pdf";
    print::TfrmDACTeRLRetrato::SalvarPDF(dacte, c, arquivo);
    pngs = PdfParaPng(arquivo, pasta + "/" + nome, dpi);
    return arquivo;
  }

  static int Paginas(const std::string& pdf) {
    const std::string info = PdfInfo(pdf);
    const auto i = info.find("Pages:");
    return i == std::string::npos ? -1 : std::stoi(info.substr(i + 6));
  }

  TCTeSubstituto componente;
  print::TZORoCTeDACTeRL dacte;
  std::string pasta;
  std::vector<std::string> pngs;  // of the last PDF written
};

}  // namespace fxtest
