/*
 * Runs the boleto operations the user starts: each asks what it needs, leaves the work to
 * TBoletoCTe, TRemessaBoletoCTe or TEmailBoleto, and reports the outcome. One query, kept between
 * calls, feeds the list dialog; generation, remittance and deletion read it again when it is open,
 * so the list follows the change. The dates accepted for one boleto are kept and proposed for the
 * next.
 */
#include "cte/management/forms/TFuncoesBoletoCTE.h"

#include <QApplication>
#include <cstdint>
#include <exception>
#include <memory>

#include "app/shell/IAlerta.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"
#include "cte/management/boleto/TBoletoCTe.h"
#include "cte/management/boleto/TRemessaBoletoCTe.h"
#include "cte/management/core/TEmailBoleto.h"
#include "cte/management/core/TFinanceiroCTe.h"
#include "cte/management/forms/TFEnviarBoletoEmail.h"
#include "cte/management/forms/TFListaBoletoCTE.h"
#include "cte/management/forms/TFSelecionarBancoBoleto.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "platform/dataset/Query.h"

namespace cte::gestao::telas {

// Empty at start; GerarBoleto sets both once its dialog is accepted.
std::optional<vx::TDate> TFuncoesBoletoCTE::emissao;
std::optional<vx::TDate> TFuncoesBoletoCTE::vencimento;

namespace {

void Mensagem(const std::string& texto) { (void)app::TShell::Alerta().Alerta(texto, app::TTipoAlerta::TAPressioneESC); }
bool Pergunta(const std::string& texto) { return app::TShell::Alerta().Alerta(texto, app::TTipoAlerta::TASimNao); }
// Written to the error log only: each routine shows its own message once.
void Log(const char* rotina, const std::exception& e) {
  app::TLogErro::GravaLog(TFuncoesModuloCTE::kModulo, "boleto", rotina, e.what(), false, false);
}

// Returned by reference so that QBoleto can replace the query held here.
std::unique_ptr<platform::dataset::Query>& Lista() {
  static std::unique_ptr<platform::dataset::Query> q;
  return q;
}

// The session the list's query was made on: the main connection is one object
// reopened in place, so its address says nothing about the session behind it.
std::uint64_t& SessaoDaLista() {
  // The starting 0 needs no special meaning: QBoleto also tests for a missing query, so the first
  // call creates one whatever the serial is.
  static std::uint64_t sessao = 0;
  return sessao;
}

// A closed or missing list is left alone, since ChamaListaBoleto reads it on opening. With a code
// the cursor is then placed on that boleto; whether it was found is ignored.
void RelerLista(std::optional<int32_t> codboleto = std::nullopt) {
  auto& q = Lista();
  if (!q || !q->Active()) return;
  q->Refresh();
  if (codboleto) (void)q->Locate("codboleto", {platform::db::Value(*codboleto)});
}

// The hook must get the dialog before exec(), which does not return until the dialog is closed.
int Mostrar(QDialog& d) {
  if (TFuncoesModuloCTE::aoCriarJanela) TFuncoesModuloCTE::aoCriarJanela(d);
  return d.exec();
}

}  // namespace

platform::dataset::Query& TFuncoesBoletoCTE::QBoleto() {
  auto& q = Lista();
  platform::db::Connection& c = app::GetConn();
  // A new serial means the connection was reopened, so the query is rebuilt on the present
  // session. The old one is destroyed with it: don't keep a reference from an earlier call.
  if (!q || SessaoDaLista() != c.serial()) {
    q = std::make_unique<platform::dataset::Query>(c);
    q->SetSQL(TBoletoCTe::kSqlListaBoletos);
    SessaoDaLista() = c.serial();
  }
  return *q;
}

bool TFuncoesBoletoCTE::GerarBoleto(int32_t codcte) {
  platform::db::Connection& c = app::GetConn();
  try {
    // Said before anything is asked; the generation reads it again under the CT-e's lock.
    if (TFinanceiroCTe::Cancelado(c, codcte)) {
      Mensagem(TFinanceiroCTe::kBoletoCTeCancelado);
      return false;
    }
    TFSelecionarBancoBoleto dialogo(TBoletoCTe::Bancos(c), TBoletoCTe::ParticipantesDoCTe(c, codcte),
                                    TBoletoCTe::TomadorDoCTe(c, codcte), emissao, vencimento,
                                    QApplication::activeWindow());
    // Left without a bank or by "Cancelar": nothing is generated.
    if (Mostrar(dialogo) != QDialog::Accepted) return false;
    // Kept before the payer is checked, so a refusal there does not lose the dates typed. Gravar
    // accepts only with both dates present, which is why they can be dereferenced below.
    emissao = dialogo.Emissao();
    vencimento = dialogo.Vencimento();
    // The dialog does not check this: the code is 0 when the CT-e offered no party to choose.
    if (dialogo.CodParticipante() <= 0) {
      Mensagem("Informe o Cliente do Boleto!");
      return false;
    }
    TNovoBoletoCTe n;
    n.codbanco = dialogo.CodBanco();
    n.codcte = codcte;
    n.valor = TBoletoCTe::ValorTotalCTe(c, codcte);
    // Computed from the value set just above, as datajuros is from the due date; keep this order.
    n.juros = TBoletoCTe::JurosPorDia(c, n.valor);
    n.emissao = *emissao;
    n.vencimento = *vencimento;
    n.datajuros = TBoletoCTe::DataJuros(c, n.vencimento);
    n.codcliente = TBoletoCTe::ClientePagador(c, dialogo.CodParticipante());
    const int32_t codboleto = TBoletoCTe::GerarBoleto(c, n);
    RelerLista(codboleto);
    // The boleto stands whatever becomes of its receivable: one message says both.
    std::string financeiro;
    if (Pergunta("Deseja Gerar Contas à Receber para o Boleto?")) {
      // A try of its own: in the outer catch this failure would return false for a boleto that
      // already exists.
      try {
        (void)TBoletoCTe::GerarContasReceberBoleto(c, codboleto);
      } catch (const std::exception& e) {
        Log("GerarContasReceberBoleto", e);
        financeiro = std::string("\r\nErro ao Gerar Financeiro: ") + app::TErroBanco::Texto(e);
      }
    }
    Mensagem("Gerado Com Sucesso!" + financeiro);
    // Reports its own failures, so a boleto that could not be printed still returns true.
    ImprimirBoleto(codboleto);
    return true;
  } catch (const std::exception& e) {
    Log("GerarBoleto", e);
    Mensagem(app::TErroBanco::Texto(e));
    return false;
  }
}

void TFuncoesBoletoCTE::ImprimirBoleto(int32_t codboleto) {
  try {
    TBoletoCTe::Imprimir(app::GetConn(), codboleto);
  } catch (const std::exception& e) {
    Mensagem(std::string("Erro : ") + app::TErroBanco::Texto(e));
  }
}

void TFuncoesBoletoCTE::GerarArquivoRemessa(int32_t codcte, std::optional<int32_t> codboleto) {
  // An empty result skips the reread; otherwise the list is read again and placed on the boleto
  // returned.
  if (const auto remetido = TRemessaBoletoCTe::GerarComPerguntas(app::GetConn(), app::TShell::Alerta(), codcte, codboleto))
    RelerLista(remetido);
}

bool TFuncoesBoletoCTE::EnviarEmailBoleto(const std::string& para, const std::string& assunto,
                                          const std::string& anexo, const std::string& mensagem, bool ssl) {
  try {
    TEmailBoleto::Enviar(para, assunto, anexo, mensagem, ssl);
    Mensagem("E-mail enviado com sucesso!");
    return true;
  } catch (const std::exception& e) {
    Mensagem(std::string("Erro : ") + app::TErroBanco::Texto(e));
    return false;
  }
}

void TFuncoesBoletoCTE::EnviarBoletoEmail(int32_t codboleto) {
  try {
    // Read before the dialog is built: if this fails, the message is shown and no window opens.
    const TDadosEmailBoleto dados = TBoletoCTe::DadosEmail(app::GetConn(), codboleto);
    TFEnviarBoletoEmail dialogo(
        dados,
        [codboleto](const std::string& para, const std::string& assunto, const std::string& mensagem) {
          // A file of this send alone, deleted once the mail has gone or failed.
          TPdfTemporarioBoleto pdf;
          // Caught here so that the failure ends this send only and does not pass up through the
          // open dialog.
          try {
            TBoletoCTe::GerarPDF(app::GetConn(), codboleto, pdf.Arquivo());
          } catch (const std::exception& e) {
            // No mail goes without the boleto it is about.
            Mensagem(std::string("Erro : ") + app::TErroBanco::Texto(e));
            return;
          }
          (void)EnviarEmailBoleto(para, assunto, pdf.Arquivo().string(), mensagem, true);
        },
        QApplication::activeWindow());
    (void)Mostrar(dialogo);
  } catch (const std::exception& e) {
    Mensagem(std::string("Erro : ") + app::TErroBanco::Texto(e));
  }
}

void TFuncoesBoletoCTE::ExcluirBoleto(int32_t codboleto) {
  platform::db::Connection& c = app::GetConn();
  try {
    if (!Pergunta("Você deseja confirmar a exclusão do Boleto selecionado?")) return;
    // A boleto with status "R" or with amounts received is refused before the question about its
    // receivable, so nobody answers it for a deletion that cannot go on.
    if (TBoletoCTe::Status(c, codboleto) == "R") {
      Mensagem(TBoletoCTe::kRemetidoNaoExclui);
      return;
    }
    // Said before the receivable is asked about; read again under the boleto's lock.
    if (const auto recebidas = TBoletoCTe::Recebidas(c, codboleto); !recebidas.empty()) {
      Mensagem(TBoletoCTe::MensagemRecebidas(c, codboleto, recebidas));
      return;
    }
    // With linked records && stops before the question, and false is passed on: the user is not
    // offered the deletion of that receivable.
    const bool excluirReceber =
        !TBoletoCTe::TemVinculosReceber(c, codboleto) && Pergunta("Você deseja Excluir o Contas a Receber do Boleto?");
    TBoletoCTe::ExcluirBoleto(c, codboleto, excluirReceber);
    // No code is given, as the boleto to return to has just been deleted.
    RelerLista();
    Mensagem("Apagado com Sucesso!");
  } catch (const std::exception& e) {
    Log("ExcluirBoleto", e);
    Mensagem(app::TErroBanco::Texto(e));
  }
}

void TFuncoesBoletoCTE::ChamaListaBoleto() {
  platform::dataset::Query& q = QBoleto();
  if (!q.Active()) q.Open();
  TFListaBoletoCTE::Acoes acoes;
  // The list passes the boleto first and the CT-e second, while GerarArquivoRemessa takes the CT-e
  // first. Both are int32_t, so a swap would compile unnoticed.
  acoes.remessa = [](int32_t codboleto, int32_t codcte) { GerarArquivoRemessa(codcte, codboleto); };
  acoes.imprimir = [](int32_t codboleto, int32_t) { ImprimirBoleto(codboleto); };
  acoes.email = [](int32_t codboleto, int32_t) { EnviarBoletoEmail(codboleto); };
  acoes.excluir = [](int32_t codboleto, int32_t) { ExcluirBoleto(codboleto); };
  {
    // The inner block destroys the dialog before the query it was given is closed.
    TFListaBoletoCTE lista(q, std::move(acoes), QApplication::activeWindow());
    (void)Mostrar(lista);
  }
  // Read again at the next opening: boletos other stations made meanwhile show.
  q.Close();
}

}  // namespace cte::gestao::telas
