#include "cte/management/core/TRegrasICMSCTe.h"

#include <cmath>
#include <map>

#include "framework/TFormatSettings.h"
#include "platform/types/Currency.h"
#include "platform/types/NumeroTexto.h"
#include "tax/MotorFiscalUtil.h"

namespace cte::gestao {

using T = TRegrasICMSCTe::TTributacao;

namespace {

// Two amounts to the cent are the same when they differ by a cent at most; the
// margin keeps a cent stored as a binary fraction from counting as more.
constexpr double kToleranciaValor = 0.01 + 1e-9;
// Two amounts written to the cent are the same cent when they differ by less than half of one.
constexpr double kMeioCentavo = 0.005;
// Rounded to cents with room to spare in the fixed-point range.
constexpr double kMaiorPercentual = 1e9;

std::string Texto(double v) { return vx::FloatToStrFixo(v, 2, vx::FormatoRegional()); }

}  // namespace

TRegrasICMSCTe::TRegra TRegrasICMSCTe::Regra(const std::string& cst) {
  // "Credito Presumido" only where the document's ICMS group has vCred: ICMS60
  // and ICMS90 (the other-state group has none, so a credit typed there would
  // be stored and never sent).
  static const std::map<std::string, TRegra> regras = {
      {"00 - Tributação Normal ICMS", {T::Tributada, false, false, false}},
      {"20 - Tributação Com BC Reduzida do ICMS", {T::Tributada, true, true, false}},
      {"60 - ICMS Cobrado por Substituição Tributária", {T::Tributada, false, false, true, true}},
      {"90 - ICMS Outros", {T::Tributada, true, false, true}},
      {"90 - ICMS Outra UF", {T::Tributada, true, false, false}},
      {"40 - ICMS Isenção", {T::SemICMS, false, false, false}},
      {"41 - ICMS Não Tributada", {T::SemICMS, false, false, false}},
      {"51 - ICMS Diferido", {T::SemICMS, false, false, false}},
      {"90 - ICMS Simples Nacional", {T::SemICMS, false, false, false}},
  };
  const auto it = regras.find(cst);
  return it == regras.end() ? TRegra{} : it->second;
}

std::optional<double> TRegrasICMSCTe::Aliquota(const std::string& cst, TMomento momento, std::optional<double> atual,
                                               double padrao) {
  const T tributacao = Regra(cst).tributacao;
  if (tributacao == T::Desconhecida) return std::nullopt;
  const double devida = tributacao == T::Tributada ? padrao : 0.0;
  switch (momento) {
    case TMomento::Escolhido:
      return devida;
    case TMomento::Aberto:
      return atual ? std::nullopt : std::optional<double>(devida);
    case TMomento::PadraoAlterado:
      return tributacao == T::Tributada ? std::optional<double>(padrao) : std::nullopt;
  }
  return std::nullopt;
}

double TRegrasICMSCTe::Percentual(double valor) {
  // Far beyond any percentage (a pasted 1e30): left as it is, for the range to refuse.
  if (!std::isfinite(valor) || std::fabs(valor) > kMaiorPercentual) return valor;
  return tax::Arredondar(vx::Currency::FromDouble(valor), 2).ToDouble();
}

double TRegrasICMSCTe::ValorDaBase(double base, double aliquota) {
  return tax::AplicarAliquota(vx::Currency::FromDouble(base), vx::Currency::FromDouble(Percentual(aliquota)))
      .ToDouble();
}

bool TRegrasICMSCTe::ValorConfere(double valor, double base, double aliquota) {
  return !(std::fabs(valor - ValorDaBase(base, aliquota)) > kToleranciaValor);
}

std::string TRegrasICMSCTe::RecusaAliquota(const std::string& campo, std::optional<double> aliquota,
                                           bool obrigatoria) {
  if (!aliquota) return obrigatoria ? campo + " Não Informado" : "";
  const double p = Percentual(*aliquota);
  if (p == 0 && obrigatoria) return campo + " Não Informado";
  if (!(p >= 0 && p <= 100) || (p == 0 && *aliquota != 0)) return campo + " deve estar entre 0,01 e 100,00";
  return "";
}

std::string TRegrasICMSCTe::Recusa(const std::string& cst, const TValores& icms) {
  const TRegra regra = Regra(cst);
  if (regra.tributacao != T::Tributada) return "";
  if (std::string r = RecusaAliquota(kCampoAliquota, icms.aliquota, true); !r.empty()) return r;
  if (regra.reducao && icms.reducao) {
    const double p = Percentual(*icms.reducao);
    if (!(p >= 0 && p < 100)) return std::string(kCampoReducao) + " deve estar entre 0,00 e 99,99";
  }
  // A reduced base without a reduction is no CST 20 (and its group demands one).
  if (regra.reducaoObrigatoria && (!icms.reducao || Percentual(*icms.reducao) == 0))
    return std::string(kCampoReducao) + " Não Informado";
  // The document carries the base in cents: that is what the value is checked against.
  const double base = vx::NumeroTexto::Centavos(icms.base);
  if (base < 0) return std::string(kCampoBase) + " não pode ser negativa";
  if (!(base > 0)) return std::string(kCampoBase) + " Não Informado";
  const double devido = ValorDaBase(base, *icms.aliquota);
  // A computed value is the tax of the stored cents to the cent: a tolerance
  // would let a base of fractions of a cent go out with the tax of another.
  const bool confere = regra.retido ? ValorConfere(icms.valor, base, *icms.aliquota)
                                    : std::fabs(icms.valor - devido) < kMeioCentavo;
  if (!confere)
    return std::string(kCampoValor) + " (" + Texto(icms.valor) + ") não confere com Base ICMS × % ICMS (" +
           Texto(devido) + ")";
  return "";
}

}  // namespace cte::gestao
