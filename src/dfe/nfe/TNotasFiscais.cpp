/*
 * Loads NF-e files into a list in memory. A file is read whole, parsed by TNFeXmlReader::Ler and
 * appended only once that returns, so an exception leaves the list as it was.
 */
#include "dfe/nfe/TNotasFiscais.h"

#include <filesystem>
#include <fstream>

#include "dfe/nfe/EZORoNFeException.h"
#include "dfe/nfe/TNFeXmlReader.h"

namespace nfe {

// The reference points into the vector, so a later LoadFromFile or Clear can leave it dangling.
TNFe& TNotasFiscais::Items(int indice) {
  if (indice < 0 || indice >= Count())
    throw EZORoNFeException("Índice de NF-e fora da lista: " + std::to_string(indice));
  return FItens[static_cast<std::size_t>(indice)];
}

void TNotasFiscais::LoadFromFile(const std::string& arquivo) {
  std::error_code erro;
  // Only a plain file: a pipe or a device would block or never end.
  if (!std::filesystem::is_regular_file(arquivo, erro)) throw EZORoNFeException("Arquivo não encontrado: " + arquivo);
  std::ifstream in(arquivo, std::ios::binary);
  if (!in) throw EZORoNFeException("Não foi possível abrir o arquivo " + arquivo);
  std::string dados;
  char bloco[65536];
  // The last, partial block makes read fail with gcount above 0: 70000 bytes arrive as 65536 and
  // then 4464.
  while (in.read(bloco, sizeof bloco) || in.gcount() > 0) {
    dados.append(bloco, static_cast<std::size_t>(in.gcount()));
    if (dados.size() > TNFeXmlReader::kTamanhoMaximo)
      throw EZORoNFeException("Arquivo grande demais para uma NF-e: " + arquivo);
  }
  if (in.bad()) throw EZORoNFeException("Não foi possível ler o arquivo " + arquivo);
  FItens.push_back(TNFeXmlReader::Ler(dados, arquivo));
}

}  // namespace nfe
