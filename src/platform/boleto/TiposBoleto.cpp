/*
 * Translates between stored numbers or codes and the component's enumerations by linear search
 * through two constant tables. Bank numbers go one way only, from number to kind. Instruction
 * codes go both ways over one shared table, read in by its CNAB 400 column and written out by the
 * column of the requested layout. Nothing here changes state, so the order of calls does not
 * matter.
 */
#include "platform/boleto/TiposBoleto.h"

#include <array>
#include <utility>

namespace platform::boleto {

std::optional<TTipoCobranca> TipoCobrancaPorNumero(int numeroBanco) {
  using T = TTipoCobranca;
  // The size must equal the number of rows: a larger one would add a zeroed row that answers bank
  // 0 with cobNenhum.
  static constexpr std::array<std::pair<int, T>, 20> tabela{{
      {1, T::cobBancoDoBrasil},  {3, T::cobBancoDaAmazonia}, {4, T::cobBancoDoNordeste}, {21, T::cobBanestes},
      {33, T::cobSantander},     {41, T::cobBanrisul},       {47, T::cobBanese},         {70, T::cobBRB},
      {85, T::cobBancoCECRED},   {91, T::cobUnicredRS},      {97, T::cobCrediSIS},       {99, T::cobUniprime},
      {104, T::cobCaixaEconomica}, {237, T::cobBradesco},    {341, T::cobItau},          {389, T::cobBancoMercantil},
      {399, T::cobHSBC},         {422, T::cobBancoSafra},    {748, T::cobSicred},        {756, T::cobBancoob},
  }};
  for (const auto& [numero, tipo] : tabela)
    if (numero == numeroBanco) return tipo;
  return std::nullopt;
}

namespace {

struct TCodigos {
  TTipoOcorrencia tipo;
  std::string_view cnab400;
  std::string_view cnab240;
};

constexpr std::array<TCodigos, 10> kOcorrencias{{
    {TTipoOcorrencia::toRemessaRegistrar, "01", "01"},
    {TTipoOcorrencia::toRemessaBaixar, "02", "02"},
    {TTipoOcorrencia::toRemessaConcederAbatimento, "04", "04"},
    {TTipoOcorrencia::toRemessaCancelarAbatimento, "05", "05"},
    {TTipoOcorrencia::toRemessaAlterarVencimento, "06", "06"},
    {TTipoOcorrencia::toRemessaAlterarControleParticipante, "07", "22"},
    {TTipoOcorrencia::toRemessaAlterarSeuNumero, "08", "21"},
    {TTipoOcorrencia::toRemessaProtestar, "09", "09"},
    {TTipoOcorrencia::toRemessaSustarProtesto, "18", "10"},
    {TTipoOcorrencia::toRemessaOutrasAlteracoes, "31", "31"},
}};

}  // namespace

std::optional<TTipoOcorrencia> TipoOcorrenciaPorCodigo(std::string_view codigo) {
  // Only the CNAB 400 column is searched, so "22" finds nothing although CNAB 240 uses it; a text
  // shorter than two characters matches no row.
  const std::string_view dois = codigo.substr(0, 2);
  for (const auto& c : kOcorrencias)
    if (c.cnab400 == dois) return c.tipo;
  return std::nullopt;
}

std::string CodigoOcorrencia(TTipoOcorrencia ocorrencia, TLayoutRemessa layout) {
  // toRemessaSustarProtesto gives "10" for c240 and "18" for c400.
  for (const auto& c : kOcorrencias)
    if (c.tipo == ocorrencia) return std::string(layout == TLayoutRemessa::c240 ? c.cnab240 : c.cnab400);
  return "01";
}

}  // namespace platform::boleto
