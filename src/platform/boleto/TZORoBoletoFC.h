#pragma once
// The print of the boleto component on the layout layer: one A4 page per title with
// the payer's receipt above the cut line and the compensation slip below it (typeable
// line, boxes, instructions, payer, Interleaved 2 of 5 barcode). The bank's logo is
// "<bank number>.png" of the logo folder when there is one (the three-digit number
// first, "001.png", then "1.png"); without it the bank's name takes its place.
#include <memory>
#include <string>

#include "platform/boleto/TZORoBoleto.h"
#include "platform/report/TRelatorio.h"
#include "platform/report/TSaidaRelatorio.h"

namespace platform::boleto {

class TZORoBoletoFC : public IBoletoFC {
 public:
  std::string DirLogo;
  bool MostrarPreview = true;  // Imprimir shows the preview; false sends to the printer
  // Where the preview's "Salvar PDF" proposes to keep the PDF, named after the
  // first title's document number ("boleto-<número>.pdf"). Empty: nothing proposed.
  std::string PastaPDF;
  platform::report::TConfiguracaoImpressora Impressao;

  // To the preview or the printer. Raises EBoletoException as the component does.
  void Imprimir(const TZORoBoleto& boleto) override;
  // Raises EBoletoException, or ERelatorioException naming the file it cannot write.
  void GerarPDF(const TZORoBoleto& boleto, const std::string& arquivo) override;

  // The report of the component's titles (every title checked by its bank's rules
  // first, so a refused title prints nothing).
  [[nodiscard]] std::unique_ptr<platform::report::TRelatorio> Relatorio(const TZORoBoleto& boleto) const;
  // "boleto-<number>.pdf", the number reduced to letters, digits, "-" and "_".
  [[nodiscard]] static std::string NomePDF(const std::string& numeroDocumento);
  // "1.234,56".
  [[nodiscard]] static std::string FormatarValor(double valor);
};

}  // namespace platform::boleto
