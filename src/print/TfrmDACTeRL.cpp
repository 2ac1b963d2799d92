/*
 * Runs any DACTE layout through printing, preview or PDF output without knowing its concrete type.
 * Each run receives a creator function, and Criar turns it into a form bound to one CT-e and the
 * component with its bands already built. Imprimir chains the forms of several documents behind
 * the first, so that only the first report is sent out. The PDF runs handle one document each,
 * writing to a file or appending to a memory string.
 */
#include "print/TfrmDACTeRL.h"

#include <QBuffer>

#include "cte/model/TCTe.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/util/Datas.h"
#include "dfe/util/Numeros.h"
#include "print/TDFeReportLayout.h"
#include "print/TZORoCTeDACTeRL.h"

namespace print {

using platform::report::TSaidaRelatorio;

std::string TfrmDACTeRL::NumeroFormatado(int nCT) { return dfe::FormatarNumeroBR(nCT, "000,000,000"); }

// Both pointers are set before Montar because a layout may read the document while building its
// bands. The form does not own them, so the CT-e and the component must outlive it.
std::unique_ptr<TfrmDACTeRL> TfrmDACTeRL::Criar(TCriador criar, TZORoCTeDACTeRL& dacte, cte::TCTe& documento) {
  auto form = criar();
  form->fpCTe = &documento;
  form->fpDACTe = &dacte;
  // Layout units are 1/96 inch on every output: AlterarEscalaPadrao has nothing to rescale.
  form->Montar();
  return form;
}

void TfrmDACTeRL::PreencherDocumentoPdf() {
  const std::string numero = NumeroFormatado(fpCTe->ide.nCT);
  RLPDFFilter1.titulo = "DACTE - Conhecimento nº " + numero;
  RLPDFFilter1.palavrasChave = "Número:" + numero + "; Data de emissão: " + dfe::FormatarData(fpCTe->ide.dhEmi) +
                               "; Destinatário: " + fpCTe->dest.xNome + "; CNPJ: " + fpCTe->dest.CNPJCPF;
}

void TfrmDACTeRL::Imprimir(TCriador criar, TZORoCTeDACTeRL& dacte, const std::vector<cte::TCTe*>& documentos) {
  if (documentos.empty()) return;
  // Forms are owned here, so every one is freed whatever the run raises.
  std::vector<std::unique_ptr<TfrmDACTeRL>> forms;
  for (cte::TCTe* doc : documentos) {
    if (!doc) continue;
    forms.push_back(Criar(criar, dacte, *doc));
    // The first form heads the chain and is never linked to itself. Null entries were skipped
    // above, so forms may hold fewer items than documentos.
    if (forms.size() > 1) forms.front()->RLCTe.Encadear(forms.back()->RLCTe);
  }
  if (forms.empty()) return;
  auto& primeiro = forms.front()->RLCTe;
  TDFeReportLayout::AjustarReport(primeiro, dacte);
  // Every document of the run gets the component's margins, so they print alike.
  for (auto& f : forms) TDFeReportLayout::AjustarMargem(f->RLCTe, dacte);
  if (dacte.MostraPreview) {
    // With several documents the preview has one PDF description, and it is taken from the last
    // one.
    TfrmDACTeRL& ultimo = *forms.back();
    ultimo.PreencherDocumentoPdf();
    // "Salvar PDF" proposes the CT-e's own file in the DACTE folder, as a mail or export names it.
    if (!dfe::ChaveAcessoSemPrefixo(ultimo.fpCTe->infCTe.Id).empty())
      ultimo.RLPDFFilter1.sugerido = dacte.NomeArquivoPDF(*ultimo.fpCTe);
    TSaidaRelatorio::Visualizar(primeiro, QStringLiteral("DACT-e "), ultimo.RLPDFFilter1);
  } else {
    (void)TSaidaRelatorio::Imprimir(primeiro);
  }
}

void TfrmDACTeRL::SalvarPDF(TCriador criar, TZORoCTeDACTeRL& dacte, cte::TCTe& documento, const std::string& arquivo) {
  auto form = Criar(criar, dacte, documento);
  TDFeReportLayout::AjustarReport(form->RLCTe, dacte);
  TDFeReportLayout::AjustarMargem(form->RLCTe, dacte);
  TDFeReportLayout::AjustarFiltroPDF(form->RLPDFFilter1, dacte, arquivo);
  // Called after the filter is adjusted, so the title and keywords of this CT-e are the ones that
  // remain.
  form->PreencherDocumentoPdf();
  TSaidaRelatorio::GravarPdf(form->RLCTe, form->RLPDFFilter1.arquivo, form->RLPDFFilter1);
}

void TfrmDACTeRL::SalvarPDF(TCriador criar, TZORoCTeDACTeRL& dacte, cte::TCTe& documento, std::string& fluxo) {
  auto form = Criar(criar, dacte, documento);
  TDFeReportLayout::AjustarReport(form->RLCTe, dacte);
  TDFeReportLayout::AjustarFiltroStream(form->RLPDFFilter1, dacte);
  form->PreencherDocumentoPdf();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  TSaidaRelatorio::GravarPdf(form->RLCTe, buffer, form->RLPDFFilter1);
  buffer.close();
  // Appending keeps whatever fluxo already held; a caller wanting only this PDF passes an empty
  // string.
  fluxo.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace print
