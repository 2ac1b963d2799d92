// Document framing, identification, complement and protocol of the CT-e writer.
#include "cte/model/TCTeXmlWriter.h"

#include <cstdio>
#include <cstdlib>

#include "cte/model/CampoVazio.h"
#include "cte/model/ConversaoCTe.h"
#include "cte/model/ConversaoCTeServicos.h"
#include "dfe/codes/Conversao.h"
#include "dfe/codes/ConversaoLegada.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/core/VerificacoesDFe.h"
#include "dfe/util/FusoHorario.h"
#include "dfe/util/Numeros.h"
#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"
#include "dfe/util/Valores.h"

namespace cte {

using namespace dfe;

namespace {

// Builds the CT-e XML tree from a TCTe object. GerarXml settles model, layout version and access
// key first, then creates the root, and the GerarNo methods each return one group or a list of
// groups that Anexar hangs in the tree. ModeloDF and VersaoDF are shared state that nearly every
// builder consults, so they must be set before any of them runs. Children are appended in the
// order the layout expects, and a group with nothing to say comes back as null. Problems in the
// data become alerts and do not stop the output.
const char* const kNamespaceCTe = "http://www.portalfiscal.inf.br/cte";


// The time of day as hh:mm:ss whatever the process's time format: the
// delivery times are eight-character elements.
std::string HoraFixa(vx::TDateTime v) {
  // Working from the numeric parts with zero padding gives exactly eight characters: hour 8,
  // minute 5, second 0 becomes 08:05:00.
  const vx::TDateParts p = v.Parts();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", p.hour, p.minute, p.second);
  return buf;
}

}  // namespace

// The offset is that of the issuing state, found through ide.cUF, so cUF must be filled before any
// date is written.
std::string TCTeXmlWriter::DataHoraComFuso(vx::TDateTime v) const {
  // A date-time never set is missing, not 1899-12-30: the required elements
  // then stay empty with their alert instead of carrying a false date.
  return v.IsZero() ? std::string() : DataHoraComFusoPorCodigoUF(v, CTe().ide.cUF);
}

// Only the address of the document is kept: the caller owns it and must keep it alive as long as
// the writer. Opcoes is called in the body because by then the object is a TCTeXmlWriter, so a
// virtual call reaches this class's CriarOpcoes; from the base constructor it would not.
TCTeXmlWriter::TCTeXmlWriter(TCTe& AOwner) : cte_(&AOwner) { (void)Opcoes(); }

TCTeXmlWriterOptions& TCTeXmlWriter::Opcoes() {
  // The unchecked cast holds only while CriarOpcoes creates a TCTeXmlWriterOptions or something
  // derived from it. Change the two together.
  return static_cast<TCTeXmlWriterOptions&>(TZORoXmlWriter::Opcoes());
}

std::unique_ptr<TZORoXmlWriterOptions> TCTeXmlWriter::CriarOpcoes() { return std::make_unique<TCTeXmlWriterOptions>(); }

// Built from infCTe.Id, which GerarXml sets, so the name matches the generated document only after
// that call. The suffix is the same for all models.
std::string TCTeXmlWriter::ObterNomeArquivo() { return ChaveAcessoSemPrefixo(CTe().infCTe.Id) + "-cte.xml"; }

// Depends on VersaoDF: 4.00 uses tcDe3, while 2.00 and 3.00 use tcDe2.
TZORoTipoCampo TCTeXmlWriter::TipoCampoQtdRat() const { return VersaoDF == ve400 ? tcDe3 : tcDe2; }

// Ownership of the node passes to the parent. Builders return null for a group that is left out,
// and that null is passed on as it is.
void TCTeXmlWriter::Anexar(TZORoXmlNode& pai, No no) { pai.AppendChild(std::move(no)); }

// The list is taken by value and its nodes are moved out one by one, which keeps their order.
void TCTeXmlWriter::Anexar(TZORoXmlNode& pai, Nos nos) {
  for (No& no : nos) pai.AppendChild(std::move(no));
}

void TCTeXmlWriter::AlertaOcorrencias(int64_t count, int64_t limite, const std::string& id, const std::string& tag,
                                      const std::string& descricao, const std::string& textoLimite) {
  // The limit itself is allowed: with a limit of 10, ten items pass and the eleventh raises the
  // alert. textoLimite changes only the wording of the message, not the comparison.
  if (count > limite)
    wAlerta(id, tag, descricao,
            "Número de ocorrências maior que o máximo permitido - Máximo " +
                (textoLimite.empty() ? std::to_string(limite) : textoLimite));
}

void TCTeXmlWriter::ChecarChave(const std::string& valor, const std::string& id, const std::string& tag,
                                const std::string& descricao) {
  // A key that is empty once its prefix is removed counts as not given and raises nothing; one
  // that has content must be valid.
  if (!ChaveAcessoSemPrefixo(valor).empty() && !ChaveAcessoValida(valor)) wAlerta(id, tag, descricao, "Conteúdo inválido");
}

// Besides building the tree it writes back into the document: Id, check digit, cCT and, when a
// signature group is made, its URI. The result is always true, so callers have to look at the
// alert list to learn about bad data.
bool TCTeXmlWriter::GerarXml() {
  TCTe& c = CTe();
  ListaDeAlertas().clear();

  bool ok = true;
  ModeloDF = TextoParaModeloCTe(ok, std::to_string(c.ide.modelo));
  // An unrecognised model number is handled as a plain CT-e, and an unrecognised version, below,
  // as 2.00.
  if (!ok) ModeloDF = moCTe;
  VersaoDF = NumeroParaVersaoCTe(ok, c.infCTe.versao);
  if (!ok) VersaoDF = ve200;
  // The simplified layout is recognised by document type, not by model number, so this must come
  // after the model has been converted or the conversion would overwrite it.
  if (c.ide.tpCTe == tcCTeSimp || c.ide.tpCTe == tcSubstCTeSimpl) ModeloDF = moCTeSimp;

  // The key needs the numeric emission code, which is obtained from the code's text; the position
  // of the value in the enum is not used for this.
  const int tipoEmissao = std::atoi(TpEmisParaTexto(c.ide.tpEmis).c_str());
  chaveCTe_ = MontarChaveAcesso(c.ide.cUF, c.ide.dhEmi, c.emit.CNPJ, c.ide.serie, c.ide.nCT, tipoEmissao, c.ide.cCT,
                                c.ide.modelo, -1);
  // The prefix is required because an XML Id may not start with a digit, and the key is all
  // digits.
  c.infCTe.Id = "CTe" + chaveCTe_;
  c.ide.cDV = ChaveAcessoDigito(c.infCTe.Id);
  // Digit and code are read back from the finished key so that the cDV and cCT elements agree with
  // it. Both must be in place before GerarNoIde runs.
  c.ide.cCT = static_cast<int32_t>(ChaveAcessoCodigoNumerico(c.infCTe.Id));

  // Drops the tree of an earlier run, so the same writer can generate again. Node pointers
  // obtained from that run are no longer valid.
  Document().Clear();
  const std::string versao = NumeroParaTexto(c.infCTe.versao, '.', "#0.00");
  std::string nomeRaiz = "CTe";
  std::string nomeProc = "cteProc";
  // Only GTVe and CTeOS carry the version on the root element. In the other layouts it appears on
  // infCte, and on the outer element when there is a protocol.
  bool versaoNaRaiz = false;
  switch (ModeloDF) {
    case moGTVe: nomeRaiz = "GTVe"; nomeProc = "GTVeProc"; versaoNaRaiz = true; break;
    case moCTeOS: nomeRaiz = "CTeOS"; nomeProc = "cteOSProc"; versaoNaRaiz = true; break;
    case moCTeSimp: nomeRaiz = "CTeSimp"; nomeProc = "cteSimpProc"; break;
    default: break;
  }
  No raizNova = CriarElemento(nomeRaiz);
  raizNova->SetNamespace(kNamespaceCTe, "");
  if (versaoNaRaiz) raizNova->SetAttribute("versao", versao);

  // A protocol number is what turns the output into the processed form, with the document and its
  // protocol side by side inside an outer element.
  const bool comProtocolo = !c.procCTe.nProt.empty();
  // Both are plain pointers to nodes owned by the document; raizNova is empty once it has been
  // moved, so from here on the root is reached through raiz.
  TZORoXmlNode* wrapper = nullptr;
  TZORoXmlNode* raiz = nullptr;
  if (comProtocolo) {
    No proc = CriarElemento(nomeProc);
    proc->SetNamespace(kNamespaceCTe, "");
    proc->SetAttribute("versao", versao);
    wrapper = Document().SetRoot(std::move(proc));
    raiz = wrapper->AppendChild(std::move(raizNova));
  } else {
    raiz = Document().SetRoot(std::move(raizNova));
  }

  Anexar(*raiz, GerarNoInfCTe());

  if (!c.infCTeSupl.qrCodCTe.empty()) {
    TZORoXmlNode* supl = raiz->AppendChild(CriarElemento("infCTeSupl"));
    Anexar(*supl, GerarNo(tcStr, "ZX02", "qrCodCTe", 50, 1000, 1, "<![CDATA[" + c.infCTeSupl.qrCodCTe + "]]>",
                          "Texto com o QR-Code impresso no DACTE", false));
  }

  const TSignature& s = c.signature;
  const bool temTudo = !s.DigestValue.empty() && !s.SignatureValue.empty() && !s.X509Certificate.empty();
  // Not the opposite of temTudo: with just the digest filled, both are false, and then neither of
  // the two conditional options writes a signature.
  const bool temNada = s.DigestValue.empty() && s.SignatureValue.empty() && s.X509Certificate.empty();
  bool assinatura = false;
  switch (Opcoes().GerarTagAssinatura) {
    case taSempre: assinatura = true; break;
    case taNunca: assinatura = false; break;
    case taSomenteSeAssinada: assinatura = temTudo; break;
    case taSomenteParaNaoAssinada: assinatura = temNada; break;
  }
  if (assinatura) {
    // The reference is the Id of infCte with a leading #, which is how an XML signature points to
    // an element in its own document.
    c.signature.URI = "#CTe" + ChaveAcessoSemPrefixo(c.infCTe.Id);
    Anexar(*raiz, GerarNoAssinatura(c.signature));
  }

  // Comes last because protCTe has to follow the document inside the outer element, not sit within
  // it.
  if (comProtocolo) Anexar(*wrapper, GerarNoProtCTe());
  return true;
}

// The order of the calls is the order of the elements in the file, and the schema fixes that order
// per model, so a new group has to go in its exact place in each branch that uses it.
TCTeXmlWriter::No TCTeXmlWriter::GerarNoInfCTe() {
  TCTe& c = CTe();
  No inf = CriarElemento("infCte");
  inf->SetAttribute("Id", c.infCTe.Id);
  inf->SetAttribute("versao", NumeroParaTexto(c.infCTe.versao, '.', "#0.00"));
  Anexar(*inf, GerarNoIde());
  Anexar(*inf, GerarNoCompl());
  Anexar(*inf, GerarNoEmit());

  // Checked here because GerarPgtoVinc is to be called only when there is at least one payment.
  const bool comPgto = c.pgtoVinc.pgto.Count() > 0;
  switch (ModeloDF) {
    case moCTeOS:
      Anexar(*inf, GerarNoToma());
      Anexar(*inf, GerarNoVPrest());
      Anexar(*inf, GerarNoImp());
      if (comPgto) Anexar(*inf, GerarPgtoVinc());
      Anexar(*inf, GerarInfCTeNorm());
      break;
    case moCTeSimp:
      Anexar(*inf, GerarNoToma());
      Anexar(*inf, GerarInfCarga(c.infCarga));
      Anexar(*inf, GerarDet());
      Anexar(*inf, GerarInfModalSimp());
      Anexar(*inf, GerarCobr(c.cobr));
      Anexar(*inf, GerarInfCteSub(c.infCteSub));
      Anexar(*inf, GerarNoImp());
      if (comPgto) Anexar(*inf, GerarPgtoVinc());
      Anexar(*inf, GerarTotal());
      break;
    // The GTVe has neither service value nor taxes, so this branch goes from the parties and
    // addresses straight to its own detail group.
    case moGTVe:
      Anexar(*inf, GerarRem());
      Anexar(*inf, GerarDest());
      Anexar(*inf, GerarOrigem());
      Anexar(*inf, GerarDestino());
      Anexar(*inf, GerarDetGTV());
      break;
    default:
      Anexar(*inf, GerarRem());
      Anexar(*inf, GerarExped());
      Anexar(*inf, GerarReceb());
      Anexar(*inf, GerarDest());
      Anexar(*inf, GerarNoVPrest());
      Anexar(*inf, GerarNoImp());
      if (comPgto) Anexar(*inf, GerarPgtoVinc());
      Anexar(*inf, GerarInfCTeNorm());
      break;
  }
  // Complement and annulment groups exist only for the CT-e and CT-e OS. From 4.00 on
  // GerarInfCteComp10 takes over and the annulment group is no longer written.
  if (ModeloDF == moCTe || ModeloDF == moCTeOS) {
    if (VersaoDF == ve400) {
      Anexar(*inf, GerarInfCteComp10());
    } else {
      Anexar(*inf, GerarInfCteComp());
      Anexar(*inf, GerarInfCteAnu());
    }
  }
  Anexar(*inf, GerarAutXML());
  // The 2.00 layout has no group for the technical contact.
  if (VersaoDF != ve200) Anexar(*inf, GerarInfRespTec());
  return inf;
}

// Several ids and tags recur in different branches, such as UFIni under #028 or #030, because the
// position of an element differs per layout. The flags below decide which branch applies; v34
// means any version other than 2.00.
TCTeXmlWriter::No TCTeXmlWriter::GerarNoIde() {
  TCTe& c = CTe();
  TIde& ide = c.ide;
  const bool v34 = VersaoDF != ve200;
  const bool cte = ModeloDF == moCTe;
  const bool os = ModeloDF == moCTeOS;
  const bool simp = ModeloDF == moCTeSimp;
  const bool gtve = ModeloDF == moGTVe;
  No no = CriarElemento("ide");

  Anexar(*no, GerarNo(tcInt, "#005", "cUF", 2, 2, 1, ide.cUF, "Código IBGE da UF"));
  if (!CodigoUFValido(ide.cUF)) wAlerta("#005", "cUF", "Código IBGE da UF", "Conteúdo inválido");
  Anexar(*no, GerarNo(tcInt, "#006", "cCT", 8, 8, 1, ide.cCT, "Código do Documento Fiscal"));
  Anexar(*no, GerarNo(tcInt, "#007", "CFOP", 4, 4, 1, ide.CFOP, "CFOP"));
  Anexar(*no, GerarNo(tcStr, "#008", "natOp", 1, 60, 1, ide.natOp, "Descrição da Natureza da Operação"));
  // The payment form exists only in the 2.00 layout.
  if (VersaoDF == ve200)
    Anexar(*no, GerarNo(tcStr, "#009", "forPag", 1, 1, 1, FormaPagamentoParaTexto(ide.forPag),
                        "Indicador da forma de pagamento"));
  Anexar(*no, GerarNo(tcInt, "#010", "mod", 2, 2, 1, ide.modelo, ""));
  Anexar(*no, GerarNo(tcInt, "#011", "serie", 1, 3, 1, ide.serie, "Série do Documento Fiscal"));
  Anexar(*no, GerarNo(tcInt, "#012", "nCT", 1, 9, 1, ide.nCT, "Numero do Documento Fiscal"));
  // Newer layouts add the UTC offset, which explains the lengths: yyyy-mm-ddThh:mm:ss is 19
  // characters, and an offset such as -03:00 makes it 25.
  if (v34)
    Anexar(*no, GerarNo(tcStr, "#013", "dhEmi", 25, 25, 1, DataHoraComFuso(ide.dhEmi),
                        "Data de emissão"));
  else
    Anexar(*no, GerarNo(tcDatHor, "#013", "dhEmi", 19, 19, 1, ide.dhEmi, "Data de emissão"));
  Anexar(*no, GerarNo(tcStr, "#014", "tpImp", 1, 1, 1, TipoImpressaoParaTexto(ide.tpImp),
                      "Formato de Impressão do Documento Auxiliar"));
  Anexar(*no, GerarNo(tcStr, "#015", "tpEmis", 1, 1, 1, TpEmisParaTexto(ide.tpEmis), "Tipo de Emissão"));
  Anexar(*no, GerarNo(tcInt, "#016", "cDV", 1, 1, 1, ide.cDV, "Digito Verificador"));
  Anexar(*no, GerarNo(tcStr, "#017", "tpAmb", 1, 1, 1, TpAmbParaTexto(ide.tpAmb), "Identificação do Ambiente"));
  Anexar(*no, GerarNo(tcStr, "#018", "tpCTe", 1, 1, 1, TipoCTeParaTexto(ide.tpCTe), "Tipo do Conhecimento"));
  if (!gtve)
    Anexar(*no, GerarNo(tcStr, "#019", "procEmi", 1, 1, 1, ProcessoEmissaoParaTexto(ide.procEmi),
                        "Processo de emissão do DF-e"));
  Anexar(*no, GerarNo(tcStr, "#020", "verProc", 1, 20, 1, ide.verProc, "Versão do processo de emissão"));
  // Written only when the answer is yes; otherwise the element is left out rather than sent as no.
  if (v34 && cte && ide.indGlobalizado == tiSim)
    Anexar(*no, GerarNo(tcStr, "#020", "indGlobalizado", 1, 1, 1, IndicadorParaTexto(ide.indGlobalizado),
                        "Indicador de CT-e Globalizado"));
  if (VersaoDF == ve200) {
    Anexar(*no, GerarNo(tcStr, "#021", "refCTE", 44, 44, 0, ChaveAcessoSemPrefixo(ide.refCTe),
                        "Chave de acesso do CT-e referenciado"));
    ChecarChave(ide.refCTe, "#021", "refCTE", "Chave de acesso do CT-e referenciado");
  }
  const std::string descMun = "Código do Município onde o CT-e está sendo emitido";
  Anexar(*no, GerarNo(tcInt, "#022", "cMunEnv", 7, 7, 1, ide.cMunEnv, descMun));
  if (!CodigoMunicipioValido(ide.cMunEnv)) wAlerta("#022", "cMunEnv", descMun, "Conteúdo inválido");
  Anexar(*no, GerarNoMunicipio("#023", "xMunEnv", 1, ide.xMunEnv));
  Anexar(*no, GerarNo(tcStr, "#024", "UFEnv", 2, 2, 1, ide.UFEnv, "Sigla da UF"));
  if (!UFValida(ide.UFEnv)) wAlerta("#024", "UFEnv", "Sigla da UF", "Conteúdo inválido");
  Anexar(*no, GerarNo(tcStr, "#025", "modal", 2, 2, 1, ModalParaTexto(ide.modal), "Tipo de Modal"));
  Anexar(*no, GerarNo(tcStr, "#026", "tpServ", 1, 1, 1, TipoServicoParaTexto(ide.tpServ), "Tipo do Serviço"));
  if (v34 && os)
    Anexar(*no, GerarNo(tcStr, "#027", "indIEToma", 1, 1, 1, IndIEDestParaTexto(ide.indIEToma),
                        "Indicador de I.E. do tomador"));
  if (simp) {
    Anexar(*no, GerarNo(tcStr, "#028", "UFIni", 2, 2, 1, ide.UFIni, "Sigla da UF"));
    if (!UFValida(ide.UFIni)) wAlerta("#028", "UFIni", "Sigla da UF", "Conteúdo inválido");
    Anexar(*no, GerarNo(tcStr, "#029", "UFFim", 2, 2, 1, ide.UFFim, "Sigla da UF"));
    if (!UFValida(ide.UFFim)) wAlerta("#029", "UFFim", "Sigla da UF", "Conteúdo inválido");
  }
  if (cte || os) {
    // The route is mandatory for a CT-e and optional for a CT-e OS. The same split applies to the
    // checks below: invalid codes raise alerts only for the CT-e, so an OS may leave the route
    // empty.
    const int oc = cte ? 1 : 0;
    Anexar(*no, GerarNo(tcInt, "#028", "cMunIni", 7, 7, oc, ide.cMunIni, descMun));
    if (cte && !CodigoMunicipioValido(ide.cMunIni)) wAlerta("#028", "cMunIni", descMun, "Conteúdo inválido");
    Anexar(*no, GerarNoMunicipio("#029", "xMunIni", oc, ide.xMunIni));
    Anexar(*no, GerarNo(tcStr, "#030", "UFIni", 2, 2, oc, ide.UFIni, "Sigla da UF"));
    if (cte && !UFValida(ide.UFIni)) wAlerta("#030", "UFIni", "Sigla da UF", "Conteúdo inválido");
    Anexar(*no, GerarNo(tcInt, "#031", "cMunFim", 7, 7, oc, ide.cMunFim, descMun));
    if (cte && !CodigoMunicipioValido(ide.cMunFim)) wAlerta("#031", "cMunFim", descMun, "Conteúdo inválido");
    Anexar(*no, GerarNoMunicipio("#032", "xMunFim", oc, ide.xMunFim));
    Anexar(*no, GerarNo(tcStr, "#033", "UFFim", 2, 2, oc, ide.UFFim, "Sigla da UF"));
    if (cte && !UFValida(ide.UFFim)) wAlerta("#033", "UFFim", "Sigla da UF", "Conteúdo inválido");
  }
  if (cte || simp) {
    Anexar(*no, GerarNo(tcStr, "#034", "retira", 1, 1, 1, RetiraParaTexto(ide.retira), "Recebedor retira na Filial?"));
    Anexar(*no, GerarNo(tcStr, "#035", "xDetRetira", 1, 160, 0, ide.xDetRetira, "Detalhes da Retirada"));
  }
  // The same element as for the CT-e OS above, but here it comes after the pickup data, hence the
  // separate branch. The simplified layout does not write it.
  if (v34 && (cte || gtve))
    Anexar(*no, GerarNo(tcStr, "#036", "indIEToma", 1, 1, 1, IndIEDestParaTexto(ide.indIEToma),
                        "Indicador de I.E. do tomador"));
  if (gtve) {
    Anexar(*no, GerarNo(tcStr, "#037", "dhSaidaOrig", 25, 25, 1, DataHoraComFuso(ide.dhSaidaOrig),
                        "Data de emissão"));
    Anexar(*no, GerarNo(tcStr, "#038", "dhChegadaDest", 25, 25, 1,
                        DataHoraComFuso(ide.dhChegadaDest), "Data de emissão"));
  }
  if (cte || gtve) {
    Anexar(*no, GerarNoToma3());
    Anexar(*no, GerarNoToma4());
  }
  if (os) Anexar(*no, GerarListaInfPercurso());
  // The contingency start and its reason belong together and are written only for FS-DA emission,
  // where the reason needs 15 to 256 characters.
  if (ide.tpEmis == teFSDA) {
    if (v34)
      Anexar(*no, GerarNo(tcStr, "#057", "dhCont", 25, 25, 1, DataHoraComFuso(ide.dhCont),
                          "Data e Hora da entrada em contingência"));
    else
      Anexar(*no, GerarNo(tcDatHor, "#057", "dhCont", 19, 19, 1, ide.dhCont, "Data e Hora da entrada em contingência"));
    Anexar(*no, GerarNo(tcStr, "#058", "xJust", 15, 256, 1, ide.xJust, "Justificativa da entrada em contingência"));
  }
  // Called for all models; the group is dropped inside when no reduction applies.
  Anexar(*no, GerarNoGCompraGov(ide.gCompraGov));
  return no;
}

TCTeXmlWriter::No TCTeXmlWriter::GerarNoGCompraGov(const TgCompraGovReduzido& g) {
  // The reduction percentage alone decides: with zero or a negative value the whole group is
  // omitted, even if the entity type or references are filled in.
  if (!(g.pRedutor > 0)) return nullptr;
  No no = CriarElemento("gCompraGov");
  Anexar(*no, GerarNo(tcStr, "B32", "tpEnteGov", 1, 1, 1, TipoEnteGovParaTexto(g.tpEnteGov),
                      "Tipo de Ente governamental"));
  Anexar(*no, GerarNo(tcDe4, "B33", "pRedutor", 1, 7, 1, g.pRedutor,
                      "Percentual de redução de aliquota em compra governamental"));
  Anexar(*no, GerarNo(tcStr, "B34", "tpOperGov", 1, 1, 1, TipoOperGovParaTexto(g.tpOperGov),
                      "Tipo de Operação com o ente governamental"));
  for (int32_t i = 0; i < g.refDFe.Count(); ++i)
    Anexar(*no, GerarNo(tcStr, "B35", "refDFeAnt", 44, 44, 1, g.refDFe[i].refDFeAnt, "Chave do DFe"));
  return no;
}

TCTeXmlWriter::Nos TCTeXmlWriter::GerarListaInfPercurso() {
  const auto& lista = CTe().ide.infPercurso;
  Nos r;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    No no = CriarElemento("infPercurso");
    Anexar(*no, GerarNo(tcStr, "#024", "UFPer", 2, 2, 1, lista[i].UFPer, "Sigla da UF do percurso do veículo"));
    r.push_back(std::move(no));
  }
  // The alert comes after the loop and nothing is cut: eleven states yield eleven elements and one
  // alert.
  AlertaOcorrencias(lista.Count(), 10, "#023", "infPercurso", "");
  return r;
}

TCTeXmlWriter::No TCTeXmlWriter::GerarNoCompl() {
  const TCompl& k = CTe().compl_;
  const bool cte = ModeloDF == moCTe;
  const bool gtve = ModeloDF == moGTVe;
  const bool simp = ModeloDF == moCTeSimp;
  const bool os = ModeloDF == moCTeOS;
  const bool fluxoVazio =
      Vazio(k.fluxo.xOrig) && Vazio(k.fluxo.xDest) && Vazio(k.fluxo.xRota) && k.fluxo.pass.Count() == 0;
  // Delivery counts as given only when both the date type and the hour type are set; a date type
  // on its own produces no Entrega group.
  const bool entregaDada = k.Entrega.TipoData != tdNaoInformado && k.Entrega.TipoHora != thNaoInformado;
  // The test must cover just the fields this model will write. xEmi is ignored for the simplified
  // layout because it is not output there; counting it could produce a compl element with nothing
  // inside.
  bool vazio = Vazio(k.xCaracAd) && Vazio(k.xCaracSer) && (simp || Vazio(k.xEmi)) && Vazio(k.xObs) &&
               k.ObsCont.Count() == 0 && k.ObsFisco.Count() == 0;
  // Flow data counts only for the models that write it, so a CT-e OS with nothing but a flow
  // filled in gets no compl.
  if (!gtve && !os) vazio = vazio && fluxoVazio;
  if (cte) vazio = vazio && Vazio(k.origCalc) && Vazio(k.destCalc) && !entregaDada;
  if (vazio) return nullptr;

  No no = CriarElemento("compl");
  Anexar(*no, GerarNo(tcStr, "#060", "xCaracAd", 1, 15, 0, k.xCaracAd, "Caracteristica adicional do transporte"));
  Anexar(*no, GerarNo(tcStr, "#061", "xCaracSer", 1, 30, 0, k.xCaracSer, "Caracteristica adicional do serviço"));
  if (!simp) Anexar(*no, GerarNo(tcStr, "#062", "xEmi", 1, 20, 0, k.xEmi, "Funcionário emissor do CTe"));
  // The CT-e OS layout has no cargo flow group: the tax authority's schema
  // refuses it there, so only CT-e and CT-e Simplificado carry it.
  if (!gtve && !os) Anexar(*no, GerarNoFluxo());
  if (cte) {
    if (entregaDada) Anexar(*no, GerarNoEntrega());
    Anexar(*no, GerarNo(tcStr, "#063", "origCalc", 2, 40, 0, k.origCalc,
                        "Município origem para efeito de cálculo do frete"));
    Anexar(*no, GerarNo(tcStr, "#064", "destCalc", 2, 40, 0, k.destCalc,
                        "Município destino para efeito de cálculo do frete"));
  }
  // The tag is the same for all models; only the field id used in alerts changes.
  Anexar(*no, GerarNo(tcStr, cte ? "#065" : "#063", "xObs", 1, 2000, 0, k.xObs, "Observações Gerais"));
  Anexar(*no, GerarListaObs(k.ObsCont, "ObsCont", "Observações de interesse do Contribuite"));
  Anexar(*no, GerarListaObs(k.ObsFisco, "ObsFisco", "Observações de interesse do Fisco"));
  return no;
}

TCTeXmlWriter::No TCTeXmlWriter::GerarNoFluxo() {
  const TFluxo& f = CTe().compl_.fluxo;
  // Repeats the fluxoVazio condition of GerarNoCompl, which may still arrive here with an empty
  // flow when other fields are filled. Keep both tests in step when adding a field.
  if (Vazio(f.xOrig) && Vazio(f.xDest) && Vazio(f.xRota) && f.pass.Count() == 0) return nullptr;
  No no = CriarElemento("fluxo");
  Anexar(*no, GerarNo(tcStr, "#064", "xOrig", 1, 60, 0, f.xOrig, "Sigla ou código interno de Origem"));
  Anexar(*no, GerarListaPass());
  Anexar(*no, GerarNo(tcStr, "#067", "xDest", 1, 60, 0, f.xDest, "Sigla ou código interno do Destino"));
  Anexar(*no, GerarNo(tcStr, "#068", "xRota", 1, 10, 0, f.xRota, "Código da Rota de Entrega"));
  return no;
}

TCTeXmlWriter::Nos TCTeXmlWriter::GerarListaPass() {
  const auto& lista = CTe().compl_.fluxo.pass;
  Nos r;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    No no = CriarElemento("pass");
    Anexar(*no, GerarNo(tcStr, "#066", "xPass", 1, 15, 1, lista[i].xPass, "Sigla ou código interno da Passagem"));
    r.push_back(std::move(no));
  }
  // Passages above 990 are still written; the excess is only reported.
  AlertaOcorrencias(lista.Count(), 990, "#065", "pass", "");
  return r;
}

// Expects the caller to have checked that both types are set. Exactly one date group and one hour
// group are then chosen independently: tdNaData with thSemHorario gives comData followed by
// semHora.
TCTeXmlWriter::No TCTeXmlWriter::GerarNoEntrega() {
  const TEntrega& e = CTe().compl_.Entrega;
  No no = CriarElemento("Entrega");
  const std::string descPer = "Tipo de data/período programado para entrega";
  switch (e.TipoData) {
    case tdSemData: {
      TZORoXmlNode* g = no->AppendChild(CriarElemento("semData"));
      Anexar(*g, GerarNo(tcStr, "#071", "tpPer", 1, 1, 1, TipoDataPeriodoParaTexto(e.semData.tpPer), descPer));
      break;
    }
    // On, until and from a date share one layout, since each needs a single date. TipoData only
    // selects the group; the tpPer written comes from the group's own field, so the two have to be
    // set consistently.
    case tdNaData:
    case tdAteData:
    case tdApartirData: {
      TZORoXmlNode* g = no->AppendChild(CriarElemento("comData"));
      Anexar(*g, GerarNo(tcStr, "#073", "tpPer", 1, 1, 1, TipoDataPeriodoParaTexto(e.comData.tpPer), descPer));
      Anexar(*g, GerarNo(tcDat, "#074", "dProg", 10, 10, 1, e.comData.dProg, "Data programada"));
      break;
    }
    case tdNoPeriodo: {
      TZORoXmlNode* g = no->AppendChild(CriarElemento("noPeriodo"));
      Anexar(*g, GerarNo(tcStr, "#076", "tpPer", 1, 1, 1, TipoDataPeriodoParaTexto(e.noPeriodo.tpPer), descPer));
      Anexar(*g, GerarNo(tcDat, "#077", "dIni", 10, 10, 1, e.noPeriodo.dIni, "Data inicial"));
      Anexar(*g, GerarNo(tcDat, "#078", "dFim", 10, 10, 1, e.noPeriodo.dFim, "Data final"));
      break;
    }
    default: break;
  }
  const std::string descHor = "Tipo de hora para entrega";
  switch (e.TipoHora) {
    case thSemHorario: {
      TZORoXmlNode* g = no->AppendChild(CriarElemento("semHora"));
      Anexar(*g, GerarNo(tcStr, "#080", "tpHor", 1, 1, 1, TipoHorarioIntervaloParaTexto(e.semHora.tpHor), descHor));
      break;
    }
    // Same pattern as for the dates: three kinds of single time share comHora, and its own tpHor
    // tells them apart.
    case thNoHorario:
    case thAteHorario:
    case thApartirHorario: {
      TZORoXmlNode* g = no->AppendChild(CriarElemento("comHora"));
      Anexar(*g, GerarNo(tcStr, "#082", "tpHor", 1, 1, 1, TipoHorarioIntervaloParaTexto(e.comHora.tpHor), descHor));
      Anexar(*g, GerarNo(tcStr, "#083", "hProg", 8, 8, 1, HoraFixa(e.comHora.hProg), "Hora programada"));
      break;
    }
    case thNoIntervalo: {
      TZORoXmlNode* g = no->AppendChild(CriarElemento("noInter"));
      Anexar(*g, GerarNo(tcStr, "#085", "tpHor", 1, 1, 1, TipoHorarioIntervaloParaTexto(e.noInter.tpHor), descHor));
      Anexar(*g, GerarNo(tcStr, "#086", "hIni", 8, 8, 1, HoraFixa(e.noInter.hIni), "Hora inicial"));
      Anexar(*g, GerarNo(tcStr, "#087", "hFim", 8, 8, 1, HoraFixa(e.noInter.hFim), "Hora final"));
      break;
    }
    default: break;
  }
  return no;
}

// Serves both taxpayer and tax-authority notes, which differ only in tag and description.
TCTeXmlWriter::Nos TCTeXmlWriter::GerarListaObs(const TObsContCollection& lista, const std::string& tag,
                                                 const std::string& descricao) {
  Nos r;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    const auto& item = lista[i];
    No no = CriarElemento(tag);
    no->SetAttribute("xCampo", item.xCampo);
    // Checks use a trimmed copy while the attribute keeps the text as given: a name of 20
    // characters plus two trailing spaces raises no alert, and one made only of spaces is reported
    // as empty. In either case the item is still written.
    const std::string campo = utf8::Aparar(item.xCampo);
    if (TamanhoTexto(campo) > 20)
      wAlerta("ZO5", "xCampo", "Identificação do Campo", "Tamanho maior que o máximo permitido");
    else if (campo.empty())
      wAlerta("ZO5", "xCampo", "Identificação do Campo", "Nenhum valor informado");
    Anexar(*no, GerarNo(tcStr, "Z06", "xTexto", 1, 160, 1, item.xTexto, "Conteúdo do Campo"));
    r.push_back(std::move(no));
  }
  AlertaOcorrencias(lista.Count(), 10, "F01", tag, descricao);
  return r;
}

TCTeXmlWriter::No TCTeXmlWriter::GerarNoProtCTe() {
  const TCTe& c = CTe();
  const TProcCTe& p = c.procCTe;
  No no = CriarElemento("protCTe");
  no->SetAttribute("versao", NumeroParaTexto(c.infCTe.versao, '.', "#0.00"));
  TZORoXmlNode* inf = no->AddChild("infProt");
  // dhRecbto with fixed separators: the process's time format has no say in a
  // date-time the schema defines.
  const std::string dhRecbto =
      DataHoraParaIso(p.dhRecbto) + ObterFusoHorario(CodigoUFParaSigla(c.ide.cUF), p.dhRecbto);
  // The table fixes both the content and the order of infProt. The offset in dhRecbto is that of
  // the issuing state on the date of receipt.
  const std::pair<const char*, std::string> linhas[] = {
      {"tpAmb", TpAmbParaTexto(p.tpAmb)}, {"verAplic", p.verAplic}, {"chCTe", p.chCTe},
      {"dhRecbto", dhRecbto},             {"nProt", p.nProt},       {"digVal", p.digVal},
      {"cStat", std::to_string(p.cStat)}, {"xMotivo", p.xMotivo}};
  // Values are set directly instead of through GerarNo, so no size or presence check is applied
  // and an empty value still produces its element.
  for (const auto& [tag, texto] : linhas) inf->AddChild(tag)->SetContent(texto);
  return no;
}

}  // namespace cte
