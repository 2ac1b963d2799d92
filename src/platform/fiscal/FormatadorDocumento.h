#pragma once
// Printed forms of the Brazilian registrations and address numbers: CNPJ/CPF, CEP and
// telephone. One formatter for the whole program, beside the validator, so every form,
// list and print shows them alike. Formatting never validates: a value of an unexpected
// length prints as it stands.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::fiscal {

// Letters and digits of the value, letters upper-cased: 11 digits print as
// 999.999.999-99, 14 characters (numeric or alphanumeric CNPJ) as 99.999.999/9999-99,
// any other length as the value stands.
std::string FormatarCNPJCPF(std::string_view valor);
// CNPJ alone: left-padded with zeros to 14 and printed as 99.999.999/9999-99. A value
// longer than 14 prints as it stands.
std::string FormatarCNPJ(std::string_view valor);
// The digits, left-padded with zeros to 5 when shorter; exactly 5 digits are completed
// with zeros on the right to 8 (a bare five-digit prefix), otherwise left-padded to 8;
// printed as 99999-999. No digits print nothing; more than 8 print as they stand.
std::string FormatarCEP(std::string_view valor);
std::string FormatarCEP(std::int64_t valor);
// The digits without leading zeros (none, or a lone zero, print nothing), by count:
// up to 8 as 9999-9999, 9 as 99999-9999, 10 as (99)9999-9999 (a toll-free 0800/0300
// number, 10 digits after its leading zero whose second and third are 00, as
// 0800-999-9999), 11 as (99)99999-9999, 12 as +99(99)9999-9999, 13 or more as
// +99(99)99999-9999 with any further leading digits in the country part.
std::string FormatarFone(std::string_view valor);

}  // namespace platform::fiscal
