// The registers the CT-e reads, as the schema update leaves them: the tables
// with their columns, types, defaults and key sequences, the municipalities an
// empty city register is filled with (once), and the controllers that read
// participants, series and vehicles over real rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "DbTestSuite.h"
#include "ShellTestSupport.h"
#include "app/shell/TAtualizacaoBanco.h"
#include "framework/controllers/TConexaoDAO.h"
#include "framework/controllers/TController_MdfeVeiculo.h"
#include "framework/controllers/TController_ModeloSerie.h"
#include "framework/controllers/TController_Participante.h"
#include "framework/dao/TvxPoolQuery.h"

namespace {

using app::TAtualizacaoBanco;

class EsquemaCadastros : public testsupport::DbTestSuite {
 protected:
  void SetUp() override {
    DbTestSuite::SetUp();
    if (conn().ExecuteRaw("select to_regclass('configuracao') is null").field(0, 0).AsBool()) {
      TAtualizacaoBanco atualizacao;
      const auto r = atualizacao.AtualizaBanco(database().params(), programa.alerta);
      ASSERT_TRUE(r.concluido) << r.erro;
      ASSERT_EQ(r.comandosComFalha, 0) << programa.LerLog();
    }
  }
  void TearDown() override {
    vx::TConexaoDAO::Define(nullptr);
    vx::TvxPoolQuery::DescartarConexao(conn());
    DbTestSuite::TearDown();
  }
  // "column type(size) default" of every column, in table order.
  std::vector<std::string> Colunas(const std::string& tabela) {
    const auto r = conn().Execute(
        "select column_name::text || ' ' || data_type::text || "
        "coalesce('(' || character_maximum_length || ')', '') || ' ' || coalesce(column_default::text, '-') "
        "from information_schema.columns where table_schema = 'public' and table_name = :t order by ordinal_position",
        {{"t", tabela}});
    std::vector<std::string> c;
    for (int i = 0; i < r.rowCount(); ++i) c.push_back(r.field(i, 0).AsText());
    return c;
  }
  std::int64_t Contagem(const std::string& sql) { return conn().ExecuteRaw(sql).field(0, 0).AsInt64(); }
  testsupport::ProgramaTemporario programa{"esquemacadastros"};
};

TEST_F(EsquemaCadastros, TablesAsTheRegistersUseThem) {
  const std::vector<std::string> modeloserie{
      "codmodeloserie integer nextval('modeloserie_codmodeloserie_seq'::regclass)",
      "modelo character(2) -",
      "serie character(3) -",
      "numeroinicionf integer 0",
      "subserie character(2) ' '::bpchar",
      "notamanual boolean false"};
  EXPECT_EQ(Colunas("modeloserie"), modeloserie);
  const std::vector<std::string> participante{
      "codparticipante integer nextval('participante_codparticipante_seq'::regclass)",
      "codcidade integer -",
      "razaossocialnome character varying(60) -",
      "nomefantasia character varying(60) -",
      "contato character varying(60) -",
      "cep character varying(9) -",
      "logradouro character varying(255) -",
      "numero character varying(60) -",
      "complemento character varying(60) -",
      "bairro character varying(60) -",
      "telefone1 character varying(14) -",
      "telefone2 character varying(14) -",
      "telefone3 character varying(14) -",
      "cnpjcpf character varying(18) -",
      "inscricaoestadualrg character varying -",
      "inscricaomuunicipal character varying(10) -",
      "email character varying(60) -",
      "datacadastro date ('now'::text)::date"};
  EXPECT_EQ(Colunas("participante"), participante);
  const std::vector<std::string> veiculo{
      "codveiculomdfe integer nextval('veiculomdfe_codveiculomdfe_seq'::regclass)",
      "rntrcveiculo character varying(9) -",
      "codagentamentodoporto character varying(16) -",
      "tipocarroceria character varying(15) -",
      "placa character varying(8) -",
      "tarakg integer -",
      "renanvan character varying(30) -",
      "ufplaca character varying(2) -",
      "tiporodado character varying(15) -",
      "capacidadekg integer -",
      "capacidadem3 integer -",
      "emitenteproprietario character varying(10) -",
      "tipoproprietario character varying(20) -",
      "rntrcproprietario character varying(9) -",
      "uf character varying(2) -",
      "cpfcnpj character varying -",
      "nome character varying(80) -",
      "ie character varying -",
      "tipoveiculo character varying(10) -",
      "taf character varying(12) ''::character varying",
      "nroregestadual character varying(25) ''::character varying",
      "tipotransportador character varying(1) -"};
  EXPECT_EQ(Colunas("veiculomdfe"), veiculo);
  const std::vector<std::string> cidade{
      "codcidade integer nextval('cidade_codcidade_seq'::regclass)",
      "nomecidade character varying(41) -",
      "uf character(2) -",
      "codigomunicipio integer -",
      "exterior boolean false",
      "regiao character varying(50) -",
      "created_at timestamp without time zone now()",
      "updated_at timestamp without time zone -"};
  EXPECT_EQ(Colunas("cidade"), cidade);
  // The key sequences carry the names the registers' routines derive from table and key.
  for (const auto& [tabela, chave] : {std::pair{"modeloserie", "codmodeloserie"},
                                      std::pair{"participante", "codparticipante"},
                                      std::pair{"veiculomdfe", "codveiculomdfe"}, std::pair{"cidade", "codcidade"}}) {
    EXPECT_EQ(conn().Execute("select pg_get_serial_sequence(:t, :c)", {{"t", tabela}, {"c", chave}}).field(0, 0).AsText(),
              std::string("public.") + tabela + "_" + chave + "_seq");
  }
  EXPECT_EQ(Contagem("select count(*) from modeloserie"), 0) << "no series are seeded";
  EXPECT_EQ(Contagem("select count(*) from regimetributario where nomeregime in "
                     "('Simples', 'Lucro Presumido', 'Lucro Real')"),
            3);
}

// The remaining registers and the two finance tables they write first: every
// column is there, and the ones a new row relies on carry their defaults.
TEST_F(EsquemaCadastros, RemainingRegistersAndFinanceTables) {
  struct Tabela {
    const char* nome;
    std::size_t colunas;
    std::vector<std::string> esperadas;  // "column type default" of some columns
  };
  const Tabela tabelas[] = {
      {"cfop", 82,
       {"codigo integer 0", "nomecfop character varying(80) -", "am integer 0", "rj integer 0", "rn integer -",
        "to_2 integer -", "ex integer -", "naoalteraestoque boolean false", "gerafinanceiro boolean true",
        "tipopreco character varying(1) 'V'::character varying",
        "tipocfop character varying(10) 'Tributado'::character varying", "referenciado boolean -",
        "aliquotadiferenciadapis double precision -", "codreceitapagamentopis character varying(11) -",
        "finalidade character varying 'Venda'::character varying",
        "cstpiscofinssaida character varying(2) ''::character varying", "csticmssped character varying(3) -",
        "cstpiscofinstrocar character varying(2) ''::character varying",
        "apuracaoregimeespecial_estornodebitodireto boolean false", "transferencia boolean false",
        "eh_venda boolean false", "eh_compra boolean false", "eh_gerencial boolean false",
        "eh_entrada boolean false", "eh_saida boolean false"}},
      {"planoconta", 26,
       {"descicao character varying(41) -", "tipo character(1) -", "datacadastro date ('now'::text)::date",
        "ind_cta character varying -", "contarelacionada text -", "influenciarelatoriofechamento boolean true",
        "planoanual boolean false", "abrirgavetaaolancarnolivrocaixa boolean true"}},
      {"centrocusto", 3,
       {"codcentrocusto integer nextval('centrocusto_codcentrocusto_seq'::regclass)",
        "descricao character varying(45) -", "datacadastro date ('now'::text)::date"}},
      {"banco", 39,
       {"nomebanco character varying(80) -", "digbanco character(2) -", "numconta character varying -",
        "digconta character(1) -", "boleto_clientesecret character varying(255) -",
        "boleto_keyuser character varying(255) -", "boleto_chavepix character varying(2000) -",
        "tamanhonossonumero integer 8", "bloqueado boolean false", "utilizarqrcodepixboleto boolean false"}},
      {"contabanco", 8,
       {"codconta integer nextval('contabanco_codconta_seq'::regclass)", "numeroconta character varying(10) -",
        "saldinicial double precision -", "saldatual double precision -", "datacadastro date -"}},
      {"cliente", 18,
       {"codcliente integer nextval('cliente_codcliente_seq'::regclass)", "razaosocialnome character varying(60) -",
        "telefone character varying(14) -", "celular character varying(14) -",
        "inscricaomunicipal character varying(10) -", "cnpjcpf character varying(18) -",
        "datacadastro date ('now'::text)::date", "codparticipantecte integer -"}},
      {"livrocaixa", 10,
       {"codlivrocaixa integer nextval('livrocaixa_codlivrocaixa_seq'::regclass)", "codplanoconta integer -",
        "valor double precision -", "tipoambos character varying(1) -", "codfrete integer -",
        "datalancamento date -", "tipo character varying(1) -"}},
      {"formapagamento", 2,
       {"codformapagamento integer nextval('formapagamento_codformapagamento_seq'::regclass)",
        "descricao character varying(60) -"}},
      {"contasareceber", 18,
       {"codcontasareceber integer nextval('contasareceber_codcontasareceber_seq'::regclass)",
        "valor double precision 0", "valorresto double precision 0", "situacao character varying(1) '0'::character varying",
        "codgeracaoparcela integer -", "codcte integer -", "codboleto integer -"}},
      {"boleto", 29,
       {"codboleto integer nextval('boleto_codboleto_seq'::regclass)", "numero character varying(10) -",
        "valor double precision 0", "juros double precision 0", "multa double precision 0",
        "nossonumero integer 0", "status character(1) 'A'::bpchar",
        "tipoocorrencia character varying(100) '01'::character varying", "datahoraenvioremessa timestamp without time zone -",
        "codcte integer -"}},
      {"vinculocrboleto", 4,
       {"codvinculocrboleto integer nextval('vinculocrboleto_codvinculocrboleto_seq'::regclass)",
        "codcontasareceber integer -", "codboleto integer -", "valor double precision -"}},
  };
  for (const auto& t : tabelas) {
    const auto colunas = Colunas(t.nome);
    EXPECT_EQ(colunas.size(), t.colunas) << t.nome;
    for (const auto& e : t.esperadas)
      EXPECT_NE(std::find(colunas.begin(), colunas.end(), e), colunas.end()) << t.nome << ": " << e;
    EXPECT_EQ(Contagem(std::string("select count(*) from ") + t.nome), 0) << t.nome << " is not seeded";
  }
  for (const auto& [tabela, chave] : {std::pair{"cfop", "codcfop"}, std::pair{"planoconta", "codplanoconta"},
                                      std::pair{"banco", "codbanco"}}) {
    EXPECT_EQ(conn().Execute("select pg_get_serial_sequence(:t, :c)", {{"t", tabela}, {"c", chave}}).field(0, 0).AsText(),
              std::string("public.") + tabela + "_" + chave + "_seq");
  }
  // The longest owner type now fits.
  conn().ExecuteRaw("insert into veiculomdfe (placa, tipoproprietario) values ('TAC0A00', 'TAC Independente')");
  EXPECT_EQ(Contagem("select count(*) from veiculomdfe where tipoproprietario = 'TAC Independente'"), 1);
}

TEST_F(EsquemaCadastros, EmptyCityRegisterIsFilledOnceWithTheMunicipalities) {
  EXPECT_EQ(Contagem("select count(*) from cidade"), 5570);
  EXPECT_EQ(Contagem("select count(distinct uf) from cidade"), 27);
  EXPECT_EQ(Contagem("select count(distinct codigomunicipio) from cidade"), 5570);
  EXPECT_EQ(Contagem("select count(*) from cidade where codigomunicipio not between 1000000 and 9999999 "
                     "or nomecidade is null or nomecidade = '' or exterior or regiao is null"),
            0);
  struct Caso {
    const char *nome, *uf;
    std::int64_t codigo;
    const char* regiao;
  };
  for (const Caso& c : {Caso{"São Paulo", "SP", 3550308, "Sudeste"}, Caso{"Brasília", "DF", 5300108, "Centro-Oeste"},
                        Caso{"Alta Floresta D'Oeste", "RO", 1100015, "Norte"},
                        Caso{"Vila Bela da Santíssima Trindade", "MT", 5105507, "Centro-Oeste"},
                        Caso{"Porto Alegre", "RS", 4314902, "Sul"}, Caso{"Recife", "PE", 2611606, "Nordeste"}}) {
    const auto r = conn().Execute("select uf, codigomunicipio, regiao from cidade where nomecidade = :n and uf = :u",
                                  {{"n", c.nome}, {"u", c.uf}});
    ASSERT_EQ(r.rowCount(), 1) << c.nome;
    EXPECT_EQ(r.field(0, 1).AsInt64(), c.codigo) << c.nome;
    EXPECT_EQ(r.field(0, 2).AsText(), c.regiao) << c.nome;
  }
  // The keys follow the codes, from 1.
  EXPECT_EQ(Contagem("select codigomunicipio from cidade where codcidade = 1"), 1100015);

  // The same script run again (an update resumed after an interruption) adds nothing.
  conn().ExecuteRaw("update configuracao set versaobanco = '2'");
  TAtualizacaoBanco atualizacao;
  const auto r = atualizacao.AtualizaBanco(database().params(), programa.alerta);
  EXPECT_TRUE(r.concluido) << r.erro;
  EXPECT_EQ(r.scriptsExecutados, static_cast<int>(app::ScriptsEsquema().size()) - 3);
  EXPECT_EQ(Contagem("select count(*) from cidade"), 5570);
  EXPECT_EQ(TAtualizacaoBanco::VersaoAtual(conn()), static_cast<int>(app::ScriptsEsquema().size()) - 1);
}

TEST_F(EsquemaCadastros, CitiesAlreadyRegisteredAreLeftAlone) {
  testsupport::TestDatabase outra("fxcidades");
  const auto& todos = app::ScriptsEsquema();
  const std::vector<std::string_view> ate2(todos.begin(), todos.begin() + 3);
  TAtualizacaoBanco antigo(ate2);
  ASSERT_TRUE(antigo.AtualizaBanco(outra.params(), programa.alerta).concluido);
  auto c = outra.Connect();
  c->ExecuteRaw("insert into cidade (nomecidade, uf, codigomunicipio) values ('Cidade do Cliente', 'PR', 4106902)");
  TAtualizacaoBanco atual;
  const auto r = atual.AtualizaBanco(outra.params(), programa.alerta);
  ASSERT_TRUE(r.concluido) << r.erro;
  EXPECT_EQ(r.comandosComFalha, 0) << programa.LerLog();
  EXPECT_EQ(c->ExecuteRaw("select count(*) from cidade").field(0, 0).AsInt64(), 1);
  EXPECT_EQ(c->ExecuteRaw("select count(*) from cidade where created_at is not null").field(0, 0).AsInt64(), 1)
      << "the new column is filled for the rows already there";
}

TEST_F(EsquemaCadastros, ControllersReadParticipantsSeriesAndVehicles) {
  vx::TConexaoDAO::Define(&conn());
  const auto saoPaulo = Contagem("select codcidade from cidade where codigomunicipio = 3550308");
  conn().Execute(
      "insert into participante (codcidade, razaossocialnome, nomefantasia, cep, logradouro, numero, bairro, cnpjcpf, "
      "inscricaoestadualrg, email) values (:c, 'Transportes D''Ávila Ltda', 'D''Ávila', '01001-000', 'Praça da Sé', "
      "'100', 'Sé', '11.222.333/0001-81', 'ISENTO', 'contato@davila.com.br')",
      {{"c", saoPaulo}});
  const auto codigo = Contagem("select max(codparticipante) from participante");
  auto p = vx::TController_Participante::Get(static_cast<int32_t>(codigo));
  EXPECT_EQ(p->Codparticipante, codigo);
  EXPECT_EQ(p->Razaossocialnome, "Transportes D'Ávila Ltda");
  EXPECT_EQ(p->Cnpjcpf, "11.222.333/0001-81");
  EXPECT_EQ(p->CodigoMunicipio, 3550308) << "read through the city";
  EXPECT_EQ(p->Nomecidade, "São Paulo");
  EXPECT_EQ(p->Uf, "SP");
  EXPECT_GT(p->Datacadastro.value, 0) << "the day the row was made";

  // A participant without a city, or whose city an older database let go
  // (written here past the key, as such a database holds it), is still read,
  // without a municipality: the CT-e that names it does not lose its party.
  conn().ExecuteRaw("insert into participante (codcidade, razaossocialnome) values (null, 'Sem Cidade')");
  conn().ExecuteRaw("set session_replication_role = replica");
  conn().ExecuteRaw("insert into participante (codcidade, razaossocialnome) values (999999, 'Cidade Extinta')");
  conn().ExecuteRaw("set session_replication_role = default");
  for (const char* nome : {"Sem Cidade", "Cidade Extinta"}) {
    const auto chave = Contagem(std::string("select codparticipante from participante where razaossocialnome = '") +
                                nome + "'");
    auto sem = vx::TController_Participante::Get(static_cast<int32_t>(chave));
    ASSERT_NE(sem, nullptr);
    EXPECT_EQ(sem->Codparticipante, chave) << nome;
    EXPECT_EQ(sem->Razaossocialnome, nome);
    EXPECT_EQ(sem->CodigoMunicipio, 0) << nome;
    EXPECT_EQ(sem->Uf, "") << nome;
  }
  conn().ExecuteRaw("delete from participante where razaossocialnome = 'Cidade Extinta'");
  for (const std::int64_t chave : {std::int64_t{0}, codigo + 1000}) {
    auto vazio = vx::TController_Participante::Get(static_cast<int32_t>(chave));
    ASSERT_NE(vazio, nullptr);
    EXPECT_EQ(vazio->Codparticipante, 0) << chave;
    EXPECT_EQ(vazio->Razaossocialnome, "") << chave;
  }

  conn().ExecuteRaw("insert into modeloserie (modelo, serie, numeroinicionf) values ('57', '1', 42), ('67', '900', 7)");
  const auto serie = Contagem("select codmodeloserie from modeloserie where modelo = '57'");
  auto ms = vx::TController_ModeloSerie::Get(static_cast<int32_t>(serie));
  EXPECT_EQ(ms->Codmodeloserie, serie);
  EXPECT_EQ(ms->Modelo, "57");
  EXPECT_EQ(ms->Numeroinicionf, 42);
  struct CasoModelo {
    std::int64_t chave;
    const char* modelo;
  };
  for (const CasoModelo& c : {CasoModelo{serie, "57"}, CasoModelo{serie + 1, "67"}, CasoModelo{0, ""},
                              CasoModelo{-1, ""}, CasoModelo{serie + 100, ""}})
    EXPECT_EQ(vx::TController_ModeloSerie::GetModelo(static_cast<int32_t>(c.chave)), c.modelo) << c.chave;
  EXPECT_EQ(vx::TController_ModeloSerie::Get(0)->Codmodeloserie, 0);
  EXPECT_EQ(vx::TController_ModeloSerie::Get(static_cast<int32_t>(serie + 100))->Modelo, "");

  conn().ExecuteRaw(
      "insert into veiculomdfe (placa, ufplaca, renanvan, tarakg, capacidadekg, capacidadem3, tiporodado, "
      "tipocarroceria, rntrcveiculo, tipoveiculo, emitenteproprietario, nome, cpfcnpj, tipotransportador) values "
      "('ABC1D23', 'PR', '12345678901', 8000, 25000, 90, 'Truck', 'Fechada/Baú', '12345678', 'Tração', 'Outros', "
      "'João Caminhoneiro', '111.444.777-35', '2')");
  const auto veiculo = Contagem("select codveiculomdfe from veiculomdfe");
  auto v = vx::TController_MdfeVeiculo::Get(static_cast<int32_t>(veiculo));
  EXPECT_EQ(v->Codveiculomdfe, veiculo);
  EXPECT_EQ(v->Placa, "ABC1D23");
  EXPECT_EQ(v->Tarakg, 8000);
  EXPECT_EQ(v->Capacidadem3, 90);
  EXPECT_EQ(v->Tipocarroceria, "Fechada/Baú");
  EXPECT_EQ(v->Nome, "João Caminhoneiro");
  EXPECT_EQ(v->Taf, "") << "the column default";
  EXPECT_EQ(v->Tipotransportador, "2");
  EXPECT_EQ(v->Empresa_id, 0) << "not a column of this database";
  for (const std::int64_t chave : {std::int64_t{0}, veiculo + 1}) EXPECT_EQ(vx::TController_MdfeVeiculo::Get(static_cast<int32_t>(chave))->Placa, "");
}

}  // namespace
