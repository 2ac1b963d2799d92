/*
 * Draws boletos as report pages: a payer's receipt on top, a cut line, and the compensation slip
 * with the bar code below. All titles are first calculated by the bank's rules; the report then
 * has one row per title, and a callback lays out the page when the row is printed. Positions are
 * given in millimetres and converted to report units as each element is added. Printing, preview
 * and PDF all start from the same report, so their pages have the same content. The component must
 * stay alive and unchanged until the output is done, because the callback reads its titles through
 * a pointer.
 */
#include "platform/boleto/TZORoBoletoFC.h"

#include <QFileInfo>
#include <QImage>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/boleto/EBoletoException.h"
#include "platform/boleto/TCodigoBarrasBoleto.h"
#include "platform/boleto/TRegrasBanco.h"
#include "platform/fiscal/FormatadorDocumento.h"
#include "platform/report/TElemento.h"

namespace platform::boleto {

namespace rp = platform::report;

namespace {

using rp::MmParaUnidades;

// 210 mm of paper less 7 mm on each side.
constexpr double kLargura = 196;  // mm: A4 less the 7 mm margins
// Leaves 46 mm for the value column. The boxes to its left must add up to 150 mm in each row, or
// they would overlap it or leave a gap.
constexpr double kColuna = 150;   // mm: where the right-hand value column starts

std::string Data(vx::TDate d) {
  // An unset date leaves its box blank instead of printing day zero of the calendar.
  if (d.IsZero()) return "";
  const auto p = d.Parts();
  char b[16];
  std::snprintf(b, sizeof b, "%02d/%02d/%04d", p.day, p.month, p.year);
  return b;
}

QRectF Mm(double x, double y, double w, double h) {
  return {MmParaUnidades(x), MmParaUnidades(y), MmParaUnidades(w), MmParaUnidades(h)};
}

// Lays out one page's elements in millimetres.
class Pagina {
 public:
  // Appends to the caller's vector and keeps a reference to it, so the vector must outlive this
  // object. The current element count goes into most names, which keeps "t0", "r1" and the like
  // distinct within a page.
  explicit Pagina(std::vector<rp::TElemento>& e) : e_(e) {}

  void Texto(double x, double y, double w, double h, const std::string& texto, double pontos, bool negrito = false,
             rp::TAlinhamento al = rp::TAlinhamento::Esquerda) {
    auto t = rp::TElemento::Rotulo("t" + std::to_string(e_.size()), Mm(x, y, w, h), texto,
                                   rp::TFonte::Arial(pontos, negrito), al);
    t.vertical = rp::TAlinhamentoVertical::Meio;
    e_.push_back(std::move(t));
  }
  void Memo(double x, double y, double w, double h, const std::string& texto, double pontos) {
    e_.push_back(rp::TElemento::Memo("m" + std::to_string(e_.size()), Mm(x, y, w, h), texto, rp::TFonte::Arial(pontos)));
  }
  void Linha(double x1, double y1, double x2, double y2, double espessura = 0.75,
             Qt::PenStyle estilo = Qt::SolidLine) {
    e_.push_back(rp::TElemento::Linha("l" + std::to_string(e_.size()), QPointF(MmParaUnidades(x1), MmParaUnidades(y1)),
                                      QPointF(MmParaUnidades(x2), MmParaUnidades(y2)), espessura, estilo));
  }
  // A box with its caption in small type on top and its value below.
  void Campo(double x, double y, double w, double h, const std::string& rotulo, const std::string& valor,
             rp::TAlinhamento al = rp::TAlinhamento::Esquerda, bool negrito = false) {
    // In a 9 mm box the caption takes the top 3.1 mm and the value runs from 3.0 to 8.7 mm. An
    // empty value adds no text element, which leaves the box free for the bank, or for text laid
    // over it by the caller.
    e_.push_back(rp::TElemento::Retangulo("r" + std::to_string(e_.size()), Mm(x, y, w, h), 0.75));
    Texto(x + 0.8, y + 0.3, w - 1.6, 2.8, rotulo, 5.5);
    if (!valor.empty()) Texto(x + 0.8, y + 3.0, w - 1.6, h - 3.3, valor, 8.5, negrito, al);
  }
  void Imagem(double x, double y, double w, double h, const QImage& imagem) {
    auto i = rp::TElemento::Imagem("logo", Mm(x, y, w, h));
    i.imagem = imagem;
    i.centralizar = false;
    e_.push_back(std::move(i));
  }
  // Interleaved 2 of 5 encodes digits in pairs, so the code needs an even number of them. The 44
  // digits make 22 pairs of 18 modules, plus 4 to start and 5 to stop: the 405 modules mentioned
  // where the bars are placed.
  void Barras(double x, double y, double w, double h, const std::string& codigo) {
    e_.push_back(rp::TElemento::Interleaved2de5("codigobarras", Mm(x, y, w, h), codigo));
  }

 private:
  std::vector<rp::TElemento>& e_;
};

// For bank 1 it tries "001.png" and then "1.png". A file that exists but cannot be read as an
// image falls through to the next name, and a null image at the end makes the heading print the
// bank's name.
QImage Logo(const std::string& pasta, int numeroBanco) {
  if (pasta.empty()) return {};
  char tres[8];
  std::snprintf(tres, sizeof tres, "%03d", numeroBanco);
  for (const std::string& nome : {std::string(tres), std::to_string(numeroBanco)}) {
    const QString arquivo = QString::fromStdString(pasta + "/" + nome + ".png");
    if (QFileInfo(arquivo).isFile()) {
      QImage img(arquivo);
      if (!img.isNull()) return img;
    }
  }
  return {};
}

// Builds the instruction text from the title's charges and dates, one line for each that is set,
// with the free messages last. Zero values, unset dates and empty messages add no line.
std::string Instrucoes(const TTitulo& t) {
  std::string r;
  // The line break goes before each line but the first, so the text never ends in an empty line.
  auto linha = [&r](const std::string& s) { r += (r.empty() ? "" : "\n") + s; };
  if (t.ValorMoraJuros > 0)
    linha("Após o vencimento cobrar juros de R$ " + TZORoBoletoFC::FormatarValor(t.ValorMoraJuros) +
          " por dia de atraso" + (t.DataMoraJuros.IsZero() ? "" : " a partir de " + Data(t.DataMoraJuros)) + ".");
  // Without its own date the fine starts the day after the due date, day counts being whole days:
  // due on the 10th, fined from the 11th.
  if (t.PercentualMulta > 0)
    linha("A partir de " + Data(t.DataMulta.IsZero() ? vx::TDate(t.Vencimento.value + 1) : t.DataMulta) +
          " cobrar multa de " + TZORoBoletoFC::FormatarValor(t.PercentualMulta) + "%.");
  if (t.ValorDesconto > 0)
    linha("Conceder desconto de R$ " + TZORoBoletoFC::FormatarValor(t.ValorDesconto) + " até " +
          Data(t.DataDesconto.IsZero() ? t.Vencimento : t.DataDesconto) + ".");
  if (t.ValorAbatimento > 0) linha("Conceder abatimento de R$ " + TZORoBoletoFC::FormatarValor(t.ValorAbatimento) + ".");
  if (!t.DataProtesto.IsZero()) linha("Protestar em " + Data(t.DataProtesto) + ".");
  if (!t.DataBaixa.IsZero()) linha("Não receber após " + Data(t.DataBaixa) + ".");
  for (const auto& m : t.Mensagem)
    if (!m.empty()) linha(m);
  return r;
}

std::string EnderecoSacado(const TSacado& s) { return s.Bairro.empty() ? s.Endereco() : s.Endereco() + " - " + s.Bairro; }

// Separators are added together with the part that follows them, so a missing postcode or city
// leaves no stray dash.
std::string CidadeSacado(const TSacado& s) {
  std::string e = platform::fiscal::FormatarCEP(s.CEP);
  if (!s.Cidade.empty()) e += (e.empty() ? "" : " - ") + s.Cidade;
  if (!s.UF.empty()) e += "/" + s.UF;
  return e;
}

std::string EnderecoCedente(const TCedente& c) {
  std::string e = c.Logradouro;
  if (!c.NumeroRes.empty()) e += ", " + c.NumeroRes;
  if (!c.Complemento.empty()) e += " " + c.Complemento;
  if (!c.Bairro.empty()) e += " - " + c.Bairro;
  if (!c.Cidade.empty()) e += " - " + c.Cidade;
  if (!c.UF.empty()) e += "/" + c.UF;
  const std::string cep = platform::fiscal::FormatarCEP(c.CEP);
  if (!cep.empty()) e += " - CEP " + cep;
  return e;
}

// The bank's mark: its logo, or its name, and the bank number between two bars.
void Cabecalho(Pagina& p, double y, const QImage& logo, const std::string& nomeBanco, const std::string& numero) {
  // The logo or the name stays within 42 mm, clear of the first bar at 43. The number is centred
  // in the 22 mm between the bars, and callers start their own text at 66.
  if (!logo.isNull())
    p.Imagem(0, y, 40, 9, logo);
  else
    p.Texto(0, y, 42, 9, nomeBanco, 10, true);
  p.Linha(43, y + 2, 43, y + 9, 1.5);
  p.Texto(43, y + 2, 22, 7, numero, 14, true, rp::TAlinhamento::Centro);
  p.Linha(65, y + 2, 65, y + 9, 1.5);
  p.Linha(0, y + 9, kLargura, y + 9, 1.5);
}

// Lays out one page from top to bottom, with y as the top of the current row in millimetres. Most
// rows are 9 mm high, and y has to advance by the height just drawn. The receipt's boxes end at
// 54, the cut line is at 66, and the slip runs from 74 to the foot of the bar code at 200. Adding
// a row to the slip pushes everything under it down, bar code included.
void Montar(Pagina& p, const TZORoBoleto& b, const TTitulo& t, const TTituloCalculado& c, const QImage& logo,
            const std::string& nomeBanco) {
  const TCedente& ced = b.Cedente;
  const TSacado& s = t.Sacado;
  // Formatted once, so the receipt and the slip show the same amount.
  const std::string valor = TZORoBoletoFC::FormatarValor(t.ValorDocumento);
  const std::string beneficiario = ced.Nome + " - CNPJ/CPF: " + platform::fiscal::FormatarCNPJCPF(ced.CNPJCPF);
  const std::string pagador = s.NomeSacado + " - CNPJ/CPF: " + platform::fiscal::FormatarCNPJCPF(s.CNPJCPF);
  using A = rp::TAlinhamento;

  // Payer's receipt.
  double y = 0;
  Cabecalho(p, y, logo, nomeBanco, c.numeroBanco);
  p.Texto(66, y + 2, kLargura - 66, 7, "Recibo do Pagador", 10, true, A::Direita);
  y += 9;
  p.Campo(0, y, 105, 9, "Beneficiário", ced.Nome);
  p.Campo(105, y, 45, 9, "Agência / Código do Beneficiário", c.agenciaCodigo);
  p.Campo(kColuna, y, kLargura - kColuna, 9, "Vencimento", Data(t.Vencimento), A::Direita, true);
  y += 9;
  p.Campo(0, y, 45, 9, "CPF/CNPJ do Beneficiário", platform::fiscal::FormatarCNPJCPF(ced.CNPJCPF));
  p.Campo(45, y, 105, 9, "Endereço do Beneficiário", EnderecoCedente(ced));
  p.Campo(kColuna, y, kLargura - kColuna, 9, "Valor do Documento", valor, A::Direita, true);
  y += 9;
  // 40, 35, 20 and 55 mm add up to the 150 where the value column starts.
  p.Campo(0, y, 40, 9, "Nº do Documento", t.NumeroDocumento);
  p.Campo(40, y, 35, 9, "Data do Documento", Data(t.DataDocumento));
  p.Campo(75, y, 20, 9, "Espécie Doc.", t.EspecieDoc);
  p.Campo(95, y, 55, 9, "Nosso Número", c.nossoNumero, A::Direita);
  // The charge boxes are left empty on purpose, here and on the slip: the title's discount, fine
  // and interest appear as text in the instructions.
  p.Campo(kColuna, y, kLargura - kColuna, 9, "(-) Desconto / Abatimento", "");
  y += 9;
  p.Campo(0, y, kColuna, 9, "Pagador", pagador);
  p.Campo(kColuna, y, kLargura - kColuna, 9, "(+) Mora / Multa", "");
  y += 9;
  p.Campo(0, y, kColuna, 9, "Endereço do Pagador", EnderecoSacado(s) + "  " + CidadeSacado(s));
  p.Campo(kColuna, y, kLargura - kColuna, 9, "(=) Valor Cobrado", "");
  y += 9;
  p.Texto(0, y + 1, kColuna, 4, "Linha digitável: " + c.linhaDigitavel, 7.5);
  p.Texto(kColuna, y + 1, kLargura - kColuna, 4, "Autenticação Mecânica", 6, false, A::Direita);

  // Cut line.
  y = 66;
  p.Texto(0, y - 4, kLargura, 3.5, "Corte na linha pontilhada", 6, false, A::Direita);
  p.Linha(0, y, kLargura, y, 0.75, Qt::DashLine);

  // Compensation slip.
  y = 74;
  Cabecalho(p, y, logo, nomeBanco, c.numeroBanco);
  p.Texto(66, y + 2, kLargura - 66, 7, c.linhaDigitavel, 11.5, true, A::Direita);
  y += 9;
  p.Campo(0, y, kColuna, 9, "Local de Pagamento", t.LocalPagamento);
  p.Campo(kColuna, y, kLargura - kColuna, 9, "Vencimento", Data(t.Vencimento), A::Direita, true);
  y += 9;
  p.Campo(0, y, kColuna, 9, "Beneficiário", beneficiario);
  p.Campo(kColuna, y, kLargura - kColuna, 9, "Agência / Código do Beneficiário", c.agenciaCodigo, A::Direita);
  y += 9;
  // 30, 40, 20, 15 and 45 mm, again 150 in all. The next row reaches the same total with 30, 25,
  // 20, 35 and 40.
  p.Campo(0, y, 30, 9, "Data do Documento", Data(t.DataDocumento));
  p.Campo(30, y, 40, 9, "Nº do Documento", t.NumeroDocumento);
  p.Campo(70, y, 20, 9, "Espécie Doc.", t.EspecieDoc);
  p.Campo(90, y, 15, 9, "Aceite", t.Aceite);
  p.Campo(105, y, 45, 9, "Data do Processamento", Data(t.DataProcessamento));
  p.Campo(kColuna, y, kLargura - kColuna, 9, "Nosso Número", c.nossoNumero, A::Direita);
  y += 9;
  p.Campo(0, y, 30, 9, "Uso do Banco", "");
  p.Campo(30, y, 25, 9, "Carteira", c.carteira);
  p.Campo(55, y, 20, 9, "Espécie", t.EspecieMod);
  p.Campo(75, y, 35, 9, "Quantidade", "");
  p.Campo(110, y, 40, 9, "Valor", "");
  p.Campo(kColuna, y, kLargura - kColuna, 9, "(=) Valor do Documento", valor, A::Direita, true);
  y += 9;
  // 45 mm high to match the five 9 mm boxes beside it. The box is drawn without a value because
  // the text needs several lines: the memo starts 4 mm down, under the caption, and stops 1 mm
  // above the lower edge.
  p.Campo(0, y, kColuna, 45, "Instruções (texto de responsabilidade do beneficiário)", "");
  p.Memo(1, y + 4, kColuna - 2, 40, Instrucoes(t), 8);
  const char* direita[] = {"(-) Desconto / Abatimento", "(-) Outras Deduções", "(+) Mora / Multa",
                           "(+) Outros Acréscimos", "(=) Valor Cobrado"};
  for (int i = 0; i < 5; ++i) p.Campo(kColuna, y + 9 * i, kLargura - kColuna, 9, direita[i], "");
  y += 45;
  // The frame comes with its caption alone, and three lines of 4.5 mm are laid inside it. The last
  // one ends at 16.5 of the 17 mm.
  p.Campo(0, y, kLargura, 17, "Pagador", "");
  p.Texto(1, y + 3, kLargura - 2, 4.5, pagador, 8.5);
  p.Texto(1, y + 7.5, kLargura - 2, 4.5, EnderecoSacado(s), 8.5);
  p.Texto(1, y + 12, kLargura - 2, 4.5, CidadeSacado(s), 8.5);
  y += 17;
  p.Texto(0, y + 0.5, kColuna, 3.5, "Sacador / Avalista", 5.5);
  p.Texto(kColuna, y + 0.5, kLargura - kColuna, 3.5, "Código de Baixa", 5.5);
  y += 5;
  p.Texto(110, y, kLargura - 110, 3.5, "Autenticação Mecânica - Ficha de Compensação", 6, false, A::Direita);
  // 103 mm by 13 mm: 405 modules of about 0.25 mm, as the banks' readers expect.
  p.Barras(0, y + 1, 103, 13, c.codigoBarras);
}

}  // namespace

// Rounds to whole cents first and then works on integers: 1234567.891 becomes 123456789 cents and
// prints as "1.234.567,89". The sign also comes from the rounded cents, so -0.001 prints as "0,00"
// without a minus. Percentages go through here too.
std::string TZORoBoletoFC::FormatarValor(double valor) {
  const long long c = std::llround(valor * 100);
  const bool negativo = c < 0;
  const std::string inteiro = std::to_string((negativo ? -c : c) / 100);
  std::string r;
  for (std::size_t i = 0; i < inteiro.size(); ++i) {
    // A dot goes in wherever the digits still to come are a multiple of three: for "1234567",
    // before the 2 and before the 5.
    if (i > 0 && (inteiro.size() - i) % 3 == 0) r += '.';
    r += inteiro[i];
  }
  char dec[4];
  std::snprintf(dec, sizeof dec, "%02lld", (negativo ? -c : c) % 100);
  return (negativo ? "-" : "") + r + "," + dec;
}

// The report returned holds a pointer to the component, along with its own copies of the logo and
// the bank's name. The component must therefore outlive the report, and its list must not change
// before the pages are produced.
std::unique_ptr<rp::TRelatorio> TZORoBoletoFC::Relatorio(const TZORoBoleto& boleto) const {
  if (boleto.ListaDeBoletos.empty()) throw EBoletoException("Nenhum título para imprimir");
  const auto regras = TRegrasBanco::Para(boleto.Banco);
  // Every title worked out before anything is laid out: a title its bank refuses
  // stops the print with the bank's message.
  auto calculados = std::make_shared<std::vector<TTituloCalculado>>();
  // Kept in list order, so that a row number finds both the title and its results. The shared
  // pointer lets the callback keep them after this method returns.
  for (const auto& t : boleto.ListaDeBoletos) calculados->push_back(boleto.Calcular(t));
  const QImage logo = Logo(DirLogo, regras->Numero());
  const std::string nomeBanco = regras->NomeImpresso();

  auto r = std::make_unique<rp::TRelatorio>();
  r->titulo = "Boleto";
  r->impressao = Impressao;
  const int n = static_cast<int>(boleto.ListaDeBoletos.size());
  // The row count is fixed now, to match the results already calculated; a title added later would
  // get no page.
  r->linhas = [n] { return n; };
  // A band taller than half the page: each title on a page of its own.
  auto& banda = r->AdicionarBanda("Boleto", rp::TTipoBanda::Detalhe, r->AlturaUtil() - 1);
  const TZORoBoleto* b = &boleto;
  banda.antesImprimir = [b, calculados, logo, nomeBanco](rp::TBanda& banda, const rp::TContextoBanda& ctx) {
    // The same band serves each row, so the previous title's elements must go first or they would
    // be printed under the new ones.
    banda.elementos.clear();
    Pagina p(banda.elementos);
    // The checked access raises an exception if the list has become shorter than the row count,
    // instead of reading past its end.
    Montar(p, *b, b->ListaDeBoletos.at(static_cast<std::size_t>(ctx.linha)),
           calculados->at(static_cast<std::size_t>(ctx.linha)), logo, nomeBanco);
    return true;
  };
  return r;
}

// "NF 12/3-A" gives "boleto-NF123-A.pdf", and a number with no usable character gives
// "boleto.pdf". Dropping characters means that "12/3" and "123" share a name.
std::string TZORoBoletoFC::NomePDF(const std::string& numeroDocumento) {
  // The number is the office's text: only its letters, digits, "-" and "_" make the name.
  std::string nome;
  // The cast is needed because isalnum is undefined for negative values, which the bytes of
  // accented letters are where char is signed.
  for (const char c : numeroDocumento)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') nome += c;
  return "boleto" + (nome.empty() ? std::string() : "-" + nome) + ".pdf";
}

void TZORoBoletoFC::Imprimir(const TZORoBoleto& boleto) {
  // Built before the output is chosen, so an empty list or a refused title raises its exception
  // before a preview opens or a printer is used.
  auto r = Relatorio(boleto);
  rp::TDocumentoPdf doc;
  doc.titulo = "Boleto";
  // The suggested path takes its name from the first title, even when the document holds several.
  // It reaches the preview alone, as direct printing is not given doc.
  if (!PastaPDF.empty() && !boleto.ListaDeBoletos.empty())
    doc.sugerido = (std::filesystem::path(PastaPDF) / NomePDF(boleto.ListaDeBoletos.front().NumeroDocumento)).string();
  if (MostrarPreview)
    rp::TSaidaRelatorio::Visualizar(*r, QStringLiteral("Boleto"), doc);
  else
    (void)rp::TSaidaRelatorio::Imprimir(*r);
}

// Writes to the path exactly as given: neither PastaPDF nor NomePDF plays a part here.
void TZORoBoletoFC::GerarPDF(const TZORoBoleto& boleto, const std::string& arquivo) {
  auto r = Relatorio(boleto);
  rp::TDocumentoPdf doc;
  doc.titulo = "Boleto";
  doc.arquivo = arquivo;
  rp::TSaidaRelatorio::GravarPdf(*r, arquivo, doc);
}

}  // namespace platform::boleto
