/*
 * Turns an event and, when there is one, its CT-e into a report form and sends that to the
 * printer, the preview, a PDF file or a memory stream. Each run gets its form from Criar, applies
 * the component's report settings and hands the report to TSaidaRelatorio. The run owns its forms
 * until the output call returns. The stream run differs: it chains several forms into one PDF and
 * leaves the layout's margins as they are.
 */
#include "print/TfrmCTeDAEventoRL.h"

#include <QBuffer>

#include "cte/model/TCTe.h"
#include "cte/transmission/TInfEventoCollectionItem.h"
#include "dfe/util/Datas.h"
#include "dfe/util/Numeros.h"
#include "print/TDFeReportLayout.h"
#include "print/TZORoCTeDACTeRL.h"

namespace print {

using platform::report::TSaidaRelatorio;

std::unique_ptr<TfrmCTeDAEventoRL> TfrmCTeDAEventoRL::Criar(TCriador criar, TZORoCTeDACTeRL& dacte,
                                                            cte::TInfEventoCollectionItem& evento,
                                                            cte::TCTe* documento) {
  // The form borrows these pointers, so the component, event and document must outlive it. They
  // are set before Montar so that a layout may already read them while it builds.
  auto form = criar();
  form->fpDACTe = &dacte;
  form->fpEventoCTe = &evento;
  form->fpCTe = documento;
  // Layout units are 1/96 inch on every output: AlterarEscalaPadrao has nothing to rescale.
  form->Montar();
  form->RLCTeEvento.titulo = "Evento: " + dfe::FormatarNumeroBR(evento.InfEvento.nSeqEvento, "000,000,000");
  form->RLPDFFilter1.titulo = form->RLCTeEvento.titulo;
  return form;
}

// Without a CT-e it returns at once, and the title given in Criar is not replaced.
void TfrmCTeDAEventoRL::PreencherDocumentoPdf(const std::string& prefixo, const std::string& formatoData) {
  if (!fpCTe) return;
  const std::string numero = dfe::FormatarNumeroBR(fpCTe->ide.nCT, "000,000,000");
  RLPDFFilter1.titulo = prefixo + numero;
  RLPDFFilter1.palavrasChave = "Número:" + numero + "; Data de emissão: " +
                               dfe::FormatarData(fpCTe->ide.dhEmi, formatoData) +
                               "; Destinatário: " + fpCTe->dest.xNome + "; CNPJ: " + fpCTe->dest.CNPJCPF;
}

void TfrmCTeDAEventoRL::Imprimir(TCriador criar, TZORoCTeDACTeRL& dacte, cte::TInfEventoCollectionItem& evento,
                                 cte::TCTe* documento) {
  // The form is owned here, so it is freed whatever the run raises.
  auto form = Criar(criar, dacte, evento, documento);
  TDFeReportLayout::AjustarReport(form->RLCTeEvento, dacte);
  TDFeReportLayout::AjustarMargem(form->RLCTeEvento, dacte);
  if (dacte.MostraPreview) {
    TSaidaRelatorio::Visualizar(form->RLCTeEvento, QString::fromStdString(form->RLCTeEvento.titulo),
                                form->RLPDFFilter1);
  } else {
    (void)TSaidaRelatorio::Imprimir(form->RLCTeEvento);
  }
}

void TfrmCTeDAEventoRL::SalvarPDF(TCriador criar, TZORoCTeDACTeRL& dacte, cte::TInfEventoCollectionItem& evento,
                                  const std::string& arquivo, cte::TCTe* documento) {
  auto form = Criar(criar, dacte, evento, documento);
  TDFeReportLayout::AjustarReport(form->RLCTeEvento, dacte);
  TDFeReportLayout::AjustarMargem(form->RLCTeEvento, dacte);
  TDFeReportLayout::AjustarFiltroPDF(form->RLPDFFilter1, dacte, arquivo);
  form->PreencherDocumentoPdf("DACTE - Conhecimento nº ", "dd/mm/yyyy");
  TSaidaRelatorio::GravarPdf(form->RLCTeEvento, form->RLPDFFilter1.arquivo, form->RLPDFFilter1);
}

void TfrmCTeDAEventoRL::SalvarPDF(TCriador criar, TZORoCTeDACTeRL& dacte, const std::vector<TEventoComCTe>& eventos,
                                  std::string& fluxo) {
  // Several events go out as the pages of one PDF: PDFs written one after the other
  // into the same stream would make a file no reader opens past the first.
  std::vector<std::unique_ptr<TfrmCTeDAEventoRL>> forms;
  // The forms sit behind pointers, so the first report keeps its address while the vector grows
  // and later reports are chained to it.
  for (const auto& [evento, documento] : eventos) {
    if (!evento) continue;
    forms.push_back(Criar(criar, dacte, *evento, documento));
    if (forms.size() > 1) forms.front()->RLCTeEvento.Encadear(forms.back()->RLCTeEvento);
  }
  // Pairs with a null event were skipped, so even a filled list can leave no form, and front() on
  // an empty vector is undefined.
  if (forms.empty()) return;
  TDFeReportLayout::AjustarReport(forms.front()->RLCTeEvento, dacte);
  TfrmCTeDAEventoRL& primeiro = *forms.front();
  TDFeReportLayout::AjustarFiltroStream(primeiro.RLPDFFilter1, dacte);
  primeiro.PreencherDocumentoPdf("Evento - Nota fiscal nº ", "DD/MM/YYYY");
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  TSaidaRelatorio::GravarPdf(primeiro.RLCTeEvento, buffer, primeiro.RLPDFFilter1);
  buffer.close();
  // Appending keeps what the stream already held. The size is passed because PDF bytes may include
  // zeros, which would end a plain C string.
  fluxo.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace print
