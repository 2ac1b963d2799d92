#pragma once
// Member <-> code converters of the shared fiscal-document enumerations.
// To-code converters (…ParaTexto) return the code of the member. From-code
// converters (TextoPara…) compare exactly (letter case counts, no trimming) and raise
// EZORoException "Valor string inválido para <Tipo>: <texto>" for an unknown code.
#include <string>
#include <string_view>

#include "dfe/codes/Enumeracoes.h"
#include "dfe/codes/TCodigo.h"

namespace dfe {

std::string TipoImpressaoParaTexto(TZORoTipoImpressao v);
TZORoTipoImpressao TextoParaTipoImpressao(std::string_view s);
std::string TipoAmbienteParaTexto(TZORoTipoAmbiente v);
TZORoTipoAmbiente TextoParaTipoAmbiente(std::string_view s);
std::string TipoEmissaoParaTexto(TZORoTipoEmissao v);
TZORoTipoEmissao TextoParaTipoEmissao(std::string_view s);
std::string ProcessoEmissaoParaTexto(TZORoProcessoEmissao v);
TZORoProcessoEmissao TextoParaProcessoEmissao(std::string_view s);
std::string ModalParaTexto(TModal v);
TModal TextoParaModal(std::string_view s);
std::string IndicadorParaTexto(TIndicador v);
TIndicador TextoParaIndicador(std::string_view s);
std::string IndicadorExParaTexto(TIndicadorEx v);
TIndicadorEx TextoParaIndicadorEx(std::string_view s);
std::string TipoRodadoParaTexto(TTipoRodado v);
TTipoRodado TextoParaTipoRodado(std::string_view s);
std::string TipoCarroceriaParaTexto(TTipoCarroceria v);
TTipoCarroceria TextoParaTipoCarroceria(std::string_view s);
std::string UnidTranspParaTexto(TUnidTransp v);
TUnidTransp TextoParaUnidTransp(std::string_view s);
std::string UnidCargaParaTexto(TUnidCarga v);
TUnidCarga TextoParaUnidCarga(std::string_view s);
std::string TipoProprietarioParaTexto(TtpProp v);
TtpProp TextoParaTipoProprietario(std::string_view s);
std::string UnidMedParaTexto(TUnidMed v);
TUnidMed TextoParaUnidMed(std::string_view s);
std::string TipoNavegacaoParaTexto(TTipoNavegacao v);
TTipoNavegacao TextoParaTipoNavegacao(std::string_view s);
std::string IndIEDestParaTexto(TindIEDest v);
TindIEDest TextoParaIndIEDest(std::string_view s);
std::string TipoEnteGovParaTexto(TtpEnteGov v);
TtpEnteGov TextoParaTipoEnteGov(std::string_view s);
std::string TipoOperGovParaTexto(TtpOperGov v);
TtpOperGov TextoParaTipoOperGov(std::string_view s);
std::string CSTIBSCBSParaTexto(TCSTIBSCBS v);
TCSTIBSCBS TextoParaCSTIBSCBS(std::string_view s);
// The kept text of an unknown code, else the member's code.
std::string CSTIBSCBSParaTexto(const TCodigo<TCSTIBSCBS>& v);
// As TextoParaCSTIBSCBS, but three digits outside the table (which the schema
// accepts) give cstDesconhecido with the text kept instead of raising.
TCodigo<TCSTIBSCBS> TextoParaCodigoCSTIBSCBS(std::string_view s);
std::string TipoALCZFMCBSParaTexto(TtpALCZFMCBS v);
TtpALCZFMCBS TextoParaTipoALCZFMCBS(std::string_view s);

// Writing uses the first table, reading the second: "90" reads as cst90, "91" as
// cstICMSOutraUF, "10part" as cstPart10 and so on.
std::string CSTIcmsParaTexto(TCSTIcms v);
TCSTIcms TextoParaCSTIcms(std::string_view s);

// Event code ("110111") and short name used for folder names ("Cancelamento").
std::string TipoEventoParaCodigo(TZORoTipoEvento v);
std::string TipoEventoParaNome(TZORoTipoEvento v);

TSituacaoDFe TextoParaSituacaoDFe(std::string_view s);
std::string TipoNFeParaTexto(TTipoNFe v);
TTipoNFe TextoParaTipoNFe(std::string_view s);
// Schema name of a distributed document ("procCTe_v4.00.xsd" -> schprocCTe).
TSchemaDFe TextoParaSchemaDFe(std::string_view s);
std::string OrigemMercadoriaParaTexto(TOrigemMercadoria v);
TOrigemMercadoria TextoParaOrigemMercadoria(std::string_view s);
std::string CSOSNIcmsParaTexto(TCSOSNIcms v);
TCSOSNIcms TextoParaCSOSNIcms(std::string_view s);
// Suffix of the ICMSSN group that carries the situation ("102" for csosn103...).
std::string CSOSNIcmsParaTextoGrupo(TCSOSNIcms v);
std::string CSTPisParaTexto(TCSTPis v);
TCSTPis TextoParaCSTPis(std::string_view s);
std::string CSTCofinsParaTexto(TCSTCofins v);
TCSTCofins TextoParaCSTCofins(std::string_view s);
std::string TipoIntegraParaTexto(TtpIntegra v);
TtpIntegra TextoParaTipoIntegra(std::string_view s);
std::string RegTribISSQNParaTexto(TRegTribISSQN v);
TRegTribISSQN TextoParaRegTribISSQN(std::string_view s);
std::string IndIncentivoParaTexto(TindIncentivo v);
TindIncentivo TextoParaIndIncentivo(std::string_view s);
std::string TipoNFDebitoParaTexto(TtpNFDebito v);
TtpNFDebito TextoParaTipoNFDebito(std::string_view s);
std::string CredPresParaTexto(TcCredPres v);
TcCredPres TextoParaCredPres(std::string_view s);
std::string IndAceitacaoParaTexto(TIndAceitacao v);
TIndAceitacao TextoParaIndAceitacao(std::string_view s);
std::string TipoCredPresIBSZFMParaTexto(TTpCredPresIBSZFM v);
TTpCredPresIBSZFM TextoParaTipoCredPresIBSZFM(std::string_view s);

}  // namespace dfe
