/*
 * Builds XML by appending to one string, with no tree behind it, so calls must come in document
 * order and each opened group must be closed by its caller. Field values pass through wCampo,
 * which renders, checks, cleans and then writes them; the document-number helpers choose tag,
 * padding and limits and then call it. Groups move Opcoes.NivelIdentacao and the TagNivel path,
 * and wAlerta puts that path into its lines. Content problems are collected in ListaDeAlertas
 * while writing goes on, though a date that does not convert still raises from Renderizar.
 */
#include "dfe/xml/TGerador.h"

#include <fstream>

#include "dfe/util/Texto.h"
#include "platform/fiscal/ValidadorDocumento.h"
#include "dfe/util/Utf8.h"
#include "dfe/xml/EZORoXmlException.h"
#include "dfe/xml/RenderizacaoCampo.h"
#include "dfe/xml/XmlHtml.h"

namespace dfe {

namespace {

// The search resumes behind the inserted text, so a replacement that contains the placeholder is
// not expanded again. The placeholder must not be empty.
void TrocarTodos(std::string& s, const std::string& de, const std::string& para) {
  for (size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + para.size())) s.replace(p, de.size(), para);
}

std::string Maiusculas(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

// Level times width in blanks, so level 2 with width 3 gives 6; a level below zero gives none
// instead of a huge size_t.
std::string TGerador::Indentacao() const {
  const int n = Opcoes.NivelIdentacao * Opcoes.TamanhoIdentacao;
  return std::string(n > 0 ? static_cast<size_t>(n) : 0, ' ');
}

void TGerador::gtNivel(const std::string& ID) { IDNivel = Maiusculas(ID); }

void TGerador::wGrupo(const std::string& TAG, const std::string& ID, bool Identar) {
  const bool fecha = !TAG.empty() && TAG[0] == '/';
  // The prefix goes between the slash and the name: with Prefixo "x:", "/Reference" becomes
  // "/x:Reference".
  const std::string texto = fecha ? "/" + Prefixo + TAG.substr(1) : Prefixo + TAG;
  gtNivel(ID);

  if (!IniciaComItemDaLista(texto, IgnorarTagNivel)) {
    if (!fecha) {
      TagNivel += "<" + texto + ">";
    } else {
      const std::string nome = texto.substr(1);
      const size_t p = TagNivel.find("<" + nome + ">");
      if (p != std::string::npos) TagNivel.erase(p, nome.size() + 2);
      // A det group is opened with attribute text, which the exact search above does not match.
      // Cutting from the first "<det" to the end drops it together with whatever was left open
      // inside it.
      if (nome.rfind("det", 0) == 0) {
        const size_t det = TagNivel.find("<det");
        if (det != std::string::npos) TagNivel.erase(det);
      }
    }
  }

  if (Identar) {
    // A closing tag lowers the level before it is written and an opening tag raises it afterwards,
    // so both stand in the same column.
    if (fecha) --Opcoes.NivelIdentacao;
    // A listed tag follows a self-closed one, whose opening raised the level
    // although nothing stays open: take that level back.
    if (IniciaComItemDaLista(texto, IgnorarTagIdentacao)) --Opcoes.NivelIdentacao;
  }
  if (Opcoes.IdentarXML)
    ArquivoFormatoXML += Indentacao() + "<" + texto + ">\r\n";
  else
    ArquivoFormatoXML += "<" + texto + ">";
  if (Identar && !fecha) ++Opcoes.NivelIdentacao;
}

// All alerts are raised before the SomenteValidar exit, so a validating run collects the same
// alerts as a writing run.
void TGerador::wCampo(TZORoTipoCampo Tipo, const std::string& ID, const std::string& TAG, int min, int max,
                      int ocorrencias, const TValorCampo& valor, const std::string& Descricao, bool ParseTextoXML,
                      const std::string& Atributo) {
  // A negative count skips the field altogether, without even an alert.
  if (ocorrencias < 0) return;
  const std::string tag = Prefixo + utf8::Aparar(TAG);
  const std::string id = utf8::Aparar(ID);
  const std::string atributo = utf8::Aparar(Atributo);

  const campo::Renderizado r = campo::Renderizar(campo::Variante::Texto, Tipo, valor, min, max, ocorrencias,
                                                 Opcoes.DecimalChar, Opcoes.SuprimirDecimais);
  if (r.conteudoInvalido) wAlerta(id, tag, Descricao, "Conteúdo inválido");
  const std::string alerta = campo::AlertaTamanho(campo::Variante::Texto, r, ocorrencias, valor);
  if (!alerta.empty()) wAlerta(id, tag, Descricao, alerta);
  // Field text goes straight into the output: what XML cannot hold is left
  // out here, with an alert, or the whole text would be ill-formed.
  size_t invalidos = 0;
  const std::string texto = RemoverCaracteresInvalidosXml(
      ParseTextoXML ? PrepararTextoXml(Opcoes.RetirarEspacos, r.texto, Opcoes.RetirarAcentos, true, Opcoes.QuebraLinha)
                    : r.texto,
      &invalidos);
  if (invalidos > 0) wAlerta(id, tag, Descricao, kAlertaCaracteresInvalidos);
  if (Opcoes.SomenteValidar) return;

  const std::string comAtributo = atributo.empty() ? tag : tag + " " + atributo;
  // Exactly one occurrence marks a mandatory field, which appears even when empty; with any other
  // count an empty field leaves no trace.
  if (r.vazio && ocorrencias == 1) {
    if (Opcoes.IdentarXML) {
      ArquivoFormatoXML += Indentacao() +
                           (Opcoes.TagVaziaNoFormatoResumido ? "<" + tag + "/>" : "<" + tag + "></" + tag + ">") +
                           "\r\n";
    } else {
      ArquivoFormatoXML += Opcoes.TagVaziaNoFormatoResumido ? "<" + comAtributo + "/>"
                                                             : "<" + comAtributo + "></" + tag + ">";
    }
    return;
  }
  if (ocorrencias != 1 && r.vazio) return;

  const std::string elemento = "<" + comAtributo + ">" + texto + "</" + tag + ">";
  ArquivoFormatoXML += Opcoes.IdentarXML ? Indentacao() + elemento + "\r\n" : elemento;
}

// The digit count chooses the element: 1 to 11 digits go out as CPF, none or more than 11 as CNPJ.
void TGerador::wCampoCNPJCPF(const std::string& ID1, const std::string& ID2, const std::string& CNPJCPF,
                             bool obrigatorio, bool PreencheZeros) {
  std::string doc = FiltrarDigitos(utf8::Aparar(CNPJCPF));
  int n = static_cast<int>(doc.size());
  const int ocorrencias = obrigatorio ? 1 : 0;
  if (n == 0 || n > 11) {
    // Padding brings the number to a fixed length: 13 digits get one leading zero, 16 are cut to
    // the first 14. An empty optional number is left empty, so that wCampo can omit it.
    if (PreencheZeros && (obrigatorio || n > 0) && n != 14) {
      doc = n < 14 ? ZerosAEsquerda(doc, 14) : doc.substr(0, 14);
      n = 14;
    }
    wCampo(tcStr, ID1, "CNPJ", 0, 14, ocorrencias, doc, "", true, "");
    // A non-empty result from the validator means failure. The n test keeps an omitted optional
    // number from drawing an alert.
    if (n > 0 && !platform::fiscal::ValidarCNPJ(doc).empty()) wAlerta(ID1, "CNPJ", "CNPJ", "Conteúdo inválido");
  } else {
    if (PreencheZeros && n != 11) {
      doc = ZerosAEsquerda(doc, 11);
      n = 11;
    }
    wCampo(tcStr, ID2, "CPF", 0, 11, ocorrencias, doc, "", true, "");
    if (!platform::fiscal::ValidarCPF(doc).empty()) wAlerta(ID2, "CPF", "CPF", "Conteúdo inválido");
  }
  // Reached with an odd length only when PreencheZeros is off, since padding leaves 0, 11 or 14.
  // Twelve unpadded digits, for example, draw this alert under both IDs.
  if (n != 0 && n != 11 && n != 14) wAlerta(ID1 + "-" + ID2, "CNPJ-CPF", "CNPJ/CPF", "Conteúdo inválido");
}

void TGerador::wCampoCNPJ(const std::string& ID, const std::string& CNPJ, int cPais, bool obrigatorio) {
  // For any other cPais the number is not looked at: an empty mandatory element is requested and
  // no validation runs.
  if (cPais != 1058) {
    wCampo(tcStr, ID, "CNPJ", 0, 0, 1, "");
    return;
  }
  const std::string doc = FiltrarDigitos(CNPJ);
  wCampo(tcEsp, ID, "CNPJ", 14, 14, obrigatorio ? 1 : 0, doc, "CNPJ(MF)");
  if (!platform::fiscal::ValidarCNPJ(doc).empty()) wAlerta(ID, "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
}

void TGerador::wCampoCPF(const std::string& ID, const std::string& CPF, int cPais, bool obrigatorio) {
  if (cPais != 1058) {
    wCampo(tcStr, ID, "CPF", 0, 0, 1, "");
    return;
  }
  const std::string doc = FiltrarDigitos(CPF);
  wCampo(tcEsp, ID, "CPF", 11, 11, obrigatorio ? 1 : 0, doc, "CPF");
  if (!platform::fiscal::ValidarCPF(doc).empty()) wAlerta(ID, "CPF", "CPF", "Conteúdo inválido");
}

// Placeholders are filled one after another, so a placeholder inside an earlier value is filled by
// a later step; Descricao goes last and stays as given. A blank Alerta adds no line.
void TGerador::wAlerta(const std::string& ID, const std::string& TAG, const std::string& Descricao,
                       const std::string& Alerta) {
  std::string linha = Opcoes.FormatoAlerta;
  TrocarTodos(linha, "%TAGNIVEL%", TagNivel);
  TrocarTodos(linha, "%TAG%", TAG);
  TrocarTodos(linha, "%ID%", ID);
  TrocarTodos(linha, "%MSG%", Alerta);
  TrocarTodos(linha, "%DESCRICAO%", utf8::Aparar(Descricao));
  if (!utf8::Aparar(Alerta).empty()) ListaDeAlertas.push_back(linha);
}

bool TGerador::SalvarArquivo(const std::string& CaminhoArquivo, TzcnFormatoGravacao FormatoGravacao) {
  // Binary mode keeps the "\r\n" pairs as they are on every platform.
  std::ofstream out(CaminhoArquivo, std::ios::binary | std::ios::trunc);
  out << (FormatoGravacao == fgXML ? ArquivoFormatoXML : ArquivoFormatoTXT) << "\r\n";
  // Closing before the test flushes the buffer, so a write that fails only at that point is
  // noticed too; a failed open ends in the same test.
  out.close();
  if (!out) throw EZORoXmlException("Não foi possível gravar o arquivo \"" + CaminhoArquivo + "\"");
  return true;
}

}  // namespace dfe
