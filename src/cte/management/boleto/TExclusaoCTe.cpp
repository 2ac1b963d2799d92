#include "cte/management/boleto/TExclusaoCTe.h"

#include "cte/management/core/EvxCTe.h"
#include "cte/management/core/TAlteracaoCTe.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace cte::gestao {

namespace db = platform::db;

namespace {
// The sub-records without a cascading key (the others go with the row).
constexpr const char* kSubRegistros[] = {"qtdcargacet", "ctenf", "cteoutrosvalores", "obscte", "infodocanterior"};
// The boletos of the CT-e the bank does not have, as the cancellation counts them.
const std::string kBoletosAbertos =
    std::string("(select codboleto from boleto where codcte = :c and ") + TCancelamentoFinanceiroCTe::kBoletoAberto + ")";
const std::string kParcelaAbertaTexto = TCancelamentoFinanceiroCTe::kParcelaAberta;
}  // namespace

std::string TExclusaoCTe::Pergunta(int32_t numerocte, const TFinanceiroAbertoCTe& abertos) {
  return "O CT-e " + std::to_string(numerocte) + " tem " + TCancelamentoFinanceiroCTe::Partes(abertos) +
         " em aberto. Deseja excluí-" +
         TCancelamentoFinanceiroCTe::Concordancia(abertos, "la", "las", "lo", "los") + " com ele?";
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
                           const std::function<void(db::Connection&)>& auditar) {
  const TAlteracaoCTe alteracao(conexao, codcte, TAlteracaoCTe::TTipo::Exclusao);
  alteracao.Exigir();
  const db::Params p{{"c", db::Value(codcte)}};
  db::Transaction tx(conexao);
  // The row's lock before anything is counted: a generation that read the
  // CT-e before has committed, one after finds it gone.
  if (conexao.Execute("select 1 from cte where codcte = :c for update", p).rowCount() == 0)
    throw EvxCTe(TAlteracaoCTe::kNaoExiste);
  const TFinanceiroAbertoCTe agora = TCancelamentoFinanceiroCTe::Abertos(conexao, codcte);
  if (!agora.remetidos.empty()) throw EvxCTe(MensagemRemetidos(alteracao.NumeroCTe(), agora.remetidos));
  if (agora.parcelas != confirmado.parcelas || agora.boletos != confirmado.boletos) throw EvxCTe(kFinanceiroMudou);
  // The boletos' own receivables first, while their boletos are still there.
  conexao.Execute("delete from contasareceber where codboleto in " + kBoletosAbertos + " and " + kParcelaAbertaTexto, p);
  conexao.Execute("delete from vinculocrboleto where codboleto in " + kBoletosAbertos, p);
  conexao.Execute("delete from boleto where codboleto in " + kBoletosAbertos, p);
  conexao.Execute("delete from contasareceber where codcte = :c and " + kParcelaAbertaTexto, p);
  for (const char* tabela : kSubRegistros)
    conexao.Execute(std::string("delete from ") + tabela + " where codcte = :c", p);
  if (auditar) auditar(conexao);
  conexao.Execute("delete from cte where codcte = :c", p);
  tx.Commit();
}

}  // namespace cte::gestao
