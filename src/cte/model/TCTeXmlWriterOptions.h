#pragma once
// Options of the CT-e writer on top of the typed writer's text options. The
// document collection copies its configuration into them before each run.
#include <string>

#include "dfe/codes/Enumeracoes.h"
#include "dfe/xml/TZORoXmlWriterOptions.h"

namespace cte {

class TCTeXmlWriterOptions : public dfe::TZORoXmlWriterOptions {
 public:
  // One- and two-digit address numbers are left-padded with zeros to three.
  bool AjustarTagNro = false;
  // Carried for the configuration; the CT-e has no IPI.
  bool GerarTagIPIparaNaoTributado = true;
  // Completing municipalities from a city list is not offered: the option is
  // kept so the configuration round-trips, and the writer never looks names up.
  bool NormatizarMunicipios = false;
  dfe::TZORoTagAssinatura GerarTagAssinatura = dfe::taSomenteSeAssinada;
  std::string PathArquivoMunicipios;
  // State registrations of the issuer and the parties are checked digit by digit.
  bool ValidarInscricoes = false;
  // Carried for the configuration; the CT-e has no service list.
  bool ValidarListaServicos = false;
};

}  // namespace cte
