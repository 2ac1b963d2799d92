#pragma once
// The DACTE printer as the CT-e component sees it: the report settings, the link to one
// CT-e component, the DACTE's own settings and the print entry points. The entry points
// of this base class raise their own name: a concrete printer overrides them.
#include <string>

#include "cte/model/EnumeracoesCTe.h"
#include "dfe/codes/Enumeracoes.h"
#include "print/core/TZORoDFeReport.h"

namespace cte {
class TCTe;
}

namespace print {

class IComponenteCTe;

class TZORoCTeDACTEClass : public TZORoDFeReport {
 public:
  TZORoCTeDACTEClass() = default;
  ~TZORoCTeDACTEClass() override;

  // The linked CT-e component, or null.
  [[nodiscard]] TZORoComponent* ZORoCTE() const { return zoroCTe_; }
  [[nodiscard]] IComponenteCTe* ComponenteCTe() const;
  // Only a CT-e component (an IComponenteCTe) is accepted: anything else raises
  // EZORoCTeException "DACTE deve ser do tipo TZORoCTE" and keeps the previous link.
  // The previous component is unlinked both ways; the new one is told to link back.
  void SetZORoCTE(TZORoComponent* valor);

  bool ImprimirHoraSaida = false;
  cte::TzcnTamanhoPapel TamanhoPapel = cte::tpA4;
  bool Cancelada = false;
  bool ExibeResumoCanhoto = false;
  bool EPECEnviado = false;
  dfe::TPosRecibo PosCanhoto = dfe::prCabecalho;
  dfe::TPosReciboLayout PosCanhotoLayout = dfe::prlPadrao;
  // Print layout copied into ide.tpImp of new documents by the CT-e component.
  dfe::TZORoTipoImpressao TipoDACTE = dfe::tiRetrato;

  // The line-break character of the documents' free texts: the linked component's
  // QuebradeLinha, "|" without a component.
  [[nodiscard]] std::string CaractereQuebraDeLinha() const;
  // With a linked component holding documents: the first document's folder under
  // 'pasta' by the component's file settings; otherwise 'pasta'.
  [[nodiscard]] std::string PastaPDFDoDocumento(const std::string& pasta) override;

  // 'documento' null: every loaded document of the linked component.
  virtual void ImprimirDACTe(cte::TCTe* documento);
  virtual void ImprimirDACTePDF(cte::TCTe* documento);
  // 'fluxo' is a memory stream: emptied and refilled with the PDF of each document.
  virtual void ImprimirDACTePDF(std::string* fluxo, cte::TCTe* documento);
  virtual void ImprimirEVENTO(cte::TCTe* documento);
  virtual void ImprimirEVENTOPDF(cte::TCTe* documento);
  virtual void ImprimirEVENTOPDF(std::string* fluxo, cte::TCTe* documento);
  virtual void ImprimirINUTILIZACAO(cte::TCTe* documento);
  virtual void ImprimirINUTILIZACAOPDF(cte::TCTe* documento);

 protected:
  void Notification(TZORoComponent* removido) override;

 private:
  TZORoComponent* zoroCTe_ = nullptr;
};

}  // namespace print
