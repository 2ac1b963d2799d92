/*
 * Tests codes against fixed tables or their own check digits and answers yes or no. The
 * municipality check relies on the state-code check, while CNPJ, CPF and state registration go to
 * the platform's validators. One further routine pads the address number.
 */
#include "dfe/core/VerificacoesDFe.h"

#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"
#include "platform/fiscal/ValidadorDocumento.h"

namespace dfe {
namespace {

constexpr int kCodigosUF[] = {12, 27, 16, 13, 29, 23, 53, 32, 52, 21, 51, 50, 31, 15, 25,
                              41, 26, 22, 33, 24, 43, 11, 14, 42, 35, 28, 17, 90, 91};
// The points around each entry keep a part of an abbreviation from matching: "C" is searched as
// ".C.", which is not there.
constexpr std::string_view kSiglasUF = ".AC.AL.AP.AM.BA.CE.DF.ES.GO.MA.MT.MS.MG.PA.PB.PR.PE.PI.RJ.RN.RS.RO.RR.SC.SP.SE.TO.EX.";
// Municipalities created after the check-digit rule: accepted only exactly as listed.
constexpr std::string_view kMunicipiosExcecao = "|2201919|2202251|2201988|2611533|3117836|3152131|4305871|5203939|5203962|";

}  // namespace

bool CodigoUFValido(int codigo) {
  for (int c : kCodigosUF)
    if (c == codigo) return true;
  return false;
}

bool UFValida(std::string_view uf) {
  if (uf.empty()) return false;
  return kSiglasUF.find("." + std::string(uf) + ".") != std::string_view::npos;
}

bool CodigoMunicipioValido(int codigo) {
  if (codigo == 9999999) return true;
  const std::string t = std::to_string(codigo);
  // A code that shares its first six digits with a listed one is settled here, without the check
  // digit: 2201919 passes and 2201910 does not.
  if (kMunicipiosExcecao.find("|" + t.substr(0, 6)) != std::string_view::npos)
    return kMunicipiosExcecao.find("|" + t + "|") != std::string_view::npos;
  if (t.size() != 7 || !TextoSoDigitos(t)) return false;
  if (!CodigoUFValido(std::stoi(t.substr(0, 2)))) return false;
  if (t.substr(2, 4) == "0000") return false;
  // A two-digit product counts as the sum of its digits, and weight 0 leaves out the check digit
  // itself. For 3550308 the sum is 3 + 1 + 5 + 0 + 3 + 0 = 12, and 10 - 2 gives 8, the last digit.
  static constexpr int kPesos[] = {1, 2, 1, 2, 1, 2, 0};
  int soma = 0;
  for (int i = 0; i < 7; ++i) {
    const int p = (t[i] - '0') * kPesos[i];
    soma += p < 10 ? p : p / 10 + p % 10;
  }
  const int s = soma % 10;
  return (s == 0 ? 0 : 10 - s) == t[6] - '0';
}

bool InscricaoSuframaValida(std::string_view inscricao) {
  const std::string d = FiltrarDigitos(inscricao);
  if (d.size() < 9) return false;
  static constexpr int kPesos[] = {9, 8, 7, 6, 5, 4, 3, 2};
  int soma = 0;
  for (int i = 0; i < 8; ++i) soma += (d[i] - '0') * kPesos[i];
  // Remainders 0 and 1 give 11 and 10, which do not fit in one digit, so both become 0.
  int esperado = 11 - soma % 11;
  if (esperado > 9) esperado = 0;
  return d[8] - '0' == esperado;
}

bool CNPJValido(std::string_view cnpj) { return platform::fiscal::ValidarCNPJ(cnpj).empty(); }

bool CPFValido(std::string_view cpf) { return platform::fiscal::ValidarCPF(cpf).empty(); }

bool InscricaoEstadualValida(std::string_view ie, std::string_view uf) {
  return platform::fiscal::ValidarInscricaoEstadual(ie, uf).empty();
}

std::string FormatarNumeroEndereco(bool ajustar, std::string_view numero) {
  std::string t = utf8::Aparar(numero);
  if (ajustar && TextoSoDigitos(t)) {
    if (t.size() == 1) return "00" + t;
    if (t.size() == 2) return "0" + t;
  }
  return t;
}

}  // namespace dfe
