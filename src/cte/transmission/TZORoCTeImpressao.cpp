// Event and voiding prints, the event text as a stream and the event e-mail.
#include <string>
#include <vector>

#include "cte/model/EZORoCTeException.h"
#include "cte/transmission/TEventoCTe.h"
#include "cte/transmission/TZORoCTe.h"
#include "cte/transmission/TinutCTe.h"
#include "dfe/core/ChaveAcesso.h"

namespace cte {

namespace {
// Turns a missing printer into an exception before anything is called through the null pointer;
// the four print methods below all pass through it.
print::TZORoCTeDACTEClass& Impressora(print::TZORoCTeDACTEClass* d) {
  if (d == nullptr) throw EZORoCTeException("Componente DACTE não associado.");
  return *d;
}
}  // namespace

TinutCTe& TZORoCTe::InutCTe() {
  if (!FInutCTe) FInutCTe = std::make_unique<TinutCTe>();
  return *FInutCTe;
}

void TZORoCTe::ImprimirEvento() { Impressora(FDACTE).ImprimirEVENTO(nullptr); }
void TZORoCTe::ImprimirEventoPDF() { Impressora(FDACTE).ImprimirEVENTOPDF(nullptr); }
void TZORoCTe::ImprimirInutilizacao() { Impressora(FDACTE).ImprimirINUTILIZACAO(nullptr); }
void TZORoCTe::ImprimirInutilizacaoPDF() { Impressora(FDACTE).ImprimirINUTILIZACAOPDF(nullptr); }

bool TZORoCTe::GravarStream(std::string& fluxo) {
  // Text already in XmlEnvio is handed out as it stands; the generator runs only when there is
  // none.
  if (EventoCTe().XmlEnvio.empty()) (void)EventoCTe().GerarXml();
  fluxo = EventoCTe().XmlEnvio;
  return true;
}

void TZORoCTe::EnviarEmailEvento(const std::string& para, const std::string& assunto,
                                 const std::vector<std::string>& mensagem, const std::vector<std::string>* cc,
                                 const std::vector<std::string>* anexos,
                                 const std::vector<std::string>* responderPara) {
  // The caller's attachments are copied because the PDF is added to the list; a null pointer
  // counts as no attachments.
  std::vector<std::string> lista;
  if (anexos != nullptr) lista = *anexos;
  std::string fluxo;
  (void)GravarStream(fluxo);
  // This has to come before FDACTE is used directly on the next line: it throws when no printer is
  // linked, and the PDF path is asked for only once the print has run.
  ImprimirEventoPDF();
  const std::string pdf = FDACTE->ArquivoPDF();
  if (!pdf.empty()) lista.push_back(pdf);
  // The XML attachment is named after the first event of the list, however many events the text
  // holds.
  const std::string nome =
      dfe::ChaveAcessoSemPrefixo(EventoCTe().Evento().Items(0).InfEvento.Id) + "-procEventoCTe.xml";
  EnviarEmail(para, assunto, &mensagem, cc, &lista, &fluxo, nome, responderPara, nullptr);
}

}  // namespace cte
