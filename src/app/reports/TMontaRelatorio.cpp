/*
 * Lays out a user report and works out its texts. Montar takes the template, adds a heading, a
 * cell and a total for each column, and computes the totals at once, while the cell texts are
 * produced row by row in the data band's callback. Cells and totals both follow one of two paths,
 * a plain dataset field or a formula evaluated by ValorFormula. The dataset is read during layout
 * and again during painting.
 */
#include "app/reports/TMontaRelatorio.h"

#include "app/reports/TAvaliadorFormula.h"
#include "app/reports/TFormatoRelatorio.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/ValueText.h"

namespace app::reports {

namespace rp = platform::report;
namespace ds = platform::dataset;

namespace {

rp::TAlinhamento Alinhamento(const std::string& palavra) {
  if (palavra == "Centralizado") return rp::TAlinhamento::Centro;
  if (palavra == "Direita") return rp::TAlinhamento::Direita;
  // Any other word, including an empty one, aligns left.
  return rp::TAlinhamento::Esquerda;
}

// A memo of a column: FastReport-like inner gap of 2 units at the sides.
rp::TElemento Celula(const std::string& nome, double x, double largura, double altura, int tamanho,
                     rp::TAlinhamento alinhamento, bool negrito = false) {
  // At x = 2 a width of 100 gives a box from 4 to 100; a width below 4 gives 0 instead of a
  // negative size.
  auto e = rp::TElemento::Rotulo(nome, QRectF(x + 2, 0, std::max(0.0, largura - 4), altura), "",
                                 rp::TFonte::Arial(tamanho, negrito), alinhamento);
  e.vertical = rp::TAlinhamentoVertical::Meio;
  return e;
}

// The number shown when no format is chosen: integers whole, others as the field shows them.
std::string TextoNumero(double v, bool inteiro) {
  // Sums are kept as double, so the total of an integer column is cast back to print without
  // decimals.
  if (inteiro) return std::to_string(static_cast<long long>(v));
  return ds::ValueText::FloatText(v);
}

}  // namespace

std::optional<double> TMontaRelatorio::ValorFormula(const TDefinicaoRelatorio& d, const std::string& formula,
                                                    const ds::DataSet& dados, int recNo) {
  // The two optional levels differ in meaning: an empty outer one says the caption cannot be
  // resolved, an empty inner one says it is known but has no number on this row.
  const auto valor = [&](std::string_view caption) -> std::optional<std::optional<double>> {
    const std::string chave = TAvaliadorFormula::Chave(caption);
    for (const auto& c : d.camposCalculo) {
      // Both captions are compared through Chave. With duplicates the first match in camposCalculo
      // decides, even when its field is not in the dataset.
      if (TAvaliadorFormula::Chave(c.caption) != chave) continue;
      const int col = dados.FindField(c.campo);
      if (col < 0) return std::nullopt;
      return ds::ValueText::Number(dados.ValueAt(recNo, col));
    }
    return std::nullopt;
  };
  return TAvaliadorFormula::Avaliar(formula, valor);
}

std::string TMontaRelatorio::TextoCelula(const TDefinicaoRelatorio& d, const TCampoRelatorio& c, const ds::DataSet& dados,
                                         int recNo) {
  if (c.Calculado()) {
    const auto v = ValorFormula(d, c.formula, dados, recNo);
    // A formula without a value prints a blank cell, not a zero.
    if (!v) return {};
    if (auto f = TFormatoRelatorio::Formatar(*v, c.formato)) return *f;
    return ds::ValueText::FloatText(*v);
  }
  const int col = dados.FindField(c.campo);
  if (col < 0) return {};
  const auto& valor = dados.ValueAt(recNo, col);
  if (valor.IsNull()) return {};
  // A TStringField skips the number format even if its value reads as a number. A number for which
  // Formatar returns nothing falls through to the field's own display text.
  if (const auto n = ds::ValueText::Number(valor); n && dados.Fields(col).ClassName() != "TStringField")
    if (auto f = TFormatoRelatorio::Formatar(*n, c.formato)) return *f;
  return dados.Fields(col).TextOf(valor, true);
}

std::string TMontaRelatorio::TextoTotal(const TDefinicaoRelatorio& d, const TCampoRelatorio& c, const ds::DataSet& dados) {
  double soma = 0;
  bool inteiro = false;
  // A calculated column is totalled whatever totalizar says; only a plain field consults it.
  if (c.Calculado()) {
    // Validation only asks which captions can be resolved, so a known one answers with a dummy 0.0
    // instead of a row's value.
    const auto conhecido = [&](std::string_view caption) -> std::optional<std::optional<double>> {
      const std::string chave = TAvaliadorFormula::Chave(caption);
      for (const auto& k : d.camposCalculo)
        if (TAvaliadorFormula::Chave(k.caption) == chave && dados.FindField(k.campo) >= 0) return std::optional<double>(0.0);
      return std::nullopt;
    };
    // Without this check a formula that cannot be evaluated on any row would leave soma at 0 and
    // print a zero total instead of a blank.
    if (!TAvaliadorFormula::Valida(c.formula, conhecido)) return {};
    // A row whose formula has no value (a null operand, a division by zero) adds nothing.
    for (int r = 1; r <= dados.RecordCount(); ++r)
      if (const auto v = ValorFormula(d, c.formula, dados, r)) soma += *v;
  } else {
    if (!c.totalizar) return {};
    const int col = dados.FindField(c.campo);
    if (col < 0) return {};
    inteiro = dados.Fields(col).ClassName() == "TIntegerField";
    // Values without a number are skipped: 10, null and 5 add up to 15. With no rows the sum stays
    // 0 and is still printed.
    for (int r = 1; r <= dados.RecordCount(); ++r)
      if (const auto n = ds::ValueText::Number(dados.ValueAt(r, col))) soma += *n;
  }
  if (auto f = TFormatoRelatorio::Formatar(soma, c.formato)) return *f;
  return TextoNumero(soma, inteiro);
}

std::unique_ptr<rp::TRelatorio> TMontaRelatorio::Montar(const TDefinicaoRelatorio& d, ds::DataSet& dados,
                                                        const TCabecalhoRelatorio& cab) {
  const bool paisagem = d.Paisagem();
  auto r = TModeloRelatorio::Criar(paisagem, cab);
  const double h = TModeloRelatorio::AlturaLinha(d.tamanhofonte);
  // Footer and page footer follow the row height as well. This comes before CaixasDeFundo, which
  // copies the heights into its frames.
  TModeloRelatorio::AjustarAlturas(*r, h, true);
  TModeloRelatorio::CaixasDeFundo(*r, paisagem);
  auto& cabecalho = r->Banda("PageHeader1");
  auto& dadosBanda = r->Banda("MasterData1");
  auto& rodape = r->Banda("Footer1");
  double x = 2;
  for (std::size_t i = 0; i < d.campos.size(); ++i) {
    const auto& c = d.campos[i];
    // The index ties the heading, cell and total to d.campos[i]; the callback rebuilds the same
    // "Celula" name to find its element.
    const std::string n = std::to_string(i);
    auto titulo = Celula("Cabecalho" + n, x, c.largura, cabecalho.altura, d.tamanhofonte, rp::TAlinhamento::Esquerda, true);
    titulo.texto = c.caption;
    cabecalho.Adicionar(titulo);
    dadosBanda.Adicionar(Celula("Celula" + n, x, c.largura, h, d.tamanhofonte, Alinhamento(c.alinhamento)));
    auto total = Celula("Total" + n, x, c.largura, h, d.tamanhofonte, Alinhamento(c.alinhamento));
    // Summed once, here, so the rows must already be loaded when Montar is called.
    total.texto = TextoTotal(d, c, dados);
    rodape.Adicionar(total);
    // Columns 100 and 50 wide start at 2 and 104, and a third one at 156.
    x += c.largura + 2;
  }
  r->linhas = [&dados] { return dados.RecordCount(); };
  const bool zebrado = d.zebrado;
  // The definition is copied, so the caller's may go away before painting; the dataset is only
  // referenced and may not.
  dadosBanda.antesImprimir = [d, &dados, zebrado](rp::TBanda& banda, const rp::TContextoBanda& ctx) {
    // Odd lines counted from 1, as the printed list numbers them.
    banda.Elemento("MemoZebra").visivel = zebrado && ctx.linha % 2 == 0;
    // TextoCelula takes a position counted from 1 while ctx.linha starts at 0, hence the + 1.
    for (std::size_t i = 0; i < d.campos.size(); ++i)
      banda.Elemento("Celula" + std::to_string(i)).texto = TextoCelula(d, d.campos[i], dados, ctx.linha + 1);
    return true;
  };
  return r;
}

}  // namespace app::reports
