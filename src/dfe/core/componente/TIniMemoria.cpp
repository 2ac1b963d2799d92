/*
 * Parses INI lines into sections and answers lookups by name. Vectors keep the file order and the
 * original spelling, while maps from the folded name to a vector position make lookups fast; both
 * must change together.
 */
#include "dfe/core/componente/TIniMemoria.h"

#include "dfe/util/Utf8.h"
#include "platform/ini/CaseFold.h"

namespace dfe {

using platform::ini::CaseFold;

void TIniMemoria::SetStrings(const std::vector<std::string>& linhas) {
  Clear();
  Secao* atual = nullptr;
  for (const auto& bruta : linhas) {
    std::string l = utf8::Aparar(bruta);
    if (l.empty() || l[0] == ';' || l[0] == '#') continue;
    if (l.front() == '[' && l.back() == ']') {
      std::string nome = utf8::Aparar(l.substr(1, l.size() - 2));
      // The size before insertion is the new section's position. A repeated name reopens the first
      // one: after [A], [B], [a], keys go to section 0.
      const auto [it, nova] = FIndice.try_emplace(CaseFold(nome), FSecoes.size());
      if (nova) FSecoes.push_back({std::move(nome), {}, {}});
      // Taken again after each insertion, because push_back may move the sections in memory.
      atual = &FSecoes[it->second];
      continue;
    }
    // Only the first "=" splits, so "a=b=c" gives key "a" and value "b=c".
    const auto eq = l.find('=');
    if (!atual || eq == std::string::npos) continue;
    std::string chave = utf8::Aparar(l.substr(0, eq));
    // A repeated key keeps its first value, as the lookup always did.
    if (atual->indice.try_emplace(CaseFold(chave), atual->valores.size()).second)
      atual->valores.emplace_back(std::move(chave), utf8::Aparar(l.substr(eq + 1)));
  }
}

// The pointer holds only until the next SetStrings or Clear.
const TIniMemoria::Secao* TIniMemoria::Achar(const std::string& secao) const {
  const auto it = FIndice.find(CaseFold(secao));
  return it == FIndice.end() ? nullptr : &FSecoes[it->second];
}

bool TIniMemoria::SectionExists(const std::string& secao) const { return Achar(secao) != nullptr; }

std::string TIniMemoria::ReadString(const std::string& secao, const std::string& chave,
                                    const std::string& padrao) const {
  const Secao* s = Achar(secao);
  if (s == nullptr) return padrao;
  const auto it = s->indice.find(CaseFold(chave));
  // A key present with an empty value returns that empty value, not padrao.
  return it == s->indice.end() ? padrao : s->valores[it->second].second;
}

std::vector<std::string> TIniMemoria::ReadSection(const std::string& secao) const {
  std::vector<std::string> out;
  if (const Secao* s = Achar(secao))
    for (const auto& kv : s->valores) out.push_back(kv.first);
  return out;
}

}  // namespace dfe
