#include "dfe/nfe/TNFeXmlReader.h"

#include <charconv>
#include <stdexcept>

#include "dfe/base/EZORoException.h"
#include "dfe/nfe/EZORoNFeException.h"
#include "dfe/util/Datas.h"
#include "platform/xml/ElementoXml.h"
#include "platform/xml/LeituraXml.h"

namespace nfe {

namespace {

constexpr const char* kNamespace = "http://www.portalfiscal.inf.br/nfe";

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

class Leitura {
 public:
  explicit Leitura(const std::string& arquivo) : FArquivo(arquivo) {}

  [[noreturn]] void Invalido(const No& n, const std::string& texto) const {
    throw EZORoNFeException("Valor inválido em " + n.Nome() + " (" + texto + ") no arquivo " + FArquivo);
  }

  // Absent or empty: 0. Anything but a whole number: an error, since these
  // values go into the CT-e as they are.
  template <class T>
  T Inteiro(const No& pai, const char* nome) const {
    No n = Filho(pai, nome);
    const std::string t = Texto(n);
    if (t.empty()) return 0;
    T v = 0;
    const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (erro != std::errc() || fim != t.data() + t.size()) Invalido(n, t);
    return v;
  }

  double Decimal(const No& pai, const char* nome) const {
    No n = Filho(pai, nome);
    const std::string t = Texto(n);
    if (t.empty()) return 0;
    double v = 0;
    const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed);
    if (erro != std::errc() || fim != t.data() + t.size()) Invalido(n, t);
    return v;
  }

  vx::Currency Moeda(const No& pai, const char* nome) const {
    No n = Filho(pai, nome);
    const std::string t = Texto(n);
    if (t.empty()) return {};
    if (t.find(',') != std::string::npos) Invalido(n, t);
    try {
      return vx::Currency::Parse(t);
    } catch (const std::exception&) {
      Invalido(n, t);
    }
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

}  // namespace

TNFe TNFeXmlReader::Ler(std::string_view xml, const std::string& arquivo) {
  if (xml.size() > kTamanhoMaximo) throw EZORoNFeException("Arquivo grande demais para uma NF-e: " + arquivo);
  if (xml.empty()) throw EZORoNFeException("O arquivo está vazio: " + arquivo);
  platform::xml::LeituraXml::Falha falha;
  const platform::xml::DocumentoPtr doc = platform::xml::LeituraXml::Ler(xml, falha);
  if (!doc) throw EZORoNFeException("XML inválido no arquivo " + arquivo + ": " + falha.mensagem);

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

  const Leitura l(arquivo);
  TNFe r;
  r.ide.modelo = l.Inteiro<int32_t>(ide, "mod");
  r.ide.serie = l.Inteiro<int32_t>(ide, "serie");
  r.ide.nNF = l.Inteiro<int32_t>(ide, "nNF");
  No emissao = Filho(ide, "dhEmi");
  r.ide.dEmi = l.Data(emissao ? emissao : Filho(ide, "dEmi"));
  r.total.ICMSTot.vNF = l.Moeda(icmsTot, "vNF");
  if (const No transp = Filho(inf, "transp")) {
    for (No v = transp.PrimeiroFilho(); v; v = v.Proximo()) {
      if (!Elemento(v, "vol")) continue;
      TVol vol;
      vol.qVol = l.Inteiro<int64_t>(v, "qVol");
      vol.esp = Texto(Filho(v, "esp"));
      vol.pesoB = l.Decimal(v, "pesoB");
      r.transp.vol.push_back(std::move(vol));
    }
  }
  r.procNFe.chDFe = Texto(Filho(protocolo, "chNFe"));
  return r;
}

}  // namespace nfe
