#pragma once
// The envelope of an incremental synchronisation page (rows changed since a
// moment, 300 per page), sent and answered as JSON.
#include <map>
#include <memory>
#include <string>

#include "framework/Declaracao.h"
#include "framework/TvxEntidadeLista.h"
#include "framework/dao/EvxDAO.h"

namespace vx {

// The fields every envelope has, whatever its entity class.
class TAtualizacaoAppBase : public TvxEntidade {
 public:
  TDateTime DataInicio;
  TDateTime MaxDate;
  int32_t Pagina = 0;
  int32_t Empresa_id = 0;
  int32_t QtdPagina = 0;
  int32_t QtdRegistros = 0;
};

template <class T>
class TAtualizacaoApp : public TAtualizacaoAppBase {
  VX_ENTIDADE
 public:
  std::unique_ptr<TvxEntidadeLista<T>> Dados;

  // A new envelope from the request parameter "atualizacao" (JSON text); the
  // company is always _Empresa_id. A request without that parameter raises EvxDAO.
  static std::unique_ptr<TAtualizacaoApp> Parse(const std::map<std::string, std::string>& Params,
                                                int32_t _Empresa_id) {
    auto it = Params.find("atualizacao");
    if (it == Params.end()) throw EvxDAO("requisição de sincronização sem o parâmetro \"atualizacao\"");
    auto a = std::make_unique<TAtualizacaoApp>();
    a->TvxEntidade::Parse(it->second);
    a->Empresa_id = _Empresa_id;
    return a;
  }
  [[nodiscard]] std::string ToJSON() const { return TvxEntidade::ToJSON(); }
  [[nodiscard]] std::string ToGzip() const { return TvxEntidade::ToGzip(); }
};

template <class T>
const TvxTipo& TAtualizacaoApp<T>::VxTipo() {
  using A = TAtualizacaoApp<T>;
  static const TvxTipo tipo = DeclaraTipo<A>(
      "DTO.AtualizacaoApp.TAtualizacaoApp<" + T::VxTipo().NomeQualificado + ">", {},
      {Prop<&A::DataInicio>("DataInicio"), Prop<&A::MaxDate>("MaxDate"), Prop<&A::Pagina>("Pagina"),
       Prop<&A::Empresa_id>("Empresa_id"), Prop<&A::Dados>("Dados"), Prop<&A::QtdPagina>("QtdPagina"),
       Prop<&A::QtdRegistros>("QtdRegistros")});
  return tipo;
}

}  // namespace vx
