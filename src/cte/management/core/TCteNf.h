#pragma once
// A document carried by a CT-e (NF-e key, paper NF or other document; table ctenf).
#include "framework/Declaracao.h"

namespace cte::gestao {

class TCteNf : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codctenf = 0;
  int32_t Codcte = 0;
  std::string Serie;
  int32_t Numero = 0;
  vx::TDate Dataemissao;
  int32_t Cfop = 0;
  std::string Modelo;
  std::string Numeroromaneio;
  std::string Numeropedido;
  vx::TDate Dataentrega;
  double Baseicms = 0;
  double Valoricms = 0;
  double Basest = 0;
  double Valorst = 0;
  double Valorprodutos = 0;
  double Valortotal = 0;
  double Pesototal = 0;
  std::string Pin;
  std::string Tipounidade;
  std::string Chaveacesso;
  std::string Tipooutrosdoc;
  std::string Descricao;
};

}  // namespace cte::gestao
