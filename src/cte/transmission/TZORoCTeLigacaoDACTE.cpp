// The CT-e component's side of its link to the DACTE printer: the two-way pointer and
// what the printer reads of the component (documents, file settings, contingency key).
#include "cte/model/TCTe.h"
#include "cte/transmission/Conhecimento.h"
#include "cte/transmission/TConhecimentos.h"
#include "cte/transmission/TZORoCTe.h"

namespace cte {

void TZORoCTe::SetDACTE(print::TZORoCTeDACTEClass* valor) {
  // The printer's own writer calls back here; the equality ends the mutual calls.
  if (valor == FDACTE) return;
  print::TZORoCTeDACTEClass* anterior = FDACTE;
  if (anterior) RemoveFreeNotification(anterior);
  FDACTE = valor;
  // Only a printer still pointing here is unbound: it may already serve another component.
  if (anterior && anterior->ZORoCTE() == static_cast<print::TZORoComponent*>(this)) anterior->SetZORoCTE(nullptr);
  if (valor) {
    FreeNotification(valor);
    valor->SetZORoCTE(this);
  }
}

void TZORoCTe::Notification(print::TZORoComponent* removido) {
  // Only the linked printer's removal clears the link, not that of any printer.
  if (FDACTE && removido == static_cast<print::TZORoComponent*>(FDACTE)) FDACTE = nullptr;
}

int TZORoCTe::QuantidadeConhecimentos() const { return FConhecimentos ? FConhecimentos->Count() : 0; }

TCTe& TZORoCTe::ConhecimentoCTe(int indice) { return Conhecimentos().Items(indice).CTe(); }

void TZORoCTe::DefinirNomeArqPDF(int indice, const std::string& arquivo) {
  Conhecimentos().Items(indice).NomeArqPDF = arquivo;
}

std::string TZORoCTe::QuebradeLinha() { return Configuracoes().WebServices().QuebradeLinha; }

bool TZORoCTe::ArquivosAdicionarLiteral() { return Configuracoes().Arquivos().AdicionarLiteral; }

bool TZORoCTe::ArquivosEmissaoPathCTe() { return Configuracoes().Arquivos().EmissaoPathCTe; }

std::string TZORoCTe::ArquivosGetPath(const std::string& pasta, const std::string& literal, const std::string& cnpj,
                                      const std::string& ie, vx::TDateTime data) {
  return Configuracoes().Arquivos().GetPath(pasta, literal, cnpj, ie, data);
}

}  // namespace cte
