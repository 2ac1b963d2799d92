// The component's distribution queries.
#include <memory>

#include "cte/transmission/TDistribuicaoDFe.h"
#include "cte/transmission/TZORoCTe.h"

namespace cte {

// The service object is built on first use and then kept, so later queries run on the same
// instance.
TDistribuicaoDFe& TZORoCTe::DistribuicaoDFe() {
  if (!FDistribuicao) FDistribuicao = std::make_unique<TDistribuicaoDFe>(*this);
  return *FDistribuicao;
}

bool TZORoCTe::ExecutarDistribuicaoDFe(int cUFAutor, const std::string& cnpjcpf, const std::string& ultNSU,
                                       const std::string& nsu, const std::string& chave) {
  TDistribuicaoDFe& d = DistribuicaoDFe();
  // All five fields are written on every call, empty ones included: the object is reused, and a
  // key or NSU left from an earlier query would otherwise go out with this one.
  d.cUFAutor = cUFAutor;
  d.CNPJCPF = cnpjcpf;
  d.ultNSU = ultNSU;
  d.NSU = nsu;
  d.chCTe = chave;
  const bool ok = d.Executar();
  // A failed query is reported through GerarException with the service's own message.
  if (!ok) GerarException(d.Msg);
  return ok;
}

// NSU and key go empty, leaving ultNSU as the only selector.
bool TZORoCTe::DistribuicaoDFePorUltNSU(int cUFAutor, const std::string& cnpjcpf, const std::string& ultNSU) {
  return ExecutarDistribuicaoDFe(cUFAutor, cnpjcpf, ultNSU, "", "");
}

bool TZORoCTe::DistribuicaoDFePorNSU(int cUFAutor, const std::string& cnpjcpf, const std::string& nsu) {
  return ExecutarDistribuicaoDFe(cUFAutor, cnpjcpf, "", nsu, "");
}

bool TZORoCTe::DistribuicaoDFePorChaveCTe(int, const std::string&, const std::string&) {
  GerarException("Aguardando a SEFAZ implementar esse recurso já existente para a NF-e.");
  return false;
}

}  // namespace cte
