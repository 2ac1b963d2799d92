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

enum class TCor { Azul, Verde, Vermelho };

// One property of every kind the framework moves.
class TTodos : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Inteiro = 0;
  int64_t Grande = 0;
  bool Logico = false;
  TCor Cor = TCor::Azul;
  double Real = 0;
  vx::Currency Valor;
  vx::TDate Data;
  vx::TTime Hora;
  vx::TDateTime Momento;
  std::string Texto;
  vx::TVariant Livre;
  std::vector<uint8_t> Bytes;
  std::vector<std::string> Nomes;
  std::vector<int32_t> Numeros;
  std::vector<double> Reais;
  vx::TBlob Foto;
  vx::Nullable<std::string> NTexto;
  vx::Nullable<bool> NLogico;
  vx::Nullable<int32_t> NInteiro;
  vx::Nullable<int64_t> NGrande;
  vx::Nullable<double> NReal;
  vx::Nullable<vx::Currency> NValor;
  vx::Nullable<vx::TDate> NData;
  vx::Nullable<vx::TTime> NHora;
  vx::Nullable<vx::TDateTime> NMomento;
  std::string Somente = "fixo";
};

// The small entity whose JSON text the writer's rules pin.
class TABC : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t A = 5;
  std::string B = "a\"b";
  bool C = true;
  double D = 1.5;
  vx::TDate E;
  vx::Nullable<int32_t> F;
};

class TX : public vx::TvxEntidade {
  VX_ENTIDADE
};

class TFilho : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codigo = 0;
  std::string Nome;
};

// A descendant: its own properties come first, then the ancestor's.
class TFilhoEspecial : public TFilho {
  VX_ENTIDADE
 public:
  std::string Apelido;
};

class TPai : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codpai = 0;
  std::string ClassificacoesTributarias;
  std::unique_ptr<TFilho> Principal;  // null unless the caller creates it
  vx::TvxEntidadeLista<TFilho> Items;
  std::unique_ptr<vx::TvxEntidadeLista<TFilho>> Extras;  // null
};

}  // namespace teste
