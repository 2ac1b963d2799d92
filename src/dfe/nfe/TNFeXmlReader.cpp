#include "dfe/nfe/TNFeXmlReader.h"

#include <charconv>
#include <stdexcept>

#include "dfe/base/EZORoException.h"
#include "dfe/nfe/EZORoNFeException.h"
#include "dfe/security/TDFeSSL.h"
#include "dfe/util/Datas.h"
#include "platform/xml/ElementoXml.h"
#include "platform/xml/LeituraXml.h"

namespace nfe {

namespace {

constexpr const char* kNamespace = "http://www.portalfiscal.inf.br/nfe";
constexpr const char* kNamespaceAssinatura = "http://www.w3.org/2000/09/xmldsig#";

using No = platform::xml::ElementoXml;

// An element of the NF-e namespace with that local name.
bool Elemento(const No& n, const char* nome) { return n.E(nome) && n.Namespace() == kNamespace; }

No Filho(const No& pai, const char* nome) {
  for (No c = pai.PrimeiroFilho(); c; c = c.Proximo())
    if (Elemento(c, nome)) return c;
  return {};
}

// The element's text without the blanks around it; empty for an absent one.
std::string Texto(const No& n) {
  const std::string s = n.Texto();
  const auto branco = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  std::size_t ini = 0, fim = s.size();
  while (ini < fim && branco(s[ini])) ++ini;
  while (fim > ini && branco(s[fim - 1])) --fim;
  return s.substr(ini, fim - ini);
}

bool Digito(char c) { return c >= '0' && c <= '9'; }

// The numbers of an NF-e are written in the schema's plain forms: whole
// numbers as digits only, decimals as digits with an optional point and
// fraction (its TDec types are patterns, with no sign, exponent, comma or
// words such as "inf" and "nan"). A text in that form with at most `inteiros`
// digits before the point and `casas` after it: the schema's own form, which
// also takes fewer decimals than the type writes ("35.5" for "35.500").
bool FormaDecimal(const std::string& t, std::size_t inteiros, std::size_t casas) {
  std::size_t i = 0;
  while (i < t.size() && Digito(t[i])) ++i;
  if (i == 0 || i > inteiros) return false;
  if (i == t.size()) return true;
  if (t[i] != '.' || casas == 0) return false;
  const std::size_t ponto = i++;
  while (i < t.size() && Digito(t[i])) ++i;
  return i == t.size() && i - ponto - 1 >= 1 && i - ponto - 1 <= casas;
}

class Leitura {
 public:
  explicit Leitura(const std::string& arquivo) : FArquivo(arquivo) {}

  [[noreturn]] void Invalido(const No& n, const std::string& texto) const {
    throw EZORoNFeException("Valor inválido em " + n.Nome() + " (" + texto + ") no arquivo " + FArquivo);
  }

  // Absent or empty: 0. Anything but up to `digitos` digits: an error, since
  // these values go into the CT-e as they are.
  template <class T>
  T Inteiro(const No& pai, const char* nome, std::size_t digitos) const {
    No n = Filho(pai, nome);
    const std::string t = Texto(n);
    if (t.empty()) return 0;
    if (!FormaDecimal(t, digitos, 0)) Invalido(n, t);
    T v = 0;
    const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (erro != std::errc() || fim != t.data() + t.size()) Invalido(n, t);
    return v;
  }

  // A decimal of the schema's form; at most 15 digits, so the double holds it
  // to the last decimal and it is always finite.
  double Decimal(const No& pai, const char* nome, std::size_t inteiros, std::size_t casas) const {
    No n = Filho(pai, nome);
    const std::string t = Texto(n);
    if (t.empty()) return 0;
    if (!FormaDecimal(t, inteiros, casas)) Invalido(n, t);
    double v = 0;
    const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed);
    if (erro != std::errc() || fim != t.data() + t.size()) Invalido(n, t);
    return v;
  }

  vx::Currency Moeda(const No& pai, const char* nome, std::size_t inteiros, std::size_t casas) const {
    No n = Filho(pai, nome);
    const std::string t = Texto(n);
    if (t.empty()) return {};
    if (!FormaDecimal(t, inteiros, casas)) Invalido(n, t);
    try {
      return vx::Currency::Parse(t);
    } catch (const std::exception&) {
      Invalido(n, t);
    }
  }

  // A code written as digits (up to `digitos` of them), kept as written: its
  // leading zeros are part of the access key. Absent or empty: "".
  std::string Digitos(const No& pai, const char* nome, std::size_t digitos) const {
    No n = Filho(pai, nome);
    const std::string t = Texto(n);
    if (!t.empty() && !FormaDecimal(t, digitos, 0)) Invalido(n, t);
    return t;
  }

  vx::TDateTime Data(const No& n) const {
    const std::string t = Texto(n);
    try {
      return dfe::TextoParaDataMesAno(t);
    } catch (const dfe::EZORoException&) {
      Invalido(n, t);
    }
  }

 private:
  const std::string& FArquivo;
};

// Blanks only (with or without a byte-order mark): nothing to read.
bool SoBrancos(std::string_view xml) {
  if (xml.substr(0, 3) == "\xEF\xBB\xBF") xml.remove_prefix(3);
  for (const char c : xml)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
  return true;
}

// The note's signature, when it carries one (a Signature group among the
// children of NFe, where the note's layout puts it), checked with the
// program's own XML-signature check against the certificate it carries.
void ConferirAssinatura(const No& nota, std::string_view xml, TNFe& r) {
  for (No c = nota.PrimeiroFilho(); c; c = c.Proximo())
    if (c.E("Signature") && c.Namespace() == kNamespaceAssinatura) r.assinada = true;
  if (!r.assinada) return;
  dfe::TDFeSSL ssl;
  ssl.SetSSLCryptLib(dfe::cryWinCrypt);
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  std::string erro;
  try {
    if (!ssl.VerificarAssinatura(std::string(xml), erro, "infNFe") && erro.empty()) erro = "assinatura inválida";
  } catch (const std::exception& e) {
    erro = e.what();
  }
  r.falhaAssinatura = erro;
}

}  // namespace

TNFe TNFeXmlReader::Ler(std::string_view xml, const std::string& arquivo) {
  if (xml.size() > kTamanhoMaximo) throw EZORoNFeException("Arquivo grande demais para uma NF-e: " + arquivo);
  if (SoBrancos(xml)) throw EZORoNFeException("O arquivo está vazio: " + arquivo);
  platform::xml::LeituraXml::Falha falha;
  const platform::xml::DocumentoPtr doc = platform::xml::LeituraXml::Ler(xml, falha);
  if (!doc)
    throw EZORoNFeException("XML inválido no arquivo " + arquivo + ": " + platform::xml::LeituraXml::Descricao(falha));

  const auto naoENFe = [&] { return EZORoNFeException("O arquivo não é uma NF-e: " + arquivo); };
  const No raiz = No::Raiz(doc);
  No nota;
  No protocolo;
  if (Elemento(raiz, "nfeProc")) {
    nota = Filho(raiz, "NFe");
    protocolo = Filho(Filho(raiz, "protNFe"), "infProt");
  } else if (Elemento(raiz, "NFe")) {
    nota = raiz;
  }
  No inf = Filho(nota, "infNFe");
  No ide = Filho(inf, "ide");
  No icmsTot = Filho(Filho(inf, "total"), "ICMSTot");
  if (!ide || !icmsTot) throw naoENFe();

  // Digit counts as the schema's types give them: mod TMod, serie TSerie, nNF
  // TNF, vNF TDec_1302, cUF TCodUfIBGE, cNF 8 digits, tpEmis 1 digit, qVol 1 to 15 digits, pesoB TDec_1203, cStat TStat.
  const Leitura l(arquivo);
  TNFe r;
  const std::string id = inf.Atributo("Id");
  r.chNFe = id.rfind("NFe", 0) == 0 ? id.substr(3) : id;
  r.ide.cUF = l.Inteiro<int32_t>(ide, "cUF", 2);
  r.ide.cNF = l.Digitos(ide, "cNF", 8);
  r.ide.modelo = l.Inteiro<int32_t>(ide, "mod", 2);
  r.ide.serie = l.Inteiro<int32_t>(ide, "serie", 3);
  r.ide.nNF = l.Inteiro<int32_t>(ide, "nNF", 9);
  No emissao = Filho(ide, "dhEmi");
  r.ide.dEmi = l.Data(emissao ? emissao : Filho(ide, "dEmi"));
  r.ide.tpEmis = l.Inteiro<int32_t>(ide, "tpEmis", 1);
  const No emit = Filho(inf, "emit");
  r.emitente.CNPJ = Texto(Filho(emit, "CNPJ"));
  r.emitente.CPF = Texto(Filho(emit, "CPF"));
  r.total.ICMSTot.vNF = l.Moeda(icmsTot, "vNF", 13, 2);
  if (const No transp = Filho(inf, "transp")) {
    for (No v = transp.PrimeiroFilho(); v; v = v.Proximo()) {
      if (!Elemento(v, "vol")) continue;
      TVol vol;
      vol.qVol = l.Inteiro<int64_t>(v, "qVol", 15);
      vol.esp = Texto(Filho(v, "esp"));
      vol.pesoB = l.Decimal(v, "pesoB", 12, 3);
      r.transp.vol.push_back(std::move(vol));
    }
  }
  r.procNFe.chDFe = Texto(Filho(protocolo, "chNFe"));
  r.procNFe.cStat = l.Inteiro<int32_t>(protocolo, "cStat", 3);
  r.procNFe.xMotivo = Texto(Filho(protocolo, "xMotivo"));
  ConferirAssinatura(nota, xml, r);
  return r;
}

}  // namespace nfe
