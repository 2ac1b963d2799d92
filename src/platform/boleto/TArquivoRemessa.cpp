/*
 * Chooses the name and number of a remittance file from the bank's stored sequence and the given
 * time. Escolher is the entry point; it only reports the next number, and storing it is left to
 * the caller.
 */
#include "platform/boleto/TArquivoRemessa.h"

#include <cstdio>

#include "platform/boleto/TDigitos.h"

namespace platform::boleto {

namespace {

std::string Data(vx::TDateTime agora, bool comHora) {
  const auto p = agora.Parts();
  char b[32];
  if (comHora)
    std::snprintf(b, sizeof b, "%02d%02d%04d%02d%02d%02d", p.day, p.month, p.year, p.hour, p.minute, p.second);
  else
    std::snprintf(b, sizeof b, "%02d%02d%04d", p.day, p.month, p.year);
  return b;
}

}  // namespace

std::string TArquivoRemessa::NomePadrao(vx::TDateTime agora) { return Data(agora, true) + ".TXT"; }

std::string TArquivoRemessa::Nome(int numeroBanco, vx::TDateTime agora, int numeroRemessa) {
  return "REM-" + Data(agora, numeroBanco != 237) + "_" + std::to_string(numeroRemessa) + ".txt";
}

TNomeRemessa TArquivoRemessa::Escolher(int numeroBanco, std::string_view sequencia, vx::TDateTime agora) {
  std::string_view s = sequencia;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (s.empty()) return {NomePadrao(agora), 1, false};
  // The text holds the last number used, so "000041" gives 42. The limit of nine digits keeps both
  // stoi and the added one within int.
  const int numero = std::stoi(TDigitos::Zeros(s, 9, "Sequência da remessa")) + 1;
  return {Nome(numeroBanco, agora, numero), numero, true};
}

}  // namespace platform::boleto
