// The document tree: initial values of every group, independence of groups
// that share a class, and a tree filled at every depth that is freed clean (run
// under AddressSanitizer to see leaks and double frees).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "VerificaNovo.h"
#include "cte/model/TCTe.h"

namespace cte {
namespace {

// Builds T by default initialisation in memory filled with a non-zero pattern,
// as the heap would hand it over: any field without an initial value keeps the
// pattern and fails the check.
template <class T>
void VerificaConstruidoEmMemoriaSuja(const char* nome) {
  // The extra alignof(T) bytes leave room to move the start up to an aligned address and still fit
  // the whole object.
  auto memoria = std::make_unique<std::byte[]>(sizeof(T) + alignof(T));
  void* p = memoria.get();
  std::size_t espaco = sizeof(T) + alignof(T);
  // Moves `p` forward to the alignment of T, or gives null if the object would no longer fit.
  p = std::align(alignof(T), sizeof(T), p, espaco);
  ASSERT_NE(p, nullptr);
  // make_unique has zeroed the buffer, and zeros would hide a forgotten field whose right initial
  // value is zero; hence the pattern.
  std::memset(p, 0xA5, sizeof(T));
  // No parentheses after T: writing `T()` could zero the members first and let a field without an
  // initial value pass.
  T* objeto = new (p) T;
  teste::VerificaNovo(*objeto, nome);
  // Placement new leaves destruction to the caller. The buffer frees bare bytes, so without this
  // call the strings and lists inside T would leak.
  objeto->~T();
}

TEST(ArvoreCTe, CadaGrupoNasceComValoresIniciais) {
// The group list applies this macro to the classes it names; #T turns the class name into the
// label shown on failure.
#define FX_VERIFICA(T) VerificaConstruidoEmMemoriaSuja<T>(#T);
  FX_CTE_GRUPOS(FX_VERIFICA)
#undef FX_VERIFICA
}

TEST(ArvoreCTe, ValoresIniciaisQueOsLeitoresEsperam) {
  auto cte = std::make_unique<TCTe>();
  const TCTe& t = *cte;
  // Held as int so that fields of many different enum types fit one table; they convert without a
  // cast.
  struct Caso {
    const char* campo;
    int obtido;
    int esperado;
  };
  const Caso casos[] = {
      {"ide.indGlobalizado", t.ide.indGlobalizado, dfe::tiNao},
      {"infCTeNorm.infCteSub.indAlteraToma", t.infCTeNorm.infCteSub.indAlteraToma, dfe::tiNao},
      {"infCteSub.indAlteraToma", t.infCteSub.indAlteraToma, dfe::tiNao},
      {"ide.tpAmb", t.ide.tpAmb, dfe::taProducao},
      {"ide.tpEmis", t.ide.tpEmis, dfe::teNormal},
      {"ide.tpCTe", t.ide.tpCTe, tcNormal},
      {"ide.tpServ", t.ide.tpServ, tsNormal},
      {"ide.modal", t.ide.modal, dfe::mdRodoviario},
      {"ide.forPag", t.ide.forPag, fpPago},
      {"ide.retira", t.ide.retira, rtSim},
      {"ide.indIEToma", t.ide.indIEToma, dfe::inContribuinte},
      {"ide.toma03.Toma", t.ide.toma03.Toma, tmRemetente},
      {"ide.modelo", t.ide.modelo, 0},
      {"compl_.Entrega.TipoData", t.compl_.Entrega.TipoData, tdSemData},
      {"compl_.Entrega.TipoHora", t.compl_.Entrega.TipoHora, thSemHorario},
      {"emit.CRT", t.emit.CRT, crtNenhum},
      {"toma.Toma", t.toma.Toma, tmRemetente},
      {"toma.indIEToma", t.toma.indIEToma, dfe::inContribuinte},
      {"imp.ICMS.SituTrib", t.imp.ICMS.SituTrib, dfe::cstVazio},
      {"imp.ICMS.ICMS45.CST", t.imp.ICMS.ICMS45.CST, dfe::cstVazio},
      {"imp.ICMS.ICMSSN.indSN", t.imp.ICMS.ICMSSN.indSN, 0},
      {"imp.IBSCBS.CST", t.imp.IBSCBS.CST, dfe::cstNenhum},
      {"imp.IBSCBS.indDoacao", t.imp.IBSCBS.indDoacao, dfe::tieNenhum},
      {"gTribRegular.CSTReg", t.imp.IBSCBS.gIBSCBS.gTribRegular.CSTReg, dfe::cstNenhum},
      {"gALCZFMCBS.tpALCZFMCBS", t.imp.IBSCBS.gIBSCBS.gCBS.gALCZFMCBS.tpALCZFMCBS,
       dfe::tpALCZFMCBSnOpInd},
      {"infCTeNorm.rodo.lota", t.infCTeNorm.rodo.lota, ltNao},
      {"infCTeNorm.aquav.direc", t.infCTeNorm.aquav.direc, drNorte},
      {"infCTeNorm.aquav.tpNav", t.infCTeNorm.aquav.tpNav, dfe::tnInterior},
      {"infCTeNorm.ferrov.tpTraf", t.infCTeNorm.ferrov.tpTraf, ttProprio},
      {"infCTeNorm.duto.classDuto", t.infCTeNorm.duto.classDuto, tcdNenhum},
      {"infCTeNorm.duto.tpContratacao", t.infCTeNorm.duto.tpContratacao, tcNenhum},
      {"procCTe.tpAmb", t.procCTe.tpAmb, dfe::taProducao},
  };
  // EXPECT lets the loop go on, so one run reports all the wrong fields, named by their path.
  for (const auto& c : casos) EXPECT_EQ(c.obtido, c.esperado) << c.campo;
  // A double and a string do not fit the int table, so they are checked on their own.
  EXPECT_EQ(t.infCTe.versao, 0.0);
  EXPECT_TRUE(t.imp.IBSCBS.cClassTrib.empty());
}

TEST(ArvoreCTe, ValoresIniciaisDeItensNovos) {
  TCTe t;
  struct Caso {
    const char* item;
    int obtido;
    int esperado;
  };
  // These groups exist only as list items, so each row adds one with New() and reads the field
  // from the reference it returns. Nested items need their parents created first, as in the chain
  // emiDocAnt, idDocAnt, idDocAntPap.
  const Caso casos[] = {
      {"TInfNFCollectionItem.modelo", t.infCTeNorm.infDoc.infNF.New().modelo, moNF011AAvulsa},
      {"TIdDocAntPapCollectionItem.tpDoc",
       t.infCTeNorm.docAnt.emiDocAnt.New().idDocAnt.New().idDocAntPap.New().tpDoc, daCTRC},
      {"TSegCollectionItem.respSeg", t.infCTeNorm.seg.New().respSeg, rsRemetente},
      {"TinfDocAntCollectionItem.tpPrest", t.det.New().infdocAnt.New().tpPrest, tpTotal},
      {"TinfEspecieCollectionItem.tpEspecie", t.detGTV.infEspecie.New().tpEspecie, teNumerario},
      {"TinfEspecieCollectionItem.tpNumerario", t.detGTV.infEspecie.New().tpNumerario, tnNacional},
      {"TinfGTVeCompCollectionItem.tpComp", t.infCTeNorm.infGTVe.New().Comp.New().tpComp,
       tcCustodia},
  };
  for (const auto& c : casos) EXPECT_EQ(c.obtido, c.esperado) << c.item;
}

TEST(ArvoreCTe, GruposDaMesmaClasseSaoIndependentes) {
  TCTe t;
  // The same class hangs at the root and under infCTeNorm. Writing at the root must not show below
  // it, and `proPred` repeats the test in the other direction.
  t.infCarga.vCarga = vx::Currency::FromRaw(10);
  t.infCarga.infQ.New();
  EXPECT_EQ(t.infCTeNorm.infCarga.vCarga.Raw(), 0);
  EXPECT_EQ(t.infCTeNorm.infCarga.infQ.Count(), 0);
  t.infCTeNorm.infCarga.proPred = "soja";
  EXPECT_TRUE(t.infCarga.proPred.empty());

  // Origin, destination and the issuer's address all carry an xLgr; just one is filled.
  t.origem.xLgr = "Rua A";
  EXPECT_TRUE(t.destino.xLgr.empty());
  EXPECT_TRUE(t.emit.enderEmit.xLgr.empty());

  t.compl_.ObsCont.New().xCampo = "campo";
  EXPECT_EQ(t.compl_.ObsCont.Count(), 1);
  EXPECT_EQ(t.compl_.ObsFisco.Count(), 0);

  // There are two `peri` lists, one inside the air group and one directly under infCTeNorm.
  t.infCTeNorm.aereo.peri.New();
  EXPECT_EQ(t.infCTeNorm.peri.Count(), 0);

  t.infCteSub.indAlteraToma = dfe::tiSim;
  EXPECT_EQ(t.infCTeNorm.infCteSub.indAlteraToma, dfe::tiNao);
  // The road group under infModal is separate from the one under infCTeNorm.
  t.infModal.rodo.RNTRC = "12345678";
  EXPECT_TRUE(t.infCTeNorm.rodo.RNTRC.empty());

  auto& g = t.imp.IBSCBS.gIBSCBS;
  // The state, municipal and CBS parts each hold their own gRed, so a reduction of 20 on the state
  // part leaves the other two at zero.
  g.gIBSUF.gRed.pRedAliq = 20.0;
  EXPECT_EQ(g.gIBSMun.gRed.pRedAliq, 0.0);
  EXPECT_EQ(g.gCBS.gRed.pRedAliq, 0.0);

  // Each tax situation keeps its own base: the 100.00 written to ICMS20 must not appear in ICMS00,
  // whatever SituTrib selects.
  t.imp.ICMS.SituTrib = dfe::cst20;
  t.imp.ICMS.ICMS20.vBC = vx::Currency::FromDouble(100.0);
  EXPECT_EQ(t.imp.ICMS.ICMS00.vBC.Raw(), 0);
}

TEST(ArvoreCTe, ValoresMonetariosEDecimais) {
  TCTe t;
  t.vPrest.vTPrest = vx::Currency::FromDouble(12.34);
  // Currency counts ten-thousandths: 12.34 is held as 123400, and the FromRaw(10) used elsewhere
  // is 0.0010.
  EXPECT_EQ(t.vPrest.vTPrest.Raw(), 123400);
  // These two are plain doubles. Exact comparison holds although 0.1 has no exact binary form,
  // because both sides come from the same literal; a pass through float or a rounding setter would
  // break it.
  t.imp.ICMS.ICMS20.vICMSDeson = 12.34;
  t.imp.vTotDFe = 0.1;
  EXPECT_EQ(t.imp.ICMS.ICMS20.vICMSDeson, 12.34);
  EXPECT_EQ(t.imp.vTotDFe, 0.1);
}

TEST(ArvoreCTe, ItensNovosTrazemSuasSubListasVazias) {
  TCTe t;
  auto& nfe = t.infCTeNorm.infDoc.infNFe.New();
  EXPECT_EQ(nfe.infUnidTransp.Count(), 0);
  EXPECT_EQ(nfe.infUnidCarga.Count(), 0);
  // A sub-list's new item must in turn start with empty lists of its own, so the check goes one
  // level deeper.
  auto& transp = nfe.infUnidTransp.New();
  EXPECT_EQ(transp.lacUnidTransp.Count(), 0);
  EXPECT_EQ(transp.infUnidCarga.Count(), 0);

  auto& det = t.det.New();
  EXPECT_EQ(det.Comp.Count(), 0);
  EXPECT_EQ(det.infNFe.Count(), 0);
  EXPECT_EQ(det.infdocAnt.Count(), 0);
  // The item is created within the expression and its list read at once.
  EXPECT_EQ(det.infdocAnt.New().infNFeTranspParcial.Count(), 0);

  auto& cont = t.infCTeNorm.aquav.detCont.New();
  EXPECT_EQ(cont.Lacre.Count(), 0);
  EXPECT_EQ(cont.infDoc.infNF.Count(), 0);
  EXPECT_EQ(cont.infDoc.infNFe.Count(), 0);

  auto& veic = t.infCTeNorm.rodo.veic.New();
  veic.Prop.xNome = "Proprietario";
  // Reading the name back through GetItem(0) shows that New() returns the stored item and not a
  // copy.
  EXPECT_EQ(t.infCTeNorm.rodo.veic.GetItem(0).Prop.xNome, "Proprietario");
}

// Fills one tree with items at every depth, each with sub-lists of its own.
void PreencheTudo(TCTe& t) {
  // Three rounds give the top-level lists filled here three items each. Where an item is fetched
  // by index `i`, that is the one added in the same round.
  for (int i = 0; i < 3; ++i) {
    // This list and `pass` below are filled through Add(), the others through New().
    t.ide.infPercurso.Add().UFPer = "PR";
    t.ide.gCompraGov.refDFe.New().refDFeAnt = std::string(44, '1');
    t.compl_.fluxo.pass.Add().xPass = "X";
    t.compl_.ObsCont.New().xTexto = "obs";
    t.compl_.ObsFisco.New().xTexto = "fisco";
    t.vPrest.Comp.New().vComp = vx::Currency::FromRaw(i);
    t.infCteComp10.New().chCTe = "chave";
    t.autXML.New().CNPJCPF = "12345678000195";
    t.pgtoVinc.pgto.New().nPag = i;
    // A single field, overwritten each round. At 2000 characters the text is too long to sit
    // inside the string object, so it owns heap memory that must be freed.
    t.signature.X509Certificate = std::string(2000, 'M');
    t.procCTe.Gerador->ListaDeAlertas.push_back("alerta");

    auto& norm = t.infCTeNorm;
    norm.infCarga.infQ.New().qCarga = vx::Currency::FromRaw(5);
    // Building this list of pointers already adds one NF, one NFe and one other document, before
    // the loop body runs. The three then get the same branch: a transport unit with seal "L1" and,
    // inside it, a cargo unit with seal "L2".
    for (auto* unidades : {&norm.infDoc.infNF.New().infUnidTransp,
                           &norm.infDoc.infNFe.New().infUnidTransp,
                           &norm.infDoc.infOutros.New().infUnidTransp}) {
      auto& transp = unidades->New();
      transp.lacUnidTransp.New().nLacre = "L1";
      transp.infUnidCarga.New().lacUnidCarga.New().nLacre = "L2";
    }
    // Index `i` is valid because the loop above has just added this round's NF. The unit goes
    // directly under the NF, beside the ones inside its transport unit.
    norm.infDoc.infNF.GetItem(i).infUnidCarga.New().lacUnidCarga.New();
    norm.infDoc.infDCe.New().chave = "dce";
    // Kept by reference so that the paper and the electronic documents land under the same parent.
    auto& doc = norm.docAnt.emiDocAnt.New().idDocAnt.New();
    doc.idDocAntPap.New().nDoc = "1";
    doc.idDocAntEle.New().chCTe = "2";
    norm.seg.New().xSeg = "seguradora";
    norm.rodo.occ.New().emiOcc.CNPJ = "1";
    norm.rodo.valePed.New();
    norm.rodo.veic.New().Prop.RNTRC = "1";
    norm.rodo.lacRodo.New();
    norm.rodo.moto.New().CPF = "1";
    norm.aereo.natCarga.cinfManu.New().nInfManu = imOUTRO;
    norm.aereo.peri.New().nONU = "1203";
    norm.aquav.balsa.New();
    // Kept by reference, so the seal and both kinds of document go into one container.
    auto& cont = norm.aquav.detCont.New();
    cont.Lacre.New();
    cont.infDoc.infNF.New();
    cont.infDoc.infNFe.New();
    norm.ferrov.ferroEnv.New().enderFerro.xMun = "Curitiba";
    norm.ferrov.detVag.New();
    norm.peri.New();
    norm.veicNovos.New();
    norm.cobr.dup.New();
    norm.infServVinc.infCTeMultimodal.New();
    norm.infDocRef.New();
    norm.infGTVe.New().Comp.New().vComp = vx::Currency::FromRaw(7);

    // From here on the groups outside infCTeNorm are filled, among them second instances of
    // classes used above.
    t.infCarga.infQ.New();
    auto& det = t.det.New();
    det.Comp.New();
    det.infNFe.New().infUnidCarga.New().lacUnidCarga.New();
    det.infdocAnt.New().infNFeTranspParcial.New().chNFe = "nfe";
    t.infModal.rodo.veic.New();
    t.infModal.aereo.peri.New();
    t.infModal.aquav.detCont.New().infDoc.infNFe.New();
    t.cobr.dup.New();
    t.detGTV.infEspecie.New();
    t.detGTV.infVeiculo.New();
  }
}

TEST(ArvoreCTe, ArvorePreenchidaEmTodaProfundidadeLiberaTudo) {
  auto t = std::make_unique<TCTe>();
  PreencheTudo(*t);
  // One `det` item per round, so three.
  EXPECT_EQ(t->det.Count(), 3);
  // The last NF has one cargo unit of its own; the one inside its transport unit is not counted.
  EXPECT_EQ(t->infCTeNorm.infDoc.infNF.GetItem(2).infUnidCarga.Count(), 1);
  // Follows the second NFe to its transport unit, cargo unit and seal, which the unit loop filled
  // with "L2".
  EXPECT_EQ(t->infCTeNorm.infDoc.infNFe.GetItem(1).infUnidTransp.GetItem(0).infUnidCarga.GetItem(0)
                .lacUnidCarga.GetItem(0).nLacre,
            "L2");
  // Clearing a list with deep items frees them; the tree goes on working.
  t->infCTeNorm.infDoc.infNFe.Clear();
  EXPECT_EQ(t->infCTeNorm.infDoc.infNFe.Count(), 0);
  t->det.Clear();
  // A cleared list accepts new items and counts from zero again, hence the 1 below, not 4.
  t->det.New().infdocAnt.New().infNFeTranspParcial.New();
  EXPECT_EQ(t->det.Count(), 1);
  t.reset();  // the sanitizer build reports anything left behind
}

}  // namespace
}  // namespace cte
