#pragma once
// The CT-e module's routines: the CT-e configuration screen ("Parâmetros do
// Sistema") with what its Confirmar and Cancelar do, the number of a new CT-e
// and the status set by hand. The data module is made on first use and kept to the end.
//
// Confirmar writes the certificate serial to configcte.ini, then the CT-e
// configuration, the reform switch and the boleto settings in one transaction.
// The proxy and mail passwords are never shown: their edits stay empty, with
// "definido" as placeholder while one is stored; what is typed there is stored
// enciphered with the program's secrets key, and without that key a typed
// password is refused (naming the field) and nothing is saved.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Value.h"

class QWidget;

namespace platform::dataset {
class DataSet;
}
namespace app::forms {
class TFCadastroPadrao;
class TModuloRegistro;
class TModuloSubRegistro;
}  // namespace app::forms

namespace cte::gestao::telas {

class TDMCTE;
class TFConfiguracaoCTe;
class TFListaCTE;

class TFuncoesModuloCTE {
 public:
  static constexpr const char* kModulo = "CTE";
  static constexpr const char* kTabela = "cte";
  static constexpr const char* kCampoChave = "codcte";
  static constexpr const char* kDefinido = "definido";

  // The data module with the configuration read again.
  static TDMCTE& CriarDM();

  // The CT-e register: the list of one model/series and period, the edited
  // CT-e, the search and the history (made on first use, kept to the end).
  [[nodiscard]] static app::forms::TModuloRegistro& Registro();

  // The list of the series last chosen, in the current month.
  static void ChamaLista();
  // What ChamaLista sets on the list before showing it (its rows, series
  // combo, period and parameters).
  static void PrepararLista(TFListaCTE& lista);
  // The list's series combo moved to another series: remembered in the
  // configuration and the list read again.
  static void AlterarModeloSerie(TFListaCTE& lista);

  // A new CT-e of the model ("57" or "67") with the configured defaults, stored
  // at once with number 0 (its sub-records attach to its key), then opened in
  // the entry form. False when nothing was opened.
  static bool Novo(const std::string& modelo, platform::dataset::DataSet* lista);
  static void ChamaCadastro(const std::string& modelo, platform::dataset::DataSet* lista);
  // The list's current CT-e in the entry form, when it has no status.
  static bool Alterar(const std::string& modelo, platform::dataset::DataSet* lista);
  // Deletes the list's current CT-e (never transmitted: no xmlcte row) with its
  // sub-records and audit entry, all in one transaction.
  static bool Excluir(platform::dataset::DataSet* lista);
  // The entry form's Confirmar (fechar) and navigation: required fields, the
  // number of a first save (taken inside the save's transaction), the save with
  // its audit entry, then the receivable entries. False when nothing was saved.
  static bool ConfirmarCadastro(app::forms::TFCadastroPadrao& formulario, bool fechar);
  // A write of the CT-e's sub-records: the CT-e held against other stations
  // (and its status read) while the returned object lives; null, said to the
  // user, while another station holds it or once it has a status.
  [[nodiscard]] static std::shared_ptr<void> TravarParaAlterar(long long codcte);
  // One row of a sub-record module stored at once without a dialog (the
  // imports' direct inserts), inside the connection's open transaction or one
  // of its own, with the CT-e held to that transaction's end and its status
  // read under the lock: EvxCTe with the reason, nothing stored, while another
  // station holds the CT-e or once it has a status. codcte <= 0 stores nothing.
  // unica names the column of a document key the CT-e may hold once (an NF-e,
  // a previous document): a CT-e that holds the row's value there already is
  // left as it is. True when the row was stored.
  [[nodiscard]] static bool InserirNoCTe(app::forms::TModuloSubRegistro& modulo, int32_t codcte,
                                         const std::vector<std::pair<std::string, platform::db::Value>>& valores,
                                         const std::string& unica = {});
  // The entry form's Cancelar: drops the edits; a CT-e never numbered is
  // deleted with its sub-records in one transaction.
  static void CancelarCadastro(app::forms::TFCadastroPadrao& formulario);
  // The search form over the CT-e of the series chosen in the list.
  static long long Pesquisa(platform::dataset::DataSet* lista);
  static void ChamaHistorico(platform::dataset::DataSet* lista);

  static void ChamaConfiguracao();
  // Confirmar of the screen; false (said why) when nothing was saved because a
  // typed password cannot be kept enciphered.
  static bool GravarConfiguracao(TFConfiguracaoCTe& tela);
  static void CancelarConfiguracao();

  // The number of the first save of a new CT-e of the model/series: the
  // highest stored + 1 (read again under the series' lock when the save runs),
  // or, for the first CT-e of the series, the number the user types, the
  // series' "Nº Próx. Nota" offered ("Número do CTe Não Informado!" and 0 when none).
  [[nodiscard]] static int32_t ProximoNumeroCTe(int32_t codmodeloserie);

  // "Alterar Status" of the list's current CT-e: "Transmitida" or "Cancelada"
  // with the access key the user types (a CT-e without status only), or "" to
  // clear any status. The list is read again and kept on the CT-e.
  static void AlterarStatus(platform::dataset::DataSet* lista, const std::string& status);

  static void GravarNumeroSerieCertificado(const std::string& serial);
  [[nodiscard]] static std::string LerNumeroSerieCertificado();

  // Called with every window the module creates, before it is shown (tests
  // drive and photograph them here).
  static std::function<void(QWidget&)> aoCriarJanela;
};

}  // namespace cte::gestao::telas
