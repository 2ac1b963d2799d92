/*
 * Builds the access key from its fields and reads the fields back out of a finished key. Building
 * pads each field to its width, draws a numeric code when none is given and appends the check
 * digit of the first 43 characters. Each reader strips the text prefix and then takes fixed
 * 1-based positions, some of which depend on the document model. Stripping a stripped key changes
 * nothing, so the readers pass it on to one another.
 */
#include "dfe/core/ChaveAcesso.h"

#include <optional>

#include "dfe/base/EZORoDFeException.h"
#include "dfe/core/VerificacoesDFe.h"
#include "dfe/util/EConvertError.h"
#include "dfe/util/Texto.h"
#include "platform/crypto/Random.h"
#include "platform/fiscal/ValidadorDocumento.h"

namespace dfe {
namespace {

// Repeated digits and running sequences, compared as numbers: 1234567 at the end stands for the
// code 01234567, and 0 for 00000000.
constexpr std::int64_t kProibidos8[] = {0,        11111111, 22222222, 33333333, 44444444, 55555555, 66666666,
                                        77777777, 88888888, 99999999, 12345678, 23456789, 34567890, 45678901,
                                        56789012, 67890123, 78901234, 89012345, 90123456, 1234567};
constexpr std::int64_t kProibidos7[] = {0,       1111111, 2222222, 3333333, 4444444, 5555555, 6666666,
                                        7777777, 8888888, 9999999, 1234567, 2345678, 3456789, 4567890,
                                        5678901, 6789012, 7890123, 8901234, 9012345, 123456};

// Positions (1-based) of the key; an empty text when the key is shorter.
std::string Trecho(const std::string& chave, std::size_t pos, std::size_t n) {
  // The size is tested first because substr raises when it starts beyond the end. A key that ends
  // inside the stretch gives fewer than n characters.
  return pos - 1 < chave.size() ? chave.substr(pos - 1, n) : std::string();
}

std::optional<std::int64_t> Numero(const std::string& s) {
  // Eighteen digits always fit in 64 bits, so stoll cannot overflow.
  if (s.empty() || !TextoSoDigitos(s) || s.size() > 18) return std::nullopt;
  return std::stoll(s);
}

int NumeroOuZero(const std::string& s) { return static_cast<int>(Numero(s).value_or(0)); }

std::int64_t Potencia10(int n) {
  std::int64_t r = 1;
  while (n-- > 0) r *= 10;
  return r;
}

// Uniform in [0, limite) from the system's cryptographic generator.
std::uint64_t Sortear(std::uint64_t limite) {
  // teto is a multiple of limite, so below it each remainder is equally likely. With limite 10,
  // 2^64 - 1 ends in 5, and the top six values are drawn again. limite must not be 0.
  const std::uint64_t teto = UINT64_MAX - UINT64_MAX % limite;  // rejects the biased top range
  for (;;) {
    std::uint64_t v = 0;
    if (!platform::crypto::Random::Fill(&v, sizeof v))
      throw EZORoDFeException("Falha ao gerar o código numérico da chave de acesso");
    if (v < teto) return v % limite;
  }
}

int ModeloDaChave(const std::string& chave) {
  auto m = Numero(Trecho(chave, 21, 2));
  if (!m) throw EConvertError("'" + Trecho(chave, 21, 2) + "' não é um valor inteiro válido");
  return static_cast<int>(*m);
}

// For the readers that do not raise over the model: one that is missing or not numeric becomes 0,
// which selects the common layout.
int ModeloOuZero(const std::string& chave) { return NumeroOuZero(Trecho(chave, 21, 2)); }

}  // namespace

int DigitoChaveAcesso(std::string_view chave43) { return platform::fiscal::Modulo11(chave43, 2, 9); }

std::string MontarChaveAcesso(int codigoUF, vx::TDateTime emissao, std::string_view cnpjCpf, int serie,
                              std::int64_t numero, int tipoEmissao, std::int64_t codigoNumerico, int modelo,
                              int digitoSite) {
  // The fields up to the emission form take 35 characters and 8 remain before the check digit. A
  // site digit uses one of them, which leaves 7 for the code.
  const int tamanhoCodigo = digitoSite == -1 ? 8 : 7;
  // A code that is not positive is drawn here, so that no key carries the forbidden code 0.
  if (codigoNumerico <= 0) codigoNumerico = GerarCodigoNumerico(numero, tamanhoCodigo);
  const auto p = emissao.Parts();
  std::string chave = InteiroParaTextoComZeros(codigoUF, 2) + InteiroParaTextoComZeros(p.year % 100, 2) +
                      InteiroParaTextoComZeros(p.month, 2) +
                      // Upper case: the check digit counts a letter by its code, and the key check
                      // reads the letters upper-cased.
                      ZerosAEsquerda(FiltrarLetrasDigitosMaiusculas(cnpjCpf), 14) +
                      InteiroParaTextoComZeros(modelo, 2) + InteiroParaTextoComZeros(serie, 3) +
                      InteiroParaTextoComZeros(numero, 9) + InteiroParaTextoComZeros(tipoEmissao, 1);
  if (digitoSite == -1)
    chave += InteiroParaTextoComZeros(codigoNumerico, 8);
  else
    chave += InteiroParaTextoComZeros(digitoSite, 1) + InteiroParaTextoComZeros(codigoNumerico, 7);
  return chave + std::to_string(DigitoChaveAcesso(chave));
}

std::int64_t GerarCodigoNumerico(std::int64_t numero, int tamanho) {
  const std::int64_t limite = Potencia10(tamanho) - 1;  // 0 .. 10^n - 2
  for (;;) {
    const auto codigo = static_cast<std::int64_t>(Sortear(static_cast<std::uint64_t>(limite)));
    if (CodigoNumericoAceito(codigo, numero, tamanho)) return codigo;
  }
}

// The lists cover 7 and 8 digits; with another tamanho only equality with the document number
// refuses a code.
bool CodigoNumericoAceito(std::int64_t codigo, std::int64_t numero, int tamanho) {
  if (codigo == numero) return false;
  if (tamanho == 8) {
    for (auto p : kProibidos8)
      if (codigo == p) return false;
  } else if (tamanho == 7) {
    for (auto p : kProibidos7)
      if (codigo == p) return false;
  }
  return true;
}

// The key starts at the first two digits in a row, so a single digit inside the prefix is passed
// over: "NF3e3524" gives "3524". A text without such a pair gives an empty key.
std::string ChaveAcessoSemPrefixo(std::string_view texto) {
  for (std::size_t i = 0; i + 1 < texto.size(); ++i)
    if (CaractereDigito(static_cast<unsigned char>(texto[i])) && CaractereDigito(static_cast<unsigned char>(texto[i + 1])))
      return std::string(texto.substr(i));
  return {};
}

bool ChaveAcessoValida(std::string_view texto) {
  try {
    std::string chave = ChaveAcessoSemPrefixo(texto);
    if (chave.size() != 44) return false;
    std::string corpo = chave.substr(0, 43);
    // A letter counts by its code in the check digit, so case matters: 'A' counts 17, but 'a'
    // would count 49.
    for (char& c : corpo)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!CaractereDigito(static_cast<unsigned char>(chave[43])) || DigitoChaveAcesso(corpo) != chave[43] - '0')
      return false;
    auto uf = Numero(chave.substr(0, 2));
    if (!uf || !CodigoUFValido(static_cast<int>(*uf))) return false;
    const std::string anoMes = chave.substr(2, 4);
    if (!TextoSoDigitos(anoMes)) return false;
    const int mes = std::stoi(anoMes.substr(2, 2));
    if (mes < 1 || mes > 12) return false;
    const std::string emitente = ChaveAcessoCNPJCPF(chave);
    return emitente.size() == 11 ? CPFValido(emitente) : CNPJValido(emitente);
  } catch (const std::exception&) {
    return false;
  }
}

std::string FormatarChaveAcesso(std::string_view texto) {
  const std::string chave = ChaveAcessoSemPrefixo(texto);
  std::string r;
  for (std::size_t i = 0; i < chave.size(); i += 4) r += chave.substr(i, 4) + " ";
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

int ChaveAcessoUF(std::string_view texto) { return NumeroOuZero(Trecho(ChaveAcessoSemPrefixo(texto), 1, 2)); }

std::string ChaveAcessoModelo(std::string_view texto) { return Trecho(ChaveAcessoSemPrefixo(texto), 21, 2); }

int ChaveAcessoSerie(std::string_view texto) {
  const std::string chave = ChaveAcessoSemPrefixo(texto);
  // Model 59 has a nine-digit series in positions 23 to 31; the other models use 23 to 25.
  return NumeroOuZero(Trecho(chave, 23, ModeloOuZero(chave) == 59 ? 9 : 3));
}

int ChaveAcessoTipoEmissao(std::string_view texto) {
  const std::string chave = ChaveAcessoSemPrefixo(texto);
  if (ModeloOuZero(chave) == 59) return 0;
  return NumeroOuZero(Trecho(chave, 35, 1));
}

std::int64_t ChaveAcessoCodigoNumerico(std::string_view texto) {
  const std::string chave = ChaveAcessoSemPrefixo(texto);
  const int modelo = ModeloDaChave(chave);
  std::string codigo;
  // Each stretch ends at position 43, just before the check digit. Models 62, 66 and 99 have the
  // site digit at position 36, so their code starts one place later.
  if (modelo == 62 || modelo == 66 || modelo == 99)
    codigo = Trecho(chave, 37, 7);
  else if (modelo == 59)
    codigo = Trecho(chave, 38, 6);
  else
    codigo = Trecho(chave, 36, 8);
  return Numero(codigo).value_or(0);
}

int ChaveAcessoDigito(std::string_view texto) {
  const std::string chave = ChaveAcessoSemPrefixo(texto);
  return chave.empty() ? 0 : NumeroOuZero(chave.substr(chave.size() - 1));
}

std::string ChaveAcessoCNPJCPF(std::string_view texto) {
  const std::string chave = ChaveAcessoSemPrefixo(texto);
  const int modelo = ModeloDaChave(chave);
  const int serie = ChaveAcessoSerie(chave);
  const int tpEmis = ChaveAcessoTipoEmissao(chave);
  bool cpf = false;
  switch (modelo) {
    case 55:
    case 65:
      // With emission form 3 the series does not decide: position 30, the fifth digit of the
      // document number, marks a CPF with 2. Otherwise series 910 to 969 mean a CPF.
      cpf = tpEmis == 3 ? Trecho(chave, 30, 1) == "2" : (serie >= 910 && serie <= 969);
      break;
    case 57: cpf = tpEmis == 3; break;
    case 58: cpf = serie >= 920 && serie <= 969; break;
    default: break;
  }
  // The issuer field is filled with zeros on the left to 14 characters, so a CPF has three zeros
  // before it and starts at position 10 instead of 7.
  return cpf ? Trecho(chave, 10, 11) : Trecho(chave, 7, 14);
}

}  // namespace dfe
