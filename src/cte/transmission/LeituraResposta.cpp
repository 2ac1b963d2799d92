#include "cte/transmission/LeituraResposta.h"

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

}  // namespace cte::resposta
