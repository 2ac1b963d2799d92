#include "platform/boleto/TiposBoleto.h"

#include <array>
#include <utility>

namespace platform::boleto {

std::optional<TTipoCobranca> TipoCobrancaPorNumero(int numeroBanco) {
  using T = TTipoCobranca;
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

std::optional<TTipoOcorrencia> TipoOcorrenciaPorCodigo(std::string_view codigo) {
  using T = TTipoOcorrencia;
  static constexpr std::array<std::pair<std::string_view, T>, 10> tabela{{
      {"01", T::toRemessaRegistrar},
      {"02", T::toRemessaBaixar},
      {"04", T::toRemessaConcederAbatimento},
      {"05", T::toRemessaCancelarAbatimento},
      {"06", T::toRemessaAlterarVencimento},
      {"07", T::toRemessaAlterarControleParticipante},
      {"08", T::toRemessaAlterarSeuNumero},
      {"09", T::toRemessaProtestar},
      {"18", T::toRemessaSustarProtesto},
      {"31", T::toRemessaOutrasAlteracoes},
  }};
  const std::string_view dois = codigo.substr(0, 2);
  for (const auto& [texto, tipo] : tabela)
    if (texto == dois) return tipo;
  return std::nullopt;
}

}  // namespace platform::boleto
