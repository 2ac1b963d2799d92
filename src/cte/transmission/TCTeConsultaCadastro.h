#pragma once
// Client of the state taxpayer registry query (ConsCad): the registration of
// an IE, CNPJ or CPF in one state. Its request and envelope are those of the
// NF-e registry service, which the states share.
#include <memory>
#include <string>

#include "cte/transmission/TCTeWebService.h"
#include "cte/transmission/TRetConsCad.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TCTeConsultaCadastro : public TCTeWebService {
 public:
  explicit TCTeConsultaCadastro(TZORoCTe& owner) : TCTeWebService(owner) { Clear(); }

  std::string UF;
  [[nodiscard]] const std::string& IE() const { return FIE; }
  [[nodiscard]] const std::string& CNPJ() const { return FCNPJ; }
  [[nodiscard]] const std::string& CPF() const { return FCPF; }
  // A non-empty value empties the other two.
  void SetIE(const std::string& v);
  void SetCNPJ(const std::string& v);
  void SetCPF(const std::string& v);

  std::string versao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  vx::TDateTime DhCons;
  // The whole reply: the query's fields and every registration found.
  [[nodiscard]] const TRetConsCad& RetConsCad() const { return FRetConsCad; }

  void Clear() override;
  [[nodiscard]] std::string NomeClasse() const override { return "TCTeConsultaCadastro"; }
  [[nodiscard]] std::string MontarPedido() const;

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void DefinirEnvelopeSoap() override;
  bool TratarResposta() override;
  std::string GerarMensagemLog() override;

 private:
  std::string FIE, FCNPJ, FCPF;
  TRetConsCad FRetConsCad;
};

}  // namespace cte
