// Register windows on two stations: station A this process with the
// register's edit window open on a row, station B a process of its own on its
// own connection saving the same row as an edit window does (its changed
// columns through the register's edit query). B changing the column A then
// changes is refused at A's save with "O registro foi alterado ou excluído
// por outra estação…" and nothing of A written; B changing another column is
// merged with A's; a window saving twice in a row never refuses itself. A
// table over the registers, several rounds each. Then the participant
// register saving a new participant whose CNPJ another station is creating at
// that moment (as an import does): it waits, says so, and refuses the copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../RegistroTeste.h"
#include "EstacaoFilha.h"
#include "app/forms/TFCadastroRegistro.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/shell/TAvisoEspera.h"
#include "app/shell/TErroBanco.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"
#include "platform/db/Transaction.h"
#include "registers/banco/TFuncoesModuloBanco.h"
#include "registers/cfop/TFuncoesModuloCFOP.h"
#include "registers/participante/TFuncoesModuloParticipante.h"
#include "registers/veiculomdfe/TFuncoesModuloVeiculoMDFe.h"
#include "ui_TFCadastroPadrao.h"

namespace {

namespace db = platform::db;
namespace ds = platform::dataset;
using app::forms::TFCadastroRegistro;
using app::forms::TModuloRegistro;
using app::kit::TDBEditC;
using fxtest::EstacaoFilha;
using namespace registrostest;

constexpr int kRodadas = 3;

struct Caso {
  const char* registro;
  std::function<TModuloRegistro&()> modulo;
  const char* tabela;
  const char* chave;
  const char* inserir;  // a complete row, returning its key
  const char* campo;    // the edit the clerk types into
  const char* coluna;
  const char* deA;
  const char* deB;
  const char* outraColuna;  // a column only B changes
  const char* outroDeB;
};

const Caso kCasos[] = {
    {"participante e-mail", []() -> TModuloRegistro& { return registers::TFuncoesModuloParticipante::CriarDM(); },
     "participante", "codparticipante",
     "insert into participante (razaossocialnome, logradouro, numero, bairro, codcidade, cep, cnpjcpf, "
     "inscricaoestadualrg, email) select 'Transportes Alfa', 'Rua A', '10', 'Centro', codcidade, '01001-000', "
     "'11.222.333/0001-81', 'ISENTO', 'antes@alfa.com.br' from cidade where codigomunicipio = 3550308 "
     "returning codparticipante",
     "edEmail", "email", "a@alfa.com.br", "b@alfa.com.br", "contato", "Maria"},
    {"veículo placa", []() -> TModuloRegistro& { return registers::TFuncoesModuloVeiculoMDFe::CriarDM(); },
     "veiculomdfe", "codveiculomdfe",
     "insert into veiculomdfe (placa, tipoveiculo, tipocarroceria, ufplaca, tarakg, tiporodado, "
     "emitenteproprietario) values ('ABC1D23', 'Tração', 'Fechada/Baú', 'PR', 8500, 'Cavalo Mecânico', 'Emitente') "
     "returning codveiculomdfe",
     "edPlaca", "placa", "AAA1A11", "BBB2B22", "renanvan", "12345678901"},
    {"banco nome da agência", []() -> TModuloRegistro& { return registers::TFuncoesModuloBanco::CriarDM(); }, "banco",
     "codbanco",
     "insert into banco (nomebanco, numbanco, digbanco, agencia, numconta, digconta, nossonumero, carteira, "
     "variacaomodalidade, nomeagencia) values ('Banco Um', '001', '9', '1234', '5678', '0', 1, '17', '19', "
     "'Agência Antes') returning codbanco",
     "edNomeAgencia", "nomeagencia", "Agência Centro", "Agência Norte", "endereco", "Rua do Banco"},
    {"CFOP natureza", []() -> TModuloRegistro& { return registers::TFuncoesModuloCFOP::CriarDM(); }, "cfop", "codcfop",
     "insert into cfop (codigo, nomecfop) values (5353, 'Natureza antes') returning codcfop", "edNome", "nomecfop",
     "Natureza de A", "Natureza de B", "observacao", "Observação de B"},
};

class RegistrosEntreEstacoes : public RegistroTeste {
 protected:
  void SetUp() override {
    RegistroTeste::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const Caso& c : kCasos) Conduzir(c.modulo());
  }
  // The row, new for the round, with the register's list standing on it.
  std::int64_t Linha(const Caso& c, ds::Query*& lista) {
    conn().ExecuteRaw(std::string("delete from ") + c.tabela);
    const auto chave = Contagem(c.inserir);
    lista = &c.modulo().QLista();
    lista->Close();
    lista->Open();
    EXPECT_TRUE(lista->Locate(c.chave, {db::Value(chave)}));
    return chave;
  }
  std::string Coluna(const Caso& c, const char* coluna, std::int64_t chave) {
    return conn()
        .ExecuteRaw(std::string("select coalesce(") + coluna + "::text, '') from " + c.tabela + " where " + c.chave +
                    " = " + std::to_string(chave))
        .field(0, 0)
        .AsText();
  }
  // Station B saves the row with one column changed, as its edit window does:
  // the register's own edit query on a connection of its own, in a process of
  // its own. "" when saved, else what it met.
  std::string EstacaoB(const Caso& c, std::int64_t chave, const std::string& coluna, const std::string& valor) {
    const std::string sql = c.modulo().Tab().SQL();
    const std::string tabela = c.tabela, nomeChave = c.chave;
    EstacaoFilha b([&]() -> EstacaoFilha::Trabalho {
      auto* propria = new db::Connection(database().params());  // the child ends with _exit
      return [=]() -> std::string {
        ds::Query q(*propria);
        q.SetSQL(sql);
        q.Params().Set(nomeChave, db::Value(chave));
        q.SetUpdateTable(tabela, {nomeChave});
        q.SetCachedUpdates(true);
        q.SetWriteTableColumnsOnly(true);
        q.Open();
        q.Edit();
        q.FieldByName(coluna).SetValue(db::Value(valor));
        q.Post();
        q.ApplyUpdates();
        return "";
      };
    });
    return b.Concluir();
  }
};

TEST_F(RegistrosEntreEstacoes, MesmaColunaAlteradaPorOutraEstacaoRecusaSemGravarNada) {
  for (const Caso& c : kCasos) {
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
      SCOPED_TRACE(std::string(c.registro) + ", rodada " + std::to_string(rodada));
      ds::Query* lista = nullptr;
      const auto chave = Linha(c, lista);
      std::string daB;
      bool aberta = false;
      std::vector<std::string> mensagens;
      acoes.push_back([&](QWidget& w) {
        auto& f = static_cast<TFCadastroRegistro&>(w);
        // B saves while A's window is open on what it read.
        daB = EstacaoB(c, chave, c.coluna, c.deB);
        Digitar(Filho<TDBEditC>(f, c.campo), QString::fromUtf8(c.deA));
        programa.alerta.Limpar();
        f.ui().BtnConfirmar->click();
        aberta = f.isVisible();
        mensagens = programa.alerta.Mensagens();
        f.ui().BtnCancelar->click();
      });
      ASSERT_TRUE(c.modulo().Alterar(lista));
      EXPECT_EQ(daB, "");
      EXPECT_TRUE(aberta) << "A's window stays open";
      EXPECT_EQ(mensagens, std::vector<std::string>{app::TErroBanco::kRegistroAlterado});
      EXPECT_EQ(Coluna(c, c.coluna, chave), c.deB);
      EXPECT_TRUE(acoes.empty());
    }
  }
}

TEST_F(RegistrosEntreEstacoes, ColunasDiferentesSeJuntam) {
  for (const Caso& c : kCasos) {
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
      SCOPED_TRACE(std::string(c.registro) + ", rodada " + std::to_string(rodada));
      ds::Query* lista = nullptr;
      const auto chave = Linha(c, lista);
      std::string daB;
      bool aberta = true;
      std::vector<std::string> mensagens;
      acoes.push_back([&](QWidget& w) {
        auto& f = static_cast<TFCadastroRegistro&>(w);
        daB = EstacaoB(c, chave, c.outraColuna, c.outroDeB);
        Digitar(Filho<TDBEditC>(f, c.campo), QString::fromUtf8(c.deA));
        programa.alerta.Limpar();
        f.ui().BtnConfirmar->click();
        aberta = f.isVisible();
        mensagens = programa.alerta.Mensagens();
      });
      ASSERT_TRUE(c.modulo().Alterar(lista));
      EXPECT_EQ(daB, "");
      EXPECT_FALSE(aberta);
      EXPECT_EQ(mensagens, std::vector<std::string>{"Operação realizada com sucesso!"});
      EXPECT_EQ(Coluna(c, c.coluna, chave), c.deA);
      EXPECT_EQ(Coluna(c, c.outraColuna, chave), c.outroDeB);
    }
  }
}

TEST_F(RegistrosEntreEstacoes, DuasGravacoesDaMesmaJanelaPassam) {
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.registro);
    ds::Query* lista = nullptr;
    const auto chave = Linha(c, lista);
    bool primeira = false, aberta = true;
    std::vector<std::string> mensagens;
    acoes.push_back([&](QWidget& w) {
      auto& f = static_cast<TFCadastroRegistro&>(w);
      auto& campo = Filho<TDBEditC>(f, c.campo);
      Digitar(campo, QString::fromUtf8(c.deB));
      // Saved without closing (as moving to another row saves), then again.
      primeira = c.modulo().ConfirmarCadastro(f, false);
      Digitar(campo, QString::fromUtf8(c.deA));
      programa.alerta.Limpar();
      f.ui().BtnConfirmar->click();
      aberta = f.isVisible();
      mensagens = programa.alerta.Mensagens();
    });
    ASSERT_TRUE(c.modulo().Alterar(lista));
    EXPECT_TRUE(primeira);
    EXPECT_FALSE(aberta);
    EXPECT_EQ(mensagens, std::vector<std::string>{"Operação realizada com sucesso!"});
    EXPECT_EQ(Coluna(c, c.coluna, chave), c.deA);
  }
}

// A new participant typed at A with the CNPJ that station B (a process of its
// own) is creating right then, as an import finds or creates a party: A's save
// waits for B's document lock, saying so, then sees B's row and refuses with
// the duplicate message; one participant of that document.
TEST_F(RegistrosEntreEstacoes, ParticipanteNovoComODocumentoQueOutraEstacaoCriaNaMesmaHora) {
  const std::string documento = "11.222.333/0001-81";
  auto& modulo = registers::TFuncoesModuloParticipante::CriarDM();
  const auto saoPaulo = Contagem("select codcidade from cidade where codigomunicipio = 3550308");
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    SCOPED_TRACE("rodada " + std::to_string(rodada));
    conn().ExecuteRaw("delete from participante");
    auto& lista = modulo.QLista();
    lista.Close();
    lista.Open();
    std::unique_ptr<EstacaoFilha> b;
    bool aberta = false;
    std::vector<std::string> mensagens, eventos;
    acoes.push_back([&](QWidget& w) {
      auto& f = static_cast<TFCadastroRegistro&>(w);
      Digitar(Filho<TDBEditC>(f, "edRazao"), "Transportes Alfa");
      Digitar(Filho<TDBEditC>(f, "edLogradouro"), "Rua A");
      Digitar(Filho<TDBEditC>(f, "edNumero"), "10");
      Digitar(Filho<TDBEditC>(f, "edBairro"), "Centro");
      auto& cidade = Filho<app::kit::TDBLookupComboBoxC>(f, "DblCidade");
      Focar(cidade);
      cidade.SetKeyValue(static_cast<int>(saoPaulo));
      EXPECT_TRUE(cidade.GravarNoCampo());
      Digitar(Filho<TDBEditC>(f, "edCep"), "01001000");
      Digitar(Filho<TDBEditC>(f, "edIe"), "ISENTO");
      Digitar(Filho<TDBEditC>(f, "edCnpj"), "11222333000181");
      Focar(Filho<TDBEditC>(f, "edEmail"));
      // B stores the party under its document's lock and commits only once
      // A's save waits for that lock.
      b = std::make_unique<EstacaoFilha>([&]() -> EstacaoFilha::Trabalho {
        auto* propria = new db::Connection(database().params());  // the child ends with _exit
        return [propria]() -> std::string {
          db::Transaction tx(*propria);
          const int cod = registers::TFuncoesModuloParticipante::LocalizaOuInsereNaTransacao(
              *propria, "11222333000181", "ISENTO", "TRANSPORTES ALFA DA IMPORTACAO", "", "", "Rua A", "10", "Centro",
              "", 3550308, "01001000", "");
          EstacaoFilha::Avisar("gravado");
          const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(2);
          while (propria
                         ->ExecuteRaw("select count(*) from pg_locks where locktype = 'advisory' and not granted "
                                      "and database = (select oid from pg_database where datname = current_database())")
                         .field(0, 0)
                         .AsInt64() == 0 &&
                 std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          tx.Commit();
          return std::to_string(cod);
        };
      });
      b->Largar();
      EXPECT_EQ(b->EsperarAviso(), "gravado");
      programa.alerta.Limpar();
      f.ui().BtnConfirmar->click();
      aberta = f.isVisible();
      mensagens = programa.alerta.Mensagens();
      eventos = programa.alerta.Eventos();
      f.ui().BtnCancelar->click();
    });
    ASSERT_TRUE(modulo.Novo(&lista));
    ASSERT_NE(b, nullptr);
    const std::string codB = b->Concluir();
    EXPECT_TRUE(aberta);
    EXPECT_EQ(mensagens, std::vector<std::string>{"CNPJ / CPF " + documento + " já Informado no Código " + codB});
    EXPECT_NE(std::find(eventos.begin(), eventos.end(), std::string("carregando: ") + app::TAvisoEspera::kTexto),
              eventos.end())
        << "A's wait was said";
    EXPECT_EQ(Contagem("select count(*) from participante where cnpjcpf = '" + documento + "'"), 1);
    EXPECT_EQ(Contagem("select count(*) from participante"), 1);
  }
}

}  // namespace
