#pragma once
// Helpers of the reader tests: the sample and fixture files, and one tree read
// through one reader.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "cte/model/TCTe.h"
#include "cte/model/TCTeXmlReader.h"
#include "platform/types/Currency.h"
#include "platform/types/TDateTime.h"

namespace cte::teste {

inline std::string LerArquivoTexto(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("não abriu " + p.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The public sample whose name starts with prefixo ("07_").
inline std::filesystem::path CaminhoAmostra(const std::string& prefixo) {
  const std::filesystem::path pasta = std::filesystem::path(FX_SHARED_DIR) / "samples" / "cte";
  for (const auto& e : std::filesystem::directory_iterator(pasta))
    if (e.path().filename().string().rfind(prefixo, 0) == 0) return e.path();
  throw std::runtime_error("amostra ausente: " + prefixo);
}

inline std::string Amostra(const std::string& prefixo) { return LerArquivoTexto(CaminhoAmostra(prefixo)); }

inline std::filesystem::path CaminhoFixture(const std::string& nome) {
  return std::filesystem::path(FX_SOURCE_ROOT) / "tests" / "cte" / "model" / "fixtures" / nome;
}

// A fresh tree and its reader, given the text.
struct Leitura {
  explicit Leitura(std::string texto) { leitor.Arquivo = std::move(texto); }
  std::unique_ptr<TCTe> arvore = std::make_unique<TCTe>();
  TCTeXmlReader leitor{arvore.get()};
  TCTe& cte() { return *arvore; }
};

inline vx::Currency Moeda(const char* texto) { return vx::Currency::Parse(texto); }
inline vx::TDateTime Data(int a, int m, int d, int h = 0, int n = 0, int s = 0) {
  return vx::TDateTime::Encode(a, m, d, h, n, s);
}

}  // namespace cte::teste
