#pragma once
// The queries the CT-e entry form shows beside the edited row: the details of
// each of the five parties (participant with its city), the CFOP row whose
// per-state columns give the default ICMS rate, and the CT-e a substitution or
// complement refers to. All on the main connection, every value bound.
#include <cstdint>
#include <memory>

#include "platform/dataset/Query.h"

namespace cte::gestao::telas {

class TDMCadastroCTE {
 public:
  TDMCadastroCTE();
  ~TDMCadastroCTE();
  TDMCadastroCTE(const TDMCadastroCTE&) = delete;
  TDMCadastroCTE& operator=(const TDMCadastroCTE&) = delete;

  [[nodiscard]] platform::dataset::Query& QDadosRemetente() { return *remetente_; }
  [[nodiscard]] platform::dataset::Query& QDadosDestinatario() { return *destinatario_; }
  [[nodiscard]] platform::dataset::Query& QDadosTomador() { return *tomador_; }
  [[nodiscard]] platform::dataset::Query& QDadosExpeditor() { return *expeditor_; }
  [[nodiscard]] platform::dataset::Query& QDadosRecebedor() { return *recebedor_; }
  [[nodiscard]] platform::dataset::Query& QCfop() { return *cfop_; }
  [[nodiscard]] platform::dataset::Query& QCteSubstituido() { return *substituido_; }

  // Closes the party's detail query and opens it on that participant (0: no
  // row, the details show nothing).
  static void AbrirParticipante(platform::dataset::Query& q, int64_t codparticipante);
  void AbrirCfop(int64_t codcfop);
  void AbrirCteSubstituido(int64_t codcte);

 private:
  std::unique_ptr<platform::dataset::Query> remetente_, destinatario_, tomador_, expeditor_, recebedor_, cfop_,
      substituido_;
};

}  // namespace cte::gestao::telas
