/*
 * Turns raw reply text into typed values and short messages. Empty or unreadable input gives zero,
 * a zero date or an empty text instead of an error, so a damaged reply can still be read field by
 * field.
 */
#include "cte/transmission/LeituraResposta.h"

#include "dfe/security/http/ErrosHttp.h"
#include "dfe/util/Datas.h"

namespace cte::resposta {

std::string Aparar(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

int Inteiro(const std::string& s) {
  int v = 0;
  int digitos = 0;
  for (char c : s)
    if (c >= '0' && c <= '9') {
      // Counting before the multiplication keeps the value within 999999999, which fits an int:
      // "1234567890" gives 123456789. Other characters are skipped, so "1.00" gives 100.
      if (++digitos > 9) break;
      v = v * 10 + (c - '0');
    }
  return v;
}

vx::TDateTime DataHora(const std::string& s) {
  if (s.empty()) return vx::TDateTime();
  try {
    return dfe::IsoParaDataHora(s);
  } catch (const std::exception&) {
    return vx::TDateTime();
  }
}

std::string DataHoraLog(vx::TDateTime v) { return v.IsZero() ? "" : dfe::FormatarDataHora(v, "DD/MM/YYYY hh:nn:ss"); }

std::string Trecho(const std::string& s) { return s.size() > 300 ? s.substr(0, 300) + "..." : s; }

std::string FalhaTransporte(int http, int interno, bool tempoEsgotado, const std::string& texto) {
  std::string falha;
  // A time-out is tested first and wins over any HTTP status. A status of 200 to 202 is no failure
  // by itself, so the internal code or the text then names the cause.
  if (tempoEsgotado || interno == dfe::kErroTimeOut || interno == dfe::kErroSocketTimeOut)
    falha = "tempo de espera esgotado sem resposta (time-out)";
  else if (http != 0 && (http < 200 || http > 202))
    falha = "HTTP " + std::to_string(http);
  else if (interno == dfe::kErroConexaoEncerrada || interno == 12031)
    falha = "conexão encerrada pelo servidor sem resposta";
  else if (interno != 0)
    falha = dfe::GetWinInetError(interno);
  else
    falha = Trecho(Aparar(texto.substr(0, texto.find_first_of("\r\n"))));
  return "Falha na comunicação com a SEFAZ: " + falha + ".";
}

}  // namespace cte::resposta
