// Data bands of the A4 DACTE: route and parties, the service of the CT-e OS, cargo and
// quantities, values and taxes, complemented, annulled and replaced documents,
// dangerous goods, new vehicles, trip insurance and the remarks.
#include <algorithm>
#include <cmath>
#include <limits>

#include "cte/model/ConversaoCTe.h"
#include "cte/model/TCTe.h"
#include "dfe/codes/ConversaoLegada.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/util/Numeros.h"
#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"
#include "platform/fiscal/FormatadorDocumento.h"
#include "print/ElementosDACTe.h"
#include "print/TZORoCTeDACTeRL.h"
#include "print/TfrmDACTeRLRetrato.h"

namespace print {

using namespace platform::report;
using namespace print::dacte;

namespace {

// Shared horizontal measures: L is the full band width and M its half. Frames and titles span L,
// and the two complemented-key columns meet at M, so a change of band width moves them together.
// Many other columns in this file use fixed coordinates instead and would need changing by hand.
constexpr double L = TfrmDACTeRLRetrato::LarguraBanda;
constexpr double M = L / 2;


// A column of one line per item under its caption, growing with its band. Lines keep a
// fixed pitch and never wrap, so the items of neighbouring columns stay side by side; a
// line wider than its column is cut at its edge.
TElemento& Coluna(TBanda& b, const std::string& nome, QRectF r, const std::string& legenda,
                  TAlinhamento a = TAlinhamento::Esquerda) {
  // The caption sits 9 units above the column and is 8 high, which leaves a gap of 1. A column at
  // y 22 thus has its caption at y 13, just under an 11-unit title bar. The names "rllTitulo" +
  // nome and "rlm" + nome are the keys by which the preparation methods find both elements later.
  Legendar(b, "rllTitulo" + nome, QRectF(r.left(), r.top() - 9, r.width(), 8), legenda, a);
  TElemento& m = b.Adicionar(TElemento::Memo("rlm" + nome, r, "", FonteValor(), true, a));
  m.entrelinha = 9;
  return m;
}

// A tax situation's text whole in its cell: it wraps, and its font goes down half a
// point at a time (not below the names' smallest) while its lines need more than the
// cell; the longest text ("90 - ICMS DEVIDO A UF DE ORIGEM DA PRESTACAO, QUANDO
// DIFERENTE DA UF DO EMITENTE") takes two lines.
void SituacaoTributariaInteira(TElemento& e, const std::string& texto) {
  // Text and font must be set before the loop, because the needed height is measured from them.
  e.texto = texto;
  // Starting again from the full value font keeps a size reduced for an earlier text from carrying
  // over when the cell is filled again.
  e.fonte = FonteValor();
  while (e.fonte.tamanho > kFonteMinimaNome && e.AlturaNecessaria() > e.area.height()) e.fonte.tamanho -= 0.5;
}

// Design heights of the bands that keep empty room, and what the remarks keep at least
// when a page needs that room: two lines under their captions, where the tax
// authority may write.
constexpr double AlturaPerigosos = 83;
constexpr double AlturaExcEmitente = 69;
constexpr double AlturaExcEmitenteCompacta = 40;

// The dangerous goods' frame and column lines follow the band's height.
void DimensionarPerigosos(TBanda& p, double minimo) {
  // Only the ONU column is measured: each item gives one unwrapped line per column, so it stands
  // for all five. The columns start at y 22 and 4 units stay below them. With the 83-unit minimum
  // the band therefore grows once the column needs more than 57; with a minimum of 0 it shrinks to
  // its text.
  p.altura = std::max(minimo, 22 + p.Elemento("rlmNroONU").AlturaNecessaria() + 4);
  p.Elemento("shpPerigosos").area.setHeight(p.altura);
  for (const char* n : {"rlsPerigososNomeApropriado", "rlsPerigososClasseRisco", "rlsPerigososGrupoEmbalagem",
                        "rlsPerigososQtdeTotal"})
    p.Elemento(n).area.setBottom(p.altura);
}

// The remarks' frame: as high as the taller text and 20, at least 'minimo'.
void DimensionarExcEmitente(TBanda& b, double minimo) {
  const TElemento& e = b.Elemento("rlmObsExcEmitente");
  const TElemento& f = b.Elemento("rlmObsFisco");
  double altura = minimo;
  if (!e.texto.empty() || !f.texto.empty()) {
    // An empty side counts as zero rather than being measured, so it cannot decide the height. The
    // text starts at y 11, so adding 20 leaves 9 units under it. With a minimum of 69 the band
    // grows only when a text needs more than 49, and with the compact 40 when it needs more than
    // 20.
    const double texto =
        std::max(e.texto.empty() ? 0.0 : e.AlturaNecessaria(), f.texto.empty() ? 0.0 : f.AlturaNecessaria());
    altura = std::max(altura, texto + 20);
  }
  // Band, frame and dividing line take the same height; changing one alone would leave the box
  // open or running over the next band.
  b.altura = altura;
  b.Elemento("shpExcEmitente").area.setHeight(altura);
  b.Elemento("rlsFisco").area.setBottom(altura);
}

}  // namespace

// Creates every element the band can need, for both layouts. The quantity columns and their lines
// have no real place yet: PrepararCarga sets it from the layout version, along with the height and
// the visibility of the insurance part.
void TfrmDACTeRLRetrato::MontarDadosNotaFiscal() {
  TBanda& b = Banda("rlb_04_DadosNotaFiscal");
  b.Adicionar(TElemento::Retangulo("shpNotaFiscal", QRectF(0, 0, L, 90), 0.75));
  const char* colunas[][2] = {{"PesoBruto", "PESO BRUTO (Kg)"},
                              {"PesoBase", "PESO BASE CÁLC. (Kg)"},
                              {"PesoAferido", "PESO AFERIDO (Kg)"},
                              {"Cubagem", "CUBAGEM (M3)"},
                              {"Volumes", "QTDE. VOLUMES (Unid)"}};
  // All five columns are created on the same spot, so they would overlap if the band were printed
  // before PrepararCarga has moved them.
  for (const auto& c : colunas) Coluna(b, c[0], QRectF(0, 11, 100, 10), c[1]);
  for (int i = 0; i < 4; ++i) Linha(b, "rlsQtd" + std::to_string(i), QPointF(0, 0), QPointF(0, 90));
  const char* seguro[][2] = {{"Seguradora", "NOME DA SEGURADORA"},
                             {"Responsavel", "RESPONSÁVEL"},
                             {"Apolice", "NÚMERO DA APÓLICE"},
                             {"Averbacao", "NÚMERO DA AVERBAÇÃO"}};
  // The insurance columns keep these places, to the right of the line at x 375; the preparation
  // only fills, shows or hides them.
  const double xs[] = {380, 482, 560, 650}, ws[] = {100, 76, 88, 90};
  for (int i = 0; i < 4; ++i) Coluna(b, seguro[i][0], QRectF(xs[i], 11, ws[i], 10), seguro[i][1]);
  Linha(b, "rlsSeguro", QPointF(375, 0), QPointF(375, 90));
}

// Two equal columns for the keys, filled by PrepararComplemento. Both carry the same caption
// because the keys alternate between them.
void TfrmDACTeRLRetrato::MontarComplemento() {
  TBanda& b = Banda("rlb_05_Complemento");
  Caixa(b, "shpComplemento", QRectF(0, 0, L, 81));
  Titulo(b, "rllTituloComplemento", QRectF(0, 0, L, 11), "CT-e COMPLEMENTADO");
  Coluna(b, "ComplementadoEsq", QRectF(3, 22, M - 6, 55), "CHAVE DO CT-E COMPLEMENTADO");
  Coluna(b, "ComplementadoDir", QRectF(M + 3, 22, M - 6, 55), "CHAVE DO CT-E COMPLEMENTADO");
  Linha(b, "rlsComplemento", QPointF(M, 11), QPointF(M, 81));
}

// Builds the five columns at their design height. PrepararPerigososEVeiculos fills them and then
// resizes the frame and lines, which it finds by the names given here.
void TfrmDACTeRLRetrato::MontarProdutosPerigosos() {
  TBanda& b = Banda("rlb_06_ProdutosPerigosos");
  Caixa(b, "shpPerigosos", QRectF(0, 0, L, 83));
  Titulo(b, "rllTituloPerigosos", QRectF(0, 0, L, 11), "INFORMAÇÕES SOBRE OS ARTIGOS PERIGOSOS");
  const char* colunas[][2] = {{"NroONU", "NRO. ONU"},
                              {"NomeApropriado", "NOME APROPRIADO"},
                              {"ClasseRisco", "CLASSE/SUBCLASSE E RISCO SUBSIDIÁRIO"},
                              {"GrupoEmbalagem", "GRUPO DE EMBALAGEM"},
                              {"QtdeTotal", "QTDE TOTAL PRODUTO"}};
  // Six edges bound five columns, and each column is inset 3 units on both sides. The second runs
  // from 70 to 330, so its text starts at 73 and is 254 wide. The last edge is the right side of
  // the last column.
  const double xs[] = {0, 70, 330, 510, 610, 742};
  for (int i = 0; i < 5; ++i) {
    Coluna(b, colunas[i][0], QRectF(xs[i] + 3, 22, xs[i + 1] - xs[i] - 6, 55), colunas[i][1]);
    // No line is drawn for the first column, since the frame already closes it on the left.
    // DimensionarPerigosos lists the other four by name and must be kept in step with this table.
    if (i > 0) Linha(b, std::string("rlsPerigosos") + colunas[i][0], QPointF(xs[i], 11), QPointF(xs[i], 83));
  }
  // With no minimum, compacting gives up the empty design room and keeps just the height the items
  // need.
  b.compactar = [](TBanda& p) { DimensionarPerigosos(p, 0); };
}

void TfrmDACTeRLRetrato::MontarPrestacaoServicoOS() {
  TBanda& b = Banda("rlb_CTeOS_PrestacaoServico");
  b.cresce = true;
  Caixa(b, "shpPrestacaoOS", QRectF(0, 0, L, 77));
  Titulo(b, "rllTituloPrestacaoOS", QRectF(0, 0, L, 11), "INFORMAÇÕES DA PRESTAÇÃO DO SERVIÇO");
  Legendar(b, "rllTituloQuantidadeOS", QRectF(3, 13, 120, 8), "QUANTIDADE");
  Legendar(b, "rllTituloDescricaoOS", QRectF(125, 13, 400, 8), "DESCRIÇÃO DOS SERVIÇOS PRESTADOS");
  // One memo runs under both captions, so quantity and description arrive as a single text and
  // their alignment depends on how that text is spaced.
  b.Adicionar(TElemento::Memo("rlmPrestacaoOS", QRectF(3, 23, L - 6, 50), "", FonteColunas(), true));
}

// Lays out three stacked parts: the components with the totals at their right (y 11 to 72), the
// ICMS row (83 to 117) and the federal taxes (117 to 144). The last part starts hidden, and
// PrepararValores decides whether it shows and how the right end of the ICMS row is divided.
void TfrmDACTeRLRetrato::MontarValorPrestacao() {
  TBanda& b = Banda("rlb_06_ValorPrestacao");
  Caixa(b, "shpValores", QRectF(0, 0, L, 117));
  Titulo(b, "rllTituloComponentes", QRectF(0, 0, L, 11), "COMPONENTES DO VALOR DA PRESTAÇÃO DE SERVIÇO");
  // Each name and value pair is 189 wide, so the three end at 567, exactly where the two total
  // cells begin.
  for (int col = 0; col < 3; ++col) {
    const double x = col * 189.0;
    const std::string n = std::to_string(col + 1);
    Coluna(b, "CompNome" + n, QRectF(x + 3, 21, 110, 48), "NOME");
    Coluna(b, "CompValor" + n, QRectF(x + 113, 21, 72, 48), "VALOR", TAlinhamento::Direita);
    Linha(b, "rlsComp" + n, QPointF(x + 189, 11), QPointF(x + 189, 72));
  }
  Celula(b, "ValorTotal", QRectF(567, 11, L - 567, 30), "VALOR TOTAL DO SERVIÇO", TAlinhamento::Direita);
  Celula(b, "ValorReceber", QRectF(567, 41, L - 567, 31), "VALOR A RECEBER", TAlinhamento::Direita);
  b.Elemento("rllValorTotal").fonte = TFonte::Arial(8, true);
  b.Elemento("rllValorReceber").fonte = TFonte::Arial(8, true);
  Titulo(b, "rllTituloImposto", QRectF(0, 72, L, 11), "INFORMAÇÕES RELATIVAS AO IMPOSTO");
  Celula(b, "SitTrib", QRectF(0, 83, 250, 34), "SITUAÇÃO TRIBUTÁRIA");
  // The tax situation can take two lines, so its cell is turned into a memo, which wraps;
  // SituacaoTributariaInteira relies on that when it measures the text.
  b.Elemento("rllSitTrib").tipo = TTipoElemento::Memo;
  Celula(b, "BaseCalc", QRectF(250, 83, 112, 34), "BASE DE CÁLCULO", TAlinhamento::Direita);
  Celula(b, "AliqICMS", QRectF(362, 83, 112, 34), "ALÍQ. ICMS", TAlinhamento::Direita);
  Celula(b, "ValorICMS", QRectF(474, 83, 112, 34), "VALOR ICMS", TAlinhamento::Direita);
  Legendar(b, "rllTituloRedBC", QRectF(590, 84, 60, 8), "% RED.BC.CALC.");
  Valor(b, "rllRedBC", QRectF(590, 91, 56, 20), FonteValor(), TAlinhamento::Direita);
  Linha(b, "rlsRedBC", QPointF(586, 83), QPointF(586, 117));
  Legendar(b, "rllTituloICMSST", QRectF(654, 84, 86, 8), "ICMS ST");
  Valor(b, "rllICMSST", QRectF(654, 91, 84, 20), FonteValor(), TAlinhamento::Direita);
  Linha(b, "rlsICMSST", QPointF(650, 83), QPointF(650, 117));
  // Federal taxes of the CT-e OS, inside the panel below the ICMS.
  const char* federais[][2] = {{"PIS", "VALOR DO PIS"},
                               {"COFINS", "VALOR COFINS"},
                               {"IR", "VALOR DO IMPOSTO DE RENDA"},
                               {"INSS", "VALOR DO INSS"},
                               {"CSLL", "VALOR DO CSLL"}};
  // The five taxes share the width equally. Title, value and line are all created hidden, so a
  // document without them shows nothing here.
  for (int i = 0; i < 5; ++i) {
    const double x = i * L / 5;
    TElemento& t = Legendar(b, std::string("rllTituloFed") + federais[i][0], QRectF(x + 2, 118, L / 5 - 4, 8), federais[i][1]);
    t.visivel = false;
    TElemento& v = Valor(b, std::string("rllFed") + federais[i][0], QRectF(x + 2, 127, L / 5 - 6, 14), FonteValor(),
                         TAlinhamento::Direita);
    v.visivel = false;
    // The first tax, PIS, gets no line at its left, which is why PrepararValores skips PIS when it
    // switches these lines on.
    if (i > 0) Linha(b, std::string("rlsFed") + federais[i][0], QPointF(x, 117), QPointF(x, 144)).visivel = false;
  }
}

void TfrmDACTeRLRetrato::MontarAnuladoSubstituido() {
  TBanda& b = Banda("rlb_Cte_Anulado_Substituido");
  Caixa(b, "shpAnulado", QRectF(0, 0, L, 81));
  // A fixed-pitch font is used because PrepararAnuladoSubstituido lays out its text with padding
  // spaces.
  b.Adicionar(TElemento::Memo("rlmAnulado", QRectF(3, 3, L - 6, 74), "", TFonte::Courier(6.5), true));
}

void TfrmDACTeRLRetrato::MontarVeiculosNovos() {
  TBanda& b = Banda("rlb_06_VeiculosNovos");
  Caixa(b, "shpVeiculosNovos", QRectF(0, 0, L, 63));
  Titulo(b, "rllTituloVeiculosNovos", QRectF(0, 0, L, 11), "INFORMAÇÕES SOBRE OS VEÍCULOS NOVOS TRANSPORTADOS");
  const char* colunas[][2] = {{"Chassi", "CHASSI"},
                              {"Cor", "COR"},
                              {"Modelo", "MARCA/MODELO"},
                              {"VrUnit", "VR. UNIT. DO VEÍCULO"},
                              {"Frete", "FRETE UNITARIO"}};
  // Column edges as in the dangerous goods band: five columns between six edges, each inset 3
  // units. The last two hold money and are aligned right.
  const double xs[] = {0, 160, 320, 500, 620, 742};
  for (int i = 0; i < 5; ++i) {
    Coluna(b, colunas[i][0], QRectF(xs[i] + 3, 22, xs[i + 1] - xs[i] - 6, 36), colunas[i][1],
           i >= 3 ? TAlinhamento::Direita : TAlinhamento::Esquerda);
    if (i > 0) Linha(b, std::string("rlsVeic") + colunas[i][0], QPointF(xs[i], 11), QPointF(xs[i], 63));
  }
}

// Two parts share this band: the insurance columns on top and the multimodal data below. Both are
// built from y 0 here, and PrepararSeguradora moves the second under the first once the height of
// the policies is known.
void TfrmDACTeRLRetrato::MontarDadosSeguradora() {
  TBanda& b = Banda("rlb_Dados_Seguradora");
  b.cresce = true;
  Caixa(b, "shpSeguradora", QRectF(0, 0, L, 44));
  Titulo(b, "rllTituloSeguradora", QRectF(0, 0, L, 11), "SEGURO DA VIAGEM");
  Coluna(b, "SegResponsavel", QRectF(3, 21, 180, 20), "RESPONSÁVEL");
  Coluna(b, "SegNome", QRectF(190, 21, 350, 20), "NOME DA SEGURADORA");
  Coluna(b, "SegApolice", QRectF(548, 21, L - 551, 20), "NÚMERO DA APÓLICE");
  Linha(b, "rlsSeg1", QPointF(186, 11), QPointF(186, 44));
  Linha(b, "rlsSeg2", QPointF(544, 11), QPointF(544, 44));
  // The multimodal transport's own data, under its insurance; placed by the preparation.
  Titulo(b, "rllTituloMultimodal", QRectF(0, 0, L, 11), "INFORMAÇÕES ESPECÍFICAS DO TRANSPORTE MULTIMODAL DE CARGAS");
  // These y values are only offsets within the multimodal part. Left as they are, the cells would
  // cover the insurance columns.
  Celula(b, "COTM", QRectF(0, 11, 540, 20), "NÚMERO DO CERTIFICADO DO OPERADOR DE TRANSPORTE MULTIMODAL");
  Celula(b, "Negociavel", QRectF(540, 11, L - 540, 20), "INDICADOR NEGOCIÁVEL");
}

// The issuer's remarks take the left side up to x 490 and the tax authority's the rest.
// PrepararExcEmitente fills both memos and sets the height from the taller one.
void TfrmDACTeRLRetrato::MontarDadosExcEmitente() {
  TBanda& b = Banda("rlb_16_DadosExcEmitente");
  Caixa(b, "shpExcEmitente", QRectF(0, 0, L, 69));
  Legendar(b, "rllTituloUsoEmissor", QRectF(3, 2, 400, 8), "USO EXCLUSIVO DO EMISSOR DO CT-E");
  Legendar(b, "rllTituloFisco", QRectF(493, 2, 240, 8), "RESERVADO AO FISCO");
  b.Adicionar(TElemento::Memo("rlmObsExcEmitente", QRectF(3, 11, 484, 55), "", FonteValor(), true));
  b.Adicionar(TElemento::Memo("rlmObsFisco", QRectF(493, 11, L - 496, 55), "", FonteValor(), true));
  Linha(b, "rlsFisco", QPointF(490, 0), QPointF(490, 69));
  // Compacting runs the same sizing with the smaller minimum, so text that needs more than that
  // minimum still keeps its full height.
  b.compactar = [](TBanda& e) { DimensionarExcEmitente(e, AlturaExcEmitenteCompacta); };
}

// Route, parties, cargo, values and taxes are all filled together, before the first
// band: the values band of a CT-e OS shows them although its parties band stays off.
void TfrmDACTeRLRetrato::PrepararDados() {
  PrepararPartes();
  PrepararCarga();
  PrepararValores();
  PrepararDadosOS();
  PrepararComplemento();
  PrepararAnuladoSubstituido();
  PrepararPerigososEVeiculos();
  PrepararSeguradora();
  PrepararExcEmitente();
}

// Maps the measure's name to a weight column: 0 gross, 1 calculation base, 2 weighed. The result
// indexes the first three entries of the column array in PrepararCarga.
int TfrmDACTeRLRetrato::ColunaDePeso(const std::string& tpMed) {
  // The measure is free text: "Peso Bruto", "PESO BASE DE CÁLCULO" and " peso bc " are
  // the same measures as their plain upper-case forms.
  std::string medida;
  // Accents and outer blanks go first, then inner runs of spaces shrink to one: "Peso  Base de
  // Cálculo" becomes "PESO BASE DE CALCULO" and gives 1, while "Peso Declarado" matches nothing
  // and gives 2. The cast to unsigned char is needed because toupper is undefined for negative
  // values.
  for (char ch : dfe::RemoverAcentos(dfe::utf8::Aparar(tpMed))) {
    if (ch == ' ' && (medida.empty() || medida.back() == ' ')) continue;
    medida += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  }
  // Any measure other than the gross weight and the calculation base is a weighed one.
  if (medida == "PESO BRUTO") return 0;
  if (medida == "PESO BASE DE CALCULO" || medida == "PESO BC") return 1;
  return 2;
}

// Fills the cargo fields of the main data band, sorts the quantities into five columns, and then
// lays out the quantities band for the document's version. Its height comes last, since it depends
// on the tallest column shown.
void TfrmDACTeRLRetrato::PrepararCarga() {
  cte::TCTe& c = *fpCTe;
  // The simplified types carry their cargo at the root of the document; the others have it in the
  // normal content.
  const bool simplificado = c.ide.tpCTe == cte::tcCTeSimp || c.ide.tpCTe == cte::tcSubstCTeSimpl;
  const cte::TInfCarga& carga = simplificado ? c.infCarga : c.infCTeNorm.infCarga;
  TBanda& d = Banda("rlb_03_DadosDACTe");
  d.Elemento("rllProdutoPredominante").texto = carga.proPred;
  d.Elemento("rllOutrasCaracteristicas").texto = carga.xOutCat;
  d.Elemento("rllValorCarga").texto = Dinheiro(carga.vCarga);

  // Entries 0 to 2 are the weights chosen by ColunaDePeso, 3 is the volume in cubic metres and 4
  // holds the remaining units. This order must match the names array below.
  std::string colunas[5];
  for (int i = 0; i < carga.infQ.Count(); ++i) {
    const auto& q = carga.infQ[i];
    const double valor = q.qCarga.ToDouble();
    auto peso = [&](double kg) { AcrescentarLinha(colunas[ColunaDePeso(q.tpMed)], Quantidade(kg)); };
    // A quantity of 1.5 tons goes in as 1500 kilograms, in the column its measure names. Units,
    // litres and MMBTU share one column, so each line there also carries its measure and unit. A
    // unit outside these cases adds no line.
    switch (q.cUnid) {
      case dfe::uKG: peso(valor); break;
      // Tons are printed as kilograms.
      case dfe::uTON: peso(valor * 1000); break;
      case dfe::uM3: AcrescentarLinha(colunas[3], Quantidade(valor)); break;
      case dfe::uUNIDADE:
      case dfe::uLITROS:
      case dfe::uMMBTU:
        AcrescentarLinha(colunas[4], q.tpMed + ": " + Quantidade(valor) + " " + dfe::SiglaUnidadeMedida(q.cUnid));
        break;
    }
  }

  TBanda& b = Banda("rlb_04_DadosNotaFiscal");
  const bool v3 = c.infCTe.versao >= 3.0;
  const char* nomes[] = {"PesoBruto", "PesoBase", "PesoAferido", "Cubagem", "Volumes"};
  // From version 3.00 the quantities take the whole band; below it they share it with
  // the insurance columns.
  const double xs3[] = {5, 118, 232, 341, 456}, ws3[] = {100, 100, 100, 100, 280};
  // Below version 3.00 the last quantity column ends at 305 + 68 = 373, just short of the
  // insurance line at 375.
  const double xs2[] = {5, 80, 155, 230, 305}, ws2[] = {70, 70, 70, 70, 68};
  const double linhas3[] = {112, 224, 336, 448}, linhas2[] = {75, 150, 225, 300};
  double maior = 0;
  // Text, place and caption are set together for each column, and the greatest height needed is
  // kept for the band. An empty column counts as zero.
  for (int i = 0; i < 5; ++i) {
    TElemento& m = b.Elemento(std::string("rlm") + nomes[i]);
    const double x = v3 ? xs3[i] : xs2[i], w = v3 ? ws3[i] : ws2[i];
    m.texto = colunas[i];
    m.area = QRectF(x, 11, w, 10);
    b.Elemento(std::string("rllTitulo") + nomes[i]).area = QRectF(x, 2, w, 8);
    maior = std::max(maior, m.texto.empty() ? 0.0 : m.AlturaNecessaria());
  }
  const char* seguro[] = {"Seguradora", "Responsavel", "Apolice", "Averbacao"};
  std::string seg[4];
  for (int i = 0; i < c.infCTeNorm.seg.Count(); ++i) {
    const auto& s = c.infCTeNorm.seg[i];
    AcrescentarLinha(seg[0], s.xSeg);
    AcrescentarLinha(seg[1], cte::DescricaoRspSeg(s.respSeg));
    AcrescentarLinha(seg[2], s.nApol);
    AcrescentarLinha(seg[3], s.nAver);
  }
  // Visibility is assigned for both layouts, not just switched off, so preparing again for another
  // version leaves nothing from the one before. The insurance texts count towards the height only
  // when they show; otherwise hidden policies would stretch the band.
  for (int i = 0; i < 4; ++i) {
    TElemento& m = b.Elemento(std::string("rlm") + seguro[i]);
    m.texto = v3 ? std::string() : seg[i];
    m.visivel = !v3;
    b.Elemento(std::string("rllTitulo") + seguro[i]).visivel = !v3;
    if (!v3 && !m.texto.empty()) maior = std::max(maior, m.AlturaNecessaria());
  }
  b.Elemento("rlsSeguro").visivel = !v3;
  // Height: the tallest column and 40 units; the column lines take the band's height.
  b.altura = maior + 40;
  // The frame and the vertical lines can be sized only now that the band's height is final.
  b.Elemento("shpNotaFiscal").area.setHeight(b.altura);
  for (int i = 0; i < 4; ++i) {
    const double x = v3 ? linhas3[i] : linhas2[i];
    b.Elemento("rlsQtd" + std::to_string(i)).area = QRectF(QPointF(x, 0), QPointF(x, b.altura));
  }
  b.Elemento("rlsSeguro").area = QRectF(QPointF(375, 0), QPointF(375, b.altura));
}

// Fills the service components and totals, the ICMS row and the federal taxes, and adjusts the
// row's right end to the version. Every value cell is written on each call, with an empty text
// where the tax situation has no value, so no earlier figure stays behind.
void TfrmDACTeRLRetrato::PrepararValores() {
  cte::TCTe& c = *fpCTe;
  TBanda& b = Banda("rlb_06_ValorPrestacao");
  const bool simplificado = c.ide.tpCTe == cte::tcCTeSimp || c.ide.tpCTe == cte::tcSubstCTeSimpl;
  std::string nomes[3], valores[3];
  // Three name/value column pairs; a component goes to the column of its position
  // modulo 3, and only the first twelve fit.
  auto componentes = [&](const cte::TCompCollection& lista) {
    // Components read across the columns before going down. With five of them, the first and
    // fourth fall in column one, the second and fifth in column two and the third in column three.
    // Twelve make four rows.
    for (int p = 0; p < lista.Count() && p < 12; ++p) {
      AcrescentarLinha(nomes[p % 3], lista[p].xNome);
      AcrescentarLinha(valores[p % 3], Dinheiro(lista[p].vComp));
    }
  };
  // A simplified document has its components under each of its details and its totals in a group
  // of their own, so both sources change together with the type.
  if (simplificado) {
    for (int i = 0; i < c.det.Count(); ++i) componentes(c.det[i].Comp);
  } else {
    componentes(c.vPrest.Comp);
  }
  for (int col = 0; col < 3; ++col) {
    const std::string n = std::to_string(col + 1);
    b.Elemento("rlmCompNome" + n).texto = nomes[col];
    b.Elemento("rlmCompValor" + n).texto = valores[col];
  }
  b.Elemento("rllValorTotal").texto = Dinheiro(simplificado ? c.total.vTPrest : c.vPrest.vTPrest);
  b.Elemento("rllValorReceber").texto = Dinheiro(simplificado ? c.total.vTRec : c.vPrest.vRec);

  const cte::TICMS& icms = c.imp.ICMS;
  const bool v3 = c.infCTe.versao >= 3.0;
  std::string base, aliq, valor, reducao, st;
  switch (icms.SituTrib) {
    case dfe::cst00:
      base = Dinheiro(icms.ICMS00.vBC), aliq = Dinheiro(icms.ICMS00.pICMS), valor = Dinheiro(icms.ICMS00.vICMS);
      break;
    case dfe::cst20:
      base = Dinheiro(icms.ICMS20.vBC), aliq = Dinheiro(icms.ICMS20.pICMS), valor = Dinheiro(icms.ICMS20.vICMS);
      reducao = Dinheiro(icms.ICMS20.pRedBC);
      break;
    // For this situation the values are those of the tax already withheld. The amount goes to the
    // ICMS ST cell below version 3.00; from 3.00 on that cell is hidden, so it has to go to the
    // ICMS value cell to be printed.
    case dfe::cst60:
      base = Dinheiro(icms.ICMS60.vBCSTRet), aliq = Dinheiro(icms.ICMS60.pICMSSTRet);
      (v3 ? valor : st) = Dinheiro(icms.ICMS60.vICMSSTRet);
      break;
    case dfe::cst90:
      base = Dinheiro(icms.ICMS90.vBC), aliq = Dinheiro(icms.ICMS90.pICMS), valor = Dinheiro(icms.ICMS90.vICMS);
      reducao = Dinheiro(icms.ICMS90.pRedBC);
      break;
    case dfe::cstICMSOutraUF:
      base = Dinheiro(icms.ICMSOutraUF.vBCOutraUF), aliq = Dinheiro(icms.ICMSOutraUF.pICMSOutraUF);
      valor = Dinheiro(icms.ICMSOutraUF.vICMSOutraUF), reducao = Dinheiro(icms.ICMSOutraUF.pRedBCOutraUF);
      break;
    default: break;  // exempt, not taxed, Simples Nacional and the rest print no values
  }
  SituacaoTributariaInteira(b.Elemento("rllSitTrib"), dfe::DescricaoCSTIcms(icms.SituTrib));
  b.Elemento("rllBaseCalc").texto = base;
  b.Elemento("rllAliqICMS").texto = aliq;
  b.Elemento("rllValorICMS").texto = valor;
  b.Elemento("rllRedBC").texto = reducao;
  b.Elemento("rllICMSST").texto = st;
  // From version 3.00 the ICMS ST column goes and the reduction takes its place.
  const double xRed = v3 ? 654 : 590;
  // Caption, value and dividing line must move together: to x 654 with the line at 650 from
  // version 3.00, or back to 590 and 586 below it.
  b.Elemento("rllTituloRedBC").area.moveLeft(xRed);
  b.Elemento("rllRedBC").area = QRectF(xRed, 91, v3 ? 84 : 56, 20);
  const double xLinha = v3 ? 650 : 586;
  b.Elemento("rlsRedBC").area = QRectF(QPointF(xLinha, 83), QPointF(xLinha, 117));
  for (const char* n : {"rllTituloICMSST", "rllICMSST", "rlsICMSST"}) b.Elemento(n).visivel = !v3;
  // The ICMS cell stretches to meet the moved line: 474 + 176 = 650 from version 3.00, and 474 +
  // 112 = 586 before. The text stays 4 units narrower than its box.
  b.Elemento("rllValorICMS").area.setWidth(v3 ? 172 : 108);
  b.Elemento("shpValorICMS").area.setWidth(v3 ? 176 : 112);

  // Model 67 is the CT-e OS, the only one for which the federal taxes are shown.
  const bool os = c.ide.modelo == 67;
  const auto& fed = c.imp.infTribFed;
  const std::pair<const char*, vx::Currency> federais[] = {
      {"PIS", fed.vPIS}, {"COFINS", fed.vCOFINS}, {"IR", fed.vIR}, {"INSS", fed.vINSS}, {"CSLL", fed.vCSLL}};
  for (const auto& [nome, v] : federais) {
    b.Elemento(std::string("rllTituloFed") + nome).visivel = os;
    TElemento& e = b.Elemento(std::string("rllFed") + nome);
    e.visivel = os;
    e.texto = os ? Dinheiro(v) : std::string();
    if (std::string(nome) != "PIS") b.Elemento(std::string("rlsFed") + nome).visivel = os;
  }
  // The frame gains 27 units to enclose the federal tax row, which ends at y 144.
  b.Elemento("shpValores").area.setHeight(os ? 144 : 117);
}

// Up to version 3.00 a document complements a single CT-e, whose key goes to the left column.
// Above it there is a list, dealt out alternately: of three keys, the first and third go left and
// the second right.
void TfrmDACTeRLRetrato::PrepararComplemento() {
  cte::TCTe& c = *fpCTe;
  TBanda& b = Banda("rlb_05_Complemento");
  std::string esq, dir;
  if (c.infCTe.versao <= 3.0) {
    esq = c.infCteComp.chave;
  } else {
    for (int i = 0; i < c.infCteComp10.Count(); ++i) AcrescentarLinha(i % 2 == 0 ? esq : dir, c.infCteComp10[i].chCTe);
  }
  b.Elemento("rlmComplementadoEsq").texto = esq;
  b.Elemento("rlmComplementadoDir").texto = dir;
}

// Composes the whole band as one text of captions over rows. For types other than annulment and
// substitution the text stays empty, which also clears an earlier one.
void TfrmDACTeRLRetrato::PrepararAnuladoSubstituido() {
  cte::TCTe& c = *fpCTe;
  const std::string palavra = c.ide.modelo == 67 ? "CT-E OS" : "CT-E";
  auto legenda = [&](const std::string& fim) {
    std::string numero = "NÚMERO";
    // The width is taken from the decoded text because "Ú" takes two bytes in UTF-8. "NÚMERO"
    // counts as 6 characters and gets 18 spaces, 24 in all; counting bytes would leave it one
    // space short.
    const auto largura = dfe::utf8::Decodificar(numero).size();
    numero += std::string(24 - largura, ' ');
    return numero + "CHAVE  " + palavra + fim;
  };
  auto linha = [](const std::string& chave) {
    // The document number is the nine digits from position 25 of the 44-digit access key, counted
    // from zero. The length test comes first because substr throws when the start lies beyond the
    // end; a short or empty key leaves the number blank.
    std::string numero = chave.size() > 25 ? chave.substr(25, 9) : std::string();
    numero.resize(17, ' ');
    return numero + dfe::FormatarChaveAcesso(chave);
  };
  std::string texto;
  if (c.ide.tpCTe == cte::tcAnulacao) {
    texto = legenda("  ANUALADO") + "\n" + linha(c.infCteAnu.chCTe);
  } else if (c.ide.tpCTe == cte::tcSubstituto) {
    // A substitute CT-e or CT-e OS names the CT-e it replaces in its normal
    // content; the group under the root is the simplified CT-e's.
    const cte::TInfCteSub& sub = c.infCTeNorm.infCteSub;
    // Two blocks separated by a blank line: the key of the replaced document, then that of the
    // annulment.
    texto = legenda("  SUBSTITUÍDO") + "\n" + linha(sub.chCte) + "\n\n" + legenda("  DE ANULAÇÃO") + "\n" +
            linha(sub.refCteAnu);
  }
  Banda("rlb_Cte_Anulado_Substituido").Elemento("rlmAnulado").texto = texto;
}

// The air group is used only for air transport and only when it has items; otherwise the general
// list applies. The result refers to a collection inside the document, so it lives no longer than
// the document, and the caller compares its address to learn which list it got.
const cte::TPeriCollection& TfrmDACTeRLRetrato::ProdutosPerigosos(const cte::TCTe& c) {
  const auto& aereo = c.infCTeNorm.aereo.peri;
  return c.ide.modal == dfe::mdAereo && aereo.Count() > 0 ? aereo : c.infCTeNorm.peri;
}

namespace {

// The air group's total quantity is an XML decimal with its unit apart: it prints in the
// document's number format followed by the unit.
std::string QuantidadeAerea(const cte::TPeriCollectionItem& p) {
  // Indexed by the unit's enumeration value, so the order must follow that enumeration; the bound
  // check below keeps a value past the last name from reading outside the table.
  static const char* const kUnidades[] = {"KG", "KG G", "LITROS", "TI", "UNIDADES"};
  // NaN marks text that is not a number, which lets a real zero through. Such text prints as it
  // was given instead of being lost.
  const double v = dfe::TextoParaNumeroPadrao(p.qTotProd, std::numeric_limits<double>::quiet_NaN());
  const std::string qtde = std::isnan(v) ? p.qTotProd : Quantidade(v);
  return Juntar({qtde, p.uniAP <= cte::umUnidades ? kUnidades[p.uniAP] : ""}, " ");
}

}  // namespace

// Fills the dangerous goods and new vehicles bands. Each field gathers one line per item in its
// own column, and both bands are resized after their texts are set.
void TfrmDACTeRLRetrato::PrepararPerigososEVeiculos() {
  cte::TCTe& c = *fpCTe;
  TBanda& p = Banda("rlb_06_ProdutosPerigosos");
  const cte::TPeriCollection& perigosos = ProdutosPerigosos(c);
  // Comparing addresses tells whether the air group was chosen, without repeating the test. It
  // works because ProdutosPerigosos returns a reference; a returned copy would never match, and
  // the air quantities would print without their unit.
  const bool aereo = &perigosos == &c.infCTeNorm.aereo.peri;
  std::string onu, nome, classe, grupo, qtde;
  for (int i = 0; i < perigosos.Count(); ++i) {
    const auto& x = perigosos[i];
    AcrescentarLinha(onu, x.nONU);
    AcrescentarLinha(nome, x.xNomeAE);
    AcrescentarLinha(classe, x.xClaRisco);
    AcrescentarLinha(grupo, x.grEmb);
    AcrescentarLinha(qtde, aereo ? QuantidadeAerea(x) : x.qTotProd);
  }
  p.Elemento("rlmNroONU").texto = onu;
  p.Elemento("rlmNomeApropriado").texto = nome;
  p.Elemento("rlmClasseRisco").texto = classe;
  p.Elemento("rlmGrupoEmbalagem").texto = grupo;
  p.Elemento("rlmQtdeTotal").texto = qtde;
  // The frame and the column lines follow the band as it grows with its items.
  DimensionarPerigosos(p, AlturaPerigosos);

  TBanda& v = Banda("rlb_06_VeiculosNovos");
  std::string chassi, cor, modelo, unit, frete;
  for (int i = 0; i < c.infCTeNorm.veicNovos.Count(); ++i) {
    const auto& x = c.infCTeNorm.veicNovos[i];
    AcrescentarLinha(chassi, x.chassi);
    AcrescentarLinha(cor, Juntar({x.cCor, x.xCor}, " - "));
    AcrescentarLinha(modelo, x.cMod);
    AcrescentarLinha(unit, dfe::NumeroParaTexto(x.vUnit.ToDouble(), ','));
    AcrescentarLinha(frete, dfe::NumeroParaTexto(x.vFrete.ToDouble(), ','));
  }
  // The chassis column alone sets the height, as every vehicle takes one line in each column. With
  // few vehicles its own 36 units count: 22 + 36 + 5 gives the design height of 63.
  TElemento& ch = v.Elemento("rlmChassi");
  ch.texto = chassi;
  v.Elemento("rlmCor").texto = cor;
  v.Elemento("rlmModelo").texto = modelo;
  v.Elemento("rlmVrUnit").texto = unit;
  v.Elemento("rlmFrete").texto = frete;
  // The band ends 5 units below the chassis column; its lines reach the band's foot.
  v.altura = ch.area.top() + std::max(ch.area.height(), ch.AlturaNecessaria()) + 5;
  v.Elemento("shpVeiculosNovos").area.setHeight(v.altura);
  for (const char* n : {"rlsVeicCor", "rlsVeicModelo", "rlsVeicVrUnit", "rlsVeicFrete"}) {
    TElemento& l = v.Elemento(n);
    l.area.setBottom(v.altura);
  }
}

// Fills the policies, sizes the insurance part, then places the multimodal part at its foot. The
// order matters, because the offsets below start from the height found here.
void TfrmDACTeRLRetrato::PrepararSeguradora() {
  cte::TCTe& c = *fpCTe;
  std::string resp, nome, apolice;
  for (int i = 0; i < c.infCTeNorm.seg.Count(); ++i) {
    const auto& s = c.infCTeNorm.seg[i];
    // Indexed by the responsible party's enumeration value, so names and enumeration must keep the
    // same order; a value past the last one gives an empty text.
    static const char* const kResponsavel[] = {"Remetente", "Expedidor", "Recebedor", "Destinatário", "Emitente",
                                               "Tomador"};
    AcrescentarLinha(resp, s.respSeg <= cte::rsTomadorServico ? kResponsavel[s.respSeg] : "");
    AcrescentarLinha(nome, s.xSeg);
    AcrescentarLinha(apolice, s.nApol);
  }
  TBanda& b = Banda("rlb_Dados_Seguradora");
  b.Elemento("rlmSegResponsavel").texto = resp;
  b.Elemento("rlmSegNome").texto = nome;
  b.Elemento("rlmSegApolice").texto = apolice;
  // More policies than the band's three lines make it taller, frame and lines too.
  const double altura = std::max(44.0, 21 + b.Elemento("rlmSegNome").AlturaNecessaria() + 3);
  // The column starts at y 21 and leaves 3 units below, so the frame stays at 44 until the
  // insurers' names need more than 20.
  b.Elemento("shpSeguradora").area.setHeight(altura);
  b.Elemento("rlsSeg1").area.setBottom(altura);
  b.Elemento("rlsSeg2").area.setBottom(altura);

  const bool multimodal = c.ide.modal == dfe::mdMultimodal;
  // Places relative to the multimodal part's top, which is the insurance's foot.
  const std::pair<const char*, double> elementos[] = {
      {"shprllTituloMultimodal", 0}, {"rllTituloMultimodal", 0}, {"shpCOTM", 11},      {"rllTituloCOTM", 12},
      {"rllCOTM", 20},              {"shpNegociavel", 11},      {"rllTituloNegociavel", 12}, {"rllNegociavel", 20}};
  // Everything in the multimodal part moves by the same base. With the insurance at 44, the title
  // goes to 44, the boxes to 55 and the values to 64, and the band ends at 75: 11 for the title
  // and 20 for the cells. For other modes the elements are hidden and the band stops at the
  // insurance.
  for (const auto& [nome, y] : elementos) {
    TElemento& e = b.Elemento(nome);
    e.visivel = multimodal;
    e.area.moveTop(altura + y);
  }
  const cte::TMultimodal& m = c.infCTeNorm.multimodal;
  b.Elemento("rllCOTM").texto = multimodal ? m.COTM : std::string();
  b.Elemento("rllNegociavel").texto =
      multimodal ? (m.indNegociavel == cte::inNegociavel ? "NEGOCIÁVEL" : "NÃO NEGOCIÁVEL") : std::string();
  b.altura = altura + (multimodal ? 31 : 0);
}

// Collects the remarks for each side, turns line-break marks into real breaks and then sizes the
// band, which needs both texts in place.
void TfrmDACTeRLRetrato::PrepararExcEmitente() {
  cte::TCTe& c = *fpCTe;
  const std::string quebra = fpDACTe->CaractereQuebraDeLinha();
  auto ajustar = [&](std::string s) {
    // The escaped break tag is replaced in any letter case, before the configured mark. An empty
    // mark means that none is configured, so the second replacement is left out.
    s = TrocarSemCaixa(s, "&lt;BR&gt;", "\n");
    return quebra.empty() ? s : Trocar(s, quebra, "\n");
  };
  std::string emissor, fisco;
  for (int i = 0; i < c.compl_.ObsCont.Count(); ++i)
    AcrescentarLinha(emissor, ajustar(c.compl_.ObsCont[i].xCampo + ": " + c.compl_.ObsCont[i].xTexto));
  // The tax authority's side begins with the additional tax information, unless it is blank,
  // followed by the tagged remarks as "field: text".
  if (!dfe::utf8::Aparar(c.imp.infAdFisco).empty()) AcrescentarLinha(fisco, ajustar(c.imp.infAdFisco));
  for (int i = 0; i < c.compl_.ObsFisco.Count(); ++i)
    AcrescentarLinha(fisco, ajustar(c.compl_.ObsFisco[i].xCampo + ": " + c.compl_.ObsFisco[i].xTexto));
  TBanda& b = Banda("rlb_16_DadosExcEmitente");
  TElemento& e = b.Elemento("rlmObsExcEmitente");
  TElemento& f = b.Elemento("rlmObsFisco");
  e.texto = emissor;
  f.texto = fisco;
  DimensionarExcEmitente(b, AlturaExcEmitente);
}

}  // namespace print
