#pragma once
// Identification of one event about an authorised CT-e, with its content.
#include <cstdint>
#include <string>

#include "cte/transmission/TDetEvento.h"
#include "dfe/codes/Enumeracoes.h"
#include "dfe/codes/TCodigo.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TInfEvento {
 public:
  std::string Id;
  dfe::TZORoTipoAmbiente tpAmb = dfe::taProducao;
  std::string CNPJ;
  std::string chCTe;
  vx::TDateTime dhEvento;
  // An event code outside the table is kept as read (see dfe::TCodigo).
  dfe::TCodigo<dfe::TZORoTipoEvento> tpEvento = dfe::teNaoMapeado;
  int32_t nSeqEvento = 0;
  std::string versaoEvento;
  TDetEvento detEvento;

  // The stored code, or when it is 0 the issuer's state code from the first
  // two characters of the key (0 when they are not digits).
  [[nodiscard]] int32_t cOrgao() const;
  void SetcOrgao(int32_t v) { cOrgao_ = v; }
  [[nodiscard]] int32_t cOrgaoArmazenado() const { return cOrgao_; }

  // Plain-letter short name of the own kind; empty for a kind without one.
  [[nodiscard]] std::string DescEvento() const;
  // Six-character code of the own kind (as read, when outside the table);
  // empty when the kind has no code.
  [[nodiscard]] std::string TipoEvento() const;
  // Printed name of any kind; "Não Definido" for a kind without one.
  [[nodiscard]] static std::string DescricaoTipoEvento(dfe::TZORoTipoEvento tipo);
  // Short name of any kind (what DescEvento gives for it).
  [[nodiscard]] static std::string DescEventoDe(dfe::TZORoTipoEvento tipo);

 private:
  int32_t cOrgao_ = 0;
};

}  // namespace cte
