/*
 * Prints CT-e documents, their events and the annulment record, or saves them as PDF to a file or
 * a string, by choosing the data and handing it to the form classes that draw it. The methods take
 * the document passed in or, without one, those loaded in the component; events and the annulment
 * come from the component alone. The file variants clear the stored PDF name, save, and then
 * record the new name, so callers can read it afterwards. DocumentoDoEvento links an event to its
 * CT-e by access key.
 */
#include "print/TZORoCTeDACTeRL.h"

#include <vector>

#include "cte/model/TCTe.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/util/Arquivos.h"
#include "cte/transmission/TInfEventoCollection.h"
#include "cte/transmission/TinutCTe.h"
#include "print/TfrmCTeDAEventoRLRetrato.h"
#include "print/TfrmCTeDAInutilizacaoRL.h"
#include "print/TfrmDACTeRLRetrato.h"
#include "cte/model/EZORoCTeException.h"
#include "print/core/IComponenteCTe.h"

namespace print {

std::string TZORoCTeDACTeRL::NomeArquivoPDF(const cte::TCTe& documento) {
  return dfe::MontarNomeArquivo(PathPDF(), dfe::ChaveAcessoSemPrefixo(documento.infCTe.Id) + "-cte.pdf",
                                NomeDocumento(), ".pdf");
}

void TZORoCTeDACTeRL::ImprimirDACTe(cte::TCTe* documento) {
  std::vector<cte::TCTe*> lista;
  // A given document is printed alone, whatever the component holds. The list holds pointers, not
  // copies, so the documents must outlive the Imprimir call.
  if (documento) {
    lista.push_back(documento);
  } else if (IComponenteCTe* c = ComponenteCTe()) {
    for (int i = 0; i < c->QuantidadeConhecimentos(); ++i) lista.push_back(&c->ConhecimentoCTe(i));
  }
  TfrmDACTeRLRetrato::Imprimir(*this, lista);
}

void TZORoCTeDACTeRL::ImprimirDACTePDF(cte::TCTe* documento) {
  LimparArquivoPDF();
  if (documento) {
    const std::string arquivo = NomeArquivoPDF(*documento);
    TfrmDACTeRLRetrato::SalvarPDF(*this, *documento, arquivo);
    // Recorded after saving, so if SalvarPDF throws, the name stays cleared and does not point to
    // a file that was not finished.
    DefinirArquivoPDF(arquivo);
    return;
  }
  IComponenteCTe* c = ComponenteCTe();
  if (!c) return;
  for (int i = 0; i < c->QuantidadeConhecimentos(); ++i) {
    cte::TCTe& doc = c->ConhecimentoCTe(i);
    const std::string arquivo = NomeArquivoPDF(doc);
    TfrmDACTeRLRetrato::SalvarPDF(*this, doc, arquivo);
    DefinirArquivoPDF(arquivo);
    // The component also gets each name by document index, which ties a file to its CT-e when
    // several are saved.
    c->DefinirNomeArqPDF(i, arquivo);
  }
}

// The stream holds one PDF at a time: it is cleared before each document, so after several loaded
// ones it has the last. Without a document and a component, or with none loaded, it keeps its old
// content.
void TZORoCTeDACTeRL::ImprimirDACTePDF(std::string* fluxo, cte::TCTe* documento) {
  if (!fluxo) throw cte::EZORoCTeException("AStream precisa estar definido");
  if (documento) {
    fluxo->clear();
    TfrmDACTeRLRetrato::SalvarPDF(*this, *documento, *fluxo);
    return;
  }
  IComponenteCTe* c = ComponenteCTe();
  if (!c) return;
  for (int i = 0; i < c->QuantidadeConhecimentos(); ++i) {
    fluxo->clear();
    TfrmDACTeRLRetrato::SalvarPDF(*this, c->ConhecimentoCTe(i), *fluxo);
  }
}

// Expects chCTe without a prefix, since only the document's Id is stripped before comparing.
// Returns the first match, or null when no component is set or no key matches; the callers pass
// that null on to the event form.
cte::TCTe* TZORoCTeDACTeRL::DocumentoDoEvento(const std::string& chCTe) const {
  IComponenteCTe* c = ComponenteCTe();
  if (!c) return nullptr;
  for (int i = 0; i < c->QuantidadeConhecimentos(); ++i) {
    cte::TCTe& doc = c->ConhecimentoCTe(i);
    if (dfe::ChaveAcessoSemPrefixo(doc.infCTe.Id) == chCTe) return &doc;
  }
  return nullptr;
}

namespace {

// Accepts a null component, so callers need a single test for both a missing component and a
// missing collection.
cte::TInfEventoCollection* Eventos(IComponenteCTe* c) { return c ? c->EventosCTe() : nullptr; }

bool HaDocumentos(IComponenteCTe* c) { return c && c->QuantidadeConhecimentos() > 0; }

}  // namespace

void TZORoCTeDACTeRL::ImprimirEVENTO(cte::TCTe* documento) {
  IComponenteCTe* c = ComponenteCTe();
  cte::TInfEventoCollection* eventos = Eventos(c);
  if (!eventos) return;
  for (int i = 0; i < eventos->Count(); ++i) {
    cte::TInfEventoCollectionItem& ev = (*eventos)[i];
    // Loaded documents take precedence here: the event gets the one with its key, or null if there
    // is none. The argument serves only when no document is loaded.
    cte::TCTe* doc = HaDocumentos(c) ? DocumentoDoEvento(ev.InfEvento.chCTe) : documento;
    TfrmCTeDAEventoRLRetrato::Imprimir(*this, ev, doc);
  }
}

void TZORoCTeDACTeRL::ImprimirEVENTOPDF(cte::TCTe* documento) {
  LimparArquivoPDF();
  IComponenteCTe* c = ComponenteCTe();
  cte::TInfEventoCollection* eventos = Eventos(c);
  if (!eventos) return;
  // Here a given document goes with all the events; they are matched by key only without one.
  const bool casar = !documento && HaDocumentos(c);
  for (int i = 0; i < eventos->Count(); ++i) {
    cte::TInfEventoCollectionItem& ev = (*eventos)[i];
    cte::TCTe* doc = casar ? DocumentoDoEvento(ev.InfEvento.chCTe) : documento;
    const std::string arquivo = dfe::MontarNomeArquivo(
        PathPDF(), dfe::ChaveAcessoSemPrefixo(ev.InfEvento.Id) + "-procEventoCTe.pdf", NomeDocumento(), ".pdf");
    TfrmCTeDAEventoRLRetrato::SalvarPDF(*this, ev, arquivo, doc);
    AcrescentarArquivoPDF(arquivo);
    // The separator stands between names, not after the last: three events give three names and
    // two line breaks.
    if (i + 1 < eventos->Count()) AcrescentarArquivoPDF("\r\n");
  }
}

void TZORoCTeDACTeRL::ImprimirEVENTOPDF(std::string* fluxo, cte::TCTe* documento) {
  if (!fluxo) throw cte::EZORoCTeException("AStream precisa estar definido");
  IComponenteCTe* c = ComponenteCTe();
  cte::TInfEventoCollection* eventos = Eventos(c);
  // Leaving early on an empty collection keeps the stream as it was and makes sure that element 0,
  // used as the fallback below, exists.
  if (!eventos || eventos->Count() == 0) return;
  std::vector<TfrmCTeDAEventoRLRetrato::TEventoComCTe> escolhidos;
  // Without a given document but with loaded ones, all the events go into a single PDF, each
  // paired with its CT-e or with null.
  if (!documento && HaDocumentos(c)) {
    for (int i = 0; i < eventos->Count(); ++i) {
      cte::TInfEventoCollectionItem& ev = (*eventos)[i];
      escolhidos.emplace_back(&ev, DocumentoDoEvento(ev.InfEvento.chCTe));
    }
  } else {
    const std::string chave = documento ? dfe::ChaveAcessoSemPrefixo(documento->infCTe.Id) : std::string();
    // The loop ends at the first event whose key is that of the given document; later events of
    // the same CT-e are not added.
    for (int i = 0; i < eventos->Count() && escolhidos.empty(); ++i) {
      cte::TInfEventoCollectionItem& ev = (*eventos)[i];
      if (documento && ev.InfEvento.chCTe == chave) escolhidos.emplace_back(&ev, documento);
    }
    // With no match, or neither a given nor a loaded document, the first event is printed without
    // CT-e data.
    if (escolhidos.empty()) escolhidos.emplace_back(&(*eventos)[0], nullptr);
  }
  TfrmCTeDAEventoRLRetrato::SalvarPDF(*this, escolhidos, *fluxo);
}

namespace {

// Gives the component's own record, not a copy. A record with an empty ID counts as not loaded, so
// a missing component, a missing record and a blank one end in the same exception.
const cte::TinutCTe& Inutilizacao(IComponenteCTe* c) {
  const cte::TinutCTe* i = c ? c->InutilizacaoCTe() : nullptr;
  if (!i || i->ID.empty()) throw cte::EZORoCTeException("Nenhuma inutilização carregada para impressão.");
  return *i;
}

}  // namespace

void TZORoCTeDACTeRL::ImprimirINUTILIZACAO(cte::TCTe* documento) {
  TfrmCTeDAInutilizacaoRL::Imprimir(*this, Inutilizacao(ComponenteCTe()), documento);
}

void TZORoCTeDACTeRL::ImprimirINUTILIZACAOPDF(cte::TCTe* documento) {
  // Fetched before the stored name is cleared: if nothing is loaded, the exception leaves the name
  // of the previous PDF in place.
  const cte::TinutCTe& i = Inutilizacao(ComponenteCTe());
  LimparArquivoPDF();
  const std::string arquivo =
      dfe::MontarNomeArquivo(PathPDF(), dfe::ChaveAcessoSemPrefixo(i.ID) + "-procInutCTe.pdf", NomeDocumento(), ".pdf");
  TfrmCTeDAInutilizacaoRL::SalvarPDF(*this, i, arquivo, documento);
  DefinirArquivoPDF(arquivo);
}

}  // namespace print
