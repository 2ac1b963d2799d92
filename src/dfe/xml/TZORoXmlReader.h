#pragma once
// Base of every fiscal XML reader: holds the text to read, loads it into the
// object model (each concrete reader in LerXml) and converts node text back
// into typed values by the same field types the writers use.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "dfe/codes/Enumeracoes.h"
#include "dfe/xml/TValorCampo.h"
#include "dfe/xml/TZORoXmlDocument.h"

namespace dfe {

class TZORoXmlNode;

class TZORoXmlReader {
 public:
  TZORoXmlReader();
  virtual ~TZORoXmlReader();
  TZORoXmlReader(const TZORoXmlReader&) = delete;
  TZORoXmlReader& operator=(const TZORoXmlReader&) = delete;

  // The XML text to read.
  std::string Arquivo;
  [[nodiscard]] TZORoXmlDocument& Document() { return *document_; }
  // Numbers that were not well formed, one line each ("nCT: Conteúdo
  // inválido [1.5]"), read as 0 instead of passing for another value.
  [[nodiscard]] std::vector<std::string>& ListaDeAlertas() { return listaDeAlertas_; }

  // The file's lines into Arquivo, each ended by CR LF. Throws
  // EZORoXmlException when the file cannot be read.
  bool CarregarArquivo(const std::string& CaminhoArquivo);
  // The rest of the stream into Arquivo.
  bool CarregarArquivo(std::istream& Stream);
  // Parses Arquivo into the destination object.
  virtual bool LerXml() = 0;
  [[nodiscard]] virtual TValorCampo ObterConteudo(const TZORoXmlNode* ANode, TZORoTipoCampo Tipo);
  [[nodiscard]] std::string ObterCNPJCPF(const TZORoXmlNode* ANode);

 private:
  std::unique_ptr<TZORoXmlDocument> document_;
  std::vector<std::string> listaDeAlertas_;
};

}  // namespace dfe
