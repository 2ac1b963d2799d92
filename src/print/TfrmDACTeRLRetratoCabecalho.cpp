// Header and receipt stubs of the A4 DACTE.
#include <QFileInfo>

#include "cte/model/ConversaoCTe.h"
#include "cte/model/TCTe.h"
#include "dfe/codes/ConversaoLegada.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/util/Datas.h"
#include "dfe/util/Numeros.h"
#include "dfe/util/Utf8.h"
#include "platform/fiscal/FormatadorDocumento.h"
#include "platform/report/TBanda.h"
#include "print/TDFeReportLayout.h"
#include "print/TZORoCTeDACTeRL.h"
#include "print/ElementosDACTe.h"
#include "print/TfrmDACTeRLRetrato.h"
#include "print/core/IComponenteCTe.h"

namespace print {

using namespace platform::report;

namespace {

// All horizontal positions are in report units across the 742-unit band. The Montar methods create
// the named elements of each band, mostly with empty texts. The Preparar methods look them up by
// name and fill, resize, show or hide them for the document in fpCTe, so a band must be built
// before it is prepared and a renamed element has to change on both sides. PrepararCabecalho
// drives the per-document work, from the header fields to the choice and position of the receipt
// stub.
constexpr double L = TfrmDACTeRLRetrato::LarguraBanda;
// Right column of the header and the QR code's place in it.
constexpr double XDir = 316;
// Leaves 742 - 644 = 98 units for the QR code's cell, and 644 - 316 = 328 for the key and protocol
// rows beside it.
constexpr double XQr = 644;
// The QR code's cell runs from the top of the key row to the foot of the protocol row,
// so the symbol and its clear zone reach the 25 mm square phones read without zoom.
constexpr double TopoQr = 84;
// 84 + 100 = 184, so the cell ends exactly at the foot of the header. Change it together with
// TopoQr and AlturaCabecalho.
constexpr double AlturaQr = 100;
// Height of the header, and of the strip under it that marks every page of a document
// without fiscal value: a loose sheet, or the first one when its observations moved on,
// still says so.
constexpr double AlturaCabecalho = 184;
// Added to the band only when there is a marking, so the header is 184 units high without it and
// 200 with it.
constexpr double AlturaMarca = 16;

// Shared by the three stubs, each of which sets it in a memo of its own width and font size.
const char* const kDeclaracao =
    "DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO EM PERFEITO ESTADO PELO QUE DOU POR CUMPRIDO O PRESENTE "
    "CONTRATO DE TRANSPORTE";
const char* const kTextoAereo =
    "O Transporte coberto por este conhecimento se rege pelo código Brasileiro de Aeronáutica (Lei 7.565 de "
    "19/12/1986), especificamente pelas regras relativas a responsabilidade Civil prevista nos artigos 193, 241, 244, "
    "262 e 264, de cujo teor o Expedidor / Remetente declara concordar e ter plena ciência. O Expedidor / Remetente "
    "aceita como corretas todas as especificações impressas, manuscritas, datilografadas ou carimbadas neste "
    "conhecimento, certificando que os artigos perigosos descritos pela regulamentação da I.C.A.O. foram devidamente "
    "informados e acondicionados para transporte Aéreo.";
// Blank date and time, left on the printed stub to be filled in by hand.
const char* const kBrancoDataHora = "__/__/__    __:__";

TFonte Legenda() { return TFonte::Arial(5.5, true); }

// The access-key barcode keeps ten modules of quiet zone on each side inside its cell:
// beside the QR code, or across the 427-unit area without it.
QRectF AreaBarras(bool comQr) {
  // With the QR code the bars get 644 - 316 - 24 = 304 units, from 328 to 632, which leaves 12 on
  // each side of the cell. Without it they run from 332 to 727, 16 units inside the 427-unit area.
  return comQr ? QRectF(XDir + 12, 87, XQr - XDir - 24, 28) : QRectF(XDir + 16, 87, 395, 28);
}

void Caixa(TBanda& b, const std::string& nome, QRectF r) { b.Adicionar(TElemento::Retangulo(nome, r, 0.75)); }

// A framed cell with its caption at the top-left.
void Celula(TBanda& b, const std::string& nome, QRectF r, const std::string& legenda) {
  // The name becomes a pair, "shp" for the frame and "rllTitulo" for the caption. The preparation
  // relies on that pattern: "Suframa" is later hidden through shpSuframa and rllTituloSuframa.
  Caixa(b, "shp" + nome, r);
  b.Adicionar(TElemento::Rotulo("rllTitulo" + nome, QRectF(r.left() + 2, r.top() + 1, r.width() - 4, 8), legenda,
                                Legenda()));
}

// Creates the label without text; the preparation finds it by name and fills it. The reference
// returned is to the element inside the band.
TElemento& Valor(TBanda& b, const std::string& nome, QRectF r, TFonte f = TFonte::Arial(7.5, true),
                 TAlinhamento a = TAlinhamento::Centro) {
  return b.Adicionar(TElemento::Rotulo(nome, r, "", f, a));
}

}  // namespace

void TfrmDACTeRLRetrato::MontarDivisaoRecibo() {
  // A single dashed line, 6 units below the top of its own band. Being a separate band, it can be
  // placed before or after the stubs by PosicionarRecibo.
  Banda("rlb_DivisaoRecibo")
      .Adicionar(TElemento::Linha("rllDivisao", QPointF(0, 6), QPointF(L, 6), 0.75, Qt::DashLine));
}

void TfrmDACTeRLRetrato::MontarRecibo() {
  // The stub is 72 units high: 16 for the sentence and two rows of 28. The signing area takes the
  // left 620 units and the document's model, number and series the remaining 122.
  TBanda& b = Banda("rlb_01_Recibo");
  Caixa(b, "shpRecibo", QRectF(0, 0, L, 72));
  b.Adicionar(TElemento::Memo("rllDeclaracao", QRectF(3, 3, 614, 12), kDeclaracao, TFonte::Arial(5.5, true)));
  Celula(b, "Nome", QRectF(0, 16, 310, 28), "NOME");
  Celula(b, "Assinatura", QRectF(310, 16, 310, 28), "ASSINATURA / CARIMBO");
  Celula(b, "RG", QRectF(0, 44, 310, 28), "RG");
  Celula(b, "Chegada", QRectF(310, 44, 155, 28), "CHEGADA DATA/HORA");
  Celula(b, "Saida", QRectF(465, 44, 155, 28), "SAÍDA DATA/HORA");
  // Sits in the lower part of its cell, at 56 of the 44 to 72 range, clear of the caption above
  // it.
  b.Adicionar(TElemento::Rotulo("rllChegada", QRectF(310, 56, 155, 12), kBrancoDataHora, TFonte::Arial(7),
                                TAlinhamento::Centro));
  b.Adicionar(TElemento::Rotulo("rllSaida", QRectF(465, 56, 155, 12), kBrancoDataHora, TFonte::Arial(7),
                                TAlinhamento::Centro));
  Caixa(b, "shpDocRecibo", QRectF(620, 0, L - 620, 72));
  Valor(b, "rllModeloRecibo", QRectF(620, 6, L - 620, 14), TFonte::Arial(10, true));
  Valor(b, "rllNumeroRecibo", QRectF(620, 26, L - 620, 14), TFonte::Arial(8, true));
  Valor(b, "rllSerieRecibo", QRectF(620, 46, L - 620, 14), TFonte::Arial(8, true));
}

void TfrmDACTeRLRetrato::MontarReciboBarra() {
  // Built in its compact form, 65 units high. PrepararRecibos recomputes the heights for each
  // document, so a change to the vertical measures here has to be repeated there.
  TBanda& b = Banda("rlb_01_ReciboBarra");
  Caixa(b, "shpReciboBarra", QRectF(0, 0, L, 65));
  b.Adicionar(TElemento::Memo("rllDeclaracaoBarra", QRectF(3, 2, 434, 22), kDeclaracao, TFonte::Arial(6, true)));
  // The summary occupies 25 to 45 and would overlap the two cells that start at 30. It therefore
  // starts hidden, and PrepararRecibos moves those cells down to 45 when it shows it.
  TElemento resumo = TElemento::Memo("rllResumoBarra", QRectF(3, 25, 434, 20), "", TFonte::Arial(5.5));
  resumo.visivel = false;
  b.Adicionar(std::move(resumo));
  Celula(b, "Recebimento", QRectF(0, 30, 150, 35), "DATA DE RECEBIMENTO");
  Celula(b, "Recebedor", QRectF(150, 30, 290, 35), "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR");
  Caixa(b, "shpDocBarra", QRectF(440, 0, L - 440, 65));
  b.Adicionar(TElemento::Rotulo("rllCTeBarra", QRectF(446, 3, 60, 12), "CT-e", TFonte::Arial(8, true)));
  Valor(b, "rllNumeroBarra", QRectF(500, 3, 130, 12), TFonte::Arial(8, true));
  Valor(b, "rllSerieBarra", QRectF(630, 3, 108, 12), TFonte::Arial(8, true));
  b.Adicionar(TElemento::Code128("rlbBarraRecibo", QRectF(452, 20, 278, 40), ""));
}

void TfrmDACTeRLRetrato::MontarReciboAereo() {
  // A fixed form: sentence, two signing columns of 371 units and the legal text. It has no value
  // that depends on the document, so the preparation only has to order the band and switch it off
  // when needed.
  TBanda& b = Banda("rlb_01_Recibo_Aereo");
  Caixa(b, "shpReciboAereo", QRectF(0, 0, L, 116));
  b.Adicionar(TElemento::Memo("rllDeclaracaoAereo", QRectF(3, 2, L - 6, 12), kDeclaracao, TFonte::Arial(6, true)));
  const char* colunas[] = {"EXPEDIDOR / REMETENTE", "DESTINATÁRIO / RECEBEDOR"};
  for (int i = 0; i < 2; ++i) {
    const double x = i * L / 2;
    // The column number goes into the element names, which keeps them unique within the band.
    const std::string n = std::to_string(i + 1);
    Caixa(b, "shpColunaAereo" + n, QRectF(x, 14, L / 2, 50));
    b.Adicionar(TElemento::Rotulo("rllColunaAereo" + n, QRectF(x + 2, 15, L / 2 - 4, 9), colunas[i], TFonte::Arial(6, true),
                                  TAlinhamento::Centro));
    const char* campos[] = {"NOME", "RG", "DATA / HORA", "ASSINATURA"};
    // Places the four captions two by two: k % 2 picks the half of the column and k / 2 the row.
    // For the second column and k = 3, x = 371 + 4 + 185.5 = 560.5 and y = 26 + 18 = 44, under the
    // name rllCampoAereo23.
    for (int k = 0; k < 4; ++k)
      b.Adicionar(TElemento::Rotulo("rllCampoAereo" + n + std::to_string(k), QRectF(x + 4 + (k % 2) * (L / 4), 26 + (k / 2) * 18, 120, 9),
                                    std::string(campos[k]) + ":", Legenda()));
  }
  b.Adicionar(TElemento::Memo("rllTextoAereo", QRectF(3, 66, L - 6, 48), kTextoAereo, TFonte::Arial(5.5),
                              false, TAlinhamento::Justificado));
}

void TfrmDACTeRLRetrato::MontarCabecalho() {
  // The left block, up to 316, stacks the issuer (0 to 112), types (112 to 136), taker and payment
  // (136 to 162) and SUFRAMA (162 to 184). The right block stacks title, modal, identification,
  // key and protocol down to the same 184. Moving one row means moving those below it and the
  // fixed areas the preparation restores.
  TBanda& b = Banda("rlb_02_Cabecalho");
  // Issuer block.
  Caixa(b, "shpEmitente", QRectF(0, 0, XDir, 112));
  b.Adicionar(TElemento::Imagem("imgLogo", QRectF(2, 4, 90, 90), TAjusteImagem::Proporcional));
  b.Adicionar(TElemento::Memo("rllRazaoSocial", QRectF(96, 4, 216, 26), "", TFonte::Times(9, true), false,
                              TAlinhamento::Centro));
  b.Adicionar(TElemento::Memo("rlmDadosEmitente", QRectF(96, 30, 216, 80), "", TFonte::Arial(6.5), false,
                              TAlinhamento::Centro));
  Celula(b, "TipoCTe", QRectF(0, 112, XDir / 2, 24), "TIPO DO CT-E");
  Celula(b, "TipoServico", QRectF(XDir / 2, 112, XDir / 2, 24), "TIPO DO SERVIÇO");
  Valor(b, "rllTipoCte", QRectF(0, 122, XDir / 2, 12));
  Valor(b, "rllTipoServico", QRectF(XDir / 2, 122, XDir / 2, 12));
  // Frame and caption are added separately here because these captions are memos whose text and
  // width change with the layout version and model in PrepararCamposCabecalho.
  Caixa(b, "shpTomador", QRectF(0, 136, XDir / 2, 26));
  Caixa(b, "shpFormaPagamento", QRectF(XDir / 2, 136, XDir / 2, 26));
  b.Adicionar(TElemento::Memo("rllTituloTomador", QRectF(2, 137, XDir / 2 - 4, 8), "TOMADOR DO SERVIÇO", Legenda()));
  b.Adicionar(TElemento::Memo("rllTituloFormaPagamento", QRectF(XDir / 2 + 2, 137, XDir / 2 - 4, 8),
                              "FORMA DE PAGAMENTO", Legenda()));
  b.Adicionar(TElemento::Memo("rllTomadorServico", QRectF(2, 146, XDir / 2 - 4, 15), "", TFonte::Arial(7, true), false,
                              TAlinhamento::Centro));
  b.Adicionar(TElemento::Memo("rllFormaPagamento", QRectF(XDir / 2 + 2, 145, XDir / 2 - 4, 16), "",
                              TFonte::Arial(6, true), false, TAlinhamento::Centro));
  Celula(b, "Suframa", QRectF(0, 162, XDir, 22), "INSC. SUFRAMA DO DESTINATÁRIO");
  Valor(b, "rllInscSuframa", QRectF(0, 171, XDir, 12));
  // Placed at 185, below the 184 units of the normal header, so it has room only after
  // PrepararMarcaPagina has raised the band's height. It stays hidden until then.
  TElemento marca = TElemento::Rotulo("rllMarcaPagina", QRectF(0, AlturaCabecalho + 1, L, AlturaMarca - 2), "",
                                      TFonte::Arial(10, true), TAlinhamento::Centro);
  marca.vertical = TAlinhamentoVertical::Meio;
  marca.cor = QColor(150, 150, 150);
  marca.visivel = false;
  b.Adicionar(std::move(marca));

  // Title, modal and identification.
  const double W = L - XDir;
  Caixa(b, "shpTitulo", QRectF(XDir, 0, W, 40));
  Valor(b, "rllTituloDACTe", QRectF(XDir, 2, W, 18), TFonte::Times(13, true));
  b.Adicionar(TElemento::Memo("rllSubtituloDACTe", QRectF(XDir + 4, 20, W - 8, 19), "", TFonte::Arial(6.5), false,
                              TAlinhamento::Centro));
  Celula(b, "Modal", QRectF(XDir, 40, W, 20), "MODAL");
  Valor(b, "rllModal", QRectF(XDir, 45, W, 14), TFonte::Arial(9, true));
  struct Id {
    const char* nome;
    const char* legenda;
    double x, w;
  } ids[] = {{"Modelo", "MODELO", 0, 40},
             {"Serie", "SÉRIE", 40, 40},
             {"Numero", "NÚMERO", 80, 78},
             {"Pagina", "FOLHA", 158, 50},
             {"Emissao", "DATA E HORA DE EMISSÃO", 208, W - 208}};
  // The offsets and widths tile the right block without gaps: 40 + 40 + 78 + 50 = 208, and the
  // issue date takes the other 426 - 208 = 218.
  for (const auto& id : ids) {
    Caixa(b, std::string("shp") + id.nome, QRectF(XDir + id.x, 60, id.w, 24));
    b.Adicionar(TElemento::Rotulo(std::string("rllTitulo") + id.nome, QRectF(XDir + id.x, 61, id.w, 8), id.legenda,
                                  Legenda(), TAlinhamento::Centro));
    Valor(b, std::string("rll") + id.nome, QRectF(XDir + id.x, 70, id.w, 12));
  }
  // The sheet cell is a page-number element with a pattern, not a fixed text, so the preparation
  // must leave it alone.
  b.Elemento("rllPagina").conteudo = TConteudo::NumeroPagina;
  b.Elemento("rllPagina").texto = "%1/%2";

  // Barcode, key, authenticity lines and QR code.
  Caixa(b, "shpChave", QRectF(XDir, 84, XQr - XDir, 76));
  b.Adicionar(TElemento::Code128("rlbCodigoBarras", AreaBarras(true), ""));
  b.Adicionar(TElemento::Linha("rlsLinhaChave1", QPointF(XDir, 117), QPointF(XQr, 117), 0.75));
  b.Adicionar(TElemento::Rotulo("rllTituloChave", QRectF(XDir + 2, 118, XQr - XDir - 4, 8), "Chave de acesso",
                                Legenda()));
  Valor(b, "rllChave", QRectF(XDir, 126, XQr - XDir, 12), TFonte::Arial(8, true));
  b.Adicionar(TElemento::Linha("rlsLinhaChave2", QPointF(XDir, 139), QPointF(XQr, 139), 0.75));
  // Shares the space from 139 to 160 with the contingency barcode below. PrepararProtocolo shows
  // the consultation text or that barcode, not both.
  b.Adicionar(TElemento::Memo("rllConsulta", QRectF(XDir, 140, XQr - XDir, 19), "", TFonte::Arial(5.5), false,
                              TAlinhamento::Centro));
  TElemento contingencia = TElemento::Code128("rlbCodigoBarrasFS", QRectF(XDir + 24, 141, XQr - XDir - 48, 17), "");
  contingencia.visivel = false;
  b.Adicionar(std::move(contingencia));
  Caixa(b, "shpQRCode", QRectF(XQr, TopoQr, L - XQr, AlturaQr));
  b.Adicionar(TElemento::Linha("rlsLinhaQRCode", QPointF(XQr, TopoQr), QPointF(XQr, TopoQr + AlturaQr), 0.75));
  // Inside the frame lines, 2 mm of white all round between them and the modules.
  TElemento qr = TElemento::QRCode("imgQRCode", QRectF(XQr + 1, TopoQr + 1, L - XQr - 2, AlturaQr - 2), "");
  qr.zonaClara = MmParaUnidades(2);
  b.Adicionar(std::move(qr));

  // Protocol, beside the QR code.
  Caixa(b, "shpProtocolo", QRectF(XDir, 160, XQr - XDir, 24));
  b.Adicionar(TElemento::Rotulo("rllTituloProtocolo", QRectF(XDir + 2, 161, XQr - XDir - 4, 8), "", Legenda()));
  Valor(b, "rllProtocolo", QRectF(XDir, 170, XQr - XDir, 12), TFonte::Arial(8, true));
}

// Runs once per document and needs fpCTe set. The same elements can serve document after document,
// so what depends on the document is written in both directions, shown as well as hidden and
// widened as well as narrowed. A new conditional change needs its opposite branch too.
void TfrmDACTeRLRetrato::PrepararCabecalho() {
  cte::TCTe& c = *fpCTe;
  TBanda& b = Banda("rlb_02_Cabecalho");
  // The bare key, without the prefix of the Id attribute, feeds the barcode; the same value
  // formatted is the readable key line.
  const std::string chave = dfe::ChaveAcessoSemPrefixo(c.infCTe.Id);
  const std::string numero = NumeroFormatado(c.ide.nCT);

  // QR code, or a wider barcode area without it.
  TElemento& qr = b.Elemento("imgQRCode");
  qr.texto = c.infCTeSupl.qrCodCTe;
  // Blanks alone count as no QR code, and the symbol, its frame and its line are then hidden
  // together.
  const bool comQr = !dfe::utf8::Aparar(c.infCTeSupl.qrCodCTe).empty();
  qr.visivel = comQr;
  const double fim = comQr ? XQr : XDir + 427;
  b.Elemento("rlsLinhaQRCode").visivel = comQr;
  b.Elemento("shpQRCode").visivel = comQr;
  // Without the QR code the key and protocol frames take the whole width again.
  const double direita = comQr ? XQr : L;
  // setRight moves only the right edge and keeps the left one, so the frames grow from 644 to 742
  // and shrink back for the next document that has a QR code.
  b.Elemento("shpChave").area.setRight(direita);
  b.Elemento("shpProtocolo").area.setRight(direita);
  b.Elemento("rllTituloProtocolo").area.setRight(direita - 2);
  b.Elemento("rllProtocolo").area.setRight(direita);
  b.Elemento("rlbCodigoBarras").area = AreaBarras(comQr);
  for (const char* nome : {"rlsLinhaChave1", "rlsLinhaChave2"}) {
    TElemento& linha = b.Elemento(nome);
    linha.area.setRight(fim);
  }
  for (const char* nome : {"rllChave", "rllConsulta"}) {
    TElemento& e = b.Elemento(nome);
    e.area.setWidth(comQr ? XQr - XDir : 419);
    if (!comQr) e.area.moveLeft(XDir + 4);
  }

  b.Elemento("rllSerie").texto = std::to_string(c.ide.serie);
  b.Elemento("rllNumero").texto = numero;
  b.Elemento("rlbCodigoBarras").texto = chave;
  b.Elemento("rllModelo").texto = std::to_string(c.ide.modelo);
  b.Elemento("rllEmissao").texto = dfe::FormatarDataHora(c.ide.dhEmi);
  b.Elemento("rllChave").texto = dfe::FormatarChaveAcesso(chave);
  b.Elemento("rllModal").texto = dfe::DescricaoModal(c.ide.modal);
  b.Elemento("rllTipoCte").texto = cte::DescricaoTipoCTe(c.ide.tpCTe);
  b.Elemento("rllTipoServico").texto = cte::DescricaoTipoServico(c.ide.tpServ);
  // A CT-e OS has no recipient: its CFOP cell takes the recipient's SUFRAMA row.
  const bool os = c.ide.modelo == 67;
  b.Elemento("rllInscSuframa").texto = os ? std::string() : c.dest.ISUF;
  // Hiding the row for model 67 goes with PrepararCamposCabecalho, which from layout 3.00 on
  // stretches the CFOP cell over the same place. Showing both would overprint them.
  for (const char* n : {"shpSuframa", "rllTituloSuframa", "rllInscSuframa"}) b.Elemento(n).visivel = !os;
  if (c.ide.modelo == 67) {
    b.Elemento("rllTituloDACTe").texto = "DACTE OS";
    b.Elemento("rllSubtituloDACTe").texto =
        "Documento Auxiliar do Conhecimento de Transporte Eletrônico para Outros Serviços";
  } else {
    b.Elemento("rllTituloDACTe").texto = "DACTE";
    b.Elemento("rllSubtituloDACTe").texto = "Documento Auxiliar do Conhecimento de Transporte Eletrônico";
  }

  PrepararMarcaPagina();
  PrepararEmitente();
  PrepararCamposCabecalho();
  PrepararProtocolo();
  PrepararRecibos();
  PosicionarRecibo();
}

void TfrmDACTeRLRetrato::PrepararMarcaPagina() {
  TBanda& b = Banda("rlb_02_Cabecalho");
  // The marking text must already be composed when this runs. The height is assigned, not added
  // to, so repeated preparation does not make the header grow.
  const bool marca = !marcaPagina_.empty();
  TElemento& e = b.Elemento("rllMarcaPagina");
  e.visivel = marca;
  e.texto = marcaPagina_;
  b.altura = marca ? AlturaCabecalho + AlturaMarca : AlturaCabecalho;
}

void TfrmDACTeRLRetrato::PrepararEmitente() {
  cte::TCTe& c = *fpCTe;
  TBanda& b = Banda("rlb_02_Cabecalho");
  TElemento& logo = b.Elemento("imgLogo");
  // Puts back the normal place and fit, since the expanded logo further down changes them and
  // would otherwise carry over to the next document.
  logo.area = QRectF(2, 4, 90, 90);
  logo.ajuste = TAjusteImagem::Proporcional;
  const bool temLogo = TDFeReportLayout::CarregarLogo(logo.imagem, fpDACTe->Logo);
  logo.visivel = temLogo;
  TElemento& razao = b.Elemento("rllRazaoSocial");
  TElemento& dados = b.Elemento("rlmDadosEmitente");
  // With a logo the texts start at 96 and are 216 wide; without one they start at 4 and take 308,
  // both ending at 312.
  razao.area = temLogo ? QRectF(96, 4, 216, 26) : QRectF(4, 4, XDir - 8, 26);
  dados.area = temLogo ? QRectF(96, 30, 216, 80) : QRectF(4, 30, XDir - 8, 80);

  // Watermark picture behind the parties' data.
  TElemento& marca = Banda("rlb_03_DadosDACTe").Elemento("imgMarcaDagua");
  // Cleared first so that a picture from an earlier preparation cannot remain. It becomes visible
  // only if the path names an existing file and Qt can decode it.
  marca.imagem = QImage();
  marca.visivel = false;
  if (!fpDACTe->MarcadAgua.empty() && QFileInfo(QString::fromStdString(fpDACTe->MarcadAgua)).isFile()) {
    marca.visivel = marca.imagem.load(QString::fromStdString(fpDACTe->MarcadAgua));
  }

  // The expanded logo takes the place of the issuer's name and data, so both are hidden and the
  // rest of the method, which only composes those texts, is skipped.
  if (fpDACTe->ExpandeLogoMarca) {
    razao.visivel = false;
    dados.visivel = false;
    logo.area = QRectF(2, 3, 257, 100);
    TDFeReportLayout::AjustarLogo(logo, fpDACTe->ExpandeLogoMarcaConfig());
    return;
  }
  razao.visivel = true;
  dados.visivel = true;
  // The issuer's name (up to 60 characters) takes at most the two lines of its block:
  // beside a logo it gives up font size, down to 5 points, before a third line is cut.
  razao.texto = c.emit.xNome;
  // Restores 9 points, as the previous document may have left a reduced size.
  razao.fonte = TFonte::Times(9, true);
  // The limit is the height of two lines at 9 points, measured once before the font shrinks.
  // Measured inside the loop it would shrink with the font and a long name could never fit.
  const double duasLinhas = razao.fonte.AlturaTexto(QStringLiteral("A\nA"), razao.area.width(), razao.FlagsTexto());
  while (razao.fonte.tamanho > dacte::kFonteMinimaNome && razao.AlturaNecessaria() > duasLinhas) razao.fonte.tamanho -= 1;
  const auto& e = c.emit.enderEmit;
  std::string linhas;
  auto linha = [&linhas](const std::string& t) { dacte::AcrescentarLinha(linhas, t); };
  // A street number of "0" is treated as no number and passed on as empty.
  if (std::string rua = dacte::Juntar({e.xLgr, e.nro == "0" ? std::string() : e.nro}, ", "); !rua.empty()) linha(rua);
  if (!e.xCpl.empty()) linha(e.xCpl);
  if (!e.xBairro.empty()) linha(e.xBairro);
  // The "CEP: " label is added only when the formatted code has text, which avoids a label with
  // nothing after it.
  const std::string cep = platform::fiscal::FormatarCEP(std::int64_t{e.CEP});
  linha(dacte::Juntar({cep.empty() ? std::string() : "CEP: " + cep, e.xMun, e.UF}, " - "));
  linha("CNPJ: " + platform::fiscal::FormatarCNPJCPF(c.emit.CNPJ));
  linha("INSCRIÇÃO ESTADUAL: " + c.emit.IE);
  linha("TELEFONE: " + platform::fiscal::FormatarFone(e.fone));
  if (!dfe::utf8::Aparar(fpDACTe->Site).empty()) linha("SITE: " + fpDACTe->Site);
  if (!dfe::utf8::Aparar(fpDACTe->Email).empty()) linha("E-MAIL: " + fpDACTe->Email);
  dados.texto = linhas;
}

void TfrmDACTeRLRetrato::PrepararCamposCabecalho() {
  cte::TCTe& c = *fpCTe;
  TBanda& b = Banda("rlb_02_Cabecalho");
  TElemento& tituloTomador = b.Elemento("rllTituloTomador");
  TElemento& tituloForma = b.Elemento("rllTituloFormaPagamento");
  TElemento& tomador = b.Elemento("rllTomadorServico");
  TElemento& forma = b.Elemento("rllFormaPagamento");
  // The taker cell takes the whole row when the payment cell is emptied.
  tituloTomador.area.setWidth(XDir / 2 - 4);
  tomador.area = QRectF(2, 146, XDir / 2 - 4, 15);
  b.Elemento("shpTomador").area = QRectF(0, 136, XDir / 2, 26);
  b.Elemento("shpFormaPagamento").visivel = true;
  // From layout 3.00 on, this row no longer shows taker and payment form: a CT-e OS gets CFOP and
  // nature of the operation, other models the globalised CT-e indicator. Older layouts keep taker
  // and payment.
  if (c.infCTe.versao >= 3.0) {
    if (c.ide.modelo == 67) {
      tituloTomador.texto = "CÓDIGO FISCAL DE OPERAÇÕES E PRESTAÇÕES - NATUREZA DA OPERAÇÃO";
      tomador.texto = dfe::FormatarNumeroComMascara(c.ide.CFOP, "0000", ',', '.') + " - " + c.ide.natOp;
      tituloForma.texto.clear();
      forma.texto.clear();
      tituloTomador.area.setWidth(XDir - 4);
      // The nature of the operation (up to 60 characters) wraps in the taller cell.
      tomador.area = QRectF(2, 146, XDir - 4, AlturaCabecalho - 148);
      // 184 - 136 = 48 units high and 316 wide, covering the emptied payment cell and the SUFRAMA
      // row, which PrepararCabecalho hides for this model.
      b.Elemento("shpTomador").area = QRectF(0, 136, XDir, AlturaCabecalho - 136);
      b.Elemento("shpFormaPagamento").visivel = false;
    } else {
      tituloTomador.texto = "INDICADOR DO CT-E GLOBALIZADO";
      tituloForma.texto = "INFORMAÇÕES DO CT-E GLOBALIZADO";
      const bool sim = c.ide.indGlobalizado == dfe::tiSim;
      tomador.texto = sim ? "SIM" : "NÃO";
      const std::string& obs = c.infCTeNorm.infGlobalizado.xObs;
      // The globalised note is printed only when the indicator says yes; a note present without it
      // is left out.
      forma.texto = sim && !dfe::utf8::Aparar(obs).empty() ? obs : std::string();
    }
  } else {
    tituloTomador.texto = "TOMADOR DO SERVIÇO";
    tituloForma.texto = "FORMA DE PAGAMENTO";
    // The filled name in toma4 decides which group holds the taker; without it the code in toma03
    // is used.
    tomador.texto = cte::DescricaoTomador(!c.ide.toma4.xNome.empty() ? c.ide.toma4.toma : c.ide.toma03.Toma);
    forma.texto = cte::DescricaoFormaPagamento(c.ide.forPag);
  }
}

void TfrmDACTeRLRetrato::PrepararProtocolo() {
  cte::TCTe& c = *fpCTe;
  TBanda& b = Banda("rlb_02_Cabecalho");
  const int cStat = c.procCTe.cStat;
  const auto tpEmis = c.ide.tpEmis;
  // Statuses 100, 150, 101 and 110 count as decided: authorised, cancelled or denied.
  const bool situacaoFinal = AutorizadoUso(cStat) || cStat == 101 || cStat == 110;
  // DPEC takes the contingency form whatever the status. The other two take it only while
  // undecided: FS-DA with status 100 prints its protocol, FS-DA with status 0 prints the
  // contingency data.
  const bool contingencia =
      tpEmis == dfe::teDPEC || ((tpEmis == dfe::teContingencia || tpEmis == dfe::teFSDA) && !situacaoFinal);
  TElemento& consulta = b.Elemento("rllConsulta");
  TElemento& barrasFS = b.Elemento("rlbCodigoBarrasFS");
  TElemento& titulo = b.Elemento("rllTituloProtocolo");
  TElemento& valor = b.Elemento("rllProtocolo");
  if (contingencia) {
    std::string chaveFS;
    // The contingency key comes from the component attached to the report. Without one the key
    // stays empty and its barcode is hidden.
    if (IComponenteCTe* comp = fpDACTe->ComponenteCTe()) chaveFS = comp->GerarChaveContingencia(c);
    consulta.visivel = false;
    barrasFS.visivel = !chaveFS.empty();
    barrasFS.texto = chaveFS;
    titulo.texto = "DADOS DO CT-E";
    valor.texto = dfe::FormatarChaveAcesso(chaveFS);
    // Leaves before the protocol is composed, so the process-wide protocol text has no effect on a
    // contingency document.
    return;
  }
  // Normal emission and every other form (SVC, FS-DA or contingency already decided,
  // and the forms no rule names) show the authenticity lines and the protocol.
  consulta.visivel = true;
  consulta.texto =
      "Consulta de autenticidade no portal nacional do CT-e, no site da Sefaz\nAutorizadora, ou em "
      "http://www.cte.fazenda.gov.br";
  barrasFS.visivel = false;
  barrasFS.texto.clear();
  if (AutorizadoUso(cStat))
    titulo.texto = "PROTOCOLO DE AUTORIZAÇÃO DE USO";
  else if (cStat == 101)
    titulo.texto = "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO";
  else if (cStat == 110)
    titulo.texto = "PROTOCOLO DE DENEGAÇÃO DE USO";
  else
    titulo.texto = "N. PROTOCOLO";
  // The replacement text affects only the value; the caption above it still follows the document's
  // status.
  if (!ProtocoloCTe().empty()) {
    valor.texto = ProtocoloCTe();
  } else {
    valor.texto = c.procCTe.nProt + "   ";
    // A zero receipt date is left out, so a document without one shows just its protocol number.
    if (!c.procCTe.dhRecbto.IsZero()) valor.texto += dfe::FormatarDataHora(c.procCTe.dhRecbto);
  }
}

void TfrmDACTeRLRetrato::PrepararRecibos() {
  cte::TCTe& c = *fpCTe;
  const std::string numero = NumeroFormatado(c.ide.nCT);
  const std::string chave = dfe::ChaveAcessoSemPrefixo(c.infCTe.Id);

  // Cleared even when the summary is off, so the text of an earlier document is not left for the
  // stubs.
  ResumoCanhoto.clear();
  if (fpDACTe->ExibeResumoCanhoto) {
    std::string tomador = c.ide.toma4.xNome;
    // A named taker in toma4 wins. Otherwise the code in toma03 points to the party whose name is
    // copied, and any other code leaves the name empty.
    if (tomador.empty()) {
      switch (c.ide.toma03.Toma) {
        case cte::tmRemetente: tomador = c.rem.xNome; break;
        case cte::tmExpedidor: tomador = c.exped.xNome; break;
        case cte::tmRecebedor: tomador = c.receb.xNome; break;
        case cte::tmDestinatario: tomador = c.dest.xNome; break;
        default: break;
      }
    }
    ResumoCanhoto = "EMIT: " + c.emit.xNome + " - " + "EMISSÃO: " + dfe::FormatarData(c.ide.dhEmi) +
                    "  -  TOMADOR: " + tomador + " - VALOR A RECEBER: R$ " +
                    fpDACTe->FormatarValorUnitario(c.vPrest.vRec.ToDouble());
  }

  TBanda& r = Banda("rlb_01_Recibo");
  r.Elemento("rllModeloRecibo").texto = c.ide.modelo == 67 ? "CT-E OS" : "CT-E";
  r.Elemento("rllNumeroRecibo").texto = "N. " + numero;
  r.Elemento("rllSerieRecibo").texto = "SÉRIE: " + std::to_string(c.ide.serie);

  // Barcode stub: 20 higher with the summary, which takes a line under the sentence.
  TBanda& rb = Banda("rlb_01_ReciboBarra");
  const bool resumo = fpDACTe->ExibeResumoCanhoto;
  // The extra 20 units are split: 15 move the signing cells down and 5 make them taller. They go
  // from top 30 and height 35 to top 45 and height 85 - 30 - 15 = 40.
  const double d = resumo ? 15 : 0;
  rb.altura = resumo ? 85 : 65;
  rb.Elemento("shpReciboBarra").area.setHeight(rb.altura);
  rb.Elemento("shpDocBarra").area.setHeight(rb.altura);
  rb.Elemento("rllResumoBarra").visivel = resumo;
  rb.Elemento("rllResumoBarra").texto = ResumoCanhoto;
  for (const char* nome : {"shpRecebimento", "shpRecebedor"}) {
    TElemento& e = rb.Elemento(nome);
    // Computed from the base measures, not from the current top, so preparing again does not push
    // the cells further down. Left and width stay as built.
    e.area = QRectF(e.area.left(), 30 + d, e.area.width(), rb.altura - 30 - d);
  }
  rb.Elemento("rllTituloRecebimento").area.moveTop(31 + d);
  rb.Elemento("rllTituloRecebedor").area.moveTop(31 + d);
  rb.Elemento("rllNumeroBarra").texto = "Nº " + numero;
  rb.Elemento("rllSerieBarra").texto = "SÉRIE " + std::to_string(c.ide.serie);
  TElemento& barras = rb.Elemento("rlbBarraRecibo");
  barras.texto = chave;
  // The barcode starts at 20, so subtracting 25 leaves 5 units below it: 40 units high in the
  // compact stub and 60 with the summary.
  barras.area.setHeight(rb.altura - 25);
}

void TfrmDACTeRLRetrato::PosicionarRecibo() {
  const bool barra = fpDACTe->PosCanhotoLayout == dfe::prlBarra;
  // Exactly one of these two stubs is enabled. The air stub is only ever switched off here, in the
  // barcode layout; otherwise it keeps the state it already had.
  Banda("rlb_01_ReciboBarra").habilitada = barra;
  Banda("rlb_01_Recibo").habilitada = !barra;
  if (barra) Banda("rlb_01_Recibo_Aereo").habilitada = false;

  // Design order: cutting line, barcode stub, stub, air stub.
  RLCTe.MoverBanda("rlb_DivisaoRecibo", "");
  // Each band is anchored to the one placed just before it, so these moves must keep their order.
  // They run every time because the header position below moves the cutting line to the end, and
  // that would otherwise persist.
  RLCTe.MoverBanda("rlb_01_ReciboBarra", "rlb_DivisaoRecibo");
  RLCTe.MoverBanda("rlb_01_Recibo", "rlb_01_ReciboBarra");
  RLCTe.MoverBanda("rlb_01_Recibo_Aereo", "rlb_01_Recibo");
  const char* bandas[] = {"rlb_DivisaoRecibo", "rlb_01_ReciboBarra", "rlb_01_Recibo", "rlb_01_Recibo_Aereo"};
  TTipoBanda tipo = TTipoBanda::CabecalhoPagina;
  switch (fpDACTe->PosCanhoto) {
    case dfe::prCabecalho:
      // Stub first, the cutting line right below it.
      RLCTe.MoverBanda("rlb_DivisaoRecibo", "rlb_01_Recibo_Aereo");
      break;
    case dfe::prRodape:
      // Page footer: the cutting line first, the stub below it at the bottom.
      tipo = TTipoBanda::RodapePagina;
      break;
    case dfe::prEsquerda: break;
  }
  // All four bands get the same type, including the disabled ones, so line and stub stay together.
  // Page header is assigned again when the stub is not in the footer, which undoes an earlier
  // footer setting.
  for (const char* nome : bandas) Banda(nome).tipo = tipo;
}

}  // namespace print
