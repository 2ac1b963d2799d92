#pragma once
// What the DACTE printer uses of the CT-e component it is linked to. The CT-e component
// derives from TZORoComponent and implements this; the printer accepts nothing else.
#include <string>

#include "platform/types/TDateTime.h"

namespace cte {
class TCTe;
class TInfEventoCollection;
class TinutCTe;
}

namespace print {

class TZORoCTeDACTEClass;

class IComponenteCTe {
 public:
  virtual ~IComponenteCTe() = default;

  // The loaded documents (Conhecimentos), in collection order.
  [[nodiscard]] virtual int QuantidadeConhecimentos() const = 0;
  [[nodiscard]] virtual cte::TCTe& ConhecimentoCTe(int indice) = 0;
  // NomeArqPDF of a loaded document: the PDF written for it by the last PDF print.
  virtual void DefinirNomeArqPDF(int indice, const std::string& arquivo) = 0;

  // Web-service setting QuebradeLinha: the line-break character of free texts. The
  // settings are read through the component's configuration tree, which it only hands
  // out for writing, hence no const here.
  [[nodiscard]] virtual std::string QuebradeLinha() = 0;
  // File settings: AdicionarLiteral, EmissaoPathCTe and the folder builder GetPath.
  [[nodiscard]] virtual bool ArquivosAdicionarLiteral() = 0;
  [[nodiscard]] virtual bool ArquivosEmissaoPathCTe() = 0;
  [[nodiscard]] virtual std::string ArquivosGetPath(const std::string& pasta, const std::string& literal,
                                                    const std::string& cnpj, const std::string& ie,
                                                    vx::TDateTime data) = 0;
  [[nodiscard]] virtual std::string GetNomeModeloDFe() = 0;
  // The 36-digit contingency key of an FS-DA or EPEC document.
  [[nodiscard]] virtual std::string GerarChaveContingencia(const cte::TCTe& documento) = 0;

  // The event list (Evento) of the component's event batch; null when it keeps none.
  [[nodiscard]] virtual cte::TInfEventoCollection* EventosCTe() { return nullptr; }
  // The voiding request (InutCTe) the voiding prints show; null when it keeps none.
  [[nodiscard]] virtual cte::TinutCTe* InutilizacaoCTe() { return nullptr; }

  // The component's printer link; SetDACTE links both ways (through the printer's SetZORoCTE).
  [[nodiscard]] virtual TZORoCTeDACTEClass* GetDACTE() const = 0;
  virtual void SetDACTE(TZORoCTeDACTEClass* dacte) = 0;
};

}  // namespace print
