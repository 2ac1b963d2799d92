#include "cte/management/boleto/TExclusaoCTe.h"

#include "cte/management/core/EvxCTe.h"
#include "cte/management/core/TAlteracaoCTe.h"
#include "cte/management/core/TFinanceiroCTe.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/types/NumeroTexto.h"

namespace cte::gestao {

namespace db = platform::db;

namespace {
// The sub-records without a cascading key (the others go with the row).
constexpr const char* kSubRegistros[] = {"qtdcargacet", "ctenf", "cteoutrosvalores", "obscte", "infodocanterior"};
// The boletos of the CT-e the bank does not have, as the cancellation counts them.
const std::string kBoletosAbertos =
    std::string("(select codboleto from boleto where codcte = :c and ") + TCancelamentoFinanceiroCTe::kBoletoAberto + ")";
const std::string kParcelaAbertaTexto = TFinanceiroCTe::kParcelaAberta;
}  // namespace

TCaixaCTe TExclusaoCTe::Caixa(db::Connection& conexao, int32_t codcte) {
  const auto r = conexao.Execute("select count(*), coalesce(sum(valor), 0) from livrocaixa where codfrete = :c",
                                 {{"c", db::Value(codcte)}});
  return {r.field(0, 0).AsInt64(), r.field(0, 1).AsDouble()};
}

std::vector<TParcelaRecebidaCTe> TExclusaoCTe::Recebidas(db::Connection& conexao, int32_t codcte) {
  // Its own instalments, and the receivables of its boletos, their own or
  // linked to them by other programs.
  return TFinanceiroCTe::ParcelasRecebidas(
      conexao,
      "codcte = :c or codboleto in (select codboleto from boleto where codcte = :c) or codcontasareceber in "
      "(select v.codcontasareceber from vinculocrboleto v join boleto b on b.codboleto = v.codboleto "
      "where b.codcte = :c)",
      {{"c", db::Value(codcte)}});
}

std::string TExclusaoCTe::MensagemRecebidas(int32_t numerocte, const std::vector<TParcelaRecebidaCTe>& recebidas) {
  return TFinanceiroCTe::MensagemRecebidas(recebidas, "o CT-e " + std::to_string(numerocte) + " não pode ser excluído.");
}

std::string TExclusaoCTe::Pergunta(int32_t numerocte, const TFinanceiroAbertoCTe& abertos, const TCaixaCTe& caixa) {
  std::string partes;
  if (!abertos.NadaACancelar()) partes = TCancelamentoFinanceiroCTe::Partes(abertos) + " em aberto";
  if (caixa.lancamentos > 0)
    partes += (partes.empty() ? "" : " e ") + std::to_string(caixa.lancamentos) +
              (caixa.lancamentos == 1 ? " lançamento de " : " lançamentos de ") + vx::NumeroTexto::Moeda(caixa.valor) +
              " no Livro Caixa";
  // An entry agrees as a boleto does (masculine, one thing alone singular).
  TFinanceiroAbertoCTe concordancia = abertos;
  concordancia.boletos += caixa.lancamentos;
  return "O CT-e " + std::to_string(numerocte) + " tem " + partes + ". Deseja excluí-" +
         TCancelamentoFinanceiroCTe::Concordancia(concordancia, "la", "las", "lo", "los") + " com ele?";
}

std::string TExclusaoCTe::MensagemRemetidos(int32_t numerocte, const std::vector<TBoletoRemetidoCTe>& remetidos) {
  std::string r;
  for (const auto& b : remetidos) {
    if (!r.empty()) r += "\r\n";
    r += TCancelamentoFinanceiroCTe::Nome(b) + " já enviado em remessa: o CT-e " + std::to_string(numerocte) +
         " não pode ser excluído.";
  }
  return r;
}

void TExclusaoCTe::Excluir(db::Connection& conexao, int32_t codcte, const TFinanceiroAbertoCTe& confirmado,
                           const std::function<void(db::Connection&)>& auditar, const TCaixaCTe& caixa) {
  const TAlteracaoCTe alteracao(conexao, codcte, TAlteracaoCTe::TTipo::Exclusao);
  alteracao.Exigir();
  const db::Params p{{"c", db::Value(codcte)}};
  db::Transaction tx(conexao);
  // The row's lock before anything is counted: a generation that read the
  // CT-e before has committed, one after finds it gone.
  if (!TFinanceiroCTe::TravarLinha(conexao, codcte, true)) throw EvxCTe(TAlteracaoCTe::kNaoExiste);
  TCancelamentoFinanceiroCTe::TravarBoletos(conexao, codcte);
  const TFinanceiroAbertoCTe agora = TCancelamentoFinanceiroCTe::Abertos(conexao, codcte);
  if (!agora.remetidos.empty()) throw EvxCTe(MensagemRemetidos(alteracao.NumeroCTe(), agora.remetidos));
  const auto recebidas = Recebidas(conexao, codcte);
  if (!recebidas.empty()) throw EvxCTe(MensagemRecebidas(alteracao.NumeroCTe(), recebidas));
  if (agora.parcelas != confirmado.parcelas || agora.boletos != confirmado.boletos || Caixa(conexao, codcte) != caixa)
    throw EvxCTe(kFinanceiroMudou);
  // The boletos' own receivables first, while their boletos are still there.
  conexao.Execute("delete from contasareceber where codboleto in " + kBoletosAbertos + " and " + kParcelaAbertaTexto, p);
  conexao.Execute("delete from vinculocrboleto where codboleto in " + kBoletosAbertos, p);
  conexao.Execute("delete from boleto where codboleto in " + kBoletosAbertos, p);
  conexao.Execute("delete from contasareceber where codcte = :c and " + kParcelaAbertaTexto, p);
  conexao.Execute("delete from livrocaixa where codfrete = :c", p);
  for (const char* tabela : kSubRegistros)
    conexao.Execute(std::string("delete from ") + tabela + " where codcte = :c", p);
  if (auditar) auditar(conexao);
  conexao.Execute("delete from cte where codcte = :c", p);
  tx.Commit();
}

}  // namespace cte::gestao
