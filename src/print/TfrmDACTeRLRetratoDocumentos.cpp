// The band "DOCUMENTOS ORIGINÁRIOS" of the A4 DACTE: ten rows of two documents on the
// first page, and further pages of up to 59 rows each, under the page header, until
// every row of the list is printed.
#include <algorithm>

#include "cte/model/TCTe.h"
#include "print/ElementosDACTe.h"
#include "print/TfrmDACTeRLRetrato.h"

namespace print {

using namespace platform::report;
using namespace print::dacte;

namespace {

constexpr double L = TfrmDACTeRLRetrato::LarguraBanda;
constexpr double Separador = 370;
constexpr double TopoMemos = 21;
constexpr double AlturaLinha = 12;
constexpr double AlturaDesenho = 81;
constexpr double AlturaMinimaMemos = 50;

// The band holds its two memos, at least 'memosMinimo' high; frame and separator follow.
void DimensionarDocumentos(TBanda& b, double memosMinimo, double minimo) {
  const double memos = std::max({b.Elemento("rlmDocumentos1").area.height(), b.Elemento("rlmDocumentos2").area.height(),
                                 memosMinimo});
  b.altura = std::max(minimo, TopoMemos + memos);
  b.Elemento("shpDocumentos").area.setHeight(b.altura);
  b.Elemento("rlsSeparadorDocumentos").area.setBottom(b.altura - 12 + 11);
}

}  // namespace

void TfrmDACTeRLRetrato::MontarDocumentos() {
  TBanda& b = Banda("rlb_07_HeaderItens");
  Caixa(b, "shpDocumentos", QRectF(0, 0, L, 81));
  Titulo(b, "rllTituloDocumentos", QRectF(0, 0, L, 11), "DOCUMENTOS ORIGINÁRIOS");
  // Captions over the padded columns: the type takes 33 characters, a CNPJ/CPF 20.
  const double coluna = FonteColunas().LarguraTexto(QString(33, QLatin1Char(' ')));
  const double serie = FonteColunas().LarguraTexto(QString(53, QLatin1Char(' ')));
  for (int i = 0; i < 2; ++i) {
    const double x = i * Separador + 3;
    const std::string n = std::to_string(i + 1);
    Legendar(b, "rllTipoDoc" + n, QRectF(x, 12, coluna, 8), "TP DOC.");
    Legendar(b, "rllCNPJDoc" + n, QRectF(x + coluna, 12, serie - coluna, 8), "CNPJ/CPF EMITENTE");
    Legendar(b, "rllSerieDoc" + n, QRectF(x + serie, 12, 360 - serie, 8), "SÉRIE/NRO. DOCUMENTO");
    // Rows print as they stand, one a line; a line wider than its half is cut.
    b.Adicionar(TElemento::Rotulo("rlmDocumentos" + n, QRectF(x, TopoMemos, Separador - 6, 50), "", FonteColunas()));
  }
  Linha(b, "rlsSeparadorDocumentos", QPointF(Separador, 11), QPointF(Separador, 81));
  // On a page short of room the list keeps only the lines it prints.
  b.compactar = [](TBanda& banda) { DimensionarDocumentos(banda, 0, 0); };
}

void TfrmDACTeRLRetrato::PrepararDocumentos() {
  documentos_.Montar(*fpCTe);
  proximaLinha_ = 0;
  TBanda& b = Banda("rlb_07_HeaderItens");
  for (const char* n : {"rllCNPJDoc1", "rllCNPJDoc2"}) b.Elemento(n).texto = documentos_.legendaCNPJ;
  for (const char* n : {"rllSerieDoc1", "rllSerieDoc2"}) b.Elemento(n).texto = documentos_.legendaSerie;
  const cte::TCTe& c = *fpCTe;
  const auto tp = c.ide.tpCTe;
  listaAtiva_ = c.ide.modelo == 57 && (tp == cte::tcNormal || tp == cte::tcComplemento || tp == cte::tcSubstituto ||
                                       tp == cte::tcCTeSimp || tp == cte::tcSubstCTeSimpl);
  // Rows left after a page ask for another one, whichever band printed last on it.
  RLCTe.maisPaginas = [this](int) { return listaAtiva_ && proximaLinha_ < documentos_.linhas.size(); };
}

bool TfrmDACTeRLRetrato::ImprimirDocumentos(TBanda& b, int pagina, bool transporte) {
  if (!listaAtiva_) return false;
  if (pagina > 1) {
    // Bands of the first page that did not fit it come first, the list's earlier
    // rows perhaps among them; the list continues on the page after them.
    if (transporte) return false;
    if (!rlb_07_HeaderItensPrinted) proximaLinha_ = 0;
    if (proximaLinha_ >= documentos_.linhas.size()) return false;
    Linhas = 0;
  }
  // The first page holds ten rows, a continuation page 59.
  const std::size_t limite = pagina == 1 ? 10 : 59;
  std::string esquerda, direita;
  std::size_t usadas = 0;
  while (proximaLinha_ < documentos_.linhas.size() && usadas < limite) {
    const auto& l = documentos_.linhas[proximaLinha_];
    if (!l.TIPO_1.empty()) esquerda += (esquerda.empty() ? "" : "\n") + TListaDocumentosDACTe::LinhaMemo(l.TIPO_1, l.CNPJCPF_1, l.DOCUMENTO_1);
    if (!l.TIPO_2.empty()) direita += (direita.empty() ? "" : "\n") + TListaDocumentosDACTe::LinhaMemo(l.TIPO_2, l.CNPJCPF_2, l.DOCUMENTO_2);
    ++proximaLinha_;
    ++usadas;
    if (pagina > 1) ++Linhas;
  }
  auto linhas = [](const std::string& s) { return s.empty() ? 0 : 1 + std::count(s.begin(), s.end(), '\n'); };
  TElemento& m1 = b.Elemento("rlmDocumentos1");
  TElemento& m2 = b.Elemento("rlmDocumentos2");
  m1.texto = esquerda;
  m2.texto = direita;
  m1.area.setHeight(linhas(esquerda) * AlturaLinha + 10);
  m2.area.setHeight(linhas(direita) * AlturaLinha + 10);
  // Lines are set 12 units apart whatever the font's own spacing.
  m1.entrelinha = m2.entrelinha = AlturaLinha;
  DimensionarDocumentos(b, AlturaMinimaMemos, AlturaDesenho);
  rlb_07_HeaderItensPrinted = true;
  return true;
}

}  // namespace print
