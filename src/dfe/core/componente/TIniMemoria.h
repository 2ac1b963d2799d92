#pragma once
// An INI text held in memory: sections of key=value lines, names compared
// without regard to case, keys kept in file order. Comment lines begin with
// ";" (or "#").
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace dfe {

class TIniMemoria {
 public:
  void SetStrings(const std::vector<std::string>& linhas);
  void Clear() {
    FSecoes.clear();
    FIndice.clear();
  }
  [[nodiscard]] bool SectionExists(const std::string& secao) const;
  // The value, or padrao when the section or key is missing.
  [[nodiscard]] std::string ReadString(const std::string& secao, const std::string& chave,
                                       const std::string& padrao = "") const;
  // The keys of the section, in file order.
  [[nodiscard]] std::vector<std::string> ReadSection(const std::string& secao) const;

 private:
  // Keys in file order and their positions by folded name.
  struct Secao {
    std::string nome;
    std::vector<std::pair<std::string, std::string>> valores;
    std::unordered_map<std::string, std::size_t> indice;
  };
  [[nodiscard]] const Secao* Achar(const std::string& secao) const;
  std::vector<Secao> FSecoes;
  std::unordered_map<std::string, std::size_t> FIndice;  // sections by folded name
};

}  // namespace dfe
