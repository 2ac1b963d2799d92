#include "tax/rt/SubstituicaoRT.h"

namespace tax::rt::substituicao {

void Recusa(const std::string& recurso, const std::string& motivo) {
  throw ETabelasRT("Dados de \"" + recurso + "\" recusados, nenhuma tabela foi alterada: " + motivo);
}

void VerificaTexto(const std::string& json, const std::string& recurso) {
  if (json.size() > kTamanhoMaximo)
    Recusa(recurso, "texto de " + std::to_string(json.size()) + " bytes excede o limite de " +
                        std::to_string(kTamanhoMaximo) + " bytes");
  // Counts the nesting outside strings, so the parser never sees a text that
  // would only be refused after recursing deep into it.
  int nivel = 0;
  bool texto = false, escape = false;
  for (char c : json) {
    if (texto) {
      if (escape) escape = false;
      else if (c == '\\') escape = true;
      else if (c == '"') texto = false;
      continue;
    }
    if (c == '"') {
      texto = true;
    } else if (c == '[' || c == '{') {
      if (++nivel > kProfundidadeMaxima)
        Recusa(recurso, "aninhamento além de " + std::to_string(kProfundidadeMaxima) + " níveis");
    } else if (c == ']' || c == '}') {
      --nivel;
    }
  }
}

}  // namespace tax::rt::substituicao
