#pragma once
// The save, cancel and delete steps every edit form runs, and the small
// project routines (memory trim, remote-support tool).
//
// Gravar writes the audit entry and the change in one transaction, so there is
// never a change without its entry or an entry for a change that failed.
#include <functional>
#include <string>
#include <string_view>

namespace platform::dataset {
class DataSet;
class Query;
}  // namespace platform::dataset

namespace app {

class TProjeto {
 public:
  // While the dataset is inserting or editing: the audit entry (insert or
  // update, key = the key field's value) and the cached updates, together.
  // With fechar, runs fecharFormulario and shows "Operação realizada com
  // sucesso!"; with a list, refreshes it and moves it to the saved key
  // (RelerLista). A failure is logged under the module and table (routine
  // "Gravar") and shown; the dataset keeps what was typed. True when it saved.
  // naTransacao, when given, runs first inside the save's transaction: false
  // (or a throw) writes nothing; it shows nothing itself, its caller tells the
  // clerk afterwards. `soltar` runs once the write has ended, before anything
  // is shown (a caller that holds another station's lock lets it go there: no
  // one waits on a message box).
  [[nodiscard]] static bool Gravar(platform::dataset::DataSet* listaChamada, std::string_view modulo,
                                   std::string_view tabela, platform::dataset::Query& dados, std::string_view campoChave,
                                   const std::function<void()>& fecharFormulario, bool fechar,
                                   const std::function<bool()>& naTransacao = {},
                                   const std::function<void()>& soltar = {});
  // A list read again after a step that has told the clerk how it ended, moved
  // to the key (when above 0): a failure is logged (routine "RelerLista"), never shown, so
  // the step stays one message; the list keeps what it showed.
  static void RelerLista(std::string_view modulo, std::string_view tabela, platform::dataset::DataSet& lista,
                         std::string_view campoChave, long long chave);
  // Shows "Operação Cancelada Com Sucesso!". The dataset itself is cancelled by
  // the form; a key drawn for an abandoned insert is not given back.
  static void Cancelar(std::string_view modulo, std::string_view tabela, platform::dataset::DataSet& dados,
                       std::string_view campoChave);
  // Deletes the current row with its audit entry in one transaction. A row
  // other rows still use (TUsoRegistro) is not deleted and the user is told by
  // whom ("Cidade usada por 3 participantes e 2 CT-e."), also when another
  // station put it to use meanwhile. On any other failure neither stays, the
  // error is logged (routine "Excluir") and the user sees "Não Foi Possível
  // Excluir o Registro Selecionado!", one message either way. True when it
  // deleted. `soltar` as for Gravar.
  [[nodiscard]] static bool Excluir(std::string_view modulo, std::string_view tabela, platform::dataset::Query& dados,
                                    std::string_view campoChave, const std::function<void()>& soltar = {});

  // Gives freed heap memory back to the system, then lets pending window events run.
  static void LiberaMemoria();

  // Starts the remote-support tool: arquivo.ini [suporte] caminho (the tool's
  // program), endereco and chave (passed to it as arguments when set). The
  // instances of that file still running are ended first (asked to close,
  // then killed after a grace period; see TEncerramentoInstancias). Started
  // directly, without a shell; nothing is downloaded.
  static void ChamaSuporte();
};

}  // namespace app
