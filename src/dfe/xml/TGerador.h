#pragma once
// Text XML generator of the older messages: appends groups and typed fields to
// a text as it goes, with the same field types, limits and alert texts as the
// DOM writer (TZORoXmlWriter), and escapes field text itself.
#include <string>
#include <vector>

#include "dfe/codes/Enumeracoes.h"
#include "dfe/xml/TGeradorOpcoes.h"
#include "dfe/xml/TValorCampo.h"

namespace dfe {

enum TzcnFormatoGravacao : std::uint8_t { fgXML, fgTXT };

class TGerador {
 public:
  // The text being generated.
  std::string ArquivoFormatoXML;
  // Line-oriented output driven by LayoutArquivoTXT; nothing here fills the
  // layout, so it stays empty.
  std::string ArquivoFormatoTXT;
  std::vector<std::string> LayoutArquivoTXT;
  // Upper-cased ID of the last group.
  std::string IDNivel;
  std::vector<std::string> ListaDeAlertas;
  TGeradorOpcoes Opcoes;
  // Put before every tag name.
  std::string Prefixo;
  // Lists of tag-text beginnings, "|A|B|": a group whose text begins with an
  // item stays out of the alert path (IgnorarTagNivel) or takes back one
  // indentation level (IgnorarTagIdentacao).
  std::string IgnorarTagNivel;
  std::string IgnorarTagIdentacao;

  // One group tag; TAG may carry attributes and a closing "/" of its own, a
  // leading "/" closes the group.
  void wGrupo(const std::string& TAG, const std::string& ID = "", bool Identar = true);
  // One field element (nothing when it is optional and empty, or when only
  // validating). Atributo is written as given after one blank in the start tag.
  void wCampo(TZORoTipoCampo Tipo, const std::string& ID, const std::string& TAG, int min, int max, int ocorrencias,
              const TValorCampo& valor, const std::string& Descricao = "", bool ParseTextoXML = true,
              const std::string& Atributo = "");
  void wCampoCNPJCPF(const std::string& ID1, const std::string& ID2, const std::string& CNPJCPF,
                     bool obrigatorio = true, bool PreencheZeros = true);
  void wCampoCNPJ(const std::string& ID, const std::string& CNPJ, int cPais, bool obrigatorio = true);
  void wCampoCPF(const std::string& ID, const std::string& CPF, int cPais, bool obrigatorio = true);
  // As the DOM writer's, with %TAGNIVEL% replaced first by the open-tag path.
  void wAlerta(const std::string& ID, const std::string& TAG, const std::string& Descricao,
               const std::string& Alerta);
  void wTexto(const std::string& Texto) { ArquivoFormatoXML += Texto; }
  void gtNivel(const std::string& ID);
  // Work on the line-oriented output only, which has no layout here.
  void gtCampo(const std::string& /*Tag*/, const std::string& /*ConteudoProcessado*/) {}
  void gtAjustarRegistros(const std::string& /*ID*/) {}
  // Writes the chosen output as one line. Throws EZORoXmlException when the
  // file cannot be written.
  bool SalvarArquivo(const std::string& CaminhoArquivo, TzcnFormatoGravacao FormatoGravacao = fgXML);

 private:
  std::string Indentacao() const;
  std::string TagNivel;
};

}  // namespace dfe
