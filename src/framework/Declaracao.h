#pragma once
// Declaring an entity. C++ has no run-time reflection, so each entity class
// lists its published properties once, in order, with their mapping attributes:
//
//   // Cidade.h
//   class TCidade : public vx::TvxEntidade {
//     VX_ENTIDADE
//    public:
//     int32_t Codcidade = 0;
//     std::string Nomecidade;
//     vx::Nullable<vx::TDate> Fundacao;
//   };
//
//   // Cidade.cpp
//   using namespace vx;
//   const TvxTipo& TCidade::VxTipo() {
//     static const TvxTipo tipo = DeclaraTipo<TCidade>("Cadastros.TCidade",
//         {Tabela("cidade", "cidades", "cid")},
//         {VX_PROP(TCidade, Codcidade, Campo("codcidade", "id"), PKPg{}, PKMy{}),
//          VX_PROP(TCidade, Nomecidade, Campo("nomecidade", "nome"), FormatField(41, 0)),
//          VX_PROP(TCidade, Fundacao, Campo("fundacao", "fundacao"))});
//     return tipo;
//   }
//   VX_REGISTRA_ENTIDADE(TCidade)
//
// Kinds follow from the member types: int32_t, int64_t, bool, enums, double,
// vx::Currency, vx::TDate, vx::TTime, vx::TDateTime, std::string, vx::TVariant,
// std::vector of uint8_t / std::string / int32_t / int64_t / double / Currency,
// vx::TBlob, vx::Nullable<T> of the nine value types, std::unique_ptr<E> of a
// nested entity and vx::TvxEntidadeLista<E> (by value or in a std::unique_ptr).
// VX_PROP_LEITURA declares a read-only property. A descendant entity passes its
// ancestor's descriptor as the last argument of DeclaraTipo.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/Atributo.h"
#include "framework/IvxListaEntidades.h"
#include "framework/Nullable.h"
#include "framework/TBlob.h"
#include "framework/TPropriedade.h"
#include "framework/TRegistroTipos.h"
#include "framework/TVariant.h"
#include "framework/TvxEntidade.h"
#include "framework/TvxTipo.h"

namespace vx {

// Type information of a member type; specialised for every supported type.
template <class T, class Enable = void>
struct TipoDe;

#define VX_TIPO_SIMPLES(T, KIND, VALOR, NOME)                                                 \
  template <>                                                                                \
  struct TipoDe<T> {                                                                         \
    static TTipoInfo Info() { return {TTypeKind::KIND, TValorTipo::VALOR, NOME}; }           \
  };

VX_TIPO_SIMPLES(int32_t, tkInteger, Integer, "Integer")
VX_TIPO_SIMPLES(int64_t, tkInt64, Int64, "Int64")
VX_TIPO_SIMPLES(bool, tkEnumeration, Boolean, "Boolean")
VX_TIPO_SIMPLES(double, tkFloat, Double, "Double")
VX_TIPO_SIMPLES(Currency, tkFloat, Currency, "Currency")
VX_TIPO_SIMPLES(TDate, tkFloat, TDate, "TDate")
VX_TIPO_SIMPLES(TTime, tkFloat, TTime, "TTime")
VX_TIPO_SIMPLES(TDateTime, tkFloat, TDateTime, "TDateTime")
VX_TIPO_SIMPLES(std::string, tkUString, String, "string")
VX_TIPO_SIMPLES(TVariant, tkVariant, Variant, "Variant")
VX_TIPO_SIMPLES(std::vector<uint8_t>, tkDynArray, Bytes, "TArray<System.Byte>")
VX_TIPO_SIMPLES(std::vector<std::string>, tkDynArray, ArrayString, "TArray<System.String>")
VX_TIPO_SIMPLES(std::vector<int32_t>, tkDynArray, ArrayInteger, "TArray<System.Integer>")
VX_TIPO_SIMPLES(std::vector<int64_t>, tkDynArray, ArrayInt64, "TArray<System.Int64>")
VX_TIPO_SIMPLES(std::vector<double>, tkDynArray, ArrayDouble, "TArray<System.Double>")
VX_TIPO_SIMPLES(std::vector<Currency>, tkDynArray, ArrayCurrency, "TArray<System.Currency>")
VX_TIPO_SIMPLES(TBlob, tkRecord, Blob, "TBlob")
VX_TIPO_SIMPLES(Nullable<std::string>, tkRecord, NullableString, "Nullable<System.string>")
VX_TIPO_SIMPLES(Nullable<bool>, tkRecord, NullableBoolean, "Nullable<System.Boolean>")
VX_TIPO_SIMPLES(Nullable<int32_t>, tkRecord, NullableInteger, "Nullable<System.Integer>")
VX_TIPO_SIMPLES(Nullable<int64_t>, tkRecord, NullableInt64, "Nullable<System.Int64>")
VX_TIPO_SIMPLES(Nullable<double>, tkRecord, NullableDouble, "Nullable<System.Double>")
VX_TIPO_SIMPLES(Nullable<Currency>, tkRecord, NullableCurrency, "Nullable<System.Currency>")
VX_TIPO_SIMPLES(Nullable<TDate>, tkRecord, NullableTDate, "Nullable<System.TDate>")
VX_TIPO_SIMPLES(Nullable<TTime>, tkRecord, NullableTTime, "Nullable<System.TTime>")
VX_TIPO_SIMPLES(Nullable<TDateTime>, tkRecord, NullableTDateTime, "Nullable<System.TDateTime>")
#undef VX_TIPO_SIMPLES

template <class E>
struct TipoDe<E, std::enable_if_t<std::is_enum_v<E>>> {
  static TTipoInfo Info() { return {TTypeKind::tkEnumeration, TValorTipo::Enumeration, "Enumeration"}; }
};

template <class E>
struct TipoDe<std::unique_ptr<E>, std::enable_if_t<std::is_base_of_v<TvxEntidade, E>>> {
  static TTipoInfo Info() { return {TTypeKind::tkClass, TValorTipo::Objeto, "TObject"}; }
};

template <class L>
struct TipoDe<L, std::enable_if_t<std::is_base_of_v<IvxListaEntidades, L>>> {
  static TTipoInfo Info() { return {TTypeKind::tkClass, TValorTipo::Lista, "TObjectList<>"}; }
};

template <class L>
struct TipoDe<std::unique_ptr<L>, std::enable_if_t<std::is_base_of_v<IvxListaEntidades, L>>> {
  static TTipoInfo Info() { return {TTypeKind::tkClass, TValorTipo::Lista, "TObjectList<>"}; }
};

namespace declaracao_detail {
template <class M>
struct Membro;
template <class C, class T>
struct Membro<T C::*> {
  using Classe = C;
  using Tipo = T;
};

// Access to a nested entity or list, whatever way it is held.
template <class T>
struct Aninhado {
  static TvxEntidade* Objeto(T&) { return nullptr; }
  static IvxListaEntidades* Lista(T&) { return nullptr; }
  static constexpr const TvxTipo& (*TipoElemento)() = nullptr;
};
template <class E>
struct Aninhado<std::unique_ptr<E>> {
  static TvxEntidade* Objeto(std::unique_ptr<E>& p) {
    if constexpr (std::is_base_of_v<TvxEntidade, E>) return p.get();
    else return nullptr;
  }
  static IvxListaEntidades* Lista(std::unique_ptr<E>& p) {
    if constexpr (std::is_base_of_v<IvxListaEntidades, E>) return p.get();
    else return nullptr;
  }
  static const TvxTipo& Elemento() {
    if constexpr (std::is_base_of_v<TvxEntidade, E>) return E::VxTipo();
    else return E::ElementoTipo();
  }
  static constexpr const TvxTipo& (*TipoElemento)() = &Elemento;
};
}  // namespace declaracao_detail

template <auto M, class... A>
TPropriedade Prop(std::string nome, A... atributos) {
  using Info = declaracao_detail::Membro<decltype(M)>;
  using C = typename Info::Classe;
  using T = typename Info::Tipo;
  TPropriedade p;
  p.Nome = std::move(nome);
  p.Tipo = TipoDe<T>::Info();
  p.Atributos = {TAtributoPropriedade(std::move(atributos))...};
  p.Endereco = [](TvxEntidade& e) -> void* { return &(static_cast<C&>(e).*M); };
  if constexpr (std::is_enum_v<T>) {
    p.OrdinalDe = [](const TvxEntidade& e) -> int64_t {
      return static_cast<int64_t>(static_cast<const C&>(e).*M);
    };
    p.DefineOrdinal = [](TvxEntidade& e, int64_t v) { static_cast<C&>(e).*M = static_cast<T>(v); };
  }
  if constexpr (std::is_base_of_v<IvxListaEntidades, T>) {
    p.ListaDe = [](TvxEntidade& e) -> IvxListaEntidades* { return &(static_cast<C&>(e).*M); };
    p.TipoElemento = &T::ElementoTipo;
  } else if (p.Tipo.Valor == TValorTipo::Objeto || p.Tipo.Valor == TValorTipo::Lista) {
    using A2 = declaracao_detail::Aninhado<T>;
    p.ObjetoDe = [](TvxEntidade& e) { return A2::Objeto(static_cast<C&>(e).*M); };
    p.ListaDe = [](TvxEntidade& e) { return A2::Lista(static_cast<C&>(e).*M); };
    p.TipoElemento = A2::TipoElemento;
  }
  return p;
}

template <auto M, class... A>
TPropriedade PropLeitura(std::string nome, A... atributos) {
  TPropriedade p = Prop<M>(std::move(nome), std::move(atributos)...);
  p.Gravavel = false;
  return p;
}

// The descriptor of entity class C: own properties, then the ancestor's.
template <class C>
TvxTipo DeclaraTipo(std::string nomeQualificado, std::vector<TAtributoClasse> atributos,
                    std::vector<TPropriedade> propriedades, const TvxTipo* ancestral = nullptr) {
  TvxTipo t;
  t.NomeQualificado = std::move(nomeQualificado);
  t.Atributos = std::move(atributos);
  t.Propriedades = std::move(propriedades);
  if (ancestral != nullptr)
    t.Propriedades.insert(t.Propriedades.end(), ancestral->Propriedades.begin(), ancestral->Propriedades.end());
  if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
    t.Cria = []() -> std::unique_ptr<TvxEntidade> { return std::make_unique<C>(); };
  t.Instancia = [](const TvxEntidade& e) { return dynamic_cast<const C*>(&e) != nullptr; };
  return t;
}

}  // namespace vx

// Inside an entity class: declares VxTipo() and the object's own descriptor.
#define VX_ENTIDADE                                                          \
 public:                                                                     \
  static const ::vx::TvxTipo& VxTipo();                                        \
  const ::vx::TvxTipo& VxTipoEntidade() const override { return VxTipo(); }      \
                                                                             \
 private:

#define VX_PROP(C, M, ...) ::vx::Prop<&C::M>(#M __VA_OPT__(, ) __VA_ARGS__)
#define VX_PROP_LEITURA(C, M, ...) ::vx::PropLeitura<&C::M>(#M __VA_OPT__(, ) __VA_ARGS__)

#define VX_CONCAT_I(a, b) a##b
#define VX_CONCAT(a, b) VX_CONCAT_I(a, b)
// At namespace scope in the entity's source file: puts C in the registry at start.
#define VX_REGISTRA_ENTIDADE(C)                                                      \
  namespace {                                                                        \
  [[maybe_unused]] const bool VX_CONCAT(vx_registro_, __COUNTER__) = ::vx::TRegistroTipos::Registra(C::VxTipo()); \
  }
