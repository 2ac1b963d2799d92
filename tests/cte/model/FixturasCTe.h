/*
 * Builds CT-e trees in layers: a base filler sets the identification, issuer, values and tax,
 * smaller helpers add parties and cargo, and one function per kind puts its own content on top.
 * The order matters, because a later assignment replaces a plain field while New() appends to a
 * list. Each filler therefore expects a fresh TCTe and runs its base first; filling the same tree
 * twice would double its list items. The table at the end pairs each filler with a name and its
 * schemas, and a test walks it, filling a tree, writing it and validating the result.
 */
#pragma once
// Document trees filled in code, one per kind of document and modal, shared by
// the writer tests and the writing benchmark. Every value is fixed (numeric
// code, dates), so a tree always gives the same access key and the same text.
#include <string>
#include <vector>

#include "cte/model/TCTe.h"
#include "dfe/core/ChaveAcesso.h"

namespace cte::fixturas {

using vx::Currency;
using vx::TDateTime;

inline Currency Moeda(double v) { return Currency::FromDouble(v); }

// PreencherComum and Chave both take this moment, so the keys of referenced documents carry the
// same year and month, 2503, as the document that names them.
inline TDateTime Emissao() { return TDateTime::Encode(2025, 3, 1, 10, 20, 30); }

// A valid key of another document of the same issuer (model, number).
inline std::string Chave(int modelo, int numero) {
  // The number goes in twice, as itself and inside the numeric code, so different numbers give
  // different keys. Chave(55, 4321) passes the code 10004321, which stays at eight digits as long
  // as the number is below 90000000.
  return dfe::MontarChaveAcesso(35, Emissao(), "11222333000181", 1, numero, 1, 10000000 + numero, modelo);
}

// CEP is an int, so a São Paulo code such as 01311000 is passed as 1311000 and its leading zero
// has to come back when the text is written. Don't type that zero here: C++ would read the literal
// as octal, a different number or a compile error.
inline void Endereco(TEndereco& e, const std::string& xLgr, int cMun, const std::string& xMun, const std::string& UF,
                     int CEP) {
  e.xLgr = xLgr;
  // Number, district and country are the same for every address built here; a caller that needs
  // others must overwrite them after the call.
  e.nro = "100";
  e.xBairro = "CENTRO";
  e.cMun = cMun;
  e.xMun = xMun;
  e.UF = UF;
  e.CEP = CEP;
  e.cPais = 1058;
  e.xPais = "BRASIL";
}

// Identification, issuer, value and ICMS 00 shared by every kind; the caller
// sets the model and kind.
inline void PreencherComum(TCTe& c, int modelo) {
  c.infCTe.versao = 4;
  TIde& ide = c.ide;
  ide.cUF = 35;
  ide.cCT = 12345678;
  ide.CFOP = 5353;
  ide.natOp = "PRESTACAO DE SERVICO DE TRANSPORTE";
  // The model alone doesn't settle the kind: 57 serves the normal, complementary, substitute and
  // simplified documents, which differ by tpCTe. The tcNormal below is only a starting value for
  // those.
  ide.modelo = modelo;
  ide.serie = 1;
  ide.nCT = 1234;
  ide.dhEmi = Emissao();
  ide.tpImp = dfe::tiRetrato;
  ide.tpEmis = dfe::teNormal;
  ide.tpAmb = dfe::taProducao;
  ide.tpCTe = tcNormal;
  ide.procEmi = dfe::peAplicativoContribuinte;
  ide.verProc = "FretixCTe 1.0";
  ide.cMunEnv = 3550308;
  ide.xMunEnv = "SAO PAULO";
  ide.UFEnv = "SP";
  // Road is the default modal. The air, water, rail, pipeline and multimodal fillers replace it
  // after this call and fill the matching group; the two must change together.
  ide.modal = dfe::mdRodoviario;
  ide.tpServ = tsNormal;
  ide.cMunIni = 3550308;
  ide.xMunIni = "SAO PAULO";
  ide.UFIni = "SP";
  ide.cMunFim = 3304557;
  ide.xMunFim = "RIO DE JANEIRO";
  ide.UFFim = "RJ";
  ide.retira = rtNao;
  ide.indIEToma = dfe::inContribuinte;
  // The sender is the default taker. ContingenciaFSDA and GTVeTerceiro fill toma4 without
  // resetting this, so their trees hold both groups.
  ide.toma03.Toma = tmRemetente;

  // Both kinds are set to not informed here; ContingenciaFSDA is the filler that turns them on and
  // gives a date and a time.
  c.compl_.Entrega.TipoData = tdNaoInformado;
  c.compl_.Entrega.TipoHora = thNaoInformado;
  c.compl_.xObs = "Entrega em horario comercial";

  TEmit& e = c.emit;
  e.CNPJ = "11222333000181";
  // The dots here and the punctuation in the phone below are not valid in the schemas, which take
  // digits only, so these values also exercise the writer's clean-up. Plain digits would lose that
  // coverage.
  e.IE = "110.042.490.114";
  e.xNome = "TRANSPORTES FRETIX LTDA";
  e.xFant = "FRETIX";
  e.enderEmit.xLgr = "RUA DAS CARGAS";
  e.enderEmit.nro = "500";
  e.enderEmit.xBairro = "BRAS";
  e.enderEmit.cMun = 3550308;
  e.enderEmit.xMun = "SAO PAULO";
  e.enderEmit.CEP = 3012000;
  e.enderEmit.UF = "SP";
  e.enderEmit.fone = "(11) 3333-4444";
  e.CRT = crtRegimeNormal;

  // The components must add up to the total: 1200 of freight and 300 of toll make 1500. A filler
  // that changes the total has to replace the components as well, as Complemento does.
  c.vPrest.vTPrest = Moeda(1500);
  c.vPrest.vRec = Moeda(1500);
  auto& frete = c.vPrest.Comp.New();
  frete.xNome = "FRETE PESO";
  frete.vComp = Moeda(1200);
  auto& pedagio = c.vPrest.Comp.New();
  pedagio.xNome = "PEDAGIO";
  pedagio.vComp = Moeda(300);

  // The situation is stated twice, as the selector and inside the group. The amounts agree: 12
  // percent of 1500 is 180.
  c.imp.ICMS.SituTrib = dfe::cst00;
  c.imp.ICMS.ICMS00.CST = dfe::cst00;
  c.imp.ICMS.ICMS00.vBC = Moeda(1500);
  c.imp.ICMS.ICMS00.pICMS = Moeda(12);
  c.imp.ICMS.ICMS00.vICMS = Moeda(180);

  c.infRespTec.CNPJ = "45997418000153";
  c.infRespTec.xContato = "SUPORTE FRETIX";
  c.infRespTec.email = "suporte@fretix.example";
  c.infRespTec.fone = "1140028922";
}

inline void Partes(TCTe& c) {
  // The sender has a punctuated CNPJ and the recipient further down a punctuated CPF, both in the
  // same CNPJCPF field, so the two lengths, 14 and 11 digits, must be told apart after the
  // punctuation is dropped.
  c.rem.CNPJCPF = "33.000.167/0001-01";
  c.rem.IE = "ISENTO";
  c.rem.xNome = "INDUSTRIA REMETENTE SA";
  c.rem.xFant = "REMETENTE";
  c.rem.fone = "(11) 2222-1111";
  Endereco(c.rem.enderReme, "AV INDUSTRIAL", 3550308, "SAO PAULO", "SP", 4571000);
  c.rem.email = "fiscal@remetente.example";
  c.dest.CNPJCPF = "111.444.777-35";
  c.dest.xNome = "JOSE DA SILVA";
  Endereco(c.dest.enderDest, "RUA DO PORTO", 3304557, "RIO DE JANEIRO", "RJ", 20081000);
}

inline void Carga(TInfCarga& carga) {
  carga.vCarga = Moeda(25000.5);
  carga.proPred = "PECAS AUTOMOTIVAS";
  // Appends a measure rather than replacing one. Simplificado relies on it being the first item
  // when it rewrites tpMed through infQ[0].
  auto& q = carga.infQ.New();
  q.cUnid = dfe::uKG;
  q.tpMed = "PESO BRUTO";
  q.qCarga = Moeda(1250.75);
}

// Normal content of a CT-e of model 57 without the modal group.
inline void ConteudoNormal(TCTe& c) {
  Carga(c.infCTeNorm.infCarga);
  auto& nfe = c.infCTeNorm.infDoc.infNFe.New();
  // The key carries the NFe prefix of an Id attribute here, while Aquaviario gives the same key
  // bare, so both forms reach the writer.
  nfe.chave = "NFe" + Chave(55, 4321);
  auto& unid = nfe.infUnidTransp.New();
  unid.tpUnidTransp = dfe::utRodoTracao;
  unid.idUnidTransp = "ABC1D23";
  unid.lacUnidTransp.New().nLacre = "L-0001";
  unid.qtdRat = 1.5;
}

inline void Rodoviario(TCTe& c) {
  PreencherComum(c, 57);
  Partes(c);
  ConteudoNormal(c);
  // The hyphen is extra: Simplificado gives the same registration as 12345678, so the two trees
  // cover both spellings.
  c.infCTeNorm.rodo.RNTRC = "1234-5678";
  auto& occ = c.infCTeNorm.rodo.occ.New();
  occ.serie = "1";
  occ.nOcc = 77;
  occ.dEmi = TDateTime::Encode(2025, 2, 28);
  occ.emiOcc.CNPJ = "33000167000101";
  occ.emiOcc.IE = "123456789";
  occ.emiOcc.UF = "SP";
  auto& dup = c.infCTeNorm.cobr.dup.New();
  dup.nDup = "001";
  dup.dVenc = TDateTime::Encode(2025, 3, 31);
  dup.vDup = Moeda(1500);
  c.infCTeNorm.cobr.fat.nFat = "FAT-1234";
  c.infCTeNorm.cobr.fat.vOrig = Moeda(1500);
  c.infCTeNorm.cobr.fat.vLiq = Moeda(1500);
  // Two readers of the XML, one CNPJ in plain digits and one CPF with punctuation, so the list
  // covers both kinds of identification.
  c.autXML.New().CNPJCPF = "07658708000183";
  c.autXML.New().CNPJCPF = "111.444.777-35";
}

inline void RodoviarioIBSCBS(TCTe& c) {
  Rodoviario(c);
  TIBSCBS& t = c.imp.IBSCBS;
  t.CST = dfe::cst000;
  t.cClassTrib = "000001";
  // The amounts use the full rates: 0.1 percent of 1500 is 1.5 of IBS and 0.9 percent is 13.5 of
  // CBS. With the base they give the 1515 of vTotDFe. The deferral, refund and reduction groups
  // below don't enter these totals.
  t.gIBSCBS.vBC = 1500;
  t.gIBSCBS.gIBSUF.pIBS = 0.1;
  t.gIBSCBS.gIBSUF.vIBS = 1.5;
  t.gIBSCBS.gIBSMun.pIBS = 0;
  t.gIBSCBS.gIBSMun.vIBS = 0;
  t.gIBSCBS.vIBS = 1.5;
  t.gIBSCBS.gCBS.pCBS = 0.9;
  t.gIBSCBS.gCBS.vCBS = 13.5;
  // Brace lists fill members by position, so they depend on the order in the model. Here 50
  // percent of the 1.5 of IBS gives 0.75; in the CBS reduction, 10 percent off 0.9 gives 0.81.
  t.gIBSCBS.gIBSUF.gDif = {50, 0.75};
  t.gIBSCBS.gIBSMun.gDevTrib = {0.1, 0};
  t.gIBSCBS.gCBS.gRed = {10, 0.81};
  t.gIBSCBS.gTribRegular = {dfe::cst000, "000001", 0.1, 1.5, 0, 0, 0.9, 13.5};
  t.gEstornoCred = {0.5, 1.25};
  c.imp.vTotDFe = 1515;
}

inline void Homologacao(TCTe& c) {
  Rodoviario(c);
  c.ide.tpAmb = dfe::taHomologacao;
  c.exped.CNPJCPF = "07658708000183";
  c.exped.xNome = "EXPEDIDORA LTDA";
  Endereco(c.exped.enderExped, "RUA DO EXPEDIDOR", 3550308, "SAO PAULO", "SP", 1001000);
  c.receb.CNPJCPF = "60000000000113";
  c.receb.xNome = "RECEBEDORA LTDA";
  Endereco(c.receb.enderReceb, "RUA DO RECEBEDOR", 3304557, "RIO DE JANEIRO", "RJ", 20010000);
  // A taker that doesn't contribute ICMS goes with the destination-state group that follows. Its
  // value is the rate difference on the base: 20 less 12 is 8 percent, and 8 percent of 1500 is
  // 120.
  c.ide.indIEToma = dfe::inNaoContribuinte;
  c.imp.ICMSUFFim.vBCUFFim = Moeda(1500);
  c.imp.ICMSUFFim.pICMSUFFim = Moeda(20);
  c.imp.ICMSUFFim.pICMSInter = Moeda(12);
  c.imp.ICMSUFFim.vICMSUFFim = Moeda(120);
  c.imp.vTotTrib = Moeda(300);
  c.imp.infAdFisco = "ICMS DIFAL RECOLHIDO";
  auto& v = c.infCTeNorm.veicNovos.New();
  v.chassi = "9BWZZZ377VT004251";
  v.cCor = "01";
  v.xCor = "BRANCO";
  v.cMod = "123456";
  v.vUnit = Moeda(80000);
  v.vFrete = Moeda(500);
  // The flag and the infGlobalizado text below belong together; change or remove both.
  c.ide.indGlobalizado = dfe::tiSim;
  c.infCTeNorm.infGlobalizado.xObs = "Procedimento efetuado conforme Resolucao";
}

inline void ContingenciaFSDA(TCTe& c) {
  Rodoviario(c);
  c.ide.tpEmis = dfe::teFSDA;
  // Contingency starts at 09:00, before the issue time of 10:20:30 in Emissao(). The start and the
  // reason accompany the emission type set above.
  c.ide.dhCont = TDateTime::Encode(2025, 3, 1, 9, 0, 0);
  c.ide.xJust = "SEFAZ FORA DO AR DESDE AS NOVE HORAS";
  // Taker that is another party, and a full complement group.
  TToma4& t = c.ide.toma4;
  t.toma = tmOutros;
  t.CNPJCPF = "60000000000113";
  t.IE = "ISENTO";
  t.xNome = "TOMADORA TERCEIRA LTDA";
  t.xFant = "TERCEIRA";
  t.fone = "2133334444";
  Endereco(t.enderToma, "RUA DO TOMADOR", 3304557, "RIO DE JANEIRO", "RJ", 20020000);
  t.email = "fiscal@terceira.example";
  TCompl& k = c.compl_;
  k.xCaracAd = "URGENTE";
  k.xCaracSer = "ENTREGA EXPRESSA";
  k.xEmi = "OPERADOR 1";
  k.fluxo.xOrig = "SPO";
  k.fluxo.pass.New().xPass = "RES";
  k.fluxo.xDest = "RIO";
  k.fluxo.xRota = "R1";
  // The kind of date is held both in Entrega and in comData, and the kind of time likewise in
  // comHora, so each is set twice and must match. The time is built from EncodeTime alone, with no
  // calendar day.
  k.Entrega.TipoData = tdNaData;
  k.Entrega.comData = {tdNaData, TDateTime::Encode(2025, 3, 3)};
  k.Entrega.TipoHora = thNoHorario;
  k.Entrega.comHora = {thNoHorario, TDateTime(vx::TDayCount::EncodeTime(14, 0, 0))};
  k.origCalc = "SAO PAULO";
  k.destCalc = "RIO DE JANEIRO";
  // These lists take a field name and its text by position; swapping the two strings would still
  // compile.
  k.ObsCont.New() = {"PEDIDO", "12345"};
  k.ObsFisco.New() = {"REGIME", "ESPECIAL"};
  c.dest.IE = "123456789";
  c.dest.ISUF = "123456789";
  c.dest.fone = "2122223333";
  c.dest.email = "jose@example.com";
}

inline void RodoviarioOS(TCTe& c) {
  // Unlike the model 57 trees, this one doesn't call Partes or ConteudoNormal: the taker goes in
  // c.toma, and the service description replaces the cargo and its invoices.
  PreencherComum(c, 67);
  c.ide.CFOP = 5357;
  c.ide.tpServ = tsTranspPessoas;
  c.ide.indIEToma = dfe::inContribuinte;
  c.ide.infPercurso.New().UFPer = "MG";
  c.toma.CNPJCPF = "33000167000101";
  c.toma.IE = "123456789";
  c.toma.xNome = "EMPRESA TOMADORA SA";
  Endereco(c.toma.enderToma, "AV PAULISTA", 3550308, "SAO PAULO", "SP", 1311000);
  c.imp.infTribFed.vINSS = Moeda(15);
  c.infCTeNorm.infServico.xDescServ = "FRETAMENTO DE ONIBUS";
  c.infCTeNorm.infServico.qCarga = Moeda(40);
  auto& seg = c.infCTeNorm.seg.New();
  seg.respSeg = rsEmitenteCTe;
  seg.xSeg = "SEGURADORA EXEMPLO";
  seg.nApol = "APOL-99";
  c.infCTeNorm.rodoOS.TAF = "123456789012";
  c.infCTeNorm.rodoOS.veic.placa = "ABC1D23";
  c.infCTeNorm.rodoOS.veic.UF = "SP";
  c.infCTeNorm.rodoOS.infFretamento.tpFretamento = tfEventual;
  c.infCTeNorm.rodoOS.infFretamento.dhViagem = TDateTime::Encode(2025, 3, 5, 7, 30, 0);
  // The receiver's CNPJ is punctuated, while CNPJBasePSP holds only the eight-digit root of a
  // CNPJ.
  auto& pg = c.pgtoVinc.pgto.New();
  pg.nPag = 1;
  pg.idTransacao = "TX-0001";
  pg.tpMeioPgto = "17";
  pg.CNPJReceb = "07.658.708/0001-83";
  pg.CNPJBasePSP = "60000000";
  auto& ref = c.infCTeNorm.infDocRef.New();
  ref.nDoc = "1234";
  ref.serie = "1";
  ref.dEmi = TDateTime::Encode(2025, 2, 27);
  ref.vDoc = Moeda(100);
}

// A CT-e OS to a government body under the reform taxes: reduced rates,
// government purchase values and the CBS zero-rate group.
inline void RodoviarioOSCompraGov(TCTe& c) {
  RodoviarioOS(c);
  c.ide.gCompraGov.tpEnteGov = dfe::tcgMunicipios;
  // The 20 percent cut drives the numbers below. IBS falls from 0.1 to 0.08 percent, which on 1500
  // is 1.2; CBS falls from 0.9 to 0.72 percent, which is 10.8. With the base they make the 1512 of
  // vTotDFe.
  c.ide.gCompraGov.pRedutor = 20;
  c.ide.gCompraGov.tpOperGov = dfe::togFornecimento;
  TIBSCBS& t = c.imp.IBSCBS;
  t.CST = dfe::cst222;
  t.cClassTrib = "222001";
  t.gIBSCBS.vBC = 1500;
  // By position: the rate, two groups left empty, the reduction with its effective rate of 0.08,
  // and the value. The reduction's own percentage is 0 because the cut comes from pRedutor.
  t.gIBSCBS.gIBSUF = {0.1, {}, {}, {0, 0.08}, 1.2};
  t.gIBSCBS.gIBSMun = {0, {}, {}, {}, 0};
  t.gIBSCBS.vIBS = 1.2;
  t.gIBSCBS.gCBS.pCBS = 0.9;
  t.gIBSCBS.gCBS.gRed = {0, 0.72};
  t.gIBSCBS.gCBS.vCBS = 10.8;
  t.gIBSCBS.gCBS.gALCZFMCBS = {"12345678", 0.9, dfe::tpALCZFMCBSOpInd, 13.5};
  // The purchase group keeps the rates before the cut, so its values are 1.5 and 13.5, not the
  // reduced 1.2 and 10.8.
  t.gIBSCBS.gTribCompraGov = {0.1, 1.5, 0, 0, 0.9, 13.5};
  c.imp.vTotDFe = 1512;
}

inline void Complemento(TCTe& c) {
  PreencherComum(c, 57);
  Partes(c);
  c.ide.tpCTe = tcComplemento;
  // Drops the 1200 and 300 added by PreencherComum. Left in, they would stand beside the new
  // component of 100 and no longer match the total of 100.
  c.vPrest.Comp.Clear();
  c.vPrest.vTPrest = Moeda(100);
  c.vPrest.vRec = Moeda(100);
  c.vPrest.Comp.New() = {"DIFERENCA", Moeda(100)};
  // Only base and value change; the rate of 12 percent stays from PreencherComum, so 100 gives 12.
  c.imp.ICMS.ICMS00.vBC = Moeda(100);
  c.imp.ICMS.ICMS00.vICMS = Moeda(12);
  c.infCteComp10.New().chCTe = "CTe" + Chave(57, 1000);
}

inline void Substituto(TCTe& c) {
  Rodoviario(c);
  // Changes the kind of the complete road tree, then names the replaced CT-e by a key with another
  // number, 1001 against the document's own 1234.
  c.ide.tpCTe = tcSubstituto;
  c.infCTeNorm.infCteSub.chCte = Chave(57, 1001);
  c.infCTeNorm.infCteSub.indAlteraToma = dfe::tiSim;
}

inline void Aereo(TCTe& c) {
  PreencherComum(c, 57);
  Partes(c);
  ConteudoNormal(c);
  c.ide.modal = dfe::mdAereo;
  TAereo& a = c.infCTeNorm.aereo;
  a.nMinu = 123456789;
  a.nOCA = "12345678901";
  a.dPrevAereo = TDateTime::Encode(2025, 3, 3);
  a.natCarga.xDime = "0100X0200X0300";
  a.natCarga.cinfManu.New().nInfManu = imSAC;
  a.tarifa.CL = "G";
  a.tarifa.cTar = "123";
  a.tarifa.vTar = Moeda(850);
  auto& p = a.peri.New();
  p.nONU = "1203";
  p.qTotEmb = "10";
  p.qTotProd = "200";
  p.uniAP = umLitros;
  // Paper invoices instead of NF-e: the layout takes one kind of document.
  c.infCTeNorm.infDoc.infNFe.Clear();
  auto& nf = c.infCTeNorm.infDoc.infNF.New();
  nf.nRoma = "ROM1";
  nf.modelo = moNF011AAvulsa;
  nf.serie = "1";
  nf.nDoc = "00-123";
  nf.dEmi = TDateTime::Encode(2025, 2, 27);
  nf.vBC = Moeda(1000);
  nf.vICMS = Moeda(180);
  nf.vProd = Moeda(1000);
  nf.vNF = Moeda(1000);
  nf.nCFOP = 5102;
  nf.nPeso = Moeda(12.5);
  nf.dPrev = TDateTime::Encode(2025, 3, 3);
  // The air container hangs from the paper invoice, as the road unit hangs from the NF-e in
  // ConteudoNormal, so seals and apportioned quantity are covered in both places.
  auto& uc = nf.infUnidCarga.New();
  uc.tpUnidCarga = dfe::ucULD;
  uc.idUnidCarga = "ULD1";
  uc.lacUnidCarga.New().nLacre = "S1";
  uc.qtdRat = 1;
}

inline void Aquaviario(TCTe& c) {
  PreencherComum(c, 57);
  Partes(c);
  ConteudoNormal(c);
  c.ide.modal = dfe::mdAquaviario;
  TAquav& a = c.infCTeNorm.aquav;
  a.vPrest = Moeda(1500);
  a.vAFRMM = Moeda(375);
  a.xNavio = "NAVIO EXEMPLO";
  a.balsa.New().xBalsa = "BALSA 1";
  a.nViag = "2025";
  a.direc = drSul;
  a.irin = "PP1234";
  auto& cont = a.detCont.New();
  cont.nCont = "MSCU1234567";
  cont.Lacre.New().nLacre = "LAC-1";
  auto& nfe = cont.infDoc.infNFe.New();
  // The same NF-e that ConteudoNormal lists for the whole cargo, named again inside the container;
  // keep the two numbers equal.
  nfe.chave = Chave(55, 4321);
  nfe.unidRat = 2;
  a.tpNav = dfe::tnCabotagem;
}

inline void Ferroviario(TCTe& c) {
  PreencherComum(c, 57);
  Partes(c);
  ConteudoNormal(c);
  c.ide.modal = dfe::mdFerroviario;
  TFerrov& f = c.infCTeNorm.ferrov;
  f.tpTraf = ttMutuo;
  f.trafMut.respFat = tmOrigem;
  f.trafMut.ferrEmi = tmOrigem;
  f.trafMut.vFrete = Moeda(3000);
  auto& env = f.ferroEnv.New();
  env.CNPJ = "60000000000113";
  env.IE = "987654321";
  env.xNome = "FERROVIA PARCEIRA SA";
  env.enderFerro.xLgr = "PATIO FERROVIARIO";
  env.enderFerro.nro = "1";
  env.enderFerro.xBairro = "CENTRO";
  env.enderFerro.cMun = 3304557;
  env.enderFerro.xMun = "RIO DE JANEIRO";
  env.enderFerro.CEP = 20010000;
  env.enderFerro.UF = "RJ";
  f.fluxo = "FLX123";
  // A subcontracted leg needs the earlier carrier's documents, filled next. One idDocAnt entry
  // holds the electronic key and a second one the paper document, so each entry carries a single
  // kind.
  c.ide.tpServ = tsRedespacho;
  auto& emi = c.infCTeNorm.docAnt.emiDocAnt.New();
  emi.CNPJCPF = "07658708000183";
  emi.IE = "123456789";
  emi.UF = "SP";
  emi.xNome = "TRANSPORTADORA ANTERIOR";
  auto& id = emi.idDocAnt.New();
  id.idDocAntEle.New().chCTe = Chave(57, 321);
  auto& pap = emi.idDocAnt.New().idDocAntPap.New();
  pap.tpDoc = daATRE;
  pap.serie = "1";
  pap.nDoc = "555";
  pap.dEmi = TDateTime::Encode(2025, 2, 20);
}

inline void Dutoviario(TCTe& c) {
  PreencherComum(c, 57);
  Partes(c);
  ConteudoNormal(c);
  c.ide.modal = dfe::mdDutoviario;
  TDuto& d = c.infCTeNorm.duto;
  // Four decimals, where the other money values have at most two, so rounding the tariff to cents
  // would show in the text.
  d.vTar = Moeda(1.2345);
  d.dIni = TDateTime::Encode(2025, 3, 1);
  d.dFim = TDateTime::Encode(2025, 3, 31);
  d.classDuto = tcdGasoduto;
  // No contract kind: its codes are being aligned with the schema elsewhere.
  d.tpContratacao = tcNenhum;
  d.codPontoEntrada = "PE01";
  d.codPontoSaida = "PS02";
  d.nContrato = "CT-2025-01";
  // ConteudoNormal has already added an NF-e; it must go before the other kind of document is put
  // in, as in Aereo.
  c.infCTeNorm.infDoc.infNFe.Clear();
  auto& o = c.infCTeNorm.infDoc.infOutros.New();
  o.tpDoc = tdDutoviario;
  o.descOutros = "BOLETIM DE MEDICAO";
  o.nDoc = "BM-77";
  o.dEmi = TDateTime::Encode(2025, 2, 28);
  o.vDocFisc = Moeda(2000);
}

inline void Multimodal(TCTe& c) {
  PreencherComum(c, 57);
  Partes(c);
  ConteudoNormal(c);
  c.ide.modal = dfe::mdMultimodal;
  // The service type changes along with the modal; both name the multimodal kind.
  c.ide.tpServ = tsMultimodal;
  TMultimodal& m = c.infCTeNorm.multimodal;
  m.COTM = "COTM-123456";
  m.indNegociavel = inNegociavel;
  m.xSeg = "SEGURADORA EXEMPLO";
  m.CNPJ = "07658708000183";
  m.nApol = "APOL-1";
  m.nAver = "AVER-1";
}

inline void GTVe(TCTe& c) {
  PreencherComum(c, 64);
  c.ide.CFOP = 5359;
  c.ide.tpCTe = tcGTVe;
  c.ide.tpServ = tsGTV;
  // Departure and arrival both follow the issue time of 10:20:30, in that order.
  c.ide.dhSaidaOrig = TDateTime::Encode(2025, 3, 1, 11, 0, 0);
  c.ide.dhChegadaDest = TDateTime::Encode(2025, 3, 1, 15, 0, 0);
  c.rem.CNPJCPF = "33000167000101";
  c.rem.xNome = "BANCO REMETENTE SA";
  Endereco(c.rem.enderReme, "AV DOS BANCOS", 3550308, "SAO PAULO", "SP", 1310000);
  c.dest.CNPJCPF = "60000000000113";
  c.dest.xNome = "AGENCIA DESTINO";
  Endereco(c.dest.enderDest, "RUA DA AGENCIA", 3550308, "SAO PAULO", "SP", 1415000);
  c.origem.xLgr = "AV DOS BANCOS";
  c.origem.nro = "10";
  c.origem.xBairro = "CENTRO";
  c.origem.cMun = 3550308;
  c.origem.xMun = "SAO PAULO";
  c.origem.CEP = 1310000;
  c.origem.UF = "SP";
  auto& especie = c.detGTV.infEspecie.New();
  especie.tpEspecie = teNumerario;
  especie.vEspecie = 50000;
  especie.tpNumerario = tnNacional;
  c.detGTV.qCarga = 12.5;
  auto& veic = c.detGTV.infVeiculo.New();
  veic.placa = "ABC1D23";
  veic.UF = "SP";
}

inline void Simplificado(TCTe& c) {
  PreencherComum(c, 57);
  // Model 57 is shared with the normal CT-e, so this kind is what marks the tree as simplified.
  // Cargo, modal, billing and totals then sit directly under the document instead of in
  // infCTeNorm.
  c.ide.tpCTe = tcCTeSimp;
  c.toma.Toma = tmOutros;
  c.toma.indIEToma = dfe::inContribuinte;
  c.toma.CNPJCPF = "33000167000101";
  c.toma.IE = "123456789";
  c.toma.xNome = "EMPRESA TOMADORA SA";
  Endereco(c.toma.enderToma, "AV PAULISTA", 3550308, "SAO PAULO", "SP", 1311000);
  Carga(c.infCarga);
  // The simplified layout codes the kind of measure.
  c.infCarga.infQ[0].tpMed = "01";
  // Two deliveries of 750 make the 1500 in the totals and in the single instalment below. The loop
  // index keeps their NF-e keys apart, numbers 5000 and 5001.
  for (int i = 0; i < 2; ++i) {
    auto& d = c.det.New();
    d.cMunIni = 3550308;
    d.xMunIni = "SAO PAULO";
    d.cMunFim = 3304557;
    d.xMunFim = "RIO DE JANEIRO";
    d.vPrest = Moeda(750);
    d.vRec = Moeda(750);
    d.Comp.New() = {"FRETE PESO", Moeda(750)};
    d.infNFe.New().chave = Chave(55, 5000 + i);
  }
  c.infModal.rodo.RNTRC = "12345678";
  c.total.vTPrest = Moeda(1500);
  c.total.vTRec = Moeda(1500);
  auto& dup = c.cobr.dup.New();
  dup.nDup = "001";
  dup.dVenc = TDateTime::Encode(2025, 3, 31);
  dup.vDup = Moeda(1500);
}

// A substitute simplified CT-e in homologation, with previous documents.
inline void SimplificadoSubstituto(TCTe& c) {
  Simplificado(c);
  c.ide.tpCTe = tcSubstCTeSimpl;
  c.ide.tpAmb = dfe::taHomologacao;
  // A delivery names either NF-e or previous documents.
  c.det[0].infNFe.Clear();
  // Only the first delivery changes. The second keeps its NF-e 5001, so one tree covers both
  // kinds. Partial transport is what calls for the list of NF-e inside the previous document.
  auto& ant = c.det[0].infdocAnt.New();
  ant.chCTe = "CTe" + Chave(57, 700);
  ant.tpPrest = tpParcial;
  ant.infNFeTranspParcial.New().chNFe = Chave(55, 701);
  c.infCteSub.chCte = Chave(57, 699);
  c.infCteSub.indAlteraToma = dfe::tiSim;
}

// A CT-e OS carrying valuables under the Simples Nacional: its GTV-e, the
// cancelled CT-e it replaces, and no modal group.
inline void OSValores(TCTe& c) {
  RodoviarioOS(c);
  c.ide.tpServ = tsTranspValores;
  // ICMS00 keeps the numbers from PreencherComum, so the tree holds two filled groups and this
  // selector tells which one applies.
  c.imp.ICMS.SituTrib = dfe::cstICMSSN;
  c.imp.ICMS.ICMSSN.indSN = 1;
  c.imp.infTribFed.vINSS = Moeda(0);
  c.infCTeNorm.refCTeCanc = Chave(67, 55);
  auto& g = c.infCTeNorm.infGTVe.New();
  g.chCTe = Chave(64, 56);
  auto& comp = g.Comp.New();
  comp.tpComp = tcCustodia;
  comp.vComp = Moeda(250);
  comp.xComp = "CUSTODIA";
  // A second component with a zero value, next to the one of 250, covers the zero case in the
  // list.
  g.Comp.New().vComp = Moeda(0);
}

// A GTV-e whose taker is another party, delivered to a second place.
inline void GTVeTerceiro(TCTe& c) {
  GTVe(c);
  TToma4& t = c.ide.toma4;
  t.toma = tmOutros;
  t.CNPJCPF = "07658708000183";
  t.IE = "123456789";
  t.xNome = "BANCO TOMADOR SA";
  Endereco(t.enderToma, "AV CENTRAL", 3550308, "SAO PAULO", "SP", 1310100);
  // Copies city, state and CEP from the origin, then changes street and number. It must come after
  // GTVe has filled origem, or the copy would be empty.
  c.destino = c.origem;
  c.destino.xLgr = "RUA DA AGENCIA";
  c.destino.nro = "7";
}

// The strings are never null: the test reads their first character to see whether a step applies.
// The name also serves as the expected file's name and, with hyphens turned into underscores, as
// the test's name, so it must be unique and use only letters, digits and hyphens.
struct Fixtura {
  const char* nome;
  void (*preencher)(TCTe&);
  const char* schema;       // of the bare document
  const char* schemaProc;   // of the processed document; empty when none
  const char* modal;        // tag of the modal group; empty when none
  const char* schemaModal;
};

inline const std::vector<Fixtura>& Fixturas() {
  // Built on the first call and shared afterwards. Four strings in a row follow the function, so a
  // swapped pair would compile; modal and schemaModal are either both filled or both empty. An
  // empty schemaProc skips the protocol step. A new row also needs its expected file, which the
  // test writes when FX_ATUALIZAR_ESPERADO is set.
  static const std::vector<Fixtura> lista = {
      {"rodoviario", Rodoviario, "cte_v4.00.xsd", "procCTe_v4.00.xsd", "rodo", "cteModalRodoviario_v4.00.xsd"},
      {"rodoviario-ibscbs", RodoviarioIBSCBS, "cte_v4.00.xsd", "procCTe_v4.00.xsd", "rodo",
       "cteModalRodoviario_v4.00.xsd"},
      {"homologacao", Homologacao, "cte_v4.00.xsd", "procCTe_v4.00.xsd", "rodo", "cteModalRodoviario_v4.00.xsd"},
      {"contingencia-fsda", ContingenciaFSDA, "cte_v4.00.xsd", "procCTe_v4.00.xsd", "rodo",
       "cteModalRodoviario_v4.00.xsd"},
      {"os-rodoviario", RodoviarioOS, "cteOS_v4.00.xsd", "procCTeOS_v4.00.xsd", "rodoOS",
       "cteModalRodoviarioOS_v4.00.xsd"},
      {"os-ibscbs-compra-gov", RodoviarioOSCompraGov, "cteOS_v4.00.xsd", "procCTeOS_v4.00.xsd", "rodoOS",
       "cteModalRodoviarioOS_v4.00.xsd"},
      {"complemento", Complemento, "cte_v4.00.xsd", "procCTe_v4.00.xsd", "", ""},
      {"substituto", Substituto, "cte_v4.00.xsd", "procCTe_v4.00.xsd", "rodo", "cteModalRodoviario_v4.00.xsd"},
      {"aereo", Aereo, "cte_v4.00.xsd", "procCTe_v4.00.xsd", "aereo", "cteModalAereo_v4.00.xsd"},
      {"aquaviario", Aquaviario, "cte_v4.00.xsd", "procCTe_v4.00.xsd", "aquav", "cteModalAquaviario_v4.00.xsd"},
      {"ferroviario", Ferroviario, "cte_v4.00.xsd", "procCTe_v4.00.xsd", "ferrov", "cteModalFerroviario_v4.00.xsd"},
      {"dutoviario", Dutoviario, "cte_v4.00.xsd", "procCTe_v4.00.xsd", "duto", "cteModalDutoviario_v4.00.xsd"},
      {"multimodal", Multimodal, "cte_v4.00.xsd", "procCTe_v4.00.xsd", "multimodal", "cteMultiModal_v4.00.xsd"},
      {"gtve", GTVe, "GTVe_v4.00.xsd", "", "", ""},
      {"simplificado", Simplificado, "cteSimp_v4.00.xsd", "", "rodo", "cteModalRodoviario_v4.00.xsd"},
      {"simplificado-substituto", SimplificadoSubstituto, "cteSimp_v4.00.xsd", "", "rodo",
       "cteModalRodoviario_v4.00.xsd"},
      {"os-valores", OSValores, "cteOS_v4.00.xsd", "procCTeOS_v4.00.xsd", "", ""},
      {"gtve-terceiro", GTVeTerceiro, "GTVe_v4.00.xsd", "", "", ""},
  };
  return lista;
}

}  // namespace cte::fixturas
