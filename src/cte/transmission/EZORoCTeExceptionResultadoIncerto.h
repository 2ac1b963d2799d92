#pragma once
// The request reached the authority but no readable answer came back (time-out,
// reset, HTTP error or fault, empty or foreign body). The document may have been
// authorised: it must be consulted, never re-sent or taken as rejected.
#include <string>

#include "cte/model/EZORoCTeException.h"

namespace cte {

class EZORoCTeExceptionResultadoIncerto : public EZORoCTeException {
 public:
  EZORoCTeExceptionResultadoIncerto(const std::string& chave, const std::string& detalhe)
      : EZORoCTeException(Texto(chave)), Chave(chave), Detalhe(detalhe) {}
  // Access key of the document whose outcome is unknown.
  std::string Chave;
  // What the transport or the reply reader reported, for the log.
  std::string Detalhe;

  static std::string Texto(const std::string& chave) {
    return "Situação do CT-e " + chave +
           " desconhecida: a SEFAZ não respondeu. Consulte o CT-e antes de reenviar.";
  }
};

}  // namespace cte
