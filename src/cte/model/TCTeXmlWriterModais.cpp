// Modal groups of the CT-e writer: infModal with its road, air, waterway, rail,
// pipeline or multimodal child, in the shape of the writer's layout version.
#include "cte/model/CampoVazio.h"
#include "cte/model/ConversaoCTe.h"
#include "cte/model/ConversaoCTeServicos.h"
#include "cte/model/TCTeXmlWriter.h"
#include "cte/model/TCTeXmlWriterEndereco.h"
#include "cte/model/TCTeXmlWriterEndereco.h"
#include "dfe/codes/Conversao.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/core/VerificacoesDFe.h"
#include "dfe/util/FusoHorario.h"
#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"

namespace cte {

using namespace dfe;

// The modal in the header picks both the versaoModal attribute and the child to build, with the
// data taken from infCTeNorm. Only one modal is written, so data filled in for another modal is
// ignored. A modal without a case leaves infModal with its attribute and no child.
TCTeXmlWriter::No TCTeXmlWriter::GerarInfModal() {
  TCTe& c = CTe();
  No no = CriarElemento("infModal");
  no->SetAttribute("versaoModal", VersaoModalParaTexto(VersaoDF, c.ide.modal));
  TInfCTeNorm& n = c.infCTeNorm;
  switch (c.ide.modal) {
    // Road is the one modal whose shape depends on the document model: moCTe gets rodo and any
    // other model gets rodoOS. GerarRodoOS takes no argument because it reads the document itself,
    // including the service type.
    case mdRodoviario: Anexar(*no, ModeloDF == moCTe ? GerarRodo(n.rodo) : GerarRodoOS()); break;
    case mdAereo: Anexar(*no, GerarAereo(n.aereo)); break;
    case mdAquaviario: Anexar(*no, GerarAquav(n.aquav)); break;
    case mdFerroviario: Anexar(*no, GerarFerrov(n.ferrov)); break;
    case mdDutoviario: Anexar(*no, GerarDuto(n.duto)); break;
    case mdMultimodal: Anexar(*no, GerarMultimodal()); break;
  }
  return no;
}

// The simplified document keeps its modal data in c.infModal rather than in infCTeNorm, but the
// road, air and waterway builders are the same ones, which is why they take their data as a
// parameter. A change in those builders therefore reaches both kinds of document.
TCTeXmlWriter::No TCTeXmlWriter::GerarInfModalSimp() {
  TCTe& c = CTe();
  No no = CriarElemento("infModal");
  no->SetAttribute("versaoModal", VersaoModalParaTexto(VersaoDF, c.ide.modal));
  switch (c.ide.modal) {
    case mdRodoviario: Anexar(*no, GerarRodo(c.infModal.rodo)); break;
    case mdAereo: Anexar(*no, GerarAereo(c.infModal.aereo)); break;
    case mdAquaviario: Anexar(*no, GerarAquav(c.infModal.aquav)); break;
    // Rail, pipeline and multimodal end here, leaving infModal with only the versaoModal
    // attribute.
    default: break;
  }
  return no;
}

// Output order is RNTRC, the 2.00 header fields, the collection orders and then the rest of the
// 2.00 layout. The 2.00 parts are split in two because the occ elements stand between them; in
// other versions the group is just RNTRC and occ.
TCTeXmlWriter::No TCTeXmlWriter::GerarRodo(const TRodo& rodo) {
  No no = CriarElemento("rodo");
  const std::string desc = "Registro Nacional de Transportadores Rodoviários de Carga";
  // The exemption word needs its own branch because digit filtering would strip all its letters,
  // and because its length is 6 where a registration has 8. The match is exact: "isento" in lower
  // case takes the digits branch and is filtered down to nothing.
  if (rodo.RNTRC == "ISENTO")
    Anexar(*no, GerarNo(tcStr, "#02", "RNTRC", 6, 6, 1, rodo.RNTRC, desc));
  else
    Anexar(*no, GerarNo(tcStr, "#02", "RNTRC", 8, 8, 1, FiltrarDigitos(rodo.RNTRC), desc));
  const bool v200 = VersaoDF == ve200;
  if (v200) {
    Anexar(*no, GerarNo(tcDat, "#03", "dPrev", 10, 10, 1, rodo.dPrev, "Data prevista de entrega"));
    Anexar(*no, GerarNo(tcStr, "#04", "lota", 1, 1, 1, LotacaoParaTexto(rodo.lota), "Indicador de lotação"));
    Anexar(*no, GerarNo(tcStr, "#05", "CIOT", 12, 12, 0, rodo.CIOT, "Código Identificador da Operação de Transporte"));
  }
  for (int32_t i = 0; i < rodo.occ.Count(); ++i) {
    const auto& o = rodo.occ[i];
    TZORoXmlNode* occ = no->AppendChild(CriarElemento("occ"));
    Anexar(*occ, GerarNo(tcStr, "#07", "serie", 1, 3, 0, o.serie, "Série do Documento Fiscal"));
    Anexar(*occ, GerarNo(tcInt, "#08", "nOcc", 1, 6, 1, o.nOcc, "Número da Ordem de Coleta"));
    Anexar(*occ, GerarNo(tcDat, "#09", "dEmi", 10, 10, 1, o.dEmi, "Data de emissão"));
    // The issuer element is created for each collection order without testing whether its data is
    // filled in.
    TZORoXmlNode* emi = occ->AppendChild(CriarElemento("emiOcc"));
    const TEmiOCC& e = o.emiOcc;
    Anexar(*emi, GerarNoCNPJ("#11", e.CNPJ, 1058, true));
    Anexar(*emi, GerarNo(tcStr, "#12", "cInt", 1, 10, 0, e.cInt, "Código interno do emitente"));
    Anexar(*emi, GerarNo(tcStr, "#13", "IE", 2, 14, 1, FiltrarDigitos(e.IE), "Inscrição Estadual"));
    // The check of the state registration against its UF runs only when the option is on, while
    // the UF check a few lines down always runs. Both just raise an alert after the node has been
    // added, so the value stays in the output.
    if (Opcoes().ValidarInscricoes && !InscricaoEstadualValida(e.IE, e.UF))
      wAlerta("#13", "IE", "Inscrição Estadual", "Conteúdo inválido");
    Anexar(*emi, GerarNo(tcStr, "#14", "UF", 2, 2, 1, e.UF, "Código IBGE da UF"));
    if (!UFValida(e.UF)) wAlerta("#14", "UF", "Sigla da UF", "Conteúdo inválido");
    Anexar(*emi, GerarNo(tcStr, "#15", "fone", 7, 12, 0, FiltrarDigitos(e.fone), "Telefone"));
  }
  // Placed after the loop, this reports on the count without cutting it: the orders beyond the
  // limit of 10 have already been written. The other occurrence checks in these modal groups
  // follow the same pattern.
  AlertaOcorrencias(rodo.occ.Count(), 10, "#06", "occ", "Ordens de Coleta associados");
  if (v200) GerarRodoLayout200(*no, rodo);
  return no;
}

// Appends to the rodo element the caller already owns instead of returning a node, as its four
// groups have no wrapper of their own. They must go out as toll vouchers, vehicles, seals and
// drivers. GerarRodo calls it only for layout 2.00; the method itself does not test the version.
void TCTeXmlWriter::GerarRodoLayout200(TZORoXmlNode& no, const TRodo& rodo) {
  for (int32_t i = 0; i < rodo.valePed.Count(); ++i) {
    const auto& v = rodo.valePed[i];
    TZORoXmlNode* x = no.AppendChild(CriarElemento("valePed"));
    Anexar(*x, GerarNo(tcStr, "#17", "CNPJForn", 14, 14, 1, v.CNPJForn, "CNPJ(MF)"));
    Anexar(*x, GerarNo(tcStr, "#18", "nCompra", 1, 20, 1, v.nCompra, "Número do Comprovante de Compra"));
    Anexar(*x, GerarNo(tcStr, "#19", "CNPJPg", 14, 14, 0, v.CNPJPg, "CNPJ(MF)"));
    Anexar(*x, GerarNo(tcDe2, "#20", "vValePed", 1, 15, 1, v.vValePed, "Valor do Vale-Pedagio"));
  }
  AlertaOcorrencias(rodo.valePed.Count(), 990, "#16", "valePed", "Valor do Vale-Pedagio");
  // Vehicles and drivers are written only for a full-load transport; without it both lists are
  // skipped together with their count alerts. Toll vouchers and seals do not depend on it.
  const bool lotacao = rodo.lota == ltSim;
  if (lotacao) {
    const std::string descRntrc = "Registro Nacional de Transportadores Rodoviários de Carga";
    for (int32_t i = 0; i < rodo.veic.Count(); ++i) {
      const auto& v = rodo.veic[i];
      TZORoXmlNode* x = no.AppendChild(CriarElemento("veic"));
      Anexar(*x, GerarNo(tcStr, "#22", "cInt", 1, 10, 0, v.cInt, "Código interno do Veículo"));
      Anexar(*x, GerarNo(tcStr, "#23", "RENAVAM", 9, 11, 1, v.RENAVAM, "RENAVAM"));
      Anexar(*x, GerarNo(tcStr, "#24", "placa", 1, 7, 1, v.placa, "Placa do Veículo"));
      Anexar(*x, GerarNo(tcInt, "#25", "tara", 1, 6, 1, v.tara, "Tara em KG"));
      Anexar(*x, GerarNo(tcInt, "#26", "capKG", 1, 6, 1, v.capKG, "Capacidade em KG"));
      Anexar(*x, GerarNo(tcInt, "#27", "capM3", 1, 3, 1, v.capM3, "Capacidade em M3"));
      Anexar(*x, GerarNo(tcStr, "#28", "tpProp", 1, 1, 1, TipoPropriedadeParaTexto(v.tpProp), "Tipo de Proprietário"));
      Anexar(*x, GerarNo(tcStr, "#29", "tpVeic", 1, 1, 1, TipoVeiculoParaTexto(v.tpVeic), "Tipo de Veículo"));
      Anexar(*x, GerarNo(tcStr, "#30", "tpRod", 2, 2, 1, TipoRodadoParaTexto(v.tpRod), "Tipo de Rodado"));
      Anexar(*x, GerarNo(tcStr, "#31", "tpCar", 2, 2, 1, TipoCarroceriaParaTexto(v.tpCar), "Tipo de Carroceria"));
      Anexar(*x, GerarNo(tcStr, "#32", "UF", 2, 2, 1, v.UF, "Código IBGE da UF"));
      if (!UFValida(v.UF)) wAlerta("#32", "UF", "Sigla da UF", "Conteúdo inválido");
      const TProp& p = v.Prop;
      // Any one of document, RNTRC or name opens the owner group. An IE, UF or tpProp filled in
      // alone does not, so those are lost unless the owner is otherwise identified.
      if (!Vazio(p.CNPJCPF) || !Vazio(p.RNTRC) || !Vazio(p.xNome)) {
        TZORoXmlNode* prop = x->AppendChild(CriarElemento("prop"));
        Anexar(*prop, GerarNoCNPJCPF("#34", "#35", p.CNPJCPF, true, true));
        // Same rule as for the carrier in GerarRodo: the exemption word goes out whole with length
        // 6, anything else as 8 digits.
        if (p.RNTRC == "ISENTO")
          Anexar(*prop, GerarNo(tcStr, "#36", "RNTRC", 6, 6, 1, p.RNTRC, descRntrc));
        else
          Anexar(*prop, GerarNo(tcStr, "#36", "RNTRC", 8, 8, 1, FiltrarDigitos(p.RNTRC), descRntrc));
        Anexar(*prop, GerarNo(tcStr, "#37", "xNome", 2, 60, 1, p.xNome, "Razão social ou Nome"));
        Anexar(*prop, GerarNoIE(p.IE, p.UF));
        Anexar(*prop, GerarNo(tcStr, "#39", "UF", 2, 2, 1, p.UF, "Código IBGE da UF"));
        if (!UFValida(p.UF)) wAlerta("#39", "UF", "Sigla da UF", "Conteúdo inválido");
        Anexar(*prop, GerarNo(tcStr, "#40", "tpProp", 1, 1, 1, TipoProprietarioParaTexto(p.tpProp),
                              "Tipo de Proprietário"));
      }
    }
    AlertaOcorrencias(rodo.veic.Count(), 4, "#21", "veic", "Veiculos");
  }
  // The seals come between vehicles and drivers, which is why the full-load test is made twice
  // instead of wrapping both lists in one block.
  for (int32_t i = 0; i < rodo.lacRodo.Count(); ++i) {
    TZORoXmlNode* x = no.AppendChild(CriarElemento("lacRodo"));
    Anexar(*x, GerarNo(tcStr, "#42", "nLacre", 1, 20, 1, rodo.lacRodo[i].nLacre, "Número dos Lacres"));
  }
  AlertaOcorrencias(rodo.lacRodo.Count(), 990, "#41", "lacRodo", "Grupo de lacres");
  if (lotacao) {
    for (int32_t i = 0; i < rodo.moto.Count(); ++i) {
      TZORoXmlNode* x = no.AppendChild(CriarElemento("moto"));
      Anexar(*x, GerarNo(tcStr, "#44", "xNome", 2, 60, 1, rodo.moto[i].xNome, "Razão social ou Nome"));
      Anexar(*x, GerarNo(tcStr, "#45", "CPF", 11, 11, 1, rodo.moto[i].CPF, "CPF"));
    }
    AlertaOcorrencias(rodo.moto.Count(), 990, "#43", "moto", "Informações do(s) Motorista(s)");
  }
}

// Road group of the OS model. It reads the document directly because the charter part depends on
// the service type in the header as well as on the road data.
TCTeXmlWriter::No TCTeXmlWriter::GerarRodoOS() {
  TCTe& c = CTe();
  const TRodoOS& r = c.infCTeNorm.rodoOS;
  No no = CriarElemento("rodoOS");
  // TAF and the state registration number are alternatives, and TAF wins when both are filled in.
  // With neither, the second branch still asks for NroRegEstadual with occurrence 1. The vehicle
  // owner below follows the same rule.
  if (!r.TAF.empty())
    Anexar(*no, GerarNo(tcStr, "#02", "TAF", 12, 12, 1, r.TAF, "Termo de Autorização de Fretamento"));
  else
    Anexar(*no, GerarNo(tcStr, "#03", "NroRegEstadual", 25, 25, 1, r.NroRegEstadual, "Número do Registro Estadual"));
  const TVeicOS& v = r.veic;
  // The plate decides for the whole vehicle: without it the RENAVAM, the owner and the UF are all
  // left out.
  if (!Vazio(v.placa)) {
    TZORoXmlNode* veic = no->AppendChild(CriarElemento("veic"));
    Anexar(*veic, GerarNo(tcStr, "#05", "placa", 1, 7, 1, v.placa, "Placa do Veículo"));
    Anexar(*veic, GerarNo(tcStr, "#06", "RENAVAM", 9, 11, 0, v.RENAVAM, "RENAVAM"));
    const TPropOS& p = v.prop;
    // Document or name opens the owner group here. A TAF or registration number alone is not
    // enough, unlike the RNTRC of the 2.00 cargo layout, which does count.
    if (!Vazio(p.CNPJCPF) || !Vazio(p.xNome)) {
      TZORoXmlNode* prop = veic->AppendChild(CriarElemento("prop"));
      Anexar(*prop, GerarNoCNPJCPF("#08", "#09", p.CNPJCPF, true, true));
      if (!p.TAF.empty())
        Anexar(*prop, GerarNo(tcStr, "#10", "TAF", 12, 12, 1, p.TAF, "Termo de Autorização de Fretamento"));
      else
        Anexar(*prop, GerarNo(tcStr, "#11", "NroRegEstadual", 25, 25, 1, p.NroRegEstadual,
                              "Número do Registro Estadual"));
      Anexar(*prop, GerarNo(tcStr, "#12", "xNome", 2, 60, 1, p.xNome, "Razão social ou Nome"));
      Anexar(*prop, GerarNoIE(p.IE, p.UF));
      Anexar(*prop, GerarNo(tcStr, "#14", "UF", 2, 2, 1, p.UF, "Código IBGE da UF"));
      if (!UFValida(p.UF)) wAlerta("#14", "UF", "Sigla da UF", "Conteúdo inválido");
      Anexar(*prop, GerarNo(tcStr, "#15", "tpProp", 1, 1, 1, TipoProprietarioParaTexto(p.tpProp),
                            "Tipo de Proprietário"));
    }
    // The vehicle's UF comes after its owner and is optional, so the validity check is skipped for
    // an empty value. The owner's UF is requested with occurrence 1 and is checked even when
    // empty.
    Anexar(*veic, GerarNo(tcStr, "#16", "UF", 2, 2, 0, v.UF, "Código IBGE da UF"));
    if (!v.UF.empty() && !UFValida(v.UF)) wAlerta("#16", "UF", "Sigla da UF", "Conteúdo inválido");
  }
  const TinfFretamento& f = r.infFretamento;
  // Charter data goes out only for passenger transport with a charter type chosen. For another
  // service type the group is skipped even if infFretamento is filled in.
  if (c.ide.tpServ == tsTranspPessoas && f.tpFretamento != tfNenhum) {
    TZORoXmlNode* fr = no->AppendChild(CriarElemento("infFretamento"));
    Anexar(*fr, GerarNo(tcStr, "#18", "tpFretamento", 1, 1, 1, TipoFretamentoParaTexto(f.tpFretamento),
                        "Tipo de Fretamento"));
    // The trip date and time belongs to occasional charter only. The length is fixed at 25 because
    // the text carries the time zone offset, as in 2024-01-31T08:00:00-03:00, which has exactly 25
    // characters.
    if (f.tpFretamento == tfEventual)
      Anexar(*fr, GerarNo(tcStr, "#19", "dhViagem", 25, 25, 0,
                          DataHoraComFuso(f.dhViagem),
                          "Data / Hora da Viagem"));
  }
  return no;
}

// The main difference between layouts is position: natCarga goes after tarifa in 2.00 and before
// it in the others. The 2.00 layout also has the issuer and taker identification, while the
// dangerous goods from GerarPeri are written only in the others. The tariff element is created in
// both.
TCTeXmlWriter::No TCTeXmlWriter::GerarAereo(const TAereo& a) {
  No no = CriarElemento("aereo");
  Anexar(*no, GerarNo(tcInt, "#02", "nMinu", 9, 9, 0, a.nMinu, "Número da Minuta"));
  Anexar(*no, GerarNo(tcStr, "#03", "nOCA", 11, 11, 0, a.nOCA, "Número Operacional do Conhecimento Aéreo"));
  Anexar(*no, GerarNo(tcDat, "#04", "dPrevAereo", 10, 10, 0, a.dPrevAereo, "Data prevista de entrega"));
  const bool v200 = VersaoDF == ve200;
  if (v200) {
    Anexar(*no, GerarNo(tcStr, "#05", "xLAgEmi", 1, 20, 0, a.xLAgEmi, "Identificação do Emissor"));
    Anexar(*no, GerarNo(tcStr, "#06", "IdT", 1, 14, 0, a.IdT, "Identificação Interna do Tomador"));
  } else {
    // The -1 is passed on as the occurrence of cIMP, where the 2.00 call passes 1. It also changes
    // whether a cIMP alone is enough to create the group, as GerarNatCarga tests for 1.
    Anexar(*no, GerarNatCarga(a.natCarga, -1));
  }
  TZORoXmlNode* t = no->AppendChild(CriarElemento("tarifa"));
  Anexar(*t, GerarNo(tcStr, "#08", "CL", 1, 2, 1, a.tarifa.CL, "Classe"));
  Anexar(*t, GerarNo(tcStr, "#09", "cTar", 1, 4, 0, a.tarifa.cTar, "Código da Tarifa"));
  Anexar(*t, GerarNo(tcDe2, "#10", "vTar", 1, 15, 1, a.tarifa.vTar, "Valor da Tarifa"));
  if (v200)
    Anexar(*no, GerarNatCarga(a.natCarga, 1));
  else
    Anexar(*no, GerarPeri(a.peri));
  return no;
}

// Shared by both positions of the group in GerarAereo; the caller chooses the place, this method
// the content. Returns null when there is nothing that justifies the group.
TCTeXmlWriter::No TCTeXmlWriter::GerarNatCarga(const TNatCarga& nc, int ocorrenciaCIMP) {
  // Dimensions or at least one handling code always justify the group; cIMP does so only with
  // occurrence 1. With a cIMP filled in and nothing else, layout 2.00 gets a natCarga holding that
  // code, while the other layouts get null and the code is not written.
  if (Vazio(nc.xDime) && nc.cinfManu.Count() == 0 && !(ocorrenciaCIMP == 1 && !Vazio(nc.cIMP))) return nullptr;
  No n = CriarElemento("natCarga");
  Anexar(*n, GerarNo(tcStr, "#12", "xDime", 5, 14, 0, nc.xDime, "Dimensão"));
  for (int32_t i = 0; i < nc.cinfManu.Count(); ++i)
    Anexar(*n, GerarNo(tcStr, "#13", "cInfManu", 1, 2, 0, InfManuParaTexto(nc.cinfManu[i].nInfManu),
                       "Informações de Manuseio"));
  Anexar(*n, GerarNo(tcStr, "#14", "cIMP", 3, 3, ocorrenciaCIMP, nc.cIMP, "Carga Especial"));
  return n;
}

// Booking, control number and the three ports exist only in layout 2.00. The remaining fields are
// common, but tpNav changes place between layouts, so the two version tests at its positions must
// stay opposite to each other.
TCTeXmlWriter::No TCTeXmlWriter::GerarAquav(const TAquav& a) {
  No no = CriarElemento("aquav");
  Anexar(*no, GerarNo(tcDe2, "#02", "vPrest", 1, 15, 1, a.vPrest, "Valor da prestação BC do AFRMM"));
  Anexar(*no, GerarNo(tcDe2, "#03", "vAFRMM", 1, 15, 1, a.vAFRMM, "Valor da AFRMM"));
  const bool v200 = VersaoDF == ve200;
  if (v200) {
    Anexar(*no, GerarNo(tcStr, "#04", "nBooking", 1, 10, 0, a.nBooking, "Número do Booking"));
    Anexar(*no, GerarNo(tcStr, "#05", "nCtrl", 1, 10, 0, a.nCtrl, "Número de Controle"));
  }
  Anexar(*no, GerarNo(tcStr, "#06", "xNavio", 1, 60, 1, a.xNavio, "Identificação do Navio"));
  for (int32_t i = 0; i < a.balsa.Count(); ++i) {
    TZORoXmlNode* b = no->AppendChild(CriarElemento("balsa"));
    Anexar(*b, GerarNo(tcStr, "#08", "xBalsa", 1, 60, 1, a.balsa[i].xBalsa, "Identificador da Balsa"));
  }
  AlertaOcorrencias(a.balsa.Count(), 3, "#07", "balsa", "Identificador da Balsa");
  Anexar(*no, GerarNo(tcStr, "#09", "nViag", 1, 10, 0, a.nViag, "Número da Viagem"));
  Anexar(*no, GerarNo(tcStr, "#10", "direc", 1, 1, 1, DirecaoParaTexto(a.direc), "Direção"));
  // In 2.00 the navigation type follows the ports and is requested with occurrence 1; in the other
  // layouts it is the last element of the group with occurrence 0. Exactly one of the two places
  // runs.
  if (v200) {
    Anexar(*no, GerarNo(tcStr, "#11", "prtEmb", 1, 60, 0, a.prtEmb, "Porto de Embarque"));
    Anexar(*no, GerarNo(tcStr, "#12", "prtTrans", 1, 60, 0, a.prtTrans, "Porto de Transbordo"));
    Anexar(*no, GerarNo(tcStr, "#13", "prtDest", 1, 60, 0, a.prtDest, "Porto de Destino"));
    Anexar(*no, GerarNo(tcStr, "#14", "tpNav", 1, 1, 1, TipoNavegacaoParaTexto(a.tpNav), "Tipo de Navegação"));
  }
  Anexar(*no, GerarNo(tcStr, "#15", "irin", 1, 10, 1, a.irin, "Irin do navio sempre deverá ser informado"));
  for (int32_t i = 0; i < a.detCont.Count(); ++i) {
    const auto& d = a.detCont[i];
    TZORoXmlNode* dc = no->AppendChild(CriarElemento("detCont"));
    Anexar(*dc, GerarNo(tcStr, "#17", "nCont", 1, 20, 1, d.nCont, "Identificação do Container"));
    Anexar(*dc, GerarLacres(d.Lacre, "lacre", "#19"));
    // The seal limit applies per container, so the check stays inside the loop: three containers
    // with 3 seals each raise nothing, one container with 4 does.
    AlertaOcorrencias(d.Lacre.Count(), 3, "#18", "lacre", "Número dos Lacres");
    // The document wrapper is created only if there is something to put in it, so a container
    // without invoices gets no empty infDoc. Paper and electronic invoices are not alternatives:
    // when both lists have entries, the infNF elements go first and the infNFe after them.
    if (d.infDoc.infNF.Count() > 0 || d.infDoc.infNFe.Count() > 0) {
      TZORoXmlNode* doc = dc->AppendChild(CriarElemento("infDoc"));
      for (int32_t k = 0; k < d.infDoc.infNF.Count(); ++k) {
        const auto& nf = d.infDoc.infNF[k];
        TZORoXmlNode* x = doc->AppendChild(CriarElemento("infNF"));
        Anexar(*x, GerarNo(tcStr, "#22", "serie", 1, 3, 1, nf.serie, "Série do Documento Fiscal"));
        Anexar(*x, GerarNo(tcStr, "#23", "nDoc", 1, 20, 1, FiltrarDigitos(nf.nDoc), "Número da Nota Fiscal"));
        Anexar(*x, GerarNo(tcDe2, "#24", "unidRat", 1, 5, 0, nf.unidRat, "Quantidade Rateada"));
      }
      AlertaOcorrencias(d.infDoc.infNF.Count(), 999, "#21", "infNF", "Informações da Nota Fiscal");
      const std::string desc = "Chave de acesso das NF-e referenciadas";
      for (int32_t k = 0; k < d.infDoc.infNFe.Count(); ++k) {
        const auto& nfe = d.infDoc.infNFe[k];
        TZORoXmlNode* x = doc->AppendChild(CriarElemento("infNFe"));
        // The key goes out without its prefix, since the field is exactly 44 long, while the check
        // on the next line receives the key as stored.
        Anexar(*x, GerarNo(tcStr, "#26", "chave", 44, 44, 1, ChaveAcessoSemPrefixo(nfe.chave), desc));
        ChecarChave(nfe.chave, "#26", "chave", desc);
        Anexar(*x, GerarNo(tcDe2, "#27", "unidRat", 1, 5, 0, nfe.unidRat, "Quantidade Rateada"));
      }
      AlertaOcorrencias(d.infDoc.infNFe.Count(), 999, "#25", "infNFe", "Informações da Nota Fiscal");
    }
  }
  AlertaOcorrencias(a.detCont.Count(), 999, "#16", "detCont", "Detalhamento dos Containers");
  if (!v200)
    Anexar(*no, GerarNo(tcStr, "#28", "tpNav", 1, 1, 0, TipoNavegacaoParaTexto(a.tpNav), "Tipo de Navegação"));
  return no;
}

// The related railways and the freight value move with the layout. In 2.00 they sit directly under
// ferrov for any traffic type; in the others they sit inside trafMut, and so appear only for
// mutual traffic.
TCTeXmlWriter::No TCTeXmlWriter::GerarFerrov(const TFerrov& f) {
  No no = CriarElemento("ferrov");
  Anexar(*no, GerarNo(tcStr, "#02", "tpTraf", 1, 1, 1, TipoTrafegoParaTexto(f.tpTraf), "Tipo de Tráfego"));
  if (f.tpTraf == ttMutuo) {
    const TTrafMut& t = f.trafMut;
    TZORoXmlNode* tm = no->AppendChild(CriarElemento("trafMut"));
    Anexar(*tm, GerarNo(tcStr, "#04", "respFat", 1, 1, 1, TrafegoMutuoParaTexto(t.respFat),
                        "Responsável pelo Faturamento"));
    Anexar(*tm, GerarNo(tcStr, "#05", "ferrEmi", 1, 1, 1, TrafegoMutuoParaTexto(t.ferrEmi), "Ferrovia Emitente do CTe"));
    // The freight value here is the one in trafMut, while the 2.00 branch further down reads the
    // one in ferrov itself. They are separate fields, so whoever fills in the model must use the
    // one for the version being written.
    if (VersaoDF != ve200) {
      Anexar(*tm, GerarNo(tcDe2, "#06", "vFrete", 1, 15, 0, t.vFrete, "Valor Total do Frete"));
      Anexar(*tm, GerarNo(tcStr, "#07", "chCTeFerroOrigem", 44, 44, 0, ChaveAcessoSemPrefixo(t.chCTeFerroOrigem),
                          "Chave do DFe"));
      ChecarChave(t.chCTeFerroOrigem, "#07", "chCTeFerroOrigem", "Chave do DFe");
      // In these layouts this is the only place that writes the related railways. If the traffic
      // is not mutual, a filled-in ferroEnv list stays out of the document.
      Anexar(*tm, GerarFerroEnv(f.ferroEnv));
    }
  }
  Anexar(*no, GerarNo(tcStr, "#22", "fluxo", 1, 10, 1, f.fluxo, "Fluxo Ferroviário"));
  if (VersaoDF == ve200) {
    Anexar(*no, GerarNo(tcStr, "#07", "idTrem", 1, 7, 0, f.idTrem, "Identificação do Trem"));
    Anexar(*no, GerarNo(tcDe2, "#08", "vFrete", 1, 15, 0, f.vFrete, "Valor Total do Frete"));
    Anexar(*no, GerarFerroEnv(f.ferroEnv));
    // Wagon details are written only in layout 2.00; for other versions the detVag list is ignored
    // and its count is not checked.
    for (int32_t i = 0; i < f.detVag.Count(); ++i) {
      const auto& v = f.detVag[i];
      TZORoXmlNode* x = no->AppendChild(CriarElemento("detVag"));
      Anexar(*x, GerarNo(tcInt, "#24", "nVag", 8, 8, 1, v.nVag, "Identificação do vagão"));
      Anexar(*x, GerarNo(tcDe2, "#25", "cap", 1, 5, 0, v.cap, "Capacidade em Toneladas"));
      Anexar(*x, GerarNo(tcStr, "#26", "tpVag", 3, 3, 0, v.tpVag, "Tipo de Vagão"));
      Anexar(*x, GerarNo(tcDe2, "#27", "pesoR", 1, 5, 1, v.pesoR, "Peso Real em Toneladas"));
      Anexar(*x, GerarNo(tcDe2, "#28", "pesoBC", 1, 5, 1, v.pesoBC, "Peso Base de Calculo de Frete em Toneladas"));
    }
    AlertaOcorrencias(f.detVag.Count(), 990, "#23", "detVag", "Identificação do vagão");
  }
  return no;
}

// Returns loose nodes because the parent differs by layout: GerarFerrov appends them to trafMut or
// to ferrov. The result can be empty, and the order of the list is kept.
TCTeXmlWriter::Nos TCTeXmlWriter::GerarFerroEnv(const TFerroEnvCollection& lista) {
  Nos r;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    const auto& e = lista[i];
    // An entry is dropped only when both the CNPJ and the name are missing. One with a name but no
    // CNPJ is still written, and its CNPJ node is still requested.
    if (Vazio(e.CNPJ) && Vazio(e.xNome)) continue;
    No fe = CriarElemento("ferroEnv");
    Anexar(*fe, GerarNoCNPJ("#10", e.CNPJ, 1058, true));
    Anexar(*fe, GerarNo(tcStr, "#11", "cInt", 1, 10, 0, e.cInt, "Código interno da Ferrovia envolvida"));
    // The registration is optional here, so both the node and its check are skipped when it is
    // empty. In the collection orders of GerarRodo it is requested in any case.
    if (!Vazio(e.IE)) {
      Anexar(*fe, GerarNo(tcStr, "#12", "IE", 2, 14, 1, e.IE, "Inscrição Estadual"));
      if (Opcoes().ValidarInscricoes && !InscricaoEstadualValida(e.IE, e.enderFerro.UF))
        wAlerta("#12", "IE", "Inscrição Estadual", "Conteúdo inválido");
    }
    Anexar(*fe, GerarNo(tcStr, "#13", "xNome", 2, 60, 1, e.xNome, "Razão social ou Nome"));
    // The address is added without testing its content, so each railway written gets this call
    // even when its address is blank.
    Anexar(*fe, GerarEnderFerro(e.enderFerro));
    r.push_back(std::move(fe));
  }
  return r;
}

// The railway address uses the common national address builder; only the tag and the country code
// 1058 are fixed here. A change to the fields of the address therefore belongs in that shared
// helper, where it affects its other users too.
TCTeXmlWriter::No TCTeXmlWriter::GerarEnderFerro(const TEnderFerro& e) {
  No no = GerarNoEnderecoNacional("enderFerro", 1058, e);
  return no;
}

// The only field set here that does not depend on the layout version. The tariff uses tcDe6 where
// the air tariff uses tcDe2, so the two vTar fields must not be given the same format. Both dates
// have occurrence 1; the remaining fields are passed with occurrence 0.
TCTeXmlWriter::No TCTeXmlWriter::GerarDuto(const TDuto& d) {
  No no = CriarElemento("duto");
  Anexar(*no, GerarNo(tcDe6, "#02", "vTar", 1, 15, 0, d.vTar, "Valor da Tarifa"));
  Anexar(*no, GerarNo(tcDat, "#03", "dIni", 10, 10, 1, d.dIni, "Data inicial"));
  Anexar(*no, GerarNo(tcDat, "#04", "dFim", 10, 10, 1, d.dFim, "Data final"));
  Anexar(*no, GerarNo(tcStr, "#05", "classDuto", 1, 1, 0, ClassDutoParaTexto(d.classDuto), "Classificação do Dutoviário"));
  Anexar(*no, GerarNo(tcStr, "#06", "tpContratacao", 1, 1, 0, TipoContratacaoParaTexto(d.tpContratacao),
                      "Tipo de contratação do serviço de transporte (apenas para gasoduto)"));
  Anexar(*no, GerarNo(tcStr, "#07", "codPontoEntrada", 2, 20, 0, d.codPontoEntrada, "Código do Ponto de Entrada"));
  Anexar(*no, GerarNo(tcStr, "#08", "codPontoSaida", 2, 20, 0, d.codPontoSaida, "Código do Ponto de Saída"));
  Anexar(*no, GerarNo(tcStr, "#09", "nContrato", 2, 20, 0, d.nContrato, "Número do Contrato de Capacidade"));
  return no;
}

// Takes no argument because multimodal data exists only in infCTeNorm; the simplified document has
// no case for it.
TCTeXmlWriter::No TCTeXmlWriter::GerarMultimodal() {
  const TMultimodal& m = CTe().infCTeNorm.multimodal;
  No no = CriarElemento("multimodal");
  Anexar(*no, GerarNo(tcStr, "#02", "COTM", 1, 255, 1, m.COTM,
                      "Número do Certificado do Operador de Transporte Multimodal"));
  Anexar(*no, GerarNo(tcStr, "#03", "indNegociavel", 1, 1, 1, IndNegociavelParaTexto(m.indNegociavel),
                      "Indicador Negociável"));
  // The insurer's name decides for the whole insurance group: a policy or endorsement number
  // without xSeg is not written, and layout 2.00 never gets the group.
  if (VersaoDF != ve200 && !m.xSeg.empty()) {
    TZORoXmlNode* seg = no->AppendChild(CriarElemento("seg"));
    // Name and CNPJ go one level deeper, in infSeg, while the policy and endorsement numbers are
    // its siblings under seg. Mixing up the two pointers would change the structure of the XML
    // without any compile error.
    TZORoXmlNode* inf = seg->AppendChild(CriarElemento("infSeg"));
    Anexar(*inf, GerarNo(tcStr, "#06", "xSeg", 1, 30, 0, m.xSeg, "Nome da Seguradora"));
    Anexar(*inf, GerarNoCNPJ("#07", m.CNPJ, 1058, true));
    Anexar(*seg, GerarNo(tcStr, "#08", "nApol", 1, 20, 0, m.nApol, "Número da Apólice"));
    Anexar(*seg, GerarNo(tcStr, "#09", "nAver", 1, 20, 0, m.nAver, "Número da Averbação"));
  }
  return no;
}

}  // namespace cte
