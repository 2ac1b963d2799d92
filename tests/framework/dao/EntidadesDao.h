#pragma once
// Entities of the data-access tests: a participant read with its city through
// a join, and a plain item table with a serial key and a sync column.
#include "framework/Declaracao.h"

namespace daotest {

class TParticipanteT : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codparticipante = 0;
  int32_t Codcidade = 0;
  std::string Razaosocial;
  bool Ativo = false;
  double Limite = 0;
  vx::TDateTime Cadastro;
  vx::Nullable<std::string> Obs;
  std::string Nomecidade;
  std::string Uf;
};

class TItemT : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Id = 0;
  std::string Nome;
  int32_t Qtd = 0;
  vx::Nullable<int32_t> Grupo;
  double Preco = 0;
  vx::TDateTime Updated_at;
};

// Twenty columns, for the bulk paths.
class TLargoT : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Id = 0;
  int32_t I1 = 0, I2 = 0, I3 = 0, I4 = 0;
  std::string S1, S2, S3, S4, S5;
  double D1 = 0, D2 = 0, D3 = 0, D4 = 0;
  bool B1 = false, B2 = false;
  vx::TDateTime T1, T2;
  vx::Nullable<int64_t> N1;
  std::string S6;
};

// Key and a column read under select aliases, and a joined column of the same
// name as one of the table's own.
class TApelidoT : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codigo = 0;
  std::string Tipo;
  std::string Uf;
  int32_t Codcidade = 0;
  std::string Ufcidade;
};

// The DDL of the test tables.
extern const char* const kDdl;

}  // namespace daotest
