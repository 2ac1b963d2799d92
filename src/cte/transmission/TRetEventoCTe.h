#pragma once
// Reads CT-e event XML into the event model: the reception reply
// (retEventoCTe), a processed event (procEventoCTe) or a bare event
// (eventoCTe). Values are overwritten and lists appended: callers use a fresh
// reader for each text.
#include <cstdint>
#include <string>
#include <vector>

#include "cte/transmission/TInfEvento.h"
#include "cte/transmission/TRetInfEventoCollection.h"
#include "dfe/codes/Enumeracoes.h"
#include "dfe/xml/TSignature.h"

namespace dfe {
class TZORoXmlNode;
}

namespace cte {

class TRetEventoCTe {
 public:
  // Larger texts are refused before parsing: four times the authority's
  // message limit, as for every reply the program reads.
  static constexpr size_t kTamanhoMaximo = 2 * 1024 * 1024;

  int64_t idLote = 0;
  std::string versao;
  dfe::TZORoTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int32_t cStat = 0;
  int32_t cOrgao = 0;
  std::string xMotivo;
  TRetInfEventoCollection retEvento;
  TInfEvento InfEvento;
  dfe::TSignature signature;
  std::string XML;
  std::string XmlRetorno;
  // Codes kept as read because the program's table lacks them.
  std::vector<std::string> Alertas;

  // False for an empty, oversized or malformed text or a step that failed
  // (what was read before stays); true otherwise, also for an unknown root.
  bool LerXml();

 private:
  void LerEvento(const dfe::TZORoXmlNode* infEvento);
  void LerDetalhe(const dfe::TZORoXmlNode* detEvento);
  void LerResultado(const dfe::TZORoXmlNode* infEvento);
};

}  // namespace cte
