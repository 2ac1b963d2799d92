#pragma once
// The component's owned, ordered collection of CT-e documents with the batch
// forms of their operations and the loaders of files and texts holding one or
// several documents, bare or processed. No INI form of a document is defined
// for this program, so none is read or written here.
#include <memory>
#include <string>
#include <vector>

#include "cte/transmission/Conhecimento.h"

namespace cte {

class TZORoCTe;

class TConhecimentos {
 public:
  explicit TConhecimentos(TZORoCTe& componente) : FComponente(componente) {}

  Conhecimento& Add();
  Conhecimento& Insert(int indice);
  // Raises EZORoCTeException outside 0 .. Count()-1.
  [[nodiscard]] Conhecimento& Items(int indice);
  [[nodiscard]] int Count() const { return static_cast<int>(FItens.size()); }
  void Clear() { FItens.clear(); }
  void Delete(int indice);
  [[nodiscard]] std::string GetNamePath() const { return "Conhecimento"; }

  void GerarCTe();
  void Assinar();
  void Validar();
  [[nodiscard]] bool VerificarAssinatura(std::string& erros);
  [[nodiscard]] bool ValidarRegrasdeNegocios(std::string& erros);
  [[nodiscard]] bool GravarXML(const std::string& pathNomeArquivo = "");
  void Imprimir();
  void ImprimirPDF();

  // Add the documents of a text written one after another, bare or
  // processed, in one pass over it; with maximo above 0 only the first
  // maximo of them are read, and the rest is neither parsed nor kept (a
  // file of thousands of documents costs one document's memory).
  // RestaramDocumentos() then tells whether the text held more. Returns
  // whether the collection holds any document. A document that fails to read
  // raises, leaving those read before it.
  bool LoadFromFile(const std::string& arquivo, bool gerarCTe = false, int maximo = 0);
  bool LoadFromString(const std::string& texto, bool gerarCTe = false, int maximo = 0);
  // Whether the last load stopped at its maximo with documents left unread.
  [[nodiscard]] bool RestaramDocumentos() const { return FRestaram; }

 private:
  TZORoCTe& FComponente;
  std::vector<std::unique_ptr<Conhecimento>> FItens;
  bool FRestaram = false;
};

}  // namespace cte
