#pragma once
// Typed readings of reply fields: integers keep their digits only and stop at
// nine of them (a hostile reply cannot overflow a status), date-times are
// ISO texts with or without offset, 0 when unreadable.
#include <string>

#include "platform/types/TDateTime.h"

namespace cte::resposta {

std::string Aparar(const std::string& s);
int Inteiro(const std::string& s);
vx::TDateTime DataHora(const std::string& s);
// "DD/MM/YYYY hh:nn:ss", empty for 0.
std::string DataHoraLog(vx::TDateTime v);
// The first 300 bytes of a reply or field quoted in a message.
std::string Trecho(const std::string& s);
// A failed call named for a person by what the transport saw: the server's HTTP
// status, a time-out, a connection closed without a reply, else the first line
// of the transport's own text. "Falha na comunicação com a SEFAZ: ...".
std::string FalhaTransporte(int http, int interno, bool tempoEsgotado, const std::string& texto);

}  // namespace cte::resposta
