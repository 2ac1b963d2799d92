/*
 * Defines the closed sets of values that the document code passes around, as unscoped enumerations
 * without any logic. Being unscoped, their members all land directly in namespace dfe, so a new
 * name must be unique across the whole header and not just within its own enumeration. They also
 * convert to integers implicitly, so members of two enumerations can be compared by ordinal
 * without meaning anything. A value-initialised variable holds ordinal 0, which is an explicit
 * "none" in some enumerations and a real choice in others.
 */
#pragma once
// Enumerations shared by every electronic fiscal document. Each is a one-byte
// ordinal in the order given here: the order is part of the stored data (ordinals
// are kept in settings and compared), so members are never reordered.
// The codes written in the XML and their converters are in dfe/codes/Conversao.h.
#include <cstdint>

namespace dfe {

// Enumerations without converters.

enum TModelosDFe : std::uint8_t {
  // The ordinal is not the fiscal model number: mdfNFe is 10 here, while an NF-e is model 55.
  mdfBPe, mdfBPeTM, mdfBPeTA, mdfCTe, mdfCTeOS, mdfCTeSimp, mdfGTVe, mdfNF3e, mdfNFAg,
  mdfNFCom, mdfNFe, mdfNFeABI, mdfNFCe, mdfNFGas
};

// Field types of the typed XML writer and reader.
enum TZORoTipoCampo : std::uint8_t {
  // The tcDe members cannot be computed from their number throughout: tcDe1 is 6 and tcDe8 is 13,
  // but tcDe10 is 14 because there is no tcDe9.
  tcStr, tcInt, tcInt64, tcDat, tcDatHor, tcEsp, tcDe1, tcDe2, tcDe3, tcDe4, tcDe5, tcDe6,
  tcDe7, tcDe8, tcDe10, tcHor, tcDatCFe, tcHorCFe, tcDatVcto, tcDatHorCFe, tcBool, tcStrOrig,
  tcNumStr, tcDatUSA, tcBoolStr, tcDatBol
};

// When the writer emits the signature element.
enum TZORoTagAssinatura : std::uint8_t { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };

enum TPosRecibo : std::uint8_t { prCabecalho, prRodape, prEsquerda };

enum TPosReciboLayout : std::uint8_t { prlPadrao, prlBarra };

// Enumerations with converters used on the CT-e road.

enum TZORoTipoImpressao : std::uint8_t {
  tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica, tiSimplificadoTipo2
};

// Production is ordinal 0, so it is both the value-initialised state and what TextoParaTpAmb
// returns for an unknown code. Check ok before acting on the result.
enum TZORoTipoAmbiente : std::uint8_t { taProducao, taHomologacao };

// Ordinals run one below the written codes: teNormal is 0 and is written "1", teOffLine is 8 and
// is written "9". Convert through the tables, not with a cast. The te prefix is shared with the
// event types, where teEPEC also has ordinal 8.
enum TZORoTipoEmissao : std::uint8_t {
  teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine
};

enum TZORoProcessoEmissao : std::uint8_t {
  peAplicativoContribuinte, peAvulsaFisco, peAvulsaContribuinte, peContribuinteAplicativoFisco,
  peProvedorAssinaturaAutorizacao
};

// The first member is a real modal, so an unset field cannot be told from mdRodoviario by its
// value alone.
enum TModal : std::uint8_t { mdRodoviario, mdAereo, mdAquaviario, mdFerroviario, mdDutoviario, mdMultimodal };

// Yes comes first, so a value-initialised field means tiSim and testing the member as a boolean
// gives the opposite of its name.
enum TIndicador : std::uint8_t { tiSim, tiNao };

// Unlike TIndicador this one can express absence: tieNenhum is 0, which moves yes to 1 and no to
// 2. A cast between the two enumerations would therefore change the meaning.
enum TIndicadorEx : std::uint8_t { tieNenhum, tieSim, tieNao };

enum TTipoRodado : std::uint8_t {
  trNaoAplicavel, trTruck, trToco, trCavaloMecanico, trVAN, trUtilitario, trOutros
};

enum TTipoCarroceria : std::uint8_t {
  tcNaoAplicavel, tcAberta, tcFechada, tcGraneleira, tcPortaContainer, tcSider
};

enum TUnidTransp : std::uint8_t {
  utRodoTracao, utRodoReboque, utNavio, utBalsa, utAeronave, utVagao, utOutros
};

enum TUnidCarga : std::uint8_t { ucContainer, ucULD, ucPallet, ucOutros };

enum TtpProp : std::uint8_t { tpTACAgregado, tpTACIndependente, tpOutros };

// A new member also needs its own case in SiglaUnidadeMedida, or it is printed as "NÃO DEFINIDO".
enum TUnidMed : std::uint8_t { uM3, uKG, uTON, uUNIDADE, uLITROS, uMMBTU };

enum TTipoNavegacao : std::uint8_t { tnInterior, tnCabotagem };

enum TindIEDest : std::uint8_t { inContribuinte, inIsento, inNaoContribuinte };

enum TtpEnteGov : std::uint8_t {
  tcgNenhum, tcgUniao, tcgEstados, tcgDistritoFederal, tcgMunicipios, tcgConsorcioPublico,
  tcgComiteGestorIBS
};

enum TtpOperGov : std::uint8_t {
  togNenhum, togFornecimento, togRecebimentoPag, togFornecimentoPagRealizado,
  togRecebimentoPagFornecPosterior
};

// cstDesconhecido: a code of the schema's form that the table does not hold
// (see TCodigo), never written by itself.
enum TCSTIBSCBS : std::uint8_t {
  // Names with three digits belong here and names with two digits to TCSTIcms: cst010 and cst10
  // are members of different enumerations.
  cstNenhum, cst000, cst010, cst011, cst200, cst220, cst221, cst222, cst400, cst410, cst510,
  cst515, cst550, cst620, cst800, cst810, cst811, cst820, cst830, cstDesconhecido
};

enum TtpALCZFMCBS : std::uint8_t { tpALCZFMCBSnOpInd, tpALCZFMCBSOpInd };

// ICMS tax situation: the code written and the code read differ for the members
// that share a written code (see CSTIcmsParaTexto / TextoParaCSTIcms).
enum TCSTIcms : std::uint8_t {
  // Ordinals do not follow the numeric codes: cst90 is 14 but cst02 is 21. Range comparisons such
  // as v < cst40 therefore do not select the lower codes.
  cstVazio,
  cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70, cst80, cst81, cst90,
  cstICMSOutraUF, cstICMSSN, cstPart10, cstPart90, cstRep41, cstRep60,
  cst02, cst15, cst53, cst61, cst01, cst12, cst13, cst14, cst21, cst72, cst73, cst74,
  // Placed last, away from cstPart10 and cstPart90, so that the ordinals before it stay as they
  // are. A member added after it needs a new last row in kDescricaoCSTIcms and a new bound in its
  // static_assert.
  cstPart20
};

// Event types of every document; several codes belong to two members, so the table
// is only read from member to code.
enum TZORoTipoEvento : std::uint8_t {
  // Being ordinal 0, this is the value-initialised state, and TextoParaTipoEventoDFe returns it
  // when no converter is found.
  teNaoMapeado, teCCe, teCancelamento, teManifDestConfirmacao, teManifDestCiencia,
  teManifDestDesconhecimento, teManifDestOperNaoRealizada, teEncerramento, teEPEC,
  teInclusaoCondutor, teMultiModal, teRegistroPassagem, teRegistroPassagemBRId, teEPECNFe,
  teRegistroCTe, teRegistroPassagemNFeCancelado, teRegistroPassagemNFeRFID, teCTeCancelado,
  teMDFeCancelado, teVistoriaSuframa, tePedProrrog1, tePedProrrog2, teCanPedProrrog1,
  teCanPedProrrog2, teEventoFiscoPP1, teEventoFiscoPP2, teEventoFiscoCPP1, teEventoFiscoCPP2,
  teRegistroPassagemNFe, teConfInternalizacao, teCTeAutorizado, teMDFeAutorizado,
  tePrestDesacordo, teGTV, teMDFeAutorizado2, teNaoEmbarque, teMDFeCancelado2,
  teMDFeAutorizadoComCTe, teRegPasNfeProMDFe, teRegPasNfeProMDFeCte, teRegPasAutMDFeComCte,
  teCancelamentoMDFeAutComCTe, teAverbacaoExportacao, teAutCteComplementar,
  teCancCteComplementar, teCTeSubstituicao, teCTeAnulacao, teLiberacaoEPEC,
  teLiberacaoPrazoCanc, teAutorizadoRedespacho, teautorizadoRedespIntermed,
  teAutorizadoSubcontratacao, teautorizadoServMultimodal, teCancSubst, teAlteracaoPoltrona,
  // Similar names are separate members. TpEventoParaNome gives an empty name for teComprEntrega
  // but passes teComprEntregaNFe and teComprEntregaCTe on to the newer table; likewise
  // teLiberacaoPrazoCancelado is blank and teLiberacaoPrazoCanc is passed on.
  teComprEntrega, teCancComprEntrega, teInclusaoDFe, teAutorizadoSubstituicao,
  teAutorizadoAjuste, teLiberacaoPrazoCancelado, tePagamentoOperacao, teExcessoBagagem,
  teEncerramentoFisco, teComprEntregaNFe, teCancComprEntregaNFe, teAtorInteressadoNFe,
  teComprEntregaCTe, teCancComprEntregaCTe, teConfirmaServMDFe, teAlteracaoPagtoServMDFe,
  teCancPrestDesacordo, teInsucessoEntregaCTe, teCancInsucessoEntregaCTe, teInsucessoEntregaNFe,
  teCancInsucessoEntregaNFe, teConcFinanceira, teCancConcFinanceira, teRegistroPassagemMDFe,
  teCancGenerico, tePagIntegLibCredPresAdq, teImporALCZFM,
  tePerecPerdaRouboFurtoTranspContratFornec, teFornecNaoRealizPagAntec, teSolicApropCredPres,
  teDestItemConsPessoal, tePerecPerdaRouboFurtoTranspContratAqu,
  teAceiteDebitoApuracaoNotaCredito, teImobilizacaoItem, teSolicApropCredCombustivel,
  teSolicApropCredBensServicos, teManifPedTransfCredIBSSucessao, teManifPedTransfCredCBSSucessao,
  teAtualizacaoDataPrevisaoEntrega, teVinculoPgto, teCancVinculoPgto
};

// Enumerations that only the NF-e code uses.

enum TSituacaoDFe : std::uint8_t { snAutorizado, snDenegado, snCancelado, snEncerrado };

enum TTipoNFe : std::uint8_t { tnEntrada, tnSaida };

enum TSchemaDFe : std::uint8_t {
  schresNFe, schresEvento, schprocNFe, schprocEventoNFe, schresCTe, schprocCTe, schprocCTeOS,
  schprocEventoCTe, schresMDFe, schprocMDFe, schprocEventoMDFe, schresBPe, schprocBPe,
  schprocEventoBPe, schprocGTVe, schprocCTeSimp
};

// The empty member stands last, at ordinal 10, so a value-initialised field reads as oeNacional;
// absence has to be set explicitly as oeVazio.
enum TOrigemMercadoria : std::uint8_t {
  oeNacional, oeEstrangeiraImportacaoDireta, oeEstrangeiraAdquiridaBrasil,
  oeNacionalConteudoImportacaoSuperior40, oeNacionalProcessosBasicos,
  oeNacionalConteudoImportacaoInferiorIgual40, oeEstrangeiraImportacaoDiretaSemSimilar,
  oeEstrangeiraAdquiridaBrasilSemSimilar, oeNacionalConteudoImportacaoSuperior70,
  oeReservadoParaUsoFuturo, oeVazio
};

enum TCSOSNIcms : std::uint8_t {
  csosnVazio, csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300, csosn400,
  csosn500, csosn900
};

// Has no empty member. Ordinal and code part ways early: pis09 is 8, pis49 is 9 and pis99 is 32.
enum TCSTPis : std::uint8_t {
  pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09, pis49, pis50, pis51, pis52,
  pis53, pis54, pis55, pis56, pis60, pis61, pis62, pis63, pis64, pis65, pis66, pis67, pis70,
  pis71, pis72, pis73, pis74, pis75, pis98, pis99
};

// Lists the same codes in the same order as TCSTPis, so equal ordinals mean equal codes; an
// insertion in only one of them would end that match.
enum TCSTCofins : std::uint8_t {
  cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09, cof49, cof50, cof51, cof52,
  cof53, cof54, cof55, cof56, cof60, cof61, cof62, cof63, cof64, cof65, cof66, cof67, cof70,
  cof71, cof72, cof73, cof74, cof75, cof98, cof99
};

enum TtpIntegra : std::uint8_t { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };

// RTISSNenhum is the last member, ordinal 6, so a value-initialised field reads as
// RTISSMicroempresaMunicipal and not as none.
enum TRegTribISSQN : std::uint8_t {
  RTISSMicroempresaMunicipal, RTISSEstimativa, RTISSSociedadeProfissionais, RTISSCooperativa,
  RTISSMEI, RTISSMEEPP, RTISSNenhum
};

enum TindIncentivo : std::uint8_t { iiSim, iiNao };

enum TtpNFDebito : std::uint8_t {
  tdNenhum, tdTransferenciaCreditoCooperativa, tdAnulacao, tdDebitosNaoProcessadas, tdMultaJuros,
  tdTransferenciaCreditoSucessao, tdPagamentoAntecipado, tdPerdaEmEstoque, tdDesenquadramentodoSN
};

// With cpNenhum at 0, each ordinal equals the number in the name, up to cp13 at 13.
enum TcCredPres : std::uint8_t {
  cpNenhum, cp01, cp02, cp03, cp04, cp05, cp06, cp07, cp08, cp09, cp10, cp11, cp12, cp13
};

// Refusal is 0 here, the reverse of TIndicador and TindIncentivo, where 0 is yes.
enum TIndAceitacao : std::uint8_t { iaNaoAceite, iaAceite };

enum TTpCredPresIBSZFM : std::uint8_t {
  tcpNenhum, tcpSemCredito, tcpBensConsumoFinal, tcpBensCapital, tcpBensIntermediarios,
  tcpBensInformaticaOutros
};

}  // namespace dfe
