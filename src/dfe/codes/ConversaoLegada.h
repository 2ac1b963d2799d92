#pragma once
// Older converters that the CT-e code still uses. Unlike the array converters of
// Conversao.h they compare without regard to case, never raise, and report an
// unknown code through ok with the enumeration's first member as result.
#include <string>
#include <string_view>

#include "dfe/codes/Enumeracoes.h"

namespace dfe {

std::string TpEmisParaTexto(TZORoTipoEmissao v);
[[nodiscard]] TZORoTipoEmissao TextoParaTpEmis(bool& ok, std::string_view s);
std::string TpAmbParaTexto(TZORoTipoAmbiente v);
[[nodiscard]] TZORoTipoAmbiente TextoParaTpAmb(bool& ok, std::string_view s);
std::string TpModalParaTexto(TModal v);
[[nodiscard]] TModal TextoParaTpModal(bool& ok, std::string_view s);
// Printed caption of the modal ("RODOVIÁRIO" ...).
std::string DescricaoModal(TModal v);
std::string TpEventoParaCodigo(TZORoTipoEvento v);
// Folder name of an event; empty for the members the older table does not name.
std::string TpEventoParaNome(TZORoTipoEvento v);
// Printed unit of measure ("UND", "LT" ...); "NÃO DEFINIDO" for a value outside the enumeration.
std::string SiglaUnidadeMedida(TUnidMed v);
// Printed ICMS situation ("90 - SIMPLES NACIONAL" ...).
std::string DescricaoCSTIcms(TCSTIcms v);

}  // namespace dfe
