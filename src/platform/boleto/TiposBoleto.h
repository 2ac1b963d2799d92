#pragma once
// The component's enumerations and the two code tables the finance module fills it
// with: the bank number of the bank register to the kind of bank, and the remittance
// instruction code stored with a boleto to the kind of instruction.
#include <optional>
#include <string>
#include <string_view>

namespace platform::boleto {

enum class TTipoCobranca {
  cobNenhum,  // the component's value until a bank is set
  cobBancoDoBrasil,
  cobBancoDaAmazonia,
  cobBancoDoNordeste,
  cobBanestes,
  cobSantander,
  cobBanrisul,
  cobBanese,
  cobBRB,
  cobBancoCECRED,
  cobUnicredRS,
  cobCrediSIS,
  cobUniprime,
  cobCaixaEconomica,
  cobBradesco,
  cobItau,
  cobBancoMercantil,
  cobHSBC,
  cobBancoSafra,
  cobSicred,
  cobBancoob
};

enum class TTipoOcorrencia {
  toRemessaRegistrar,
  toRemessaBaixar,
  toRemessaConcederAbatimento,
  toRemessaCancelarAbatimento,
  toRemessaAlterarVencimento,
  toRemessaAlterarControleParticipante,
  toRemessaAlterarSeuNumero,
  toRemessaProtestar,
  toRemessaSustarProtesto,
  toRemessaOutrasAlteracoes
};

enum class TLayoutRemessa { c400, c240 };

// The kind of bank of a bank number; nothing for a number the component does not know
// (the caller keeps the kind it had).
[[nodiscard]] std::optional<TTipoCobranca> TipoCobrancaPorNumero(int numeroBanco);

// The instruction of the first two characters of a stored code ("09 - Protestar" is
// the protest); nothing for any other text (the title keeps the registration).
[[nodiscard]] std::optional<TTipoOcorrencia> TipoOcorrenciaPorCodigo(std::string_view codigo);

// The code of an instruction in a remittance layout: the stored codes are those of
// CNAB 400; CNAB 240 numbers some of them apart.
[[nodiscard]] std::string CodigoOcorrencia(TTipoOcorrencia ocorrencia, TLayoutRemessa layout);

}  // namespace platform::boleto
