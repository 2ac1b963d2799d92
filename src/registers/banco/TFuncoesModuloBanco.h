#pragma once
// The bank register: the issuing company's banks with what boletos and their
// remittance files need, and the settings of the bank's boleto/PIX service. No
// list, history or delete: the chart-of-accounts form binds its bank combo with
// Lista and opens Pesquisa from its search button, whose "Novo" and "Alterar"
// open the edit form.
//
// The service's client secret and key user are kept encrypted ("enc1:" texts of
// the program's secret key, TChaveSegredos). The edit form never shows them: an
// edit shows "definido" as its placeholder while one is stored, and what is
// typed there replaces it; without the key a typed one is refused. The audit
// text says "(alterado)"; the search and the lookup do not read them.
//
// A bank is a duplicate of another when both have the same bank number,
// agency and account (one bank may have many agencies, and agencies of
// different banks share numbers).
#include <functional>
#include <string>

#include "app/forms/TFuncoesModulo.h"
#include "platform/crypto/SecretText.h"

class QWidget;

namespace app::kit {
class TDBEditC;
}

namespace registers {

class TFuncoesModuloBanco : public app::forms::TRotinasCadastro<TFuncoesModuloBanco>,
                            public app::forms::TRotinasLookup<TFuncoesModuloBanco> {
 public:
  static constexpr const char* kModulo = "Banco";
  static constexpr const char* kTabela = "banco";
  static constexpr const char* kCampoChave = "codbanco";
  // What an edit of a stored credential shows in place of its value.
  static constexpr const char* kDefinido = "definido";

  // Queries, labels, captions, the edit panel and its steps.
  [[nodiscard]] static app::forms::TDefinicaoRegistro Definicao();

  // Binds a bank combo (the banks by name); an agency edit, when given, shows
  // the agency of the bank under the lookup's cursor. Errors logged under "Lista".
  static void Lista(app::kit::TDBLookupComboBoxC& combo, app::kit::TDBEditC* agencia = nullptr);
  using TRotinasLookup::Pesquisa;

  // The city register's search for the edit form's city combo (set by the
  // program's composition; the button does nothing without it).
  static std::function<long long(app::kit::TDBLookupComboBoxC&)> PesquisaCidade;

  // Whether a "Sequência Remessa" (trimmed) is one the remittance can count
  // on: empty, or digits only (at most 15). The save refuses any other
  // ("Sequência Remessa: informe somente números ("12a").").
  [[nodiscard]] static bool SequenciaRemessaValida(const std::string& valor);

  // On the bank edit form while its row is inserted or edited: the twelve
  // boleto controls are required exactly when "Tipo Boleto" is ticked
  // ("Carteira" and "Variação" always are). Nothing while the row is browsed.
  static void HabilitaCamposBoleto(QWidget& formulario);

  // The service credentials of a bank, decrypted (empty when none is stored; a
  // value stored before encryption comes back as it is). Throws
  // std::runtime_error naming the bank and the column, never the value, when
  // there is no key or the stored text does not decrypt under it.
  struct Credenciais {
    platform::crypto::SecretText clientSecret, keyUser;
  };
  [[nodiscard]] static Credenciais LerCredenciais(int codbanco);
};

}  // namespace registers
