// Issuer, takers, parties and addresses of the CT-e writer.
#include "cte/model/CampoVazio.h"
#include "cte/model/ConversaoCTe.h"
#include "cte/model/TCTeXmlWriter.h"
#include "cte/model/TCTeXmlWriterEndereco.h"
#include "dfe/codes/Conversao.h"
#include "dfe/core/VerificacoesDFe.h"
#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"

namespace cte {

using namespace dfe;

namespace {


// Builds the nodes for the issuer, the service taker, the other parties and the places of a GTV-e.
// The party methods collect their fields and pass them to GerarParte, while the takers have
// methods of their own that share GerarNoDocumentoTomador; registrations and addresses go through
// GerarNoIE and GerarNoEndereco. A country code of 0 is turned into 1058 in the document itself
// before the address is written, so the identification step must come before the address step. In
// the test environment NomeParte replaces party names with these fixed texts.
const char* const kNomeHomologacao400 = "CTE EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
// Differs from the text above only in the hyphen of CT-E. NomeParte uses it for versions other
// than 4.00, so the two must not be unified.
const char* const kNomeHomologacaoAntigo = "CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

}  // namespace

// The last three parameters are both input and output. A country code other than 1058, including
// 0, overwrites them with 9999999, EXTERIOR and EX, which is why an unset country has to be
// defaulted to 1058 beforehand.
void TCTeXmlWriter::AjustarMunicipioUF(int32_t cPais, std::string& UF, std::string& xMun, int32_t& cMun) const {
  if (cPais != 1058) {
    cMun = 9999999;
    xMun = "EXTERIOR";
    UF = "EX";
  }
  // No municipality list is carried: with NormatizarMunicipios off, as the
  // program always leaves it, the stored values are written as they are.
}

TCTeXmlWriter::No TCTeXmlWriter::GerarNoMunicipio(std::string_view ID, std::string_view TAG, int ocorrencias,
                                                 const std::string& xMun) {
  // A municipality name is written with its accents, as entered: the schema's
  // text type takes every character from U+0020 to U+00FF there, and so every
  // Brazilian name. A character beyond that range loses its accent as the
  // document's other texts do.
  std::string nome;
  // Works on code points, not bytes: ã (U+00E3) stays as it is, while ő (U+0151) goes through
  // RemoverAcentos. Testing single bytes would split the multibyte characters.
  for (const char32_t c : utf8::Decodificar(xMun))
    nome += c <= 0xFF ? utf8::Codificar(c) : RemoverAcentos(utf8::Codificar(c));
  // Restores the accent option when the method ends, even by an exception. The option is shared by
  // the whole writer, so leaving it off would change how later texts are written.
  struct Acentos {
    dfe::TZORoXmlWriterOptions& op;
    bool antes;
    ~Acentos() { op.RetirarAcentos = antes; }
  } acentos{Opcoes(), Opcoes().RetirarAcentos};
  // The old value was saved when the guard was initialised, so the option may be changed only
  // after that. The guard's destructor runs after GerarNo has finished, which therefore still sees
  // the option off.
  acentos.op.RetirarAcentos = false;
  return GerarNo(tcStr, ID, TAG, 2, 60, ocorrencias, nome, "Nome do município");
}

// Writes a state registration for takers, parties and previous issuers. The issuer of the document
// does not come through here, because its registration has other limits.
TCTeXmlWriter::No TCTeXmlWriter::GerarNoIE(const std::string& IE, const std::string& UF) {
  No no;
  // The word ISENTO must skip the digit filter, which would leave nothing of it. It is recognised
  // with surrounding blanks but only in capitals. Other values are reduced to digits, so 123.456
  // becomes 123456, and are passed with occurrence 0 in place of 1.
  if (utf8::Aparar(IE) == "ISENTO")
    no = GerarNo(tcStr, "#041", "IE", 0, 14, 1, IE, "Inscrição Estadual");
  else
    no = GerarNo(tcStr, "#041", "IE", 0, 14, 0, FiltrarDigitos(IE), "Inscrição Estadual");
  if (Opcoes().ValidarInscricoes && !InscricaoEstadualValida(IE, UF))
    wAlerta("#041", "IE", "Inscrição Estadual", "Conteúdo inválido");
  return no;
}

// Adds the country to the common address. It reads cPais as it stands, so a caller that wants the
// default must have set it before.
TCTeXmlWriter::No TCTeXmlWriter::GerarNoEndereco(const std::string& nome, const TEndereco& e) {
  No no = GerarNoEnderecoNacional(nome, e.cPais, e);
  Anexar(*no, GerarNo(tcInt, "C13", "cPais", 4, 4, 0, e.cPais, "Código do País"));
  Anexar(*no, GerarNo(tcStr, "C15", "xPais", 2, 60, 0, e.xPais, "Nome do País"));
  return no;
}

// The issuer's address is written with the fixed country 1058 and without cPais or xPais; only the
// telephone is added.
TCTeXmlWriter::No TCTeXmlWriter::GerarNoEnderEmit() {
  const TEnderEmit& e = CTe().emit.enderEmit;
  No no = GerarNoEnderecoNacional("enderEmit", 1058, e);
  Anexar(*no, GerarNo(tcStr, "C15", "fone", 7, 12, 0, FiltrarDigitos(e.fone), "Telefone"));
  return no;
}

TCTeXmlWriter::No TCTeXmlWriter::GerarNoEmit() {
  const TEmit& e = CTe().emit;
  No no = CriarElemento("emit");
  Anexar(*no, GerarNoCNPJ("#098", e.CNPJ, 1058, true));
  Anexar(*no, GerarNo(tcStr, "#099", "IE", 2, 14, 1, FiltrarDigitos(e.IE), "Inscrição Estadual"));
  if (Opcoes().ValidarInscricoes && !InscricaoEstadualValida(e.IE, e.enderEmit.UF))
    wAlerta("#099", "IE", "Inscrição Estadual", "Conteúdo inválido");
  // The registration as tax substitute is limited to the CT-e model and left out in version 2.00.
  if (VersaoDF != ve200 && ModeloDF == moCTe)
    Anexar(*no, GerarNo(tcStr, "#100", "IEST", 2, 14, 0, FiltrarDigitos(e.IEST),
                        "Inscrição Estadual do Substituto tributário"));
  Anexar(*no, GerarNo(tcStr, "#101", "xNome", 2, 60, 1, e.xNome, "Razão social ou Nome"));
  Anexar(*no, GerarNo(tcStr, "#102", "xFant", 2, 60, 0, e.xFant, "Nome fantasia"));
  Anexar(*no, GerarNoEnderEmit());
  // The GTV-e has no CRT. For the other models the field passes occurrence 1 in version 4.00 and 0
  // before that or in other versions.
  if (ModeloDF != moGTVe)
    Anexar(*no, GerarNo(tcStr, "#103", "CRT", 1, 1, VersaoDF == ve400 ? 1 : 0, CRTParaTexto(e.CRT),
                        "Código do Regime Tributário"));
  Anexar(*no, GerarNo(tcStr, "#104", "ISUFEmit", 8, 9, 0, e.ISUFEmit, "Inscrição do emitente da Suframa"));
  return no;
}

// A toma4 with a name takes the place of this element, so the result is then null.
TCTeXmlWriter::No TCTeXmlWriter::GerarNoToma3() {
  const TIde& ide = CTe().ide;
  if (!Vazio(ide.toma4.xNome)) return nullptr;
  // The version is tested first: 2.00 gives toma03 for each model. Otherwise the CT-e uses toma3
  // and the other models toma.
  const std::string nome = VersaoDF == ve200 ? "toma03" : (ModeloDF != moCTe ? "toma" : "toma3");
  No no = CriarElemento(nome);
  Anexar(*no, GerarNo(tcStr, "#036", "toma", 1, 1, 1, TomadorParaTexto(ide.toma03.Toma), "Tomador do Serviço"));
  return no;
}

// The address is changed on purpose: a country of 0 becomes 1058 in the document, and
// GerarNoEndereco later reads that value. A taker abroad has no Brazilian document, so fourteen
// zeros are written as CNPJ.
TCTeXmlWriter::No TCTeXmlWriter::GerarNoDocumentoTomador(TEndereco& ender, const std::string& CNPJCPF,
                                                        const std::string& id1, const std::string& id2) {
  if (ender.cPais == 0) ender.cPais = 1058;
  if (ender.cPais == 1058) return GerarNoCNPJCPF(id1, id2, CNPJCPF, true, true);
  return GerarNo(tcStr, id1, "CNPJ", 14, 14, 1, "00000000000000", "CNPJ(MF)");
}

TCTeXmlWriter::No TCTeXmlWriter::GerarNoToma4() {
  TToma4& t = CTe().ide.toma4;
  // Either a registration or a name is enough to write the element; only when both are blank is
  // there no third-party taker.
  if (Vazio(t.IE) && Vazio(t.xNome)) return nullptr;
  No no = CriarElemento(ModeloDF != moCTe ? "tomaTerceiro" : "toma4");
  Anexar(*no, GerarNo(tcStr, "#038", "toma", 1, 1, 1, TomadorParaTexto(t.toma), "Tomador do Serviço"));
  Anexar(*no, GerarNoDocumentoTomador(t.enderToma, t.CNPJCPF, "#039", "#040"));
  Anexar(*no, GerarNoIE(t.IE, t.enderToma.UF));
  Anexar(*no, GerarNo(tcStr, "#042", "xNome", 2, 60, 1, t.xNome, "Razão social ou Nome"));
  Anexar(*no, GerarNo(tcStr, "#043", "xFant", 2, 60, 0, t.xFant, "Nome fantasia"));
  Anexar(*no, GerarNo(tcStr, "#044", "fone", 7, 12, 0, FiltrarDigitos(t.fone), "Telefone"));
  Anexar(*no, GerarNoEndereco("enderToma", t.enderToma));
  Anexar(*no, GerarNo(tcStr, "#056", "email", 1, 60, 0, t.email, "Endereço de E-mail"));
  return no;
}

// Writes the taker of models that keep it at the top level of the document. For moCTeSimp the
// taker role and its registration indicator come first.
TCTeXmlWriter::No TCTeXmlWriter::GerarNoToma() {
  TCTe& c = CTe();
  TToma& t = c.toma;
  if (Vazio(t.IE) && Vazio(t.xNome)) return nullptr;
  const bool simp = ModeloDF == moCTeSimp;
  No no = CriarElemento("toma");
  if (simp) {
    Anexar(*no, GerarNo(tcStr, "#036", "toma", 1, 1, 1, TomadorParaTexto(t.Toma), "Tomador do Serviço"));
    Anexar(*no, GerarNo(tcStr, "#037", "indIEToma", 1, 1, 1, IndIEDestParaTexto(t.indIEToma),
                        "Indicador de I.E. do tomador"));
  }
  Anexar(*no, GerarNoDocumentoTomador(t.enderToma, t.CNPJCPF, "#064", "#065"));
  Anexar(*no, GerarNoIE(t.IE, t.enderToma.UF));
  // The name is replaced only for moCTeSimp in the test environment, and with the unhyphenated
  // text whatever the version. Other models keep the stored name here.
  const bool homologacao = c.ide.tpAmb == taHomologacao && simp;
  Anexar(*no, GerarNo(tcStr, "#068", "xNome", 2, 60, 1, homologacao ? std::string(kNomeHomologacao400) : t.xNome,
                      "Razão social ou Nome"));
  Anexar(*no, GerarNo(tcStr, "#069", "xFant", 2, 60, 0, t.xFant, "Nome fantasia"));
  Anexar(*no, GerarNo(tcStr, "#070", "fone", 7, 12, 0, FiltrarDigitos(t.fone), "Telefone"));
  Anexar(*no, GerarNoEndereco("enderToma", t.enderToma));
  Anexar(*no, GerarNo(tcStr, "#082", "email", 1, 60, 0, t.email, "Endereço de E-mail"));
  return no;
}

// Applies to the parties built by GerarParte. The issuer and the toma4 taker keep their real names
// even in the test environment.
std::string TCTeXmlWriter::NomeParte(const std::string& xNome) const {
  if (CTe().ide.tpAmb != taHomologacao) return xNome;
  return VersaoDF == ve400 ? kNomeHomologacao400 : kNomeHomologacaoAntigo;
}

// Common builder for sender, dispatcher, receiver and recipient. A null xFant or ISUF means that
// the party has no such element, which differs from a pointer to a blank text, where the field is
// still passed to GerarNo with occurrence 0.
TCTeXmlWriter::No TCTeXmlWriter::GerarParte(const std::string& tag, const std::string& tagEnder,
                                            const std::string& CNPJCPF, const std::string& IE,
                                            const std::string& xNome, const std::string* xFant,
                                            const std::string& fone, const std::string* ISUF, TEndereco& ender,
                                            const std::string& email) {
  // The stored name is tested before NomeParte replaces it; otherwise the fixed test text would
  // make an absent party look present. A party with only a document number is still written.
  if (Vazio(CNPJCPF) && Vazio(xNome)) return nullptr;
  No no = CriarElemento(tag);
  // The default is stored in the document and is needed by both the test below and the address
  // further down.
  if (ender.cPais == 0) ender.cPais = 1058;
  if (ender.cPais == 1058)
    Anexar(*no, GerarNoCNPJCPF("#039", "#040", CNPJCPF, true, true));
  else
    Anexar(*no, GerarNo(tcStr, "#039", "CNPJ", 14, 14, 1, "00000000000000", "CNPJ(MF)"));
  Anexar(*no, GerarNoIE(IE, ender.UF));
  Anexar(*no, GerarNo(tcStr, "#042", "xNome", 2, 60, 1, NomeParte(xNome), "Razão social ou Nome"));
  if (xFant != nullptr) Anexar(*no, GerarNo(tcStr, "#117", "xFant", 2, 60, 0, *xFant, "Nome fantasia"));
  Anexar(*no, GerarNo(tcStr, "#044", "fone", 7, 12, 0, FiltrarDigitos(fone), "Telefone"));
  if (ISUF != nullptr) {
    Anexar(*no, GerarNo(tcStr, "#184", "ISUF", 8, 9, 0, *ISUF, "Inscrição na SUFRAMA"));
    if (Opcoes().ValidarInscricoes && !Vazio(*ISUF) && !InscricaoSuframaValida(*ISUF))
      wAlerta("#184", "ISUF", "Inscrição na SUFRAMA", "Conteúdo inválido");
  }
  Anexar(*no, GerarNoEndereco(tagEnder, ender));
  Anexar(*no, GerarNo(tcStr, "#056", "email", 1, 60, 0, email, "Endereço de E-mail"));
  return no;
}

// The sender is the only party here with a trade name.
TCTeXmlWriter::No TCTeXmlWriter::GerarRem() {
  TRem& r = CTe().rem;
  return GerarParte("rem", "enderReme", r.CNPJCPF, r.IE, r.xNome, &r.xFant, r.fone, nullptr, r.enderReme, r.email);
}

TCTeXmlWriter::No TCTeXmlWriter::GerarExped() {
  TExped& r = CTe().exped;
  return GerarParte("exped", "enderExped", r.CNPJCPF, r.IE, r.xNome, nullptr, r.fone, nullptr, r.enderExped,
                    r.email);
}

TCTeXmlWriter::No TCTeXmlWriter::GerarReceb() {
  TReceb& r = CTe().receb;
  return GerarParte("receb", "enderReceb", r.CNPJCPF, r.IE, r.xNome, nullptr, r.fone, nullptr, r.enderReceb,
                    r.email);
}

// The recipient is the only party here with a SUFRAMA registration, which GerarParte also checks
// when ValidarInscricoes is on.
TCTeXmlWriter::No TCTeXmlWriter::GerarDest() {
  TDest& r = CTe().dest;
  return GerarParte("dest", "enderDest", r.CNPJCPF, r.IE, r.xNome, nullptr, r.fone, &r.ISUF, r.enderDest, r.email);
}

TCTeXmlWriter::No TCTeXmlWriter::GerarOrigem() { return GerarLugarGTVe("origem", CTe().origem); }

TCTeXmlWriter::No TCTeXmlWriter::GerarDestino() { return GerarLugarGTVe("destino", CTe().destino); }

// An empty street means that the place was not given and yields null, whatever the other address
// fields hold. Origin and destination are treated as lying in country 1058.
TCTeXmlWriter::No TCTeXmlWriter::GerarLugarGTVe(const std::string& tag, const TEnderEmit& e) {
  if (e.xLgr.empty()) return nullptr;
  No no = GerarNoEnderecoNacional(tag, 1058, e);
  Anexar(*no, GerarNo(tcStr, "126", "fone", 7, 12, 0, FiltrarDigitos(e.fone), "Telefone"));
  return no;
}

}  // namespace cte
