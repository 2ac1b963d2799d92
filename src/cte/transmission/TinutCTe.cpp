/*
 * Builds the XML that asks for a range of CT-e numbers to be voided, and reads such a request back
 * together with the authority's reply. Writing goes through Gerador, which collects alerts as the
 * text grows; an alert does not stop the writing, it only makes GerarXML return false. Reading
 * from a file ends in the same string reader, which fills the request and signature fields and
 * then gives the same text to a TRetInutCTe for the reply. Both directions share the same fields,
 * so a request that was read can be written again.
 */
#include "cte/transmission/TinutCTe.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "cte/transmission/LeituraResposta.h"
#include "cte/transmission/XmlCTe.h"
#include "dfe/core/VerificacoesDFe.h"
#include "dfe/util/Texto.h"

namespace cte {

bool TinutCTe::GerarXML() {
  // Alerts and text from an earlier call are dropped, or they would mix with this document and
  // spoil its result.
  Gerador.ListaDeAlertas.clear();
  Gerador.ArquivoFormatoXML.clear();
  // The cleaned number serves the Id, the CNPJ field and its check alike, so punctuation in the
  // member cannot make them disagree.
  const std::string cnpj = dfe::FiltrarLetrasDigitosMaiusculas(CNPJ);
  // The year is not part of the Id.
  ID = "ID" + dfe::ZerosAEsquerda(std::to_string(cUF), 2) + cnpj + dfe::ZerosAEsquerda(std::to_string(modelo), 2) +
       dfe::ZerosAEsquerda(std::to_string(serie), 3) + dfe::ZerosAEsquerda(std::to_string(nCTIni), 9) +
       dfe::ZerosAEsquerda(std::to_string(nCTFin), 9);

  Gerador.wGrupo("inutCTe xmlns=\"" + std::string(kNamespaceCTe) + "\" versao=\"" + Versao + "\"");
  Gerador.wGrupo("infInut Id=\"" + ID + "\"");
  // With a 14-character CNPJ the Id has 2 + 2 + 14 + 2 + 3 + 9 + 9 = 41 characters; an empty one
  // leaves 27 and raises this alert.
  if (ID.size() < 39) Gerador.wAlerta("DP04", "ID", "", "ID de inutilização inválido");

  Gerador.wCampo(dfe::tcStr, "DP05", "tpAmb", 1, 1, 1, tpAmb == dfe::taProducao ? "1" : "2",
                 "Identificação do Ambiente");
  Gerador.wCampo(dfe::tcStr, "DP06", "xServ", 10, 10, 1, "INUTILIZAR");
  Gerador.wCampo(dfe::tcInt, "DP07", "cUF", 2, 2, 1, cUF, "Código IBGE da UF");
  if (!dfe::CodigoUFValido(cUF)) Gerador.wAlerta("DP07", "cUF", "Código IBGE da UF", "Conteúdo inválido");
  // The member itself is changed: 2024 becomes 24 and stays so, and a second call leaves it alone.
  if (ano > 2000) ano -= 2000;
  Gerador.wCampo(dfe::tcInt, "DP08", "ano", 2, 2, 1, ano, "Ano");
  Gerador.wCampo(dfe::tcStr, "DP09", "CNPJ", 14, 14, 1, cnpj, "CNPJ(MF)");
  if (!dfe::CNPJValido(cnpj)) Gerador.wAlerta("DP09", "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
  Gerador.wCampo(dfe::tcInt, "DP10", "mod", 2, 2, 1, modelo, "Modelo do Documento Fiscal");
  Gerador.wCampo(dfe::tcInt, "DP11", "serie", 1, 3, 1, serie, "Série do Documento Fiscal");
  Gerador.wCampo(dfe::tcInt, "DP12", "nCTIni", 1, 9, 1, nCTIni, "Numero inicial");
  Gerador.wCampo(dfe::tcInt, "DP13", "nCTFin", 1, 9, 1, nCTFin, "Numero final");
  if (nCTFin < nCTIni)
    Gerador.wAlerta("DP13", "nCTFin", "Numero final", "O numero final não pode ser menor que o inicial");
  // The generator prepares the text: accents as configured, escaped, blanks
  // collapsed, line breaks replaced, trimmed.
  Gerador.wCampo(dfe::tcStr, "CP14", "xJust", 15, 255, 1, xJust, "Justificativa");
  Gerador.wGrupo("/infInut");
  // An empty URI means there is no signature to write. The block goes after infInut is closed and
  // inside inutCTe, indented as the rest of the document.
  if (!signature.URI.empty()) {
    signature.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
    (void)signature.GerarXML();
    Gerador.wTexto(signature.Gerador.ArquivoFormatoXML);
  }
  Gerador.wGrupo("/inutCTe");
  return Gerador.ListaDeAlertas.empty();
}

bool TinutCTe::LerXML(const std::string& caminhoArquivo) {
  std::error_code ec;
  // The error_code form makes a missing file return false instead of throwing, and the size is
  // tested before the content is loaded into memory.
  const auto tamanho = std::filesystem::file_size(caminhoArquivo, ec);
  if (ec || tamanho > kTamanhoMaximoArquivo) return false;
  std::ifstream in(caminhoArquivo, std::ios::binary);
  if (!in) return false;
  std::string texto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return LerXMLFromString(texto);
}

bool TinutCTe::LerXMLFromString(const std::string& xml) {
  try {
    auto doc = xmlcte::LerDocumento(xml, "Arquivo de inutilização");
    dfe::TZORoXmlNode* raiz = doc->Root();
    if (const dfe::TZORoXmlNode* inf = xmlcte::Procurar(raiz, "infInut")) {
      ID = xmlcte::Atributo(inf, "Id");
      // The version belongs to the inutCTe element; when the text has none, infInut's own
      // attribute is tried.
      const dfe::TZORoXmlNode* pedido = xmlcte::Procurar(raiz, "inutCTe");
      Versao = xmlcte::Atributo(pedido ? pedido : inf, "versao");
      // Anything but "2", a missing tag included, reads as production.
      tpAmb = xmlcte::TextoFilho(inf, "tpAmb") == "2" ? dfe::taHomologacao : dfe::taProducao;
      cUF = resposta::Inteiro(xmlcte::TextoFilho(inf, "cUF"));
      ano = resposta::Inteiro(xmlcte::TextoFilho(inf, "ano"));
      CNPJ = xmlcte::TextoFilho(inf, "CNPJ");
      modelo = resposta::Inteiro(xmlcte::TextoFilho(inf, "mod"));
      serie = resposta::Inteiro(xmlcte::TextoFilho(inf, "serie"));
      nCTIni = resposta::Inteiro(xmlcte::TextoFilho(inf, "nCTIni"));
      nCTFin = resposta::Inteiro(xmlcte::TextoFilho(inf, "nCTFin"));
      xJust = xmlcte::TextoFilho(inf, "xJust");
    }
    if (dfe::TZORoXmlNode* s = xmlcte::Procurar(raiz, "Signature")) {
      dfe::TZORoXmlNode* referencia = xmlcte::Procurar(s, "Reference");
      signature.URI = xmlcte::Atributo(referencia, "URI");
      signature.DigestValue = xmlcte::TextoFilho(referencia, "DigestValue");
      signature.SignatureValue = xmlcte::TextoFilho(s, "SignatureValue");
      signature.X509Certificate = xmlcte::TextoFilho(xmlcte::Procurar(s, "X509Data"), "X509Certificate");
    }
  } catch (const std::exception&) {
    // Fields assigned before the failure keep their new values, so after false the object may be
    // partly filled.
    return false;
  }
  TRetInutCTe r;
  r.XmlRetorno = xml;
  // The result speaks for the reply alone: the request fields above may be filled even when it is
  // false.
  const bool ok = r.LerXml();
  // Without a request in the text, the Id and environment are taken from the reply.
  if (ID.empty()) {
    ID = r.Id;
    tpAmb = r.tpAmb;
  }
  RetInutCTe = r;
  // The full text was needed only for parsing, so the stored reply does not keep it.
  RetInutCTe.XmlRetorno.clear();
  return ok;
}

}  // namespace cte
