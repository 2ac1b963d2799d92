/*
 * Walks a tree of document groups and reports the checked fields that do not hold their starting
 * value, with one overload of the same function per group type. An overload tests its own numbers,
 * texts, dates and lists, then hands its nested groups to the overload chosen by the member's
 * type, so a call on TCTe descends from the root to the leaves. The string argument carries the
 * path walked so far and labels the failures. Groups are read through const references and no
 * state is shared between calls. Two macros at the end list group and list types, so a caller can
 * generate one case per type.
 */
#pragma once
// Checks that every field of a freshly built group holds its initial value: zero,
// the empty text, a zero date, the first member of its enumeration (or the one
// constructor default), and that every owned list is empty, down to the leaves.
// Used on groups built in poisoned memory, so a field left without an initial
// value shows up as garbage instead of passing by luck.
#include <gtest/gtest.h>

#include <string>

#include "cte/model/TCTe.h"

namespace cte::teste {

// The prototypes come first because overloads call others that are defined further down: the one
// for TIde calls those for TToma03 and TToma4, for example. These are ordinary functions, not
// templates, so a call can use just the overloads declared above it. A new group type needs a
// prototype here, a definition below and an entry in the group list at the end.
inline void VerificaNovo(const TInfCTe& g, const std::string& c);
inline void VerificaNovo(const TInfCteComp& g, const std::string& c);
inline void VerificaNovo(const TInfCteCompCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TInfCteAnu& g, const std::string& c);
inline void VerificaNovo(const TautXMLCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TinfRespTec& g, const std::string& c);
inline void VerificaNovo(const TinfCTeSupl& g, const std::string& c);
inline void VerificaNovo(const Ttotal& g, const std::string& c);
inline void VerificaNovo(const TpgtoVinc& g, const std::string& c);
inline void VerificaNovo(const TpgtoCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TIde& g, const std::string& c);
inline void VerificaNovo(const TToma03& g, const std::string& c);
inline void VerificaNovo(const TToma4& g, const std::string& c);
inline void VerificaNovo(const TinfPercursoCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TgCompraGovReduzido& g, const std::string& c);
inline void VerificaNovo(const TrefDFeCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TCompl& g, const std::string& c);
inline void VerificaNovo(const TFluxo& g, const std::string& c);
inline void VerificaNovo(const TPassCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TEntrega& g, const std::string& c);
inline void VerificaNovo(const TSemData& g, const std::string& c);
inline void VerificaNovo(const TComData& g, const std::string& c);
inline void VerificaNovo(const TNoPeriodo& g, const std::string& c);
inline void VerificaNovo(const TSemHora& g, const std::string& c);
inline void VerificaNovo(const TComHora& g, const std::string& c);
inline void VerificaNovo(const TNoInter& g, const std::string& c);
inline void VerificaNovo(const TObsContCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TEnderEmit& g, const std::string& c);
inline void VerificaNovo(const TEndereco& g, const std::string& c);
inline void VerificaNovo(const TEmit& g, const std::string& c);
inline void VerificaNovo(const TToma& g, const std::string& c);
inline void VerificaNovo(const TRem& g, const std::string& c);
inline void VerificaNovo(const TLocColeta& g, const std::string& c);
inline void VerificaNovo(const TExped& g, const std::string& c);
inline void VerificaNovo(const TReceb& g, const std::string& c);
inline void VerificaNovo(const TDest& g, const std::string& c);
inline void VerificaNovo(const TLocEnt& g, const std::string& c);
inline void VerificaNovo(const TVPrest& g, const std::string& c);
inline void VerificaNovo(const TCompCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TImp& g, const std::string& c);
inline void VerificaNovo(const TICMS& g, const std::string& c);
inline void VerificaNovo(const TCST00& g, const std::string& c);
inline void VerificaNovo(const TCST20& g, const std::string& c);
inline void VerificaNovo(const TCST45& g, const std::string& c);
inline void VerificaNovo(const TCST60& g, const std::string& c);
inline void VerificaNovo(const TCST90& g, const std::string& c);
inline void VerificaNovo(const TICMSOutraUF& g, const std::string& c);
inline void VerificaNovo(const TICMSSN& g, const std::string& c);
inline void VerificaNovo(const TICMSUFFim& g, const std::string& c);
inline void VerificaNovo(const TinfTribFed& g, const std::string& c);
inline void VerificaNovo(const TIBSCBS& g, const std::string& c);
inline void VerificaNovo(const TgIBSCBS& g, const std::string& c);
inline void VerificaNovo(const TgIBSUFValores& g, const std::string& c);
inline void VerificaNovo(const TgIBSMunValores& g, const std::string& c);
inline void VerificaNovo(const TgCBSValores& g, const std::string& c);
inline void VerificaNovo(const TgDif& g, const std::string& c);
inline void VerificaNovo(const TgDevTrib& g, const std::string& c);
inline void VerificaNovo(const TgRed& g, const std::string& c);
inline void VerificaNovo(const TgALCZFMCBS& g, const std::string& c);
inline void VerificaNovo(const TgTribRegular& g, const std::string& c);
inline void VerificaNovo(const TgTribCompraGov& g, const std::string& c);
inline void VerificaNovo(const TgEstornoCred& g, const std::string& c);
inline void VerificaNovo(const TInfCTeNorm& g, const std::string& c);
inline void VerificaNovo(const TInfCarga& g, const std::string& c);
inline void VerificaNovo(const TInfQCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TInfDoc& g, const std::string& c);
inline void VerificaNovo(const TInfNFCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TInfNFeCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TInfOutrosCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TInfDCeCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TinfUnidTranspCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TinfUnidCargaCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TLacreCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TDocAnt& g, const std::string& c);
inline void VerificaNovo(const TEmiDocAntCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TIdDocAntCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TIdDocAntPapCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TIdDocAntEleCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TSegCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TPeriCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TVeicNovosCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TCobr& g, const std::string& c);
inline void VerificaNovo(const TFat& g, const std::string& c);
inline void VerificaNovo(const TDupCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TInfCteSub& g, const std::string& c);
inline void VerificaNovo(const TTomaICMS& g, const std::string& c);
inline void VerificaNovo(const TRefNF& g, const std::string& c);
inline void VerificaNovo(const TTomaNaoICMS& g, const std::string& c);
inline void VerificaNovo(const TInfGlobalizado& g, const std::string& c);
inline void VerificaNovo(const TInfServVinc& g, const std::string& c);
inline void VerificaNovo(const TInfCTeMultimodalCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TInfServico& g, const std::string& c);
inline void VerificaNovo(const TinfDocRefCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TRodo& g, const std::string& c);
inline void VerificaNovo(const TOccCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TEmiOCC& g, const std::string& c);
inline void VerificaNovo(const TValePedCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TVeicCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TProp& g, const std::string& c);
inline void VerificaNovo(const TMotoCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TRodoOS& g, const std::string& c);
inline void VerificaNovo(const TVeicOS& g, const std::string& c);
inline void VerificaNovo(const TPropOS& g, const std::string& c);
inline void VerificaNovo(const TinfFretamento& g, const std::string& c);
inline void VerificaNovo(const TAereo& g, const std::string& c);
inline void VerificaNovo(const TTarifa& g, const std::string& c);
inline void VerificaNovo(const TNatCarga& g, const std::string& c);
inline void VerificaNovo(const TpInfManuCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TAquav& g, const std::string& c);
inline void VerificaNovo(const TBalsaCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TdetContCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TInfDocAquav& g, const std::string& c);
inline void VerificaNovo(const TInfNFAquavCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TInfNFeAquavCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TFerrov& g, const std::string& c);
inline void VerificaNovo(const TTrafMut& g, const std::string& c);
inline void VerificaNovo(const TFerroEnvCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TEnderFerro& g, const std::string& c);
inline void VerificaNovo(const TDetVagCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TDuto& g, const std::string& c);
inline void VerificaNovo(const TMultimodal& g, const std::string& c);
inline void VerificaNovo(const TinfGTVeCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TinfGTVeCompCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TdetGTV& g, const std::string& c);
inline void VerificaNovo(const TinfEspecieCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TinfVeiculoCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TdetCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TinfDocAntCollectionItem& g, const std::string& c);
inline void VerificaNovo(const TinfNFeTranspParcialCollectionItem& g, const std::string& c);
// TProcCTe and TCTe do without a prototype because of where their definitions stand: both come
// after the other overloads, and TProcCTe comes before TCTe, which calls it. Swapping those two
// definitions would stop the procCTe call from compiling unless a prototype were added here.
inline void VerificaNovo(const TinfModal& g, const std::string& c);

// The function is inline so that several test sources can include this header without duplicate
// definitions at link time. The argument c is the label of the group, and each check adds the
// field's name to it: with c equal to "cte.infCTe", a wrong versao is reported under
// "cte.infCTe.versao".
inline void VerificaNovo(const TInfCTe& g, const std::string& c) {
  // A text field has a constructor of its own, which runs even when the group gives no initial
  // value. Poisoned memory therefore says little about it; this kind of check mainly catches a
  // group that starts out with some text already assigned. Plain numbers and enumerations are the
  // fields that would keep the poison.
  EXPECT_TRUE(g.Id.empty()) << c << ".Id";
  // The comparison is exact, with no tolerance, because a starting zero is assigned and not
  // calculated. A poisoned pattern that happens to read as NaN fails too, since NaN is unequal to
  // every value; negative zero would pass.
  EXPECT_EQ(g.versao, 0.0) << c << ".versao";
}

// This single group is what TCTe checks under infCteComp. The similarly named infCteComp10 is a
// list, which TCTe checks by its count, and its name alone does not lead here.
inline void VerificaNovo(const TInfCteComp& g, const std::string& c) {
  EXPECT_TRUE(g.chave.empty()) << c << ".chave";
}

// No other overload calls this one. A new owner is expected to hold empty lists, so there is no
// item to descend into, and item types such as this are checked when a caller builds one directly,
// for instance through the group list at the end.
inline void VerificaNovo(const TInfCteCompCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.chCTe.empty()) << c << ".chCTe";
}

inline void VerificaNovo(const TInfCteAnu& g, const std::string& c) {
  EXPECT_TRUE(g.chCTe.empty()) << c << ".chCTe";
  // A date is compared through its inner value, where 0.0 stands for the starting date. That
  // member is a plain number, so it would show poison if the date type or the group left it unset.
  EXPECT_EQ(g.dEmi.value, 0.0) << c << ".dEmi";
}

inline void VerificaNovo(const TautXMLCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.CNPJCPF.empty()) << c << ".CNPJCPF";
}

// The group mixes texts with one number. Identifiers such as CNPJ and fone are texts and are
// tested for emptiness, while idCSRT is tested against zero; the test form has to follow the
// field's type and not its name.
inline void VerificaNovo(const TinfRespTec& g, const std::string& c) {
  EXPECT_TRUE(g.CNPJ.empty()) << c << ".CNPJ";
  EXPECT_TRUE(g.xContato.empty()) << c << ".xContato";
  EXPECT_TRUE(g.email.empty()) << c << ".email";
  EXPECT_TRUE(g.fone.empty()) << c << ".fone";
  EXPECT_EQ(g.idCSRT, 0) << c << ".idCSRT";
  EXPECT_TRUE(g.hashCSRT.empty()) << c << ".hashCSRT";
}

inline void VerificaNovo(const TinfCTeSupl& g, const std::string& c) {
  EXPECT_TRUE(g.qrCodCTe.empty()) << c << ".qrCodCTe";
}

inline void VerificaNovo(const Ttotal& g, const std::string& c) {
  // Amounts of this kind are compared through Raw(), which exposes the stored number itself.
  // Testing that against integer zero involves no conversion or rounding, so even the smallest
  // stored difference from zero makes the check fail.
  EXPECT_EQ(g.vTPrest.Raw(), 0) << c << ".vTPrest";
  EXPECT_EQ(g.vTRec.Raw(), 0) << c << ".vTRec";
}

// The group consists of one list as far as these checks go, and a count of zero is the whole
// requirement. The fields of an entry are the business of the TpgtoCollectionItem overload, which
// is not called from here.
inline void VerificaNovo(const TpgtoVinc& g, const std::string& c) {
  EXPECT_EQ(g.pgto.Count(), 0) << c << ".pgto";
}

inline void VerificaNovo(const TpgtoCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.tpMeioPgto.empty()) << c << ".tpMeioPgto";
  EXPECT_TRUE(g.CNPJReceb.empty()) << c << ".CNPJReceb";
  EXPECT_TRUE(g.CNPJBasePSP.empty()) << c << ".CNPJBasePSP";
  // The number sits among text identifiers and is the one field of this group that could keep a
  // poisoned bit pattern if its initial value were dropped.
  EXPECT_EQ(g.nPag, 0) << c << ".nPag";
  EXPECT_TRUE(g.idTransacao.empty()) << c << ".idTransacao";
}

// Covers the numbers, enumerations and texts of the group first and then descends into toma03,
// toma4 and gCompraGov. The checks are of the non-fatal EXPECT kind, so one run reports all the
// wrong fields it meets instead of stopping at the first. The order of the checks therefore
// affects the order of the messages and not the outcome.
inline void VerificaNovo(const TIde& g, const std::string& c) {
  EXPECT_EQ(g.cUF, 0) << c << ".cUF";
  EXPECT_EQ(g.cCT, 0) << c << ".cCT";
  EXPECT_EQ(g.CFOP, 0) << c << ".CFOP";
  EXPECT_TRUE(g.natOp.empty()) << c << ".natOp";
  // Enumerations are compared as integers so that a failure prints two plain numbers, even when
  // the stored bits match no named member. The cast also drops the enumeration's type, so the
  // compiler will not object to a constant from another enumeration with the same number; take the
  // constant from the field's own type.
  EXPECT_EQ(static_cast<int>(g.forPag), static_cast<int>(fpPago)) << c << ".forPag";
  // This field is a number in TIde, an enumeration in TInfNFCollectionItem and a text in TRefNF,
  // so a check copied between those overloads has to be changed to suit.
  EXPECT_EQ(g.modelo, 0) << c << ".modelo";
  EXPECT_EQ(g.serie, 0) << c << ".serie";
  EXPECT_EQ(g.nCT, 0) << c << ".nCT";
  EXPECT_EQ(g.dhEmi.value, 0.0) << c << ".dhEmi";
  // The constants with the dfe qualifier come from a different namespace than fpPago or tcNormal.
  // The qualifier matters because short prefixes recur on both sides: tcNormal is used here for
  // tpCTe, while dfe::tcNaoAplicavel is used for tpCar in TVeicCollectionItem.
  EXPECT_EQ(static_cast<int>(g.tpImp), static_cast<int>(dfe::tiSemGeracao)) << c << ".tpImp";
  EXPECT_EQ(static_cast<int>(g.tpEmis), static_cast<int>(dfe::teNormal)) << c << ".tpEmis";
  EXPECT_EQ(g.cDV, 0) << c << ".cDV";
  EXPECT_EQ(static_cast<int>(g.tpAmb), static_cast<int>(dfe::taProducao)) << c << ".tpAmb";
  EXPECT_EQ(static_cast<int>(g.tpCTe), static_cast<int>(tcNormal)) << c << ".tpCTe";
  EXPECT_EQ(static_cast<int>(g.procEmi), static_cast<int>(dfe::peAplicativoContribuinte)) << c << ".procEmi";
  EXPECT_TRUE(g.verProc.empty()) << c << ".verProc";
  // The expected member is spelled out by name instead of being written as 0. If the starting
  // value of the field is changed on purpose, this line has to change with it, and reordering the
  // enumeration does not disturb the check.
  EXPECT_EQ(static_cast<int>(g.indGlobalizado), static_cast<int>(dfe::tiNao)) << c << ".indGlobalizado";
  EXPECT_TRUE(g.refCTe.empty()) << c << ".refCTe";
  EXPECT_EQ(g.cMunEnv, 0) << c << ".cMunEnv";
  EXPECT_TRUE(g.xMunEnv.empty()) << c << ".xMunEnv";
  EXPECT_TRUE(g.UFEnv.empty()) << c << ".UFEnv";
  EXPECT_EQ(static_cast<int>(g.modal), static_cast<int>(dfe::mdRodoviario)) << c << ".modal";
  EXPECT_EQ(static_cast<int>(g.tpServ), static_cast<int>(tsNormal)) << c << ".tpServ";
  EXPECT_EQ(g.cMunIni, 0) << c << ".cMunIni";
  EXPECT_TRUE(g.xMunIni.empty()) << c << ".xMunIni";
  EXPECT_TRUE(g.UFIni.empty()) << c << ".UFIni";
  EXPECT_EQ(g.cMunFim, 0) << c << ".cMunFim";
  EXPECT_TRUE(g.xMunFim.empty()) << c << ".xMunFim";
  EXPECT_TRUE(g.UFFim.empty()) << c << ".UFFim";
  // A new group is expected to start at rtSim and not at a negative member. Code that fills a
  // document and wants the other answer has to assign it, since leaving the field alone gives this
  // one.
  EXPECT_EQ(static_cast<int>(g.retira), static_cast<int>(rtSim)) << c << ".retira";
  EXPECT_TRUE(g.xDetRetira.empty()) << c << ".xDetRetira";
  EXPECT_EQ(static_cast<int>(g.indIEToma), static_cast<int>(dfe::inContribuinte)) << c << ".indIEToma";
  // The two dates here are separate from dhEmi and dhCont, and each is tested on its own inner
  // value. Zero means that the date still has its starting value, not that it was found in some
  // input.
  EXPECT_EQ(g.dhSaidaOrig.value, 0.0) << c << ".dhSaidaOrig";
  EXPECT_EQ(g.dhChegadaDest.value, 0.0) << c << ".dhChegadaDest";
  // The path grows by one step at each descent. With c equal to "cte.ide", the nested call
  // receives "cte.ide.toma03" and reports a wrong field as "cte.ide.toma03.Toma". The joined
  // string is a temporary that lives until the call returns, which is long enough because the
  // callee does not keep the reference.
  VerificaNovo(g.toma03, c + ".toma03");
  VerificaNovo(g.toma4, c + ".toma4");
  // Testing the count also covers the entries, since an empty list has none. This is why the list
  // is not walked and why the item overload gets no call from here.
  EXPECT_EQ(g.infPercurso.Count(), 0) << c << ".infPercurso";
  EXPECT_EQ(g.dhCont.value, 0.0) << c << ".dhCont";
  EXPECT_TRUE(g.xJust.empty()) << c << ".xJust";
  VerificaNovo(g.gCompraGov, c + ".gCompraGov");
}

// Note the capital letter: the field is Toma here and in TToma, but toma in TToma4. The label
// repeats the exact spelling, so a failure message can be searched for in the model as it stands.
inline void VerificaNovo(const TToma03& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.Toma), static_cast<int>(tmRemetente)) << c << ".Toma";
}

// Starts with the same enumeration member as TToma03. In a new TIde both groups therefore hold
// tmRemetente, and this value alone does not show which of the two has been filled in; the empty
// texts next to it are what mark this one as untouched.
inline void VerificaNovo(const TToma4& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.toma), static_cast<int>(tmRemetente)) << c << ".toma";
  EXPECT_TRUE(g.CNPJCPF.empty()) << c << ".CNPJCPF";
  EXPECT_TRUE(g.IE.empty()) << c << ".IE";
  EXPECT_TRUE(g.xNome.empty()) << c << ".xNome";
  EXPECT_TRUE(g.xFant.empty()) << c << ".xFant";
  EXPECT_TRUE(g.fone.empty()) << c << ".fone";
  // The address fields are checked by their own overload, so a wrong value is reported under a
  // path such as "cte.ide.toma4.enderToma.cMun" and not under the party's own name.
  VerificaNovo(g.enderToma, c + ".enderToma");
  EXPECT_TRUE(g.email.empty()) << c << ".email";
}

// Stands for one entry of the infPercurso list that TIde expects to be empty. It matters to
// callers that build the entry alone, because the walk from the root does not reach it.
inline void VerificaNovo(const TinfPercursoCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.UFPer.empty()) << c << ".UFPer";
}

// Combines two enumerations, a percentage-like number and a list. Both enumerations have a
// dedicated "Nenhum" member as their starting value, so here an untouched field can be told apart
// from one set to a regular choice.
inline void VerificaNovo(const TgCompraGovReduzido& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.tpEnteGov), static_cast<int>(dfe::tcgNenhum)) << c << ".tpEnteGov";
  EXPECT_EQ(g.pRedutor, 0.0) << c << ".pRedutor";
  EXPECT_EQ(static_cast<int>(g.tpOperGov), static_cast<int>(dfe::togNenhum)) << c << ".tpOperGov";
  // The list refDFe and the item type TrefDFeCollectionItem are checked apart: here the count has
  // to be zero, and the item's own text is checked by the next overload when an item is built
  // directly.
  EXPECT_EQ(g.refDFe.Count(), 0) << c << ".refDFe";
}

inline void VerificaNovo(const TrefDFeCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.refDFeAnt.empty()) << c << ".refDFeAnt";
}

// Alternates between direct checks and descents into fluxo and Entrega. ObsCont and ObsFisco are
// both lists and are tested by count in the same way, each under its own label, so a failure shows
// which of the two was not empty.
inline void VerificaNovo(const TCompl& g, const std::string& c) {
  EXPECT_TRUE(g.xCaracAd.empty()) << c << ".xCaracAd";
  EXPECT_TRUE(g.xCaracSer.empty()) << c << ".xCaracSer";
  EXPECT_TRUE(g.xEmi.empty()) << c << ".xEmi";
  VerificaNovo(g.fluxo, c + ".fluxo");
  VerificaNovo(g.Entrega, c + ".Entrega");
  EXPECT_TRUE(g.origCalc.empty()) << c << ".origCalc";
  EXPECT_TRUE(g.destCalc.empty()) << c << ".destCalc";
  EXPECT_TRUE(g.xObs.empty()) << c << ".xObs";
  EXPECT_EQ(g.ObsCont.Count(), 0) << c << ".ObsCont";
  EXPECT_EQ(g.ObsFisco.Count(), 0) << c << ".ObsFisco";
}

// The list of passing points sits between plain texts and is tested by its count. This group is
// not to be confused with the field fluxo of TFerrov, which is a text and is tested with empty().
inline void VerificaNovo(const TFluxo& g, const std::string& c) {
  EXPECT_TRUE(g.xOrig.empty()) << c << ".xOrig";
  EXPECT_EQ(g.pass.Count(), 0) << c << ".pass";
  EXPECT_TRUE(g.xDest.empty()) << c << ".xDest";
  EXPECT_TRUE(g.xRota.empty()) << c << ".xRota";
}

inline void VerificaNovo(const TPassCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.xPass.empty()) << c << ".xPass";
}

// TipoData and TipoHora belong to the group itself, while the nested groups repeat the choice in
// fields of their own called tpPer and tpHor. All of them have to start out in agreement:
// tdSemData for the date side and thSemHorario for the time side.
inline void VerificaNovo(const TEntrega& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.TipoData), static_cast<int>(tdSemData)) << c << ".TipoData";
  EXPECT_EQ(static_cast<int>(g.TipoHora), static_cast<int>(thSemHorario)) << c << ".TipoHora";
  // The six alternatives are all descended into, whatever TipoData and TipoHora say. They exist
  // side by side in a new group, so a starting value missing from an alternative that is rarely
  // used is still found.
  VerificaNovo(g.semData, c + ".semData");
  VerificaNovo(g.comData, c + ".comData");
  VerificaNovo(g.noPeriodo, c + ".noPeriodo");
  VerificaNovo(g.semHora, c + ".semHora");
  VerificaNovo(g.comHora, c + ".comHora");
  VerificaNovo(g.noInter, c + ".noInter");
}

inline void VerificaNovo(const TSemData& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.tpPer), static_cast<int>(tdSemData)) << c << ".tpPer";
}

// The expected tpPer is tdSemData even though this group carries a date. A new TEntrega therefore
// has the same tpPer in semData, comData and noPeriodo, and code that fills in a dated delivery
// has to set the field itself.
inline void VerificaNovo(const TComData& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.tpPer), static_cast<int>(tdSemData)) << c << ".tpPer";
  EXPECT_EQ(g.dProg.value, 0.0) << c << ".dProg";
}

// Both ends of the period have to start at zero, so a new period has equal ends. Its tpPer has the
// same starting member as the groups without a period.
inline void VerificaNovo(const TNoPeriodo& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.tpPer), static_cast<int>(tdSemData)) << c << ".tpPer";
  EXPECT_EQ(g.dIni.value, 0.0) << c << ".dIni";
  EXPECT_EQ(g.dFim.value, 0.0) << c << ".dFim";
}

inline void VerificaNovo(const TSemHora& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.tpHor), static_cast<int>(thSemHorario)) << c << ".tpHor";
}

// Follows the pattern of TComData for the time of day: tpHor starts at thSemHorario although the
// group holds a time, and hProg uses the same inner value member as the dates.
inline void VerificaNovo(const TComHora& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.tpHor), static_cast<int>(thSemHorario)) << c << ".tpHor";
  EXPECT_EQ(g.hProg.value, 0.0) << c << ".hProg";
}

// The start and the end of the interval are tested separately, so a failure names the one that is
// wrong. Zero in both is the starting state and does not by itself mean an interval at midnight.
inline void VerificaNovo(const TNoInter& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.tpHor), static_cast<int>(thSemHorario)) << c << ".tpHor";
  EXPECT_EQ(g.hIni.value, 0.0) << c << ".hIni";
  EXPECT_EQ(g.hFim.value, 0.0) << c << ".hFim";
}

// An entry with two texts and no plain number, so a missing initial value in the class would not
// show here; what the checks rule out is an entry that starts out with text in it.
inline void VerificaNovo(const TObsContCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.xCampo.empty()) << c << ".xCampo";
  EXPECT_TRUE(g.xTexto.empty()) << c << ".xTexto";
}

// Differs from TEndereco in its last fields: this address has a fone and no country, while
// TEndereco has cPais and xPais and no fone. Despite its name, nro is a text here, while cMun and
// CEP are numbers compared with zero.
inline void VerificaNovo(const TEnderEmit& g, const std::string& c) {
  EXPECT_TRUE(g.xLgr.empty()) << c << ".xLgr";
  EXPECT_TRUE(g.nro.empty()) << c << ".nro";
  EXPECT_TRUE(g.xCpl.empty()) << c << ".xCpl";
  EXPECT_TRUE(g.xBairro.empty()) << c << ".xBairro";
  EXPECT_EQ(g.cMun, 0) << c << ".cMun";
  EXPECT_TRUE(g.xMun.empty()) << c << ".xMun";
  EXPECT_EQ(g.CEP, 0) << c << ".CEP";
  EXPECT_TRUE(g.UF.empty()) << c << ".UF";
  EXPECT_TRUE(g.fone.empty()) << c << ".fone";
}

// Adds the country as a pair of fields, a number and a text. A new address starts with cPais at
// zero and an empty xPais, so a default country is not part of the starting state, and one added
// to the model would fail here.
inline void VerificaNovo(const TEndereco& g, const std::string& c) {
  EXPECT_TRUE(g.xLgr.empty()) << c << ".xLgr";
  EXPECT_TRUE(g.nro.empty()) << c << ".nro";
  EXPECT_TRUE(g.xCpl.empty()) << c << ".xCpl";
  EXPECT_TRUE(g.xBairro.empty()) << c << ".xBairro";
  EXPECT_EQ(g.cMun, 0) << c << ".cMun";
  EXPECT_TRUE(g.xMun.empty()) << c << ".xMun";
  EXPECT_EQ(g.CEP, 0) << c << ".CEP";
  EXPECT_TRUE(g.UF.empty()) << c << ".UF";
  EXPECT_EQ(g.cPais, 0) << c << ".cPais";
  EXPECT_TRUE(g.xPais.empty()) << c << ".xPais";
}

// The nested address goes through the overload that matches the declared type of enderEmit.
// Changing that member to another address type still compiles as long as an overload exists, and
// the checks then follow the new type on their own.
inline void VerificaNovo(const TEmit& g, const std::string& c) {
  EXPECT_TRUE(g.CNPJ.empty()) << c << ".CNPJ";
  EXPECT_TRUE(g.IE.empty()) << c << ".IE";
  EXPECT_TRUE(g.IEST.empty()) << c << ".IEST";
  EXPECT_TRUE(g.xNome.empty()) << c << ".xNome";
  EXPECT_TRUE(g.xFant.empty()) << c << ".xFant";
  VerificaNovo(g.enderEmit, c + ".enderEmit");
  // CRT starts at crtNenhum, a member that stands for no choice. An emitter left without this
  // field can thus be recognised, which would not be possible if the enumeration started at a
  // regular code.
  EXPECT_EQ(static_cast<int>(g.CRT), static_cast<int>(crtNenhum)) << c << ".CRT";
  EXPECT_TRUE(g.ISUFEmit.empty()) << c << ".ISUFEmit";
}

// Close to TToma4 but not the same: this group also has indIEToma and ISUF, and spells its
// enumeration field Toma. The two types share no check code, so a field added to both needs a
// check in both overloads.
inline void VerificaNovo(const TToma& g, const std::string& c) {
  EXPECT_TRUE(g.CNPJCPF.empty()) << c << ".CNPJCPF";
  EXPECT_TRUE(g.IE.empty()) << c << ".IE";
  EXPECT_TRUE(g.xNome.empty()) << c << ".xNome";
  EXPECT_TRUE(g.xFant.empty()) << c << ".xFant";
  EXPECT_TRUE(g.fone.empty()) << c << ".fone";
  VerificaNovo(g.enderToma, c + ".enderToma");
  EXPECT_TRUE(g.email.empty()) << c << ".email";
  EXPECT_EQ(static_cast<int>(g.Toma), static_cast<int>(tmRemetente)) << c << ".Toma";
  // TIde has a field of the same name and expects the same member. They are separate fields, and
  // the path in the label, "cte.toma.indIEToma" against "cte.ide.indIEToma", shows which of them
  // failed.
  EXPECT_EQ(static_cast<int>(g.indIEToma), static_cast<int>(dfe::inContribuinte)) << c << ".indIEToma";
  EXPECT_TRUE(g.ISUF.empty()) << c << ".ISUF";
}

// A party with two nested groups, the address and the collection place. The collection place is
// checked even though it has no flag saying whether it is in use, because it exists in a new party
// either way.
inline void VerificaNovo(const TRem& g, const std::string& c) {
  EXPECT_TRUE(g.CNPJCPF.empty()) << c << ".CNPJCPF";
  EXPECT_TRUE(g.IE.empty()) << c << ".IE";
  EXPECT_TRUE(g.xNome.empty()) << c << ".xNome";
  EXPECT_TRUE(g.xFant.empty()) << c << ".xFant";
  EXPECT_TRUE(g.fone.empty()) << c << ".fone";
  VerificaNovo(g.enderReme, c + ".enderReme");
  EXPECT_TRUE(g.email.empty()) << c << ".email";
  VerificaNovo(g.locColeta, c + ".locColeta");
}

// Holds its address fields directly instead of nesting an address group, so they are tested here
// and appear in the label without an extra step, as in "cte.rem.locColeta.cMun". There is no CEP
// or country among them.
inline void VerificaNovo(const TLocColeta& g, const std::string& c) {
  EXPECT_TRUE(g.CNPJCPF.empty()) << c << ".CNPJCPF";
  EXPECT_TRUE(g.xNome.empty()) << c << ".xNome";
  EXPECT_TRUE(g.xLgr.empty()) << c << ".xLgr";
  EXPECT_TRUE(g.nro.empty()) << c << ".nro";
  EXPECT_TRUE(g.xCpl.empty()) << c << ".xCpl";
  EXPECT_TRUE(g.xBairro.empty()) << c << ".xBairro";
  EXPECT_EQ(g.cMun, 0) << c << ".cMun";
  EXPECT_TRUE(g.xMun.empty()) << c << ".xMun";
  EXPECT_TRUE(g.UF.empty()) << c << ".UF";
}

// Has no xFant and no second place group, unlike TRem. The nested address comes before email in
// the checks, which just means that a failure inside the address is printed ahead of one in email.
inline void VerificaNovo(const TExped& g, const std::string& c) {
  EXPECT_TRUE(g.CNPJCPF.empty()) << c << ".CNPJCPF";
  EXPECT_TRUE(g.IE.empty()) << c << ".IE";
  EXPECT_TRUE(g.xNome.empty()) << c << ".xNome";
  EXPECT_TRUE(g.fone.empty()) << c << ".fone";
  VerificaNovo(g.enderExped, c + ".enderExped");
  EXPECT_TRUE(g.email.empty()) << c << ".email";
}

// Tests the same set of field names as the overload for TExped except for the address member,
// which is enderReceb here. They are separate types, so each needs its own overload and its own
// entry in the group list.
inline void VerificaNovo(const TReceb& g, const std::string& c) {
  EXPECT_TRUE(g.CNPJCPF.empty()) << c << ".CNPJCPF";
  EXPECT_TRUE(g.IE.empty()) << c << ".IE";
  EXPECT_TRUE(g.xNome.empty()) << c << ".xNome";
  EXPECT_TRUE(g.fone.empty()) << c << ".fone";
  VerificaNovo(g.enderReceb, c + ".enderReceb");
  EXPECT_TRUE(g.email.empty()) << c << ".email";
}

// Adds ISUF to the common party fields and nests the delivery place in locEnt, as TRem does with
// the collection place. For a root label of "cte", a wrong city code there is reported as
// "cte.dest.locEnt.cMun".
inline void VerificaNovo(const TDest& g, const std::string& c) {
  EXPECT_TRUE(g.CNPJCPF.empty()) << c << ".CNPJCPF";
  EXPECT_TRUE(g.IE.empty()) << c << ".IE";
  EXPECT_TRUE(g.xNome.empty()) << c << ".xNome";
  EXPECT_TRUE(g.fone.empty()) << c << ".fone";
  EXPECT_TRUE(g.ISUF.empty()) << c << ".ISUF";
  VerificaNovo(g.enderDest, c + ".enderDest");
  EXPECT_TRUE(g.email.empty()) << c << ".email";
  VerificaNovo(g.locEnt, c + ".locEnt");
}

// Mirrors the checks for TLocColeta field by field. cMun is the one number in it, so it is the
// field here that depends on the model giving an initial value.
inline void VerificaNovo(const TLocEnt& g, const std::string& c) {
  EXPECT_TRUE(g.CNPJCPF.empty()) << c << ".CNPJCPF";
  EXPECT_TRUE(g.xNome.empty()) << c << ".xNome";
  EXPECT_TRUE(g.xLgr.empty()) << c << ".xLgr";
  EXPECT_TRUE(g.nro.empty()) << c << ".nro";
  EXPECT_TRUE(g.xCpl.empty()) << c << ".xCpl";
  EXPECT_TRUE(g.xBairro.empty()) << c << ".xBairro";
  EXPECT_EQ(g.cMun, 0) << c << ".cMun";
  EXPECT_TRUE(g.xMun.empty()) << c << ".xMun";
  EXPECT_TRUE(g.UF.empty()) << c << ".UF";
}

// The totals and the list of components are tested independently. Nothing is summed or compared
// between them, because a new group has zero totals and no components.
inline void VerificaNovo(const TVPrest& g, const std::string& c) {
  EXPECT_EQ(g.vTPrest.Raw(), 0) << c << ".vTPrest";
  EXPECT_EQ(g.vRec.Raw(), 0) << c << ".vRec";
  // The member Comp also appears in TinfGTVeCollectionItem and TdetCollectionItem. A count is
  // enough in all three places, whichever item type the list holds.
  EXPECT_EQ(g.Comp.Count(), 0) << c << ".Comp";
}

inline void VerificaNovo(const TCompCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.xNome.empty()) << c << ".xNome";
  EXPECT_EQ(g.vComp.Raw(), 0) << c << ".vComp";
}

// Branches into four nested tax groups besides its own fields, which makes it the root of the
// deepest paths. With c equal to "cte.imp", the descent through IBSCBS can end at
// "cte.imp.IBSCBS.gIBSCBS.gIBSUF.gDif.pDif".
inline void VerificaNovo(const TImp& g, const std::string& c) {
  VerificaNovo(g.ICMS, c + ".ICMS");
  EXPECT_EQ(g.vTotTrib.Raw(), 0) << c << ".vTotTrib";
  EXPECT_TRUE(g.infAdFisco.empty()) << c << ".infAdFisco";
  VerificaNovo(g.ICMSUFFim, c + ".ICMSUFFim");
  VerificaNovo(g.infTribFed, c + ".infTribFed");
  VerificaNovo(g.IBSCBS, c + ".IBSCBS");
  // This total is compared directly with 0.0, while vTotTrib a few lines above goes through Raw().
  // The two have different types in the model, so the two forms cannot be swapped for the sake of
  // uniformity.
  EXPECT_EQ(g.vTotDFe, 0.0) << c << ".vTotDFe";
}

// SituTrib selects among the nested tax groups, but in a new object it is cstVazio and selects
// none of them. All the alternatives are therefore checked, not one picked by the selector. The
// member names and type names differ, such as ICMS00 and TCST00, and the overload is found by
// type.
inline void VerificaNovo(const TICMS& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.SituTrib), static_cast<int>(dfe::cstVazio)) << c << ".SituTrib";
  VerificaNovo(g.ICMS00, c + ".ICMS00");
  VerificaNovo(g.ICMS20, c + ".ICMS20");
  VerificaNovo(g.ICMS45, c + ".ICMS45");
  VerificaNovo(g.ICMS60, c + ".ICMS60");
  VerificaNovo(g.ICMS90, c + ".ICMS90");
  VerificaNovo(g.ICMSOutraUF, c + ".ICMSOutraUF");
  VerificaNovo(g.ICMSSN, c + ".ICMSSN");
}

// CST starts at cstVazio and not at the code the group's name suggests. Whoever fills in the group
// has to set CST; having chosen the ICMS00 member does not do it.
inline void VerificaNovo(const TCST00& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.CST), static_cast<int>(dfe::cstVazio)) << c << ".CST";
  EXPECT_EQ(g.vBC.Raw(), 0) << c << ".vBC";
  EXPECT_EQ(g.pICMS.Raw(), 0) << c << ".pICMS";
  EXPECT_EQ(g.vICMS.Raw(), 0) << c << ".vICMS";
}

inline void VerificaNovo(const TCST20& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.CST), static_cast<int>(dfe::cstVazio)) << c << ".CST";
  EXPECT_EQ(g.pRedBC.Raw(), 0) << c << ".pRedBC";
  EXPECT_EQ(g.vBC.Raw(), 0) << c << ".vBC";
  EXPECT_EQ(g.pICMS.Raw(), 0) << c << ".pICMS";
  EXPECT_EQ(g.vICMS.Raw(), 0) << c << ".vICMS";
  // vICMSDeson is a plain floating value in this group, unlike the amounts above it that have
  // Raw(). The same split occurs in the other tax groups that carry this field, so a new check for
  // it should keep the comparison with 0.0.
  EXPECT_EQ(g.vICMSDeson, 0.0) << c << ".vICMSDeson";
  EXPECT_TRUE(g.cBenef.empty()) << c << ".cBenef";
}

// Carries no base, rate or tax amount, just the code, the relieved amount and a text. There is
// consequently no Raw() comparison in this overload.
inline void VerificaNovo(const TCST45& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.CST), static_cast<int>(dfe::cstVazio)) << c << ".CST";
  EXPECT_EQ(g.vICMSDeson, 0.0) << c << ".vICMSDeson";
  EXPECT_TRUE(g.cBenef.empty()) << c << ".cBenef";
}

// The three values ending in STRet and the credit are compared through Raw(). They are not the
// vBC, pICMS and vICMS of the neighbouring groups, and no overload compares the values of one tax
// group with those of another.
inline void VerificaNovo(const TCST60& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.CST), static_cast<int>(dfe::cstVazio)) << c << ".CST";
  EXPECT_EQ(g.vBCSTRet.Raw(), 0) << c << ".vBCSTRet";
  EXPECT_EQ(g.vICMSSTRet.Raw(), 0) << c << ".vICMSSTRet";
  EXPECT_EQ(g.pICMSSTRet.Raw(), 0) << c << ".pICMSSTRet";
  EXPECT_EQ(g.vCred.Raw(), 0) << c << ".vCred";
  EXPECT_EQ(g.vICMSDeson, 0.0) << c << ".vICMSDeson";
  EXPECT_TRUE(g.cBenef.empty()) << c << ".cBenef";
}

// Has the fields of TCST20 plus vCred. The overlap is not shared through a common function, so a
// change in the way one of these amounts is stored means editing each overload that tests it.
inline void VerificaNovo(const TCST90& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.CST), static_cast<int>(dfe::cstVazio)) << c << ".CST";
  EXPECT_EQ(g.pRedBC.Raw(), 0) << c << ".pRedBC";
  EXPECT_EQ(g.vBC.Raw(), 0) << c << ".vBC";
  EXPECT_EQ(g.pICMS.Raw(), 0) << c << ".pICMS";
  EXPECT_EQ(g.vICMS.Raw(), 0) << c << ".vICMS";
  EXPECT_EQ(g.vCred.Raw(), 0) << c << ".vCred";
  EXPECT_EQ(g.vICMSDeson, 0.0) << c << ".vICMSDeson";
  EXPECT_TRUE(g.cBenef.empty()) << c << ".cBenef";
}

// Here the amounts carry the suffix OutraUF, while CST, vICMSDeson and cBenef keep the plain names
// used by the other tax groups. The suffix also appears in the label, which helps to tell a
// failure here from one in TCST90.
inline void VerificaNovo(const TICMSOutraUF& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.CST), static_cast<int>(dfe::cstVazio)) << c << ".CST";
  EXPECT_EQ(g.pRedBCOutraUF.Raw(), 0) << c << ".pRedBCOutraUF";
  EXPECT_EQ(g.vBCOutraUF.Raw(), 0) << c << ".vBCOutraUF";
  EXPECT_EQ(g.pICMSOutraUF.Raw(), 0) << c << ".pICMSOutraUF";
  EXPECT_EQ(g.vICMSOutraUF.Raw(), 0) << c << ".vICMSOutraUF";
  EXPECT_EQ(g.vICMSDeson, 0.0) << c << ".vICMSDeson";
  EXPECT_TRUE(g.cBenef.empty()) << c << ".cBenef";
}

inline void VerificaNovo(const TICMSSN& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.CST), static_cast<int>(dfe::cstVazio)) << c << ".CST";
  // indSN is compared as a number with zero and not as an enumeration. A new group thus does not
  // claim the indicator; a caller that needs it to be 1, for instance, has to assign that value.
  EXPECT_EQ(g.indSN, 0) << c << ".indSN";
}

// Rates and amounts alike are stored in types that offer Raw(), so both kinds are tested in the
// same way. The group has no text or enumeration, which leaves eight stored numbers that must each
// get an initial value from the model.
inline void VerificaNovo(const TICMSUFFim& g, const std::string& c) {
  EXPECT_EQ(g.vBCUFFim.Raw(), 0) << c << ".vBCUFFim";
  EXPECT_EQ(g.pFCPUFFim.Raw(), 0) << c << ".pFCPUFFim";
  EXPECT_EQ(g.pICMSUFFim.Raw(), 0) << c << ".pICMSUFFim";
  EXPECT_EQ(g.pICMSInter.Raw(), 0) << c << ".pICMSInter";
  EXPECT_EQ(g.pICMSInterPart.Raw(), 0) << c << ".pICMSInterPart";
  EXPECT_EQ(g.vFCPUFFim.Raw(), 0) << c << ".vFCPUFFim";
  EXPECT_EQ(g.vICMSUFFim.Raw(), 0) << c << ".vICMSUFFim";
  EXPECT_EQ(g.vICMSUFIni.Raw(), 0) << c << ".vICMSUFIni";
}

// Each amount is checked under its own label instead of as a sum, because a sum could come out as
// zero with a positive and a negative value of equal size, and it would not tell which field was
// wrong.
inline void VerificaNovo(const TinfTribFed& g, const std::string& c) {
  EXPECT_EQ(g.vPIS.Raw(), 0) << c << ".vPIS";
  EXPECT_EQ(g.vCOFINS.Raw(), 0) << c << ".vCOFINS";
  EXPECT_EQ(g.vIR.Raw(), 0) << c << ".vIR";
  EXPECT_EQ(g.vINSS.Raw(), 0) << c << ".vINSS";
  EXPECT_EQ(g.vCSLL.Raw(), 0) << c << ".vCSLL";
}

// CST is expected to be cstNenhum here, not the cstVazio used by the ICMS groups. The field has
// the same name in both families, so a check copied from one to the other would name the wrong
// constant, and the cast to integer would let it compile.
inline void VerificaNovo(const TIBSCBS& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.CST), static_cast<int>(dfe::cstNenhum)) << c << ".CST";
  EXPECT_TRUE(g.cClassTrib.empty()) << c << ".cClassTrib";
  EXPECT_EQ(static_cast<int>(g.indDoacao), static_cast<int>(dfe::tieNenhum)) << c << ".indDoacao";
  VerificaNovo(g.gIBSCBS, c + ".gIBSCBS");
  VerificaNovo(g.gEstornoCred, c + ".gEstornoCred");
}

// From here down the family of IBS and CBS groups uses plain floating values compared with 0.0,
// with no Raw(). The group tests its own two totals and then descends into five nested groups,
// which are present in a new object even if a document uses few of them.
inline void VerificaNovo(const TgIBSCBS& g, const std::string& c) {
  EXPECT_EQ(g.vBC, 0.0) << c << ".vBC";
  EXPECT_EQ(g.vIBS, 0.0) << c << ".vIBS";
  VerificaNovo(g.gIBSUF, c + ".gIBSUF");
  VerificaNovo(g.gIBSMun, c + ".gIBSMun");
  VerificaNovo(g.gCBS, c + ".gCBS");
  VerificaNovo(g.gTribRegular, c + ".gTribRegular");
  VerificaNovo(g.gTribCompraGov, c + ".gTribCompraGov");
}

// Rate, nested adjustments and amount are tested in the order of the group. The adjustments gDif,
// gDevTrib and gRed also occur in the municipal and CBS groups; their overloads are reused there,
// and the path tells the places apart.
inline void VerificaNovo(const TgIBSUFValores& g, const std::string& c) {
  EXPECT_EQ(g.pIBS, 0.0) << c << ".pIBS";
  VerificaNovo(g.gDif, c + ".gDif");
  VerificaNovo(g.gDevTrib, c + ".gDevTrib");
  VerificaNovo(g.gRed, c + ".gRed");
  EXPECT_EQ(g.vIBS, 0.0) << c << ".vIBS";
}

// Has the same field names as TgIBSUFValores but is a separate type. A wrong vIBS shows up as
// "gIBSMun.vIBS" at the end of the path here and as "gIBSUF.vIBS" there, while the vIBS of the
// enclosing TgIBSCBS has neither step.
inline void VerificaNovo(const TgIBSMunValores& g, const std::string& c) {
  EXPECT_EQ(g.pIBS, 0.0) << c << ".pIBS";
  VerificaNovo(g.gDif, c + ".gDif");
  VerificaNovo(g.gDevTrib, c + ".gDevTrib");
  VerificaNovo(g.gRed, c + ".gRed");
  EXPECT_EQ(g.vIBS, 0.0) << c << ".vIBS";
}

// Follows the two IBS groups with pCBS and vCBS in place of pIBS and vIBS, and has one more nested
// group, gALCZFMCBS, which is descended into last.
inline void VerificaNovo(const TgCBSValores& g, const std::string& c) {
  EXPECT_EQ(g.pCBS, 0.0) << c << ".pCBS";
  VerificaNovo(g.gDif, c + ".gDif");
  VerificaNovo(g.gDevTrib, c + ".gDevTrib");
  VerificaNovo(g.gRed, c + ".gRed");
  EXPECT_EQ(g.vCBS, 0.0) << c << ".vCBS";
  VerificaNovo(g.gALCZFMCBS, c + ".gALCZFMCBS");
}

// Reached from three different parents in one walk from the root: the state, municipal and CBS
// value groups. One missing initial value in this class therefore produces three failures with
// different paths, all with the same cause.
inline void VerificaNovo(const TgDif& g, const std::string& c) {
  EXPECT_EQ(g.pDif, 0.0) << c << ".pDif";
  EXPECT_EQ(g.vDif, 0.0) << c << ".vDif";
}

inline void VerificaNovo(const TgDevTrib& g, const std::string& c) {
  EXPECT_EQ(g.vDevTrib, 0.0) << c << ".vDevTrib";
  EXPECT_EQ(g.pDevTrib, 0.0) << c << ".pDevTrib";
}

// Zero is the starting value of pAliqEfet as well. It means that no effective rate has been worked
// out yet, and the check expects no relation between it and the rate held by the parent group.
inline void VerificaNovo(const TgRed& g, const std::string& c) {
  EXPECT_EQ(g.pRedAliq, 0.0) << c << ".pRedAliq";
  EXPECT_EQ(g.pAliqEfet, 0.0) << c << ".pAliqEfet";
}

inline void VerificaNovo(const TgALCZFMCBS& g, const std::string& c) {
  EXPECT_TRUE(g.nProcSuframa.empty()) << c << ".nProcSuframa";
  EXPECT_EQ(g.pAliqEfetRegCBS, 0.0) << c << ".pAliqEfetRegCBS";
  // The enumeration starts at a member of its own and not at a "Nenhum" one as in TIBSCBS. It is
  // compared by name, so the check does not depend on the number behind that member.
  EXPECT_EQ(static_cast<int>(g.tpALCZFMCBS), static_cast<int>(dfe::tpALCZFMCBSnOpInd)) << c << ".tpALCZFMCBS";
  EXPECT_EQ(g.vTribRegCBS, 0.0) << c << ".vTribRegCBS";
}

// The rates and amounts come in pairs for the three shares IBSUF, IBSMun and CBS. Two of the
// names, pAliqEfetRegCBS and vTribRegCBS, also exist in TgALCZFMCBS, so read the group step in the
// path before deciding which class to correct.
inline void VerificaNovo(const TgTribRegular& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.CSTReg), static_cast<int>(dfe::cstNenhum)) << c << ".CSTReg";
  EXPECT_TRUE(g.cClassTribReg.empty()) << c << ".cClassTribReg";
  EXPECT_EQ(g.pAliqEfetRegIBSUF, 0.0) << c << ".pAliqEfetRegIBSUF";
  EXPECT_EQ(g.vTribRegIBSUF, 0.0) << c << ".vTribRegIBSUF";
  EXPECT_EQ(g.pAliqEfetRegIBSMun, 0.0) << c << ".pAliqEfetRegIBSMun";
  EXPECT_EQ(g.vTribRegIBSMun, 0.0) << c << ".vTribRegIBSMun";
  EXPECT_EQ(g.pAliqEfetRegCBS, 0.0) << c << ".pAliqEfetRegCBS";
  EXPECT_EQ(g.vTribRegCBS, 0.0) << c << ".vTribRegCBS";
}

// Keeps the same three pairs as TgTribRegular but under shorter names and without a code or
// classification. As it holds numbers alone, each field depends on the model for its initial
// value.
inline void VerificaNovo(const TgTribCompraGov& g, const std::string& c) {
  EXPECT_EQ(g.pAliqIBSUF, 0.0) << c << ".pAliqIBSUF";
  EXPECT_EQ(g.vTribIBSUF, 0.0) << c << ".vTribIBSUF";
  EXPECT_EQ(g.pAliqIBSMun, 0.0) << c << ".pAliqIBSMun";
  EXPECT_EQ(g.vTribIBSMun, 0.0) << c << ".vTribIBSMun";
  EXPECT_EQ(g.pAliqCBS, 0.0) << c << ".pAliqCBS";
  EXPECT_EQ(g.vTribCBS, 0.0) << c << ".vTribCBS";
}

inline void VerificaNovo(const TgEstornoCred& g, const std::string& c) {
  EXPECT_EQ(g.vIBSEstCred, 0.0) << c << ".vIBSEstCred";
  EXPECT_EQ(g.vCBSEstCred, 0.0) << c << ".vCBSEstCred";
}

// The widest group below the root: it covers the cargo, the documents, one group per transport
// mode and several optional parts. The transport modes are all checked, because a new object holds
// them all and the choice made in TIde.modal plays no part in this walk.
inline void VerificaNovo(const TInfCTeNorm& g, const std::string& c) {
  VerificaNovo(g.infCarga, c + ".infCarga");
  VerificaNovo(g.infDoc, c + ".infDoc");
  VerificaNovo(g.docAnt, c + ".docAnt");
  EXPECT_EQ(g.seg.Count(), 0) << c << ".seg";
  // rodo and rodoOS are two separate groups with different fields. The first keeps its vehicles in
  // a list and expects it to be empty, while the second holds one vehicle group by itself, which
  // has to be descended into.
  VerificaNovo(g.rodo, c + ".rodo");
  VerificaNovo(g.rodoOS, c + ".rodoOS");
  VerificaNovo(g.aereo, c + ".aereo");
  VerificaNovo(g.aquav, c + ".aquav");
  VerificaNovo(g.ferrov, c + ".ferrov");
  VerificaNovo(g.duto, c + ".duto");
  VerificaNovo(g.multimodal, c + ".multimodal");
  // A list named peri also exists inside the air group. Both are expected to be empty, and the
  // labels differ by one step: "infCTeNorm.peri" here and "infCTeNorm.aereo.peri" there.
  EXPECT_EQ(g.peri.Count(), 0) << c << ".peri";
  EXPECT_EQ(g.veicNovos.Count(), 0) << c << ".veicNovos";
  VerificaNovo(g.cobr, c + ".cobr");
  VerificaNovo(g.infCteSub, c + ".infCteSub");
  VerificaNovo(g.infGlobalizado, c + ".infGlobalizado");
  VerificaNovo(g.infServVinc, c + ".infServVinc");
  VerificaNovo(g.infServico, c + ".infServico");
  EXPECT_EQ(g.infDocRef.Count(), 0) << c << ".infDocRef";
  // The single text among groups and lists at the end. It is a field of this group, not of a
  // nested one, so it would be easy to miss when the checks are extended.
  EXPECT_TRUE(g.refCTeCanc.empty()) << c << ".refCTeCanc";
  EXPECT_EQ(g.infGTVe.Count(), 0) << c << ".infGTVe";
}

// Tested twice in a walk from the root, once under infCTeNorm and once directly under TCTe, since
// both have a member infCarga. The two objects are independent, and filling one of them leaves the
// other at zero.
inline void VerificaNovo(const TInfCarga& g, const std::string& c) {
  EXPECT_EQ(g.vCarga.Raw(), 0) << c << ".vCarga";
  EXPECT_TRUE(g.proPred.empty()) << c << ".proPred";
  EXPECT_TRUE(g.xOutCat.empty()) << c << ".xOutCat";
  EXPECT_EQ(g.infQ.Count(), 0) << c << ".infQ";
  EXPECT_EQ(g.vCargaAverb.Raw(), 0) << c << ".vCargaAverb";
}

inline void VerificaNovo(const TInfQCollectionItem& g, const std::string& c) {
  // The starting unit is a real unit, dfe::uM3, and not a member meaning none. A new quantity
  // entry whose unit was never set is therefore indistinguishable from one set to that unit on
  // purpose.
  EXPECT_EQ(static_cast<int>(g.cUnid), static_cast<int>(dfe::uM3)) << c << ".cUnid";
  EXPECT_TRUE(g.tpMed.empty()) << c << ".tpMed";
  EXPECT_EQ(g.qCarga.Raw(), 0) << c << ".qCarga";
}

// The four lists for different kinds of document have to be empty together. Nothing here says that
// they exclude each other later; the starting state is the only thing that is tested.
inline void VerificaNovo(const TInfDoc& g, const std::string& c) {
  EXPECT_EQ(g.infNF.Count(), 0) << c << ".infNF";
  EXPECT_EQ(g.infNFe.Count(), 0) << c << ".infNFe";
  EXPECT_EQ(g.infOutros.Count(), 0) << c << ".infOutros";
  EXPECT_EQ(g.infDCe.Count(), 0) << c << ".infDCe";
}

// The largest of the document entries. It mixes texts, one enumeration, two dates, amounts with
// Raw(), a plain number in nCFOP and two lists. Although they start with the same letter, nRoma,
// nPed and nDoc are texts, nCFOP is a plain number and nPeso is a value with Raw().
inline void VerificaNovo(const TInfNFCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.nRoma.empty()) << c << ".nRoma";
  EXPECT_TRUE(g.nPed.empty()) << c << ".nPed";
  EXPECT_EQ(static_cast<int>(g.modelo), static_cast<int>(moNF011AAvulsa)) << c << ".modelo";
  EXPECT_TRUE(g.serie.empty()) << c << ".serie";
  EXPECT_TRUE(g.nDoc.empty()) << c << ".nDoc";
  EXPECT_EQ(g.dEmi.value, 0.0) << c << ".dEmi";
  EXPECT_EQ(g.vBC.Raw(), 0) << c << ".vBC";
  EXPECT_EQ(g.vICMS.Raw(), 0) << c << ".vICMS";
  EXPECT_EQ(g.vBCST.Raw(), 0) << c << ".vBCST";
  EXPECT_EQ(g.vST.Raw(), 0) << c << ".vST";
  EXPECT_EQ(g.vProd.Raw(), 0) << c << ".vProd";
  EXPECT_EQ(g.vNF.Raw(), 0) << c << ".vNF";
  EXPECT_EQ(g.nCFOP, 0) << c << ".nCFOP";
  EXPECT_EQ(g.nPeso.Raw(), 0) << c << ".nPeso";
  EXPECT_TRUE(g.PIN.empty()) << c << ".PIN";
  EXPECT_EQ(g.dPrev.value, 0.0) << c << ".dPrev";
  // Transport units and cargo units are lists directly under the document. Cargo units also occur
  // one level lower, inside a transport unit, and that inner list is tested by the overload for
  // TinfUnidTranspCollectionItem.
  EXPECT_EQ(g.infUnidTransp.Count(), 0) << c << ".infUnidTransp";
  EXPECT_EQ(g.infUnidCarga.Count(), 0) << c << ".infUnidCarga";
}

inline void VerificaNovo(const TInfNFeCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.chave.empty()) << c << ".chave";
  EXPECT_TRUE(g.PIN.empty()) << c << ".PIN";
  EXPECT_EQ(g.dPrev.value, 0.0) << c << ".dPrev";
  EXPECT_EQ(g.infUnidTransp.Count(), 0) << c << ".infUnidTransp";
  EXPECT_EQ(g.infUnidCarga.Count(), 0) << c << ".infUnidCarga";
}

// tpDoc starts at tdDeclaracao, whose prefix is the same as that of tdSemData in the delivery
// groups. The two belong to fields with different meanings, so keep to the member that fits this
// field when editing the check.
inline void VerificaNovo(const TInfOutrosCollectionItem& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.tpDoc), static_cast<int>(tdDeclaracao)) << c << ".tpDoc";
  EXPECT_TRUE(g.descOutros.empty()) << c << ".descOutros";
  EXPECT_TRUE(g.nDoc.empty()) << c << ".nDoc";
  EXPECT_EQ(g.dEmi.value, 0.0) << c << ".dEmi";
  EXPECT_EQ(g.vDocFisc.Raw(), 0) << c << ".vDocFisc";
  EXPECT_EQ(g.dPrev.value, 0.0) << c << ".dPrev";
  EXPECT_EQ(g.infUnidTransp.Count(), 0) << c << ".infUnidTransp";
  EXPECT_EQ(g.infUnidCarga.Count(), 0) << c << ".infUnidCarga";
}

inline void VerificaNovo(const TInfDCeCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.chave.empty()) << c << ".chave";
}

// A list entry that owns two further lists. Both have to be empty even in an entry built alone,
// which keeps the nesting from growing: adding a transport unit does not bring seals or cargo
// units with it.
inline void VerificaNovo(const TinfUnidTranspCollectionItem& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.tpUnidTransp), static_cast<int>(dfe::utRodoTracao)) << c << ".tpUnidTransp";
  EXPECT_TRUE(g.idUnidTransp.empty()) << c << ".idUnidTransp";
  EXPECT_EQ(g.lacUnidTransp.Count(), 0) << c << ".lacUnidTransp";
  EXPECT_EQ(g.infUnidCarga.Count(), 0) << c << ".infUnidCarga";
  // The apportioned quantity is a plain floating value here and in the cargo unit, so it is
  // compared with 0.0 without Raw(), unlike the weights and amounts of the documents that own
  // these units.
  EXPECT_EQ(g.qtdRat, 0.0) << c << ".qtdRat";
}

inline void VerificaNovo(const TinfUnidCargaCollectionItem& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.tpUnidCarga), static_cast<int>(dfe::ucContainer)) << c << ".tpUnidCarga";
  EXPECT_TRUE(g.idUnidCarga.empty()) << c << ".idUnidCarga";
  EXPECT_EQ(g.lacUnidCarga.Count(), 0) << c << ".lacUnidCarga";
  EXPECT_EQ(g.qtdRat, 0.0) << c << ".qtdRat";
}

inline void VerificaNovo(const TLacreCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.nLacre.empty()) << c << ".nLacre";
}

// Has one list at the top of a nesting of lists: issuers, then their document sets, then paper or
// electronic documents. The walk stops at the first empty one, so the lower levels are tested by
// building their item types directly.
inline void VerificaNovo(const TDocAnt& g, const std::string& c) {
  EXPECT_EQ(g.emiDocAnt.Count(), 0) << c << ".emiDocAnt";
}

inline void VerificaNovo(const TEmiDocAntCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.CNPJCPF.empty()) << c << ".CNPJCPF";
  EXPECT_TRUE(g.IE.empty()) << c << ".IE";
  EXPECT_TRUE(g.UF.empty()) << c << ".UF";
  EXPECT_TRUE(g.xNome.empty()) << c << ".xNome";
  EXPECT_EQ(g.idDocAnt.Count(), 0) << c << ".idDocAnt";
}

// Paper and electronic documents are kept in two separate lists, and a new entry has neither. The
// entry has no field of its own that says which kind it holds.
inline void VerificaNovo(const TIdDocAntCollectionItem& g, const std::string& c) {
  EXPECT_EQ(g.idDocAntPap.Count(), 0) << c << ".idDocAntPap";
  EXPECT_EQ(g.idDocAntEle.Count(), 0) << c << ".idDocAntEle";
}

inline void VerificaNovo(const TIdDocAntPapCollectionItem& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.tpDoc), static_cast<int>(daCTRC)) << c << ".tpDoc";
  EXPECT_TRUE(g.serie.empty()) << c << ".serie";
  EXPECT_TRUE(g.subser.empty()) << c << ".subser";
  EXPECT_TRUE(g.nDoc.empty()) << c << ".nDoc";
  EXPECT_EQ(g.dEmi.value, 0.0) << c << ".dEmi";
}

// Has two texts for a key, chave and chCTe. Both are tested, because an empty value in one says
// nothing about the other.
inline void VerificaNovo(const TIdDocAntEleCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.chave.empty()) << c << ".chave";
  EXPECT_TRUE(g.chCTe.empty()) << c << ".chCTe";
}

inline void VerificaNovo(const TSegCollectionItem& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.respSeg), static_cast<int>(rsRemetente)) << c << ".respSeg";
  EXPECT_TRUE(g.xSeg.empty()) << c << ".xSeg";
  EXPECT_TRUE(g.nApol.empty()) << c << ".nApol";
  EXPECT_TRUE(g.nAver.empty()) << c << ".nAver";
  EXPECT_EQ(g.vCarga.Raw(), 0) << c << ".vCarga";
}

// The quantities qTotProd and qVolTipo are texts in this group, so emptiness and not zero is the
// starting state. The enumeration uniAP is the one field that could keep poison, and it starts at
// umKG.
inline void VerificaNovo(const TPeriCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.nONU.empty()) << c << ".nONU";
  EXPECT_TRUE(g.xNomeAE.empty()) << c << ".xNomeAE";
  EXPECT_TRUE(g.xClaRisco.empty()) << c << ".xClaRisco";
  EXPECT_TRUE(g.grEmb.empty()) << c << ".grEmb";
  EXPECT_TRUE(g.qTotProd.empty()) << c << ".qTotProd";
  EXPECT_TRUE(g.qVolTipo.empty()) << c << ".qVolTipo";
  EXPECT_TRUE(g.pontoFulgor.empty()) << c << ".pontoFulgor";
  EXPECT_TRUE(g.qTotEmb.empty()) << c << ".qTotEmb";
  EXPECT_EQ(static_cast<int>(g.uniAP), static_cast<int>(umKG)) << c << ".uniAP";
}

inline void VerificaNovo(const TVeicNovosCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.chassi.empty()) << c << ".chassi";
  EXPECT_TRUE(g.cCor.empty()) << c << ".cCor";
  EXPECT_TRUE(g.xCor.empty()) << c << ".xCor";
  EXPECT_TRUE(g.cMod.empty()) << c << ".cMod";
  EXPECT_EQ(g.vUnit.Raw(), 0) << c << ".vUnit";
  EXPECT_EQ(g.vFrete.Raw(), 0) << c << ".vFrete";
}

// Checked from two owners, TCTe and TInfCTeNorm, each of which has its own cobr. The invoice is a
// nested group and is descended into, while the instalments are a list and end the walk with a
// count of zero.
inline void VerificaNovo(const TCobr& g, const std::string& c) {
  VerificaNovo(g.fat, c + ".fat");
  EXPECT_EQ(g.dup.Count(), 0) << c << ".dup";
}

// The three amounts are tested separately and not against each other. A relation such as original
// less discount would hold trivially at zero and would prove nothing about the starting values.
inline void VerificaNovo(const TFat& g, const std::string& c) {
  EXPECT_TRUE(g.nFat.empty()) << c << ".nFat";
  EXPECT_EQ(g.vOrig.Raw(), 0) << c << ".vOrig";
  EXPECT_EQ(g.vDesc.Raw(), 0) << c << ".vDesc";
  EXPECT_EQ(g.vLiq.Raw(), 0) << c << ".vLiq";
}

inline void VerificaNovo(const TDupCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.nDup.empty()) << c << ".nDup";
  EXPECT_EQ(g.dVenc.value, 0.0) << c << ".dVenc";
  EXPECT_EQ(g.vDup.Raw(), 0) << c << ".vDup";
}

// The spelling of the key fields varies in the model: chCte and refCteAnu here, chCTe in most
// other groups. The checks keep the spelling of each field, so the labels do too. refCteAnu also
// appears in tomaNaoICMS, one level down.
inline void VerificaNovo(const TInfCteSub& g, const std::string& c) {
  EXPECT_TRUE(g.chCte.empty()) << c << ".chCte";
  EXPECT_TRUE(g.refCteAnu.empty()) << c << ".refCteAnu";
  VerificaNovo(g.tomaICMS, c + ".tomaICMS");
  VerificaNovo(g.tomaNaoICMS, c + ".tomaNaoICMS");
  EXPECT_EQ(static_cast<int>(g.indAlteraToma), static_cast<int>(dfe::tiNao)) << c << ".indAlteraToma";
}

inline void VerificaNovo(const TTomaICMS& g, const std::string& c) {
  EXPECT_TRUE(g.refNFe.empty()) << c << ".refNFe";
  VerificaNovo(g.refNF, c + ".refNF");
  EXPECT_TRUE(g.refCte.empty()) << c << ".refCte";
}

// serie and nro are numbers here, although serie is a text in the document entries and nro a text
// in the address groups. modelo goes the other way and is a text. For a root label of "cte", a
// wrong date appears as "cte.infCTeNorm.infCteSub.tomaICMS.refNF.dEmi".
inline void VerificaNovo(const TRefNF& g, const std::string& c) {
  EXPECT_TRUE(g.CNPJCPF.empty()) << c << ".CNPJCPF";
  EXPECT_TRUE(g.modelo.empty()) << c << ".modelo";
  EXPECT_EQ(g.serie, 0) << c << ".serie";
  EXPECT_EQ(g.subserie, 0) << c << ".subserie";
  EXPECT_EQ(g.nro, 0) << c << ".nro";
  EXPECT_EQ(g.valor.Raw(), 0) << c << ".valor";
  EXPECT_EQ(g.dEmi.value, 0.0) << c << ".dEmi";
}

inline void VerificaNovo(const TTomaNaoICMS& g, const std::string& c) {
  EXPECT_TRUE(g.refCteAnu.empty()) << c << ".refCteAnu";
}

inline void VerificaNovo(const TInfGlobalizado& g, const std::string& c) {
  EXPECT_TRUE(g.xObs.empty()) << c << ".xObs";
}

inline void VerificaNovo(const TInfServVinc& g, const std::string& c) {
  EXPECT_EQ(g.infCTeMultimodal.Count(), 0) << c << ".infCTeMultimodal";
}

inline void VerificaNovo(const TInfCTeMultimodalCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.chCTeMultimodal.empty()) << c << ".chCTeMultimodal";
}

// qCarga is tested through Raw() here and in TInfQCollectionItem, but as a plain floating value in
// TdetGTV. The three fields share a name and not a type.
inline void VerificaNovo(const TInfServico& g, const std::string& c) {
  EXPECT_TRUE(g.xDescServ.empty()) << c << ".xDescServ";
  EXPECT_EQ(g.qCarga.Raw(), 0) << c << ".qCarga";
}

inline void VerificaNovo(const TinfDocRefCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.nDoc.empty()) << c << ".nDoc";
  EXPECT_TRUE(g.serie.empty()) << c << ".serie";
  EXPECT_TRUE(g.subserie.empty()) << c << ".subserie";
  EXPECT_EQ(g.dEmi.value, 0.0) << c << ".dEmi";
  EXPECT_EQ(g.vDoc.Raw(), 0) << c << ".vDoc";
  EXPECT_TRUE(g.chBPe.empty()) << c << ".chBPe";
}

// The road group tests its texts, a date and lota itself, and expects five empty lists. None of
// the entries of orders, toll vouchers, vehicles, seals or drivers is visited from here.
inline void VerificaNovo(const TRodo& g, const std::string& c) {
  EXPECT_TRUE(g.RNTRC.empty()) << c << ".RNTRC";
  EXPECT_EQ(g.dPrev.value, 0.0) << c << ".dPrev";
  EXPECT_EQ(static_cast<int>(g.lota), static_cast<int>(ltNao)) << c << ".lota";
  EXPECT_TRUE(g.CIOT.empty()) << c << ".CIOT";
  EXPECT_EQ(g.occ.Count(), 0) << c << ".occ";
  EXPECT_EQ(g.valePed.Count(), 0) << c << ".valePed";
  EXPECT_EQ(g.veic.Count(), 0) << c << ".veic";
  EXPECT_EQ(g.lacRodo.Count(), 0) << c << ".lacRodo";
  EXPECT_EQ(g.moto.Count(), 0) << c << ".moto";
}

// An order number held as a number next to a serie held as a text. The issuer is a nested group
// and not a list, so even a single order built alone is followed by a descent into emiOcc.
inline void VerificaNovo(const TOccCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.serie.empty()) << c << ".serie";
  EXPECT_EQ(g.nOcc, 0) << c << ".nOcc";
  EXPECT_EQ(g.dEmi.value, 0.0) << c << ".dEmi";
  VerificaNovo(g.emiOcc, c + ".emiOcc");
}

inline void VerificaNovo(const TEmiOCC& g, const std::string& c) {
  EXPECT_TRUE(g.CNPJ.empty()) << c << ".CNPJ";
  EXPECT_TRUE(g.cInt.empty()) << c << ".cInt";
  EXPECT_TRUE(g.IE.empty()) << c << ".IE";
  EXPECT_TRUE(g.UF.empty()) << c << ".UF";
  EXPECT_TRUE(g.fone.empty()) << c << ".fone";
}

inline void VerificaNovo(const TValePedCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.CNPJForn.empty()) << c << ".CNPJForn";
  EXPECT_TRUE(g.nCompra.empty()) << c << ".nCompra";
  EXPECT_TRUE(g.CNPJPg.empty()) << c << ".CNPJPg";
  EXPECT_EQ(g.vValePed.Raw(), 0) << c << ".vValePed";
}

inline void VerificaNovo(const TVeicCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.cInt.empty()) << c << ".cInt";
  EXPECT_TRUE(g.RENAVAM.empty()) << c << ".RENAVAM";
  EXPECT_TRUE(g.placa.empty()) << c << ".placa";
  EXPECT_EQ(g.tara, 0) << c << ".tara";
  EXPECT_EQ(g.capKG, 0) << c << ".capKG";
  EXPECT_EQ(g.capM3, 0) << c << ".capM3";
  // tpProp here starts at tpProprio, whereas tpProp in the nested owner group starts at
  // dfe::tpTACAgregado. The fields have the same name and different enumerations, and the label
  // tells them apart as ".tpProp" and ".Prop.tpProp".
  EXPECT_EQ(static_cast<int>(g.tpProp), static_cast<int>(tpProprio)) << c << ".tpProp";
  EXPECT_EQ(static_cast<int>(g.tpVeic), static_cast<int>(tvTracao)) << c << ".tpVeic";
  EXPECT_EQ(static_cast<int>(g.tpRod), static_cast<int>(dfe::trNaoAplicavel)) << c << ".tpRod";
  EXPECT_EQ(static_cast<int>(g.tpCar), static_cast<int>(dfe::tcNaoAplicavel)) << c << ".tpCar";
  EXPECT_TRUE(g.UF.empty()) << c << ".UF";
  // The owner group is descended into even though tpProp starts at tpProprio. It exists in a new
  // vehicle whatever that field says, and its own starting values have to be right before anyone
  // fills it in.
  VerificaNovo(g.Prop, c + ".Prop");
}

inline void VerificaNovo(const TProp& g, const std::string& c) {
  EXPECT_TRUE(g.CNPJCPF.empty()) << c << ".CNPJCPF";
  EXPECT_TRUE(g.RNTRC.empty()) << c << ".RNTRC";
  EXPECT_TRUE(g.xNome.empty()) << c << ".xNome";
  EXPECT_TRUE(g.IE.empty()) << c << ".IE";
  EXPECT_TRUE(g.UF.empty()) << c << ".UF";
  EXPECT_EQ(static_cast<int>(g.tpProp), static_cast<int>(dfe::tpTACAgregado)) << c << ".tpProp";
}

inline void VerificaNovo(const TMotoCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.xNome.empty()) << c << ".xNome";
  EXPECT_TRUE(g.CPF.empty()) << c << ".CPF";
}

// Unlike the road group in rodo, the vehicle here is a single nested group, reported under ".veic"
// without a list in between. The owner lies one step deeper, so its fields appear under
// ".veic.prop".
inline void VerificaNovo(const TRodoOS& g, const std::string& c) {
  EXPECT_TRUE(g.NroRegEstadual.empty()) << c << ".NroRegEstadual";
  EXPECT_TRUE(g.TAF.empty()) << c << ".TAF";
  VerificaNovo(g.veic, c + ".veic");
  VerificaNovo(g.infFretamento, c + ".infFretamento");
}

inline void VerificaNovo(const TVeicOS& g, const std::string& c) {
  EXPECT_TRUE(g.placa.empty()) << c << ".placa";
  EXPECT_TRUE(g.RENAVAM.empty()) << c << ".RENAVAM";
  EXPECT_TRUE(g.UF.empty()) << c << ".UF";
  VerificaNovo(g.prop, c + ".prop");
}

// Shares CNPJCPF, xNome, IE, UF and tpProp with TProp, but has TAF and NroRegEstadual where TProp
// has RNTRC. TAF and NroRegEstadual also occur in the enclosing TRodoOS as separate fields.
inline void VerificaNovo(const TPropOS& g, const std::string& c) {
  EXPECT_TRUE(g.CNPJCPF.empty()) << c << ".CNPJCPF";
  EXPECT_TRUE(g.TAF.empty()) << c << ".TAF";
  EXPECT_TRUE(g.NroRegEstadual.empty()) << c << ".NroRegEstadual";
  EXPECT_TRUE(g.xNome.empty()) << c << ".xNome";
  EXPECT_TRUE(g.IE.empty()) << c << ".IE";
  EXPECT_TRUE(g.UF.empty()) << c << ".UF";
  EXPECT_EQ(static_cast<int>(g.tpProp), static_cast<int>(dfe::tpTACAgregado)) << c << ".tpProp";
}

// tpFretamento starts at tfNenhum, so a new group makes no claim about the kind of charter, and
// the travel date at zero goes with it.
inline void VerificaNovo(const TinfFretamento& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.tpFretamento), static_cast<int>(tfNenhum)) << c << ".tpFretamento";
  EXPECT_EQ(g.dhViagem.value, 0.0) << c << ".dhViagem";
}

// nMinu is a number while nOCA is a text, in spite of the shared first letter. After its own
// fields the group descends into the tariff and the cargo nature, and then expects an empty peri
// list.
inline void VerificaNovo(const TAereo& g, const std::string& c) {
  EXPECT_EQ(g.nMinu, 0) << c << ".nMinu";
  EXPECT_TRUE(g.nOCA.empty()) << c << ".nOCA";
  EXPECT_EQ(g.dPrevAereo.value, 0.0) << c << ".dPrevAereo";
  EXPECT_TRUE(g.xLAgEmi.empty()) << c << ".xLAgEmi";
  EXPECT_TRUE(g.IdT.empty()) << c << ".IdT";
  VerificaNovo(g.tarifa, c + ".tarifa");
  VerificaNovo(g.natCarga, c + ".natCarga");
  EXPECT_EQ(g.peri.Count(), 0) << c << ".peri";
}

inline void VerificaNovo(const TTarifa& g, const std::string& c) {
  EXPECT_TRUE(g.CL.empty()) << c << ".CL";
  EXPECT_TRUE(g.cTar.empty()) << c << ".cTar";
  EXPECT_EQ(g.vTar.Raw(), 0) << c << ".vTar";
}

// cinfManu is a list, although its name looks like that of a single code. Its entries hold an
// enumeration that is tested by the next overload.
inline void VerificaNovo(const TNatCarga& g, const std::string& c) {
  EXPECT_TRUE(g.xDime.empty()) << c << ".xDime";
  EXPECT_EQ(g.cinfManu.Count(), 0) << c << ".cinfManu";
  EXPECT_TRUE(g.cIMP.empty()) << c << ".cIMP";
}

inline void VerificaNovo(const TpInfManuCollectionItem& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.nInfManu), static_cast<int>(imCEEAV)) << c << ".nInfManu";
}

// Both enumerations start at an ordinary member: direc at drNorte and tpNav at dfe::tnInterior.
// Neither has a starting member that means unset, so a direction nobody chose reads as north.
inline void VerificaNovo(const TAquav& g, const std::string& c) {
  EXPECT_EQ(g.vPrest.Raw(), 0) << c << ".vPrest";
  EXPECT_EQ(g.vAFRMM.Raw(), 0) << c << ".vAFRMM";
  EXPECT_TRUE(g.nBooking.empty()) << c << ".nBooking";
  EXPECT_TRUE(g.nCtrl.empty()) << c << ".nCtrl";
  EXPECT_TRUE(g.xNavio.empty()) << c << ".xNavio";
  EXPECT_EQ(g.balsa.Count(), 0) << c << ".balsa";
  EXPECT_TRUE(g.nViag.empty()) << c << ".nViag";
  EXPECT_EQ(static_cast<int>(g.direc), static_cast<int>(drNorte)) << c << ".direc";
  EXPECT_TRUE(g.prtEmb.empty()) << c << ".prtEmb";
  EXPECT_TRUE(g.prtTrans.empty()) << c << ".prtTrans";
  EXPECT_TRUE(g.prtDest.empty()) << c << ".prtDest";
  EXPECT_EQ(static_cast<int>(g.tpNav), static_cast<int>(dfe::tnInterior)) << c << ".tpNav";
  EXPECT_TRUE(g.irin.empty()) << c << ".irin";
  EXPECT_EQ(g.detCont.Count(), 0) << c << ".detCont";
}

inline void VerificaNovo(const TBalsaCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.xBalsa.empty()) << c << ".xBalsa";
}

// A container entry holds a list of seals and a group of documents. infDoc has the same name as
// the member of TInfCTeNorm, but the declared type decides which overload runs, and the one for
// TInfDocAquav expects just two lists.
inline void VerificaNovo(const TdetContCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.nCont.empty()) << c << ".nCont";
  EXPECT_EQ(g.Lacre.Count(), 0) << c << ".Lacre";
  VerificaNovo(g.infDoc, c + ".infDoc");
}

inline void VerificaNovo(const TInfDocAquav& g, const std::string& c) {
  EXPECT_EQ(g.infNF.Count(), 0) << c << ".infNF";
  EXPECT_EQ(g.infNFe.Count(), 0) << c << ".infNFe";
}

inline void VerificaNovo(const TInfNFAquavCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.serie.empty()) << c << ".serie";
  EXPECT_TRUE(g.nDoc.empty()) << c << ".nDoc";
  EXPECT_EQ(g.unidRat, 0.0) << c << ".unidRat";
}

inline void VerificaNovo(const TInfNFeAquavCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.chave.empty()) << c << ".chave";
  EXPECT_EQ(g.unidRat, 0.0) << c << ".unidRat";
}

// trafMut is checked whatever tpTraf says, because it is part of a new group even while the
// traffic type is ttProprio. Its vFrete is a separate amount from the vFrete of this group.
inline void VerificaNovo(const TFerrov& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.tpTraf), static_cast<int>(ttProprio)) << c << ".tpTraf";
  VerificaNovo(g.trafMut, c + ".trafMut");
  EXPECT_TRUE(g.fluxo.empty()) << c << ".fluxo";
  EXPECT_TRUE(g.idTrem.empty()) << c << ".idTrem";
  EXPECT_EQ(g.vFrete.Raw(), 0) << c << ".vFrete";
  EXPECT_EQ(g.ferroEnv.Count(), 0) << c << ".ferroEnv";
  EXPECT_EQ(g.detVag.Count(), 0) << c << ".detVag";
}

// Both responsibilities start at the same member, tmOrigem. The two fields are tested one by one
// because agreement between them would not show that either holds the intended member.
inline void VerificaNovo(const TTrafMut& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.respFat), static_cast<int>(tmOrigem)) << c << ".respFat";
  EXPECT_EQ(static_cast<int>(g.ferrEmi), static_cast<int>(tmOrigem)) << c << ".ferrEmi";
  EXPECT_EQ(g.vFrete.Raw(), 0) << c << ".vFrete";
  EXPECT_TRUE(g.chCTeFerroOrigem.empty()) << c << ".chCTeFerroOrigem";
}

inline void VerificaNovo(const TFerroEnvCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.xNome.empty()) << c << ".xNome";
  EXPECT_TRUE(g.IE.empty()) << c << ".IE";
  EXPECT_TRUE(g.CNPJ.empty()) << c << ".CNPJ";
  EXPECT_TRUE(g.cInt.empty()) << c << ".cInt";
  VerificaNovo(g.enderFerro, c + ".enderFerro");
}

// A third address type, with CEP like the other two but with neither fone nor country fields. The
// three types have overlapping fields and no shared check, so a common address change has to be
// made in all of them.
inline void VerificaNovo(const TEnderFerro& g, const std::string& c) {
  EXPECT_TRUE(g.xLgr.empty()) << c << ".xLgr";
  EXPECT_TRUE(g.nro.empty()) << c << ".nro";
  EXPECT_TRUE(g.xCpl.empty()) << c << ".xCpl";
  EXPECT_TRUE(g.xBairro.empty()) << c << ".xBairro";
  EXPECT_EQ(g.cMun, 0) << c << ".cMun";
  EXPECT_TRUE(g.xMun.empty()) << c << ".xMun";
  EXPECT_EQ(g.CEP, 0) << c << ".CEP";
  EXPECT_TRUE(g.UF.empty()) << c << ".UF";
}

inline void VerificaNovo(const TDetVagCollectionItem& g, const std::string& c) {
  EXPECT_EQ(g.nVag, 0) << c << ".nVag";
  EXPECT_EQ(g.cap.Raw(), 0) << c << ".cap";
  EXPECT_TRUE(g.tpVag.empty()) << c << ".tpVag";
  EXPECT_EQ(g.pesoR.Raw(), 0) << c << ".pesoR";
  EXPECT_EQ(g.pesoBC.Raw(), 0) << c << ".pesoBC";
}

// Uses tcdNenhum and tcNenhum for its two enumerations. Both mean that nothing was chosen, and the
// prefixes differ by a single letter, so take care which field each one belongs to. The two dates
// start at zero, which leaves a new contract period without a start or an end.
inline void VerificaNovo(const TDuto& g, const std::string& c) {
  EXPECT_EQ(g.vTar.Raw(), 0) << c << ".vTar";
  EXPECT_EQ(g.dIni.value, 0.0) << c << ".dIni";
  EXPECT_EQ(g.dFim.value, 0.0) << c << ".dFim";
  EXPECT_EQ(static_cast<int>(g.classDuto), static_cast<int>(tcdNenhum)) << c << ".classDuto";
  EXPECT_EQ(static_cast<int>(g.tpContratacao), static_cast<int>(tcNenhum)) << c << ".tpContratacao";
  EXPECT_TRUE(g.codPontoEntrada.empty()) << c << ".codPontoEntrada";
  EXPECT_TRUE(g.codPontoSaida.empty()) << c << ".codPontoSaida";
  EXPECT_TRUE(g.nContrato.empty()) << c << ".nContrato";
}

inline void VerificaNovo(const TMultimodal& g, const std::string& c) {
  EXPECT_TRUE(g.COTM.empty()) << c << ".COTM";
  EXPECT_EQ(static_cast<int>(g.indNegociavel), static_cast<int>(inNaoNegociavel)) << c << ".indNegociavel";
  EXPECT_TRUE(g.xSeg.empty()) << c << ".xSeg";
  EXPECT_TRUE(g.CNPJ.empty()) << c << ".CNPJ";
  EXPECT_TRUE(g.nApol.empty()) << c << ".nApol";
  EXPECT_TRUE(g.nAver.empty()) << c << ".nAver";
}

inline void VerificaNovo(const TinfGTVeCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.chCTe.empty()) << c << ".chCTe";
  EXPECT_EQ(g.Comp.Count(), 0) << c << ".Comp";
}

inline void VerificaNovo(const TinfGTVeCompCollectionItem& g, const std::string& c) {
  // The component type starts at tcCustodia, a regular type and not a neutral one. An entry added
  // without setting tpComp is therefore counted as that type.
  EXPECT_EQ(static_cast<int>(g.tpComp), static_cast<int>(tcCustodia)) << c << ".tpComp";
  EXPECT_EQ(g.vComp.Raw(), 0) << c << ".vComp";
  EXPECT_TRUE(g.xComp.empty()) << c << ".xComp";
}

// The cargo quantity is a plain floating value here. The group's two lists, species and vehicles,
// have to be empty, and their entries are tested by the next two overloads when built alone.
inline void VerificaNovo(const TdetGTV& g, const std::string& c) {
  EXPECT_EQ(g.qCarga, 0.0) << c << ".qCarga";
  EXPECT_EQ(g.infEspecie.Count(), 0) << c << ".infEspecie";
  EXPECT_EQ(g.infVeiculo.Count(), 0) << c << ".infVeiculo";
}

// tpEspecie and tpNumerario both start at regular members, teNumerario and tnNacional. The empty
// xMoedaEstr fits that state, but the check on it does not depend on what the other fields hold.
inline void VerificaNovo(const TinfEspecieCollectionItem& g, const std::string& c) {
  EXPECT_EQ(static_cast<int>(g.tpEspecie), static_cast<int>(teNumerario)) << c << ".tpEspecie";
  EXPECT_EQ(g.vEspecie, 0.0) << c << ".vEspecie";
  EXPECT_EQ(static_cast<int>(g.tpNumerario), static_cast<int>(tnNacional)) << c << ".tpNumerario";
  EXPECT_TRUE(g.xMoedaEstr.empty()) << c << ".xMoedaEstr";
}

inline void VerificaNovo(const TinfVeiculoCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.placa.empty()) << c << ".placa";
  EXPECT_TRUE(g.UF.empty()) << c << ".UF";
  EXPECT_TRUE(g.RNTRC.empty()) << c << ".RNTRC";
}

// The list fields are spelled infNFe and infdocAnt, the latter with a small d, while the item type
// is TinfDocAntCollectionItem. The two city codes are numbers and their names are texts, so they
// need different forms of check.
inline void VerificaNovo(const TdetCollectionItem& g, const std::string& c) {
  EXPECT_EQ(g.cMunIni, 0) << c << ".cMunIni";
  EXPECT_TRUE(g.xMunIni.empty()) << c << ".xMunIni";
  EXPECT_EQ(g.cMunFim, 0) << c << ".cMunFim";
  EXPECT_TRUE(g.xMunFim.empty()) << c << ".xMunFim";
  EXPECT_EQ(g.vPrest.Raw(), 0) << c << ".vPrest";
  EXPECT_EQ(g.vRec.Raw(), 0) << c << ".vRec";
  EXPECT_EQ(g.Comp.Count(), 0) << c << ".Comp";
  EXPECT_EQ(g.infNFe.Count(), 0) << c << ".infNFe";
  EXPECT_EQ(g.infdocAnt.Count(), 0) << c << ".infdocAnt";
}

// tpPrest starts at tpTotal, and the list of partially carried documents has to be empty in the
// same entry. Both describe a new entry, but the check does not tie one to the other.
inline void VerificaNovo(const TinfDocAntCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.chCTe.empty()) << c << ".chCTe";
  EXPECT_EQ(static_cast<int>(g.tpPrest), static_cast<int>(tpTotal)) << c << ".tpPrest";
  EXPECT_EQ(g.infNFeTranspParcial.Count(), 0) << c << ".infNFeTranspParcial";
}

inline void VerificaNovo(const TinfNFeTranspParcialCollectionItem& g, const std::string& c) {
  EXPECT_TRUE(g.chNFe.empty()) << c << ".chNFe";
}

// Repeats three of the transport modes that TInfCTeNorm also holds. The overloads are the same
// ones, but the objects are different, and a failure under "infModal.rodo" says nothing about
// "infCTeNorm.rodo".
inline void VerificaNovo(const TinfModal& g, const std::string& c) {
  VerificaNovo(g.rodo, c + ".rodo");
  VerificaNovo(g.aereo, c + ".aereo");
  VerificaNovo(g.aquav, c + ".aquav");
}

inline void VerificaNovo(const TProcCTe& g, const std::string& c) {
  // This has to be the fatal ASSERT form, since the next lines go through the pointer. If it is
  // null, the function returns at once, so the remaining fields of this group are not tested in
  // that run. The return leaves just this function: the overload for TCTe carries on with the
  // signature and the groups after it.
  ASSERT_NE(g.Gerador, nullptr) << c << ".Gerador";
  // The generator is an object this group reaches through a pointer, so a new one has to come with
  // the group and not be supplied later. Its text and its alert list are both tested under the
  // same label.
  EXPECT_TRUE(g.Gerador->ArquivoFormatoXML.empty()) << c << ".Gerador";
  EXPECT_TRUE(g.Gerador->ListaDeAlertas.empty()) << c << ".Gerador";
  // The loop goes over pointers, so no string is copied. The braces form a list with a single
  // element type, which means a field that is not a std::string does not compile if added here and
  // needs a check of its own. The label is the group's path without a field name.
  for (const std::string* s : {&g.PathCTe, &g.PathRetConsReciCTe, &g.PathRetConsSitCTe, &g.verAplic,
                               &g.chCTe, &g.nProt, &g.digVal, &g.xMotivo, &g.Id, &g.Versao, &g.xMsg,
                               &g.XML_CTe, &g.XML_prot})
    EXPECT_TRUE(s->empty()) << c;
  // TIde has a tpAmb as well, with the same expected member. In a walk from the root the two are
  // told apart by the path, "ide.tpAmb" and "procCTe.tpAmb".
  EXPECT_EQ(static_cast<int>(g.tpAmb), static_cast<int>(dfe::taProducao)) << c << ".tpAmb";
  EXPECT_EQ(g.dhRecbto.value, 0.0) << c << ".dhRecbto";
  EXPECT_EQ(g.cStat, 0) << c << ".cStat";
  EXPECT_EQ(g.cMsg, 0) << c << ".cMsg";
}

// The entry point for a whole document: each nested group gets a label built from c and the
// member's name, and the lists are tested by count. Called with c equal to "cte", a wrong base
// amount deep in the tax part is reported as "cte.imp.ICMS.ICMS20.vBC". A member added to TCTe is
// not tested until a line for it is added here.
inline void VerificaNovo(const TCTe& g, const std::string& c) {
  VerificaNovo(g.infCTe, c + ".infCTe");
  VerificaNovo(g.ide, c + ".ide");
  // The member's name ends in an underscore, and the label keeps it, so a path such as
  // "cte.compl_.fluxo.xOrig" matches the code exactly.
  VerificaNovo(g.compl_, c + ".compl_");
  VerificaNovo(g.emit, c + ".emit");
  VerificaNovo(g.toma, c + ".toma");
  VerificaNovo(g.rem, c + ".rem");
  VerificaNovo(g.exped, c + ".exped");
  VerificaNovo(g.receb, c + ".receb");
  VerificaNovo(g.dest, c + ".dest");
  VerificaNovo(g.vPrest, c + ".vPrest");
  VerificaNovo(g.imp, c + ".imp");
  VerificaNovo(g.infCTeNorm, c + ".infCTeNorm");
  VerificaNovo(g.infCteComp, c + ".infCteComp");
  // The one complement group above and this list are separate members with separate starting
  // states. Here the count has to be zero, and the item type is tested alone.
  EXPECT_EQ(g.infCteComp10.Count(), 0) << c << ".infCteComp10";
  VerificaNovo(g.infCteAnu, c + ".infCteAnu");
  EXPECT_EQ(g.autXML.Count(), 0) << c << ".autXML";
  VerificaNovo(g.infRespTec, c + ".infRespTec");
  VerificaNovo(g.infCTeSupl, c + ".infCTeSupl");
  // origem and destino are passed on like any other group; the compiler picks the overload from
  // their declared type. They are separate objects from the addresses held inside the parties.
  VerificaNovo(g.origem, c + ".origem");
  VerificaNovo(g.destino, c + ".destino");
  VerificaNovo(g.detGTV, c + ".detGTV");
  // A null generator inside this group ends the nested call early, but the groups after it are
  // still tested, because a fatal failure returns from the function it occurs in and throws
  // nothing by default.
  VerificaNovo(g.procCTe, c + ".procCTe");
  // The signature is tested in place, field by field, with no overload of its own. Pointers to the
  // strings are looped over as in TProcCTe, and the failures share the label ".signature" instead
  // of naming the single string.
  for (const std::string* s : {&g.signature.URI, &g.signature.DigestValue,
                               &g.signature.SignatureValue, &g.signature.X509Certificate,
                               &g.signature.IdSignature, &g.signature.IdSignatureValue})
    EXPECT_TRUE(s->empty()) << c << ".signature";
  // The groups from here on partly repeat members of infCTeNorm, such as infCarga, cobr and
  // infCteSub. Each is a second object and not a view of the first, so both need the call even
  // though the same overload does the work.
  VerificaNovo(g.infCarga, c + ".infCarga");
  EXPECT_EQ(g.det.Count(), 0) << c << ".det";
  VerificaNovo(g.infModal, c + ".infModal");
  VerificaNovo(g.cobr, c + ".cobr");
  VerificaNovo(g.infCteSub, c + ".infCteSub");
  VerificaNovo(g.total, c + ".total");
  VerificaNovo(g.pgtoVinc, c + ".pgtoVinc");
}

// Every group class, for building each one alone in poisoned memory.
#define FX_CTE_GRUPOS(X) \
  X(TInfCTe) \
  X(TInfCteComp) \
  X(TInfCteCompCollectionItem) \
  X(TInfCteAnu) \
  X(TautXMLCollectionItem) \
  X(TinfRespTec) \
  X(TinfCTeSupl) \
  X(Ttotal) \
  X(TpgtoVinc) \
  X(TpgtoCollectionItem) \
  X(TIde) \
  X(TToma03) \
  X(TToma4) \
  X(TinfPercursoCollectionItem) \
  X(TgCompraGovReduzido) \
  X(TrefDFeCollectionItem) \
  X(TCompl) \
  X(TFluxo) \
  X(TPassCollectionItem) \
  X(TEntrega) \
  X(TSemData) \
  X(TComData) \
  X(TNoPeriodo) \
  X(TSemHora) \
  X(TComHora) \
  X(TNoInter) \
  X(TObsContCollectionItem) \
  X(TEnderEmit) \
  X(TEndereco) \
  X(TEmit) \
  X(TToma) \
  X(TRem) \
  X(TLocColeta) \
  X(TExped) \
  X(TReceb) \
  X(TDest) \
  X(TLocEnt) \
  X(TVPrest) \
  X(TCompCollectionItem) \
  X(TImp) \
  X(TICMS) \
  X(TCST00) \
  X(TCST20) \
  X(TCST45) \
  X(TCST60) \
  X(TCST90) \
  X(TICMSOutraUF) \
  X(TICMSSN) \
  X(TICMSUFFim) \
  X(TinfTribFed) \
  X(TIBSCBS) \
  X(TgIBSCBS) \
  X(TgIBSUFValores) \
  X(TgIBSMunValores) \
  X(TgCBSValores) \
  X(TgDif) \
  X(TgDevTrib) \
  X(TgRed) \
  X(TgALCZFMCBS) \
  X(TgTribRegular) \
  X(TgTribCompraGov) \
  X(TgEstornoCred) \
  X(TInfCTeNorm) \
  X(TInfCarga) \
  X(TInfQCollectionItem) \
  X(TInfDoc) \
  X(TInfNFCollectionItem) \
  X(TInfNFeCollectionItem) \
  X(TInfOutrosCollectionItem) \
  X(TInfDCeCollectionItem) \
  X(TinfUnidTranspCollectionItem) \
  X(TinfUnidCargaCollectionItem) \
  X(TLacreCollectionItem) \
  X(TDocAnt) \
  X(TEmiDocAntCollectionItem) \
  X(TIdDocAntCollectionItem) \
  X(TIdDocAntPapCollectionItem) \
  X(TIdDocAntEleCollectionItem) \
  X(TSegCollectionItem) \
  X(TPeriCollectionItem) \
  X(TVeicNovosCollectionItem) \
  X(TCobr) \
  X(TFat) \
  X(TDupCollectionItem) \
  X(TInfCteSub) \
  X(TTomaICMS) \
  X(TRefNF) \
  X(TTomaNaoICMS) \
  X(TInfGlobalizado) \
  X(TInfServVinc) \
  X(TInfCTeMultimodalCollectionItem) \
  X(TInfServico) \
  X(TinfDocRefCollectionItem) \
  X(TRodo) \
  X(TOccCollectionItem) \
  X(TEmiOCC) \
  X(TValePedCollectionItem) \
  X(TVeicCollectionItem) \
  X(TProp) \
  X(TMotoCollectionItem) \
  X(TRodoOS) \
  X(TVeicOS) \
  X(TPropOS) \
  X(TinfFretamento) \
  X(TAereo) \
  X(TTarifa) \
  X(TNatCarga) \
  X(TpInfManuCollectionItem) \
  X(TAquav) \
  X(TBalsaCollectionItem) \
  X(TdetContCollectionItem) \
  X(TInfDocAquav) \
  X(TInfNFAquavCollectionItem) \
  X(TInfNFeAquavCollectionItem) \
  X(TFerrov) \
  X(TTrafMut) \
  X(TFerroEnvCollectionItem) \
  X(TEnderFerro) \
  X(TDetVagCollectionItem) \
  X(TDuto) \
  X(TMultimodal) \
  X(TinfGTVeCollectionItem) \
  X(TinfGTVeCompCollectionItem) \
  X(TdetGTV) \
  X(TinfEspecieCollectionItem) \
  X(TinfVeiculoCollectionItem) \
  X(TdetCollectionItem) \
  X(TinfDocAntCollectionItem) \
  X(TinfNFeTranspParcialCollectionItem) \
  X(TinfModal) \
  X(TProcCTe) \
  X(TCTe)

// Every list class.
#define FX_CTE_LISTAS(X) \
  X(TrefDFeCollection) \
  X(TinfPercursoCollection) \
  X(TPassCollection) \
  X(TObsContCollection) \
  X(TCompCollection) \
  X(TInfQCollection) \
  X(TLacreCollection) \
  X(TinfUnidCargaCollection) \
  X(TinfUnidTranspCollection) \
  X(TInfNFCollection) \
  X(TInfNFeCollection) \
  X(TInfOutrosCollection) \
  X(TInfDCeCollection) \
  X(TIdDocAntPapCollection) \
  X(TIdDocAntEleCollection) \
  X(TIdDocAntCollection) \
  X(TEmiDocAntCollection) \
  X(TSegCollection) \
  X(TOccCollection) \
  X(TValePedCollection) \
  X(TVeicCollection) \
  X(TMotoCollection) \
  X(TpInfManuCollection) \
  X(TPeriCollection) \
  X(TBalsaCollection) \
  X(TInfNFAquavCollection) \
  X(TInfNFeAquavCollection) \
  X(TdetContCollection) \
  X(TFerroEnvCollection) \
  X(TDetVagCollection) \
  X(TVeicNovosCollection) \
  X(TDupCollection) \
  X(TInfCTeMultimodalCollection) \
  X(TinfDocRefCollection) \
  X(TinfGTVeCompCollection) \
  X(TinfGTVeCollection) \
  X(TInfCteCompCollection) \
  X(TautXMLCollection) \
  X(TinfEspecieCollection) \
  X(TinfVeiculoCollection) \
  X(TinfNFeTranspParcialCollection) \
  X(TinfDocAntCollection) \
  X(TdetCollection) \
  X(TpgtoCollection)

}  // namespace cte::teste
