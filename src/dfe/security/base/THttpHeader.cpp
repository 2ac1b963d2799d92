/*
 * Keeps header lines as plain text in arrival order and finds them by the name before the colon.
 * AddHeader replaces the first match, while AddText appends without looking for one, so a name can
 * occur twice and GetHeaderValue returns the first.
 */
#include "dfe/security/base/THttpHeader.h"

#include <strings.h>

#include "dfe/util/Utf8.h"

namespace dfe {

namespace {
using utf8::Aparar;

bool MesmoNome(const std::string& linha, const std::string& nome) {
  const size_t p = linha.find(':');
  // The lengths must agree too, so "Host" does not match "Hostname"; a line without a colon
  // matches no name.
  return p != std::string::npos && Aparar(linha.substr(0, p)).size() == nome.size() &&
         strncasecmp(Aparar(linha.substr(0, p)).c_str(), nome.c_str(), nome.size()) == 0;
}
}  // namespace

void THttpHeader::AddHeader(const std::string& nome, const std::string& valor) {
  const std::string linha = nome + ": " + valor;
  for (auto& l : FLinhas)
    if (MesmoNome(l, nome)) {
      l = linha;
      return;
    }
  FLinhas.push_back(linha);
}

std::string THttpHeader::GetHeaderValue(const std::string& nome) const {
  for (const auto& l : FLinhas)
    if (MesmoNome(l, nome)) return Aparar(l.substr(l.find(':') + 1));
  return "";
}

void THttpHeader::AddText(const std::string& texto) {
  size_t i = 0;
  while (i <= texto.size()) {
    size_t f = texto.find('\n', i);
    if (f == std::string::npos) f = texto.size();
    std::string l = texto.substr(i, f - i);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    // Blank lines are dropped, but a kept line retains its outer spaces.
    if (!Aparar(l).empty()) FLinhas.push_back(l);
    i = f + 1;
  }
}

std::string THttpHeader::Text() const {
  std::string t;
  for (size_t i = 0; i < FLinhas.size(); ++i) {
    if (i) t += "\r\n";
    t += FLinhas[i];
  }
  return t;
}

}  // namespace dfe
