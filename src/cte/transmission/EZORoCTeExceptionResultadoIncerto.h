#pragma once
// The request reached the authority but no readable answer came back (time-out,
// reset, HTTP error or fault, empty or foreign body). The document may have been
// authorised: it must be consulted, never re-sent or taken as rejected.
#include <string>

#include "cte/model/EZORoCTeException.h"

namespace cte {

class EZORoCTeExceptionResultadoIncerto : public EZORoCTeException {
 public:
  EZORoCTeExceptionResultadoIncerto(const std::string& chave, const std::string& detalhe,
                                    const std::string& falha = "")
      : EZORoCTeException(Texto(chave)), Chave(chave), Detalhe(detalhe), Falha(falha) {}
  // Access key of the document whose outcome is unknown.
  std::string Chave;
  // What the transport or the reply reader reported, for the log.
  std::string Detalhe;
  // What went wrong, for a person, before anything a settling query found
  // ("Falha na comunicação com a SEFAZ: HTTP 500", a reset, a time-out); empty
  // when not known.
  std::string Falha;

  static std::string Texto(const std::string& chave) {
    return "Situação do CT-e " + chave +
           " desconhecida: a SEFAZ não respondeu. Consulte o CT-e antes de reenviar.";
  }
  // The failure first, then the unknown outcome.
  [[nodiscard]] std::string Completo() const { return Falha.empty() ? std::string(what()) : Falha + "\r\n" + what(); }
};

}  // namespace cte
