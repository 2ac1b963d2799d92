#pragma once
// A road vehicle (tractor unit or trailer) of a CT-e with its owner's data, as
// the CT-e service reads it.
#include "framework/Declaracao.h"

namespace vx {

class TMdfeVeiculo : public TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codveiculomdfe = 0;
  int32_t Empresa_id = 0;
  std::string Tipoveiculo;
  std::string Placa;
  std::string Ufplaca;
  std::string Renanvan;
  int32_t Tarakg = 0;
  int32_t Capacidadekg = 0;
  int32_t Capacidadem3 = 0;
  std::string Tiporodado;
  std::string Tipocarroceria;
  std::string Rntrcveiculo;
  std::string Codagentamentodoporto;
  std::string Emitenteproprietario;
  std::string Nome;
  std::string Cpfcnpj;
  std::string Ie;
  std::string Uf;
  std::string Tipoproprietario;
  std::string Rntrcproprietario;
  std::string Taf;
  std::string Nroregestadual;
  std::string Tipotransportador;
};

}  // namespace vx
