// Transport-mode bands of the A4 DACTE: road (and its full load below version 3.00),
// air with the cargo flow, and waterway. Rail and pipeline bands carry nothing.
#include "cte/model/TCTe.h"
#include "dfe/util/Datas.h"
#include "dfe/util/Numeros.h"
#include "platform/fiscal/FormatadorDocumento.h"
#include "print/ElementosDACTe.h"
#include "print/TfrmDACTeRLRetrato.h"

namespace print {

using namespace platform::report;
using namespace print::dacte;

namespace {

// Builds the transport-mode bands of the A4 DACTE and fills them from the CT-e that fpCTe points
// to. The Montar methods place named elements at fixed coordinates, and PrepararModais later finds
// them by name through Banda and Elemento, so the bands must be built before they are filled.
// Names tie the two halves together: a cell X is reached as shpX, rllTituloX and rllX, and a
// multi-line column as rlmX. Filling also switches the visibility of road elements and resizes the
// cargo-flow band to its text.
constexpr double L = TfrmDACTeRLRetrato::LarguraBanda;

// Fixed legal notice of the road band, passed to the memo when the band is built; PrepararModais
// just shows or hides it.
const char* const kLegislacao =
    "ESTE CONHECIMENTO DE TRANSPORTE ATENDE À LEGISLAÇÃO DE TRANSPORTE RODOVIÁRIO EM VIGOR";

// One line per item, side by side with the neighbouring columns.
TElemento& Coluna(TBanda& b, const std::string& nome, QRectF r, const std::string& legenda) {
  // The caption sits in the 9 units above r, so r.top() must leave that room: the full-load
  // columns start at 21, which puts their captions at 12, just under the title bar that ends at
  // 11.
  Legendar(b, "rllTitulo" + nome, QRectF(r.left(), r.top() - 9, r.width(), 8), legenda);
  TElemento& m = b.Adicionar(TElemento::Memo("rlm" + nome, r, "", FonteValor()));
  // Columns side by side need the same line pitch, or the values of one item would drift apart
  // from column to column. At 9 units a line, a memo 50 high has room for five lines.
  m.entrelinha = 9;
  return m;
}

}  // namespace

// Lays two layouts over the same area: the ordinary cells, and the CT-e OS columns, which start
// hidden. PrepararModais picks one of them for the document at hand.
void TfrmDACTeRLRetrato::MontarModRodoviario() {
  TBanda& b = Banda("rlb_10_ModRodFracionado");
  Caixa(b, "shpRodo", QRectF(0, 0, L, 44));
  Titulo(b, "rllTituloRodo", QRectF(0, 0, L, 11), "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO");
  Celula(b, "RNTRC", QRectF(0, 11, 148, 33), "RNTRC DA EMPRESA");
  Celula(b, "CIOT", QRectF(148, 11, 148, 33), "CIOT");
  Celula(b, "Lotacao", QRectF(296, 11, 74, 33), "LOTAÇÃO");
  Celula(b, "DataPrevista", QRectF(370, 11, 110, 33), "DATA PREVISTA DE ENTREGA");
  // Starts at 486 because the four cells before it end at 480 (148 + 148 + 74 + 110).
  b.Adicionar(TElemento::Memo("rllLegislacao", QRectF(486, 16, L - 490, 24), kLegislacao, TFonte::Arial(6, true), false,
                              TAlinhamento::Centro));
  // Road transport of the CT-e OS: five columns in place of the above.
  const char* os[][2] = {{"TAF", "TERMO AUTORIZAÇÃO DE FRETAMENTO"},
                         {"RegEstadual", "Nº DE REGISTRO ESTADUAL"},
                         {"Placa", "PLACA DO VEÍCULO"},
                         {"Renavam", "RENAVAM DO VEÍCULO"},
                         {"CNPJOS", "CNPJ/CPF"}};
  // Columns are 148 wide, so column 2 starts at x = 296 and its texts at 298. The first column
  // gets no separator, as the frame already closes its left side; hence there is no rlsTAF, and
  // PrepararModais must skip that name.
  for (int i = 0; i < 5; ++i) {
    const double x = i * 148.0;
    Legendar(b, std::string("rllTitulo") + os[i][0], QRectF(x + 2, 12, 144, 8), os[i][1]).visivel = false;
    Valor(b, std::string("rll") + os[i][0], QRectF(x + 2, 22, 144, 20)).visivel = false;
    if (i > 0) Linha(b, std::string("rls") + os[i][0], QPointF(x, 11), QPointF(x, 44)).visivel = false;
  }
}

// Upper part from 11 to 75 holds the vehicle and toll-voucher lists, split at x = 330; the lower
// part holds the driver and seals. The columns are separate memos that rely on equal tops and line
// pitch to read as table rows.
void TfrmDACTeRLRetrato::MontarModRodoviarioLotacao() {
  TBanda& b = Banda("rlb_11_ModRodLot104");
  // The road band's LOTAÇÃO cell also has a shpLotacao. Elements are looked up through their band,
  // so hiding that one leaves this frame alone.
  Caixa(b, "shpLotacao", QRectF(0, 0, L, 107));
  Titulo(b, "rllTituloConjunto", QRectF(0, 0, 330, 11), "IDENTIFICAÇÃO DO CONJ. TRANSPORTADOR");
  Titulo(b, "rllTituloValePedagio", QRectF(330, 0, L - 330, 11), "INFORMAÇÕES REFERENTES AO VALE-PEDÁGIO");
  Coluna(b, "TipoVeic", QRectF(3, 21, 70, 50), "TIPO");
  Coluna(b, "PlacaVeic", QRectF(78, 21, 80, 50), "PLACA");
  Coluna(b, "UFVeic", QRectF(163, 21, 30, 50), "UF");
  Coluna(b, "RNTRCVeic", QRectF(198, 21, 128, 50), "RNTRC");
  Coluna(b, "CNPJForn", QRectF(333, 21, 130, 50), "CNPJ FORNECEDOR");
  Coluna(b, "NCompra", QRectF(468, 21, 130, 50), "NÚMERO COMPROVANTE");
  Coluna(b, "CNPJPg", QRectF(603, 21, 136, 50), "CNPJ RESPONSÁVEL");
  Linha(b, "rlsLotacaoMeio", QPointF(330, 11), QPointF(330, 75));
  Linha(b, "rlsLotacaoBase", QPointF(0, 75), QPointF(L, 75));
  Celula(b, "NomeMotorista", QRectF(0, 75, 250, 32), "NOME DO MOTORISTA");
  Celula(b, "CPFMotorista", QRectF(250, 75, 110, 32), "CPF DO MOTORISTA");
  Celula(b, "Lacres", QRectF(360, 75, L - 360, 32), "IDENTIFICAÇÃO DOS LACRES EM TRÂNSITO");
}

// Three rows starting at 0, 30 and 60, each tiling the full width, so a changed width has to be
// taken from a neighbour in the same row.
void TfrmDACTeRLRetrato::MontarModAereo() {
  TBanda& b = Banda("rlb_12_ModAereo");
  Celula(b, "CaracServico", QRectF(0, 0, L / 2, 30), "CARACTERISTICAS ADICIONAIS DO SERVIÇO");
  Celula(b, "CaracTransporte", QRectF(L / 2, 0, L / 2, 30), "CARACTERISTICAS ADICIONAIS DO TRANSPORTE");
  Celula(b, "NumOperacional", QRectF(0, 30, 148, 30), "NÚMERO OPERACIONAL");
  // The tariff area spans 148 to 444 and is built by hand because it shares one frame among three
  // values; the class has its own small box inside it.
  Caixa(b, "shpTarifa", QRectF(148, 30, 296, 30));
  Legendar(b, "rllTituloTarifa", QRectF(150, 31, 292, 8), "DADOS DA TARIFA");
  Caixa(b, "shpClasseTarifa", QRectF(152, 41, 40, 16));
  Valor(b, "rllClasseTarifa", QRectF(152, 43, 40, 12), TFonte::Arial(7, true), TAlinhamento::Centro);
  Legendar(b, "rllTituloCodTarifa", QRectF(198, 40, 100, 8), "CÓDIGO");
  Valor(b, "rllCodTarifa", QRectF(198, 48, 100, 11));
  Legendar(b, "rllTituloValorTarifa", QRectF(300, 40, 140, 8), "VALOR", TAlinhamento::Direita);
  Valor(b, "rllValorTarifa", QRectF(300, 48, 140, 11), FonteValor(), TAlinhamento::Direita);
  Celula(b, "ContaCorrente", QRectF(444, 30, 148, 30), "CONTA CORRENTE");
  Celula(b, "Minuta", QRectF(592, 30, L - 592, 30), "NÚMERO DA MINUTA");
  Celula(b, "AgenteEmissor", QRectF(0, 60, 248, 37), "LOJA OU AGENTE EMISSOR");
  Celula(b, "Retira", QRectF(248, 60, 72, 37), "RETIRA");
  Celula(b, "DadosRetira", QRectF(320, 60, L - 320, 37), "DADOS RELATIVOS A RETIRADA DA CARGA");
}

void TfrmDACTeRLRetrato::MontarFluxoCarga() {
  TBanda& b = Banda("rlb_Fluxo_Carga");
  // The list of passage points has no fixed length. The heights below are the minimum, and
  // PrepararModais recomputes them for the text.
  b.cresce = true;
  Caixa(b, "shpFluxo", QRectF(0, 0, L, 44));
  Titulo(b, "rllTituloFluxo", QRectF(0, 0, L, 11), "PREVISÃO DO FLUXO DA CARGA");
  const double w = L / 3;
  const char* colunas[][2] = {{"FluxoOrigem", "SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE ORIGEM"},
                              {"FluxoPassagem", "SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE PASSAGEM"},
                              {"FluxoDestino", "SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE DESTINO"}};
  for (int i = 0; i < 3; ++i) {
    // The long captions take two lines of their column.
    b.Adicionar(TElemento::Memo(std::string("rllTitulo") + colunas[i][0], QRectF(i * w + 3, 12, w - 6, 16),
                                colunas[i][1], Legenda()));
    // The value starts at 29, below the two-line caption that ends at 28, and is 12 high; with 3
    // units of margin that gives the minimum height of 44. PrepararModais repeats the 29, the 3
    // and the 44, so they must change together.
    b.Adicionar(TElemento::Memo(std::string("rlm") + colunas[i][0], QRectF(i * w + 3, 29, w - 6, 12), "",
                                FonteValor(), true))
        .entrelinha = 9;
  }
  Linha(b, "rlsFluxo1", QPointF(w, 11), QPointF(w, 44));
  Linha(b, "rlsFluxo2", QPointF(2 * w, 11), QPointF(2 * w, 44));
}

// The grid is based on quarters of the width. The second row takes two quarters for the ship and
// four halves of a quarter for the rest, which again add up to L.
void TfrmDACTeRLRetrato::MontarModAquaviario() {
  TBanda& b = Banda("rlb_13_ModAquaviario");
  Titulo(b, "rllTituloAquav", QRectF(0, 0, L, 11), "DADOS ESPECÍFICOS DO MODAL AQUAVIÁRIO");
  const double q = L / 4;
  Celula(b, "BaseAFRMM", QRectF(0, 11, q, 20), "VR DA B. DE CALC. AFRMM", TAlinhamento::Direita);
  Celula(b, "ValorAFRMM", QRectF(q, 11, q, 20), "VLR DO AFRMM", TAlinhamento::Direita);
  Celula(b, "PortoEmbarque", QRectF(2 * q, 11, q, 20), "PORTO DE EMBARQUE");
  Celula(b, "PortoDestino", QRectF(3 * q, 11, q, 20), "PORTO DE DESTINO");
  Celula(b, "Navio", QRectF(0, 31, 2 * q, 20), "IDENTIFICAÇÃO DO NAVIO / REBOCADOR");
  Celula(b, "Viagem", QRectF(2 * q, 31, q / 2, 20), "NÚMERO DA VIAGEM");
  Celula(b, "Irin", QRectF(2.5 * q, 31, q / 2, 20), "IRIN");
  Celula(b, "TipoNavegacao", QRectF(3 * q, 31, q / 2, 20), "TIPO DE NAVEGAÇÃO");
  Celula(b, "Direcao", QRectF(3.5 * q, 31, q / 2, 20), "DIREÇÃO");
  Celula(b, "Balsas", QRectF(0, 51, L, 20), "IDENTIFICAÇÃO DA(S) BALSA(S)");
  // The containers' area keeps its caption only.
  Celula(b, "Conteiners", QRectF(0, 71, L, 21), "IDENTIFICAÇÃO DOS CONTEINERS");
}

// Fills the road, full-load, air, cargo-flow and waterway bands whatever the document's mode; it
// doesn't decide which band prints. Texts are assigned anew from the document, so values of a mode
// that is not in use come from its own group and not from an earlier document.
void TfrmDACTeRLRetrato::PrepararModais() {
  cte::TCTe& c = *fpCTe;
  const bool v3 = c.infCTe.versao >= 3.0;

  // Road.
  {
    TBanda& b = Banda("rlb_10_ModRodFracionado");
    const cte::TRodo& rodo = c.ide.tpCTe == cte::tcCTeSimp ? c.infModal.rodo : c.infCTeNorm.rodo;
    b.Elemento("rllRNTRC").texto = rodo.RNTRC;
    b.Elemento("rllCIOT").texto = rodo.CIOT;
    // Model 67 selects the CT-e OS columns. Because this also requires version 3.00, the CIOT and
    // LOTAÇÃO cells, which lie under those columns, are hidden whenever they show.
    const bool os = v3 && c.ide.modelo == 67;
    std::string data;
    if (v3) {
      b.Elemento("rllTituloRodo").texto = "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO";
      const vx::TDateTime prog = c.compl_.Entrega.comData.dProg;
      // A date value of zero counts as not informed and leaves the cell blank instead of printing
      // the zero date.
      if (prog.value > 0) data = dfe::FormatarData(prog);
    } else {
      // Below version 3.00 the full-load flag decides both the band title and the SIM/NÃO cell. A
      // value other than ltSim is treated as a fractional load.
      const bool lota = rodo.lota == cte::ltSim;
      b.Elemento("rllTituloRodo").texto = lota ? "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO - LOTAÇÃO"
                                               : "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO - CARGA FRACIONADA";
      b.Elemento("rllLotacao").texto = lota ? "SIM" : "NÃO";
      // The road group's own forecast date wins; the programmed delivery date is used when that
      // one is not set.
      if (rodo.dPrev.value > 0)
        data = dfe::FormatarData(rodo.dPrev);
      else if (c.compl_.Entrega.comData.dProg.value > 0)
        data = dfe::FormatarData(c.compl_.Entrega.comData.dProg);
    }
    b.Elemento("rllDataPrevista").texto = data;
    // From version 3.00 the CIOT and the full-load cells go.
    for (const char* n : {"shpCIOT", "rllTituloCIOT", "rllCIOT", "shpLotacao", "rllTituloLotacao", "rllLotacao"})
      b.Elemento(n).visivel = !v3;
    // Has to come after the CIOT was assigned from the road group, otherwise the number would be
    // put back into the hidden cell.
    if (v3) {
      b.Elemento("rllCIOT").texto.clear();
      b.Elemento("rllLotacao").texto.clear();
      b.Elemento("rllTituloCIOT").texto.clear();
      b.Elemento("rllTituloLotacao").texto.clear();
    }
    // Visibility here is the exact opposite of that of the CT-e OS columns below, which keeps the
    // two overlapping layouts from printing on top of each other.
    for (const char* n : {"shpRNTRC", "rllTituloRNTRC", "rllRNTRC", "shpDataPrevista", "rllTituloDataPrevista",
                          "rllDataPrevista", "rllLegislacao"})
      b.Elemento(n).visivel = !os;
    for (const char* n : {"TAF", "RegEstadual", "Placa", "Renavam", "CNPJOS"}) {
      b.Elemento(std::string("rllTitulo") + n).visivel = os;
      b.Elemento(std::string("rll") + n).visivel = os;
      if (std::string(n) != "TAF") b.Elemento(std::string("rls") + n).visivel = os;
    }
    if (os) {
      const cte::TRodoOS& r = c.infCTeNorm.rodoOS;
      const cte::TPropOS& prop = r.veic.prop;
      // One choice serves the TAF, the state registration and the CNPJ/CPF, so the three describe
      // the same holder. Either owner field is enough: with an empty prop.TAF and a
      // prop.NroRegEstadual of 123, the TAF column stays blank rather than falling back to r.TAF.
      // With both empty, the data are the carrier's own and the CNPJ is the issuer's.
      const bool doProprietario = !prop.TAF.empty() || !prop.NroRegEstadual.empty();
      b.Elemento("rllTAF").texto = doProprietario ? prop.TAF : r.TAF;
      b.Elemento("rllRegEstadual").texto = doProprietario ? prop.NroRegEstadual : r.NroRegEstadual;
      b.Elemento("rllPlaca").texto = r.veic.placa;
      b.Elemento("rllRenavam").texto = r.veic.RENAVAM;
      b.Elemento("rllCNPJOS").texto = platform::fiscal::FormatarCNPJCPF(doProprietario ? prop.CNPJCPF : c.emit.CNPJ);
    }
  }

  // Full load, below version 3.00.
  {
    TBanda& b = Banda("rlb_11_ModRodLot104");
    const cte::TRodo& rodo = c.infCTeNorm.rodo;
    std::string tipo, placa, uf, rntrc;
    // Each vehicle is appended to the four strings in the same pass, since line order alone ties a
    // plate to its type, state and RNTRC. A type other than tvReboque prints as Tração.
    for (int i = 0; i < rodo.veic.Count(); ++i) {
      const auto& v = rodo.veic[i];
      AcrescentarLinha(tipo, v.tpVeic == cte::tvReboque ? "Reboque" : "Tração");
      AcrescentarLinha(placa, v.placa);
      AcrescentarLinha(uf, v.UF);
      AcrescentarLinha(rntrc, v.Prop.RNTRC);
    }
    b.Elemento("rlmTipoVeic").texto = tipo;
    b.Elemento("rlmPlacaVeic").texto = placa;
    b.Elemento("rlmUFVeic").texto = uf;
    b.Elemento("rlmRNTRCVeic").texto = rntrc;
    std::string forn, compra, pg;
    // Same scheme as the vehicles: supplier, receipt number and payer of one voucher go in
    // together.
    for (int i = 0; i < rodo.valePed.Count(); ++i) {
      const auto& v = rodo.valePed[i];
      AcrescentarLinha(forn, platform::fiscal::FormatarCNPJ(v.CNPJForn));
      AcrescentarLinha(compra, v.nCompra);
      AcrescentarLinha(pg, platform::fiscal::FormatarCNPJ(v.CNPJPg));
    }
    b.Elemento("rlmCNPJForn").texto = forn;
    b.Elemento("rlmNCompra").texto = compra;
    b.Elemento("rlmCNPJPg").texto = pg;
    // The cell has room for one driver, so the first in the list is printed. The count is checked
    // before indexing, and an empty list gives blank cells.
    b.Elemento("rllNomeMotorista").texto = rodo.moto.Count() > 0 ? rodo.moto[0].xNome : std::string();
    b.Elemento("rllCPFMotorista").texto =
        rodo.moto.Count() > 0 ? platform::fiscal::FormatarCNPJCPF(rodo.moto[0].CPF) : std::string();
    std::string lacres;
    // The slash follows each seal, the last one too: seals 12 and 34 give 12/34/.
    for (int i = 0; i < rodo.lacRodo.Count(); ++i) lacres += rodo.lacRodo[i].nLacre + "/";
    b.Elemento("rllLacres").texto = lacres;
  }

  // Air.
  {
    TBanda& b = Banda("rlb_12_ModAereo");
    const cte::TAereo& a = c.infCTeNorm.aereo;
    b.Elemento("rllCaracServico").texto = c.compl_.xCaracSer;
    b.Elemento("rllCaracTransporte").texto = c.compl_.xCaracAd;
    b.Elemento("rllNumOperacional").texto = a.nOCA;
    b.Elemento("rllClasseTarifa").texto = a.tarifa.CL;
    b.Elemento("rllCodTarifa").texto = a.tarifa.cTar;
    b.Elemento("rllValorTarifa").texto = Dinheiro(a.tarifa.vTar);
    b.Elemento("rllContaCorrente").texto = a.IdT;
    b.Elemento("rllMinuta").texto = dfe::InteiroComZeros(a.nMinu, 10);
    b.Elemento("rllAgenteEmissor").texto = a.xLAgEmi;
    // Anything but rtSim prints NÃO, so an unset value reads as no pickup.
    b.Elemento("rllRetira").texto = c.ide.retira == cte::rtSim ? "SIM" : "NÃO";
    b.Elemento("rllDadosRetira").texto = c.ide.xDetRetira;

    TBanda& f = Banda("rlb_Fluxo_Carga");
    f.Elemento("rlmFluxoOrigem").texto = c.compl_.fluxo.xOrig;
    std::string passagens;
    for (int i = 0; i < c.compl_.fluxo.pass.Count(); ++i) AcrescentarLinha(passagens, c.compl_.fluxo.pass[i].xPass);
    f.Elemento("rlmFluxoPassagem").texto = passagens;
    f.Elemento("rlmFluxoDestino").texto = c.compl_.fluxo.xDest;
    // Measures the passage list after its text is set, as the height depends on it. A needed
    // height of 12 gives 29 + 12 + 3 = 44, the minimum; one of 45 gives 77. The sum starts from
    // constants and not from the current height, so a short list after a long one shrinks the band
    // again.
    const double altura = std::max(44.0, 29 + f.Elemento("rlmFluxoPassagem").AlturaNecessaria() + 3);
    f.altura = altura;
    // Frame and separators don't follow the band by themselves here; without these three calls
    // they would stop at their former height.
    f.Elemento("shpFluxo").area.setHeight(altura);
    f.Elemento("rlsFluxo1").area.setBottom(altura);
    f.Elemento("rlsFluxo2").area.setBottom(altura);
  }

  // Waterway.
  {
    TBanda& b = Banda("rlb_13_ModAquaviario");
    const cte::TAquav& a = c.infCTeNorm.aquav;
    b.Elemento("rllBaseAFRMM").texto = Dinheiro(a.vPrest);
    b.Elemento("rllValorAFRMM").texto = Dinheiro(a.vAFRMM);
    b.Elemento("rllPortoEmbarque").texto = a.prtEmb;
    b.Elemento("rllPortoDestino").texto = a.prtDest;
    b.Elemento("rllNavio").texto = a.xNavio;
    b.Elemento("rllViagem").texto = a.nViag;
    b.Elemento("rllIrin").texto = a.irin;
    // Any navigation type other than tnCabotagem prints as INTERIOR.
    b.Elemento("rllTipoNavegacao").texto = a.tpNav == dfe::tnCabotagem ? "CABOTAGEM" : "INTERIOR";
    // Indexed by the value of a.direc, so the order must match that enumeration and drOeste must
    // be 3, the last index. The test below turns larger values into a blank instead of reading
    // past the table.
    static const char* const kDirecao[] = {"NORTE", "LESTE", "SUL", "OESTE"};
    b.Elemento("rllDirecao").texto = a.direc <= cte::drOeste ? kDirecao[a.direc] : "";
    std::string balsas;
    for (int i = 0; i < a.balsa.Count(); ++i) balsas = Juntar({balsas, a.balsa[i].xBalsa}, "/");
    b.Elemento("rllBalsas").texto = balsas;
  }
}

}  // namespace print
