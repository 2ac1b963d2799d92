#pragma once
// Date and date-time texts <-> day counts, display formats and Monday-to-Friday
// helpers. Parsing and formatting use fixed settings (day/month/year, "/" and ":"),
// never the process locale.
//
// Format patterns: d/dd day, m/mm month (minutes right after an hour part), yy/yyyy
// year, h/hh hours, n/nn minutes, s/ss seconds, z/zzz milliseconds, text in quotes
// as it stands, "/" and ":" the date and time separators; case does not matter.
#include <string>
#include <string_view>

#include "platform/types/TDateTime.h"

namespace dfe {

using vx::TDateTime;

// "DD/MM/YYYY hh:nn:ss" when the format is empty.
std::string FormatarDataHora(TDateTime dataHora, std::string_view formato = "");
// The date-time cut to its day; "DD/MM/YYYY" when the format is empty.
std::string FormatarData(TDateTime dataHora, std::string_view formato = "");
// "yyyymmddhhnnss".
std::string DataHoraParaTextoCompacto(TDateTime dataHora);

// 0 for an empty text or "0"; raises EConvertError for a text that is no date-time.
// The format gives the order of day, month and year and, after a blank, the time.
TDateTime TextoParaDataHora(std::string_view s, std::string_view formato = "");
TDateTime TextoParaDataHoraDef(std::string_view s, TDateTime padrao, std::string_view formato = "");
// Tolerant parsing of the date texts met in XML and replies (ISO with "T" or a blank,
// with offset or "Z" dropped, fractions, month names, year-month only); 0 for an empty
// text or a year 0000; raises EConvertError otherwise.
TDateTime TextoParaDataMesAno(std::string_view s, std::string_view formato = "YYYY/MM/DD");
std::string NormalizarTextoDataHora(std::string_view s);
std::string NormalizarDataBarras(std::string_view s);
std::string MesesPorNumeros(std::string_view s);
std::string NormalizarSeparadoresDataHora(std::string_view s, char separadorData, char separadorHora);
// "yyyymmddhhnnss" by position; 0 when the parts form no valid date-time.
TDateTime TextoCompactoParaDataHora(std::string_view s);
// yyyy-mm-ddThh:nn:ss.zzz by position; raises EConvertError for an impossible date.
TDateTime IsoParaDataHora(std::string_view s);

bool EhDiaUtil(TDateTime data);
int ContarDiasUteis(TDateTime inicio, TDateTime fim);
TDateTime SomarDiasUteis(TDateTime data, int quantidade);

}  // namespace dfe
