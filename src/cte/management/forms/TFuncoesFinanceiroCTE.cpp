#include "cte/management/forms/TFuncoesFinanceiroCTE.h"

#include <QApplication>
#include <QComboBox>
#include <exception>

#include "app/shell/IAlerta.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"
#include "cte/management/boleto/TCancelamentoFinanceiroCTe.h"
#include "cte/management/core/EvxCTe.h"
#include "cte/management/core/TAlteracaoCTe.h"
#include "cte/management/forms/TFGeraParcelasContasReceber.h"
#include "cte/management/forms/TFSelecionaPagamentoPlanoContas.h"
#include "registers/participante/TFuncoesModuloParticipante.h"

namespace cte::gestao::telas {

std::function<void(QWidget&)> TFuncoesFinanceiroCTE::aoCriarJanela;

namespace {
// The cancellation that runs CTeCancelado is already registered: a failure
// there is shown and logged and goes no further.
void Falha(const char* rotina, const std::exception& e) {
  app::TLogErro::GravaLog("CTE", "cte", rotina, e, true, false);
}

// What the save says when the kept money covers the total.
const char* NadaAGerar(const TDinheiroCTe& lido) {
  return lido.recebido.emParte > 0 ? TFuncoesFinanceiroCTE::kNadaAGerarEmParte : TFuncoesFinanceiroCTE::kNadaAGerar;
}

bool Pergunta(const std::string& texto) { return app::TShell::Alerta().Alerta(texto, app::TTipoAlerta::TASimNao); }

// The open entries an edit replaces, when nothing is recorded in their place:
// removed under the CT-e's locks, the CT-e still as the clerk was asked about.
void RemoverSubstituidos(const TDinheiroCTe& lido, const std::string& substituido) {
  if (!substituido.empty()) (void)TFinanceiroCTe::RemoverSubstituidos(app::GetConn(), lido, substituido);
}

// Each returns what it recorded, for the save's one message; "" when nothing.
// A dialog cancelled keeps the replaced entries as they were.
std::string LancarLivroCaixa(const TDinheiroCTe& lido, const std::string& substituido) {
  // Asked once: a CT-e with its entry keeps it (money received is never
  // removed by an edit), and so does one whose instalments covered it all.
  if (lido.recebido.lancamentos > 0 || !(lido.Restante() > 0)) {
    RemoverSubstituidos(lido, substituido);
    return lido.recebido.lancamentos > 0 ? std::string() : NadaAGerar(lido);
  }
  if (!Pergunta("Deseja Enviar Movimentação para o Livro Caixa?")) {
    RemoverSubstituidos(lido, substituido);
    return {};
  }
  app::TShell::Alerta().Alerta("Informe a Forma de Pagamento e o Plano de Contas", app::TTipoAlerta::TAPressioneESC);
  TFSelecionaPagamentoPlanoContas dialogo(QApplication::activeWindow());
  if (TFuncoesFinanceiroCTE::aoCriarJanela) TFuncoesFinanceiroCTE::aoCriarJanela(dialogo);
  dialogo.exec();
  if (dialogo.cancelado) return {};
  TLancamentoCaixaCTe l;
  l.codcte = lido.codcte;
  l.codcliente = dialogo.tipoPagante == "Destinatário" ? lido.coddestinatario : lido.codremetente;
  l.codplanoconta = dialogo.codplanoconta;
  l.codformapagamento = dialogo.codformapagamento;
  // What instalments already brought in is not entered twice.
  l.valor = lido.Restante();
  l.numerocte = lido.numerocte;
  l.datahoraemissao = vx::TDateTime(lido.dataemissao.value);
  l.lido = lido;
  TFinanceiroCTe::SubstituirPorLivroCaixa(app::GetConn(), l, substituido);
  return "Registro Inserido no Livro Caixa Com Sucesso!";
}

std::string GerarContasReceber(const TDinheiroCTe& lido, const std::string& substituido) {
  if (!(lido.Restante() > 0)) {
    RemoverSubstituidos(lido, substituido);
    return NadaAGerar(lido);
  }
  if (!Pergunta("Deseja Gerar Contas à Receber para o Boleto?")) {
    RemoverSubstituidos(lido, substituido);
    return {};
  }
  TFGeraParcelasContasReceber dialogo(QApplication::activeWindow());
  dialogo.codcliente = lido.coddestinatario;
  dialogo.dataemissao = lido.dataemissao;
  dialogo.documento = std::to_string(lido.numerocte);
  dialogo.codfrete = lido.codcte;
  dialogo.substituir = substituido;
  dialogo.lido = lido;
  // What came in stays: the new instalments cover the rest.
  dialogo.DefinirValor(lido.Restante());
  if (TFuncoesFinanceiroCTE::aoCriarJanela) TFuncoesFinanceiroCTE::aoCriarJanela(dialogo);
  dialogo.exec();
  return dialogo.gerado ? "Contas A Receber Gerado com Sucesso!" : "";
}
}  // namespace

std::string TFuncoesFinanceiroCTE::GerarFinanceiroCTe(int32_t codcte, int32_t, int32_t, double, int32_t,
                                                      vx::TDateTime, const std::string& indicadordepagamento,
                                                      const std::string& substituido) {
  try {
    // Read again as stored, with what was received: the save has let the CT-e go.
    // What stops it is told in the save's one message, never in one of its own.
    const auto lido = TFinanceiroCTe::Ler(app::GetConn(), codcte);
    if (!lido) return TAlteracaoCTe::kNaoExiste;
    if (lido->indicador != indicadordepagamento) return TFinanceiroCTe::MensagemMudou(lido->numerocte);
    if (lido->indicador == TFinanceiroCTe::kPago) return LancarLivroCaixa(*lido, substituido);
    if (lido->indicador == TFinanceiroCTe::kAPagar) return GerarContasReceber(*lido, substituido);
    RemoverSubstituidos(*lido, substituido);
  } catch (const EvxCTe& e) {
    // Refused under the CT-e's locks: the reason says what was kept.
    app::TLogErro::GravaLog("CTE", "cte", "GerarFinanceiroCTe", e.what(), false, false);
    return app::TErroBanco::Texto(e);
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog("CTE", "cte", "GerarFinanceiroCTe", e.what(), false, false);
    return std::string(kNaoGravado) + app::TErroBanco::Texto(e);
  }
  return {};
}

void TFuncoesFinanceiroCTE::CTeCancelado(int32_t codcte) {
  try {
    auto& conexao = app::GetConn();
    const TFinanceiroAbertoCTe abertos = TCancelamentoFinanceiroCTe::Abertos(conexao, codcte);
    if (abertos.NadaACancelar()) {
      if (!abertos.remetidos.empty()) Mensagem(TCancelamentoFinanceiroCTe::Remetidos(abertos.remetidos));
      return;
    }
    if (!Pergunta(TCancelamentoFinanceiroCTe::Pergunta(abertos))) return;
    const auto cancelados = TCancelamentoFinanceiroCTe::Cancelar(conexao, codcte);
    const std::string feito = TCancelamentoFinanceiroCTe::Resultado(cancelados);
    if (!feito.empty()) Mensagem(feito);
  } catch (const std::exception& e) {
    Falha("CTeCancelado", e);
  }
}

std::vector<TOpcaoLista> TFuncoesFinanceiroCTE::PlanosConta() { return TFinanceiroCTe::PlanosConta(app::GetConn()); }

std::vector<TOpcaoLista> TFuncoesFinanceiroCTE::FormasPagamento() {
  return TFinanceiroCTe::FormasPagamento(app::GetConn());
}

int32_t TFuncoesFinanceiroCTE::ClienteDoDestinatario(int32_t codparticipante) {
  auto& conexao = app::GetConn();
  int32_t cliente = TParcelasCTe::ClienteDoParticipante(conexao, codparticipante);
  if (cliente > 0) return cliente;
  const auto [nome, documento] = TParcelasCTe::NomeDocumentoParticipante(conexao, codparticipante);
  // A step of the CT-e's save, whose one message says what was recorded.
  registers::TFuncoesModuloParticipante::TransformaremCliente(codparticipante, nome, documento, false);
  return TParcelasCTe::ClienteDoParticipante(conexao, codparticipante);
}

int32_t TFuncoesFinanceiroCTE::GerarParcelas(const TGeracaoParcelas& geracao, int32_t anterior) {
  return TParcelasCTe::Gerar(app::GetConn(), geracao, anterior);
}

void TFuncoesFinanceiroCTE::PreencherLista(QComboBox& combo, const std::vector<TOpcaoLista>& opcoes) {
  const QVariant escolhida = combo.currentData();
  combo.clear();
  for (const auto& o : opcoes) combo.addItem(QString::fromStdString(o.descricao), o.chave);
  const int i = escolhida.isValid() ? combo.findData(escolhida) : -1;
  combo.setCurrentIndex(i < 0 ? 0 : i);
}

std::string TFuncoesFinanceiroCTE::TextoErro(const std::exception& erro) { return app::TErroBanco::Texto(erro); }

void TFuncoesFinanceiroCTE::Mensagem(const std::string& texto) {
  app::TShell::Alerta().Alerta(texto, app::TTipoAlerta::TAPressioneESC);
}

}  // namespace cte::gestao::telas
