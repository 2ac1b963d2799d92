/*
 * Lays out the portrait DACTE as a fixed sequence of page-header bands and decides, page by page,
 * which of them print. Montar creates the bands, fills them with elements and attaches a print
 * rule to most of them. Before each layout PrepararRelatorio restores the design state and loads
 * the document's data; the rules then run as each page is composed, some of them filling their
 * band at that moment. Flags and heights changed by the rules are shared through the form, which
 * is why the reset has to come first. Printing and PDF runs are delegated to the base class with
 * Novo as the creator.
 */
#include "print/TfrmDACTeRLRetrato.h"

#include <algorithm>
#include <cctype>

#include "cte/model/TCTe.h"
#include "dfe/util/Datas.h"
#include "platform/report/TBanda.h"
#include "print/ElementosDACTe.h"
#include "print/TZORoCTeDACTeRL.h"

namespace print {

using namespace platform::report;
using dacte::Trocar;
using dacte::TrocarSemCaixa;

namespace {

// Bands in printing order with their design heights and whether they grow.
struct DefinicaoBanda {
  // The key under which every other method finds the band; the rules and the preparation use the
  // same literal.
  const char* nome;
  double altura;
  bool cresce;
};
// The array order is the printing order, since CriarBandas adds the bands in this sequence.
// PrepararRelatorio also reads the heights again to undo changes made by an earlier layout, so a
// design height is changed here and not in the methods that fill the band.
constexpr DefinicaoBanda kBandas[] = {
    {"rlb_DivisaoRecibo", 12, false},          {"rlb_01_ReciboBarra", 65, false},
    {"rlb_01_Recibo", 72, false},              {"rlb_01_Recibo_Aereo", 116, false},
    {"rlb_02_Cabecalho", 184, false},          {"rlb_03_DadosDACTe", 202, false},
    // The service band of the CT-e OS ends with its taker's block, so no blank strip
    // separates it from the service description below.
    {"rlb_03_DadosDACTe_OS", 50, false},       {"rlb_04_DadosNotaFiscal", 90, true},
    {"rlb_05_Complemento", 81, false},         {"rlb_06_ProdutosPerigosos", 83, true},
    {"rlb_CTeOS_PrestacaoServico", 77, false}, {"rlb_06_ValorPrestacao", 143, false},
    {"rlb_07_HeaderItens", 81, true},          {"rlb_Cte_Anulado_Substituido", 81, true},
    {"rlb_Fluxo_Carga", 44, false},            {"rlb_09_Obs", 70, false},
    {"rlb_06_VeiculosNovos", 63, true},        {"rlb_Dados_Seguradora", 44, false},
    {"rlb_10_ModRodFracionado", 44, false},    {"rlb_11_ModRodLot103", 108, false},
    {"rlb_11_ModRodLot104", 107, false},       {"rlb_12_ModAereo", 97, false},
    {"rlb_13_ModAquaviario", 92, false},       {"rlb_14_ModFerroviario", 7, false},
    {"rlb_15_ModDutoviario", 7, false},        {"rlb_16_DadosExcEmitente", 69, true},
    {"rlb_17_Sistema", 16, false},
};

// One value for the whole process, shared by every form and kept between runs until it is set
// again. Holding it inside the function means it is constructed on first use.
std::string& Protocolo() {
  static std::string protocolo;
  return protocolo;
}

// The observations' band: its text and 24, at least 68 under the watermark.
void DimensionarObs(TBanda& b) {
  // The text is measured first, then the band, its frame and the watermark follow from it. A text
  // needing 30 gives a band of 54; with the watermark visible the band is raised to 68 and the
  // mark gets 56. The memo's text and the mark's visibility must therefore be set before this is
  // called.
  TElemento& memo = b.Elemento("rlmObs");
  const double alturaTexto = memo.AlturaNecessaria();
  memo.area.setHeight(alturaTexto);
  TElemento& marca = b.Elemento("rllMsgTeste");
  double altura = alturaTexto + 24;
  if (marca.visivel) altura = std::max(altura, 68.0);
  b.altura = altura;
  b.Elemento("shpObs").area.setHeight(altura);
  marca.area.setHeight(altura - 12);
}

}  // namespace

// Matches the creator type of the base class, which lets its runs build this layout from a plain
// function pointer.
std::unique_ptr<TfrmDACTeRL> TfrmDACTeRLRetrato::Novo() { return std::unique_ptr<TfrmDACTeRL>(new TfrmDACTeRLRetrato()); }

void TfrmDACTeRLRetrato::Imprimir(TZORoCTeDACTeRL& dacte, const std::vector<cte::TCTe*>& documentos) {
  TfrmDACTeRL::Imprimir(&Novo, dacte, documentos);
}

void TfrmDACTeRLRetrato::SalvarPDF(TZORoCTeDACTeRL& dacte, cte::TCTe& documento, const std::string& arquivo) {
  TfrmDACTeRL::SalvarPDF(&Novo, dacte, documento, arquivo);
}

void TfrmDACTeRLRetrato::SalvarPDF(TZORoCTeDACTeRL& dacte, cte::TCTe& documento, std::string& fluxo) {
  TfrmDACTeRL::SalvarPDF(&Novo, dacte, documento, fluxo);
}

void TfrmDACTeRLRetrato::ProtocoloCTe(const std::string& protocolo) { Protocolo() = protocolo; }
const std::string& TfrmDACTeRLRetrato::ProtocoloCTe() { return Protocolo(); }

TBanda& TfrmDACTeRLRetrato::Banda(const char* nome) { return RLCTe.Banda(nome); }

// CriarBandas has to come first because the other steps look their band up by name. The rules come
// last and read the CT-e, so fpCTe must already be set, as the base class's Criar does.
void TfrmDACTeRLRetrato::Montar() {
  RLCTe.tamanho = QPageSize(QPageSize::A4);
  RLCTe.orientacao = QPageLayout::Portrait;
  RLCTe.margensMm = QMarginsF(7, 7, 7, 7);
  CriarBandas();
  MontarDivisaoRecibo();
  MontarReciboBarra();
  MontarRecibo();
  MontarReciboAereo();
  MontarCabecalho();
  MontarDadosDACTe();
  MontarDadosDACTeOS();
  MontarDadosNotaFiscal();
  MontarComplemento();
  MontarProdutosPerigosos();
  MontarPrestacaoServicoOS();
  MontarValorPrestacao();
  MontarDocumentos();
  MontarAnuladoSubstituido();
  MontarFluxoCarga();
  MontarVeiculosNovos();
  MontarDadosSeguradora();
  MontarModRodoviario();
  MontarModRodoviarioLotacao();
  MontarModAereo();
  MontarModAquaviario();
  MontarDadosExcEmitente();
  MontarObs();
  MontarSistema();
  CriarRegrasDeBandas();
  RLCTe.antesPreparar = [this](TRelatorio&) { PrepararRelatorio(); };
}

void TfrmDACTeRLRetrato::CriarBandas() {
  // All bands are page headers, so each is a candidate on every page and the rules alone decide
  // where it appears.
  for (const auto& d : kBandas) {
    TBanda& b = RLCTe.AdicionarBanda(d.nome, TTipoBanda::CabecalhoPagina, d.altura);
    b.cresce = d.cresce;
  }
  // The watermark picture lies behind the parties' data.
  TElemento img = TElemento::Imagem("imgMarcaDagua", QRectF(0, 0, LarguraBanda, 202), TAjusteImagem::Proporcional);
  img.visivel = false;
  Banda("rlb_03_DadosDACTe").Adicionar(std::move(img));
  // Federal taxes panel of the values band, shown for the CT-e OS.
  TElemento painel = TElemento::Retangulo("rlpnlImpostosFederais", QRectF(0, 117, LarguraBanda, 27), 0.75);
  painel.visivel = false;
  Banda("rlb_06_ValorPrestacao").Adicionar(std::move(painel));
}

// Model, type and modal are copied into the rules here, so changing them in the CT-e after Montar
// does not affect which bands print. Rules that capture c by reference read the document at print
// time instead.
void TfrmDACTeRLRetrato::CriarRegrasDeBandas() {
  using cte::TCTe;
  TCTe& c = *fpCTe;
  const auto primeira = [](const TContextoBanda& ctx) { return ctx.pagina == 1; };
  const bool modelo57 = c.ide.modelo == 57;
  const bool modelo67 = c.ide.modelo == 67;
  const auto tp = c.ide.tpCTe;
  const auto tpIn = [tp](std::initializer_list<cte::TzcteTipoCTe> l) {
    return std::find(l.begin(), l.end(), tp) != l.end();
  };
  const auto modal = c.ide.modal;
  // Assigns the band's hook outright, so a second rule for the same band would replace the first.
  auto regra = [this](const char* nome, std::function<bool(TBanda&, const TContextoBanda&)> f) {
    Banda(nome).antesImprimir = std::move(f);
  };

  regra("rlb_DivisaoRecibo", [=](TBanda&, const TContextoBanda& ctx) { return primeira(ctx); });
  regra("rlb_01_ReciboBarra", [=](TBanda&, const TContextoBanda& ctx) { return primeira(ctx); });
  // The two receipts exclude each other by modal. The simplified type is accepted here but not by
  // the air receipt.
  regra("rlb_01_Recibo", [=](TBanda&, const TContextoBanda& ctx) {
    return primeira(ctx) && modal != dfe::mdAereo && tpIn({cte::tcNormal, cte::tcComplemento, cte::tcCTeSimp});
  });
  regra("rlb_01_Recibo_Aereo", [=](TBanda&, const TContextoBanda& ctx) {
    return primeira(ctx) && modal == dfe::mdAereo && tpIn({cte::tcNormal, cte::tcComplemento});
  });
  regra("rlb_02_Cabecalho", [](TBanda&, const TContextoBanda&) { return true; });
  // For models 57 and 67 exactly one of this band and the next prints: a simplified model 57
  // document uses the OS layout, as model 67 does.
  regra("rlb_03_DadosDACTe", [=](TBanda&, const TContextoBanda&) {
    return modelo57 && !tpIn({cte::tcCTeSimp, cte::tcSubstCTeSimpl});
  });
  regra("rlb_03_DadosDACTe_OS", [=](TBanda&, const TContextoBanda&) {
    return modelo67 || tpIn({cte::tcCTeSimp, cte::tcSubstCTeSimpl});
  });
  regra("rlb_04_DadosNotaFiscal", [=](TBanda&, const TContextoBanda&) {
    return modelo57 && tpIn({cte::tcNormal, cte::tcSubstituto, cte::tcCTeSimp, cte::tcSubstCTeSimpl});
  });
  regra("rlb_05_Complemento", [=](TBanda&, const TContextoBanda&) { return tp == cte::tcComplemento; });
  regra("rlb_06_ProdutosPerigosos", [&c](TBanda&, const TContextoBanda&) { return ProdutosPerigosos(c).Count() > 0; });
  regra("rlb_CTeOS_PrestacaoServico", [=](TBanda&, const TContextoBanda&) { return modelo67; });
  // The flag limits the band to one printing per layout, even if page 1 asks again.
  // PrepararRelatorio clears it, otherwise a second layout would lose the values.
  regra("rlb_06_ValorPrestacao", [this](TBanda&, const TContextoBanda& ctx) {
    if (ctx.pagina != 1 || rlb_06_ValorPrestacaoPrinted) return false;
    rlb_06_ValorPrestacaoPrinted = true;
    return true;
  });
  // Later pages carry the list while rows remain.
  regra("rlb_07_HeaderItens", [this](TBanda& b, const TContextoBanda& ctx) { return ImprimirDocumentos(b, ctx.pagina, ctx.transporte); });
  regra("rlb_Cte_Anulado_Substituido", [=](TBanda&, const TContextoBanda&) {
    return tpIn({cte::tcAnulacao, cte::tcSubstituto});
  });
  regra("rlb_Fluxo_Carga", [=, &c](TBanda&, const TContextoBanda&) {
    return c.infCTe.versao >= 3.0 && modelo57 && modal == dfe::mdAereo;
  });
  // The text is filled in and the band measured at the moment of printing, so its height is
  // settled before it takes its place on the page.
  regra("rlb_09_Obs", [=, this](TBanda& b, const TContextoBanda& ctx) {
    if (!primeira(ctx)) return false;
    PrepararObs(b);
    return true;
  });
  regra("rlb_06_VeiculosNovos", [&c](TBanda&, const TContextoBanda&) { return c.infCTeNorm.veicNovos.Count() > 0; });
  regra("rlb_Dados_Seguradora", [=](TBanda&, const TContextoBanda&) {
    return modelo67 || modal == dfe::mdMultimodal;
  });
  // Works because this band precedes the two full-load bands in kBandas: their enabled state is
  // settled before their turn comes. The assignments run even when this band itself does not
  // print.
  regra("rlb_10_ModRodFracionado", [=, this, &c](TBanda&, const TContextoBanda&) {
    // The full-load bands follow the road band: the older one never prints, the
    // current one only for documents below version 3.00 with full load.
    Banda("rlb_11_ModRodLot103").habilitada = false;
    Banda("rlb_11_ModRodLot104").habilitada = c.infCTe.versao < 3.0 && c.infCTeNorm.rodo.lota == cte::ltSim;
    return modal == dfe::mdRodoviario && tpIn({cte::tcNormal, cte::tcCTeSimp});
  });
  regra("rlb_12_ModAereo", [=](TBanda&, const TContextoBanda&) { return tp == cte::tcNormal && modal == dfe::mdAereo; });
  regra("rlb_13_ModAquaviario", [=](TBanda&, const TContextoBanda&) {
    return tp == cte::tcNormal && modal == dfe::mdAquaviario;
  });
  regra("rlb_14_ModFerroviario", [=](TBanda&, const TContextoBanda&) {
    return tp == cte::tcNormal && modal == dfe::mdFerroviario;
  });
  regra("rlb_15_ModDutoviario", [=](TBanda&, const TContextoBanda&) {
    return tp == cte::tcNormal && modal == dfe::mdDutoviario;
  });
  regra("rlb_16_DadosExcEmitente", [=](TBanda&, const TContextoBanda& ctx) { return primeira(ctx); });
  // Filling the footer here makes the printed time that of the page's composition.
  regra("rlb_17_Sistema", [=, this](TBanda& b, const TContextoBanda& ctx) {
    if (!primeira(ctx)) return false;
    PrepararSistema(b);
    return true;
  });

  // A band prints on the first page only unless its rule says otherwise: the pages that
  // continue the document list carry the header and these bands alone.
  for (const auto& d : kBandas) {
    const std::string nome = d.nome;
    // These bands keep their own rule on every page, so each of them may appear again on
    // continuation pages.
    if (nome == "rlb_02_Cabecalho" || nome == "rlb_CTeOS_PrestacaoServico" || nome == "rlb_07_HeaderItens" ||
        nome == "rlb_Cte_Anulado_Substituido" || nome == "rlb_Dados_Seguradora")
      continue;
    TBanda& b = Banda(d.nome);
    // The old rule is moved into the wrapper before the assignment takes place, so the wrapper
    // calls the original and not itself. This loop must therefore follow all the regra calls. The
    // page is tested first, so a rule's side effects do not happen on later pages; a band without
    // a rule, such as the full-load ones, prints on page 1 whenever it is enabled.
    b.antesImprimir = [regra = std::move(b.antesImprimir)](TBanda& banda, const TContextoBanda& ctx) {
      return ctx.pagina == 1 && (!regra || regra(banda, ctx));
    };
  }
}

void TfrmDACTeRLRetrato::PrepararRelatorio() {
  cte::TCTe& c = *fpCTe;
  // Row position and printed flags belong to one layout; left as they were, a second pass would
  // continue the document list instead of restarting it.
  Linhas = 0;
  rlb_07_HeaderItensPrinted = false;
  rlb_06_ValorPrestacaoPrinted = false;
  // Every band starts from its design state, so a second preparation gives the same pages.
  for (const auto& d : kBandas) {
    TBanda& b = Banda(d.nome);
    // Undoes what the rules did last time, such as disabling the full-load bands or resizing the
    // observations. It has to precede the adjustments below, which would otherwise be overwritten.
    b.habilitada = true;
    b.altura = d.altura;
  }

  Banda("rlb_06_ProdutosPerigosos").habilitada = ProdutosPerigosos(c).Count() > 0;
  Banda("rlb_06_VeiculosNovos").habilitada = c.infCTeNorm.veicNovos.Count() > 0;

  TBanda& valores = Banda("rlb_06_ValorPrestacao");
  valores.Elemento("rlpnlImpostosFederais").visivel = c.ide.modelo == 67;
  // Without the federal taxes panel the band ends at 117, where the panel would begin, so no empty
  // strip is left.
  valores.altura = c.ide.modelo == 67 ? 144 : 117;

  // Every modal band is collapsed first and the switch reopens only those of the document's modal,
  // so the others take no space on the page.
  for (const char* nome : {"rlb_10_ModRodFracionado", "rlb_11_ModRodLot103", "rlb_11_ModRodLot104", "rlb_12_ModAereo",
                           "rlb_13_ModAquaviario", "rlb_14_ModFerroviario", "rlb_15_ModDutoviario"})
    Banda(nome).altura = 0;
  switch (c.ide.modal) {
    case dfe::mdRodoviario:
      Banda("rlb_10_ModRodFracionado").altura = 44;
      // This only gives the band its room; whether it prints also depends on the version test in
      // the road band's rule.
      if (c.infCTeNorm.rodo.lota == cte::ltSim) Banda("rlb_11_ModRodLot104").altura = 107;
      break;
    case dfe::mdAereo: Banda("rlb_12_ModAereo").altura = 97; break;
    case dfe::mdAquaviario: Banda("rlb_13_ModAquaviario").altura = 92; break;
    default: break;
  }

  RLCTe.titulo = "CT-e: " + NumeroFormatado(c.ide.nCT);
  PrepararMarcaSituacao();
  PrepararCabecalho();
  PrepararDocumentos();
  PrepararDados();
  PrepararModais();
}

void TfrmDACTeRLRetrato::MontarObs() {
  TBanda& b = Banda("rlb_09_Obs");
  b.Adicionar(TElemento::Retangulo("shpObs", QRectF(0, 0, LarguraBanda, 70), 0.75));
  TElemento marca = TElemento::Memo("rllMsgTeste", QRectF(0, 10, LarguraBanda, 58), "", TFonte::Arial(16, true), false,
                                    TAlinhamento::Centro);
  marca.vertical = TAlinhamentoVertical::Meio;
  marca.cor = QColor(150, 150, 150);
  marca.visivel = false;
  b.Adicionar(std::move(marca));
  b.Adicionar(TElemento::Rotulo("rllTituloObs", QRectF(3, 1, 300, 9), "OBSERVAÇÕES", TFonte::Arial(6, true)));
  b.Adicionar(TElemento::Memo("rlmObs", QRectF(4, 11, LarguraBanda - 8, 46), "", TFonte::Courier(7)));
  // On a page short of room the empty lines kept for the watermark go first.
  b.compactar = [](TBanda& banda) {
    // Works on the band's own text and leaves textoObs_ as it was. Two written lines padded to six
    // return to two, but while the watermark shows, the band does not shrink below 68.
    std::string& texto = banda.Elemento("rlmObs").texto;
    while (!texto.empty() && texto.back() == '\n') texto.pop_back();
    DimensionarObs(banda);
  };
}

// Chooses two marks: marcaStatus_ for the observations band and marcaPagina_, which is set only
// for the test environment and for documents not sent. The test environment wins over any status.
// Both are cleared first so a mark from an earlier layout does not linger.
void TfrmDACTeRLRetrato::PrepararMarcaSituacao() {
  cte::TCTe& c = *fpCTe;
  const int cStat = c.procCTe.cStat;
  const bool situacaoFinal = AutorizadoUso(cStat) || cStat == 101 || cStat == 110;
  marcaStatus_.clear();
  marcaPagina_.clear();
  if (c.ide.tpAmb == dfe::taHomologacao) {
    marcaStatus_ = c.procCTe.nProt.empty() ? "CT-e NÃO ENVIADO, SEM VALOR FISCAL - HOMOLOGAÇÃO"
                                           : "CT-e SEM VALOR FISCAL - AMBIENTE DE HOMOLOGAÇÃO";
    marcaPagina_ = marcaStatus_;
  } else if (cStat <= 0) {
    // A document with a protocol but no status gets no mark at all.
    if (c.procCTe.nProt.empty()) marcaStatus_ = marcaPagina_ = "CT-e NÃO ENVIADO, SEM VALOR FISCAL";
  } else {
    // Later tests override earlier ones: a denied status replaces the cancelled mark, and a status
    // that is not final replaces it with the authority's reason, even if the component is flagged
    // as cancelled.
    if (cStat == 101 || fpDACTe->Cancelada) marcaStatus_ = "CT-e CANCELADO";
    if (cStat == 110) marcaStatus_ = "CT-e DENEGADO";
    if (!situacaoFinal) marcaStatus_ = c.procCTe.xMotivo;
  }
}

// Composes the text in order: the CT-e's observations, the contingency notices, then line breaks
// and padding. It relies on marcaStatus_ from PrepararMarcaSituacao, which runs earlier, during
// preparation.
void TfrmDACTeRLRetrato::PrepararObs(TBanda& b) {
  cte::TCTe& c = *fpCTe;
  const int cStat = c.procCTe.cStat;
  std::string texto = TrocarSemCaixa(c.compl_.xObs, "&lt;BR&gt;", "\n");
  const auto tpEmis = c.ide.tpEmis;
  const bool situacaoFinal = AutorizadoUso(cStat) || cStat == 101 || cStat == 110;
  // The separator is added only when there is already text, so a notice standing alone does not
  // start with a blank line.
  auto acrescentar = [&texto](const std::string& linha) { texto += (texto.empty() ? "" : "\n") + linha; };
  if ((tpEmis == dfe::teContingencia || tpEmis == dfe::teDPEC || tpEmis == dfe::teFSDA) && !situacaoFinal)
    acrescentar("DACTE em Contingência - Impresso em decorrência de problemas técnicos.");
  if (tpEmis == dfe::teDPEC && fpDACTe->EPECEnviado) acrescentar("EPEC regularmente recebida pela Receita Federal do Brasil");
  // Done after the notices are appended and before lines are counted, so the component's break
  // character counts as a real line.
  texto = Trocar(texto, fpDACTe->CaractereQuebraDeLinha(), "\n");

  if (c.ide.tpAmb == dfe::taHomologacao) {
    // Room for the watermark: six lines, counting an empty text as none.
    const auto linhas = texto.empty() ? 0 : std::count(texto.begin(), texto.end(), '\n') + 1;
    // Two lines hold one break and receive four more, giving six lines; an empty text receives
    // five breaks, also six lines. A text of five lines or more is left alone.
    if (linhas < 5) texto += std::string(static_cast<std::size_t>(texto.empty() ? 5 : 6 - linhas), '\n');
  }
  textoObs_ = texto;

  b.Elemento("rlmObs").texto = texto;
  TElemento& marca = b.Elemento("rllMsgTeste");
  marca.texto = marcaStatus_;
  marca.visivel = !marcaStatus_.empty();
  // Last, because the measurement depends on the text and on the mark's visibility set just above.
  DimensionarObs(b);
}

void TfrmDACTeRLRetrato::MontarSistema() {
  TBanda& b = Banda("rlb_17_Sistema");
  // This label ends at 420 and the right-aligned one starts at 742 - 320 = 422, so long texts do
  // not overlap.
  b.Adicionar(TElemento::Rotulo("rllHoraImpressao", QRectF(0, 3, 420, 11), "", TFonte::Arial(6.5)));
  b.Adicionar(TElemento::Rotulo("rllSistema", QRectF(LarguraBanda - 320, 3, 320, 11), "", TFonte::Arial(6.5),
                                TAlinhamento::Direita));
}

void TfrmDACTeRLRetrato::PrepararSistema(TBanda& b) {
  TElemento& hora = b.Elemento("rllHoraImpressao");
  hora.visivel = fpDACTe->ImprimirHoraSaida;
  hora.texto.clear();
  // The user's name is part of the time label, so turning the print time off hides the user as
  // well.
  if (fpDACTe->ImprimirHoraSaida) {
    hora.texto = "DATA / HORA DA IMPRESSÃO: " + dfe::FormatarDataHora(vx::TDateTime(vx::TDayCount::Now()));
    if (!fpDACTe->Usuario.empty()) hora.texto += " - " + fpDACTe->Usuario;
  }
  TElemento& sistema = b.Elemento("rllSistema");
  sistema.texto = fpDACTe->Sistema;
  sistema.visivel = !fpDACTe->Sistema.empty();
}

}  // namespace print
