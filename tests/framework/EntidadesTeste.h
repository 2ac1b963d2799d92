#pragma once
// Entities declared the way the program's modules declare theirs, used by the
// framework tests.
#include <memory>
#include <string>

#include "framework/Declaracao.h"
#include "framework/TvxEntidadeLista.h"

namespace teste {

class TCidade : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codcidade = 0;
  int32_t Codigomunicipio = 0;
  std::string Nomecidade;
  std::string Uf;
};

class TCteObs : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codobscte = 0;
  int32_t Empresa_id = 0;
  int32_t Codcte = 0;
  std::string Tipo;
};

class TEmitenteDFe : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Empresa_id = 0;
  std::string Cep;
  std::string Uf;
  std::string Contador_Cnpj;
  int32_t CodUltimoModelo = 0;
  std::string Regime;
};

// Without Campo: names come from the declared property names.
class TSemCampo : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codigo = 0;
  std::string Descricao;
};

}  // namespace teste
