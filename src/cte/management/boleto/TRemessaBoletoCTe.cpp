#include "cte/management/boleto/TRemessaBoletoCTe.h"

#include "app/shell/IAlerta.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"
#include "app/shell/TUteis.h"
#include "cte/management/boleto/TBoletoCTe.h"
#include "cte/management/core/TEsperaOutraEstacao.h"
#include "platform/boleto/EBoletoException.h"
#include "platform/boleto/TArquivoRemessa.h"
#include "platform/boleto/TZORoBoleto.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

namespace cte::gestao {

namespace db = platform::db;
namespace pb = platform::boleto;

namespace {

// The first key of the session lock of an account's remittance ("RemB"); the
// second is the account's key.
constexpr int32_t kClasseRemessa = 0x52656D42;

std::string TextoAparado(const db::Field& f) { return f.IsNull() ? std::string() : app::TUteis::Trim(f.AsText()); }

// One folder's name from a register's text: no separator, no control character.
std::string UmaPasta(std::string nome) {
  for (char& ch : nome)
    if (ch == '/' || ch == '\\' || static_cast<unsigned char>(ch) < 32) ch = '_';
  return nome == "." || nome == ".." ? std::string() : nome;
}

std::string ComDigito(const std::string& numero, const std::string& digito) {
  return digito.empty() ? numero : numero + "-" + digito;
}

int NumeroSequencia(const std::string& texto) {
  try {
    std::size_t fim = 0;
    const int n = std::stoi(texto, &fim);
    if (fim == texto.size()) return n;
  } catch (const std::exception&) {
  }
  throw pb::EBoletoException("Sequência da remessa inválida: \"" + texto + "\"");
}

}  // namespace

std::filesystem::path TRemessaBoletoCTe::Pasta(const TContaRemessa& c) {
  std::string banco = UmaPasta(app::TUteis::Trim(c.nome));
  if (banco.empty()) banco = "Banco " + UmaPasta(app::TUteis::Trim(c.numero));
  const std::string agencia = app::TUteis::Trim(c.agencia), conta = app::TUteis::Trim(c.conta);
  std::string dela = UmaPasta("Agência " + ComDigito(agencia, app::TUteis::Trim(c.digitoagencia)) + " Conta " +
                              ComDigito(conta, app::TUteis::Trim(c.digitoconta)));
  // An account the register left without numbers is told apart by its key.
  if (agencia.empty() && conta.empty()) dela = "Conta " + std::to_string(c.codbanco);
  return app::TShell::PastaDados() / "Boleto" / "Remessa" / banco / dela;
}

std::optional<std::filesystem::path> TRemessaBoletoCTe::Gerar(db::Connection& c, int32_t codboleto, bool novamente) {
  const db::Params pBoleto{{"b", db::Value(codboleto)}};
  const auto qual = c.Execute(
      "select bc.codbanco, coalesce(bc.nomebanco, '') from boleto b join banco bc on bc.codbanco = b.codbanco "
      "where b.codboleto = :b",
      pBoleto);
  if (qual.rowCount() == 0) throw pb::EBoletoException(kBoletoExcluido);
  const int32_t codbanco = qual.field(0, 0).AsInt32();
  const db::Params pBanco{{"c", db::Value(codbanco)}};

  TEsperaOutraEstacao espera(c, "o banco " + TextoAparado(qual.field(0, 1)) + " e seus boletos");
  // Held across the commit until the file has its name: the name found free
  // below stays free for it.
  espera.Sessao(kClasseRemessa, codbanco);
  db::Transaction tx(c);
  const auto banco = espera.Linha(
      "select codbanco, nomebanco, numbanco, agencia, digagencia, numconta, digconta from banco "
      "where codbanco = :c for update skip locked",
      "select exists (select 1 from banco where codbanco = :c)", pBanco);
  if (!banco) throw pb::EBoletoException("Banco não encontrado: " + std::to_string(codbanco));
  const auto boleto = espera.Linha(
      "select coalesce(trim(status), 'A'), codbanco from boleto where codboleto = :b for update skip locked",
      "select exists (select 1 from boleto where codboleto = :b)", pBoleto);
  if (!boleto) throw pb::EBoletoException(kBoletoExcluido);
  const std::string status = TextoAparado(boleto->field(0, 0));
  if (status == TBoletoCTe::kStatusCancelado) throw pb::EBoletoException(TBoletoCTe::kBoletoCancelado);
  if (status != "A" && !novamente) return std::nullopt;
  if (boleto->field(0, 1).AsInt32() != codbanco) throw pb::EBoletoException(kBoletoAlterado);

  // A sequence that is not a number (stored before the bank register refused
  // one) is said in the clerk's words, before the statement that counts on it.
  const auto atual = c.Execute("select trim(coalesce(seqremessa, '')) from banco where codbanco = :c", pBanco);
  if (const std::string s = atual.field(0, 0).AsText(); s.find_first_not_of("0123456789") != std::string::npos)
    throw pb::EBoletoException("Sequência Remessa do banco " + TextoAparado(qual.field(0, 1)) + " não é um número (\"" +
                               s + "\"): corrija-a no cadastro do banco. Nenhum arquivo foi gravado.");
  // An empty sequence stays empty and numbers the file 1.
  const auto seq = c.Execute(
      "update banco set seqremessa = (trim(seqremessa)::bigint + 1)::text where codbanco = :c "
      "and trim(coalesce(seqremessa, '')) <> '' returning seqremessa",
      pBanco);
  pb::TZORoBoleto b;
  TBoletoCTe::PreencherTitulos(c, codboleto, b);
  const int numbanco = b.Banco.Numero;
  const vx::TDateTime agora(vx::TDayCount::Now());
  const int numero = seq.rowCount() > 0 ? NumeroSequencia(TextoAparado(seq.field(0, 0))) : 1;
  b.NomeArqRemessa = seq.rowCount() > 0 ? pb::TArquivoRemessa::Nome(numbanco, agora, numero)
                                        : pb::TArquivoRemessa::NomePadrao(agora);
  b.LayoutRemessa = numbanco == 1 || numbanco == 104 || numbanco == 756 ? pb::TLayoutRemessa::c240
                                                                         : pb::TLayoutRemessa::c400;
  const auto f = [&banco](int i) { return TextoAparado(banco->field(0, i)); };
  const std::filesystem::path pasta = Pasta({codbanco, f(1), f(2), f(3), f(4), f(5), f(6)});
  std::filesystem::create_directories(pasta);
  b.DirArqRemessa = pasta.string();
  pb::TRemessaPendente arquivo = b.PrepararRemessa(numero);
  if (!arquivo.NomeLivre()) throw pb::EBoletoException("Arquivo de remessa já existe: " + arquivo.Destino().string());
  const auto marcado = c.Execute(
      "update boleto set status = 'R', datahoraenvioremessa = localtimestamp where codboleto = :b "
      "and coalesce(trim(status), 'A') = :status",
      {{"b", db::Value(codboleto)}, {"status", status}});
  if (marcado.affectedRows() != 1) throw pb::EBoletoException(kBoletoAlterado);
  tx.Commit();
  try {
    arquivo.Confirmar();
  } catch (const std::exception& e) {
    throw pb::EBoletoException(std::string("A remessa foi registrada, mas o arquivo não pôde ser gravado (") +
                               e.what() + "). Gere a remessa novamente.");
  }
  return arquivo.Destino();
}

std::optional<int32_t> TRemessaBoletoCTe::GerarComPerguntas(db::Connection& c, app::IAlerta& alerta, int32_t codcte,
                                                            std::optional<int32_t> codboleto) {
  const auto mensagem = [&alerta](const std::string& t) { (void)alerta.Alerta(t, app::TTipoAlerta::TAPressioneESC); };
  const auto pergunta = [&alerta](const std::string& t) { return alerta.Alerta(t, app::TTipoAlerta::TASimNao); };
  try {
    if (!codboleto) codboleto = TBoletoCTe::BoletoParaRemessa(c, codcte);
    if (!codboleto) {
      mensagem("Não Foi Gerado Boleto Para a CTE Selecionada!");
      return std::nullopt;
    }
    // Read as it stands for the questions; the remittance reads it again under its lock.
    const std::string status = TBoletoCTe::Status(c, *codboleto);
    if (status == TBoletoCTe::kStatusCancelado) {
      mensagem(TBoletoCTe::kBoletoCancelado);
      return std::nullopt;
    }
    if (!pergunta("Você deseja gerar a remessa?")) return std::nullopt;
    bool novamente = false;
    if (status == "R") {
      if (!pergunta(kRemessaJaGerada)) return std::nullopt;
      novamente = true;
    }
    auto arquivo = Gerar(c, *codboleto, novamente);
    // Another station remitted it meanwhile.
    if (!arquivo) {
      if (!pergunta(kRemessaJaGerada)) return std::nullopt;
      arquivo = Gerar(c, *codboleto, true);
    }
    mensagem("Remessa Gerada em " + arquivo->parent_path().string());
    return codboleto;
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog("CTE", "boleto", "GerarArquivoRemessa", e.what(), false, false);
    // A database failure in the clerk's words, with what to do; a lost session says no file was kept.
    mensagem(app::TErroBanco::ConexaoPerdida(e) ? std::string(kConexaoPerdida) : "Erro : " + app::TErroBanco::Texto(e));
    return std::nullopt;
  }
}

}  // namespace cte::gestao
