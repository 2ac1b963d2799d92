#include "cte/management/boleto/TRemessaBoletoCTe.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "app/shell/IAlerta.h"
#include "app/shell/TAvisoEspera.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"
#include "app/shell/TUteis.h"
#include "cte/management/boleto/TBoletoCTe.h"
#include "cte/management/core/TEsperaOutraEstacao.h"
#include "platform/boleto/EBoletoException.h"
#include "platform/boleto/TArquivoRemessa.h"
#include "platform/boleto/TRemessaPendente.h"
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

// A company database's name as one folder: as it is, but for what no folder
// name on any disk may hold (separators, control characters, the characters
// FAT and network shares refuse, a dot or space at either end), written as
// %XX with '%' itself, so that two databases never share a folder.
std::string PastaDaBase(const std::string& nome) {
  std::string r;
  for (std::size_t i = 0; i < nome.size(); ++i) {
    const auto ch = static_cast<unsigned char>(nome[i]);
    const bool ponta = (i == 0 || i + 1 == nome.size()) && (ch == '.' || ch == ' ');
    if (ch < 32 || ch == 127 || ponta || std::strchr("/\\:*?\"<>|%", static_cast<char>(ch)) != nullptr) {
      char b[4];
      std::snprintf(b, sizeof b, "%%%02X", ch);
      r += b;
    } else {
      r += static_cast<char>(ch);
    }
  }
  return r;
}

// The error log of the remittance. A log that cannot be written (the disk
// that refused the file is often the log's too) must not hide from the clerk
// what happened to the remittance, so its failure is let go here.
void AnotarRemessa(const std::string& texto) noexcept {
  try {
    app::TLogErro::GravaLog("CTE", "boleto", "GerarArquivoRemessa", texto, false, false);
  } catch (...) {
  }
}

// Digits only, short enough for any transaction or boleto number (a longer
// one would be refused by the server inside the remittance's transaction).
bool SoAlgarismos(const std::string& s) {
  return !s.empty() && s.size() <= 18 &&
         std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// What the server knows of transaction `xid` ("committed", "aborted", "in
// progress"; "" when too old to know or not of this server), never failing
// the caller's transaction (an id beyond the server's is not asked).
std::string SituacaoDaTransacao(db::Connection& c, const std::string& xid) {
  const auto r = c.Execute(
      "select case when :x::xid8 < pg_snapshot_xmax(pg_current_snapshot()) then pg_xact_status(:x::xid8) end",
      {{"x", xid}});
  return r.rowCount() == 0 || r.field(0, 0).IsNull() ? std::string() : r.field(0, 0).AsText();
}

// The outcome of the commit of `xid` whose answer failed: asked on the
// connection while it works, else on a new session; waited for while the
// server still finishes it (a lost session is ended within about a minute;
// past half of one, or with no session to be had, the answer is "" and the
// clerk is told it is not known).
std::string DesfechoDoCommit(db::Connection& c, const std::string& xid) {
  std::unique_ptr<db::Connection> nova;
  std::optional<app::TAvisoEspera> aviso;
  std::string falha;
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    try {
      if (!nova && !c.IsOpen()) nova = std::make_unique<db::Connection>(c.params());
      const std::string situacao = SituacaoDaTransacao(nova ? *nova : c, xid);
      if (situacao != "in progress") return situacao;
    } catch (const std::exception& e) {
      falha = e.what();
      nova.reset();
    }
    if (!aviso) aviso.emplace();
    if (std::chrono::steady_clock::now() >= limite) {
      AnotarRemessa("Desfecho do registro da remessa não conhecido (transação " + xid +
                    "): " + (falha.empty() ? std::string("ainda em curso") : falha));
      return {};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

// The message of a committed remittance whose file could not take its name.
std::string SemNome(const pb::TRemessaPendente::TArquivoPendente& p, const std::string& motivo) {
  return "A remessa foi registrada, mas o arquivo não pôde receber seu nome (" + motivo + "). Ele está em " +
         p.temporario.string() + ". Corrija e gere a remessa deste boleto de novo: o arquivo recebe seu nome sem "
         "gastar outro número.";
}

// What became of the remittances of the account a station left in its folder
// under their temporary names (see the header). The file of `codboleto` named
// now, if any; its file that cannot be named raises, the others' are logged.
std::optional<std::filesystem::path> Retomar(db::Connection& c, const std::filesystem::path& pasta,
                                             const std::string& oid, int32_t codboleto) {
  std::optional<std::filesystem::path> deste;
  for (const auto& p : pb::TRemessaPendente::Pendentes(pasta)) {
    const std::size_t a = p.marca.find('-'), b = p.marca.rfind('-');
    if (a == std::string::npos || a == b) continue;
    const std::string base = p.marca.substr(0, a), xid = p.marca.substr(a + 1, b - a - 1),
                      boleto = p.marca.substr(b + 1);
    // Another database's (the folder is this one's; a copy may have come along).
    if (base != oid || !SoAlgarismos(xid) || !SoAlgarismos(boleto)) continue;
    const bool proprio = boleto == std::to_string(codboleto);
    const std::string situacao = SituacaoDaTransacao(c, xid);
    if (situacao == "committed") {
      try {
        pb::TRemessaPendente::Nomear(p.temporario, p.destino, p.marca);
        if (proprio) deste = p.destino;
      } catch (const std::exception& e) {
        if (proprio) throw pb::EBoletoException(SemNome(p, e.what()));
        AnotarRemessa(SemNome(p, e.what()));
      }
    } else if (situacao == "aborted") {
      std::error_code ec;
      std::filesystem::remove(p.temporario, ec);
    } else if (situacao.empty()) {
      AnotarRemessa("Arquivo de remessa de situação desconhecida, deixado como está: " + p.temporario.string());
    }
  }
  return deste;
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

std::filesystem::path TRemessaBoletoCTe::Pasta(const std::string& base, const TContaRemessa& c) {
  std::string banco = UmaPasta(app::TUteis::Trim(c.nome));
  if (banco.empty()) banco = "Banco " + UmaPasta(app::TUteis::Trim(c.numero));
  const std::string agencia = app::TUteis::Trim(c.agencia), conta = app::TUteis::Trim(c.conta);
  std::string dela = UmaPasta("Agência " + ComDigito(agencia, app::TUteis::Trim(c.digitoagencia)) + " Conta " +
                              ComDigito(conta, app::TUteis::Trim(c.digitoconta)));
  // An account the register left without numbers is told apart by its key.
  if (agencia.empty() && conta.empty()) dela = "Conta " + std::to_string(c.codbanco);
  return app::TShell::PastaDados() / "Boleto" / "Remessa" / PastaDaBase(base) / banco / dela;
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
  const auto base =
      c.ExecuteRaw("select current_database(), oid::text from pg_database where datname = current_database()");
  const auto f = [&banco](int i) { return TextoAparado(banco->field(0, i)); };
  const std::filesystem::path pasta = Pasta(base.field(0, 0).AsText(), {codbanco, f(1), f(2), f(3), f(4), f(5), f(6)});
  const std::string oid = base.field(0, 1).AsText();
  const auto retomado = Retomar(c, pasta, oid, codboleto);

  const auto boleto = espera.Linha(
      "select coalesce(trim(status), 'A'), codbanco from boleto where codboleto = :b for update skip locked",
      "select exists (select 1 from boleto where codboleto = :b)", pBoleto);
  if (!boleto) throw pb::EBoletoException(kBoletoExcluido);
  const std::string status = TextoAparado(boleto->field(0, 0));
  if (status == TBoletoCTe::kStatusCancelado) throw pb::EBoletoException(TBoletoCTe::kBoletoCancelado);
  // Its remittance is recorded and its file has just got its name: not a second number.
  if (retomado && status == "R") return retomado;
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
  // The transaction that records the remittance, named in the temporary file.
  const std::string xid = c.ExecuteRaw("select pg_current_xact_id()::text").field(0, 0).AsText();
  pb::TZORoBoleto b;
  TBoletoCTe::PreencherTitulos(c, codboleto, b);
  const int numbanco = b.Banco.Numero;
  const vx::TDateTime agora(vx::TDayCount::Now());
  const int numero = seq.rowCount() > 0 ? NumeroSequencia(TextoAparado(seq.field(0, 0))) : 1;
  b.NomeArqRemessa = seq.rowCount() > 0 ? pb::TArquivoRemessa::Nome(numbanco, agora, numero)
                                        : pb::TArquivoRemessa::NomePadrao(agora);
  b.LayoutRemessa = numbanco == 1 || numbanco == 104 || numbanco == 756 ? pb::TLayoutRemessa::c240
                                                                         : pb::TLayoutRemessa::c400;
  pb::TRemessaPendente::CriarPasta(pasta);
  b.DirArqRemessa = pasta.string();
  pb::TRemessaPendente arquivo = b.PrepararRemessa(numero, oid + "-" + xid + "-" + std::to_string(codboleto));
  if (!arquivo.NomeLivre()) throw pb::EBoletoException("Arquivo de remessa já existe: " + arquivo.Destino().string());
  const auto marcado = c.Execute(
      "update boleto set status = 'R', datahoraenvioremessa = localtimestamp where codboleto = :b "
      "and coalesce(trim(status), 'A') = :status",
      {{"b", db::Value(codboleto)}, {"status", status}});
  if (marcado.affectedRows() != 1) throw pb::EBoletoException(kBoletoAlterado);
  try {
    tx.Commit();
  } catch (const std::exception&) {
    // The answer may be lost while the server committed: the file is kept
    // unless it is known that nothing was recorded.
    const std::string desfecho = DesfechoDoCommit(c, xid);
    if (desfecho == "aborted") throw;
    if (desfecho != "committed") {
      arquivo.Manter();
      throw pb::EBoletoException(kRegistroIncerto + arquivo.Temporario().string());
    }
  }
  // Recorded: from here the file is the boleto's, named now or by the next remittance.
  arquivo.Manter();
  if (aoRegistrar) aoRegistrar();
  try {
    arquivo.Confirmar();
  } catch (const std::exception& e) {
    throw pb::EBoletoException(SemNome({arquivo.Temporario(), arquivo.Destino(), {}}, e.what()));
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
    // Read as it stands for the question; the remittance reads it again under its lock.
    if (TBoletoCTe::Status(c, *codboleto) == TBoletoCTe::kStatusCancelado) {
      mensagem(TBoletoCTe::kBoletoCancelado);
      return std::nullopt;
    }
    if (!pergunta("Você deseja gerar a remessa?")) return std::nullopt;
    // A remitted boleto (also by another station meanwhile) is asked about
    // once its locks are let go; one whose file waited for its name gets it
    // without the question.
    auto arquivo = Gerar(c, *codboleto, false);
    if (!arquivo) {
      if (!pergunta(kRemessaJaGerada)) return std::nullopt;
      arquivo = Gerar(c, *codboleto, true);
    }
    mensagem("Remessa Gerada em " + arquivo->parent_path().string());
    return codboleto;
  } catch (const std::exception& e) {
    AnotarRemessa(e.what());
    // A database failure in the clerk's words, with what to do; a lost session says no file was kept.
    mensagem(app::TErroBanco::ConexaoPerdida(e) ? std::string(kConexaoPerdida) : "Erro : " + app::TErroBanco::Texto(e));
    return std::nullopt;
  }
}

}  // namespace cte::gestao
