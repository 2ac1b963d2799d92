#pragma once
// Settings shared by every printed form of a fiscal document: where PDFs go and how they
// are named, preview, printer dialog and progress window, printer and copies, margins,
// logo, footer texts, and how quantities, unit values and rates are formatted. The
// layouts read them at each print and keep nothing. Free of any drawing library: the
// print adapters carry the settings over to the layout layer.
#include <memory>
#include <string>

#include "print/core/TCasasDecimais.h"
#include "print/core/TExpandeLogoMarcaConfig.h"
#include "print/core/TZORoComponent.h"

namespace print {

class TZORoDFeReport : public TZORoComponent {
 public:
  static constexpr const char* SistemaPadrao = "FretixCTe - Emissor de CT-e";

  TZORoDFeReport();
  ~TZORoDFeReport() override;

  // Read: the stored folder trimmed; when empty, the data folder + "pdf/";
  // with UsaSeparadorPathPDF, passed through PastaPDFDoDocumento (with a final "/").
  [[nodiscard]] std::string PathPDF();
  // Write: a folder ending in a file name with an extension moves that name to
  // NomeDocumento; a non-empty folder is stored with a final "/".
  void SetPathPDF(const std::string& valor);
  [[nodiscard]] const std::string& NomeDocumento() const { return nomeDocumento_; }
  // Write: a folder in the value becomes PathPDF; a name without extension gets ".pdf".
  void SetNomeDocumento(const std::string& valor);
  // The PDF file or files written by the last PDF operation, joined by CR LF.
  [[nodiscard]] const std::string& ArquivoPDF() const { return arquivoPDF_; }

  bool UsaSeparadorPathPDF = false;
  std::string Impressora;
  // Set: printing writes a PDF file there instead of going to a printer ("print to file").
  std::string ArquivoImpressao;
  [[nodiscard]] int NumCopias() const { return numCopias_; }
  // A negative value is ignored; 0 leaves the printer's own settings alone.
  void SetNumCopias(int v) {
    if (v >= 0) numCopias_ = v;
  }
  bool MostraPreview = true;
  bool MostraSetup = false;
  bool MostraStatus = true;
  // Path of the issuer's logo picture, or the picture's data itself.
  std::string Logo;
  bool ExpandeLogoMarca = false;
  std::string Sistema = SistemaPadrao;
  std::string Usuario;
  std::string Site;
  std::string Email;
  double MargemSuperior = 8.0;
  double MargemInferior = 8.0;
  double MargemEsquerda = 6.0;
  double MargemDireita = 5.1;
  // Layout units are 1/96 inch on every output, so rescaling changes nothing; the two
  // settings are kept for callers that set them.
  bool AlterarEscalaPadrao = false;
  int NovaEscala = 96;

  [[nodiscard]] TCasasDecimais& CasasDecimais() { return *casasDecimais_; }
  [[nodiscard]] const TCasasDecimais& CasasDecimais() const { return *casasDecimais_; }
  [[nodiscard]] TExpandeLogoMarcaConfig& ExpandeLogoMarcaConfig() { return *expandeLogoMarcaConfig_; }
  [[nodiscard]] const TExpandeLogoMarcaConfig& ExpandeLogoMarcaConfig() const { return *expandeLogoMarcaConfig_; }

  // The document's own folder under 'pasta'; here unchanged.
  [[nodiscard]] virtual std::string PastaPDFDoDocumento(const std::string& pasta);
  // With 'forcarDecimais' or a fractional part: the Brazilian form with the quantity's
  // places or mask; otherwise the plain shortest text ("12").
  [[nodiscard]] virtual std::string FormatarQuantidade(double valor, bool forcarDecimais = true) const;
  [[nodiscard]] virtual std::string FormatarValorUnitario(double valor) const;
  [[nodiscard]] virtual std::string FormatarAliquota(double valor) const;

 protected:
  void LimparArquivoPDF() { arquivoPDF_.clear(); }
  void DefinirArquivoPDF(const std::string& v) { arquivoPDF_ = v; }
  void AcrescentarArquivoPDF(const std::string& v) { arquivoPDF_ += v; }

 private:
  std::string pathPDF_;
  std::string nomeDocumento_;
  std::string arquivoPDF_;
  int numCopias_ = 1;
  std::unique_ptr<TCasasDecimais> casasDecimais_;
  std::unique_ptr<TExpandeLogoMarcaConfig> expandeLogoMarcaConfig_;
};

}  // namespace print
