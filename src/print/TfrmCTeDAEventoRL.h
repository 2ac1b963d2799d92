#pragma once
// Base of the event prints: one report built for one CT-e event (with the CT-e it refers
// to, or none), never shown, and the runs that print, preview or write it as PDF. A
// concrete layout builds its bands in Montar.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/report/TRelatorio.h"
#include "platform/report/TSaidaRelatorio.h"

namespace cte {
class TCTe;
class TInfEventoCollectionItem;
}  // namespace cte

namespace print {

class TZORoCTeDACTeRL;

class TfrmCTeDAEventoRL {
 public:
  using TCriador = std::unique_ptr<TfrmCTeDAEventoRL> (*)();
  // An event and the CT-e printed with it (null: the event alone).
  using TEventoComCTe = std::pair<cte::TInfEventoCollectionItem*, cte::TCTe*>;

  virtual ~TfrmCTeDAEventoRL() = default;
  TfrmCTeDAEventoRL(const TfrmCTeDAEventoRL&) = delete;
  TfrmCTeDAEventoRL& operator=(const TfrmCTeDAEventoRL&) = delete;

  platform::report::TRelatorio RLCTeEvento;
  platform::report::TDocumentoPdf RLPDFFilter1;
  TZORoCTeDACTeRL* fpDACTe = nullptr;
  cte::TCTe* fpCTe = nullptr;
  cte::TInfEventoCollectionItem* fpEventoCTe = nullptr;

  // Builds the bands and hooks for fpEventoCTe and fpCTe.
  virtual void Montar() = 0;

  // Prints or previews one event page.
  static void Imprimir(TCriador criar, TZORoCTeDACTeRL& dacte, cte::TInfEventoCollectionItem& evento,
                       cte::TCTe* documento);
  // One event page as a PDF file with the component's margins.
  static void SalvarPDF(TCriador criar, TZORoCTeDACTeRL& dacte, cte::TInfEventoCollectionItem& evento,
                        const std::string& arquivo, cte::TCTe* documento);
  // The events' pages, one per event, as one PDF appended to the memory stream, with
  // the layout's own 7 mm margins. An empty list appends nothing.
  static void SalvarPDF(TCriador criar, TZORoCTeDACTeRL& dacte, const std::vector<TEventoComCTe>& eventos,
                        std::string& fluxo);

 protected:
  TfrmCTeDAEventoRL() = default;

 private:
  static std::unique_ptr<TfrmCTeDAEventoRL> Criar(TCriador criar, TZORoCTeDACTeRL& dacte,
                                                  cte::TInfEventoCollectionItem& evento, cte::TCTe* documento);
  // Title and keywords of the PDF for the CT-e; 'formatoData' is the emission date's
  // format and 'prefixo' what precedes the number in the title.
  void PreencherDocumentoPdf(const std::string& prefixo, const std::string& formatoData);
};

}  // namespace print
