/*
 * Evaluates arithmetic formulas made of numbers, quoted column captions, parentheses and the four
 * operators. Leitor reads the text once from left to right and computes while reading: Soma calls
 * Produto, which calls Fator, and this nesting gives the operators their precedence. Column values
 * come from the caller's function. Avaliar and Valida share the same reader, and in validation
 * mode the columns only have to exist.
 */
#include "app/reports/TAvaliadorFormula.h"

#include <QString>
#include <cmath>
#include <charconv>

namespace app::reports {

namespace {

// Recursive-descent reader over the formula text. Every failure (syntax, unknown
// caption, null value, division by zero) ends the reading with no value.
class Leitor {
 public:
  // Keeps a view and a reference, not copies, so the formula and the function must outlive the
  // reader; both callers use it within one expression.
  Leitor(std::string_view t, const TAvaliadorFormula::TValorColuna& v, bool soValidar)
      : texto_(t), valor_(v), soValidar_(soValidar) {}

  std::optional<double> Ler() {
    auto r = Soma(0);
    Espacos();
    // Text left over is an error: "2 3" reads 2 and stops before the 3, so it has no value.
    if (!r || pos_ != texto_.size() || falhou_) return std::nullopt;
    return r;
  }

 private:
  void Espacos() {
    while (pos_ < texto_.size() && (texto_[pos_] == ' ' || texto_[pos_] == '\t' || texto_[pos_] == '\r' || texto_[pos_] == '\n'))
      ++pos_;
  }
  bool Ve(char c) {
    Espacos();
    if (pos_ < texto_.size() && texto_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  std::optional<double> Falha() {
    falhou_ = true;
    return std::nullopt;
  }

  // Subtraction groups to the left: 10-4-3 gives 6 and then 3. The level is passed on unchanged,
  // because only a sign or a parenthesis nests deeper.
  std::optional<double> Soma(int nivel) {
    auto a = Produto(nivel);
    if (!a) return Falha();
    for (;;) {
      if (Ve('+')) {
        auto b = Produto(nivel);
        if (!b) return Falha();
        *a += *b;
      } else if (Ve('-')) {
        auto b = Produto(nivel);
        if (!b) return Falha();
        *a -= *b;
      } else {
        return a;
      }
    }
  }

  std::optional<double> Produto(int nivel) {
    auto a = Fator(nivel);
    if (!a) return Falha();
    for (;;) {
      if (Ve('*')) {
        auto b = Fator(nivel);
        if (!b) return Falha();
        *a *= *b;
      } else if (Ve('/')) {
        auto b = Fator(nivel);
        if (!b) return Falha();
        // In validation every column counts as 1, so a divisor such as ("A"-"B") would be 0
        // without the real data being so. Skipping the division keeps that formula valid.
        if (soValidar_) continue;
        if (*b == 0) return Falha();
        *a /= *b;
      } else {
        return a;
      }
    }
  }

  std::optional<double> Fator(int nivel) {
    // Bounds the recursion, which a long run of "-" or "(" would otherwise drive as deep as the
    // text is long.
    if (nivel > TAvaliadorFormula::ProfundidadeMaxima) return Falha();
    Espacos();
    if (pos_ >= texto_.size()) return Falha();
    const char c = texto_[pos_];
    if (c == '-') {
      ++pos_;
      auto v = Fator(nivel + 1);
      if (!v) return Falha();
      return -*v;
    }
    if (c == '(') {
      ++pos_;
      auto v = Soma(nivel + 1);
      if (!v || !Ve(')')) return Falha();
      return v;
    }
    if (c == '"') {
      const auto fim = texto_.find('"', pos_ + 1);
      if (fim == std::string_view::npos) return Falha();
      const std::string_view caption = texto_.substr(pos_ + 1, fim - pos_ - 1);
      pos_ = fim + 1;
      // There are two levels of optional: an empty outer one means the caption is unknown, which
      // fails in both modes, and an empty inner one means the column is null, which fails only
      // when evaluating.
      const auto v = valor_ ? valor_(caption) : std::nullopt;
      if (!v) return Falha();
      if (soValidar_) return 1.0;
      if (!*v) return Falha();
      return **v;
    }
    if ((c >= '0' && c <= '9') || c == '.') {
      const std::size_t inicio = pos_;
      bool ponto = false;
      // Stops at a second point, so "1.2.3" reads 1.2 and the rest makes Ler fail. Signs and
      // exponents are not part of a number here.
      while (pos_ < texto_.size() && ((texto_[pos_] >= '0' && texto_[pos_] <= '9') || (texto_[pos_] == '.' && !ponto))) {
        if (texto_[pos_] == '.') ponto = true;
        ++pos_;
      }
      const std::string numero(texto_.substr(inicio, pos_ - inicio));
      if (numero == ".") return Falha();
      // from_chars reads "." whatever the desktop's locale, as the stored formulas write it.
      double n = 0;
      const auto r = std::from_chars(numero.data(), numero.data() + numero.size(), n);
      if (r.ec != std::errc() || r.ptr != numero.data() + numero.size()) return Falha();
      return n;
    }
    return Falha();
  }

  std::string_view texto_;
  const TAvaliadorFormula::TValorColuna& valor_;
  bool soValidar_;
  std::size_t pos_ = 0;
  bool falhou_ = false;
};

}  // namespace

std::optional<double> TAvaliadorFormula::Avaliar(std::string_view formula, const TValorColuna& valor) {
  if (formula.size() > TamanhoMaximo) return std::nullopt;
  auto r = Leitor(formula, valor, false).Ler();
  // Multiplying or adding very large numbers can overflow to infinity, which is reported as no
  // value.
  if (r && !std::isfinite(*r)) return std::nullopt;
  return r;
}

// True means that the syntax and captions are right; evaluating can still give no value because of
// a null column or a zero divisor.
bool TAvaliadorFormula::Valida(std::string_view formula, const TValorColuna& valor) {
  if (formula.size() > TamanhoMaximo) return false;
  return Leitor(formula, valor, true).Ler().has_value();
}

// Case folding makes captions that differ only in case, such as "Total" and "TOTAL", share one
// key, accented letters included.
std::string TAvaliadorFormula::Chave(std::string_view caption) {
  return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())).toCaseFolded().toStdString();
}

}  // namespace app::reports
