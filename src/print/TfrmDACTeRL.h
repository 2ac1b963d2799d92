#pragma once
// Base of the DACTE layouts: one report built for one CT-e, never shown, and the runs
// that print, preview or write the layouts of several documents. A concrete layout
// builds its bands in Montar.
#include <memory>
#include <string>
#include <vector>

#include "platform/report/TRelatorio.h"
#include "platform/report/TSaidaRelatorio.h"

namespace cte {
class TCTe;
}

namespace print {

class TZORoCTeDACTeRL;

class TfrmDACTeRL {
 public:
  using TCriador = std::unique_ptr<TfrmDACTeRL> (*)();

  virtual ~TfrmDACTeRL() = default;
  TfrmDACTeRL(const TfrmDACTeRL&) = delete;
  TfrmDACTeRL& operator=(const TfrmDACTeRL&) = delete;

  platform::report::TRelatorio RLCTe;
  platform::report::TDocumentoPdf RLPDFFilter1;
  cte::TCTe* fpCTe = nullptr;
  TZORoCTeDACTeRL* fpDACTe = nullptr;

  // Builds the bands and hooks for fpCTe and fpDACTe.
  virtual void Montar() = 0;

  // The report title: "CT-e: " and the number as 000.001.234.
  [[nodiscard]] static std::string NumeroFormatado(int nCT);

  // Prints or previews the documents as one run, each numbered from page 1. An empty
  // list does nothing.
  static void Imprimir(TCriador criar, TZORoCTeDACTeRL& dacte, const std::vector<cte::TCTe*>& documentos);
  // One document as a PDF file with the component's margins.
  static void SalvarPDF(TCriador criar, TZORoCTeDACTeRL& dacte, cte::TCTe& documento, const std::string& arquivo);
  // One document's PDF appended to the memory stream, with the layout's own 7 mm margins.
  static void SalvarPDF(TCriador criar, TZORoCTeDACTeRL& dacte, cte::TCTe& documento, std::string& fluxo);

 protected:
  TfrmDACTeRL() = default;

 private:
  static std::unique_ptr<TfrmDACTeRL> Criar(TCriador criar, TZORoCTeDACTeRL& dacte, cte::TCTe& documento);
  void PreencherDocumentoPdf();
};

}  // namespace print
