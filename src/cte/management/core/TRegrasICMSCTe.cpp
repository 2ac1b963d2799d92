#include "cte/management/core/TRegrasICMSCTe.h"

#include <map>

namespace cte::gestao {

using T = TRegrasICMSCTe::TTributacao;

TRegrasICMSCTe::TRegra TRegrasICMSCTe::Regra(const std::string& cst) {
  static const std::map<std::string, TRegra> regras = {
      {"00 - Tributação Normal ICMS", {T::Tributada, false, false, false}},
      {"20 - Tributação Com BC Reduzida do ICMS", {T::Tributada, true, true, false}},
      {"60 - ICMS Cobrado por Substituição Tributária", {T::Tributada, false, false, true}},
      {"90 - ICMS Outros", {T::Tributada, true, false, true}},
      {"90 - ICMS Outra UF", {T::Tributada, true, false, true}},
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

std::string TRegrasICMSCTe::Recusa(const std::string& cst, std::optional<double> aliquota) {
  return Regra(cst).tributacao == T::Tributada && !aliquota ? kAliquotaNaoInformada : "";
}

}  // namespace cte::gestao
