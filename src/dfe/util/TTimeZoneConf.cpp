/*
 * Keeps the rule that the setters leave an offset text only in tzManual mode: the other modes
 * clear it, and a blank manual text gives way to the machine's offset.
 */
#include "dfe/util/TTimeZoneConf.h"

#include "dfe/base/EZORoException.h"
#include "dfe/util/FusoHorario.h"
#include "dfe/util/Utf8.h"

namespace dfe {

void TTimeZoneConf::SetModoDeteccao(TTimeZoneModoDeteccao modo) {
  if (modo == modo_) return;
  modo_ = modo;
  if (modo_ != tzManual)
    texto_.clear();
  else if (texto_.empty())
    texto_ = FusoHorarioSistema();
}

void TTimeZoneConf::SetTimeZoneStr(const std::string& texto) {
  if (texto == texto_) return;
  if (modo_ != tzManual) {
    texto_.clear();
    return;
  }
  if (utf8::Aparar(texto).empty()) {
    texto_ = FusoHorarioSistema();
    return;
  }
  // Checking before the assignment is what keeps the old text when the exception is raised.
  const std::string erro = detalhe::ErroFusoHorario(texto);
  if (!erro.empty()) throw EZORoException(erro);
  texto_ = texto;
}

void TTimeZoneConf::Assign(const TTimeZoneConf& origem) {
  modo_ = origem.modo_;
  texto_ = origem.texto_;
}

TTimeZoneConf& ConfiguracaoFusoHorario() {
  static TTimeZoneConf conf;
  return conf;
}

}  // namespace dfe
