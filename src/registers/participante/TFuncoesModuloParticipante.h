#pragma once
// The participant register: every party a CT-e names (sender, recipient,
// expeditor, receiver, taker). Besides its list, edit, search, history and the
// lookup of the CT-e screens' party combos, the CT-e import finds or creates
// the parties of an imported document here, and a participant can be copied
// into the client table of the finance screens.
#include <functional>
#include <string>

#include "app/forms/TFuncoesModulo.h"

namespace platform::db {
class Connection;
}

namespace registers {

class TFuncoesModuloParticipante : public app::forms::TRotinasCadastro<TFuncoesModuloParticipante>,
                                   public app::forms::TRotinasLista<TFuncoesModuloParticipante>,
                                   public app::forms::TRotinasLookup<TFuncoesModuloParticipante> {
 public:
  static constexpr const char* kModulo = "Participante";
  static constexpr const char* kTabela = "participante";
  static constexpr const char* kCampoChave = "codparticipante";

  // Queries, labels, captions, the edit panel and its handlers.
  [[nodiscard]] static app::forms::TDefinicaoRegistro Definicao();

  using TRotinasLista::Pesquisa;
  using TRotinasLookup::Pesquisa;

  // The participant of that CPF/CNPJ (compared in its mask, as stored), or a new
  // one made of the other arguments (its city found by the IBGE code: none
  // when no city has it). A participant already stored is returned unchanged.
  // Found or created under the lock of its document (TFuncoesFormulario::
  // TravarValor, the one the register's save takes too), held to the end of
  // the transaction (the caller's, or its own): two stations importing the
  // same party at once make one participant. Never
  // throws and never shows anything: a failure is written to the error log and
  // gives 0 (no participant).
  [[nodiscard]] static int LocalizaOuInsereParticipante(const std::string& cnpjcpf,
                                                        const std::string& inscricaoestadualrg,
                                                        const std::string& razaossocialnome,
                                                        const std::string& nomefantasia, const std::string& telefone,
                                                        const std::string& logradouro, const std::string& numero,
                                                        const std::string& bairro, const std::string& complemento,
                                                        int codigomunicipio, const std::string& cep,
                                                        const std::string& email);
  // The same inside the caller's transaction, on its connection, raising what
  // fails (a wait for another station given up included): for an import that
  // stores everything or nothing.
  [[nodiscard]] static int LocalizaOuInsereNaTransacao(
      platform::db::Connection& conexao, const std::string& cnpjcpf, const std::string& inscricaoestadualrg,
      const std::string& razaossocialnome, const std::string& nomefantasia, const std::string& telefone,
      const std::string& logradouro, const std::string& numero, const std::string& bairro,
      const std::string& complemento, int codigomunicipio, const std::string& cep, const std::string& email);

  // Copies the participant into the client table, asking first when a client
  // of that name (or else of that document) exists; says what came of it (the
  // success only with avisarSucesso: a step of another save leaves it to that save).
  // The first copy is the participant's client (linked by codparticipantecte,
  // one per participant across stations); a further one the user asks for is
  // a client of its own. As a step of another save, a participant that has its
  // client already is left as it is.
  static void TransformaremCliente(int codparticipante, const std::string& razaossocialnome,
                                   const std::string& cnpjcpf, bool avisarSucesso = true);

  // The city register's search window behind the edit form's "..." button,
  // given by the program's composition (the button does nothing without it).
  static std::function<long long(app::kit::TDBLookupComboBoxC&)> PesquisaCidade;
};

}  // namespace registers
