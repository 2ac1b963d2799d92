#pragma once
// Member <-> XML code of the CT-e document's coded fields, and the captions the
// DACTE and the event print show.
//
// Table converters never raise: XParaTexto gives the empty text for a value
// without a row; TextoParaX(ok, texto) compares without regard to letter case
// and, for an unknown or empty text, sets ok to false and returns the first
// member. Array converters (model of a paper invoice, pipeline class, pipeline
// contract) compare exactly and raise dfe::EZORoException
// "Valor string inválido para <Tipo>: <texto>" for an unknown code.
#include <string>
#include <string_view>

#include "cte/model/EnumeracoesCTe.h"

namespace cte {

// Array converters.
std::string ModeloNFParaTexto(TzcteModeloNF v);
TzcteModeloNF TextoParaModeloNF(std::string_view s);
std::string ClassDutoParaTexto(TclassDuto v);
TclassDuto TextoParaClassDuto(std::string_view s);
// ok is left as it is: failure is reported only by the exception.
TclassDuto TextoParaClassDuto(bool& ok, std::string_view s);
std::string TipoContratacaoParaTexto(TtpContratacao v);
TtpContratacao TextoParaTipoContratacao(std::string_view s);
TtpContratacao TextoParaTipoContratacao(bool& ok, std::string_view s);

// Table converters.
std::string FormaPagamentoParaTexto(TzcteFormaPagamento v);
TzcteFormaPagamento TextoParaFormaPagamento(bool& ok, std::string_view s);
std::string TipoCTeParaTexto(TzcteTipoCTe v);
TzcteTipoCTe TextoParaTipoCTe(bool& ok, std::string_view s);
std::string TipoServicoParaTexto(TzcteTipoServico v);
TzcteTipoServico TextoParaTipoServico(bool& ok, std::string_view s);
std::string RetiraParaTexto(TzcteRetira v);
TzcteRetira TextoParaRetira(bool& ok, std::string_view s);
std::string TomadorParaTexto(TzcteTomador v);
TzcteTomador TextoParaTomador(bool& ok, std::string_view s);
std::string LotacaoParaTexto(TzcteLotacao v);
TzcteLotacao TextoParaLotacao(bool& ok, std::string_view s);
std::string DirecaoParaTexto(TzcteDirecao v);
TzcteDirecao TextoParaDirecao(bool& ok, std::string_view s);
std::string TipoTrafegoParaTexto(TzcteTipoTrafego v);
TzcteTipoTrafego TextoParaTipoTrafego(bool& ok, std::string_view s);
std::string TipoDataPeriodoParaTexto(TzcteTipoDataPeriodo v);
TzcteTipoDataPeriodo TextoParaTipoDataPeriodo(bool& ok, std::string_view s);
std::string TipoHorarioIntervaloParaTexto(TzcteTipoHorarioIntervalo v);
TzcteTipoHorarioIntervalo TextoParaTipoHorarioIntervalo(bool& ok, std::string_view s);
std::string TipoDocumentoParaTexto(TzcteTipoDocumento v);
TzcteTipoDocumento TextoParaTipoDocumento(bool& ok, std::string_view s);
std::string TipoDocumentoAnteriorParaTexto(TzcteTipoDocumentoAnterior v);
TzcteTipoDocumentoAnterior TextoParaTipoDocumentoAnterior(bool& ok, std::string_view s);
std::string TipoPropriedadeParaTexto(TzcteTipoPropriedade v);
TzcteTipoPropriedade TextoParaTipoPropriedade(bool& ok, std::string_view s);
std::string TrafegoMutuoParaTexto(TzcteTrafegoMutuo v);
TzcteTrafegoMutuo TextoParaTrafegoMutuo(bool& ok, std::string_view s);
std::string IndNegociavelParaTexto(TzcnindNegociavel v);
TzcnindNegociavel TextoParaIndNegociavel(bool& ok, std::string_view s);
std::string TipoVeiculoParaTexto(TzcteTipoVeiculo v);
TzcteTipoVeiculo TextoParaTipoVeiculo(bool& ok, std::string_view s);
std::string RspSegParaTexto(TzcteRspSeg v);
TzcteRspSeg TextoParaRspSeg(bool& ok, std::string_view s);
std::string EspecieParaTexto(TEspecie v);
TEspecie TextoParaEspecie(bool& ok, std::string_view s);
// Writes the same two-digit codes it reads ("01".."15", "99"), the only values
// the air-modal schema accepts.
std::string InfManuParaTexto(TpInfManu v);
TpInfManu TextoParaInfManu(bool& ok, std::string_view s);
std::string UniMedParaTexto(TpUniMed v);
TpUniMed TextoParaUniMed(bool& ok, std::string_view s);
std::string TipoFretamentoParaTexto(TtpFretamento v);
TtpFretamento TextoParaTipoFretamento(bool& ok, std::string_view s);
std::string TipoCompParaTexto(TtpComp v);
TtpComp TextoParaTipoComp(bool& ok, std::string_view s);
std::string TipoNumerarioParaTexto(TtpNumerario v);
TtpNumerario TextoParaTipoNumerario(bool& ok, std::string_view s);
std::string CRTParaTexto(TCRT v);
TCRT TextoParaCRT(bool& ok, std::string_view s);
std::string TipoMotivoParaTexto(TtpMotivo v);
TtpMotivo TextoParaTipoMotivo(bool& ok, std::string_view s);
std::string TipoPrestParaTexto(TtpPrest v);
TtpPrest TextoParaTipoPrest(bool& ok, std::string_view s);

// Captions; a value without a caption gives the empty text.
std::string DescricaoTipoCTe(TzcteTipoCTe v);
std::string DescricaoFormaPagamento(TzcteFormaPagamento v);
std::string DescricaoTipoServico(TzcteTipoServico v);
std::string DescricaoTomador(TzcteTomador v);
std::string DescricaoRspSeg(TzcteRspSeg v);
std::string DescricaoTipoMotivo(TtpMotivo v);

}  // namespace cte
