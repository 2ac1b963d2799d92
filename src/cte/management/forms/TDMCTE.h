#pragma once
// The CT-e module's data module: the CT-e configuration row, the reform switch
// and the company's boleto settings as the configuration screen edits them
// (cached updates on the main connection), and the module's own CT-e
// component, whose progress the status window shows.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/dataset/Query.h"

namespace cte {
class TZORoCTe;
}
namespace cte::gestao {
class TDMvxCte;
}

namespace cte::gestao::telas {

class TDMCTE {
 public:
  TDMCTE();
  ~TDMCTE();
  TDMCTE(const TDMCTE&) = delete;
  TDMCTE& operator=(const TDMCTE&) = delete;

  [[nodiscard]] platform::dataset::Query& TabConfiguracaoCTE() { return *tabConfiguracaoCTE_; }
  [[nodiscard]] platform::dataset::Query& TabConfiguracao2() { return *tabConfiguracao2_; }
  [[nodiscard]] platform::dataset::Query& QConfiguracaoBoleto() { return *qConfiguracaoBoleto_; }
  [[nodiscard]] cte::TZORoCTe& ZORoCTe1();

  // Opens the configuration and the reform switch, or reads them again: every
  // routine starts from what is stored now.
  void AbrirConfiguracao();
  void AbrirConfiguracaoBoleto();
  // Puts the three configuration queries into edit (the CT-e configuration is
  // appended when the table holds no row yet).
  void EditarConfiguracao();
  // Writes the pending edits of the three queries, all or none.
  void GravarConfiguracao();
  // Refuses a status set by hand on a CT-e that has one.
  static constexpr const char* kSemStatus = "CT-e deve estar sem status!";
  // The status stored for the CT-e in xmlcte; nothing when it has no row.
  [[nodiscard]] std::optional<std::string> StatusXml(int32_t codcte);
  // Sets the status of the CT-e's xmlcte row (created when it has none), and
  // its access key when one is given; the other columns stay.
  // Under the lock a transmission takes (TTravaCTe), so a station sending the
  // CT-e is never overwritten: "" when written, else the reason nothing was
  // (another station holds the CT-e; a status set by hand on a CT-e that got
  // one meanwhile).
  [[nodiscard]] std::string GravarStatusXml(int32_t codcte, const std::string& status,
                                            const std::optional<std::string>& chave);
  // Remembers the series chosen in the CT-e list (written at once).
  void GravarUltimaSerie(int32_t codmodeloserie);
  // Drops the pending edits of the three queries.
  void CancelarConfiguracao();
  // Stores one folder of the configuration row at once, leaving every other
  // pending edit of the screen to Confirmar or Cancelar. Only the folders
  // "caminhorespostas" and "caminhoxml" are taken; another name throws
  // std::invalid_argument.
  void GravarPastaConfiguracao(const std::string& coluna, const std::string& pasta);

 private:
  void Reabrir(platform::dataset::Query& q);
  // Points the queries at the main connection when it is another one than before.
  void Conectar();
  std::uint64_t conexao_ = 0;
  std::unique_ptr<platform::dataset::Query> tabConfiguracaoCTE_, tabConfiguracao2_, qConfiguracaoBoleto_;
  std::unique_ptr<cte::gestao::TDMvxCte> componentes_;
};

}  // namespace cte::gestao::telas
