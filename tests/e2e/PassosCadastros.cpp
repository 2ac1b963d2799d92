// The registers a first CT-e needs, each typed through its list's "Novo":
// the sender, the recipient and the taker, the plan of accounts of the
// receivables, the CFOP and the CT-e model/series.
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include "Escritorio.h"
#include "Janelas.h"
#include "app/forms/TFCadastroRegistro.h"
#include "app/forms/TFListaPadrao.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "ui_TFListaPadrao.h"

namespace e2e {

namespace {

// The list's "Novo" once per form action, then "Sair".
std::function<void(QWidget&)> NovosNaLista(int quantos, std::function<void(QWidget&)> antesDeSair = {}) {
  // Both parameters are copied into the closure, which runs later, when the list opens. A click()
  // returns after its slots have run, so a modal form opened by one "Novo" is dealt with before
  // the next click. A window of another class makes the reference cast throw std::bad_cast.
  return [quantos, antesDeSair](QWidget& w) {
    auto& lista = dynamic_cast<app::forms::TFListaPadrao&>(w);
    for (int i = 0; i < quantos; ++i) lista.ui().BtnNovo->click();
    if (antesDeSair) antesDeSair(lista);
    lista.ui().BtnSair->click();
  };
}

}  // namespace

// Queues the handlers of one list and three forms, then gives the command that opens them.
// Afterwards the rows are read back, because the codes are not known here until the save.
void Escritorio::CadastrarParticipantes() {
  remetente_ = {"INDUSTRIA REMETENTE SA", "33000167000101", "ISENTO", "expedicao@remetente.example",
                "São Paulo - SP"};
  destinatario_ = {"COMERCIO DESTINATARIO LTDA", "60000000000113", "ISENTO", "compras@destinatario.example",
                   "Rio de Janeiro - RJ"};
  tomador_ = {"DISTRIBUIDORA TOMADORA LTDA", "07658708000183", "ISENTO", "financeiro@tomadora.example",
              "São Paulo - SP"};
  int n = 0;
  // The three presses of "Novo" must match the three forms queued below. The picture comes after
  // the last press, just before "Sair".
  balcao_->Esperar("TFListaRegistro", NovosNaLista(3, [this](QWidget& lista) { Foto(dia_, lista, "06-participantes"); }));
  for (Participante* p : {&remetente_, &destinatario_, &tomador_}) {
    // n is copied, so every form keeps its own number: street numbers 100, 101 and 102, pictures 0
    // to 2. p points at a member of this object, which outlives the loop.
    balcao_->Esperar("TFCadastroRegistro", [this, p, n](QWidget& f) {
      EXPECT_EQ(f.windowTitle(), "Cadastro Participante");
      Preencher(f, "razaossocialnome", QString::fromStdString(p->nome));
      Preencher(f, "logradouro", "RUA DO COMERCIO");
      Preencher(f, "numero", QString::number(100 + n));
      Preencher(f, "bairro", "CENTRO");
      Escolher(Filho<QComboBox>(f, "DblCidade"), QString::fromStdString(p->cidade));
      Preencher(f, "cep", "01001000");
      Preencher(f, "cnpjcpf", QString::fromStdString(p->cnpj));
      Preencher(f, "inscricaoestadualrg", QString::fromStdString(p->ie));
      Preencher(f, "telefone1", "1133335555");
      Preencher(f, "email", QString::fromStdString(p->email));
      Foto(dia_, f, "07-participante-" + std::to_string(n));
      Clicar(f, "BtnConfirmar");
      EXPECT_FALSE(f.isVisible()) << ::testing::PrintToString(balcao_->Alertas());
    });
    ++n;
  }
  Comando("BtnParticipante");
  Atendido("participantes");
  // The name typed is the search key and must match one row. A failed ASSERT leaves this method at
  // once, so the taker's name and e-mail then do not reach dia_.
  for (Participante* p : {&remetente_, &destinatario_, &tomador_}) {
    const auto r = conn().Execute("select codparticipante, cnpjcpf, email from participante where razaossocialnome = :n",
                                  {{"n", p->nome}});
    ASSERT_EQ(r.rowCount(), 1) << p->nome;
    p->codigo = r.field(0, 0).AsInt32();
    std::string cnpj;
    // The stored document may carry punctuation, so the comparison is made on digits:
    // 07.658.708/0001-83 becomes 07658708000183.
    for (char c : r.field(0, 1).AsText())
      if (c >= '0' && c <= '9') cnpj += c;
    EXPECT_EQ(cnpj, p->cnpj) << p->nome;
    if (p == &tomador_) dia_.cnpjTomador = r.field(0, 1).AsText();  // as stored and shown
    EXPECT_EQ(r.field(0, 2).AsText(), p->email);
  }
  dia_.nomeTomador = tomador_.nome;
  dia_.emailTomador = tomador_.email;
  (void)balcao_->Tomar();
}

// Shared path for a register that gets one record: one press of "Novo", one form, one
// confirmation. passo names both the picture and the step; preencher is copied because it runs
// when the form opens. The caller then reads the new code with its own query.
void Escritorio::NovoRegistro(const char* comando, const std::string& passo, std::function<void(QWidget&)> preencher) {
  balcao_->Esperar("TFListaRegistro", NovosNaLista(1));
  balcao_->Esperar("TFCadastroRegistro", [this, passo, preencher](QWidget& f) {
    preencher(f);
    Foto(dia_, f, passo);
    Clicar(f, "BtnConfirmar");
    EXPECT_FALSE(f.isVisible()) << ::testing::PrintToString(balcao_->Alertas());
  });
  Comando(comando);
  Atendido(passo);
  (void)balcao_->Tomar();
}

void Escritorio::CadastrarPlanoDeContas() {
  NovoRegistro("PlanodeContas1", "08-plano-de-contas", [](QWidget& f) {
    Preencher(f, "descicao", "RECEITA DE FRETES");
    Escolher(Filho<QComboBox>(f, "cbTipo"), "Entrada");
  });
  // Read back by the description just typed. The CFOP form picks this same description in
  // dblPlanoConta, so this record has to exist before CadastrarCFOP runs.
  codPlano_ = static_cast<int32_t>(Numero("select codplanoconta from planoconta where descicao = 'RECEITA DE FRETES'"));
  EXPECT_GT(codPlano_, 0);
}

void Escritorio::CadastrarCFOP() {
  NovoRegistro("CFOP1", "09-cfop", [](QWidget& f) {
    Preencher(f, "codigo", "6353");
    Preencher(f, "nomecfop", "PRESTACAO DE SERVICO DE TRANSPORTE INTERESTADUAL");
    Escolher(Filho<QComboBox>(f, "cbFinalidade"), "Venda");
    Marcar(Filho<QWidget>(f, "rgTipoCFOP"), "Tributado");
    Escolher(Filho<QComboBox>(f, "dblPlanoConta"), "RECEITA DE FRETES");
    // The state rates lie on a page of their own, which is brought forward before they are typed.
    // The two states filled are those of the participants' cities, SP and RJ.
    Filho<QTabWidget>(f, "pcCFOP").setCurrentWidget(&Filho<QWidget>(f, "tsAliquotaEstado"));
    Preencher(f, "rj", "12");
    Preencher(f, "sp", "12");
  });
  codCfop_ = static_cast<int32_t>(Numero("select codcfop from cfop where codigo = 6353"));
  EXPECT_GT(codCfop_, 0);
}

void Escritorio::CadastrarModeloSerie() {
  NovoRegistro("ModeloSerie1", "10-modelo-serie", [](QWidget& f) {
    Preencher(f, "modelo", "57");
    Preencher(f, "serie", "1");
  });
  codSerie_ = static_cast<int32_t>(Numero("select codmodeloserie from modeloserie where modelo = '57'"));
  EXPECT_GT(codSerie_, 0);
}

}  // namespace e2e
