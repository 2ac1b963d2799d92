/*
 * Reads and writes settings by chave, nome and identificador over the main connection. The form
 * methods do this once for each non-null control, between the two calls of the loading-window
 * callback; an exception ends the loop.
 */
#include "framework/controllers/TController_Config.h"

#include "framework/controllers/TConexaoDAO.h"
#include "framework/dao/TvxDAO.h"

namespace vx {
namespace {

// Closes the loading window also when a step fails.
class TJanelaCarregando {
 public:
  // An empty callback is skipped, since calling an empty std::function throws.
  explicit TJanelaCarregando(const TController_Config::TCarregando& c) : c_(c) {
    if (c_) c_(true);
  }
  ~TJanelaCarregando() {
    // A destructor is noexcept by default, so an exception leaving it would end the program.
    try {
      if (c_) c_(false);
    } catch (...) {
    }
  }

 private:
  // A reference is enough: the caller's callback, even a defaulted temporary, outlives the form
  // method's local guard.
  const TController_Config::TCarregando& c_;
};

}  // namespace

ivxDAO<TConfig>::Ptr TController_Config::GetDao() { return TvxDAO<TConfig>::New(TConexaoDAO::GetConn(), true); }

std::string TController_Config::GetConteudo(const std::string& chave, const std::string& nome,
                                             const std::string& identificador) {
  return GetConteudo(0, chave, nome, identificador);
}

std::string TController_Config::GetConteudo(int32_t empresa, const std::string& chave, const std::string& nome,
                                             const std::string& identificador) {
  return GetDao()
      ->Campos({"conteudo"})
      ->AddEmpresaID(empresa)
      ->AddWhere("chave", chave, twIgual)
      ->AddWhere("nome", nome, twIgual)
      ->AddWhere("identificador", identificador, twIgual)
      ->Find(1)
      ->First()
      ->Conteudo;
}

void TController_Config::SalvarConteudo(int32_t empresa, const std::string& chave, const std::string& nome,
                                        const std::string& identificador, const std::string& conteudo) {
  auto dao = GetDao();
  // The whole row is read, not just conteudo, so the entity written back carries the ids of the
  // row found.
  std::unique_ptr<TConfig> c = dao->AddEmpresaID(empresa)
                                   ->AddWhere("chave", chave, twIgual)
                                   ->AddWhere("nome", nome, twIgual)
                                   ->AddWhere("identificador", identificador, twIgual)
                                   ->Find(1)
                                   ->First();
  // When no row matched the entity is empty, so the key must be filled in before the insert.
  c->Empresa_id = empresa;
  c->Chave = chave;
  c->Nome = nome;
  c->Identificador = identificador;
  c->Conteudo = conteudo;
  dao->InsertOrUpdate(*c, 0);
}

void TController_Config::CarregarFormulario(const std::vector<IvxConfiguracaoControle*>& aControles,
                                            const TCarregando& carregando) {
  TJanelaCarregando janela(carregando);
  // A key with no row sets the control to empty text.
  for (IvxConfiguracaoControle* c : aControles)
    if (c != nullptr) c->SetValor(GetConteudo(c->GetChave(), c->GetNome(), c->GetIdentificador()));
}

void TController_Config::SalvarFormulario(const std::vector<IvxConfiguracaoControle*>& aControles,
                                          const TCarregando& carregando) {
  TJanelaCarregando janela(carregando);
  // Company 0 is also what CarregarFormulario reads with, so a saved value is found again.
  for (IvxConfiguracaoControle* c : aControles)
    if (c != nullptr) SalvarConteudo(0, c->GetChave(), c->GetNome(), c->GetIdentificador(), c->GetValor());
}

}  // namespace vx
