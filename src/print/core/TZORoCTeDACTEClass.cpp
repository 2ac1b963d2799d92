/*
 * Links a DACTE printer to one CT-e component and derives print settings from it, while the print
 * entry points here do nothing but throw. The link is held on both sides: SetZORoCTE and the
 * destructor change this side first and then tell the component, so a call coming back finds
 * nothing left to do. Line break and PDF folder are read through ComponenteCTe at the time of the
 * call, with a fallback when no component is linked.
 */
#include "print/core/TZORoCTeDACTEClass.h"

#include "cte/model/TCTe.h"
#include "cte/model/EZORoCTeException.h"
#include "dfe/util/Arquivos.h"
#include "print/core/IComponenteCTe.h"

namespace print {

TZORoCTeDACTEClass::~TZORoCTeDACTEClass() {
  // Unlinked here, while this is still a printer the component can look at.
  if (zoroCTe_) {
    TZORoComponent* c = zoroCTe_;
    // Cleared before SetDACTE, which may call back into this object while it is being destroyed.
    zoroCTe_ = nullptr;
    RemoveFreeNotification(c);
    auto* cte = dynamic_cast<IComponenteCTe*>(c);
    if (cte && cte->GetDACTE() == this) cte->SetDACTE(nullptr);
  }
}

IComponenteCTe* TZORoCTeDACTEClass::ComponenteCTe() const { return dynamic_cast<IComponenteCTe*>(zoroCTe_); }

void TZORoCTeDACTEClass::SetZORoCTE(TZORoComponent* valor) {
  if (valor == zoroCTe_) return;
  IComponenteCTe* novo = nullptr;
  if (valor) {
    novo = dynamic_cast<IComponenteCTe*>(valor);
    if (!novo) throw cte::EZORoCTeException("DACTE deve ser do tipo TZORoCTE");
  }
  if (zoroCTe_) {
    TZORoComponent* anterior = zoroCTe_;
    zoroCTe_ = nullptr;
    RemoveFreeNotification(anterior);
    auto* cte = dynamic_cast<IComponenteCTe*>(anterior);
    // Only a link that still points here is cleared: the component may already have
    // moved on to the printer that is taking it over.
    if (cte && cte->GetDACTE() == this) cte->SetDACTE(nullptr);
  }
  // Set before SetDACTE below: if the component answers by calling SetZORoCTE with itself, the
  // first line returns and the two setters don't recurse.
  zoroCTe_ = valor;
  if (valor) {
    FreeNotification(valor);
    if (novo->GetDACTE() != this) novo->SetDACTE(this);
  }
}

void TZORoCTeDACTEClass::Notification(TZORoComponent* removido) {
  // The dying component drops its own list entries, so only the pointer is left to clear here.
  if (removido == zoroCTe_) zoroCTe_ = nullptr;
}

std::string TZORoCTeDACTEClass::CaractereQuebraDeLinha() const {
  if (auto* c = ComponenteCTe()) return c->QuebradeLinha();
  return "|";
}

std::string TZORoCTeDACTEClass::PastaPDFDoDocumento(const std::string& pasta) {
  IComponenteCTe* c = ComponenteCTe();
  if (!c || c->QuantidadeConhecimentos() <= 0) return pasta;
  const cte::TCTe& doc = c->ConhecimentoCTe(0);
  const vx::TDateTime data = c->ArquivosEmissaoPathCTe() ? doc.ide.dhEmi : vx::TDateTime(vx::TDayCount::Now());
  // Stays empty when the option is off or the model is none of 57, 67 and 0.
  std::string literal;
  if (c->ArquivosAdicionarLiteral()) {
    if (doc.ide.modelo == 57)
      literal = "CTe";
    else if (doc.ide.modelo == 67)
      literal = "CTeOS";
    else if (doc.ide.modelo == 0)
      literal = c->GetNomeModeloDFe();
  }
  return c->ArquivosGetPath(pasta, literal, doc.emit.CNPJ, doc.emit.IE, data);
}

void TZORoCTeDACTEClass::ImprimirDACTe(cte::TCTe*) { throw cte::EZORoCTeException("ImprimirDACTE"); }
void TZORoCTeDACTEClass::ImprimirDACTePDF(cte::TCTe*) { throw cte::EZORoCTeException("ImprimirDACTEPDF"); }
void TZORoCTeDACTEClass::ImprimirDACTePDF(std::string*, cte::TCTe*) { throw cte::EZORoCTeException("ImprimirDACTEPDF"); }
void TZORoCTeDACTEClass::ImprimirEVENTO(cte::TCTe*) { throw cte::EZORoCTeException("ImprimirEVENTO"); }
void TZORoCTeDACTEClass::ImprimirEVENTOPDF(cte::TCTe*) { throw cte::EZORoCTeException("ImprimirEVENTOPDF"); }
void TZORoCTeDACTEClass::ImprimirEVENTOPDF(std::string*, cte::TCTe*) { throw cte::EZORoCTeException("ImprimirEVENTOPDF"); }
void TZORoCTeDACTEClass::ImprimirINUTILIZACAO(cte::TCTe*) { throw cte::EZORoCTeException("ImprimirINUTILIZACAO"); }
void TZORoCTeDACTEClass::ImprimirINUTILIZACAOPDF(cte::TCTe*) { throw cte::EZORoCTeException("ImprimirINUTILIZACAOPDF"); }

}  // namespace print
