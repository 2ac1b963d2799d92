#pragma once
// Base of every CT-e service client: the CT-e element names of the SOAP
// message, the address lookup through the component, the data-version
// element and the component's status around each call.
#include <string>

#include "cte/model/EnumeracoesCTe.h"
#include "cte/model/EnumeracoesCTe.h"
#include "dfe/core/componente/TDFeWebService.h"

namespace cte {

class TZORoCTe;
class TConfiguracoesCTe;

class TCTeWebService : public dfe::TDFeWebService {
 public:
  explicit TCTeWebService(TZORoCTe& owner);

  TStatusZORoCTe Status = stCTeIdle;
  TLayOutCTe Layout = LayCTeStatusServico;
  [[nodiscard]] TConfiguracoesCTe& ConfiguracoesCTe();

  // Resets the request, the reply and the service's own results; each service
  // adds its values.
  virtual void Clear();
  [[nodiscard]] std::string NomeClasse() const override { return "TCTeWebService"; }

  // Raises the text through the component (an EZORoDFeException).
  [[noreturn]] void RaiseErro(const std::string& msg);

  // The reply message inside a SOAP reply, read with the DOM: the first
  // element below the Body's result element (or the Body's own first element
  // when it is already the message), as a text of its own. Empty when the
  // reply is not XML, has no Body, carries a Fault or no message.
  [[nodiscard]] static std::string MensagemResposta(const std::string& soap);

 protected:
  void PrepararServico() override;
  void DefinirURL() override;
  std::string GerarVersaoDadosSoap() override;
  void ConcluirServico() override;
  // The request and the reply of one call share one name of their own,
  // "<yyyymmddhhnnss>[-<n>]-<kind>.xml": the first free one in the save
  // folder, taken by creating the request's file, so that no later call of
  // this or another station overwrites them.
  void SalvarEnvio() override;
  [[nodiscard]] std::string PrefixoNomeArquivo() override;

  TZORoCTe& FPCTe;

 private:
  [[nodiscard]] std::string ReservarPrefixo();
  std::string FPrefixoArquivos;
};

}  // namespace cte
