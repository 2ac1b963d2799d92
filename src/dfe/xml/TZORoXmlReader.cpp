/*
 * Fills the text that a concrete reader parses and gives it typed access to node values. Arquivo
 * has to be filled, by one of the loaders or directly, before LerXml has text to parse. Value
 * conversion is handed to the free functions of XmlBase, with this object's alert list passed
 * along so that malformed numbers are collected here.
 */
#include "dfe/xml/TZORoXmlReader.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "dfe/xml/EZORoXmlException.h"
#include "dfe/xml/XmlBase.h"

namespace dfe {

TZORoXmlReader::TZORoXmlReader() : document_(std::make_unique<TZORoXmlDocument>()) {}

TZORoXmlReader::~TZORoXmlReader() = default;

bool TZORoXmlReader::CarregarArquivo(const std::string& CaminhoArquivo) {
  std::ifstream in(CaminhoArquivo, std::ios::binary);
  if (!in) throw EZORoXmlException("Não foi possível abrir o arquivo \"" + CaminhoArquivo + "\"");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EZORoXmlException("Não foi possível ler o arquivo \"" + CaminhoArquivo + "\"");
  std::string r;
  r.reserve(bytes.size() + 2);
  size_t i = 0;
  while (i < bytes.size()) {
    size_t fim = bytes.find_first_of("\r\n", i);
    if (fim == std::string::npos) fim = bytes.size();
    r.append(bytes, i, fim - i);
    r += "\r\n";
    // CR LF counts as one break, while a lone CR or LF also ends a line, so "a\nb" becomes
    // "a\r\nb\r\n".
    if (fim < bytes.size() && bytes[fim] == '\r' && fim + 1 < bytes.size() && bytes[fim + 1] == '\n') ++fim;
    i = fim + 1;
  }
  Arquivo = std::move(r);
  return true;
}

bool TZORoXmlReader::CarregarArquivo(std::istream& Stream) {
  Arquivo.assign(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
  return true;
}

TValorCampo TZORoXmlReader::ObterConteudo(const TZORoXmlNode* ANode, TZORoTipoCampo Tipo) {
  return ObterConteudoNo(ANode, Tipo, &listaDeAlertas_);
}

std::string TZORoXmlReader::ObterCNPJCPF(const TZORoXmlNode* ANode) { return ObterCNPJCPFNo(ANode); }

}  // namespace dfe
