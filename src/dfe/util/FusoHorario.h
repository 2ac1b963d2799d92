#pragma once
// Date-time texts with UTC offset ("2024-05-10T14:30:00-03:00"), the offsets of the
// Brazilian states with their former daylight-saving rule, and the moves between
// local time and UTC. Offsets are six-character texts: sign, hours, ":", minutes.
#include <string>
#include <string_view>

#include "platform/types/TDateTime.h"

namespace dfe {

using vx::TDateTime;

// Offset by the mode of the process-wide setting.
std::string ObterFusoHorario(std::string_view uf, TDateTime dataHora);
// The machine's offset in force now (time-zone database of the process's zone).
std::string FusoHorarioSistema();
std::string FusoHorarioDaUF(std::string_view uf, TDateTime dataHora);
bool EmHorarioDeVerao(std::string_view uf, TDateTime dataHora);
TDateTime InicioHorarioDeVerao(int ano);
TDateTime FimHorarioDeVerao(int ano);
TDateTime DataCarnaval(int ano);
TDateTime DataPascoa(int ano);
TDateTime PrimeiroDomingoDoMes(int ano, int mes);
TDateTime TerceiroDomingoDoMes(int ano, int mes);

// "yyyy-mm-ddThh:nn:ss", milliseconds dropped.
std::string DataHoraParaIso(TDateTime dataHora);
std::string DataHoraParaIsoComFuso(TDateTime dataHora, std::string_view fuso);
std::string DataHoraComFusoPorUF(TDateTime dataHora, std::string_view uf);
std::string DataHoraComFusoPorCodigoUF(TDateTime dataHora, int codigoUF);
TDateTime DataHoraEFusoPorUF(TDateTime dataHora, std::string_view uf, std::string& fuso);
TDateTime DataHoraLocalPorUF(TDateTime dataHora, std::string_view uf);
TDateTime DataHoraLocalPorCodigoUF(TDateTime dataHora, int codigoUF);
// "yyyy-mm-ddThh:nn:ss[.zzz]Z", the "Z" replaced by the offset when one is given.
std::string DataHoraParaIsoUTC(TDateTime dataHora, std::string_view fuso = "", bool comMilissegundos = false);

bool EhFusoHorario(std::string_view s);
bool TemFusoHorario(std::string_view s);
std::string RemoverFusoHorario(std::string_view s);
// Minutes to add to a local time at the text's offset to obtain UTC; -1 without offset.
int FusoHorarioParaMinutos(std::string_view s);

// Date-time 0 means now; an empty offset the machine's. An invalid offset gives 0.
TDateTime AjustarFusoHorario(std::string_view fuso, TDateTime dataHora, bool paraLocal);
TDateTime DataHoraLocalParaUTC(std::string_view fuso, TDateTime dataHora);
TDateTime UTCParaDataHoraLocal(std::string_view fuso, TDateTime dataHora);

namespace detalhe {
// The message of the first rule that a non-empty offset text breaks; empty when well formed.
std::string ErroFusoHorario(std::string_view s);
}  // namespace detalhe

}  // namespace dfe
