#pragma once
// The coded fields of a CT-e, of its sub-records and of the CT-e configuration
// are stored as the texts the user picked ("Rodoviário", "Remetente",
// "Homologação", "KG"...). These routines turn those texts into the document's
// enumerations when a document is built. Each compares the text exactly (case,
// accents and blanks as written) with its table and returns the first match, or
// its default for any other text; none raises.
#include <string>
#include <string_view>

#include "cte/model/EnumeracoesCTe.h"
#include "dfe/codes/Enumeracoes.h"

namespace cte::gestao {

// "Normal", "Contingência", "SCAN", "DPEC", "FSDA"/"Contingência FSDA", "SVCAN",
// "SVCRS"/"Autorização pela SVC-RS", "SVCSP"/"Autorização pela SVC-SP", "OffLine";
// default teNormal.
[[nodiscard]] dfe::TZORoTipoEmissao DescricaoParaTipoEmissao(std::string_view texto);
// "Retrato", "Paisagem"; default tiSemGeracao.
[[nodiscard]] dfe::TZORoTipoImpressao DescricaoParaTipoImpressao(std::string_view texto);
// Default tsNormal.
[[nodiscard]] TzcteTipoServico DescricaoParaTipoServico(std::string_view texto);
// Default tmRemetente.
[[nodiscard]] TzcteTomador DescricaoParaTomador(std::string_view texto);
// Default mdRodoviario.
[[nodiscard]] dfe::TModal DescricaoParaModal(std::string_view texto);
// Owner type of a vehicle; default tpTACAgregado.
[[nodiscard]] dfe::TtpProp DescricaoParaTipoProprietario(std::string_view texto);
// Cargo unit; default uM3.
[[nodiscard]] dfe::TUnidMed DescricaoParaUnidadeMedida(std::string_view texto);
// The text of a cargo unit; a value outside the six gives back `atual`, the
// caller's text, unchanged.
[[nodiscard]] std::string UnidadeMedidaParaDescricao(dfe::TUnidMed unidade, std::string_view atual = {});
// inContribuinte when the IE holds a digit, inNaoContribuinte otherwise ("ISENTO"
// included); the CNPJ/CPF does not change the result and inIsento never comes.
[[nodiscard]] dfe::TindIEDest IndicadorIETomador(std::string_view cnpjcpf, std::string_view ie);
// Default tcNormal.
[[nodiscard]] TzcteTipoCTe DescricaoParaTipoCTe(std::string_view texto);
// "Homologação" taHomologacao; anything else (also "Produção") taProducao.
[[nodiscard]] dfe::TZORoTipoAmbiente DescricaoParaAmbiente(std::string_view texto);
// Other-document type; default tdDeclaracao.
[[nodiscard]] TzcteTipoDocumento DescricaoParaTipoDocumentoOutros(std::string_view texto);
// Default fpPago.
[[nodiscard]] TzcteFormaPagamento DescricaoParaFormaPagamento(std::string_view texto);
// "NF de Produtor" moNFProdutor; default moNF011AAvulsa.
[[nodiscard]] TzcteModeloNF DescricaoParaModeloNF(std::string_view texto);
// The text without ".", "-" and "/" (a formatted CNPJ becomes its 14 characters).
[[nodiscard]] std::string RemoverMascaraDocumento(std::string_view texto);

}  // namespace cte::gestao
