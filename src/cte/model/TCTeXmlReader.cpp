// Framing, the typed child readers and the groups around the content:
// protocol, supplement, signature, technical responsible, authorised parties.
#include "cte/model/TCTeXmlReader.h"

#include <cmath>
#include <string_view>

#include "cte/model/TCTe.h"
#include "dfe/codes/Conversao.h"
#include "dfe/base/EZORoException.h"
#include "dfe/util/EConvertError.h"
#include "dfe/util/Numeros.h"
#include "dfe/util/Utf8.h"
#include "dfe/util/Valores.h"
#include "dfe/xml/LeituraCampo.h"
#include "dfe/xml/TZORoXmlAttribute.h"

namespace cte {

using dfe::tcDat;
using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::tcHor;
using dfe::tcInt;
using dfe::tcStr;

// Fills a caller's TCTe from the XML text in Arquivo. LerXml checks the input, parses it, unwraps
// a processed-document envelope and locates infCte; Ler_InfCte then reads the identification
// first, because it selects which group readers run. Those readers fetch children by name through
// the small typed helpers, which accept a null parent. Unusable amounts go to ListaDeAlertas,
// whereas a broken frame raises an exception. The constructor only stores the pointer, so the TCTe
// must stay alive for as long as the reader is used.
TCTeXmlReader::TCTeXmlReader(TCTe* AOwner) : cte_(AOwner) {}

// ---- lookups and typed values -------------------------------------------

TCTeXmlReader::No TCTeXmlReader::Filho(No pai, const std::string& nome) {
  // Passing null through lets lookups be nested, as in Filho(Filho(no, "KeyInfo"), "X509Data"),
  // with a single test at the end.
  return pai != nullptr ? pai->Childrens().FindAnyNs(nome) : nullptr;
}

// Looks the name up with Find instead of the any-namespace search that Filho uses, so the two are
// not interchangeable.
TCTeXmlReader::No TCTeXmlReader::FilhoExato(No pai, const std::string& nome) {
  return pai != nullptr ? pai->Childrens().Find(nome) : nullptr;
}

// A null parent gives an empty array, so callers can loop over the result without a test.
dfe::TZORoXmlNodeArray TCTeXmlReader::Filhos(No pai, const std::string& nome) {
  return pai != nullptr ? pai->Childrens().FindAllAnyNs(nome) : dfe::TZORoXmlNodeArray();
}

std::string TCTeXmlReader::Str(No pai, const std::string& nome) {
  return ObterConteudo(Filho(pai, nome), tcStr).AsString();
}

std::string TCTeXmlReader::StrExato(No pai, const std::string& nome) {
  return ObterConteudo(FilhoExato(pai, nome), tcStr).AsString();
}

std::int32_t TCTeXmlReader::Int(No pai, const std::string& nome) {
  return ObterConteudo(Filho(pai, nome), tcInt).AsInteger();
}

double TCTeXmlReader::Dec(No pai, const std::string& nome) {
  return ObterConteudo(Filho(pai, nome), tcDe2).AsDouble();
}

double TCTeXmlReader::DecExato(No pai, const std::string& nome) {
  return ObterConteudo(FilhoExato(pai, nome), tcDe2).AsDouble();
}

// The node is kept because Moeda needs its name and content for the alert as well as the converted
// number.
vx::Currency TCTeXmlReader::Cur(No pai, const std::string& nome) {
  No no = Filho(pai, nome);
  return Moeda(no, ObterConteudo(no, tcDe2).AsDouble());
}

// NaN, infinity and magnitudes from 9.0e14 upwards are refused: 1e15 adds an alert with the
// element's name and raw text, then yields a default Currency. The node is dereferenced only on
// that path, so it must not be null when the value is out of range.
vx::Currency TCTeXmlReader::Moeda(No no, double valor) {
  // Money holds about 9.2e14; a hostile or mistyped amount beyond that is a
  // malformed number like any other, not a reason to abort the whole read.
  if (std::isfinite(valor) && std::fabs(valor) < 9.0e14) return vx::Currency::FromDouble(valor);
  ListaDeAlertas().push_back(no->LocalName() + ": Conteúdo inválido [" + dfe::utf8::Aparar(no->Content()) + "]");
  return {};
}

vx::TDateTime TCTeXmlReader::Dat(No pai, const std::string& nome) {
  return ObterConteudo(Filho(pai, nome), tcDat).AsDateTime();
}

vx::TDateTime TCTeXmlReader::DatHor(No pai, const std::string& nome) {
  return ObterConteudo(Filho(pai, nome), tcDatHor).AsDateTime();
}

vx::TDateTime TCTeXmlReader::Hor(No pai, const std::string& nome) {
  return ObterConteudo(Filho(pai, nome), tcHor).AsDateTime();
}

// Unlike Int, this takes a text instead of a node and raises EConvertError when it is not an
// integer.
std::int32_t TCTeXmlReader::IntEstrito(const std::string& texto) {
  std::int32_t v = 0;
  if (!dfe::campo::LerInteiro(texto, v)) throw dfe::EConvertError("'" + texto + "' não é um valor inteiro válido");
  return v;
}

// ---- framing -------------------------------------------------------------

bool TCTeXmlReader::LerXml() {
  if (cte_ == nullptr) throw dfe::EZORoException("Destino não informado, informe a classe [TCTe] de destino.");
  if (dfe::TextoVazio(Arquivo)) throw dfe::EZORoException("Arquivo Xml do CTe não carregado.");
  // The limit is tested before parsing, so an oversized text costs no parsing; exactly
  // kTamanhoMaximo bytes still passes. Up to here nothing has been changed, so a refused call
  // leaves the earlier alerts and Document intact.
  if (Arquivo.size() > kTamanhoMaximo)
    throw dfe::EZORoException("Arquivo Xml do CTe grande demais (" + std::to_string(Arquivo.size()) +
                              " bytes; máximo " + std::to_string(kTamanhoMaximo) + ").");
  // From here on the alerts belong to this read alone.
  ListaDeAlertas().clear();
  Document().Clear();
  // The text is UTF-8 and goes to the parser as it is: a detour through an
  // 8-bit code page would lose every character outside it.
  Document().LoadFromXml(Arquivo);

  No raiz = Document().Root();
  // A root that is no known envelope is taken as the document itself, which lets a bare CTe be
  // read as well as one inside cteProc.
  No documento = raiz;
  static const struct {
    std::string_view envelope, interno;
  } kEnvelopes[] = {{"cteProc", "CTe"}, {"cteOSProc", "CTeOS"}, {"cteSimpProc", "CTeSimp"}, {"GTVeProc", "GTVe"}};
  // An absent root becomes an empty name, which matches no envelope and ends in the infCte error
  // below.
  const std::string nomeRaiz = raiz != nullptr ? raiz->Name() : std::string();
  for (const auto& e : kEnvelopes) {
    if (nomeRaiz != e.envelope) continue;
    // The protocol first: a processed document that fails further on still
    // tells the caller which authorisation it carried.
    Ler_ProtCTe(Filho(raiz, "protCTe"));
    // An envelope without its inner document gives null here, and Filho carries that on to the
    // next check.
    documento = Filho(raiz, std::string(e.interno));
    break;
  }

  No infCte = Filho(documento, "infCte");
  // This one test covers an empty document, a foreign root and an envelope without its document.
  if (infCte == nullptr) throw dfe::EZORoException("Arquivo Xml incorreto.");

  // Id and versao are both required, and are checked before the content is read; if either is
  // missing, only the protocol, and possibly the Id, has been stored.
  const dfe::TZORoXmlAttribute* id = infCte->Attributes().Items("Id");
  if (id == nullptr) throw dfe::EZORoException("Não encontrei o atributo: Id.");
  cte_->infCTe.Id = id->Content();
  const dfe::TZORoXmlAttribute* versao = infCte->Attributes().Items("versao");
  if (versao == nullptr) throw dfe::EZORoException("Não encontrei o atributo: versão.");
  cte_->infCTe.versao = dfe::TextoParaNumero(versao->Content());

  Ler_InfCte(infCte);
  Ler_InfCTeSupl(Filho(documento, "infCTeSupl"));
  Ler_Signature(Filho(documento, "Signature"));
  // The checks above report failure by exception, so false is not returned from here.
  return true;
}

void TCTeXmlReader::Ler_InfCte(No infCte) {
  // The identification tells the kind of document, which chooses the rest.
  Ler_Ide(Filho(infCte, "ide"));
  // tpCTe is tested before modelo: a tcCTeSimp document with modelo 57 goes to Ler_CTeSimp, not
  // Ler_CTe.
  switch (cte_->ide.tpCTe) {
    case tcGTVe:
      Ler_GTVe(infCte);
      return;
    case tcCTeSimp:
    case tcSubstCTeSimpl:
      Ler_CTeSimp(infCte);
      return;
    default:
      // Every modelo other than 57, including an unset 0, is read as a CT-e OS.
      if (cte_->ide.modelo == 57)
        Ler_CTe(infCte);
      else
        Ler_CTeOS(infCte);
  }
}

void TCTeXmlReader::Ler_CTe(No infCte) {
  Ler_Compl(Filho(infCte, "compl"));
  Ler_Emit(Filho(infCte, "emit"));
  Ler_Rem(Filho(infCte, "rem"));
  Ler_Exped(Filho(infCte, "exped"));
  Ler_Receb(Filho(infCte, "receb"));
  Ler_Dest(Filho(infCte, "dest"));
  Ler_VPrest(Filho(infCte, "vPrest"));
  Ler_Imp(Filho(infCte, "imp"));
  // pgtoVinc is looked up with the exact-name search, here and in the other kinds that carry it.
  Ler_pgtoVinc(FilhoExato(infCte, "pgtoVinc"));
  Ler_InfCTeNorm(Filho(infCte, "infCTeNorm"));
  Ler_InfCteComp(infCte);
  Ler_InfCteAnu(Filho(infCte, "infCteAnu"));
  // Gets infCte itself, because autXML may repeat and the reader gathers the occurrences on its
  // own.
  Ler_AutXML(infCte);
  Ler_InfRespTec(Filho(infCte, "infRespTec"));
}

// Differs from Ler_CTe in reading toma in place of rem, exped, receb and dest, and in having no
// infCteAnu step.
void TCTeXmlReader::Ler_CTeOS(No infCte) {
  Ler_Compl(Filho(infCte, "compl"));
  Ler_Emit(Filho(infCte, "emit"));
  Ler_Toma(Filho(infCte, "toma"));
  Ler_VPrest(Filho(infCte, "vPrest"));
  Ler_Imp(Filho(infCte, "imp"));
  Ler_pgtoVinc(FilhoExato(infCte, "pgtoVinc"));
  Ler_InfCTeNorm(Filho(infCte, "infCTeNorm"));
  Ler_InfCteComp(infCte);
  Ler_AutXML(infCte);
  Ler_InfRespTec(Filho(infCte, "infRespTec"));
}

void TCTeXmlReader::Ler_CTeSimp(No infCte) {
  Ler_Compl(Filho(infCte, "compl"));
  Ler_Emit(Filho(infCte, "emit"));
  Ler_Toma(Filho(infCte, "toma"));
  // The destination is passed in, so the values land in the root's own infCarga and not in the one
  // under infCTeNorm; cobr and infCteSub below work the same way.
  Ler_InfCarga(Filho(infCte, "infCarga"), cte_->infCarga);
  Ler_Det(infCte);
  Ler_InfModal(Filho(infCte, "infModal"));
  Ler_Cobr(Filho(infCte, "cobr"), cte_->cobr);
  Ler_InfCteSub(Filho(infCte, "infCteSub"), cte_->infCteSub);
  Ler_Imp(Filho(infCte, "imp"));
  Ler_pgtoVinc(FilhoExato(infCte, "pgtoVinc"));
  Ler_Total(Filho(infCte, "total"));
  Ler_AutXML(infCte);
  Ler_InfRespTec(Filho(infCte, "infRespTec"));
}

// No price, tax or infCTeNorm step runs for this kind. Origin and destination share one address
// reader, told apart by the target passed to it.
void TCTeXmlReader::Ler_GTVe(No infCte) {
  Ler_Compl(Filho(infCte, "compl"));
  Ler_Emit(Filho(infCte, "emit"));
  Ler_Rem(Filho(infCte, "rem"));
  Ler_Dest(Filho(infCte, "dest"));
  Ler_EnderEmit(Filho(infCte, "origem"), cte_->origem);
  Ler_EnderEmit(Filho(infCte, "destino"), cte_->destino);
  Ler_DetGTV(Filho(infCte, "detGTV"));
  Ler_AutXML(infCte);
  Ler_InfRespTec(Filho(infCte, "infRespTec"));
}

// ---- protocol, supplement, signature, responsible, authorised parties ----

void TCTeXmlReader::Ler_ProtCTe(No no) {
  No inf = Filho(no, "infProt");
  // Without infProt, procCTe keeps whatever it held before the call, so reusing a TCTe can leave
  // an older protocol in place.
  if (inf == nullptr) return;
  TProcCTe& p = cte_->procCTe;
  p.tpAmb = dfe::TextoParaTipoAmbiente(Str(inf, "tpAmb"));
  p.verAplic = Str(inf, "verAplic");
  p.chCTe = Str(inf, "chCTe");
  p.dhRecbto = DatHor(inf, "dhRecbto");
  p.nProt = Str(inf, "nProt");
  p.digVal = Str(inf, "digVal");
  p.cStat = Int(inf, "cStat");
  p.xMotivo = Str(inf, "xMotivo");
  p.cMsg = Int(inf, "cMsg");
  p.xMsg = Str(inf, "xMsg");
}

void TCTeXmlReader::Ler_InfCTeSupl(No no) {
  if (no == nullptr) return;
  std::string qr = StrExato(no, "qrCodCTe");
  // The parser already strips the markers of a real CDATA section; these are
  // markers that reached the text as characters (escaped by some emitters).
  if (auto p = qr.find("<![CDATA["); p != std::string::npos) qr.erase(p, 9);
  // Each marker is removed on its own, first occurrence only, with 9 and 3 being the marker
  // lengths. "<![CDATA[abc]]>" becomes "abc", and a text with just one of the two loses that one.
  if (auto p = qr.find("]]>"); p != std::string::npos) qr.erase(p, 3);
  cte_->infCTeSupl.qrCodCTe = qr;
}

void TCTeXmlReader::Ler_Signature(No no) {
  if (no == nullptr) return;
  dfe::TSignature& s = cte_->signature;
  // The nested lookup gives null if SignedInfo or Reference is absent; the signature value and
  // certificate are still read in that case.
  No reference = Filho(Filho(no, "SignedInfo"), "Reference");
  if (reference != nullptr) {
    const dfe::TZORoXmlAttribute* uri = reference->Attributes().Items("URI");
    // A Reference without the attribute stores an empty URI, replacing any earlier one.
    s.URI = uri != nullptr ? uri->Content() : std::string();
    s.DigestValue = StrExato(reference, "DigestValue");
  }
  s.SignatureValue = StrExato(no, "SignatureValue");
  if (No x509 = Filho(Filho(no, "KeyInfo"), "X509Data"); x509 != nullptr)
    s.X509Certificate = StrExato(x509, "X509Certificate");
}

void TCTeXmlReader::Ler_InfRespTec(No no) {
  // An absent group leaves infRespTec untouched.
  if (no == nullptr) return;
  TinfRespTec& r = cte_->infRespTec;
  r.CNPJ = Str(no, "CNPJ");
  r.xContato = Str(no, "xContato");
  r.email = Str(no, "email");
  r.fone = Str(no, "fone");
  r.idCSRT = Int(no, "idCSRT");
  r.hashCSRT = Str(no, "hashCSRT");
}

void TCTeXmlReader::Ler_AutXML(No infCte) {
  const auto nos = Filhos(infCte, "autXML");
  // Clearing first keeps a second read into the same TCTe from adding to the old entries; with no
  // autXML in the document the list ends up empty.
  cte_->autXML.Clear();
  for (No n : nos) cte_->autXML.New().CNPJCPF = ObterCNPJCPF(n);
}

}  // namespace cte
