/*
 * Builds and fills the portrait A4 voiding form and sends it to the printer, the preview or a PDF
 * file. The constructor calls Montar, which lays down bands with fixed captions and empty value
 * labels, and installs a hook that runs Preparar whenever the report is prepared. Preparar finds
 * the labels again by band and element name, so a name changed in one method must be changed in
 * the other. The form keeps references to the component, the request and the optional CT-e and
 * copies none of them, so they must outlive it; both static entry points ensure this by using a
 * local form.
 */
#include "print/TfrmCTeDAInutilizacaoRL.h"

#include "cte/model/TCTe.h"
#include "cte/transmission/TinutCTe.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/util/Datas.h"
#include "dfe/util/Numeros.h"
#include "dfe/util/Valores.h"
#include "platform/fiscal/FormatadorDocumento.h"
#include "platform/report/TBanda.h"
#include "print/ElementosDACTe.h"
#include "print/TDFeReportLayout.h"
#include "print/TZORoCTeDACTeRL.h"

namespace print {

using namespace platform::report;

namespace {

// Each full row of cells spans this width: the last cell takes L minus its own left edge, so the
// CNPJ cell starting at 540 is 742 - 540 = 202 wide.
constexpr double L = TfrmCTeDAInutilizacaoRL::LarguraBanda;

TFonte FonteCampo() { return TFonte::Arial(8); }

// A framed cell: caption at its top-left, the value on one line below, cut at the edge.
void Celula(TBanda& b, const std::string& nome, QRectF r, const std::string& legenda) {
  // The suffix given in nome yields three elements: "UF" becomes shpUF, rllTituloUF and rllUF.
  // Only the rll one changes later, and Preparar looks it up under that full name.
  dacte::Caixa(b, "shp" + nome, r);
  dacte::Legendar(b, "rllTitulo" + nome, QRectF(r.left() + 3, r.top() + 2, r.width() - 6, 8), legenda);
  // The value occupies 11 to 24 below the cell's top, which fits the 28-high cells used on this
  // page. It starts empty because the data arrives in Preparar.
  b.Adicionar(TElemento::Rotulo("rll" + nome, QRectF(r.left() + 3, r.top() + 11, r.width() - 6, 13), "", FonteCampo()));
}

// Nine digits with leading zeros, so 1234 prints as 000.001.234 and the first and last numbers
// line up in the same form.
std::string Numero(int n) { return dfe::FormatarNumeroBR(n, "000,000,000"); }

}  // namespace

// The hook installed by Montar captures this, so the object must stay where it was built; the
// deleted copy operations keep it there. The request's data is not read into the labels yet, only
// its ID for the title.
TfrmCTeDAInutilizacaoRL::TfrmCTeDAInutilizacaoRL(TZORoCTeDACTeRL& dacte, const cte::TinutCTe& inutilizacao,
                                                 const cte::TCTe* documento)
    : fpDACTe(dacte), fpInutCTe(inutilizacao), fpCTe(documento) {
  Montar();
  // One title serves both the report, where the preview takes its caption, and the PDF's document
  // properties.
  RLInutilizacao.titulo = std::string("Inutilização: ") + dfe::ChaveAcessoSemPrefixo(inutilizacao.ID);
  RLPDFFilter1.titulo = RLInutilizacao.titulo;
}

// Geometry and fixed texts only. In the bands below, the section heading takes 14 units and each
// row of cells 28, so a band with one row ends at 42 and one with two rows at 70, leaving 2 units
// of space before the next band.
void TfrmCTeDAInutilizacaoRL::Montar() {
  TRelatorio& r = RLInutilizacao;
  r.tamanho = QPageSize(QPageSize::A4);
  r.orientacao = QPageLayout::Portrait;
  r.margensMm = QMarginsF(7, 7, 7, 7);

  TBanda& titulo = r.AdicionarBanda("rlb_01_Titulo", TTipoBanda::CabecalhoPagina, 73);
  dacte::Caixa(titulo, "shpTitulo", QRectF(0, 0, L, 70));
  titulo.Adicionar(TElemento::Rotulo("rllTitulo", QRectF(4, 6, L - 8, 24), kTitulo, TFonte::Times(15, true),
                                     TAlinhamento::Centro));
  titulo.Adicionar(TElemento::Rotulo("rllMsg1", QRectF(4, 34, L - 8, 14),
                                     "Não possui valor fiscal, simples representação da inutilização indicada abaixo.",
                                     TFonte::Arial(8), TAlinhamento::Centro));
  titulo.Adicionar(TElemento::Rotulo("rllMsg2", QRectF(4, 50, L - 8, 14),
                                     "CONSULTE A AUTENTICIDADE DA INUTILIZAÇÃO NO SITE DA SEFAZ AUTORIZADORA.",
                                     TFonte::Arial(8, true), TAlinhamento::Centro));

  TBanda& emitente = r.AdicionarBanda("rlb_02_Emitente", TTipoBanda::Titulo, 44);
  dacte::Titulo(emitente, "rllTituloEmitente", QRectF(0, 0, L, 14), "EMITENTE");
  Celula(emitente, "EmitenteNome", QRectF(0, 14, 540, 28), "NOME / RAZÃO SOCIAL");
  Celula(emitente, "EmitenteCNPJ", QRectF(540, 14, L - 540, 28), "CNPJ");

  TBanda& faixa = r.AdicionarBanda("rlb_03_Inutilizacao", TTipoBanda::Titulo, 72);
  dacte::Titulo(faixa, "rllTituloInutilizacao", QRectF(0, 0, L, 14), "NUMERAÇÃO INUTILIZADA");
  Celula(faixa, "UF", QRectF(0, 14, 80, 28), "UF");
  Celula(faixa, "Ambiente", QRectF(80, 14, 300, 28), "AMBIENTE");
  Celula(faixa, "Ano", QRectF(380, 14, 80, 28), "ANO");
  Celula(faixa, "Modelo", QRectF(460, 14, 140, 28), "MODELO");
  Celula(faixa, "Serie", QRectF(600, 14, L - 600, 28), "SÉRIE");
  // The second row starts at 42, which is the 14 of the heading plus the 28 of the first row.
  Celula(faixa, "NumeroInicial", QRectF(0, 42, 240, 28), "NÚMERO INICIAL");
  Celula(faixa, "NumeroFinal", QRectF(240, 42, 240, 28), "NÚMERO FINAL");
  Celula(faixa, "Id", QRectF(480, 42, L - 480, 28), "IDENTIFICAÇÃO DO PEDIDO");
  // The identifier gets a smaller font than the other values because its label is only 742 - 480 -
  // 6 = 256 wide and a label is cut at the edge instead of wrapping.
  faixa.Elemento("rllId").fonte = TFonte::Arial(7);

  TBanda& resposta = r.AdicionarBanda("rlb_04_Autorizacao", TTipoBanda::Titulo, 72);
  dacte::Titulo(resposta, "rllTituloAutorizacao", QRectF(0, 0, L, 14), "REGISTRO DA SEFAZ");
  Celula(resposta, "Status", QRectF(0, 14, L, 28), "STATUS");
  Celula(resposta, "Protocolo", QRectF(0, 42, 300, 28), "N° PROTOCOLO");
  Celula(resposta, "Recebimento", QRectF(300, 42, 260, 28), "DATA E HORA DO REGISTRO");
  Celula(resposta, "Aplicativo", QRectF(560, 42, L - 560, 28), "VERSÃO DO APLICATIVO");

  TBanda& justificativa = r.AdicionarBanda("rlb_05_Justificativa", TTipoBanda::Titulo, 70);
  // The memo below is the element whose text can exceed the 70-unit design height, so this is the
  // one band allowed to grow.
  justificativa.cresce = true;
  // This notice has its own strip above the heading at 18. Preparar only switches its visibility,
  // so the heading stays in place in both environments.
  justificativa.Adicionar(TElemento::Rotulo("rllHomologacao", QRectF(0, 0, L, 16),
                                            "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", TFonte::Arial(10, true),
                                            TAlinhamento::Centro));
  dacte::Titulo(justificativa, "rllTituloJustificativa", QRectF(0, 18, L, 14), "JUSTIFICATIVA");
  // A long justification (up to 255 characters) wraps and grows the band.
  justificativa.Adicionar(TElemento::Memo("rlmJustificativa", QRectF(4, 35, L - 8, 30), "", TFonte::Courier(8), true));

  TBanda& sistema = r.AdicionarBanda("rlb_06_Sistema", TTipoBanda::RodapePagina, 19);
  dacte::Linha(sistema, "rlsLinhaSistema", QPointF(0, 2), QPointF(L, 2));
  sistema.Adicionar(TElemento::Rotulo("rllDataHoraImpressao", QRectF(0, 5, 360, 12), "", TFonte::Arial(7)));
  sistema.Adicionar(TElemento::Rotulo("rllSistema", QRectF(360, 5, L - 360, 12), "", TFonte::Arial(7),
                                      TAlinhamento::Direita));

  // Filled at each preparation, so the footer carries the time the page is laid out.
  r.antesPreparar = [this](TRelatorio&) { Preparar(); };
}

// Every value label is assigned on each run, with an empty text where data is lacking, so
// preparing the report again leaves nothing from the earlier pass.
void TfrmCTeDAInutilizacaoRL::Preparar() {
  const cte::TinutCTe& i = fpInutCTe;
  const cte::TRetInutCTe& ret = i.RetInutCTe;
  TRelatorio& r = RLInutilizacao;

  TBanda& emitente = r.Banda("rlb_02_Emitente");
  // Without a CT-e the name stays blank, while the CNPJ still prints because it belongs to the
  // request itself.
  dacte::PreencherNome(emitente.Elemento("rllEmitenteNome"), fpCTe ? fpCTe->emit.xNome : std::string(), FonteCampo());
  emitente.Elemento("rllEmitenteCNPJ").texto = platform::fiscal::FormatarCNPJCPF(i.CNPJ);

  TBanda& faixa = r.Banda("rlb_03_Inutilizacao");
  // This one test drives both the environment cell and the notice above the justification, so the
  // two cannot disagree.
  const bool homologacao = i.tpAmb == dfe::taHomologacao;
  // A state code of zero means it was not given, and the cell is left blank instead of being
  // converted.
  faixa.Elemento("rllUF").texto = i.cUF > 0 ? dfe::CodigoUFParaSigla(i.cUF) : std::string();
  faixa.Elemento("rllAmbiente").texto = homologacao ? "HOMOLOGAÇÃO - SEM VALOR FISCAL" : "PRODUÇÃO";
  // The request carries the year with two digits.
  faixa.Elemento("rllAno").texto = i.ano > 0 ? std::to_string(i.ano < 100 ? 2000 + i.ano : i.ano) : std::string();
  // The two known models print with their description; another value prints as the bare number, so
  // unexpected data remains visible.
  faixa.Elemento("rllModelo").texto = i.modelo == 67 ? "67 - CT-e OS" : i.modelo == 57 ? "57 - CT-e"
                                                                                        : std::to_string(i.modelo);
  faixa.Elemento("rllSerie").texto = std::to_string(i.serie);
  faixa.Elemento("rllNumeroInicial").texto = Numero(i.nCTIni);
  faixa.Elemento("rllNumeroFinal").texto = Numero(i.nCTFin);
  faixa.Elemento("rllId").texto = i.ID;

  TBanda& resposta = r.Banda("rlb_04_Autorizacao");
  // A status of zero goes in as an empty text, so a request without an answer does not show "0" as
  // if it were a code.
  resposta.Elemento("rllStatus").texto =
      dacte::Juntar({ret.cStat > 0 ? std::to_string(ret.cStat) : std::string(), ret.xMotivo}, " - ");
  resposta.Elemento("rllProtocolo").texto = ret.nProt;
  // An unset registration time is tested first, because formatting it would print a meaningless
  // date.
  resposta.Elemento("rllRecebimento").texto = ret.dhRecbto.IsZero() ? std::string() : dfe::FormatarDataHora(ret.dhRecbto);
  resposta.Elemento("rllAplicativo").texto = ret.verAplic;

  TBanda& justificativa = r.Banda("rlb_05_Justificativa");
  justificativa.Elemento("rllHomologacao").visivel = homologacao;
  justificativa.Elemento("rlmJustificativa").texto = i.xJust;

  TBanda& sistema = r.Banda("rlb_06_Sistema");
  sistema.Elemento("rllDataHoraImpressao").texto =
      "DATA E HORA DA IMPRESSÃO: " + dfe::FormatarDataHora(vx::TDateTime(vx::TDayCount::Now()));
  sistema.Elemento("rllSistema").texto = dacte::Juntar({fpDACTe.Sistema, fpDACTe.Usuario}, " - ");
}

void TfrmCTeDAInutilizacaoRL::Imprimir(TZORoCTeDACTeRL& dacte, const cte::TinutCTe& inutilizacao,
                                       const cte::TCTe* documento) {
  // The constructor has already built the bands, so the component's settings applied next override
  // the page size and margins chosen in Montar where they differ.
  TfrmCTeDAInutilizacaoRL form(dacte, inutilizacao, documento);
  TDFeReportLayout::AjustarReport(form.RLInutilizacao, dacte);
  TDFeReportLayout::AjustarMargem(form.RLInutilizacao, dacte);
  if (dacte.MostraPreview)
    TSaidaRelatorio::Visualizar(form.RLInutilizacao, QString::fromStdString(form.RLInutilizacao.titulo),
                                form.RLPDFFilter1);
  else
    (void)TSaidaRelatorio::Imprimir(form.RLInutilizacao);
}

void TfrmCTeDAInutilizacaoRL::SalvarPDF(TZORoCTeDACTeRL& dacte, const cte::TinutCTe& inutilizacao,
                                        const std::string& arquivo, const cte::TCTe* documento) {
  TfrmCTeDAInutilizacaoRL form(dacte, inutilizacao, documento);
  TDFeReportLayout::AjustarReport(form.RLInutilizacao, dacte);
  TDFeReportLayout::AjustarMargem(form.RLInutilizacao, dacte);
  // This must precede the write: the destination is read back from the filter on the next line,
  // not from the arquivo argument.
  TDFeReportLayout::AjustarFiltroPDF(form.RLPDFFilter1, dacte, arquivo);
  TSaidaRelatorio::GravarPdf(form.RLInutilizacao, form.RLPDFFilter1.arquivo, form.RLPDFFilter1);
}

}  // namespace print
