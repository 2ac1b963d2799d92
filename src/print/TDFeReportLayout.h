#pragma once
// Carries the report settings of a printed fiscal document over to the layout layer:
// printer and progress, margins, the PDF output file, the logo picture, and two
// text-fitting aids. Class routines only.
#include <QImage>
#include <string>

#include "platform/report/TElemento.h"
#include "platform/report/TRelatorio.h"
#include "platform/report/TSaidaRelatorio.h"
#include "print/core/TZORoDFeReport.h"

namespace print {

class TDFeReportLayout {
 public:
  // Progress window, printer dialog (only without preview), and with NumCopias above 0
  // printer, duplex off and copies; NumCopias 0 leaves the printer as it is.
  static void AjustarReport(platform::report::TRelatorio& relatorio, const TZORoDFeReport& config);
  static void AjustarMargem(platform::report::TRelatorio& relatorio, const TZORoDFeReport& config);
  // The file name trimmed; a name without folder goes to the data folder, a
  // folder is created with its parents. Raises EZORoException "Erro ao gerar PDF.
  // Arquivo não informado" or "Erro ao gerar PDF. Diretório: <folder> não pode ser criado".
  static void AjustarFiltroPDF(platform::report::TDocumentoPdf& pdf, const TZORoDFeReport& config,
                               const std::string& arquivo);
  static void AjustarFiltroStream(platform::report::TDocumentoPdf& pdf, const TZORoDFeReport& config);
  // Clears the image; a blank logo gives false. A logo naming an existing file is read
  // from it, any other text is read as picture data; false (image empty) when neither
  // gives a picture.
  [[nodiscard]] static bool CarregarLogo(QImage& imagem, const std::string& logo);
  // Scaling and stretching of the image element, and its place when any of the four
  // placement values is above 0.
  static void AjustarLogo(platform::report::TElemento& imagem, const TExpandeLogoMarcaConfig& config);
  // Lowers the memo's font a point at a time, not below 'tamanhoMinimo' (at least 1),
  // while its whole text is wider than the memo.
  static void DiminuirFonteSeNecessario(platform::report::TElemento& memo, int tamanhoMinimo);
  // The text justified (separator "|") to the longest length that still measures less
  // than the width in the font.
  [[nodiscard]] static std::string EspacejarTextoGrafico(const std::string& texto, double largura,
                                                         const platform::report::TFonte& fonte);
};

}  // namespace print
