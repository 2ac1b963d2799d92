#include "dfe/core/componente/TIniMemoria.h"

#include <strings.h>

#include "dfe/util/Utf8.h"

namespace dfe {

namespace {
bool Igual(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}
}  // namespace

void TIniMemoria::SetStrings(const std::vector<std::string>& linhas) {
  FSecoes.clear();
  Secao* atual = nullptr;
  for (const auto& bruta : linhas) {
    std::string l = utf8::Aparar(bruta);
    if (l.empty() || l[0] == ';' || l[0] == '#') continue;
    if (l.front() == '[' && l.back() == ']') {
      const std::string nome = utf8::Aparar(l.substr(1, l.size() - 2));
      atual = nullptr;
      for (auto& s : FSecoes)
        if (Igual(s.nome, nome)) atual = &s;
      if (!atual) {
        FSecoes.push_back({nome, {}});
        atual = &FSecoes.back();
      }
      continue;
    }
    const auto eq = l.find('=');
    if (!atual || eq == std::string::npos) continue;
    std::string chave = utf8::Aparar(l.substr(0, eq));
    std::string valor = utf8::Aparar(l.substr(eq + 1));
    // A repeated key keeps its first value, as the lookup always did.
    bool achou = false;
    for (const auto& kv : atual->valores) achou = achou || Igual(kv.first, chave);
    if (!achou) atual->valores.emplace_back(std::move(chave), std::move(valor));
  }
}

const TIniMemoria::Secao* TIniMemoria::Achar(const std::string& secao) const {
  for (const auto& s : FSecoes)
    if (Igual(s.nome, secao)) return &s;
  return nullptr;
}

bool TIniMemoria::SectionExists(const std::string& secao) const { return Achar(secao) != nullptr; }

std::string TIniMemoria::ReadString(const std::string& secao, const std::string& chave,
                                    const std::string& padrao) const {
  if (const Secao* s = Achar(secao))
    for (const auto& [k, v] : s->valores)
      if (Igual(k, chave)) return v;
  return padrao;
}

std::vector<std::string> TIniMemoria::ReadSection(const std::string& secao) const {
  std::vector<std::string> out;
  if (const Secao* s = Achar(secao))
    for (const auto& kv : s->valores) out.push_back(kv.first);
  return out;
}

}  // namespace dfe
