#include "cte/management/core/ConversoesCTe.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

#include "registers/documentos/TFuncoesDocumentos.h"

namespace cte::gestao {

namespace {

// Cents as "1234,56" (a minus sign in front when negative).
std::string Centavos(int64_t centavos) {
  const bool negativo = centavos < 0;
  const uint64_t v = negativo ? 0 - static_cast<uint64_t>(centavos) : static_cast<uint64_t>(centavos);
  std::string frac = std::to_string(v % 100);
  if (frac.size() < 2) frac.insert(0, 1, '0');
  return (negativo ? "-" : "") + std::to_string(v / 100) + "," + frac;
}

// q = n / d rounded to the nearest integer, ties to even (d > 0).
int64_t DividirPar(__int128 n, __int128 d) {
  __int128 q = n / d;
  __int128 r = n % d;
  if (r < 0) r = -r;
  const __int128 dobro = 2 * r;
  if (dobro > d || (dobro == d && (q % 2) != 0)) q += n < 0 ? -1 : 1;
  return static_cast<int64_t>(q);
}

// raw / d rounded half away from zero (d > 0).
int64_t DividirLonge(int64_t raw, int64_t d) {
  const int64_t q = ((raw < 0 ? -raw : raw) + d / 2) / d;
  return raw < 0 ? -q : q;
}

void Substituir(std::string& texto, std::string_view marca, const std::string& valor) {
  for (size_t p = texto.find(marca); p != std::string::npos; p = texto.find(marca, p + valor.size()))
    texto.replace(p, marca.size(), valor);
}

}  // namespace

vx::Currency Moeda(double valor) { return vx::Currency::FromDouble(valor); }

std::string SomenteNumeros(std::string_view texto) { return registers::TFuncoesDocumentos::SomenteNumeros(texto); }

std::string SomenteLetrasNumerosMaiusculas(std::string_view texto) {
  return registers::TFuncoesDocumentos::SomenteLetrasNumerosMaiusculas(texto);
}

int32_t InteiroDosDigitos(std::string_view texto) {
  const std::string digitos = SomenteNumeros(texto);
  if (digitos.empty()) return 0;
  const long long v = std::strtoll(digitos.c_str(), nullptr, 10);
  return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

bool MesmoTexto(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string NormalizarRNTRC(std::string_view rntrc) {
  std::string r = SomenteNumeros(rntrc);
  while (r.size() >= 9 && r.front() == '0') r.erase(0, 1);
  return r;
}

std::string ObservacaoSimplesNacional(std::string_view modelo, double aliquota, double valorTotal) {
  const __int128 a = Moeda(aliquota).Raw();
  const __int128 v = Moeda(valorTotal).Raw();
  // The rate with two places, as a "0.00" format rounds it (half away from zero).
  const int64_t aliquotaCentesimos = DividirLonge(Moeda(aliquota).Raw(), 100);
  // value x rate / 100 in cents: (v / 1e4) x (a / 1e4) / 100 x 100 = v x a / 1e8.
  const int64_t valorCentavos = DividirPar(v * a, static_cast<__int128>(100000000));
  std::string texto(modelo);
  Substituir(texto, "[alisn]", Centavos(aliquotaCentesimos));
  Substituir(texto, "[vlsn]", Centavos(valorCentavos));
  return texto;
}

}  // namespace cte::gestao
