#pragma once
// The component's owned set of service clients and the sending entry points.
// The query, event, voiding, registry and distribution clients join this set
// with their own services.
#include <cstdint>
#include <memory>
#include <string>

#include "cte/transmission/TCTeEnvioWebService.h"
#include "cte/transmission/TCTeRecepcao.h"
#include "cte/transmission/TCTeStatusServico.h"

namespace cte {

class TZORoCTe;

class TWebServices {
 public:
  explicit TWebServices(TZORoCTe& owner);

  [[nodiscard]] TZORoCTe& ZORoCTe() { return FOwner; }
  [[nodiscard]] TCTeStatusServico& StatusServico() { return FStatusServico; }
  [[nodiscard]] TCTeRecepcao& Enviar() { return FEnviar; }
  [[nodiscard]] TCTeEnvioWebService& EnvioWebService() { return FEnvioWebService; }

  // Sends the collection; an answer other than authorisation raises its
  // reason (EZORoDFeException).
  bool Envia(std::int64_t lote, bool sincrono);
  bool Envia(const std::string& lote, bool sincrono);
  bool EnviaOS(std::int64_t lote);
  bool EnviaOS(const std::string& lote);

 private:
  TZORoCTe& FOwner;
  TCTeStatusServico FStatusServico;
  TCTeRecepcao FEnviar;
  TCTeEnvioWebService FEnvioWebService;
};

}  // namespace cte
