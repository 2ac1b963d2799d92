#pragma once
// The company list of the login: one row per company database of the server
// (every database the login role owns but postgres, template0 and template1),
// with the issuing company's name ("empresa") and the database ("banco"). A
// database whose emitente table has no row, or that has no tables yet, shows
// "CADASTRAR EMITENTE" so it can be chosen and set up; one that cannot be
// opened, or whose emitente is not a plain table of the login role (a view, a
// table of another role), is left out: reading it could run another role's
// code with the program's rights. The rows are built in memory; no SQL text is
// made of company or database names.
#include <memory>
#include <string>

#include "app/shell/IAlerta.h"

#include "app/shell/TConfiguracaoBanco.h"
#include "platform/dataset/MemDataSet.h"

namespace app {

class TListaEmpresas {
 public:
  static constexpr const char* kSemEmitente = "CADASTRAR EMITENTE";

  // An empty list with the two columns.
  [[nodiscard]] static std::unique_ptr<platform::dataset::MemDataSet> NovaLista();
  // Listar for the login: when the server cannot be reached or holds no company
  // database, shows the database last tried and "Não foi possível Conectar ao
  // Banco de Dados." and answers false (the program then ends).
  [[nodiscard]] static bool ListaEmpresas(const TConfiguracaoBanco& configuracao, platform::dataset::MemDataSet& lista,
                                          IAlerta& alerta);
  // Fills lista (made by NovaLista) (columns empresa and banco, 100 characters each) and moves it to
  // the row of configuracao.nome (no row current when there is none). Throws
  // when the server cannot be reached or has no company database; ultimoBanco
  // then holds the database last tried.
  static void Listar(const TConfiguracaoBanco& configuracao, platform::dataset::MemDataSet& lista,
                     std::string& ultimoBanco);
  // The company name of one database; throws when it cannot be opened or its
  // emitente is not the login role's own table.
  [[nodiscard]] static std::string NomeEmpresa(const TConfiguracaoBanco& configuracao, const std::string& banco);
};

}  // namespace app
