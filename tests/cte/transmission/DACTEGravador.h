#pragma once
// A DACTE printer that records what the CT-e component asks of it instead of drawing:
// the component's print calls reach it through the real link.
#include <string>
#include <vector>

#include "cte/model/TCTe.h"
#include "print/core/TZORoCTeDACTEClass.h"

namespace cte::teste {

class TDACTEGravador : public print::TZORoCTeDACTEClass {
 public:
  std::vector<std::string> chamadas;

  void ImprimirDACTe(TCTe* d) override { chamadas.push_back("DACTe " + Alvo(d)); }
  void ImprimirDACTePDF(TCTe* d) override { chamadas.push_back("DACTePDF " + Alvo(d)); }
  void ImprimirDACTePDF(std::string*, TCTe* d) override { chamadas.push_back("DACTePDF fluxo " + Alvo(d)); }
  void ImprimirEVENTO(TCTe* d) override { chamadas.push_back("EVENTO " + Alvo(d)); }
  void ImprimirEVENTOPDF(TCTe* d) override { chamadas.push_back("EVENTOPDF " + Alvo(d)); }
  void ImprimirEVENTOPDF(std::string*, TCTe* d) override { chamadas.push_back("EVENTOPDF fluxo " + Alvo(d)); }
  void ImprimirINUTILIZACAO(TCTe* d) override { chamadas.push_back("INUTILIZACAO " + Alvo(d)); }
  void ImprimirINUTILIZACAOPDF(TCTe* d) override { chamadas.push_back("INUTILIZACAOPDF " + Alvo(d)); }

 private:
  // The document's number, or "todos" for a call on every loaded document.
  static std::string Alvo(const TCTe* d) { return d ? std::to_string(d->ide.nCT) : "todos"; }
};

}  // namespace cte::teste
