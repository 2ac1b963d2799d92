#pragma once
// Coded fields of the CT-e document and the keys of its web services. Every
// enumeration is stored by its one-byte ordinal, from 0, in the order below;
// the first member is also what a from-code table converter returns for a code
// it does not know. The codes and captions live in ConversaoCTe.h and
// ConversaoCTeServicos.h; the enumerations shared by every fiscal document are
// in dfe/codes. Members are unscoped, as there, and every member name is unique
// across both namespaces.
#include <cstdint>

namespace cte {

// ---- document fields ----

enum TzcteModeloNF : std::uint8_t { moNF011AAvulsa, moNFProdutor };
enum TzcteFormaPagamento : std::uint8_t { fpPago, fpAPagar, fpOutros };
enum TzcteTipoCTe : std::uint8_t {
  tcNormal, tcComplemento, tcAnulacao, tcSubstituto, tcGTVe, tcCTeSimp, tcSubstCTeSimpl
};
enum TzcteTipoServico : std::uint8_t {
  tsNormal, tsSubcontratacao, tsRedespacho, tsIntermediario, tsMultimodal,
  tsTranspPessoas, tsTranspValores, tsExcessoBagagem, tsGTV
};
enum TzcteRetira : std::uint8_t { rtSim, rtNao };
enum TzcteTomador : std::uint8_t { tmRemetente, tmExpedidor, tmRecebedor, tmDestinatario, tmOutros };
enum TzcteLotacao : std::uint8_t { ltNao, ltSim };
enum TzcteDirecao : std::uint8_t { drNorte, drLeste, drSul, drOeste };
enum TzcteTipoTrafego : std::uint8_t { ttProprio, ttMutuo, ttRodoferroviario, ttRodoviario };
enum TzcteTipoDataPeriodo : std::uint8_t {
  tdSemData, tdNaData, tdAteData, tdApartirData, tdNoPeriodo, tdNaoInformado
};
enum TzcteTipoHorarioIntervalo : std::uint8_t {
  thSemHorario, thNoHorario, thAteHorario, thApartirHorario, thNoIntervalo, thNaoInformado
};
enum TzcteTipoDocumento : std::uint8_t { tdDeclaracao, tdDutoviario, tdCFeSAT, tdNFCe, tdOutros };
enum TzcteTipoDocumentoAnterior : std::uint8_t {
  daCTRC, daCTAC, daACT, daNF7, daNF27, daCAN, daCTMC, daATRE, daDTA, daCAI, daCCPI, daCA,
  daTIF, daBL, daOutros
};
enum TzcteTipoPropriedade : std::uint8_t { tpProprio, tpTerceiro };
enum TzcteTrafegoMutuo : std::uint8_t { tmOrigem, tmDestino };
enum TzcnindNegociavel : std::uint8_t { inNaoNegociavel, inNegociavel };
enum TzcteTipoVeiculo : std::uint8_t { tvTracao, tvReboque };
enum TzcteRspSeg : std::uint8_t {
  rsRemetente, rsExpedidor, rsRecebedor, rsDestinatario, rsEmitenteCTe, rsTomadorServico
};
enum TEspecie : std::uint8_t { teNumerario, teCheque, teMoeda, teOutros };
enum TpInfManu : std::uint8_t {
  imCEEAV, imAPCDEA, imSAC, imAPDENR, imAPQI, imGSR, imNR, imAPCC, imAAGA,
  imPI965, imPI966, imPI967, imPI968, imPI969, imPI970, imOUTRO
};
enum TpUniMed : std::uint8_t { umKG, umKGG, umLitros, umTI, umUnidades };
enum TtpFretamento : std::uint8_t { tfNenhum, tfEventual, tpContinuo };
enum TtpComp : std::uint8_t { tcCustodia, tcEmbarque, tcTempodeespera, tcMalote, tcAdValorem, tcOutros };
enum TtpNumerario : std::uint8_t { tnNacional, tnEstrangeiro };
enum TCRT : std::uint8_t {
  crtNenhum, crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal, crtSimplesNacionalMEI
};
enum TtpMotivo : std::uint8_t { tmNaoEncontrado, tmRecusa, tmInexistente, tmOutro };
enum TtpPrest : std::uint8_t { tpTotal, tpParcial };
enum TclassDuto : std::uint8_t { tcdNenhum, tcdGasoduto, tcdMineroduto, tcdOleoduto };
enum TtpContratacao : std::uint8_t { tcNenhum, tcPontaPonto, tcCapacidadeEntrada, tcCapacidadeSaida };
// Paper format of the DACTE; no code of its own.
enum TzcnTamanhoPapel : std::uint8_t { tpA4, tpA4_2vias, tpA5 };

// ---- services, schemas, versions and models ----

// Status of the CT-e component; no code of its own.
enum TStatusZORoCTe : std::uint8_t {
  stCTeIdle, stCTeStatusServico, stCTeRecepcao, stCTeRetRecepcao, stCTeConsulta,
  stCTeCancelamento, stCTeInutilizacao, stCTeRecibo, stCTeCadastro, stCTeEmail, stCTeCCe,
  stCTeEvento, stCTeDistDFeInt, stCTeEnvioWebService
};
enum TVersaoCTe : std::uint8_t { ve200, ve300, ve400 };
enum TModeloCTe : std::uint8_t { moCTe, moGTVe, moCTeOS, moCTeSimp };
enum TLayOutCTe : std::uint8_t {
  LayCTeRecepcao, LayCTeRetRecepcao, LayCTeCancelamento, LayCTeInutilizacao, LayCTeConsulta,
  LayCTeStatusServico, LayCTeCadastro, LayCTeEvento, LayCTeEventoAN, LayCTeDistDFeInt,
  LayCTeRecepcaoOS, LayCTeRecepcaoSinc, LayCTeRecepcaoGTVe, LayCTeURLQRCode, LayURLConsultaCTe,
  LayCTeRecepcaoSimp
};
enum TSchemaCTe : std::uint8_t {
  schErro, schCTe, schCTeOS, schGTVe, schcancCTe, schInutCTe, schEventoCTe, schCTeSimp,
  schconsReciCTe, schconsSitCTe, schconsStatServCTe, schconsCad, schcteModalAereo,
  schcteModalAquaviario, schcteModalDutoviario, schcteModalFerroviario, schcteModalRodoviario,
  schcteMultiModal, schevEPECCTe, schevCancCTe, schevRegMultimodal, schevCCeCTe, schdistDFeInt,
  schcteModalRodoviarioOS, schevPrestDesacordo, schevGTV, schevCECTe, schevCancCECTe,
  schevCancPrestDesacordo, schevIECTe, schevCancIECTe, schevVincPgto, schevCancVincPgto
};

}  // namespace cte
