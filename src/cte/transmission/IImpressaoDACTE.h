#pragma once
// The DACTE printer as the CT-e component and its documents call it. The
// printing layer links its printer class through this interface, so the
// transmission layer never depends on the report engine. A null document asks
// for every document of the linked component.
#include <string>

#include "dfe/codes/Enumeracoes.h"

namespace cte {

class TCTe;

class IImpressaoDACTE {
 public:
  virtual ~IImpressaoDACTE() = default;
  // Print layout copied into ide.tpImp of new documents.
  [[nodiscard]] virtual dfe::TZORoTipoImpressao TipoDACTE() const = 0;
  // Folder of the PDF files.
  [[nodiscard]] virtual std::string PathPDF() const = 0;
  virtual void ImprimirDACTe(TCTe* documento) = 0;
  virtual void ImprimirDACTePDF(TCTe* documento) = 0;
  virtual void ImprimirDACTePDF(std::string* fluxo, TCTe* documento) = 0;
  virtual void ImprimirEVENTO(TCTe* documento) = 0;
  virtual void ImprimirEVENTOPDF(TCTe* documento) = 0;
  virtual void ImprimirEVENTOPDF(std::string* fluxo, TCTe* documento) = 0;
  virtual void ImprimirINUTILIZACAO(TCTe* documento) = 0;
  virtual void ImprimirINUTILIZACAOPDF(TCTe* documento) = 0;
  // The PDF file the last PDF print wrote; empty when none.
  [[nodiscard]] virtual std::string ArquivoPDF() const { return ""; }
};

}  // namespace cte
