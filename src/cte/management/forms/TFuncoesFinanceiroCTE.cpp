#include "cte/management/forms/TFuncoesFinanceiroCTE.h"

#include <QApplication>
#include <QComboBox>
#include <cmath>
#include <exception>

#include "app/shell/IAlerta.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"
#include "cte/management/boleto/TCancelamentoFinanceiroCTe.h"
#include "cte/management/forms/TFGeraParcelasContasReceber.h"
#include "cte/management/forms/TFSelecionaPagamentoPlanoContas.h"
#include "registers/participante/TFuncoesModuloParticipante.h"

namespace cte::gestao::telas {

std::function<void(QWidget&)> TFuncoesFinanceiroCTE::aoCriarJanela;

namespace {
// The save that runs these routines has already stored the CT-e: a failure
// here is shown and logged and goes no further.
void Falha(const char* rotina, const std::exception& e) {
  app::TLogErro::GravaLog("CTE", "cte", rotina, e, true, false);
}

bool Pergunta(const std::string& texto) { return app::TShell::Alerta().Alerta(texto, app::TTipoAlerta::TASimNao); }

// The entries of the indicator an edit replaces, when the user answers that
// nothing is recorded in their place (one statement, all or nothing).
void RemoverSubstituidos(int32_t codcte, const std::string& substituido) {
  if (!substituido.empty()) (void)TFinanceiroCTe::RemoverPorIndicador(app::GetConn(), codcte, substituido);
}

// Each returns what it recorded, for the save's one message; "" when nothing.
// A dialog cancelled keeps the replaced entries as they were.
std::string LancarLivroCaixa(int32_t codcte, int32_t codremetente, int32_t coddestinatario, double valortotal,
                             int32_t numerocte, vx::TDateTime datahoraemissao, const std::string& substituido) {
  auto& conexao = app::GetConn();
  // Asked once: a CT-e with its entry keeps it, unless this edit replaces it.
  if (substituido != TFinanceiroCTe::kPago && TFinanceiroCTe::TemLivroCaixa(conexao, codcte)) {
    RemoverSubstituidos(codcte, substituido);
    return {};
  }
  if (!Pergunta("Deseja Enviar Movimentação para o Livro Caixa?")) {
    RemoverSubstituidos(codcte, substituido);
    return {};
  }
  app::TShell::Alerta().Alerta("Informe a Forma de Pagamento e o Plano de Contas", app::TTipoAlerta::TAPressioneESC);
  TFSelecionaPagamentoPlanoContas dialogo(QApplication::activeWindow());
  if (TFuncoesFinanceiroCTE::aoCriarJanela) TFuncoesFinanceiroCTE::aoCriarJanela(dialogo);
  dialogo.exec();
  if (dialogo.cancelado) return {};
  TLancamentoCaixaCTe l;
  l.codcte = codcte;
  l.codcliente = dialogo.tipoPagante == "Destinatário" ? coddestinatario : codremetente;
  l.codplanoconta = dialogo.codplanoconta;
  l.codformapagamento = dialogo.codformapagamento;
  l.valor = valortotal;
  l.numerocte = numerocte;
  l.datahoraemissao = datahoraemissao;
  TFinanceiroCTe::SubstituirPorLivroCaixa(conexao, l, substituido);
  return "Registro Inserido no Livro Caixa Com Sucesso!";
}

std::string GerarContasReceber(int32_t codcte, int32_t coddestinatario, double valortotal, int32_t numerocte,
                               vx::TDateTime datahoraemissao, const std::string& substituido) {
  if (!Pergunta("Deseja Gerar Contas à Receber para o Boleto?")) {
    RemoverSubstituidos(codcte, substituido);
    return {};
  }
  TFGeraParcelasContasReceber dialogo(QApplication::activeWindow());
  dialogo.codcliente = coddestinatario;
  dialogo.dataemissao = vx::TDate(std::floor(datahoraemissao.value));
  dialogo.documento = std::to_string(numerocte);
  dialogo.codfrete = codcte;
  dialogo.substituir = substituido;
  dialogo.DefinirValor(valortotal);
  if (TFuncoesFinanceiroCTE::aoCriarJanela) TFuncoesFinanceiroCTE::aoCriarJanela(dialogo);
  dialogo.exec();
  return dialogo.gerado ? "Contas A Receber Gerado com Sucesso!" : "";
}
}  // namespace

std::string TFuncoesFinanceiroCTE::GerarFinanceiroCTe(int32_t codcte, int32_t codremetente, int32_t coddestinatario,
                                                      double valortotal, int32_t numerocte,
                                                      vx::TDateTime datahoraemissao,
                                                      const std::string& indicadordepagamento,
                                                      const std::string& substituido) {
  try {
    if (indicadordepagamento == TFinanceiroCTe::kPago)
      return LancarLivroCaixa(codcte, codremetente, coddestinatario, valortotal, numerocte, datahoraemissao,
                              substituido);
    if (indicadordepagamento == TFinanceiroCTe::kAPagar)
      return GerarContasReceber(codcte, coddestinatario, valortotal, numerocte, datahoraemissao, substituido);
    RemoverSubstituidos(codcte, substituido);
  } catch (const std::exception& e) {
    Falha("GerarFinanceiroCTe", e);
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
