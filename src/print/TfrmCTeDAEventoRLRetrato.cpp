/*
 * Lays out an event as an A4 portrait page and fills it from the event and, when given, its CT-e.
 * Work runs in two stages: Montar creates the bands and their elements once, and Preparar, hooked
 * to the report, writes the texts and switches bands on or off before each layout. The two stages
 * meet through element names, so a name changed in one must change in the other. Corrections that
 * do not fit their band are counted while preparing and then printed as detail rows by the hook
 * set in MontarCorrecaoExtra.
 */
#include "print/TfrmCTeDAEventoRLRetrato.h"

#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "cte/model/ConversaoCTe.h"
#include "cte/model/TCTe.h"
#include "cte/transmission/TInfEventoCollectionItem.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/util/Datas.h"
#include "dfe/util/Numeros.h"
#include "dfe/util/Utf8.h"
#include "platform/fiscal/FormatadorDocumento.h"
#include "platform/report/TBanda.h"
#include "print/ElementosDACTe.h"
#include "print/TZORoCTeDACTeRL.h"

namespace print {

using namespace platform::report;

namespace {

// Cells that touch the right edge take L minus their left position as width, so the rows still
// close at the frame if the band width changes.
constexpr double L = TfrmCTeDAEventoRLRetrato::LarguraBanda;

// A band to create: the name Banda later finds it by, where it prints, and its starting height in
// layout units.
struct DefinicaoBanda {
  const char* nome;
  TTipoBanda tipo;
  double altura;
};
// The title repeats on a continuation page (a long correction letter); the rest prints
// once; the footer sits at the page bottom.
constexpr DefinicaoBanda kBandas[] = {
    {"rlb_01_Titulo", TTipoBanda::CabecalhoPagina, 73},     {"rlb_02_Documento", TTipoBanda::Titulo, 90},
    {"rlb_03_Emitente", TTipoBanda::Titulo, 120},           {"rlb_04_Tomador", TTipoBanda::Titulo, 120},
    {"rlb_05_Evento", TTipoBanda::Titulo, 120},             {"rlb_06_Condicoes", TTipoBanda::Titulo, 137},
    {"rlb_07_Correcao", TTipoBanda::Titulo, TfrmCTeDAEventoRLRetrato::AlturaCorrecao},
    {"rlb_08_HeaderItens", TTipoBanda::Titulo, 16},         {"RLb_09_Itens", TTipoBanda::Titulo, 13},
    {"rlb_10_Sistema", TTipoBanda::RodapePagina, 19},
};

// The two texts go to different places: titulo heads the page, legenda heads the event band. They
// differ for the EPEC, whose title alone carries the " - EPEC" ending.
struct TextosEvento {
  dfe::TZORoTipoEvento tipo;
  const char* titulo;
  const char* legenda;
};
// The first row is also the fallback for a type with no row, so it must stay first. Having a row
// also means having a description, so a new type needs its case in LinhasCondicoes too, or its
// heading prints over an empty text.
constexpr TextosEvento kTextos[] = {
    {dfe::teCCe, "CARTA DE CORREÇÃO ELETRÔNICA", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {dfe::teCancelamento, "CANCELAMENTO", "CANCELAMENTO"},
    {dfe::teEPEC, "EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC", "EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA"},
    {dfe::teMultiModal, "REGISTROS DO MULTIMODAL", "REGISTROS DO MULTIMODAL"},
    {dfe::tePrestDesacordo, "PRESTAÇÃO DE SERVIÇO EM DESACORDO", "PRESTAÇÃO DE SERVIÇO EM DESACORDO"},
    {dfe::teGTV, "INFORMAÇÕES DA GTV", "INFORMAÇÕES DA GTV"},
    {dfe::teComprEntrega, "COMPROVANTE DE ENTREGA", "COMPROVANTE DE ENTREGA"},
    {dfe::teCancComprEntrega, "CANCELAMENTO DO COMPROVANTE DE ENTREGA", "CANCELAMENTO DO COMPROVANTE DE ENTREGA"},
    {dfe::teCancPrestDesacordo, "CANCELAMENTO PRESTAÇÃO DE SERVIÇO EM DESACORDO",
     "CANCELAMENTO PRESTAÇÃO DE SERVIÇO EM DESACORDO"},
    {dfe::teInsucessoEntregaCTe, "INSUCESSO NA ENTREGA", "INSUCESSO NA ENTREGA"},
    {dfe::teCancInsucessoEntregaCTe, "CANCELAMENTO DO INSUCESSO NA ENTREGA", "CANCELAMENTO DO INSUCESSO NA ENTREGA"},
};

// A null result is a normal answer: the title and caption lookups then use the first row, and
// TipoComDescricao reports false.
const TextosEvento* Textos(dfe::TZORoTipoEvento tipo) {
  for (const auto& t : kTextos)
    if (t.tipo == tipo) return &t;
  return nullptr;
}

// An entry ends at a comma, not at a closing quote: neighbouring literals are joined by the
// compiler. A comma added between two halves would split one printed line in two.
const char* const kCondicoesDeUso[] = {
    "A Carta de Correção e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89: Fica permitida a utilizacao de carta "
    "de correcao, para regularização",
    "de erro ocorrido na emissão de documentos fiscais relativos a prestação de serviço de transporte, desde que o erro "
    "nao esteja relacionado com:",
    "I - as variaveis que determinam o valor do imposto tais como: base de calculo, alíquota, diferença de preço, "
    "quantidade, valor da prestação;",
    "II - a correção de dados cadastrais que implique mudanca do emitente, tomador, remetente ou do destinatário;",
    "III - a data de emissão ou de saída.",
};

TFonte FonteCampo() { return TFonte::Arial(8); }

// A framed cell: caption at its top-left, the value on one line below, cut at the edge.
void Celula(TBanda& b, const std::string& nome, QRectF r, const std::string& legenda) {
  // One name yields three elements: the frame "shp" + nome, the caption "rllTitulo" + nome and the
  // value "rll" + nome. The value starts blank, and the preparing methods find it by that last
  // name.
  dacte::Caixa(b, "shp" + nome, r);
  dacte::Legendar(b, "rllTitulo" + nome, QRectF(r.left() + 3, r.top() + 2, r.width() - 6, 8), legenda);
  // In the usual 28-unit cell the caption takes units 2 to 10 and the value 11 to 24, so the two
  // do not overlap.
  b.Adicionar(TElemento::Rotulo("rll" + nome, QRectF(r.left() + 3, r.top() + 11, r.width() - 6, 13), "", FonteCampo()));
}

std::string Coordenada(double v) { return dfe::FormatarNumeroBR(v, "#0.000000"); }
std::string Valor(vx::Currency v) { return dfe::FormatarNumeroBR(v.ToDouble(), "#0.00"); }

// The fields a party prints, whichever group it comes from.
struct Parte {
  std::string xNome, CNPJCPF, IE, fone;
  std::string xLgr, nro, xBairro, xMun, UF;
  std::int64_t CEP = 0;
};

// The party groups are unrelated types that share member names, hence the template. The address
// comes separately because its member is named differently in each group (enderExped, enderReceb,
// enderDest), and the phone because the caller picks its source.
template <class G, class E>
Parte DeGrupo(const G& g, const E& e, const std::string& fone) {
  return Parte{g.xNome, g.CNPJCPF, g.IE, fone, e.xLgr, e.nro, e.xBairro, e.xMun, e.UF, e.CEP};
}

// Writes into the cells MontarParte created, so nome must be the same word there and here:
// "Tomador" reaches "rllTomadorNome", "rllTomadorCNPJ" and so on. A street "Rua A" with number
// "10" prints as "Rua A, 10".
void PreencherParte(TBanda& b, const std::string& nome, const Parte& p) {
  dacte::PreencherNome(b.Elemento("rll" + nome + "Nome"), p.xNome, FonteCampo());
  b.Elemento("rll" + nome + "CNPJ").texto = platform::fiscal::FormatarCNPJCPF(p.CNPJCPF);
  b.Elemento("rll" + nome + "Endereco").texto = dacte::Juntar({p.xLgr, p.nro}, ", ");
  b.Elemento("rll" + nome + "Bairro").texto = p.xBairro;
  b.Elemento("rll" + nome + "CEP").texto = platform::fiscal::FormatarCEP(p.CEP);
  b.Elemento("rll" + nome + "Municipio").texto = dacte::Juntar({p.xMun, p.UF}, " - ");
  b.Elemento("rll" + nome + "Fone").texto = platform::fiscal::FormatarFone(p.fone);
  b.Elemento("rll" + nome + "IE").texto = p.IE;
}

}  // namespace

// Matches TCriador, a plain function pointer, so the base class can build this layout without
// knowing it. The base has a virtual destructor, which makes deleting the form through the base
// pointer correct.
std::unique_ptr<TfrmCTeDAEventoRL> TfrmCTeDAEventoRLRetrato::Novo() {
  return std::unique_ptr<TfrmCTeDAEventoRL>(new TfrmCTeDAEventoRLRetrato());
}

void TfrmCTeDAEventoRLRetrato::Imprimir(TZORoCTeDACTeRL& dacte, cte::TInfEventoCollectionItem& evento,
                                        cte::TCTe* documento) {
  // The base class performs the run; passing Novo is what selects this layout.
  TfrmCTeDAEventoRL::Imprimir(&Novo, dacte, evento, documento);
}

void TfrmCTeDAEventoRLRetrato::SalvarPDF(TZORoCTeDACTeRL& dacte, cte::TInfEventoCollectionItem& evento,
                                         const std::string& arquivo, cte::TCTe* documento) {
  TfrmCTeDAEventoRL::SalvarPDF(&Novo, dacte, evento, arquivo, documento);
}

void TfrmCTeDAEventoRLRetrato::SalvarPDF(TZORoCTeDACTeRL& dacte, const std::vector<TEventoComCTe>& eventos,
                                         std::string& fluxo) {
  TfrmCTeDAEventoRL::SalvarPDF(&Novo, dacte, eventos, fluxo);
}

// Gives a title for every type: one without a row in kTextos takes the title of the first row.
// LegendaEvento falls back in the same way.
std::string TfrmCTeDAEventoRLRetrato::TituloEvento(dfe::TZORoTipoEvento tipo) {
  const TextosEvento* t = Textos(tipo);
  return t ? t->titulo : kTextos[0].titulo;
}

std::string TfrmCTeDAEventoRLRetrato::LegendaEvento(dfe::TZORoTipoEvento tipo) {
  const TextosEvento* t = Textos(tipo);
  return t ? t->legenda : kTextos[0].legenda;
}

// The heading and the description text both depend on this test, so they appear or vanish
// together.
bool TfrmCTeDAEventoRLRetrato::TipoComDescricao(dfe::TZORoTipoEvento tipo) { return Textos(tipo) != nullptr; }

// Three types have a heading of their own and the others listed in kTextos share "DESCRIÇÃO". A
// type outside the table gets an empty text, and PrepararCondicoes hides the heading.
std::string TfrmCTeDAEventoRLRetrato::LegendaCondicoes(dfe::TZORoTipoEvento tipo) {
  switch (tipo) {
    case dfe::teCCe: return "CONDIÇÕES DE USO";
    case dfe::tePrestDesacordo: return "JUSTIFICATIVA";
    case dfe::teGTV: return "INFORMAÇÕES DO GTV";
    default: return TipoComDescricao(tipo) ? "DESCRIÇÃO" : "";
  }
}

// Builds the description line by line through the lambda, which appends to t. A type without a
// case returns an empty string.
std::string TfrmCTeDAEventoRLRetrato::LinhasCondicoes(const cte::TInfEventoCollectionItem& evento) {
  const cte::TInfEvento& inf = evento.InfEvento;
  const cte::TDetEvento& det = inf.detEvento;
  std::string t;
  auto linha = [&t](const std::string& l) { dacte::AcrescentarLinha(t, l); };
  switch (inf.tpEvento) {
    case dfe::teCCe:
      for (const char* l : kCondicoesDeUso) linha(l);
      break;
    case dfe::teCancelamento:
      // The spaces before the colons line the values up, which works because PrepararCondicoes
      // sets a fixed-width font for these types. Keep the padding when a label changes.
      linha("Protocolo do CTe Cancelado: " + det.nProt);
      linha("Motivo do Cancelamento    : " + det.xJust);
      linha("Chave do CTe Cancelado    : " + dfe::FormatarChaveAcesso(inf.chCTe));
      break;
    case dfe::teEPEC:
      linha("Motivo do EPEC     : " + det.xJust);
      linha("Valor do ICMS      : " + Valor(det.vICMS));
      linha("Valor da Prestação : " + Valor(det.vTPrest));
      linha("Valor da Carga     : " + Valor(det.vCarga));
      linha("UF de inicio/fim da prestação: " + dacte::Juntar({det.UFIni, det.UFFim}, " / "));
      break;
    case dfe::teMultiModal:
      linha("Registro : " + det.xRegistro);
      linha("Documento: " + det.nDoc);
      break;
    case dfe::tePrestDesacordo: linha(det.xOBS); break;
    case dfe::teGTV:
      // The group may be empty, so the count is tested before the first entry is read; further
      // entries are not printed.
      if (det.infGTV.Count() > 0) {
        linha("Documento    : " + det.infGTV[0].nDoc);
        linha("Identificador: " + det.infGTV[0].id);
      }
      break;
    case dfe::teComprEntrega:
      linha("Documento: " + det.nDoc);
      linha("Nome     : " + det.xNome);
      linha("Latitude : " + Coordenada(det.latitude));
      linha("Longitude: " + Coordenada(det.longitude));
      break;
    case dfe::teCancComprEntrega: linha("Protocolo do Evento de Cancelamento: " + det.nProtCE); break;
    case dfe::teCancPrestDesacordo: linha("Protocolo do Evento de Prestação Cancelado: " + det.nProt); break;
    case dfe::teInsucessoEntregaCTe:
      linha("Protocolo: " + det.nProt);
      linha("Data/Hora: " + dfe::FormatarDataHora(det.dhTentativaEntrega));
      linha("Tentativa: " + std::to_string(det.nTentativa));
      linha("Latitude : " + Coordenada(det.latitude));
      linha("Longitude: " + Coordenada(det.longitude));
      // The reason "other" says nothing by itself, so the text typed for it prints instead; the
      // remaining reasons print their standard description.
      linha("Motivo   : " + (det.tpMotivo == cte::tmOutro ? det.xJustMotivo : cte::DescricaoTipoMotivo(det.tpMotivo)));
      break;
    case dfe::teCancInsucessoEntregaCTe: linha("Protocolo do Evento de Cancelamento: " + det.nProt); break;
    default: break;
  }
  return t;
}

TBanda& TfrmCTeDAEventoRLRetrato::Banda(const char* nome) { return RLCTeEvento.Banda(nome); }

// Runs once per form. CriarBandas must come first, since the methods after it look their bands up
// by name. The hook captures this, which stays valid because the report is a member of the form
// and the form cannot be copied.
void TfrmCTeDAEventoRLRetrato::Montar() {
  RLCTeEvento.tamanho = QPageSize(QPageSize::A4);
  RLCTeEvento.orientacao = QPageLayout::Portrait;
  RLCTeEvento.margensMm = QMarginsF(7, 7, 7, 7);
  CriarBandas();
  MontarTitulo();
  MontarDocumento();
  MontarParte("rlb_03_Emitente", "Emitente", "EMITENTE", "CNPJ");
  MontarParte("rlb_04_Tomador", "Tomador", "TOMADOR DO SERVIÇO", "CNPJ / CPF");
  MontarEvento();
  MontarCondicoes();
  MontarCorrecao();
  MontarCorrecaoExtra();
  MontarSistema();
  // Filled at each preparation, so the footer carries the time the page is laid out.
  RLCTeEvento.antesPreparar = [this](TRelatorio&) { Preparar(); };
}

void TfrmCTeDAEventoRLRetrato::CriarBandas() {
  // Bands are added in table order; the detail band for leftover corrections is added later by
  // MontarCorrecaoExtra.
  for (const auto& d : kBandas) RLCTeEvento.AdicionarBanda(d.nome, d.tipo, d.altura);
}

void TfrmCTeDAEventoRLRetrato::MontarTitulo() {
  TBanda& b = Banda("rlb_01_Titulo");
  dacte::Caixa(b, "shpTitulo", QRectF(0, 0, L, 70));
  b.Adicionar(TElemento::Rotulo("rllTituloEvento", QRectF(4, 6, L - 8, 24), "", TFonte::Times(15, true),
                                TAlinhamento::Centro));
  b.Adicionar(TElemento::Rotulo("rllMsg1", QRectF(4, 34, L - 8, 14),
                                "Não possui valor fiscal, simples representação do evento indicado abaixo.",
                                TFonte::Arial(8), TAlinhamento::Centro));
  b.Adicionar(TElemento::Rotulo("rllMsg2", QRectF(4, 50, L - 8, 14),
                                "CONSULTE A AUTENTICIDADE DO EVENTO NO SITE DA SEFAZ AUTORIZADORA.",
                                TFonte::Arial(8, true), TAlinhamento::Centro));
}

void TfrmCTeDAEventoRLRetrato::MontarDocumento() {
  // The left block is 370 units wide: the cells of 60, 60, 100 and 150 fill the first row and the
  // key spans the second. The bar code frame takes the rest of the width and is taller than both
  // rows together.
  TBanda& b = Banda("rlb_02_Documento");
  dacte::Titulo(b, "rllTituloDocumento", QRectF(0, 0, L, 14), "CONHECIMENTO DE TRANSPORTE ELETRÔNICO - CT-e");
  Celula(b, "Modelo", QRectF(0, 14, 60, 28), "MODELO");
  Celula(b, "Serie", QRectF(60, 14, 60, 28), "SÉRIE");
  Celula(b, "Numero", QRectF(120, 14, 100, 28), "NÚMERO");
  Celula(b, "Emissao", QRectF(220, 14, 150, 28), "DATA E HORA DE EMISSÃO");
  Celula(b, "Chave", QRectF(0, 42, 370, 28), "Chave de acesso");
  // Celula gives its values the common field font, so the key's larger bold font has to be set
  // after the cell exists.
  b.Elemento("rllChave").fonte = TFonte::Arial(9, true);
  dacte::Caixa(b, "shpCodigoBarras", QRectF(370, 14, L - 370, 74));
  // 277 modules of the all-digit key at about 1.2 units each, with quiet zone inside the frame.
  b.Adicionar(TElemento::Code128("rlbCodigoBarras", QRectF(388, 22, L - 370 - 36, 58), ""));
}

void TfrmCTeDAEventoRLRetrato::MontarParte(const char* banda, const std::string& nome, const std::string& legenda,
                                           const std::string& legendaCNPJ) {
  // Serves both parties: nome becomes part of each element name, which keeps the names apart and
  // lets PreencherParte address either one.
  TBanda& b = Banda(banda);
  if (nome == "Tomador") {
    // Drawn first, so it stays behind the taker's data.
    TElemento marca = TElemento::Imagem("imgMarcaDagua", QRectF(0, 14, L, 84), TAjusteImagem::Proporcional);
    // Hidden until PrepararTomador has loaded a picture into it.
    marca.visivel = false;
    b.Adicionar(std::move(marca));
  }
  dacte::Titulo(b, "rllTitulo" + nome, QRectF(0, 0, L, 14), legenda);
  Celula(b, nome + "Nome", QRectF(0, 14, 540, 28), "NOME / RAZÃO SOCIAL");
  // The columns of each row add up to L: here 540 and L - 540, below 440, 200 and L - 640, then
  // 340, 180 and L - 520. Moving one edge means changing the neighbouring cell as well.
  Celula(b, nome + "CNPJ", QRectF(540, 14, L - 540, 28), legendaCNPJ);
  Celula(b, nome + "Endereco", QRectF(0, 42, 440, 28), "ENDEREÇO");
  Celula(b, nome + "Bairro", QRectF(440, 42, 200, 28), "BAIRRO");
  Celula(b, nome + "CEP", QRectF(640, 42, L - 640, 28), "CEP");
  Celula(b, nome + "Municipio", QRectF(0, 70, 340, 28), "MUNICÍPIO");
  Celula(b, nome + "Fone", QRectF(340, 70, 180, 28), "FONE / FAX");
  Celula(b, nome + "IE", QRectF(520, 70, L - 520, 28), "INSCRIÇÃO ESTADUAL");
}

void TfrmCTeDAEventoRLRetrato::MontarEvento() {
  TBanda& b = Banda("rlb_05_Evento");
  // The heading stays blank here because its words depend on the event type; PrepararEvento writes
  // them.
  dacte::Titulo(b, "rllDescricaoEvento", QRectF(0, 0, L, 14), "");
  Celula(b, "Orgao", QRectF(0, 14, 120, 28), "ORGÃO");
  Celula(b, "Ambiente", QRectF(120, 14, 320, 28), "AMBIENTE");
  Celula(b, "EmissaoEvento", QRectF(440, 14, L - 440, 28), "DATA E HORA DE EMISSÃO DO EVENTO");
  Celula(b, "TipoEvento", QRectF(0, 42, 120, 28), "EVENTO");
  Celula(b, "DescEvento", QRectF(120, 42, 480, 28), "DESCRIÇÃO DO EVENTO");
  Celula(b, "Sequencia", QRectF(600, 42, L - 600, 28), "SEQUÊNCIA DO EVENTO");
  Celula(b, "Status", QRectF(0, 70, 440, 28), "STATUS");
  Celula(b, "Protocolo", QRectF(440, 70, L - 440, 28), "N° PROTOCOLO");
}

void TfrmCTeDAEventoRLRetrato::MontarCondicoes() {
  TBanda& b = Banda("rlb_06_Condicoes");
  // The memo ends at unit 135 of a band 137 high, so a longer text needs the band to grow with it.
  b.cresce = true;
  b.Adicionar(TElemento::Rotulo("rllHomologacao", QRectF(0, 0, L, 16), "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL",
                                TFonte::Arial(10, true), TAlinhamento::Centro));
  dacte::Titulo(b, "rllTituloCondicoes", QRectF(0, 18, L, 14), "");
  // A long justification wraps and grows the band rather than being cut.
  b.Adicionar(TElemento::Memo("rlmCondicoes", QRectF(4, 35, L - 8, 100), "", TFonte::Courier(8), true));
}

void TfrmCTeDAEventoRLRetrato::MontarCorrecao() {
  TBanda& b = Banda("rlb_07_Correcao");
  dacte::Titulo(b, "rllTituloCorrecao", QRectF(0, 0, L, 14), "CORREÇÃO");
  struct Coluna {
    const char* nome;
    const char* legenda;
    // These left edges and widths must agree with kColunas, which places the correction texts
    // under the headings.
    double x, w;
  } colunas[] = {{"Item", "ITEM", 0, 50}, {"Grupo", "GRUPO", 50, 160}, {"Campo", "CAMPO", 210, 160},
                 {"Valor", "VALOR", 370, L - 370}};
  for (const auto& c : colunas)
    b.Adicionar(TElemento::Rotulo(std::string("rllTitulo") + c.nome, QRectF(c.x + 3, 17, c.w - 6, 10), c.legenda,
                                  TFonte::Arial(7, true)));
  // The headings end at unit 27 and the line lies at 29; PrepararCorrecao starts its first row at
  // 32, just below it.
  dacte::Linha(b, "rlsLinhaCorrecao", QPointF(0, 29), QPointF(L, 29));
}

void TfrmCTeDAEventoRLRetrato::MontarSistema() {
  TBanda& b = Banda("rlb_10_Sistema");
  dacte::Linha(b, "rlsLinhaSistema", QPointF(0, 2), QPointF(L, 2));
  b.Adicionar(TElemento::Rotulo("rllDataHoraImpressao", QRectF(0, 5, 360, 12), "", TFonte::Arial(7)));
  b.Adicionar(TElemento::Rotulo("rllSistema", QRectF(360, 5, L - 360, 12), "", TFonte::Arial(7),
                                TAlinhamento::Direita));
}

// May run more than once on the same form, so the bands it switches are set in both directions.
// There are three cases for the document band: filled from the CT-e, filled from the event's key
// when there is no CT-e, or disabled when there is neither.
void TfrmCTeDAEventoRLRetrato::Preparar() {
  const bool comCTe = fpCTe != nullptr;
  const cte::TInfEvento& inf = fpEventoCTe->InfEvento;
  // Without its CT-e the event still names the document it refers to, by its key.
  const std::string chaveEvento = dfe::utf8::Aparar(inf.chCTe);
  Banda("rlb_02_Documento").habilitada = comCTe || !chaveEvento.empty();
  // Issuer and taker data come from the CT-e alone; the key cannot supply these bands, so they go
  // when it is absent.
  for (const char* nome : {"rlb_03_Emitente", "rlb_04_Tomador"}) Banda(nome).habilitada = comCTe;
  Banda("rlb_01_Titulo").Elemento("rllTituloEvento").texto = TituloEvento(inf.tpEvento);
  if (comCTe) {
    PrepararDocumento();
    PrepararEmitente();
    PrepararTomador();
  } else if (!chaveEvento.empty()) {
    PrepararDocumentoDaChave(chaveEvento);
  }
  PrepararEvento();
  PrepararCondicoes();
  PrepararCorrecao();
  PrepararSistema();
}

void TfrmCTeDAEventoRLRetrato::PrepararDocumento() {
  const cte::TCTe& c = *fpCTe;
  TBanda& b = Banda("rlb_02_Documento");
  // The Id carries a prefix before the key. It is removed once, and the bar code and the readable
  // text both use the bare key, so they cannot disagree.
  const std::string chave = dfe::ChaveAcessoSemPrefixo(c.infCTe.Id);
  b.Elemento("rllModelo").texto = std::to_string(c.ide.modelo);
  b.Elemento("rllSerie").texto = std::to_string(c.ide.serie);
  b.Elemento("rllNumero").texto = dfe::FormatarNumeroBR(c.ide.nCT, "000,000,000");
  b.Elemento("rllEmissao").texto = dfe::FormatarDataHora(c.ide.dhEmi);
  b.Elemento("rlbCodigoBarras").texto = chave;
  b.Elemento("rllChave").texto = dfe::FormatarChaveAcesso(chave);
}

// Fills the same cells as PrepararDocumento from the key text alone. A key that is not made of
// digits still prints as text, but without a bar code or derived fields.
void TfrmCTeDAEventoRLRetrato::PrepararDocumentoDaChave(const std::string& chave) {
  TBanda& b = Banda("rlb_02_Documento");
  // Model, series and number stand in a well-formed key; the emission time does not.
  const bool digitos = !chave.empty() && std::all_of(chave.begin(), chave.end(), [](char c) { return c >= '0' && c <= '9'; });
  // The fields are cut from fixed positions, so they are read only from a full key of 44 digits. A
  // shorter run of digits leaves them blank and still gets its bar code.
  const bool completa = digitos && chave.size() == 44;
  b.Elemento("rllModelo").texto = completa ? dfe::ChaveAcessoModelo(chave) : std::string();
  b.Elemento("rllSerie").texto = completa ? std::to_string(dfe::ChaveAcessoSerie(chave)) : std::string();
  // The number follows 2 digits of state, 4 of year and month, 14 of CNPJ, 2 of model and 3 of
  // series: 2 + 4 + 14 + 2 + 3 = 25, the offset of its 9 digits. "000001234" there is read as 1234
  // and formatted like a number from the CT-e.
  b.Elemento("rllNumero").texto =
      completa ? dfe::FormatarNumeroBR(dfe::TextoParaNumero(chave.substr(25, 9)), "000,000,000") : std::string();
  b.Elemento("rllEmissao").texto.clear();
  b.Elemento("rlbCodigoBarras").texto = digitos ? chave : std::string();
  b.Elemento("rllChave").texto = dfe::FormatarChaveAcesso(chave);
}

void TfrmCTeDAEventoRLRetrato::PrepararEmitente() {
  const cte::TCTe& c = *fpCTe;
  const auto& e = c.emit.enderEmit;
  // Built by hand rather than with DeGrupo because the issuer has a CNPJ member instead of
  // CNPJCPF, and its phone sits in the address.
  PreencherParte(Banda("rlb_03_Emitente"), "Emitente",
                 Parte{c.emit.xNome, c.emit.CNPJ, c.emit.IE, e.fone, e.xLgr, e.nro, e.xBairro, e.xMun, e.UF, e.CEP});
}

void TfrmCTeDAEventoRLRetrato::PrepararTomador() {
  const cte::TCTe& c = *fpCTe;
  TBanda& b = Banda("rlb_04_Tomador");
  TElemento& marca = b.Elemento("imgMarcaDagua");
  // Cleared first so that a later preparation cannot show the picture of an earlier one if the
  // setting has changed or the file is gone.
  marca.imagem = QImage();
  marca.visivel = false;
  const QString arquivo = QString::fromStdString(fpDACTe->MarcadAgua);
  // A missing file or a folder is passed over, and load returns false for a picture it cannot
  // read. The mark then stays hidden and the page prints without it.
  if (!fpDACTe->MarcadAgua.empty() && QFileInfo(arquivo).isFile()) marca.visivel = marca.imagem.load(arquivo);

  // The model decides where the taker is found. In model 57 a named toma4 wins; otherwise toma03
  // points to one of the other parties of the CT-e. Model 67 has a taker group of its own.
  if (c.ide.modelo == 57) {
    const cte::TToma4& t4 = c.ide.toma4;
    if (!t4.xNome.empty()) {
      PreencherParte(b, "Tomador", DeGrupo(t4, t4.enderToma, t4.fone));
      return;
    }
    switch (c.ide.toma03.Toma) {
      case cte::tmExpedidor: PreencherParte(b, "Tomador", DeGrupo(c.exped, c.exped.enderExped, c.exped.fone)); break;
      case cte::tmRecebedor: PreencherParte(b, "Tomador", DeGrupo(c.receb, c.receb.enderReceb, c.receb.fone)); break;
      case cte::tmDestinatario: PreencherParte(b, "Tomador", DeGrupo(c.dest, c.dest.enderDest, c.dest.fone)); break;
      // The sender covers the remaining codes, so a model 57 document ends up with some party as
      // its taker.
      default: PreencherParte(b, "Tomador", DeGrupo(c.rem, c.rem.enderReme, c.rem.fone)); break;
    }
  } else if (c.ide.modelo == 67) {
    PreencherParte(b, "Tomador", DeGrupo(c.toma, c.toma.enderToma, c.toma.fone));
  }
}

void TfrmCTeDAEventoRLRetrato::PrepararEvento() {
  const cte::TInfEvento& inf = fpEventoCTe->InfEvento;
  // The request (inf) tells what was sent and the return (ret) what was answered. An event without
  // an answer yet leaves the status and protocol parts empty.
  const cte::TRetInfEvento& ret = fpEventoCTe->RetInfEvento;
  TBanda& b = Banda("rlb_05_Evento");
  b.Elemento("rllDescricaoEvento").texto = LegendaEvento(inf.tpEvento);
  b.Elemento("rllOrgao").texto = std::to_string(inf.cOrgao());
  b.Elemento("rllAmbiente").texto =
      inf.tpAmb == dfe::taHomologacao ? "HOMOLOGAÇÃO - SEM VALOR FISCAL" : "PRODUÇÃO";
  b.Elemento("rllEmissaoEvento").texto = dfe::FormatarDataHora(inf.dhEvento);
  b.Elemento("rllTipoEvento").texto = inf.TipoEvento();
  b.Elemento("rllDescEvento").texto = inf.DescEvento();
  b.Elemento("rllSequencia").texto = std::to_string(inf.nSeqEvento);
  // A code of zero means no answer and is left out instead of printing "0". With code 135 and a
  // reason, the cell reads "135 - " and then the reason.
  b.Elemento("rllStatus").texto = dacte::Juntar({ret.cStat > 0 ? std::to_string(ret.cStat) : "", ret.xMotivo}, " - ");
  b.Elemento("rllProtocolo").texto =
      dacte::Juntar({ret.nProt, ret.dhRegEvento.IsZero() ? "" : dfe::FormatarDataHora(ret.dhRegEvento)}, " ");
}

void TfrmCTeDAEventoRLRetrato::PrepararCondicoes() {
  const cte::TInfEvento& inf = fpEventoCTe->InfEvento;
  const bool homologacao = inf.tpAmb == dfe::taHomologacao;
  const bool comTexto = TipoComDescricao(inf.tpEvento);
  TBanda& b = Banda("rlb_06_Condicoes");
  // The band serves two purposes. A described event in production shows the heading and text, an
  // undescribed one in homologation shows just the warning, and with neither the band is dropped.
  b.habilitada = comTexto || homologacao;
  b.Elemento("rllHomologacao").visivel = homologacao;
  TElemento& titulo = b.Elemento("rllTituloCondicoes");
  TElemento& memo = b.Elemento("rlmCondicoes");
  // The heading is a frame plus a text, two separate elements, so both must be hidden or an empty
  // box would remain.
  b.Elemento("shprllTituloCondicoes").visivel = comTexto;
  titulo.visivel = comTexto;
  memo.visivel = comTexto;
  titulo.texto = LegendaCondicoes(inf.tpEvento);
  memo.texto = comTexto ? LinhasCondicoes(*fpEventoCTe) : "";
  // The conditions of use are long lines of prose: a proportional font keeps each on a line.
  memo.fonte = inf.tpEvento == dfe::teCCe ? TFonte::Arial(7.5) : TFonte::Courier(8);
}

namespace {

// Five edges for four columns: column k runs from kColunas[k] to kColunas[k + 1]. With 3 units of
// padding on each side, column 1 starts at 53 and is 210 - 50 - 6 = 154 wide.
constexpr double kColunas[] = {0, 50, 210, 370, L};

// The four cells of one correction at height y, all as tall as the tallest (a long value
// wraps in its column).
std::vector<TElemento> LinhaCorrecao(const cte::TInfCorrecaoCollectionItem& c, const std::string& nome, double y) {
  // The item index counts from 1; 0 is a correction outside a list, whose item is blank.
  const std::string item = c.nroItemAlterado > 0 ? std::to_string(c.nroItemAlterado) : std::string();
  // The order must follow the columns of kColunas: item, group, field, value.
  const std::string textos[] = {item, c.grupoAlterado, c.campoAlterado, c.valorAlterado};
  std::vector<TElemento> linha;
  // The row is at least 11 units high. Its height is known only once the four cells have been
  // measured, so it is applied in a second loop; callers can then take the first cell's height as
  // the row's.
  double altura = 11;
  for (int k = 0; k < 4; ++k) {
    TElemento e = TElemento::Memo(nome + std::to_string(k), QRectF(kColunas[k] + 3, y, kColunas[k + 1] - kColunas[k] - 6, 11),
                                  textos[k], TFonte::Arial(7.5));
    altura = std::max(altura, e.AlturaNecessaria());
    linha.push_back(std::move(e));
  }
  for (auto& e : linha) e.area.setHeight(altura);
  return linha;
}

}  // namespace

// Splits the corrections in two: those that fit are placed in the band here, and two members
// record where the rest begin and how many there are, for the detail band.
void TfrmCTeDAEventoRLRetrato::PrepararCorrecao() {
  const cte::TInfEvento& inf = fpEventoCTe->InfEvento;
  TBanda& b = Banda("rlb_07_Correcao");
  b.habilitada = inf.tpEvento == dfe::teCCe;
  // Removes the rows of an earlier preparation, which would otherwise print twice. The headings
  // and the line survive because their names do not start with "rlmCorrecao". This and the two
  // resets come before the early return, so another event type leaves no rows behind.
  std::erase_if(b.elementos, [](const TElemento& e) { return e.nome.rfind("rlmCorrecao", 0) == 0; });
  primeiraCorrecaoExtra_ = 0;
  correcoesExtras_ = 0;
  if (!b.habilitada) return;
  // The rows that fit the band print in it; the rest follow as rows of their own, which
  // continue on further pages, so no correction is lost.
  const auto& correcoes = inf.detEvento.infCorrecao();
  double y = 32;
  int i = 0;
  for (; i < correcoes.Count(); ++i) {
    auto linha = LinhaCorrecao(correcoes[i], "rlmCorrecao" + std::to_string(i) + "_", y);
    const double altura = linha.front().area.height();
    // Stops at the first row that does not fit, even if a shorter one further on would, so the
    // corrections keep their order. Rows of the minimum height start at 32, 45, 58 and so on: 11
    // units plus a gap of 2.
    if (y + altura > AlturaCorrecao - 2) break;
    for (auto& e : linha) b.Adicionar(std::move(e));
    y += altura + 2;
  }
  // If 6 of 10 corrections fit, i is 6 and 4 remain; detail row 0 then shows index 6 and row 3
  // shows index 9. When everything fits, the remainder is 0.
  primeiraCorrecaoExtra_ = i;
  correcoesExtras_ = static_cast<int>(correcoes.Count()) - i;
}

void TfrmCTeDAEventoRLRetrato::MontarCorrecaoExtra() {
  RLCTeEvento.AdicionarBanda("rlb_07_CorrecaoExtra", TTipoBanda::Detalhe, 13);
  // A function rather than a fixed count, because Montar runs before the corrections have been
  // measured; PrepararCorrecao sets the value.
  RLCTeEvento.linhas = [this] { return correcoesExtras_; };
  Banda("rlb_07_CorrecaoExtra").antesImprimir = [this](TBanda& b, const TContextoBanda& ctx) {
    const auto& correcoes = fpEventoCTe->InfEvento.detEvento.infCorrecao();
    const int indice = primeiraCorrecaoExtra_ + ctx.linha;
    // Checked before the list is indexed, so a row number outside the leftover range builds
    // nothing.
    if (ctx.linha < 0 || indice >= correcoes.Count()) return false;
    // The one detail band is reused for each row, so its elements are replaced, not added to. The
    // text starts at unit 1 and the band is 2 units taller than the row, leaving one unit free
    // above and below.
    b.elementos = LinhaCorrecao(correcoes[indice], "rlmCorrecaoExtra", 1);
    b.altura = b.elementos.front().area.height() + 2;
    return true;
  };
}

void TfrmCTeDAEventoRLRetrato::PrepararSistema() {
  TBanda& b = Banda("rlb_10_Sistema");
  b.Elemento("rllDataHoraImpressao").texto =
      "DATA E HORA DA IMPRESSÃO: " + dfe::FormatarDataHora(vx::TDateTime(vx::TDayCount::Now()));
  // System and user come from the component, so they are the same on every event page it prints
  // with these settings.
  b.Elemento("rllSistema").texto = dacte::Juntar({fpDACTe->Sistema, fpDACTe->Usuario}, " - ");
}

}  // namespace print
