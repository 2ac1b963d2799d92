#pragma once
// Replacing a reform table with the entities of an official JSON array. The
// text is read whole first: one that is too large, nests too deep, is no array
// of objects or holds a value its property cannot take fails with ETabelasRT
// naming the resource before anything is deleted. The delete and the inserts
// then run in one transaction on the main connection, so a failed insert keeps
// the old rows and keys; once committed, the rule cache is emptied so that the
// engine reads the new rules.
#include <memory>
#include <string>

#include "framework/TvxEntidadeLista.h"
#include "framework/controllers/TConexaoDAO.h"
#include "framework/dao/TvxDAO.h"
#include "platform/db/Transaction.h"
#include "tax/rt/ETabelasRT.h"
#include "tax/rt/TCacheRT.h"

namespace tax::rt::substituicao {

// Largest text accepted, and the deepest nesting of arrays and objects (the
// official CST list nests four levels: array, CST, classifications, one of them).
inline constexpr std::size_t kTamanhoMaximo = 64u * 1024u * 1024u;
inline constexpr int kProfundidadeMaxima = 8;

// Throws ETabelasRT when the text is larger or nests deeper than the bounds.
void VerificaTexto(const std::string& json, const std::string& recurso);

[[noreturn]] void Recusa(const std::string& recurso, const std::string& motivo);

template <class T>
std::unique_ptr<vx::TvxEntidadeLista<T>> Ler(const std::string& json, const std::string& recurso) {
  VerificaTexto(json, recurso);
  std::unique_ptr<vx::TvxEntidadeLista<T>> lista;
  try {
    lista = vx::TvxEntidadeLista<T>::ParseJson(json);
  } catch (const std::exception& e) {
    Recusa(recurso, e.what());
  }
  if (!lista) Recusa(recurso, "o texto não é uma lista JSON de objetos");
  return lista;
}

// Deletes every row of T's table (id >= 0) and inserts the list, joined to the
// caller's open transaction on the main connection.
template <class T>
void ApagaEInsere(vx::TvxEntidadeLista<T>& lista) {
  auto dao = vx::TvxDAO<T>::New(vx::TConexaoDAO::GetConn(), true);
  dao->Delete({vx::TCampoValor::New("id", 0, vx::twMaiorIgual)}, 0);
  if (lista.Count() > 0) dao->Insert(true, lista, 0);
}

template <class T>
void SubstituirTabela(const std::string& json, const std::string& recurso) {
  auto lista = Ler<T>(json, recurso);
  {
    platform::db::Transaction tx(vx::TConexaoDAO::GetConn());
    ApagaEInsere(*lista);
    tx.Commit();
  }
  TCacheRT::Instancia().Limpar();
}

}  // namespace tax::rt::substituicao
