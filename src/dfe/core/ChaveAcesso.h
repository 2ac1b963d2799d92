#pragma once
// The 44-character access key of every electronic fiscal document: state (2),
// "YYMM" (2+2), issuer CNPJ/CPF (14), model (2), series (3), number (9), emission
// form (1), numeric code (8, or site digit + 7) and a modulo-11 check digit.
// Every routine accepts a key with a text prefix such as "CTe" and strips it.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types/TDateTime.h"

namespace dfe {

// A numeric code of 0 or less draws one; a site digit of -1 means none.
std::string MontarChaveAcesso(int codigoUF, vx::TDateTime emissao, std::string_view cnpjCpf, int serie,
                              std::int64_t numero, int tipoEmissao, std::int64_t codigoNumerico, int modelo,
                              int digitoSite = -1);
// A code of 'tamanho' digits (7 or 8) from the system's cryptographic generator that
// CodigoNumericoAceito accepts. Raises EZORoDFeException when the generator fails.
std::int64_t GerarCodigoNumerico(std::int64_t numero, int tamanho = 8);
[[nodiscard]] bool CodigoNumericoAceito(std::int64_t codigo, std::int64_t numero, int tamanho = 8);
// Check digit of the first 43 characters of a key (each character counts as its code minus 48).
int DigitoChaveAcesso(std::string_view chave43);
[[nodiscard]] bool ChaveAcessoValida(std::string_view chave);
std::string ChaveAcessoSemPrefixo(std::string_view texto);
// Groups of four characters separated by single blanks.
std::string FormatarChaveAcesso(std::string_view chave);
int ChaveAcessoUF(std::string_view chave);
std::string ChaveAcessoModelo(std::string_view chave);
int ChaveAcessoSerie(std::string_view chave);
int ChaveAcessoTipoEmissao(std::string_view chave);
// Raises EConvertError when the model positions are not a number.
std::int64_t ChaveAcessoCodigoNumerico(std::string_view chave);
int ChaveAcessoDigito(std::string_view chave);
// The issuer's CPF (11 characters) or CNPJ (14), by model, series and emission form.
std::string ChaveAcessoCNPJCPF(std::string_view chave);

}  // namespace dfe
