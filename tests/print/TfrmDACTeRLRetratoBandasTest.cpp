// Contents of the DACTE's data, document-list and transport-mode bands on written
// fixtures, read back from the PDF; the document list over continuation pages.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "FerramentasPdf.h"
#include "FixturasCTe.h"
#include "core/CTeSubstituto.h"
#include "dfe/core/ChaveAcesso.h"
#include "print/TZORoCTeDACTeRL.h"
#include "print/TfrmDACTeRLRetrato.h"

using print::TfrmDACTeRLRetrato;
using print::TZORoCTeDACTeRL;

namespace {

// Apart from the model and the number, the parts of the key are fixed, so equal arguments give the
// same key. A fixture and its expected text can therefore call this separately and still agree:
// ChaveDoc(57, 4321) is both the key put into the document and the one looked for in the PDF.
std::string ChaveDoc(int modelo, int numero) {
  return dfe::MontarChaveAcesso(35, vx::TDateTime::Encode(2026, 11, 3, 8, 0, 0), "11444777000161", 1, numero, 1,
                                12345678, modelo);
}

// The search resumes one position after the last hit, not after its end, so overlapping hits count
// too: "aa" in "aaa" gives 2. An empty t matches at each position and gives the length of the text
// plus one.
std::size_t Ocorrencias(const std::string& texto, const std::string& t) {
  std::size_t n = 0;
  for (std::size_t p = texto.find(t); p != std::string::npos; p = texto.find(t, p + 1)) ++n;
  return n;
}

// The parties that use this get the same address apart from the street, so rua is what tells in
// the PDF whose block was printed. Fields not set here stay as the caller's document has them.
void Endereco(cte::TEndereco& e, const std::string& rua) {
  e.xLgr = rua;
  e.nro = "45";
  e.xCpl = "FUNDOS";
  e.xBairro = "JARDIM";
  e.xMun = "JOINVILLE";
  e.UF = "SC";
  // Five digits are enough on purpose: partes_e_rota expects 89201-000, so a short code is
  // completed with zeros on the right and not padded on the left.
  e.CEP = 89201;
  e.xPais = "BRASIL";
}

// GoogleTest builds a new object of this class for each TEST_F, so component, settings and folder
// start fresh per test. Inside one test they are shared by the cases of its table; a case that
// changed dacte would have to restore it for the next one.
class BandasDACTe : public ::testing::Test {
 protected:
  void SetUp() override {
    fxtest::AppQt();
    dacte.MostraStatus = false;
    dacte.SetZORoCTE(&componente);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder is named after suite and test, so two tests may use the same PDF name without
    // overwriting each other. A test of the derived suite gets a folder under that suite's name.
    pasta = fxtest::PastaTeste(std::string("dacte_bandas/") + info->test_suite_name() + "." + info->name());
  }

  // Prints the document through the real PDF path and returns the file's path for the text
  // helpers. Within one test nome must differ from call to call, since a repeated name means the
  // same file.
  std::string Pdf(cte::TCTe& c, const std::string& nome) {
    const std::string arquivo = pasta + "/" + nome + ".pdf";
    TfrmDACTeRLRetrato::SalvarPDF(dacte, c, arquivo);
    return arquivo;
  }

  // Declared before dacte, which is given its address in SetUp: members are destroyed in reverse
  // order, so the component outlives the object that was pointed at it.
  fxtest::TCTeSubstituto componente;
  TZORoCTeDACTeRL dacte;
  std::string pasta;
};

using Ajuste = std::function<void(cte::TCTe&)>;

// A case changes the base document through ajuste and lists texts the PDF must and must not
// contain. The check is a plain substring search, so it proves that a text is printed somewhere,
// not where or how often. Fields that must stay off the page are filled on purpose, as their
// absence would otherwise prove nothing.
TEST_F(BandasDACTe, ConteudoDasBandas) {
  struct Caso {
    const char* nome;
    Ajuste ajuste;
    std::vector<std::string> presentes;
    std::vector<std::string> ausentes;
  } casos[] = {
      {"partes_e_rota",
       [](cte::TCTe& c) {
         c.ide.cMunIni = 42;  // a short code prints with three digits
         Endereco(c.rem.enderReme, "RUA DO REMETENTE");
         c.rem.IE = "123456789";
         // Eleven digits with a leading zero are expected as (47)3234-5678: the zero is dropped
         // and the remaining ten are split into area code and number.
         c.rem.fone = "04732345678";
         Endereco(c.dest.enderDest, "RUA DO DESTINO");
         // Eleven digits select the CPF mask, 123.456.789-09, where fourteen would take the CNPJ
         // one.
         c.dest.CNPJCPF = "12345678909";
       },
       {"CFOP - NATUREZA DA OPERAÇÃO", "5353 - PRESTACAO DE SERVICO DE TRANSPORTE", "FLORIANOPOLIS - SC - 042",
        "CURITIBA - PR - 4106902", "RUA DO REMETENTE, 45", "FUNDOS - JARDIM", "JOINVILLE - SC", "89201-000",
        "11.444.777/0001-61", "123.456.789-09", "(47)3234-5678", "123456789", "BRASIL"},
       {}},
      {"carga_em_toneladas_e_unidades",
       [](cte::TCTe& c) {
         auto& carga = c.infCTeNorm.infCarga;
         carga.proPred = "ARROZ EM SACAS";
         carga.xOutCat = "PALETIZADA";
         carga.vCarga = vx::Currency::FromDouble(123456.78);
         // Appends one quantity to the cargo. The cases below mix units and measure names, because
         // both decide where a quantity is printed and with which suffix.
         auto q = [&](dfe::TUnidMed u, const char* tipo, double v) {
           auto& i = carga.infQ.New();
           i.cUnid = u;
           i.tpMed = tipo;
           i.qCarga = vx::Currency::FromDouble(v);
         };
         // The blanks and the lower case must not stop this entry from being taken as the gross
         // weight, and the unit must be converted: 2.5 tonnes are expected as 2.500,0000, that is
         // 2.5 times 1000 in kilograms.
         q(dfe::uTON, " peso bruto ", 2.5);
         q(dfe::uKG, "PESO BC", 1800);
         q(dfe::uKG, "PESO REAL", 1750.25);
         q(dfe::uM3, "CUBAGEM", 3.2);
         // A measure that is no known weight or volume is expected written out as name, quantity
         // and unit: CAIXAS: 12,0000 UND. The litres of the next call follow the same form with
         // LT.
         q(dfe::uUNIDADE, "CAIXAS", 12);
         q(dfe::uLITROS, "TANQUE", 500);
       },
       {"PRODUTO PREDOMINANTE", "ARROZ EM SACAS", "PALETIZADA", "123.456,78", "PESO BRUTO (Kg)", "2.500,0000",
        "1.800,0000", "1.750,2500", "3,2000", "CAIXAS: 12,0000 UND", "TANQUE: 500,0000 LT"},
       {"NOME DA SEGURADORA"}},
      {"seguro_da_carga_abaixo_de_3",
       [](cte::TCTe& c) {
         // The insurance rows depend on the layout version: the previous case, which leaves the
         // version alone, expects the insurer's caption to be absent. The caption SEGURO DA VIAGEM
         // belongs to the multimodal case below and must not show up here.
         c.infCTe.versao = 2.00;
         auto& s = c.infCTeNorm.seg.New();
         s.xSeg = "SEGURADORA ALFA";
         s.respSeg = cte::rsTomadorServico;
         s.nApol = "AP-778";
         s.nAver = "AV-99";
       },
       {"NOME DA SEGURADORA", "SEGURADORA ALFA", "TOMADOR SERVICO", "AP-778", "AV-99"},
       {"SEGURO DA VIAGEM"}},
      {"treze_componentes_imprimem_doze",
       [](cte::TCTe& c) {
         // One component more than the band prints. The numbers have two digits so that no name is
         // the start of another: COMP1 would also be found inside COMP12. The amounts follow the
         // index, so the twelfth must show 1.012,00 and the thirteenth, 1.013,00, must be missing.
         for (int i = 1; i <= 13; ++i) {
           auto& comp = c.vPrest.Comp.New();
           comp.xNome = "COMP" + std::string(i < 10 ? "0" : "") + std::to_string(i);
           comp.vComp = vx::Currency::FromDouble(1000 + i);
         }
       },
       {"COMP01", "COMP06", "COMP12", "1.012,00", "VALOR TOTAL DO SERVIÇO", "1.500,50", "VALOR A RECEBER"},
       {"COMP13", "1.013,00"}},
      {"icms_20_com_reducao",
       [](cte::TCTe& c) {
         auto& i = c.imp.ICMS;
         i.SituTrib = dfe::cst20;
         // The four figures differ from one another, so a value printed from the wrong field is
         // noticed: base 1.200,00, rate 12,00, tax 144,00 (12 percent of 1200) and reduction
         // 20,00.
         i.ICMS20.vBC = vx::Currency::FromDouble(1200);
         i.ICMS20.pICMS = vx::Currency::FromDouble(12);
         i.ICMS20.vICMS = vx::Currency::FromDouble(144);
         i.ICMS20.pRedBC = vx::Currency::FromDouble(20);
       },
       {"20 - ", "1.200,00", "12,00", "144,00", "20,00", "% RED.BC.CALC."},
       {"ICMS ST", "VALOR DO PIS"}},
      {"icms_60_layout_4_sem_coluna_st",
       [](cte::TCTe& c) {
         auto& i = c.imp.ICMS;
         // With the fixture's own layout version the withheld amounts go into the ordinary ICMS
         // cells, so the three values are expected while the ICMS ST column is not. The next case
         // sets version 2.00 and expects that column.
         i.SituTrib = dfe::cst60;
         i.ICMS60.vBCSTRet = vx::Currency::FromDouble(900);
         i.ICMS60.pICMSSTRet = vx::Currency::FromDouble(7);
         i.ICMS60.vICMSSTRet = vx::Currency::FromDouble(63);
       },
       {"900,00", "7,00", "63,00"},
       {"ICMS ST"}},
      {"icms_60_layout_2_na_coluna_st",
       [](cte::TCTe& c) {
         c.infCTe.versao = 2.00;
         auto& i = c.imp.ICMS;
         i.SituTrib = dfe::cst60;
         i.ICMS60.vBCSTRet = vx::Currency::FromDouble(900);
         i.ICMS60.vICMSSTRet = vx::Currency::FromDouble(63);
       },
       {"ICMS ST", "63,00"},
       {}},
      {"icms_simples_sem_valores",
       [](cte::TCTe& c) {
         c.imp.ICMS.SituTrib = dfe::cstICMSSN;
         // A leftover in another tax group: with the Simples Nacional situation the base held by
         // ICMS00 must not reach the page, so 777,00 is expected to be absent.
         c.imp.ICMS.ICMS00.vBC = vx::Currency::FromDouble(777);
       },
       {"SIMPLES NACIONAL"},
       {"777,00"}},
      {"recebedor_tomador_nos_dois_blocos",
       [](cte::TCTe& c) {
         // Chooses the receiver as the payer of the service. Street, number, complement and
         // district joined in a single line is the payer's form of the address, the same one
         // tomador_4 expects.
         c.ide.toma03.Toma = cte::tmRecebedor;
         c.receb.xNome = "RECEBEDOR UNICO LTDA";
         c.receb.CNPJCPF = "98765432000198";
         Endereco(c.receb.enderReceb, "AVENIDA DO RECEBEDOR");
       },
       {"AVENIDA DO RECEBEDOR, 45 - FUNDOS - JARDIM", "98.765.432/0001-98"},
       {}},
      {"tomador_4",
       [](cte::TCTe& c) {
         // Nothing in this case changes toma03, so filling toma4 has to be enough for the other
         // payer to be printed.
         c.ide.toma4.xNome = "OUTRO TOMADOR SA";
         c.ide.toma4.CNPJCPF = "11222333000181";
         Endereco(c.ide.toma4.enderToma, "RUA DO OUTRO");
       },
       {"OUTRO TOMADOR SA", "RUA DO OUTRO, 45 - FUNDOS - JARDIM"},
       {}},
      // The replaced CT-e as a substitute carries it, in its normal content (the
      // group under the root is the simplified CT-e's, not printed here).
      {"substituto_com_as_duas_chaves",
       [](cte::TCTe& c) {
         c.ide.tpCTe = cte::tcSubstituto;
         // The row is expected as the document number in nine digits followed by the grouped key:
         // 4321 gives 000004321 and then the key made with that same number. Three different
         // numbers show which group each printed key came from.
         c.infCTeNorm.infCteSub.chCte = ChaveDoc(57, 4321);
         c.infCTeNorm.infCteSub.refCteAnu = ChaveDoc(57, 8765);
         c.infCteSub.chCte = ChaveDoc(57, 9999);
       },
       {"NÚMERO CHAVE CT-E SUBSTITUÍDO", "000004321 " + dfe::FormatarChaveAcesso(ChaveDoc(57, 4321)),
        "NÚMERO CHAVE CT-E DE ANULAÇÃO", "000008765 " + dfe::FormatarChaveAcesso(ChaveDoc(57, 8765))},
       {"ANUALADO", dfe::FormatarChaveAcesso(ChaveDoc(57, 9999))}},
      {"substituto_cte_os",
       [](cte::TCTe& c) {
         c.ide.modelo = 67;
         // The Id is the text CTe followed by the key, so it is rebuilt with a key of model 67 to
         // agree with ide.modelo.
         c.infCTe.Id = "CTe" + ChaveDoc(67, 1235);
         c.ide.tpCTe = cte::tcSubstituto;
         // No annulment key is set in this case, yet its caption is still expected beside the
         // replaced document's.
         c.infCTeNorm.infCteSub.chCte = ChaveDoc(67, 4322);
       },
       {"NÚMERO CHAVE CT-E OS SUBSTITUÍDO", "000004322 " + dfe::FormatarChaveAcesso(ChaveDoc(67, 4322)),
        "NÚMERO CHAVE CT-E OS DE ANULAÇÃO"},
       {}},
      {"anulacao",
       [](cte::TCTe& c) {
         c.ide.tpCTe = cte::tcAnulacao;
         c.infCteAnu.chCTe = ChaveDoc(57, 555);
       },
       {"NÚMERO CHAVE CT-E ANUALADO", "000000555 " + dfe::FormatarChaveAcesso(ChaveDoc(57, 555))},
       {"DOCUMENTOS ORIGINÁRIOS"}},
      {"complemento_layout_4_alterna_colunas",
       [](cte::TCTe& c) {
         c.ide.tpCTe = cte::tcComplemento;
         // Three keys are an odd count, so a list in two columns ends with a half-filled row. They
         // are expected as plain digits, without the grouping used for the keys of the other
         // cases.
         for (int i = 1; i <= 3; ++i) c.infCteComp10.New().chCTe = ChaveDoc(57, 600 + i);
       },
       {"CT-e COMPLEMENTADO", "CHAVE DO CT-E COMPLEMENTADO", ChaveDoc(57, 601), ChaveDoc(57, 602), ChaveDoc(57, 603),
        "DOCUMENTOS ORIGINÁRIOS"},
       {}},
      {"complemento_layout_3_chave_unica",
       [](cte::TCTe& c) {
         c.infCTe.versao = 3.00;
         c.ide.tpCTe = cte::tcComplemento;
         // Version 3.00 takes its single key from this field. The entry added to the list on the
         // next line must be ignored, hence 700 is expected and 701 is not.
         c.infCteComp.chave = ChaveDoc(57, 700);
         c.infCteComp10.New().chCTe = ChaveDoc(57, 701);
       },
       {ChaveDoc(57, 700)},
       {ChaveDoc(57, 701)}},
      {"perigosos_e_veiculos_novos",
       [](cte::TCTe& c) {
         auto& p = c.infCTeNorm.peri.New();
         p.nONU = "1203";
         p.xNomeAE = "GASOLINA";
         p.xClaRisco = "3";
         p.grEmb = "II";
         p.qTotProd = "500 L";
         auto& v = c.infCTeNorm.veicNovos.New();
         v.chassi = "9BWZZZ377VT004251";
         v.cCor = "01";
         v.xCor = "PRETO";
         v.cMod = "FIAT UNO";
         // The vehicle amounts are expected in bare form, 45000,5 and 1200, without thousands
         // separator or fixed decimals; 45.000,50 is listed as absent to pin that down.
         v.vUnit = vx::Currency::FromDouble(45000.5);
         v.vFrete = vx::Currency::FromDouble(1200);
       },
       {"NRO. ONU", "1203", "GASOLINA", "CLASSE/SUBCLASSE E RISCO SUBSIDIÁRIO", "500 L", "9BWZZZ377VT004251",
        "01 - PRETO", "FIAT UNO", "45000,5", "1200"},
       {"45.000,50"}},
      {"observacoes_do_emissor_e_do_fisco",
       [](cte::TCTe& c) {
         auto& o = c.compl_.ObsCont.New();
         o.xCampo = "PEDIDO";
         // The break arrives as an escaped tag. It has to become a real line break, so the two
         // halves are looked up separately and no escape may remain in the text.
         o.xTexto = "P-1&lt;br&gt;SEGUNDA LINHA";
         c.imp.infAdFisco = "DIFERIMENTO PARCIAL";
         // The tax office's box joins two sources, the additional text of the tax group and these
         // entries, which print as field, colon and text.
         auto& f = c.compl_.ObsFisco.New();
         f.xCampo = "REGIME";
         f.xTexto = "ESPECIAL";
       },
       {"USO EXCLUSIVO DO EMISSOR DO CT-E", "PEDIDO: P-1", "SEGUNDA LINHA", "RESERVADO AO FISCO",
        "DIFERIMENTO PARCIAL", "REGIME: ESPECIAL"},
       {"&lt;"}},
      {"rodoviario_layout_4",
       [](cte::TCTe& c) {
         // In this layout the road band shows just the carrier's register and the delivery date.
         // The remaining road fields are filled so that their absence from the page means
         // something.
         auto& r = c.infCTeNorm.rodo;
         r.RNTRC = "12345678";
         r.CIOT = "999888777666";
         r.lota = cte::ltSim;
         r.veic.New().placa = "ABC1D23";
         r.moto.New().xNome = "JOAO MOTORISTA";
         r.lacRodo.New().nLacre = "LACRE-1";
         c.compl_.Entrega.comData.dProg = vx::TDateTime::Encode(2026, 12, 20, 0, 0, 0);
       },
       {"DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO", "RNTRC DA EMPRESA", "12345678", "DATA PREVISTA DE ENTREGA",
        "20/12/2026", "ESTE CONHECIMENTO DE TRANSPORTE ATENDE À"},
       {"CIOT", "999888777666", "LOTAÇÃO", "ABC1D23", "JOAO MOTORISTA", "LACRE-1", "CARGA FRACIONADA"}},
      {"rodoviario_lotacao_layout_2",
       [](cte::TCTe& c) {
         c.infCTe.versao = 2.00;
         auto& r = c.infCTeNorm.rodo;
         r.RNTRC = "12345678";
         r.CIOT = "999888777666";
         r.lota = cte::ltSim;
         // The expected date has two sources. This case reads it from the road group, 18/12/2026,
         // while the less-than-load case below finds 21/12/2026 in the delivery group; the
         // different days show which one was printed.
         r.dPrev = vx::TDateTime::Encode(2026, 12, 18, 0, 0, 0);
         auto& v1 = r.veic.New();
         v1.placa = "ABC1D23";
         v1.UF = "SC";
         v1.Prop.RNTRC = "55554444";
         auto& v2 = r.veic.New();
         v2.placa = "XYZ9876";
         // The first vehicle keeps its default type and is expected as Tração, so this one must
         // differ for Reboque to appear.
         v2.tpVeic = cte::tvReboque;
         auto& vp = r.valePed.New();
         // Thirteen digits, as when a leading zero was lost: the print must pad on the left to
         // fourteen and give 01.222.333/0001-81.
         vp.CNPJForn = "1222333000181";
         vp.CNPJPg = "11444777000161";
         vp.nCompra = "VP-42";
         auto& m = r.moto.New();
         m.xNome = "JOAO MOTORISTA";
         m.CPF = "12345678909";
         // Two drivers are given and the band names the first; the second is listed among the
         // absent texts.
         r.moto.New().xNome = "SEGUNDO MOTORISTA";
         r.lacRodo.New().nLacre = "L1";
         // The seals are joined with a slash after each one, the last included: L1/L2/.
         r.lacRodo.New().nLacre = "L2";
       },
       {"DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO - LOTAÇÃO", "CIOT", "999888777666", "SIM", "18/12/2026",
        "IDENTIFICAÇÃO DO CONJ. TRANSPORTADOR", "Tração", "Reboque", "ABC1D23", "XYZ9876", "55554444",
        "01.222.333/0001-81", "11.444.777/0001-61", "VP-42", "JOAO MOTORISTA", "123.456.789-09", "L1/L2/"},
       {"SEGUNDO MOTORISTA"}},
      {"rodoviario_fracionado_layout_2",
       [](cte::TCTe& c) {
         c.infCTe.versao = 2.00;
         c.compl_.Entrega.comData.dProg = vx::TDateTime::Encode(2026, 12, 21, 0, 0, 0);
       },
       {"DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO - CARGA FRACIONADA", "LOTAÇÃO", "NÃO", "21/12/2026"},
       {"IDENTIFICAÇÃO DO CONJ. TRANSPORTADOR"}},
      {"aereo",
       [](cte::TCTe& c) {
         c.ide.modal = dfe::mdAereo;
         c.ide.retira = cte::rtNao;
         c.ide.xDetRetira = "RETIRAR NO TERMINAL 2";
         c.compl_.xCaracSer = "ENTREGA EXPRESSA";
         c.compl_.xCaracAd = "FRAGIL";
         auto& a = c.infCTeNorm.aereo;
         // The draft number is printed with ten digits, so 123 is expected as 0000000123.
         a.nMinu = 123;
         a.nOCA = "OCA-77";
         a.IdT = "CC-5";
         a.xLAgEmi = "AGENTE CENTRO";
         a.tarifa.CL = "G";
         a.tarifa.cTar = "T-01";
         a.tarifa.vTar = vx::Currency::FromDouble(1234.5);
         c.compl_.fluxo.xOrig = "FLN";
         // The flow is origin, passing points in the order added, then destination; two points
         // show that more than one is printed.
         c.compl_.fluxo.pass.New().xPass = "GRU";
         c.compl_.fluxo.pass.New().xPass = "BSB";
         c.compl_.fluxo.xDest = "MAO";
       },
       {"NÚMERO DA MINUTA", "0000000123", "OCA-77", "CC-5", "AGENTE CENTRO", "T-01", "1.234,50", "NÃO",
        "RETIRAR NO TERMINAL 2", "ENTREGA EXPRESSA", "FRAGIL", "PREVISÃO DO FLUXO DA CARGA", "FLN", "GRU", "BSB",
        "MAO"},
       {"RNTRC DA EMPRESA"}},
      {"aquaviario",
       [](cte::TCTe& c) {
         c.ide.modal = dfe::mdAquaviario;
         auto& a = c.infCTeNorm.aquav;
         a.vPrest = vx::Currency::FromDouble(25000);
         a.vAFRMM = vx::Currency::FromDouble(2500.75);
         a.prtEmb = "ITAJAI";
         a.prtDest = "MANAUS";
         a.xNavio = "NAVIO ESTRELA";
         a.tpNav = dfe::tnCabotagem;
         a.direc = cte::drOeste;
         // Three barges go into one cell, separated by slashes.
         for (const char* b : {"BALSA A", "BALSA B", "BALSA C"}) a.balsa.New().xBalsa = b;
       },
       {"DADOS ESPECÍFICOS DO MODAL AQUAVIÁRIO", "25.000,00", "2.500,75", "ITAJAI", "MANAUS", "NAVIO ESTRELA",
        "CABOTAGEM", "OESTE", "BALSA A/BALSA B/BALSA C", "IDENTIFICAÇÃO DOS CONTEINERS"},
       {"RNTRC DA EMPRESA"}},
      {"multimodal_seguro_da_viagem",
       [](cte::TCTe& c) {
         c.ide.modal = dfe::mdMultimodal;
         auto& s = c.infCTeNorm.seg.New();
         // The insured party is expected as Destinatário here, in mixed case, whereas the older
         // insurance rows print TOMADOR SERVICO in capitals. The search is case sensitive, so the
         // two forms are not interchangeable.
         s.respSeg = cte::rsDestinatario;
         s.xSeg = "SEGURADORA BETA";
         s.nApol = "APOL-1";
       },
       {"SEGURO DA VIAGEM", "Destinatário", "SEGURADORA BETA", "APOL-1"},
       {"RNTRC DA EMPRESA"}},
      {"cte_os_tributos_federais_e_servico",
       [](cte::TCTe& c) {
         c.ide.modelo = 67;
         c.infCTe.Id = "CTe" + ChaveDoc(67, 1234);
         c.toma.xNome = "TOMADOR DO SERVICO OS";
         c.toma.CNPJCPF = "11222333000181";
         Endereco(c.toma.enderToma, "RUA DO TOMADOR OS");
         // The states of the route are joined in the order added, PR - SP.
         c.ide.infPercurso.New().UFPer = "PR";
         c.ide.infPercurso.New().UFPer = "SP";
         c.infCTeNorm.infServico.qCarga = vx::Currency::FromDouble(10);
         c.infCTeNorm.infServico.xDescServ = "FRETAMENTO DE ONIBUS";
         auto& f = c.imp.infTribFed;
         f.vPIS = vx::Currency::FromDouble(16.5);
         f.vCOFINS = vx::Currency::FromDouble(76);
         f.vIR = vx::Currency::FromDouble(1.5);
         f.vINSS = vx::Currency::FromDouble(2200);
         f.vCSLL = vx::Currency::FromDouble(9.99);
         auto& comp = c.vPrest.Comp.New();
         comp.xNome = "FRETE VALOR";
         comp.vComp = vx::Currency::FromDouble(1500.5);
         c.infCTeNorm.rodoOS.TAF = "TAF-123";
         c.infCTeNorm.rodoOS.NroRegEstadual = "REG-456";
         c.infCTeNorm.rodoOS.veic.placa = "OSX1234";
         c.infCTeNorm.rodoOS.veic.RENAVAM = "998877";
       },
       {"INÍCIO DA PRESTAÇÃO", "FLORIANOPOLIS - SC - 4205407", "PR - SP", "TOMADOR DO SERVICO OS",
        "RUA DO TOMADOR OS, 45 - FUNDOS - JARDIM", "10,0000", "FRETAMENTO DE ONIBUS", "VALOR DO PIS", "16,50",
        "76,00", "1,50", "2.200,00", "9,99", "FRETE VALOR", "1.500,50", "TERMO AUTORIZAÇÃO DE FRETAMENTO", "TAF-123",
        "REG-456", "OSX1234", "998877", "11.222.333/0001-81"},
       {"DOCUMENTOS ORIGINÁRIOS", "REMETENTE EXEMPLO SA", "RNTRC DA EMPRESA"}},
      {"cte_simplificado",
       [](cte::TCTe& c) {
         // The simplified document keeps its data in groups at the root: payer, deliveries,
         // totals, cargo and transport mode. The fixture's normal content is still there, and the
         // case proves that it is not what gets printed.
         c.ide.tpCTe = cte::tcCTeSimp;
         c.toma.xNome = "TOMADOR SIMPLIFICADO";
         auto& d1 = c.det.New();
         for (const char* n : {"FRETE A", "PEDAGIO A"}) {
           auto& comp = d1.Comp.New();
           comp.xNome = n;
           comp.vComp = vx::Currency::FromDouble(11.11);
         }
         auto& comp2 = c.det.New().Comp.New();
         comp2.xNome = "FRETE B";
         comp2.vComp = vx::Currency::FromDouble(22.22);
         // Agrees with the deliveries above: 11.11 + 11.11 + 22.22 = 44.44. The fixture's own
         // total, 1.500,50, must not appear.
         c.total.vTPrest = vx::Currency::FromDouble(44.44);
         c.total.vTRec = vx::Currency::FromDouble(40.04);
         c.infCarga.proPred = "CARGA DO SIMPLIFICADO";
         auto& q = c.infCarga.infQ.New();
         q.cUnid = dfe::uKG;
         q.tpMed = "PESO BRUTO";
         q.qCarga = vx::Currency::FromDouble(321);
         // A decoy, like the register 11111111 below: the same fields in the group a simplified
         // document must not read.
         c.infCTeNorm.infCarga.proPred = "CARGA DO GRUPO NORMAL";
         c.infModal.rodo.RNTRC = "87654321";
         c.infCTeNorm.rodo.RNTRC = "11111111";
       },
       {"INÍCIO DA PRESTAÇÃO", "TOMADOR SIMPLIFICADO", "FRETE A", "PEDAGIO A", "FRETE B", "11,11", "22,22", "44,44",
        "40,04", "321,0000", "87654321"},
       // The parties band, whose cargo line names the product, stays off.
       {"FLORIANOPOLIS - SC - 4205407", "CARGA DO GRUPO NORMAL", "1.500,50", "11111111"}},
      {"cte_os_rodoviario_do_proprietario",
       [](cte::TCTe& c) {
         c.ide.modelo = 67;
         c.infCTeNorm.rodoOS.TAF = "TAF-123";
         // When the vehicle's owner has a state register of its own, that one is printed and the
         // company's TAF is left out. In the fuller OS case above, no owner is filled and TAF-123
         // is expected.
         c.infCTeNorm.rodoOS.veic.prop.NroRegEstadual = "REG-PROP";
         c.infCTeNorm.rodoOS.veic.prop.CNPJCPF = "12345678909";
       },
       {"REG-PROP", "123.456.789-09"},
       {"TAF-123"}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // A new document per case, so what one adjustment fills cannot leak into the next.
    auto c = fxtest::NovoCTe();
    caso.ajuste(*c);
    // The extracted text keeps column gaps as runs of blanks; they are squeezed so that expected
    // texts can be written with single spaces.
    const std::string texto = fxtest::CompactarBrancos(fxtest::PdfTexto(Pdf(*c, caso.nome)));
    for (const auto& t : caso.presentes) EXPECT_NE(texto.find(t), std::string::npos) << "missing: " << t << "\n" << texto;
    for (const auto& t : caso.ausentes) EXPECT_EQ(texto.find(t), std::string::npos) << "present: " << t << "\n" << texto;
  }
}

// The table above cannot tell one printing from two. This counts: once as receiver and once as
// payer.
TEST_F(BandasDACTe, RecebedorTomadorImpressoNosDoisBlocos) {
  auto c = fxtest::NovoCTe();
  c->ide.toma03.Toma = cte::tmRecebedor;
  c->receb.xNome = "RECEBEDOR UNICO LTDA";
  const std::string texto = fxtest::PdfTexto(Pdf(*c, "recebedor_tomador"));
  EXPECT_EQ(Ocorrencias(texto, "RECEBEDOR UNICO LTDA"), 2u) << texto;
}

class ListaDeDocumentos : public BandasDACTe {
 protected:
  // Notes are numbered from 1 to n, so the number inside a key gives its place in the list. With n
  // = 0 nothing is added.
  std::unique_ptr<cte::TCTe> ComNFe(int n) {
    auto c = fxtest::NovoCTe();
    for (int i = 1; i <= n; ++i) c->infCTeNorm.infDoc.infNFe.New().chave = ChaveDoc(55, i);
    return c;
  }

  // Rows of the document list on each prepared page.
  std::vector<int> LinhasPorPagina(cte::TCTe& c) {
    // Lays the pages out in memory without writing a PDF. The form keeps the addresses of c and
    // dacte, and Montar has to fill the bands before Preparar splits them into pages.
    auto form = TfrmDACTeRLRetrato::Novo();
    form->fpCTe = &c;
    form->fpDACTe = &dacte;
    form->Montar();
    std::vector<int> r;
    for (const auto& p : form->RLCTe.Preparar()) {
      // Starts again at zero for each page, so a page without the list band, or with an empty
      // list, is reported as 0.
      int linhas = 0;
      for (const auto& b : p.bandas) {
        if (b.nome != "rlb_07_HeaderItens") continue;
        // The left column alone gives the row count, as a row starts there. Rows are the line
        // breaks plus one, which would turn an empty memo into one row; hence the test for empty
        // text.
        for (const auto& e : b.elementos)
          if (e.nome == "rlmDocumentos1" && !e.texto.empty())
            linhas = 1 + static_cast<int>(std::count(e.texto.begin(), e.texto.end(), '\n'));
      }
      r.push_back(linhas);
    }
    return r;
  }
};

// Two documents share a row, the first page holds 10 rows and a continuation page 59. So 21
// documents are 11 rows, 10 + 1; 138 are 69 rows, 10 + 59, and exactly fill two pages; 139 open a
// third; 250 are 125 rows, 10 + 59 + 56.
TEST_F(ListaDeDocumentos, LinhasPorPagina) {
  struct {
    int documentos;
    std::vector<int> linhas;
  } casos[] = {
      {0, {0}},
      {1, {1}},
      {20, {10}},
      {21, {10, 1}},
      {138, {10, 59}},
      {139, {10, 59, 1}},
      {250, {10, 59, 56}},
  };
  for (const auto& caso : casos) {
    auto c = ComNFe(caso.documentos);
    EXPECT_EQ(LinhasPorPagina(*c), caso.linhas) << caso.documentos;
  }
}

TEST_F(ListaDeDocumentos, ListaQueSobraNaoSeRepeteEmOutroModelo) {
  // A CT-e OS carries no list: its documents never ask for further pages.
  auto c = ComNFe(40);
  c->ide.modelo = 67;
  EXPECT_EQ(LinhasPorPagina(*c), std::vector<int>{0});
  // An annulment prints no list either.
  auto a = ComNFe(40);
  a->ide.tpCTe = cte::tcAnulacao;
  EXPECT_EQ(LinhasPorPagina(*a), std::vector<int>{0});
}

TEST_F(ListaDeDocumentos, PrimeiraPaginaQueTransbordaVemAntesDaContinuacao) {
  // Forty dangerous goods push the first page's later bands, the list among them, to
  // the second page; the list's further rows follow on a third.
  auto c = ComNFe(30);
  // Adds the goods that lengthen the first page. The 30 notes make 15 rows, 10 in the first list
  // band and 5 left for the continuation.
  for (int i = 0; i < 40; ++i) c->infCTeNorm.peri.New().nONU = std::to_string(1000 + i);
  const std::string arquivo = Pdf(*c, "transborda");
  const std::string texto = fxtest::PdfTexto(arquivo);
  EXPECT_NE(fxtest::PdfInfo(arquivo).find("Pages:           3"), std::string::npos);
  std::size_t anterior = 0;
  for (int i = 1; i <= 30; ++i) {
    const std::string chave = dfe::FormatarChaveAcesso(ChaveDoc(55, i));
    // Exactly one hit per key: none lost and none repeated where the list passes from page to
    // page.
    EXPECT_EQ(Ocorrencias(texto, chave), 1u) << i;
    // Rows print in order: odd documents on the left, so these keys keep their order.
    if (i % 2 == 1) {
      const std::size_t p = texto.find(chave);
      EXPECT_GT(p, anterior) << i;
      anterior = p;
    }
  }
}

TEST_F(ListaDeDocumentos, DuzentosECinquentaDocumentosEmTresFolhas) {
  auto c = ComNFe(250);
  const std::string arquivo = Pdf(*c, "lista_250");
  EXPECT_NE(fxtest::PdfInfo(arquivo).find("Pages:           3"), std::string::npos);
  const std::string texto = fxtest::PdfTexto(arquivo);
  for (int i = 1; i <= 250; ++i)
    EXPECT_EQ(Ocorrencias(texto, dfe::FormatarChaveAcesso(ChaveDoc(55, i))), 1u) << i;
  for (const char* folha : {"1/3", "2/3", "3/3"}) EXPECT_NE(texto.find(folha), std::string::npos) << folha;
  // Continuation pages repeat the header and the list's captions, nothing of the
  // first page's other bands.
  EXPECT_EQ(Ocorrencias(texto, "DOCUMENTOS ORIGINÁRIOS"), 3u);
  EXPECT_EQ(Ocorrencias(texto, "DACTE"), 3u);
  EXPECT_EQ(Ocorrencias(texto, "COMPONENTES DO VALOR DA PRESTAÇÃO DE SERVIÇO"), 1u);
  EXPECT_EQ(Ocorrencias(texto, "OBSERVAÇÕES"), 1u);
  // The last note of the list, with its number in nine digits, shows that the final rows are
  // reached.
  EXPECT_EQ(Ocorrencias(texto, "NF-E 000000250"), 1u);

  // Twenty documents fill the first page; the 21st goes to a second one.
  auto vinte = ComNFe(20);
  EXPECT_NE(fxtest::PdfInfo(Pdf(*vinte, "lista_20")).find("Pages:           1"), std::string::npos);
  auto vinteEUm = ComNFe(21);
  const std::string a21 = Pdf(*vinteEUm, "lista_21");
  EXPECT_NE(fxtest::PdfInfo(a21).find("Pages:           2"), std::string::npos);
  // Rendering confirms that both pages can be drawn, beyond the page count in the file's
  // information.
  const auto paginas = fxtest::PdfParaPng(a21, pasta + "/lista_21", 80);
  ASSERT_EQ(paginas.size(), 2u);
}

}  // namespace
