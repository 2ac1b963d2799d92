/*
 * Translates stored display texts into the enumerations of the document, and a cargo unit back
 * into its text. Most translations pass a small table and a default to one shared search, two-way
 * choices are a single comparison, and the cargo units have a table of their own used in both
 * directions. Two further routines examine characters instead: one looks for a digit in the IE,
 * the other drops punctuation from a document number. No state is kept, so the routines can be
 * called in any order.
 */
#include "cte/management/core/FuncoesDFE.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace cte::gestao {

namespace {

// The shared search. An unknown text is not reported: "Aereo" without its accent gives
// mdRodoviario in DescricaoParaModal, just as an empty text does. The literals therefore have to
// stay byte for byte equal to the stored texts, encoding included.
template <class E>
E Converter(std::string_view texto, std::initializer_list<std::pair<std::string_view, E>> tabela, E padrao) {
  for (const auto& [descricao, valor] : tabela)
    if (texto == descricao) return valor;
  return padrao;
}

}  // namespace

// Whole texts are compared, so "Contingência" and "Contingência FSDA" stay apart whatever the
// order of the rows. Several texts may share one value, as the two for teSVCRS do.
dfe::TZORoTipoEmissao DescricaoParaTipoEmissao(std::string_view texto) {
  return Converter<dfe::TZORoTipoEmissao>(texto,
                                          {{"Normal", dfe::teNormal},
                                           {"Contingência", dfe::teContingencia},
                                           {"SCAN", dfe::teSCAN},
                                           {"DPEC", dfe::teDPEC},
                                           {"FSDA", dfe::teFSDA},
                                           {"Contingência FSDA", dfe::teFSDA},
                                           {"SVCAN", dfe::teSVCAN},
                                           {"SVCRS", dfe::teSVCRS},
                                           {"Autorização pela SVC-RS", dfe::teSVCRS},
                                           {"SVCSP", dfe::teSVCSP},
                                           {"Autorização pela SVC-SP", dfe::teSVCSP},
                                           {"OffLine", dfe::teOffLine}},
                                          dfe::teNormal);
}

// The default is not one of the table's values, so a caller can tell an unrecognised text from
// "Retrato" and "Paisagem".
dfe::TZORoTipoImpressao DescricaoParaTipoImpressao(std::string_view texto) {
  return Converter<dfe::TZORoTipoImpressao>(texto, {{"Retrato", dfe::tiRetrato}, {"Paisagem", dfe::tiPaisagem}},
                                            dfe::tiSemGeracao);
}

TzcteTipoServico DescricaoParaTipoServico(std::string_view texto) {
  return Converter<TzcteTipoServico>(texto,
                                     {{"Normal", tsNormal},
                                      {"Subcontratação", tsSubcontratacao},
                                      {"Redespacho", tsRedespacho},
                                      {"Redespacho Intermediário", tsIntermediario},
                                      {"Serviço Vinculado a Multimodal", tsMultimodal},
                                      {"Transporte de Pessoas", tsTranspPessoas},
                                      {"Transporte de Valores", tsTranspValores},
                                      {"Excesso de Bagagem", tsExcessoBagagem}},
                                     tsNormal);
}

TzcteTomador DescricaoParaTomador(std::string_view texto) {
  return Converter<TzcteTomador>(texto,
                                 {{"Remetente", tmRemetente},
                                  {"Expeditor", tmExpedidor},
                                  {"Recebedor", tmRecebedor},
                                  {"Destinatário", tmDestinatario},
                                  {"Outros", tmOutros}},
                                 tmRemetente);
}

dfe::TModal DescricaoParaModal(std::string_view texto) {
  return Converter<dfe::TModal>(texto,
                                {{"Rodoviário", dfe::mdRodoviario},
                                 {"Aéreo", dfe::mdAereo},
                                 {"Aquaviário", dfe::mdAquaviario},
                                 {"Ferroviário", dfe::mdFerroviario},
                                 {"Dutoviário", dfe::mdDutoviario},
                                 {"Multimodal", dfe::mdMultimodal}},
                                dfe::mdRodoviario);
}

// Only the text "Outros" gives tpOutros; an empty or unknown text becomes tpTACAgregado.
dfe::TtpProp DescricaoParaTipoProprietario(std::string_view texto) {
  return Converter<dfe::TtpProp>(
      texto,
      {{"TAC Agregado", dfe::tpTACAgregado}, {"TAC Independente", dfe::tpTACIndependente}, {"Outros", dfe::tpOutros}},
      dfe::tpTACAgregado);
}

namespace {
// Read by both unit routines below, so a new unit is added once for both directions. Keeping each
// text and each value unique makes the round trip exact: "KG" gives uKG, and uKG gives "KG".
constexpr std::pair<std::string_view, dfe::TUnidMed> kUnidades[] = {
    {"M3", dfe::uM3},           {"KG", dfe::uKG},         {"TON", dfe::uTON},
    {"UNIDADE", dfe::uUNIDADE}, {"LITROS", dfe::uLITROS}, {"MMBTU", dfe::uMMBTU}};
}  // namespace

dfe::TUnidMed DescricaoParaUnidadeMedida(std::string_view texto) {
  for (const auto& [descricao, valor] : kUnidades)
    if (texto == descricao) return valor;
  return dfe::uM3;
}

// With atual left out, a value that is not in the table gives an empty string. The result is a
// copy and does not depend on how long the caller's text lives.
std::string UnidadeMedidaParaDescricao(dfe::TUnidMed unidade, std::string_view atual) {
  for (const auto& [descricao, valor] : kUnidades)
    if (unidade == valor) return std::string(descricao);
  return std::string(atual);
}

dfe::TindIEDest IndicadorIETomador(std::string_view /*cnpjcpf*/, std::string_view ie) {
  // One digit anywhere decides, so the loop stops at the first. "ISENTO" and an empty IE run
  // through without finding one.
  for (char c : ie)
    if (c >= '0' && c <= '9') return dfe::inContribuinte;
  return dfe::inNaoContribuinte;
}

TzcteTipoCTe DescricaoParaTipoCTe(std::string_view texto) {
  return Converter<TzcteTipoCTe>(texto,
                                 {{"Normal", tcNormal},
                                  {"Complemento de Valores", tcComplemento},
                                  {"Anulação", tcAnulacao},
                                  {"Substituição", tcSubstituto}},
                                 tcNormal);
}

// Every text but the exact "Homologação" selects production, the empty one included, so this
// literal and the stored text have to change together.
dfe::TZORoTipoAmbiente DescricaoParaAmbiente(std::string_view texto) {
  return texto == "Homologação" ? dfe::taHomologacao : dfe::taProducao;
}

// As with the owner type, "Outros" is an ordinary row and not the fallback.
TzcteTipoDocumento DescricaoParaTipoDocumentoOutros(std::string_view texto) {
  return Converter<TzcteTipoDocumento>(texto,
                                       {{"Declaração", tdDeclaracao},
                                        {"Dutoviário", tdDutoviario},
                                        {"CF-e SAT", tdCFeSAT},
                                        {"NFC-e", tdNFCe},
                                        {"Outros", tdOutros}},
                                       tdDeclaracao);
}

TzcteFormaPagamento DescricaoParaFormaPagamento(std::string_view texto) {
  return Converter<TzcteFormaPagamento>(texto, {{"Pago", fpPago}, {"A Pagar", fpAPagar}, {"Outros", fpOutros}},
                                        fpPago);
}

TzcteModeloNF DescricaoParaModeloNF(std::string_view texto) {
  return texto == "NF de Produtor" ? moNFProdutor : moNF011AAvulsa;
}

// "12.345.678/0001-95" becomes "12345678000195". Blanks, letters and other signs are kept, so this
// does not reduce a text to its digits.
std::string RemoverMascaraDocumento(std::string_view texto) {
  std::string r;
  r.reserve(texto.size());
  for (char c : texto)
    if (c != '.' && c != '-' && c != '/') r += c;
  return r;
}

}  // namespace cte::gestao
