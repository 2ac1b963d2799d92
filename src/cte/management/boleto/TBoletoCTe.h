#pragma once
// The boletos of CT-es on one connection: the payer made a client, the boleto
// stored with its numbers and charges, its receivable, the component filled
// with it and the deletion (the remittance file: TRemessaBoletoCTe). The windows ask the questions;
// everything that writes runs here in one transaction.
//
// The counters (the bank's "nosso número", the document sequence of the
// configuration and the bank's remittance sequence) are each read and advanced
// by one "update ... returning" inside the transaction that uses the number, so
// two users at once never get the same one.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cte/management/core/TFinanceiroCTe.h"
#include "platform/types/TDateTime.h"

namespace platform::db {
class Connection;
}
namespace platform::boleto {
class TZORoBoleto;
class TZORoBoletoFC;
}  // namespace platform::boleto

namespace cte::gestao {

// What "Gerar Boleto" asks for one boleto; the caller's charges replace those
// of the settings when given (values above 0, dates present).
struct TNovoBoletoCTe {
  int32_t codcliente = 0;
  int32_t codbanco = 0;
  int32_t codcte = 0;
  double valor = 0;
  double juros = 0;
  double multa = 0;
  double desconto = 0;
  vx::TDate emissao, vencimento;
  std::optional<vx::TDate> datajuros, datamulta, dataprotesto, datadesconto, databaixar;
};

// A key and the text a lookup shows for it.
struct TItemBoletoCTe {
  int32_t codigo = 0;
  std::string nome;
};

// What the boleto e-mail dialog shows.
struct TDadosEmailBoleto {
  std::string numero, email, nomefantasia, telefone;
};

class TBoletoCTe {
 public:
  static constexpr const char* kRemetidoNaoExclui = "Boleto já enviado em remessa não pode ser excluído.";
  static constexpr const char* kExcluidoSemReceber =
      "O boleto foi excluído por outra estação: contas a receber não gerado.";
  static constexpr const char* kVencimentoAntesDaEmissao = "Vencimento: a data não pode ser anterior à Data Emissão.";
  // A boleto cancelled with its CT-e (status "C") is kept, never used again.
  static constexpr const char* kStatusCancelado = "C";
  static constexpr const char* kBoletoCancelado = "Boleto cancelado: não pode ser impresso, enviado nem remetido.";
  // The boleto list: every boleto of a CT-e with its bank, client, e-mail and
  // status as text.
  static constexpr const char* kSqlListaBoletos =
      "select b.codboleto, b.numero, b.nossonumero, cl.razaosocialnome, bc.nomebanco, b.dataemissao, b.datavenc, "
      "b.valor, b.codcte, cl.email, b.status, case coalesce(b.status, 'A') when 'A' then 'Aberto' "
      "when 'R' then 'Remessa' when 'T' then 'Retorno' when 'C' then 'Cancelado' else '' end as statusconvertido "
      "from boleto b "
      "left join banco bc on bc.codbanco = b.codbanco left join cliente cl on cl.codcliente = b.codcliente "
      "where b.codcte > 0 order by b.codboleto";

  // The banks not blocked, by key; the CT-e's parties by name; its total.
  [[nodiscard]] static std::vector<TItemBoletoCTe> Bancos(platform::db::Connection& c);
  [[nodiscard]] static std::vector<TItemBoletoCTe> ParticipantesDoCTe(platform::db::Connection& c, int32_t codcte);
  // The CT-e's taker, who pays its freight (0 when it names none).
  [[nodiscard]] static int32_t TomadorDoCTe(platform::db::Connection& c, int32_t codcte);
  [[nodiscard]] static double ValorTotalCTe(platform::db::Connection& c, int32_t codcte);
  [[nodiscard]] static TDadosEmailBoleto DadosEmail(platform::db::Connection& c, int32_t codboleto);

  // The client that pays for the participant: the one with its CNPJ/CPF
  // (compared by letters and digits), or by name only when the participant has
  // no document; else the client copied from the participant, linked to it
  // (codparticipantecte, one per participant: two stations copying it at once
  // get the same row). Raises when the participant does not exist.
  [[nodiscard]] static int32_t ClientePagador(platform::db::Connection& c, int32_t codparticipante);

  // Interest per day of "Gerar Boleto": the monthly percentage over 30 days of
  // the value when there is one and no interest value is set; else 0.
  [[nodiscard]] static double JurosPorDia(platform::db::Connection& c, double valor);
  // The day the interest starts (due date + 1) when the settings say interest
  // runs from the day after the due date.
  [[nodiscard]] static std::optional<vx::TDate> DataJuros(platform::db::Connection& c, vx::TDate vencimento);

  // Stores the boleto with its document number and "nosso número"; its key.
  // Refused (EBoletoException), with nothing stored and no counter moved, for
  // a due date before the emission date (kVencimentoAntesDaEmissao), a CT-e
  // that is cancelled (read under its row's lock:
  // TFinanceiroCTe::kBoletoCTeCancelado) and a bank whose number has no
  // boleto layout here ("Banco <número> sem leiaute de boleto/remessa
  // disponível.").
  [[nodiscard]] static int32_t GerarBoleto(platform::db::Connection& c, const TNovoBoletoCTe& novo);
  // The boleto's receivable, linked to it, written under the boleto's row
  // lock (the one a deletion, cancellation or remittance takes): a boleto
  // deleted meanwhile gets none (kExcluidoSemReceber), a cancelled one
  // neither (kBoletoCancelado). Its key.
  static int32_t GerarContasReceberBoleto(platform::db::Connection& c, int32_t codboleto);

  // One title of the boleto appended to the component, with the bank and the
  // assignor set from the registers and the settings; the print's logo folder
  // too when a print class is given. Raises EBoletoException (or a database
  // error) naming what does not fit; a cancelled boleto raises
  // kBoletoCancelado (so it is never printed, mailed or remitted).
  static void PreencherTitulos(platform::db::Connection& c, int32_t codboleto, platform::boleto::TZORoBoleto& b,
                               platform::boleto::TZORoBoletoFC* fc = nullptr);

  // The boleto the CT-e list remits for a CT-e: its first one not yet remitted
  // (nor cancelled), else its last remitted, else a cancelled one (which the
  // remittance refuses); nothing when it has none.
  [[nodiscard]] static std::optional<int32_t> BoletoParaRemessa(platform::db::Connection& c, int32_t codcte);
  [[nodiscard]] static std::string Status(platform::db::Connection& c, int32_t codboleto);

  // The boleto printed, or written as a PDF, through the module's component
  // (whose bank and assignor keep the last use's values until set again; its
  // titles are emptied after every use).
  static void Imprimir(platform::db::Connection& c, int32_t codboleto);
  static void GerarPDF(platform::db::Connection& c, int32_t codboleto, const std::filesystem::path& arquivo);
  // What Imprimir does with the filled component: the preview by default
  // (tests write a PDF).
  static std::function<void(platform::boleto::TZORoBoleto&, platform::boleto::TZORoBoletoFC&)> imprimir;

  [[nodiscard]] static bool TemVinculosReceber(platform::db::Connection& c, int32_t codboleto);
  // Its receivables already received, in whole or in part, its own or linked
  // to it: money that came in through it.
  [[nodiscard]] static std::vector<TParcelaRecebidaCTe> Recebidas(platform::db::Connection& c, int32_t codboleto);
  // One line per receivable received: "Parcela 1 (Boleto 7/1, R$ 1.000,00) já
  // recebida: o boleto nº 0000000042 não pode ser excluído."
  [[nodiscard]] static std::string MensagemRecebidas(platform::db::Connection& c, int32_t codboleto,
                                                     const std::vector<TParcelaRecebidaCTe>& recebidas);
  // Deletes the boleto with its links to receivables, or with its receivables
  // when asked and it has no links, under the boleto's row lock (a remittance
  // in course is waited for). A remitted boleto is refused with
  // kRemetidoNaoExclui, one with a receivable received with MensagemRecebidas
  // (EBoletoException, nothing deleted); one already gone is left so.
  static void ExcluirBoleto(platform::db::Connection& c, int32_t codboleto, bool excluirReceber);
};

}  // namespace cte::gestao
