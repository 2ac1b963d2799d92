#pragma once
// Where laid-out reports go: a PDF file or device, a printer, or a modal preview that
// can print or save the same pages as PDF. A chain of reports goes out as one run.
#include <QIODevice>
#include <QString>
#include <string>
#include <vector>

#include "platform/report/TPaginaPreparada.h"
#include "platform/report/TRelatorio.h"

namespace platform::report {

// Document information of a PDF.
struct TDocumentoPdf {
  std::string titulo;
  std::string palavrasChave;  // written into the XMP metadata
  std::string arquivo;        // file of the PDF output, when it writes to a file
  // What the preview's "Salvar PDF" proposes: a folder and a file name (the
  // document's key or number); its folder is made when missing. Empty: nothing.
  std::string sugerido;
  std::string criador = "FretixCTe";
  bool mostrarProgresso = false;
};

class TSaidaRelatorio {
 public:
  // The file is replaced only once the whole PDF is written; raises ERelatorioException
  // naming the file when it cannot be written.
  static void GravarPdf(TRelatorio& primeiro, const std::string& arquivo, const TDocumentoPdf& documento);
  static void GravarPdf(TRelatorio& primeiro, QIODevice& destino, const TDocumentoPdf& documento);
  static void GravarPaginasPdf(const std::vector<TPaginaPreparada>& paginas, QIODevice& destino,
                               const TDocumentoPdf& documento);
  // Prints with the first report's printer settings. False when the printer dialog was
  // cancelled.
  [[nodiscard]] static bool Imprimir(TRelatorio& primeiro);
  // Modal preview, maximized; its "Salvar PDF" action (Ctrl+S) writes the pages
  // with 'formatoSalvar'. Its tool buttons are in the Tab order.
  static void Visualizar(TRelatorio& primeiro, const QString& titulo, const TDocumentoPdf& formatoSalvar);
  // XMP packet with title, keywords and creator tool (texts escaped).
  static QByteArray MontarXmp(const TDocumentoPdf& documento);
};

}  // namespace platform::report
