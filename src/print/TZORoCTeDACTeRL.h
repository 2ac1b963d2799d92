#pragma once
// The DACTE printer: picks the layout, names the PDF files and prints the documents of
// the linked CT-e component (or the one given). The A5 size prints with the A4 layout,
// the only one there is. A voiding prints on a page of its own.
#include <string>

#include "print/core/TZORoCTeDACTEClass.h"

namespace print {

class TZORoCTeDACTeRL : public TZORoCTeDACTEClass {
 public:
  // Picture file printed as a watermark behind the document data.
  std::string MarcadAgua;

  void ImprimirDACTe(cte::TCTe* documento) override;
  // PDF per document: the key followed by "-cte.pdf" in PathPDF, or NomeDocumento when
  // set (each write then replaces the previous file). ArquivoPDF names the last file;
  // each loaded document's NomeArqPDF its own.
  void ImprimirDACTePDF(cte::TCTe* documento) override;
  // Raises EZORoCTeException "AStream precisa estar definido" for a null stream; the
  // stream holds the last document's PDF.
  void ImprimirDACTePDF(std::string* fluxo, cte::TCTe* documento) override;
  // Each event of the linked component on a page of its own: with the first loaded
  // document whose key equals the event's chCTe (none when no document matches), or
  // with the given document when nothing is loaded.
  void ImprimirEVENTO(cte::TCTe* documento) override;
  // One PDF per event, named by the event Id's digits followed by "-procEventoCTe.pdf"
  // (or NomeDocumento); ArquivoPDF lists the files joined by CR LF.
  void ImprimirEVENTOPDF(cte::TCTe* documento) override;
  // Raises EZORoCTeException "AStream precisa estar definido" for a null stream. The
  // events chosen (every event with its matching document, or the given document's
  // event) are appended to the stream as one PDF, a page per event.
  void ImprimirEVENTOPDF(std::string* fluxo, cte::TCTe* documento) override;

  // The linked component's voiding request (InutCTe, loaded from a processed voiding)
  // on one page; the document given lends the issuer's name. Raises
  // EZORoCTeException "Nenhuma inutilização carregada para impressão." when the
  // component holds no voiding, and nothing prints.
  void ImprimirINUTILIZACAO(cte::TCTe* documento) override;
  // As a PDF named by the request Id's digits followed by "-procInutCTe.pdf" in
  // PathPDF (or NomeDocumento); ArquivoPDF names it.
  void ImprimirINUTILIZACAOPDF(cte::TCTe* documento) override;

  // PDF file name of a document by the current settings.
  [[nodiscard]] std::string NomeArquivoPDF(const cte::TCTe& documento);
  // The first loaded document whose key equals the event key, as text; null when none.
  [[nodiscard]] cte::TCTe* DocumentoDoEvento(const std::string& chCTe) const;
};

}  // namespace print
