// Filling the document tree of a stored CT-e: the two builders, identification,
// issuer, parties, values, remarks, route, insurance, substitution and complement.
#include <cstdlib>

#include "app/shell/TRelogio.h"
#include "cte/management/core/FuncoesDFE.h"
#include "cte/management/core/TController_CTE.h"
#include "cte/management/core/TController_CteObs.h"
#include "cte/management/core/TController_CteOutrosValores.h"
#include "cte/management/core/TController_CtePercurso.h"
#include "cte/management/core/TController_CteSeg.h"
#include "cte/management/core/TController_CteXml.h"
#include "cte/management/core/ConversoesCTe.h"
#include "cte/management/core/EvxCTe.h"
#include "cte/management/core/TvxCTe.h"
#include "cte/model/TCTe.h"
#include "cte/transmission/TConhecimentos.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/util/Valores.h"
#include "framework/TextoHelper.h"
#include "framework/controllers/TController_CFOP.h"
#include "framework/controllers/TController_Cidade.h"
#include "framework/controllers/TController_ModeloSerie.h"
#include "framework/controllers/TController_Participante.h"

namespace cte::gestao {

using vx::Trim;

namespace {

// A participant of that code; none for a code of 0 or less or one with no row.
std::unique_ptr<vx::TParticipante> Participante(int32_t codigo) {
  if (codigo <= 0) return nullptr;
  auto p = vx::TController_Participante::Get(codigo);
  if (!p || p->Codparticipante <= 0) return nullptr;
  return p;
}

// Reads a whole number only when the entire trimmed text is one: " 57 " gives 57, while "57A", "A"
// and an empty text give 0. PreencherIde uses it for the model and the series, which are stored as
// text.
int32_t InteiroOuZero(const std::string& texto) {
  const std::string t = Trim(texto);
  if (t.empty()) return 0;
  char* fim = nullptr;
  const long v = std::strtol(t.c_str(), &fim, 10);
  // strtol stops at the first character it cannot use, so the value counts only when that point is
  // the end of the text; "1-2" would otherwise pass as 1.
  return *fim == '\0' ? static_cast<int32_t>(v) : 0;
}

// The fields a taker, sender, dispatcher, receiver and addressee share.
struct CamposParte {
  // The references bind straight to fields of the document tree, so filling this struct writes the
  // document itself. It is built by position, so the order of the fields here is the order each
  // caller must list them in.
  std::string& CNPJCPF;
  std::string& IE;
  std::string& xNome;
  // Null for the parties whose group has no trade name; PreencherParte then skips it. The e-mail
  // below works the same way.
  std::string* xFant;
  std::string& fone;
  cte::TEndereco& ender;
  std::string* email;
};

// Copies one registered participant into the party group the caller has bound. It does not decide
// whether the party belongs in the document; the callers test that first.
void PreencherParte(const vx::TParticipante& p, CamposParte c) {
  c.CNPJCPF = p.Cnpjcpf;
  // A registration without a single digit, such as "ISENTO" or a blank, is not copied, so the tree
  // keeps what it had there. When there is a digit, the text goes in as stored, punctuation
  // included.
  if (!Trim(SomenteNumeros(p.Inscricaoestadualrg)).empty()) c.IE = p.Inscricaoestadualrg;
  c.xNome = p.Razaossocialnome;
  if (c.xFant) *c.xFant = p.Nomefantasia;
  c.fone = p.Telefone1;
  c.ender.xLgr = p.Logradouro;
  c.ender.nro = p.Numero;
  c.ender.xCpl = p.Complemento;
  c.ender.xBairro = p.Bairro;
  c.ender.cMun = p.CodigoMunicipio;
  c.ender.xMun = p.Nomecidade;
  c.ender.CEP = InteiroDosDigitos(p.Cep);
  c.ender.UF = p.Uf;
  // Country code and name are a fixed pair: each party is written with a Brazilian address,
  // whatever its row says.
  c.ender.cPais = 1058;
  c.ender.xPais = "BRASIL";
  if (c.email) *c.email = p.Email;
}

// The indicator depends on both the tax number and the state registration, and belongs to
// whichever party is the taker, so callers store it only for that one.
dfe::TindIEDest IndicadorDe(const vx::TParticipante& p) { return IndicadorIETomador(p.Cnpjcpf, p.Inscricaoestadualrg); }

// In homologation the authority takes a party only under this name. It goes
// into the tree itself, for every party the document carries (the taker of
// type "Outros" and the CT-e OS's taker too), so that what is printed from
// the tree is what was sent.
void NomesDeHomologacao(cte::TCTe& doc) {
  // Reads the environment that PreencherIde put in the tree, so identification must be filled
  // before the parties, and this must run after them: a party still blank at this point is skipped
  // and would keep its real name.
  if (doc.ide.tpAmb != dfe::taHomologacao) return;
  const auto trocar = [](const std::string& documento, std::string& nome) {
    if (Trim(documento).empty() && Trim(nome).empty()) return;  // a party the document does not carry
    nome = "CTE EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
  };
  trocar(doc.ide.toma4.CNPJCPF, doc.ide.toma4.xNome);
  trocar(doc.toma.CNPJCPF, doc.toma.xNome);
  trocar(doc.rem.CNPJCPF, doc.rem.xNome);
  trocar(doc.exped.CNPJCPF, doc.exped.xNome);
  trocar(doc.receb.CNPJCPF, doc.receb.xNome);
  trocar(doc.dest.CNPJCPF, doc.dest.xNome);
}

// The 44-character key of the xmlcte row of another CT-e; empty when it is not one.
std::string ChaveDoCTe(int32_t codcte, std::string* status = nullptr) {
  auto xml = TController_CteXml::Get(codcte);
  const std::string chave = SomenteLetrasNumerosMaiusculas(xml->Chaveacesso);
  // Handed over before the key is checked, so the caller gets the status even when the returned
  // key is empty.
  if (status) *status = Trim(xml->Status);
  return chave.size() == 44 ? chave : std::string();
}

}  // namespace

// Common start of both builders. The issuer is checked before anything else because PreencherIde
// writes to the CT-e's row: a missing issuer stops the build with the code and the emission time
// still untouched. The returned reference points into the component's collection and is good only
// until that collection is emptied again.
cte::TCTe& TvxCTe::DocumentoNovo(TCTE& CTe) {
  // Without an issuer every later step fails for a reason of its own (the
  // certificate is looked up by its CNPJ): the missing register is the cause.
  if (!FEmit || Trim(SomenteLetrasNumerosMaiusculas(FEmit->Cnpjcpf)).empty()) throw EvxCTe("Emitente não cadastrado");
  // The collection must hold just the document being built, so whatever an earlier operation left
  // there goes first.
  LimparDocumentos();
  cte::TCTe& doc = FDM->ZORoCTe1().Conhecimentos().Add().CTe();
  doc.infCTe.versao = 4.00;
  // What both models start with: identification, issuer and the service's value.
  PreencherIde(CTe, doc);
  PreencherPrestacao(CTe, doc);
  PreencherEmitente(doc);
  // The totals come from the CT-e's own columns and are not summed from the components added
  // below.
  doc.vPrest.vTPrest = Moeda(CTe.Valortotal);
  doc.vPrest.vRec = Moeda(CTe.Valorreceber);
  PreencherComponentes(CTe, doc);
  return doc;
}

// Fills a model 57 document group by group. Failures leave as exceptions, so a normal return gives
// true, both on the short path of a value complement and on the full one.
bool TvxCTe::GerarCTeModelo57(TCTE& CTe) {
  cte::TCTe& doc = DocumentoNovo(CTe);
  PreencherParticipantes(CTe, doc);
  PreencherComplemento(CTe, doc);
  PreencherSubstituicao(CTe, doc);
  PreencherObservacoes(CTe, doc);
  PreencherICMS(CTe, doc);
  PreencherIBSCBS(CTe, doc);
  PreencherTributosFederais(CTe, doc);
  PreencherPercurso(CTe, doc);
  PreencherSeguros(CTe, doc);
  // A value complement carries no cargo, documents or modal group.
  if (MesmoTexto(CTe.Finalidade, "Complemento de Valores")) return true;
  PreencherRodoviario(CTe, doc);
  return true;
}

// Model 67 has a single taker in place of the sender-to-addressee parties, and service data in
// place of the road group. Unlike model 57, a value complement takes no early exit here.
bool TvxCTe::GerarCTeModelo67(TCTE& CTe) {
  cte::TCTe& doc = DocumentoNovo(CTe);
  PreencherTomador(CTe, doc);
  PreencherComplemento(CTe, doc);
  PreencherSubstituicao(CTe, doc);
  PreencherObservacoes(CTe, doc);
  PreencherTributosFederais(CTe, doc);
  PreencherPercurso(CTe, doc);
  PreencherDocReferenciados(CTe, doc);
  PreencherSeguros(CTe, doc);
  PreencherICMS(CTe, doc);
  PreencherIBSCBS(CTe, doc);
  PreencherServicoOS(CTe, doc);
  return true;
}

// Besides filling the tree it changes the CT-e, in memory and in the database, which is why CTe is
// not const. The environment set here is needed later by NomesDeHomologacao.
void TvxCTe::PreencherIde(TCTE& CTe, cte::TCTe& doc) {
  cte::TIde& ide = doc.ide;
  ide.cUF = dfe::SiglaUFParaCodigo(Trim(FEmit->Uf));

  auto cfop = vx::TController_CFOP::Get(CTe.Codcfop);
  if (cfop && cfop->Codcfop > 0) {
    ide.CFOP = cfop->Codigo;
    ide.natOp = Trim(cfop->Nomecfop);
  } else {
    // With no CFOP row the two fields are cleared explicitly; the missing operation does not stop
    // the build.
    ide.CFOP = 0;
    ide.natOp.clear();
  }

  auto serie = vx::TController_ModeloSerie::Get(CTe.Codmodeloserie);
  if (serie && serie->Codmodeloserie > 0) {
    ide.modelo = InteiroOuZero(serie->Modelo);
    ide.serie = InteiroOuZero(serie->Serie);
  }
  ide.nCT = CTe.Numerocte;

  // The numeric code is drawn once and kept for every later attempt, so a CT-e
  // sent again after a rejection keeps the code of its first try. Only the two
  // columns are written: the rest of the row may hold what another station saved.
  if (CTe.Cnf <= 0) {
    // Eight digits, drawn with the CT-e number as input. The object is updated along with the row,
    // so a second build from the same object finds a positive code and does not draw again.
    CTe.Cnf = static_cast<int32_t>(dfe::GerarCodigoNumerico(CTe.Numerocte, 8));
    TController_CTE::GravarCodigoNumerico(CTe.Codcte, CTe.Cnf);
  }
  ide.cCT = CTe.Cnf;

  // One reading of the clock serves the object, the row and the document, so the three hold the
  // same instant. A retry gets a new time but keeps its numeric code.
  CTe.Datahoraemissao = app::TRelogio::Agora();
  TController_CTE::GravarEmissao(CTe.Codcte, CTe.Datahoraemissao);
  ide.dhEmi = CTe.Datahoraemissao;

  // Print layout, emission form and environment come from the stored configuration, while the CT-e
  // type, modal and service type further down come from the CT-e itself.
  ide.tpImp = DescricaoParaTipoImpressao(FConfig->Tipodanfe);
  ide.tpEmis = DescricaoParaTipoEmissao(FConfig->Formaemissao);
  ide.tpAmb = DescricaoParaAmbiente(FConfig->Tipoambiente);
  ide.tpCTe = DescricaoParaTipoCTe(CTe.Finalidade);
  ide.procEmi = dfe::peAplicativoContribuinte;
  ide.verProc = "Fretix 1.0";
  ide.cMunEnv = FEmit->Codigomunicipio;
  ide.xMunEnv = Trim(FEmit->Nomecidade);
  ide.UFEnv = Trim(FEmit->Uf);
  ide.modal = DescricaoParaModal(CTe.Tipomodal);
  ide.tpServ = DescricaoParaTipoServico(CTe.Tiposervico);
  // These fields are filled for model 57 only. ModeloDoCTe also answers "57" when the CT-e has no
  // model, so such a CT-e takes this branch.
  if (ModeloDoCTe(&CTe) == "57") {
    ide.forPag = DescricaoParaFormaPagamento(CTe.Indicadordepagamento);
    ide.retira = cte::rtNao;
    ide.xDetRetira.clear();
    ide.indGlobalizado = dfe::tiNao;
  }
}

void TvxCTe::PreencherPrestacao(const TCTE& CTe, cte::TCTe& doc) const {
  // Gives the city of a code, or null for a code of 0 or less or one with no row. A null leaves
  // that end of the service as it was in the tree, and the start and the end are treated
  // independently.
  auto cidade = [](int32_t codigo) -> std::unique_ptr<vx::TCidade> {
    if (codigo <= 0) return nullptr;
    auto c = vx::TController_Cidade::Get(codigo);
    // The move is required: a unique_ptr cannot be copied, and a conditional expression does not
    // move a local by itself.
    return c && c->Codcidade > 0 ? std::move(c) : nullptr;
  };
  if (auto c = cidade(CTe.Codcidadeinicioprestacao)) {
    doc.ide.cMunIni = c->Codigomunicipio;
    doc.ide.xMunIni = Trim(c->Nomecidade);
    doc.ide.UFIni = Trim(c->Uf);
  }
  if (auto c = cidade(CTe.Codcidadefimprestacao)) {
    doc.ide.cMunFim = c->Codigomunicipio;
    doc.ide.xMunFim = Trim(c->Nomecidade);
    doc.ide.UFFim = Trim(c->Uf);
  }
}

void TvxCTe::PreencherEmitente(cte::TCTe& doc) const {
  cte::TEmit& e = doc.emit;
  switch (FEmit->Crt) {
    case 1: e.CRT = cte::crtSimplesNacional; break;
    case 2: e.CRT = cte::crtSimplesExcessoReceita; break;
    case 3: e.CRT = cte::crtRegimeNormal; break;
    case 4: e.CRT = cte::crtSimplesNacionalMEI; break;
    // A tax regime outside 1 to 4 leaves the field at the tree's initial value.
    default: break;
  }
  // Letters are kept along with the digits, so a CNPJ containing letters survives the removal of
  // punctuation.
  e.CNPJ = Trim(SomenteLetrasNumerosMaiusculas(FEmit->Cnpjcpf));
  e.IE = Trim(FEmit->Inscricaoestadualrg);
  e.xNome = Trim(FEmit->Razaosocial);
  e.xFant = Trim(FEmit->Nomefantasia);
  e.enderEmit.xLgr = Trim(FEmit->Logradouro);
  e.enderEmit.nro = Trim(FEmit->Numero);
  e.enderEmit.xCpl = Trim(FEmit->Complemento);
  e.enderEmit.xBairro = Trim(FEmit->Bairro);
  e.enderEmit.cMun = FEmit->Codigomunicipio;
  e.enderEmit.xMun = Trim(FEmit->Nomecidade);
  e.enderEmit.CEP = InteiroDosDigitos(FEmit->Cep);
  e.enderEmit.UF = Trim(FEmit->Uf);
  e.enderEmit.fone = SomenteNumeros(FEmit->Telefone);
}

// Adds one component for each stored row of the CT-e, in the order the list returns them; with no
// rows the group stays empty.
void TvxCTe::PreencherComponentes(const TCTE& CTe, cte::TCTe& doc) const {
  auto lista = TController_CteOutrosValores::ListarPorCte(CTe.Codcte);
  for (const auto& linha : *lista) {
    const auto& v = *linha;
    auto& comp = doc.vPrest.Comp.New();
    comp.xNome = v.Descricao;
    comp.vComp = Moeda(v.Valortotal);
  }
}

void TvxCTe::PreencherParticipantes(const TCTE& CTe, cte::TCTe& doc) const {
  cte::TIde& ide = doc.ide;
  // Set for each taker type, "Outros" included; in that case the taker's own data goes to toma4
  // just below.
  ide.toma03.Toma = DescricaoParaTomador(CTe.Tipotomador);

  // Each party needs two things: its type text on the CT-e and a participant row for its code. If
  // either is missing the group stays blank and the build goes on. The taker's indicator is set
  // inside the branch of the party that is the taker, so it too depends on that party being
  // present.
  if (MesmoTexto(CTe.Tipotomador, "Outros"))
    if (auto p = Participante(CTe.Codtomador)) {
      ide.indIEToma = IndicadorDe(*p);
      cte::TToma4& t = ide.toma4;
      t.toma = cte::tmOutros;
      PreencherParte(*p, {t.CNPJCPF, t.IE, t.xNome, &t.xFant, t.fone, t.enderToma, &t.email});
    }
  if (MesmoTexto(CTe.Tiporemetente, "Com Remetente"))
    if (auto p = Participante(CTe.Codremetente)) {
      cte::TRem& r = doc.rem;
      PreencherParte(*p, {r.CNPJCPF, r.IE, r.xNome, &r.xFant, r.fone, r.enderReme, nullptr});
      if (MesmoTexto(CTe.Tipotomador, "Remetente")) ide.indIEToma = IndicadorDe(*p);
    }
  if (MesmoTexto(CTe.Tipoexpeditor, "Com Expeditor"))
    if (auto p = Participante(CTe.Codexpeditor)) {
      cte::TExped& x = doc.exped;
      PreencherParte(*p, {x.CNPJCPF, x.IE, x.xNome, nullptr, x.fone, x.enderExped, nullptr});
      if (MesmoTexto(CTe.Tipotomador, "Expeditor")) ide.indIEToma = IndicadorDe(*p);
    }
  if (MesmoTexto(CTe.Tiporecebedor, "Com Recebedor"))
    if (auto p = Participante(CTe.Codrecebedor)) {
      cte::TReceb& r = doc.receb;
      PreencherParte(*p, {r.CNPJCPF, r.IE, r.xNome, nullptr, r.fone, r.enderReceb, nullptr});
      if (MesmoTexto(CTe.Tipotomador, "Recebedor")) ide.indIEToma = IndicadorDe(*p);
    }
  if (MesmoTexto(CTe.Tipodestinatario, "Com Destinatário"))
    if (auto p = Participante(CTe.Coddestinatario)) {
      cte::TDest& d = doc.dest;
      PreencherParte(*p, {d.CNPJCPF, d.IE, d.xNome, nullptr, d.fone, d.enderDest, &d.email});
      if (MesmoTexto(CTe.Tipotomador, "Destinatário")) ide.indIEToma = IndicadorDe(*p);
    }
  // Must stay last, since it replaces names the branches above have just written.
  NomesDeHomologacao(doc);
}

// The CT-e OS counterpart of PreencherParticipantes: the taker is found by its code alone, with no
// type text to test, and its indicator is set with it.
void TvxCTe::PreencherTomador(const TCTE& CTe, cte::TCTe& doc) const {
  if (auto p = Participante(CTe.Codtomador)) {
    doc.ide.indIEToma = IndicadorDe(*p);
    cte::TToma& t = doc.toma;
    PreencherParte(*p, {t.CNPJCPF, t.IE, t.xNome, &t.xFant, t.fone, t.enderToma, &t.email});
  }
  NomesDeHomologacao(doc);
}

void TvxCTe::PreencherComplemento(const TCTE& CTe, cte::TCTe& doc) const {
  // The complemented CT-e is referenced through the same column that a substitution uses, so the
  // purpose has to be tested to know which group the code belongs to.
  if (!MesmoTexto(CTe.Finalidade, "Complemento de Valores") || CTe.Codctesubistituido <= 0) return;
  const std::string chave = ChaveDoCTe(CTe.Codctesubistituido);
  if (!chave.empty()) doc.infCteComp10.New().chCTe = chave;
}

void TvxCTe::PreencherSubstituicao(const TCTE& CTe, cte::TCTe& doc) const {
  // The purpose is accepted with and without the accents.
  if (!MesmoTexto(CTe.Finalidade, "Substituicao") && !MesmoTexto(CTe.Finalidade, "Substituição")) return;
  if (CTe.Codctesubistituido <= 0) return;
  std::string status;
  const std::string chave = ChaveDoCTe(CTe.Codctesubistituido, &status);
  // Without a 44-character key the whole substitution group is left out, and no error is raised
  // here.
  if (chave.empty()) return;
  cte::TInfCteSub& sub = doc.infCTeNorm.infCteSub;
  sub.chCte = chave;
  sub.indAlteraToma = dfe::tiNao;
  // Only a substituted CT-e whose row says "Anulado" gets this reference. It is "ID610110", the
  // 44-character key and "01": 8 + 44 + 2 = 54 characters.
  if (MesmoTexto(status, "Anulado")) sub.refCteAnu = "ID610110" + chave + "01";
}

void TvxCTe::PreencherObservacoes(const TCTE& CTe, cte::TCTe& doc) const {
  auto obs = TController_CteObs::ListarPorCte(CTe.Codcte);
  for (const auto& linha : *obs) {
    const auto& o = *linha;
    cte::TObsContCollection* lista = nullptr;
    if (MesmoTexto(o.Tipo, "Contribuinte"))
      lista = &doc.compl_.ObsCont;
    else if (MesmoTexto(o.Tipo, "Fisco"))
      lista = &doc.compl_.ObsFisco;
    // A row of a type other than the two above is left out of the document.
    if (lista == nullptr) continue;
    auto& item = lista->New();
    item.xCampo = o.Xcampo;
    item.xTexto = o.Xtexto;
  }

  // The general remark is built from up to three parts in a fixed order: the CT-e's own text, the
  // configured standard text and the Simples Nacional text.
  std::string texto = CTe.Observacoesgerais;
  auto acrescentar = [&texto](const std::string& parte) {
    // The break goes only between parts: with an empty CT-e text, "A" and "B" give "A", CR LF,
    // "B", with no blank line at the start.
    if (!texto.empty()) texto += "\r\n";
    texto += parte;
  };
  const std::string padrao = Trim(FConfig->Cte_obspadrao);
  if (!padrao.empty()) acrescentar(padrao);

  const std::string modeloSN = Trim(FConfig->Cte_obssn);
  // Requires regime 1 or 4 (2 does not count), exactly this CST text after trimming, and a
  // configured template. The template is then completed with the configured rate and the CT-e's
  // total.
  if ((FEmit->Crt == 1 || FEmit->Crt == 4) && Trim(CTe.Cst) == "90 - ICMS Simples Nacional" && !modeloSN.empty())
    acrescentar(ObservacaoSimplesNacional(modeloSN, FConfig->Cte_aliqsn, CTe.Valortotal));

  if (!texto.empty()) doc.compl_.xObs = texto;
}

void TvxCTe::PreencherPercurso(const TCTE& CTe, cte::TCTe& doc) const {
  auto lista = TController_CtePercurso::ListarPorCte(CTe.Codcte);
  // One entry per stored row, in the order the list returns them; nothing is sorted or merged
  // here.
  for (const auto& p : *lista) doc.ide.infPercurso.New().UFPer = p->Ufper;
}

void TvxCTe::PreencherSeguros(const TCTE& CTe, cte::TCTe& doc) const {
  auto lista = TController_CteSeg::ListarPorCte(CTe.Codcte);
  for (const auto& linha : *lista) {
    const auto& s = *linha;
    auto& seg = doc.infCTeNorm.seg.New();
    // Anything other than "Emitente", a blank included, makes the taker responsible for the
    // insurance.
    seg.respSeg = MesmoTexto(s.Respseg, "Emitente") ? cte::rsEmitenteCTe : cte::rsTomadorServico;
    seg.xSeg = s.Xseg;
    seg.nApol = s.Napol;
  }
}

}  // namespace cte::gestao
