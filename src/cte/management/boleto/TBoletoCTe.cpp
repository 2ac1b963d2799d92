/*
 * Creates a CT-e's boletos, ties them to receivables, prints them and deletes them, all over the
 * caller's connection. GerarBoleto needs a client code, which ClientePagador finds or creates from
 * a participant; GerarContasReceberBoleto then adds the receivable in a transaction of its own.
 * Printing and PDF read the stored row back through PreencherTitulos into one component kept for
 * the life of the process, whose title list is emptied around each use. Work that changes an
 * existing boleto first locks its row and reads the status under that lock, so the status cannot
 * change before the commit.
 */
#include "cte/management/boleto/TBoletoCTe.h"

#include <algorithm>
#include <cmath>

#include "app/shell/TShell.h"
#include "app/shell/TUteis.h"
#include "cte/management/core/ConversoesCTe.h"
#include "cte/management/core/TEsperaOutraEstacao.h"
#include "cte/management/core/TFinanceiroCTe.h"
#include "cte/management/core/TomadorCTe.h"
#include "platform/boleto/EBoletoException.h"
#include "platform/boleto/TArquivoRemessa.h"
#include "platform/boleto/TRegrasBanco.h"
#include "platform/boleto/TZORoBoleto.h"
#include "platform/boleto/TZORoBoletoFC.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace cte::gestao {

namespace db = platform::db;
namespace pb = platform::boleto;

// Imprimir hands the filled component to this replaceable function, so a caller can put something
// else in place of the real printing. GerarPDF does not pass through it.
std::function<void(pb::TZORoBoleto&, pb::TZORoBoletoFC&)> TBoletoCTe::imprimir =
    [](pb::TZORoBoleto& b, pb::TZORoBoletoFC& fc) { fc.Imprimir(b); };

namespace {

// The boleto holds a pointer to the printer beside it, so the pair must stay where it was built
// and is handed out by reference. With fc declared first, it is built before the boleto and
// destroyed after it.
struct Componente {
  pb::TZORoBoletoFC fc;
  pb::TZORoBoleto boleto;
  Componente() { boleto.ZORoBoletoFC = &fc; }
};
// Built at the first call and the same object ever after. Values one boleto leaves in it last
// until the next fill overwrites them, so a field that PreencherTitulos sets only sometimes would
// carry over, and two uses must not overlap.
Componente& ZORoBoleto() {
  static Componente c;
  return c;
}

// The component's titles emptied however the use ends.
struct Esvaziar {
  ~Esvaziar() { ZORoBoleto().boleto.ListaDeBoletos.clear(); }
};

// These readers turn NULL into an empty text, 0 or a default date. PreencherTitulos relies on that
// when the client or the city of a boleto is missing from its left joins.
std::string Texto(const db::Field& f) { return f.IsNull() ? std::string() : f.AsText(); }
double Numero(const db::Field& f) { return f.IsNull() ? 0.0 : f.AsDouble(); }
vx::TDate Data(const db::Field& f) { return f.IsNull() ? vx::TDate() : f.AsDate(); }
std::string SemAcentos(const db::Field& f) { return app::TUteis::RemoveAcentos(Texto(f)); }
// The value counts days, so the sum crosses month ends by itself: 30/01 plus 3 is 02/02.
vx::TDate Mais(vx::TDate d, int dias) { return vx::TDate(d.value + dias); }
// Rounds to whole cents: 0.6667 becomes 66.67, then 67, then 0.67.
double Centavos(double v) { return std::round(v * 100.0) / 100.0; }
// An absent date and a zero date are both stored as NULL.
db::Value DataOuNulo(const std::optional<vx::TDate>& d) { return d && !d->IsZero() ? db::Value(*d) : db::Value(); }

// Filled on the left with "0" to 10 characters; a longer text keeps its first 10.
std::string NumeroDocumento(const std::string& s) {
  // "1234" becomes "0000001234", while "123456789012" becomes "1234567890" and loses its last two
  // digits.
  if (s.size() >= 10) return s.substr(0, 10);
  return std::string(10 - s.size(), '0') + s;
}

// Trimmed, filled on the right with "0" to two characters, cut to two.
std::string Instrucao(const std::string& s) {
  // "5" becomes "50", an empty text "00" and "123" becomes "12", so the result has exactly two
  // characters.
  std::string t = app::TUteis::Trim(s);
  if (t.size() < 2) t += std::string(2 - t.size(), '0');
  return t.substr(0, 2);
}

// The whole trimmed text must be the number: "001" gives 1, but "12a" is refused because the
// reading stops at position 2 of 3. An empty or too large text makes stoi throw, and that ends in
// the same message, which names the field.
int NumeroInteiro(const std::string& texto, const char* campo) {
  const std::string t = app::TUteis::Trim(texto);
  try {
    std::size_t fim = 0;
    const int n = std::stoi(t, &fim);
    if (fim == t.size()) return n;
  } catch (const std::exception&) {
  }
  throw pb::EBoletoException(std::string(campo) + " inválido: \"" + t + "\"");
}

// The columns are read by position in GerarBoleto, JurosPorDia and DataJuros, so a new one belongs
// at the end of the list. Where several rows exist, the one with the lowest code counts.
constexpr const char* kSqlConfiguracao =
    "select codconfiguracao, coalesce(boleto_alterarnumeroboleto, false), coalesce(boleto_juros, 0), "
    "coalesce(boleto_desconto, 0), coalesce(boleto_multa, 0), boleto_mensagem, boleto_localpagto, boleto_especie, "
    "boleto_moeda, coalesce(boleto_jurosaposvenc, false), coalesce(boletoporcjuros, 0), "
    "coalesce(banco_diasprotetosaposvencimento, 0), coalesce(boleto_diasmultaaposvencimento, 0), "
    "coalesce(boletoporcmultames, 0) from configuracao order by codconfiguracao limit 1";

// Only a bank whose boleto and remittance the component can write gets a
// boleto: one stored for any other bank could never be printed or remitted,
// and would use up its numbers. Raises the component's "sem leiaute" message.
void ExigirLeiaute(int numbanco) {
  // Just the number and the collection kind are filled in, and an unknown number becomes
  // cobNenhum. The rules object is thrown away, since the call matters only for the exception it
  // may raise.
  pb::TBanco banco;
  banco.Numero = numbanco;
  banco.TipoCobranca = pb::TipoCobrancaPorNumero(numbanco).value_or(pb::TTipoCobranca::cobNenhum);
  (void)pb::TRegrasBanco::Para(banco);
}

// Inside the caller's transaction, the boleto's row under the lock a
// remittance, a deletion or a cancellation takes, another station's waited
// for with the notice; its status (blank as "A"), or nothing once deleted.
std::optional<std::string> StatusTravado(db::Connection& c, int32_t codboleto) {
  // The lock lasts until the transaction ends, so without one the status read here could change at
  // once. SKIP LOCKED returns no row both when another station holds the boleto and when it is
  // gone; the second query tells these two cases apart.
  TEsperaOutraEstacao espera(c, "o boleto");
  const auto r = espera.Linha(
      "select coalesce(trim(status), 'A') from boleto where codboleto = :b for update skip locked",
      "select exists (select 1 from boleto where codboleto = :b)", {{"b", db::Value(codboleto)}});
  if (!r) return std::nullopt;
  return r->field(0, 0).AsText();
}

// Raises when the table is empty, so callers can read row 0 without a check.
db::Result Configuracao(db::Connection& c) {
  db::Result r = c.ExecuteRaw(kSqlConfiguracao);
  if (r.rowCount() == 0) throw pb::EBoletoException("Configuração do boleto não encontrada");
  return r;
}

}  // namespace

// A bank whose bloqueado is NULL counts as not blocked and is listed.
std::vector<TItemBoletoCTe> TBoletoCTe::Bancos(db::Connection& c) {
  const auto r = c.ExecuteRaw(
      "select codbanco, coalesce(nomebanco, '') from banco where not coalesce(bloqueado, false) order by codbanco");
  std::vector<TItemBoletoCTe> v;
  for (int i = 0; i < r.rowCount(); ++i) v.push_back({r.field(i, 0).AsInt32(), r.field(i, 1).AsText()});
  return v;
}

// Filters participants by the CT-e's five roles instead of joining once per role, so a company
// that is both sender and payer appears once. The collation sorts accented names in Portuguese
// order, and the code settles equal names.
std::vector<TItemBoletoCTe> TBoletoCTe::ParticipantesDoCTe(db::Connection& c, int32_t codcte) {
  const auto r = c.Execute(
      "select p.codparticipante, coalesce(p.razaossocialnome, '') from participante p join cte t on t.codcte = :c "
      "where p.codparticipante in (t.codtomador, t.codremetente, t.codexpeditor, t.codrecebedor, "
      "t.coddestinatario) order by p.razaossocialnome collate \"pt-BR-x-icu\", p.codparticipante",
      {{"c", db::Value(codcte)}});
  std::vector<TItemBoletoCTe> v;
  for (int i = 0; i < r.rowCount(); ++i) v.push_back({r.field(i, 0).AsInt32(), r.field(i, 1).AsText()});
  return v;
}

// Gives 0 both for a CT-e that does not exist and for one whose payer is NULL.
int32_t TBoletoCTe::TomadorDoCTe(db::Connection& c, int32_t codcte) {
  const auto r = c.Execute(std::string("select ") + kSqlCodTomador + " from cte c where c.codcte = :c",
                           {{"c", db::Value(codcte)}});
  return r.rowCount() == 0 || r.field(0, 0).IsNull() ? 0 : r.field(0, 0).AsInt32();
}

// A missing CT-e raises, while an existing one without a total gives 0, so a caller can take 0 as
// a real answer.
double TBoletoCTe::ValorTotalCTe(db::Connection& c, int32_t codcte) {
  const auto r = c.Execute("select coalesce(valortotal, 0) from cte where codcte = :c", {{"c", db::Value(codcte)}});
  if (r.rowCount() == 0) throw pb::EBoletoException("CT-e não encontrado: " + std::to_string(codcte));
  return r.field(0, 0).AsDouble();
}

// The left join keeps a boleto without a client, which then has an empty e-mail. Company name and
// telephone come from the issuer with the lowest code and are empty when there is none.
TDadosEmailBoleto TBoletoCTe::DadosEmail(db::Connection& c, int32_t codboleto) {
  const auto r = c.Execute(
      "select coalesce(b.numero, ''), coalesce(cl.email, ''), coalesce((select e.nomefantasia from emitente e "
      "order by e.codemitente limit 1), ''), coalesce((select e.telefone from emitente e order by e.codemitente "
      "limit 1), '') from boleto b left join cliente cl on cl.codcliente = b.codcliente where b.codboleto = :b",
      {{"b", db::Value(codboleto)}});
  if (r.rowCount() == 0) throw pb::EBoletoException("Boleto não encontrado: " + std::to_string(codboleto));
  return {r.field(0, 0).AsText(), r.field(0, 1).AsText(), r.field(0, 2).AsText(), r.field(0, 3).AsText()};
}

// Looks for a client with the participant's document, comparing letters and digits alone, so
// "12.345.678/0001-00" matches "12345678000100". Only a participant without a document is sought
// by its exact name. Among duplicates the lowest code wins; with no match the participant is
// copied into a new client.
int32_t TBoletoCTe::ClientePagador(db::Connection& c, int32_t codparticipante) {
  const auto p = c.Execute("select razaossocialnome, cnpjcpf from participante where codparticipante = :p",
                           {{"p", db::Value(codparticipante)}});
  if (p.rowCount() == 0) throw pb::EBoletoException("Participante não encontrado: " + std::to_string(codparticipante));
  const std::string documento = SomenteLetrasNumerosMaiusculas(Texto(p.field(0, 1)));
  const auto achado =
      documento.empty()
          ? c.Execute("select codcliente from cliente where razaosocialnome = :nome order by codcliente limit 1",
                      {{"nome", Texto(p.field(0, 0))}})
          : c.Execute("select codcliente from cliente where regexp_replace(upper(coalesce(cnpjcpf, '')), "
                      "'[^A-Z0-9]', '', 'g') = :doc order by codcliente limit 1",
                      {{"doc", documento}});
  if (achado.rowCount() > 0) return achado.field(0, 0).AsInt32();
  // Copied once, linked to the participant: the link's unique key makes a
  // second station that copies it at the same moment take the first one's row.
  const db::Params doParticipante{{"p", db::Value(codparticipante)}};
  // The conflict clause repeats the condition of the partial unique index on codparticipantecte,
  // which PostgreSQL needs in order to pick that index. On a conflict nothing is inserted and no
  // code comes back.
  const auto novo = c.Execute(
      "insert into cliente (codcidade, razaosocialnome, nomefantasia, contato, cep, logradouro, numero, "
      "complemento, bairro, telefone, celular, inscricaoestadualrg, inscricaomunicipal, cnpjcpf, email, "
      "datacadastro, codparticipantecte) select p.codcidade, p.razaossocialnome, p.nomefantasia, p.contato, p.cep, "
      "p.logradouro, p.numero, p.complemento, p.bairro, p.telefone1, p.telefone2, p.inscricaoestadualrg, "
      "p.inscricaomuunicipal, p.cnpjcpf, p.email, current_date, p.codparticipante from participante p "
      "where p.codparticipante = :p on conflict (codparticipantecte) where codparticipantecte is not null "
      "do nothing returning codcliente",
      doParticipante);
  if (novo.rowCount() > 0) return novo.field(0, 0).AsInt32();
  // No code from the insert means that the link already existed or that the participant vanished
  // after the first query. This look-up separates the two: a row is the client to use, no row is
  // an error.
  const auto dele = c.Execute(
      "select codcliente from cliente where codparticipantecte = :p order by codcliente limit 1",
                              doParticipante);
  if (dele.rowCount() == 0) throw pb::EBoletoException("Participante não encontrado: " + std::to_string(codparticipante));
  return dele.field(0, 0).AsInt32();
}

// Daily interest from the monthly percentage, over a month of 30 days: 1000.00 at 2% is 20.00 a
// month and 0.67 a day. It gives 0 when the settings hold a fixed interest amount, since that
// amount takes precedence, or no percentage.
double TBoletoCTe::JurosPorDia(db::Connection& c, double valor) {
  const auto cfg = Configuracao(c);
  const double porMes = Numero(cfg.field(0, 13));
  const double jurosValor = Numero(cfg.field(0, 2));
  if (porMes > 0 && !(jurosValor > 0)) return Centavos(valor * (porMes / 100.0) / 30.0);
  return 0;
}

// With the settings' switch on, interest starts the day after the due date, as in GerarBoleto;
// otherwise there is no date at all.
std::optional<vx::TDate> TBoletoCTe::DataJuros(db::Connection& c, vx::TDate vencimento) {
  if (Configuracao(c).field(0, 9).AsBool()) return Mais(vencimento, 1);
  return std::nullopt;
}

// Both counters and the new row are committed together, so a number is used up only with its
// boleto. A due date equal to the issue date is accepted.
int32_t TBoletoCTe::GerarBoleto(db::Connection& c, const TNovoBoletoCTe& n) {
  if (n.vencimento < n.emissao) throw pb::EBoletoException(kVencimentoAntesDaEmissao);
  db::Transaction tx(c);
  // Everything that can refuse the boleto comes before the first counter moves.
  if (TFinanceiroCTe::TravarECancelado(c, n.codcte)) throw pb::EBoletoException(TFinanceiroCTe::kBoletoCTeCancelado);
  // Read without a lock, just for the layout check and for the name shown in the waiting notice.
  // The bank can still be deleted before the lock below is taken, which is why its absence is
  // tested again there.
  const auto banco =
      c.Execute("select numbanco, nomebanco from banco where codbanco = :b", {{"b", db::Value(n.codbanco)}});
  if (banco.rowCount() == 0) throw pb::EBoletoException("Banco não encontrado: " + std::to_string(n.codbanco));
  ExigirLeiaute(NumeroInteiro(Texto(banco.field(0, 0)), "Número do banco"));
  // The bank's row before its counter: a remittance of the account holds it
  // while it writes its file, and the clerk is told while it is waited for.
  TEsperaOutraEstacao espera(c, "o banco " + Texto(banco.field(0, 1)));
  if (!espera.Linha("select 1 from banco where codbanco = :b for update skip locked",
                    "select exists (select 1 from banco where codbanco = :b)", {{"b", db::Value(n.codbanco)}}))
    throw pb::EBoletoException("Banco não encontrado: " + std::to_string(n.codbanco));
  const auto cfg = Configuracao(c);
  const int32_t codconfiguracao = cfg.field(0, 0).AsInt32();
  const bool numeroPeloCTe = cfg.field(0, 1).AsBool();

  std::string numero;
  if (numeroPeloCTe) {
    // The number follows the CT-e, so two boletos of CT-e 1234 both carry "0000001234", and the
    // sequence in the settings does not move.
    numero = std::to_string(n.codcte);
  } else {
    // Raising and reading the counter in one statement keeps the settings row locked until the
    // commit, so two stations cannot draw the same number. A NULL counter starts at 1.
    numero = c.Execute("update configuracao set boleto_sequencianumero = coalesce(boleto_sequencianumero, 0) + 1 "
                       "where codconfiguracao = :c returning boleto_sequencianumero",
                       {{"c", db::Value(codconfiguracao)}})
                 .field(0, 0)
                 .AsText();
  }
  // Each bank has its own counter, and its row is already locked above. The value stored is the
  // one after the increment, 1 for a NULL counter.
  const auto nosso = c.Execute("update banco set nossonumero = coalesce(nossonumero, 0) + 1 where codbanco = :b "
                               "returning nossonumero",
                               {{"b", db::Value(n.codbanco)}});
  if (nosso.rowCount() == 0) throw pb::EBoletoException("Banco não encontrado: " + std::to_string(n.codbanco));

  // The settings' charges, then the caller's where it gives one.
  const double jurosValor = Numero(cfg.field(0, 2));
  const double porcJuros = Numero(cfg.field(0, 10));
  const double multaPadrao = Numero(cfg.field(0, 4));
  double juros = jurosValor;
  double multa = multaPadrao;
  double desconto = Numero(cfg.field(0, 3));
  std::optional<vx::TDate> datajuros, datamulta, dataprotesto;
  // A fixed interest amount wins over the percentage; without one, 1% of 1000.00 gives 10.00. With
  // the switch off, the fixed amount is still stored, but no start date is derived.
  if (cfg.field(0, 9).AsBool()) {
    if (jurosValor > 0) juros = jurosValor;
    else if (porcJuros > 0) juros = Centavos(n.valor * porcJuros / 100.0);
    datajuros = Mais(n.vencimento, 1);
  }
  const int diasProtesto = static_cast<int>(Numero(cfg.field(0, 11)));
  // Only 3, 4 or 5 days set a protest date: 5 days after 10/05 is 15/05, while 2 or 6 leave it
  // empty unless the caller brings one.
  if (diasProtesto >= 3 && diasProtesto <= 5) dataprotesto = Mais(n.vencimento, diasProtesto);
  const int diasMulta = static_cast<int>(Numero(cfg.field(0, 12)));
  // The settings give a fine date only when both their days and their fine are above zero.
  if (diasMulta > 0 && multaPadrao > 0) datamulta = Mais(n.vencimento, diasMulta);

  // For amounts, zero or less means "not given", so a caller cannot switch off a charge of the
  // settings by passing 0. A date replaces the derived one whenever it is present, and a zero date
  // therefore ends up as NULL.
  if (n.juros > 0) juros = n.juros;
  if (n.datajuros) datajuros = n.datajuros;
  if (n.multa > 0) multa = n.multa;
  if (n.datamulta) datamulta = n.datamulta;
  if (n.desconto > 0) desconto = n.desconto;
  if (n.dataprotesto) dataprotesto = n.dataprotesto;

  // Message, document kind and currency are copied from the settings into the row, and
  // PreencherTitulos reads these three back from there. Later changes to the settings do not reach
  // boletos already stored.
  const auto r = c.Execute(
      "insert into boleto (codbanco, codcliente, numero, codcte, nossonumero, dataemissao, datavenc, valor, "
      "valorquitato, dataprocessamento, juros, desconto, multa, mensagem, localpgto, especie, moeda, "
      "datamultajuros, dataprotesto, datamulta, datadesconto, databaixar, datahoracriacao) values (:banco, "
      ":cliente, :numero, :cte, :nosso, :emissao, :venc, :valor, 0, current_date, :juros, :desconto, :multa, "
      ":mensagem, :local, :especie, :moeda, :datajuros, :dataprotesto, :datamulta, :datadesconto, :databaixar, "
      "localtimestamp) returning codboleto",
      {{"banco", db::Value(n.codbanco)},
       {"cliente", db::Value(n.codcliente)},
       {"numero", NumeroDocumento(numero)},
       {"cte", db::Value(n.codcte)},
       {"nosso", db::Value(nosso.field(0, 0).AsInt32())},
       {"emissao", db::Value(n.emissao)},
       {"venc", db::Value(n.vencimento)},
       {"valor", db::Value(n.valor)},
       {"juros", db::Value(juros)},
       {"desconto", db::Value(desconto)},
       {"multa", db::Value(multa)},
       {"mensagem", cfg.field(0, 5).AsValue()},
       {"local", cfg.field(0, 6).AsValue()},
       {"especie", cfg.field(0, 7).AsValue()},
       {"moeda", cfg.field(0, 8).AsValue()},
       {"datajuros", DataOuNulo(datajuros)},
       {"dataprotesto", DataOuNulo(dataprotesto)},
       {"datamulta", DataOuNulo(datamulta)},
       {"datadesconto", DataOuNulo(n.datadesconto)},
       {"databaixar", DataOuNulo(n.databaixar)}});
  const int32_t codboleto = r.field(0, 0).AsInt32();
  tx.Commit();
  return codboleto;
}

// Adds one receivable for the boleto and returns its code. It is refused when the boleto has been
// deleted or cancelled by the time its lock is obtained.
int32_t TBoletoCTe::GerarContasReceberBoleto(db::Connection& c, int32_t codboleto) {
  const db::Params p{{"b", db::Value(codboleto)}};
  db::Transaction tx(c);
  // The boleto's row first: a deletion or cancellation waits, or has happened.
  const auto status = StatusTravado(c, codboleto);
  if (!status) throw pb::EBoletoException(kExcluidoSemReceber);
  if (*status == kStatusCancelado) throw pb::EBoletoException(kBoletoCancelado);
  // Client, dates and value are taken from the boleto's own row, so the two agree. Boleto 57 gives
  // the document "Boleto 57/1", instalment 1.
  const auto r = c.Execute(
      "insert into contasareceber (codboleto, documento, codcliente, dataemissao, datavencimento, parcela, valor, "
      "valortotal, situacao) select b.codboleto, 'Boleto ' || b.codboleto || '/1', b.codcliente, b.dataemissao, "
      "b.datavenc, '1', b.valor, 0, '0' from boleto b where b.codboleto = :b returning codcontasareceber",
      p);
  if (r.rowCount() == 0) throw pb::EBoletoException(kExcluidoSemReceber);
  const int32_t cod = r.field(0, 0).AsInt32();
  // The link is kept on both sides. If this update does not touch exactly one row, the exception
  // skips the commit, so the receivable is not left without its boleto.
  if (c.Execute("update boleto set codcontasareceber = :cr where codboleto = :b",
                {{"cr", db::Value(cod)}, {"b", db::Value(codboleto)}})
          .affectedRows() != 1)
    throw pb::EBoletoException(kExcluidoSemReceber);
  tx.Commit();
  return cod;
}

// Loads one stored boleto into the component and appends it as a title. The list is not emptied
// here, so a caller that wants this title alone clears it first. With a null fc, only the logo
// folder is skipped.
void TBoletoCTe::PreencherTitulos(db::Connection& c, int32_t codboleto, pb::TZORoBoleto& b, pb::TZORoBoletoFC* fc) {
  const auto r = c.Execute(
      "select b.datavenc, b.dataemissao, b.numero, b.especie, b.moeda, b.dataprocessamento, b.nossonumero, b.valor, "
      "cl.razaosocialnome, cl.cnpjcpf, cl.logradouro, cl.numero, cl.bairro, ci.nomecidade, ci.uf, cl.cep, "
      "cl.complemento, cl.email, cl.telefone, b.valorquitato, b.dataquitacao, b.juros, b.datamultajuros, b.desconto, "
      "b.datadesconto, b.dataprotesto, b.multa, b.datamulta, b.databaixar, b.tipoocorrencia, b.mensagem, "
      "bc.numbanco, bc.digbanco, bc.agencia, bc.digagencia, bc.numconta, bc.digconta, bc.cedenteconvenio, "
      "bc.variacaomodalidade, coalesce(bc.layout, 0), coalesce(bc.layoutlote, 0), bc.carteira, b.status "
      "from boleto b join banco bc on bc.codbanco = b.codbanco left join cliente cl on cl.codcliente = b.codcliente "
      "left join cidade ci on ci.codcidade = cl.codcidade where b.codboleto = :b",
      {{"b", db::Value(codboleto)}});
  if (r.rowCount() == 0) throw pb::EBoletoException("Boleto não encontrado: " + std::to_string(codboleto));
  // The numbers passed to f are positions in the select above, from 0 for the due date to 42 for
  // the status, so a column inserted in the middle shifts all that follow.
  const auto f = [&r](int i) -> db::Field { return r.field(0, i); };

  if (app::TUteis::Trim(Texto(f(42))) == kStatusCancelado) throw pb::EBoletoException(kBoletoCancelado);
  // The bank. The component outlives each use: a number it does not know
  // must not print or remit under the kind of the bank used before.
  const int numbanco = NumeroInteiro(Texto(f(31)), "Número do banco");
  b.Banco.TipoCobranca = pb::TipoCobrancaPorNumero(numbanco).value_or(pb::TTipoCobranca::cobNenhum);
  b.Banco.Numero = numbanco;
  b.Banco.Digito = NumeroInteiro(Texto(f(32)), "Dígito do banco");
  // NULL and negative layout versions both become 0.
  b.Banco.LayoutVersaoArquivo = std::max(0, f(39).AsInt32());
  b.Banco.LayoutVersaoLote = std::max(0, f(40).AsInt32());
  b.Cedente.Agencia = app::TUteis::Trim(Texto(f(33)));
  b.Cedente.AgenciaDigito = app::TUteis::Trim(Texto(f(34)));
  b.Cedente.Conta = app::TUteis::Trim(Texto(f(35)));
  b.Cedente.ContaDigito = app::TUteis::Trim(Texto(f(36)));
  b.Cedente.Convenio = app::TUteis::Trim(Texto(f(37)));
  b.Cedente.Modalidade = app::TUteis::Trim(Texto(f(38)));

  // The assignor and the folders.
  const auto cfg = c.ExecuteRaw(
      "select boleto_caminhologotipo, boleto_caminhoremessa, boleto_caminhoretorno, boleto_localpagto, "
      "boleto_instrucao1, boleto_instrucao2, boleto_cedentenome, boleto_cedentecodigocedente, "
      "boleto_cedentecnpjcpf, boleto_cedentelogradouro, boleto_cedentecomplemento, boleto_cedentebairro, "
      "boleto_cedentecidade, boleto_cedentecep, boleto_cedenteuf, (select e.numero from emitente e order by "
      "e.codemitente limit 1) from configuracao order by codconfiguracao limit 1");
  if (cfg.rowCount() == 0) throw pb::EBoletoException("Configuração do boleto não encontrada");
  const auto g = [&cfg](int i) -> db::Field { return cfg.field(0, i); };
  // The file name is made from the current moment at each fill, even when the boleto is only
  // printed.
  b.NomeArqRemessa = pb::TArquivoRemessa::NomePadrao(vx::TDateTime(vx::TDayCount::Now()));
  b.DirArqRemessa = Texto(g(1));
  b.DirArqRetorno = Texto(g(2));
  if (fc != nullptr) fc->DirLogo = Texto(g(0));
  b.Cedente.Nome = SemAcentos(g(6));
  b.Cedente.CodigoCedente = Texto(g(7));
  b.Cedente.CNPJCPF = Texto(g(8));
  b.Cedente.Logradouro = SemAcentos(g(9));
  b.Cedente.Complemento = SemAcentos(g(10));
  b.Cedente.Bairro = SemAcentos(g(11));
  b.Cedente.Cidade = SemAcentos(g(12));
  b.Cedente.CEP = Texto(g(13));
  b.Cedente.UF = Texto(g(14));
  // Comes from the issuer with the lowest code, not from the settings row, and is empty when there
  // is no issuer.
  b.Cedente.NumeroRes = Texto(g(15));
  // Replaces the modality read from the bank's row for this kind of bank, so it has to come after
  // that assignment.
  if (b.Banco.TipoCobranca == pb::TTipoCobranca::cobBancoob) b.Cedente.Modalidade = "01";

  // The title joins the list only after the checks on status, bank and settings, so a refused
  // boleto leaves no half-filled title behind.
  pb::TTitulo& t = b.CriarTituloNaLista();
  t.Vencimento = Data(f(0));
  t.DataDocumento = Data(f(1));
  t.NumeroDocumento = Texto(f(2));
  // An empty kind or currency keeps the value the new title starts with.
  if (!Texto(f(3)).empty()) t.EspecieDoc = Texto(f(3));
  if (!Texto(f(4)).empty()) t.EspecieMod = Texto(f(4));
  t.DataProcessamento = Data(f(5));
  t.Carteira = app::TUteis::Trim(Texto(f(41)));
  t.NossoNumero = Texto(f(6));
  t.ValorDocumento = Numero(f(7));
  t.Sacado.NomeSacado = SemAcentos(f(8));
  t.Sacado.CNPJCPF = SomenteLetrasNumerosMaiusculas(Texto(f(9)));
  t.Sacado.Logradouro = SemAcentos(f(10));
  t.Sacado.Numero = Texto(f(11));
  t.Sacado.Bairro = SemAcentos(f(12));
  t.Sacado.Cidade = SemAcentos(f(13));
  t.Sacado.UF = Texto(f(14));
  // Keeps the digits alone: "12345-678" becomes "12345678".
  std::string cep;
  for (char ch : Texto(f(15)))
    if (ch >= '0' && ch <= '9') cep += ch;
  t.Sacado.CEP = cep;
  t.Sacado.Complemento = SemAcentos(f(16));
  t.Sacado.Email = Texto(f(17));
  t.Sacado.Fone = Texto(f(18));
  t.ValorAbatimento = Numero(f(19));
  t.DataAbatimento = Data(f(20));
  t.ValorMoraJuros = Numero(f(21));
  t.DataMoraJuros = Data(f(22));
  t.ValorDesconto = Numero(f(23));
  t.DataDesconto = Data(f(24));
  t.DataProtesto = Data(f(25));
  t.PercentualMulta = Numero(f(26));
  t.DataMulta = Data(f(27));
  t.DataBaixa = Data(f(28));
  // Three kinds of bank have a fixed payment text, and the others use the one in the settings. The
  // text saved in the boleto's own row is not read here.
  switch (b.Banco.TipoCobranca) {
    case pb::TTipoCobranca::cobBancoDoBrasil:
      t.LocalPagamento = "Pagável em qualquer banco até o vencimento. Após, atualize o boleto no site www.bb.com.br.";
      break;
    case pb::TTipoCobranca::cobCaixaEconomica:
      t.LocalPagamento = "Preferencialmente nas casas lotéricas até o valor limite.";
      break;
    case pb::TTipoCobranca::cobBancoob:
      t.LocalPagamento = "Pagável Preferencialmente no Sicoob.";
      break;
    default:
      t.LocalPagamento = Texto(g(3));
  }
  // An empty or unknown occurrence code leaves the title's starting occurrence in place.
  if (const auto oc = pb::TipoOcorrenciaPorCodigo(Texto(f(29)))) t.OcorrenciaOriginal = *oc;
  t.Instrucao1 = Instrucao(Texto(g(4)));
  t.Instrucao2 = Instrucao(Texto(g(5)));
  if (!Texto(f(30)).empty()) t.Mensagem.push_back(Texto(f(30)));
}

// Chooses one boleto of the CT-e: those neither remitted nor cancelled come first, then remitted,
// then cancelled. With 5 and 7 remitted and 9 and 12 still open, the answer is 9; without the open
// ones it is 7, the newest remitted. A cancelled boleto can come back when there is nothing else,
// and PreencherTitulos refuses it.
std::optional<int32_t> TBoletoCTe::BoletoParaRemessa(db::Connection& c, int32_t codcte) {
  const auto r = c.Execute(
      "select codboleto from boleto where codcte = :c order by case trim(coalesce(status, 'A')) when 'R' then 1 "
      "when 'C' then 2 else 0 end, case when coalesce(status, 'A') = 'R' then -codboleto else codboleto end limit 1",
      {{"c", db::Value(codcte)}});
  if (r.rowCount() == 0) return std::nullopt;
  return r.field(0, 0).AsInt32();
}

// An empty text means that the boleto does not exist, since a NULL status reads as "A". No lock is
// taken, so code about to change the boleto uses StatusTravado instead.
std::string TBoletoCTe::Status(db::Connection& c, int32_t codboleto) {
  const auto r = c.Execute("select coalesce(status, 'A') from boleto where codboleto = :b", {{"b", db::Value(codboleto)}});
  return r.rowCount() == 0 ? std::string() : app::TUteis::Trim(r.field(0, 0).AsText());
}

void TBoletoCTe::Imprimir(db::Connection& c, int32_t codboleto) {
  Componente& z = ZORoBoleto();
  // Declared before the fill so that the list is emptied even when PreencherTitulos or the
  // printing throws.
  const Esvaziar esvaziar;
  z.boleto.ListaDeBoletos.clear();
  PreencherTitulos(c, codboleto, z.boleto, &z.fc);
  z.fc.PastaPDF = (app::TShell::PastaDados() / "Boleto").string();
  imprimir(z.boleto, z.fc);
}

// Fills the component as Imprimir does, then writes straight to the given file instead of using
// the PDF folder.
void TBoletoCTe::GerarPDF(db::Connection& c, int32_t codboleto, const std::filesystem::path& arquivo) {
  Componente& z = ZORoBoleto();
  const Esvaziar esvaziar;
  z.boleto.ListaDeBoletos.clear();
  PreencherTitulos(c, codboleto, z.boleto, &z.fc);
  z.fc.GerarPDF(z.boleto, arquivo.string());
}

// Tells whether the boleto is linked to receivables through vinculocrboleto; ExcluirBoleto spares
// the receivables of such a boleto.
bool TBoletoCTe::TemVinculosReceber(db::Connection& c, int32_t codboleto) {
  return c.Execute("select exists (select 1 from vinculocrboleto where codboleto = :b)", {{"b", db::Value(codboleto)}})
      .field(0, 0)
      .AsBool();
}

// Covers both ways a receivable belongs to a boleto: created from it, with its code in the row, or
// linked to it through vinculocrboleto.
std::vector<TParcelaRecebidaCTe> TBoletoCTe::Recebidas(db::Connection& c, int32_t codboleto) {
  return TFinanceiroCTe::ParcelasRecebidas(
      c, "codboleto = :b or codcontasareceber in (select codcontasareceber from vinculocrboleto where codboleto = :b)",
      {{"b", db::Value(codboleto)}});
}

// If the boleto's row is already gone, its internal code stands in for the number.
std::string TBoletoCTe::MensagemRecebidas(db::Connection& c, int32_t codboleto,
                                          const std::vector<TParcelaRecebidaCTe>& recebidas) {
  const auto r = c.Execute("select coalesce(trim(numero), '') from boleto where codboleto = :b",
                           {{"b", db::Value(codboleto)}});
  const std::string numero = r.rowCount() == 0 ? std::to_string(codboleto) : r.field(0, 0).AsText();
  return TFinanceiroCTe::MensagemRecebidas(recebidas, "o boleto nº " + numero + " não pode ser excluído.");
}

// Deletes a boleto with its links and, on request, the receivable made from it. One that is
// already gone counts as done and raises nothing.
void TBoletoCTe::ExcluirBoleto(db::Connection& c, int32_t codboleto, bool excluirReceber) {
  const db::Params p{{"b", db::Value(codboleto)}};
  db::Transaction tx(c);
  // The lock a remittance takes: one in course finishes first, and its "R" refuses the deletion.
  const auto status = StatusTravado(c, codboleto);
  if (!status) return;
  if (*status == "R") throw pb::EBoletoException(kRemetidoNaoExclui);
  // Money that came in through the boleto keeps it, whatever was answered.
  if (const auto recebidas = Recebidas(c, codboleto); !recebidas.empty())
    throw pb::EBoletoException(MensagemRecebidas(c, codboleto, recebidas));
  // The search for received instalments reads vinculocrboleto, so it has to run before the links
  // are deleted below.
  c.Execute("delete from boleto where codboleto = :b", p);
  const auto vinculos = c.Execute("delete from vinculocrboleto where codboleto = :b", p);
  // The count of deleted links decides: a boleto that had links loses only those, and its
  // receivables stay even if the caller asked for their removal. Without links, the receivable
  // created from the boleto goes too, except instalments already received.
  if (vinculos.affectedRows() == 0 && excluirReceber)
    c.Execute(std::string("delete from contasareceber where codboleto = :b and not (") +
                  TFinanceiroCTe::kParcelaRecebida + ")",
              p);
  tx.Commit();
}

}  // namespace cte::gestao
