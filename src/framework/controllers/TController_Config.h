#pragma once
// The key-value settings: read and write one value, and load or save the
// controls of the CT-e configuration form that are bound to settings.
#include <functional>
#include <string>
#include <vector>

#include "framework/controllers/IvxConfiguracaoControle.h"
#include "framework/controllers/TConfig.h"
#include "framework/dao/ivxDAO.h"

namespace vx {

class TController_Config {
 public:
  // Shows (true) and closes (false) the loading window around a form load or save.
  using TCarregando = std::function<void(bool inicio)>;

  static ivxDAO<TConfig>::Ptr GetDao();
  // The content under the key; empty when there is none. The company applies
  // only in the MySQL dialect.
  static std::string GetConteudo(const std::string& chave, const std::string& nome, const std::string& identificador);
  static std::string GetConteudo(int32_t empresa, const std::string& chave, const std::string& nome,
                                 const std::string& identificador);
  // Writes the content under the key (a new row, or the existing one updated).
  static void SalvarConteudo(int32_t empresa, const std::string& chave, const std::string& nome,
                             const std::string& identificador, const std::string& conteudo);
  // The form's bound controls, in component order.
  static void CarregarFormulario(const std::vector<IvxConfiguracaoControle*>& aControles,
                                 const TCarregando& carregando = {});
  static void SalvarFormulario(const std::vector<IvxConfiguracaoControle*>& aControles,
                               const TCarregando& carregando = {});
};

}  // namespace vx
