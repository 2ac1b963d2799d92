#pragma once
// Base of every fiscal XML writer: turns one typed value into one element,
// deciding whether it is written, left empty or left out, and collects each
// field problem as an alert line instead of raising. Elements come back
// detached; the caller appends them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dfe/codes/Enumeracoes.h"
#include "dfe/xml/TValorCampo.h"
#include "dfe/xml/TZORoXmlDocument.h"
#include "dfe/xml/TZORoXmlNode.h"
#include "dfe/xml/TZORoXmlWriterOptions.h"

namespace dfe {

class TSignature;

class TZORoXmlWriter {
 public:
  // The document is created empty and serialises without declaration,
  // indentation or empty-element short form.
  TZORoXmlWriter();
  virtual ~TZORoXmlWriter();
  TZORoXmlWriter(const TZORoXmlWriter&) = delete;
  TZORoXmlWriter& operator=(const TZORoXmlWriter&) = delete;

  [[nodiscard]] std::vector<std::string>& ListaDeAlertas() { return listaDeAlertas_; }
  [[nodiscard]] const std::vector<std::string>& ListaDeAlertas() const { return listaDeAlertas_; }
  [[nodiscard]] TZORoXmlDocument& Document() { return *document_; }
  // Created through CriarOpcoes on first use.
  [[nodiscard]] TZORoXmlWriterOptions& Opcoes();
  // Namespace prefix given to every element that CriarElemento creates.
  std::string PrefixoPadrao;

  // A detached element named PrefixoPadrao:AName (AName when no prefix is set).
  [[nodiscard]] virtual std::unique_ptr<TZORoXmlNode> CriarElemento(const std::string& AName,
                                                                    const std::string& ANamespace = "",
                                                                    const std::string& APrefix = "");
  // One field: rendered by Tipo, checked against min/max, written when
  // ocorrencias is 1 or the value is not empty. nullptr when nothing is written
  // or only validating. ID and Descricao serve the alerts only; Atributo is
  // "name=value" (the value may be quoted).
  // The names are views: a writer passes literals for them, field after field,
  // and a text is made of them only for an alert.
  [[nodiscard]] virtual std::unique_ptr<TZORoXmlNode> GerarNoCampo(TZORoTipoCampo Tipo, std::string_view ID,
                                                                   std::string_view TAG, int min, int max,
                                                                   int ocorrencias, const TValorCampo& valor,
                                                                   std::string_view Descricao = "",
                                                                   bool ParseTextoXML = true,
                                                                   std::string_view Atributo = "");
  // Short name used by the document writers for the same operation.
  [[nodiscard]] std::unique_ptr<TZORoXmlNode> GerarNo(TZORoTipoCampo Tipo, std::string_view ID,
                                                      std::string_view TAG, int min, int max, int ocorrencias,
                                                      const TValorCampo& valor, std::string_view Descricao = "",
                                                      bool ParseTextoXML = true, std::string_view Atributo = "") {
    return GerarNoCampo(Tipo, ID, TAG, min, max, ocorrencias, valor, Descricao, ParseTextoXML, Atributo);
  }
  // CNPJ (0 or more than 11 characters) or CPF element of a party.
  [[nodiscard]] std::unique_ptr<TZORoXmlNode> GerarNoCNPJCPF(const std::string& ID1, const std::string& ID2,
                                                             const std::string& CNPJCPF, bool obrigatorio,
                                                             bool PreencheZeros);
  // CNPJ of a party that is Brazilian only for the country code 1058.
  [[nodiscard]] std::unique_ptr<TZORoXmlNode> GerarNoCNPJ(const std::string& ID, const std::string& CNPJ, int cPais,
                                                          bool obrigatorio);
  // One alert line from Opcoes().FormatoAlerta; nothing for a blank Alerta.
  void wAlerta(const std::string& ID, const std::string& TAG, const std::string& Descricao,
               const std::string& Alerta);
  // The detached Signature element of S; empty values give empty elements.
  [[nodiscard]] std::unique_ptr<TZORoXmlNode> GerarNoAssinatura(const TSignature& S);
  [[nodiscard]] virtual std::string ObterNomeArquivo() { return {}; }
  // Builds the whole document into Document().
  virtual bool GerarXml() = 0;

 protected:
  [[nodiscard]] virtual std::unique_ptr<TZORoXmlWriterOptions> CriarOpcoes() = 0;

 private:
  std::vector<std::string> listaDeAlertas_;
  std::unique_ptr<TZORoXmlDocument> document_;
  std::unique_ptr<TZORoXmlWriterOptions> opcoes_;
};

}  // namespace dfe
