// The correction-letter screens on an authorised CT-e, against the local
// authority peer: letters stored as pending, sent ("Enviado" with protocol
// and time), refused ("Rejeitado"), unanswered ("Erro"), printed and read
// back, deleted, and the limits of 20 letters per CT-e.
#include "AcessoServico.h"
#include "FerramentasPdf.h"
#include "EstacoesTransmissao.h"
#include "cte/management/core/TDMvxCte.h"
#include "cte/management/forms/TCartasCorrecaoCTe.h"
#include "cte/management/forms/TFCadastroCCeCTe.h"
#include "cte/management/forms/TFListaCCeCTe.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "print/TZORoCTeDACTeRL.h"
#include "../../../app/CondutorJanelas.h"

// Qt after the document tree, whose issuer group is named like its keyword macro.
#include <QApplication>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <chrono>
#include <deque>
#include <thread>
#include <functional>


namespace {

using namespace ctetest;
using cte::gestao::TDMvxCte;
using cte::gestao::TvxCTeAcesso;
using cte::gestao::telas::TCartasCorrecaoCTe;
using cte::gestao::telas::TFCadastroCCeCTe;
using cte::gestao::telas::TFListaCCeCTe;
using cte::gestao::telas::TFuncoesModuloCTE;

// Looks the child up by object name and type, at any depth. A wrong name or type throws, which
// fails the test with the name instead of dereferencing null.
template <class T>
T& Filho(QWidget& w, const char* nome) {
  T* f = w.findChild<T*>(nome);
  if (f == nullptr) throw std::runtime_error(std::string("no child ") + nome);
  return *f;
}

// click() runs the connected slots before it returns, so a window opened by the button has been
// driven and closed by its queued action when the next line runs. A disabled button ignores the
// click silently.
void Clicar(QWidget& w, const char* botao) { Filho<QPushButton>(w, botao).click(); }

// Pending layout and paint events are processed first, otherwise the picture could show a
// half-built window. A repeated name overwrites the earlier picture.
void Foto(QWidget& w, const std::string& nome) {
  const auto pasta = fs::path(FX_TEST_TMP) / "cce";
  fs::create_directories(pasta);
  QApplication::processEvents();
  EXPECT_TRUE(w.grab().save(QString::fromStdString((pasta / (nome + ".png")).string()), "PNG"));
}

// Each test drives the real screens through two static hooks: one builds the service from falha
// and pdf, the other hands each window that opens to the next entry of acoes and notes its class
// in janelas. Tests queue their actions before the click that opens the window, then compare
// messages, grid cells and stored rows.
class CartasCorrecao : public EstacoesTransmissao {
 protected:
  // The Qt application must exist before any widget is built. When the base set-up skips or fails,
  // the hooks are left alone, since nothing they rely on is ready.
  void SetUp() override {
    fxtest::AppQt();
    EstacoesTransmissao::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The hook reads falha and pdf when a screen asks for its service, not here, so a test may set
    // them after SetUp as long as it does so before that moment.
    TCartasCorrecaoCTe::CriarServico = [this] {
      if (pdf.empty()) return Servico(falha);
      // The real event print, written to a file.
      TDMvxCte::DefinirFabricaDACTE([] { return std::make_unique<print::TZORoCTeDACTeRL>(); });
      // The print factory is replaced before DACTERL() is asked for the printer. Preview, setup
      // and status are turned off because a dialog of the printer's own would have no queued
      // action to answer it.
      auto s = Servico(falha);
      print::TZORoCTeDACTEClass* d = TvxCTeAcesso(*s).DM().DACTERL();
      d->MostraPreview = false;
      d->MostraSetup = false;
      d->MostraStatus = false;
      d->ArquivoImpressao = pdf.string();
      return s;
    };
    // acoes and janelas are still empty here; the tests fill the queue later and the conductor
    // works on these same two members.
    TFuncoesModuloCTE::aoCriarJanela = registrostest::Condutor(acoes, janelas);
  }
  // Both hooks are static and outlive the fixture, while the service one captures this. They are
  // put back before the base tears down, so that no later screen calls into a destroyed test.
  void TearDown() override {
    TFuncoesModuloCTE::aoCriarJanela = nullptr;
    TCartasCorrecaoCTe::CriarServico = [] { return std::make_unique<cte::gestao::TvxCTe>(0, true); };
    EstacoesTransmissao::TearDown();
  }
  // A road CT-e authorised by the peer; its key.
  std::string Autorizado(int& codcte) {
    // The code goes out through the parameter and the key is the return value. EXPECT is used
    // because ASSERT can't return from a function that yields a value, so after a failed
    // transmission the helper still goes on to read the key.
    codcte = CTeRodoviario();
    std::string msg;
    EXPECT_TRUE(Servico()->Transmitir(codcte, msg)) << msg;
    return Xml(codcte).chave;
  }
  // The editor's action: the field, the value and the item typed, confirmed.
  static std::function<void(QWidget&)> Correcao(const QString& campo, const QString& valor, const QString& item = {}) {
    // Captures by copy, because the action runs when the editor opens, long after the arguments
    // are gone. An empty item leaves the item field as the editor set it.
    return [=](QWidget& w) {
      auto& c = Filho<QComboBox>(w, "cbCampo");
      c.setCurrentIndex(c.findText(campo));
      Filho<QPlainTextEdit>(w, "memValor").setPlainText(valor);
      if (!item.isEmpty()) Filho<QLineEdit>(w, "edtNroItem").setText(item);
      Clicar(w, "btnConfirmar");
    };
  }
  // Writes the letter and one correction straight to the tables, so a test can start from any
  // status without the authority. Protocol and event time are not filled in, and the reason is
  // derived from the number: letter 2 gets "motivo 2". Returns the letter's code.
  int Carta(int codcte, int seq, const std::string& status) {
    const int cod = Id("insert into cte_cce (codcte, nseqevento, status, mensagem) values (" + std::to_string(codcte) +
                       ", " + std::to_string(seq) + ", '" + status + "', 'motivo " + std::to_string(seq) +
                       "') returning codcte_cce");
    conn().ExecuteRaw("insert into cte_cce_correcao (codcte_cce, ordem, grupoalterado, campoalterado, valoralterado, "
                      "nroitemalterado) values (" + std::to_string(cod) + ", 1, 'compl', 'xObs', 'Entrega somente pela manha', 0)");
    return cod;
  }
  // Gives the first column of the first row. No row and SQL null both read "<null>", and one null
  // operand of || makes the whole text null, so a joined query also proves that each of its parts
  // is filled.
  std::string Valor(const std::string& sql) {
    const auto r = conn().ExecuteRaw(sql);
    return r.rowCount() == 0 || r.field(0, 0).IsNull() ? "<null>" : r.field(0, 0).AsText();
  }
  // The latest message only, questions included. A step that shows nothing leaves the previous
  // text here.
  std::string Mensagem() {
    const auto m = programa.alerta.Mensagens();
    return m.empty() ? std::string() : m.back();
  }
  // One action per window, in the order the windows open, which for nested windows is outermost
  // first.
  std::deque<std::function<void(QWidget&)>> acoes;
  std::vector<std::string> janelas;
  // Failure mode passed to the service; empty means a normal exchange.
  std::string falha;
  // When not empty, the service gets the real event printer and writes to this path.
  fs::path pdf;
};

// The windows nest: the list opens the letter, which opens the editor twice. The queue therefore
// holds list, letter, editor, editor, and the rest of the list's action runs only after the letter
// has closed.
TEST_F(CartasCorrecao, CartaGravadaEnviadaEImpressa) {
  int c = 0;
  const std::string chave = Autorizado(c);
  // Set before the list opens, because an empty path would give a service without the real
  // printer.
  pdf = programa.pasta() / "cce.pdf";
  acoes.push_back([&](QWidget& lista) {
    Foto(lista, "lista_cce_vazia");
    Clicar(lista, "btnNovo");
    // Back from the letter: sent, listed and printed.
    auto& grid = Filho<QTableWidget>(lista, "gridCCe");
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.item(0, 1)->text(), "Enviado");
    EXPECT_EQ(grid.item(0, 2)->text().size(), 16);
    EXPECT_EQ(Filho<QLabel>(lista, "lblInfo").text(),
              "1 CC-e(s) registrada(s). Você ainda pode emitir 19 (limite MOC §6.4 = 20).");
    // Printing acts on the selected row; with none selected the button just asks for a selection.
    grid.selectRow(0);
    Clicar(lista, "btnImprimir");
    Foto(lista, "lista_cce");
    Clicar(lista, "btnFechar");
  });
  acoes.push_back([&](QWidget& carta) {
    EXPECT_EQ(Filho<QLabel>(carta, "lblCte").text(), "CT-e nº 1234 (modelo 57)");
    EXPECT_EQ(Filho<QLabel>(carta, "lblChave").text().toStdString(), "Chave: " + chave);
    EXPECT_EQ(Filho<QLabel>(carta, "lblSequencia").text(), "Nº sequencial desta CC-e: 1 (de até 20)");
    // Each click opens one editor and consumes one of the two Correcao actions queued below.
    Clicar(carta, "btnAdicionar");
    Clicar(carta, "btnAdicionar");
    auto& grid = Filho<QTableWidget>(carta, "gridCorrecoes");
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.item(0, 1)->text(), "Complemento - Observações Gerais");
    // The typed text is 61 characters, the shortest that gets cut: the cell keeps 60 and adds the
    // dots.
    EXPECT_EQ(grid.item(0, 2)->text(), QString(60, 'M') + "...");
    // No item number was typed for this correction. The grid shows a dash and the table stores 0,
    // as the query further down expects.
    EXPECT_EQ(grid.item(0, 3)->text(), "-");
    EXPECT_EQ(grid.item(1, 3)->text(), "2");
    Foto(carta, "carta_cce");
    Clicar(carta, "btnSalvarEnviar");
  });
  acoes.push_back(Correcao("Complemento - Observações Gerais", QString(61, 'M')));
  acoes.push_back([&](QWidget& editor) {
    Foto(editor, "editar_correcao_cce");
    Correcao("Observação para Contribuinte (campo personalizado) - Texto", "Conferido na doca 3", "2")(editor);
  });
  // Returns after the list is closed, so the references to locals captured by the actions stay
  // valid throughout.
  TCartasCorrecaoCTe::ChamaListaCCe(c);
  EXPECT_EQ(janelas, (std::vector<std::string>{"TFListaCCeCTe", "TFCadastroCCeCTe", "TFEditarCorrecaoCCe",
                                               "TFEditarCorrecaoCCe"}));
  EXPECT_EQ(Valor("select status || '|' || nseqevento || '|' || length(numeroprotocolo) || '|' || "
                  "(datahoraevento is not null) || '|' || (datacadastro is not null) from cte_cce"),
            "Enviado|1|15|true|true");
  EXPECT_EQ(Valor("select string_agg(ordem || '|' || grupoalterado || '.' || campoalterado || '|' || nroitemalterado, "
                  "';' order by ordem) from cte_cce_correcao"),
            "1|compl.xObs|0;2|ObsCont.xTexto|2");
  // Every message is searched because printing follows the sending and may have added a later one.
  // rfind with position 0 tests for a prefix.
  bool enviada = false;
  for (const auto& m : programa.alerta.Mensagens()) enviada = enviada || m.rfind("CC-e enviada com sucesso.\r\n", 0) == 0;
  EXPECT_TRUE(enviada);
  // The printed event carries the CT-e's key as its barcode.
  ASSERT_TRUE(fs::exists(pdf)) << Mensagem();
  const auto pngs = fxtest::PdfParaPng(pdf.string(), (programa.pasta() / "cce").string());
  ASSERT_FALSE(pngs.empty());
  EXPECT_EQ(fxtest::LerCodigos(pngs[0], "Code128"), std::vector<std::string>{chave});
}

// The refusal comes from the authority: the CT-e is cancelled there, then the local row is set
// back to "Transmitida" so that the screen still accepts the CT-e and sends the letter.
TEST_F(CartasCorrecao, RejeitadaNaoSeEditaEReenvioPergunta) {
  int c = 0;
  (void)Autorizado(c);
  std::string msg;
  ASSERT_TRUE(Servico()->Cancelar(c, "Erro na digitacao do valor", msg)) << msg;
  conn().ExecuteRaw("update xmlcte set status = 'Transmitida'");

  TFCadastroCCeCTe carta;
  // A second argument of 0 starts a new letter; a letter's code opens the stored one.
  ASSERT_TRUE(carta.SetCte(c, 0));
  carta.show();
  // Nothing to save yet.
  Clicar(carta, "btnSalvar");
  EXPECT_EQ(Mensagem(), "Adicione ao menos uma correção antes de salvar.");
  EXPECT_EQ(Valor("select count(*) from cte_cce"), "0");
  acoes.push_back(Correcao("Complemento - Observações Gerais", "Entrega somente pela manha"));
  Clicar(carta, "btnAdicionar");
  Clicar(carta, "btnSalvarEnviar");
  EXPECT_EQ(Mensagem().rfind("Falha no envio:\r\n", 0), 0u) << Mensagem();
  EXPECT_NE(Mensagem().find("\r\nA CC-e ficou gravada como Pendente/Erro - você pode reenviar pela lista."),
            std::string::npos);
  // After a failed sending the screen stays open, unlike the successful case, where control goes
  // back to the list.
  EXPECT_TRUE(carta.isVisible());
  // coalesce is needed here: a refused letter may have a null protocol, which would turn the whole
  // joined text into null.
  EXPECT_EQ(Valor("select status || '|' || coalesce(numeroprotocolo, '') || '|' || (datahoraevento is null) from cte_cce"),
            "Rejeitado||true");

  TFListaCCeCTe lista;
  lista.SetCte(c);
  lista.show();
  Filho<QTableWidget>(lista, "gridCCe").selectRow(0);
  Clicar(lista, "btnEditar");
  EXPECT_EQ(Mensagem(), "Só é possível editar CC-e em status Pendente ou Erro. Esta esta como \"Rejeitado\".");
  Clicar(lista, "btnImprimir");
  EXPECT_EQ(Mensagem(), "Apenas CC-e com status \"Enviado\" pode ser impressa. Esta esta como \"Rejeitado\".");
  // Requests are counted around each click to tell a declined question from a sending: answering
  // no must leave the count as it is, answering yes must add exactly one.
  const int antes = Pedidos("/ws/cte/evento");
  // The answer has to be set before the click, since the question is asked and answered while the
  // click runs.
  programa.alerta.Responder(false);
  Clicar(lista, "btnEnviar");
  EXPECT_EQ(Mensagem(), "Esta CC-e foi rejeitada pela SEFAZ. Reenviar mesmo assim? (corrija o motivo antes — "
                        "provavelmente vai rejeitar de novo)");
  EXPECT_EQ(Pedidos("/ws/cte/evento"), antes);
  programa.alerta.Responder(true);
  Clicar(lista, "btnEnviar");
  EXPECT_EQ(Pedidos("/ws/cte/evento"), antes + 1);
  EXPECT_EQ(Mensagem().rfind("Falha no envio:\r\n", 0), 0u) << Mensagem();
  Foto(lista, "lista_cce_rejeitada");
}

TEST_F(CartasCorrecao, SemRespostaFicaErroESalvarVoltaAPendente) {
  int c = 0;
  (void)Autorizado(c);
  const int primeira = Carta(c, 1, "Enviado");
  const int cod = Carta(c, 2, "Pendente");
  // Makes the exchange fail without an answer. It is set before the list is used, because the
  // service takes the value when it is created.
  falha = "reset-antes";
  TFListaCCeCTe lista;
  lista.SetCte(c);
  lista.show();
  auto& grid = Filho<QTableWidget>(lista, "gridCCe");
  grid.selectRow(0);
  Clicar(lista, "btnEnviar");
  // The protocol is blank in the text because Carta stores the letter without one.
  EXPECT_EQ(Mensagem(), "Esta CC-e já foi enviada com sucesso (protocolo ).");
  Clicar(lista, "btnExcluir");
  EXPECT_EQ(Mensagem(), "Não é possível excluir uma CC-e já enviada (registro fiscal). Apenas Pendente/Erro podem ser "
                        "excluidas.");
  grid.selectRow(1);
  Clicar(lista, "btnEnviar");
  EXPECT_EQ(Mensagem().rfind("Falha no envio:\r\n", 0), 0u) << Mensagem();
  EXPECT_EQ(Valor("select status from cte_cce where codcte_cce = " + std::to_string(cod)), "Erro");
  // The failure text is read back rather than spelled out, then used to check both the grid and
  // the later save.
  const std::string motivo = Valor("select mensagem from cte_cce where codcte_cce = " + std::to_string(cod));
  EXPECT_EQ(grid.item(1, 1)->text(), "Erro");
  // The grid shows the first 80 characters. The cut is made on a QString so that it counts
  // characters, not UTF-8 bytes, which differ for accented letters.
  EXPECT_EQ(grid.item(1, 4)->text().toStdString(), QString::fromStdString(motivo).left(80).toStdString());

  // Saved again: pending, with its number and its last answer.
  TFCadastroCCeCTe carta;
  ASSERT_TRUE(carta.SetCte(c, cod));
  EXPECT_EQ(Filho<QLabel>(carta, "lblSequencia").text(), "Nº sequencial: 2 (editando)");
  carta.show();
  Clicar(carta, "btnSalvar");
  EXPECT_EQ(Mensagem(), "CC-e salva como rascunho (status Pendente). Você pode enviar agora ou depois pela lista.");
  // Saving moves the letter from "Erro" to "Pendente" but keeps number 2 and the stored reason.
  EXPECT_EQ(Valor("select status || '|' || nseqevento || '|' || mensagem from cte_cce where codcte_cce = " +
                  std::to_string(cod)),
            "Pendente|2|" + motivo);
  // Still one row: saving again must not duplicate the corrections already stored.
  EXPECT_EQ(Valor("select count(*) from cte_cce_correcao where codcte_cce = " + std::to_string(cod)), "1");

  // Another screen changed the letter, so the list is loaded again before a row is selected.
  lista.SetCte(c);
  grid.selectRow(0);
  Clicar(lista, "btnVisualizar");
  EXPECT_EQ(Mensagem(), "CC-e nº 1 - Status: Enviado\r\nMensagem SEFAZ: motivo 1\r\n\r\nCorreções:\r\n"
                        "  1) Complemento - Observações Gerais\r\n     -> Entrega somente pela manha\r\n");
  (void)primeira;
}

// The next number is the highest stored plus one. From letters 1, 2 and 3, deleting 3 and then 1
// leaves only 2, so a new letter is offered 3 and the gap at 1 stays unused.
TEST_F(CartasCorrecao, ExclusaoELimiteDeVinte) {
  int c = 0;
  (void)Autorizado(c);
  std::vector<int> cartas;
  for (int seq = 1; seq <= 3; ++seq) cartas.push_back(Carta(c, seq, seq == 2 ? "Erro" : "Pendente"));
  TFListaCCeCTe lista;
  lista.SetCte(c);
  lista.show();
  auto& grid = Filho<QTableWidget>(lista, "gridCCe");
  // The highest number deleted is free again; a lower one leaves a gap.
  grid.selectRow(2);
  programa.alerta.Responder(true);
  Clicar(lista, "btnExcluir");
  EXPECT_EQ(programa.alerta.Mensagens().back(), "Excluir a CC-e nº 3? Esta ação não pode ser desfeita.");
  grid.selectRow(0);
  programa.alerta.Responder(true);
  Clicar(lista, "btnExcluir");
  EXPECT_EQ(grid.rowCount(), 1);
  {
    TFCadastroCCeCTe carta;
    ASSERT_TRUE(carta.SetCte(c, 0));
    EXPECT_EQ(Filho<QLabel>(carta, "lblSequencia").text(), "Nº sequencial desta CC-e: 3 (de até 20)");
  }
  grid.clearSelection();
  for (const char* b : {"btnEditar", "btnEnviar", "btnVisualizar", "btnExcluir", "btnImprimir"}) Clicar(lista, b);
  const auto mensagens = programa.alerta.Mensagens();
  // Stops here if there are fewer than five messages, since end() - 5 would then point before the
  // start of the vector.
  ASSERT_GE(mensagens.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(mensagens.end() - 5, mensagens.end()),
            (std::vector<std::string>{"Selecione uma CC-e para editar.", "Selecione uma CC-e para enviar.",
                                      "Selecione uma CC-e para visualizar.", "Selecione uma CC-e para excluir.",
                                      "Selecione uma CC-e para imprimir."}));

  // Twenty letters, whatever their status: no new one, and no letter screen.
  for (int seq = 3; seq <= 20; ++seq) cartas.push_back(Carta(c, seq, seq % 2 ? "Rejeitado" : "Enviado"));
  // The count is now exactly 20: letter 2 left from the start, 18 more numbered 3 to 20, and this
  // one in the gap at 1. It also shows that opening the letter screen above stored nothing.
  conn().ExecuteRaw("insert into cte_cce (codcte, nseqevento, status) values (" + std::to_string(c) + ", 1, 'Erro')");
  lista.SetCte(c);
  EXPECT_EQ(Filho<QLabel>(lista, "lblInfo").text(),
            "20 CC-e(s) registrada(s). Você ainda pode emitir 0 (limite MOC §6.4 = 20).");
  Clicar(lista, "btnNovo");
  EXPECT_EQ(Mensagem(), "Este CT-e já atingiu o limite de 20 CC-e (MOC §6.4).");
  TFCadastroCCeCTe carta;
  // cartas[1] is letter 2, in "Erro" and otherwise editable; at the limit even an existing letter
  // is refused.
  EXPECT_FALSE(carta.SetCte(c, cartas[1]));
  EXPECT_EQ(Mensagem(),
            "Este CT-e já atingiu o limite de 20 Cartas de Correção (MOC §6.4). Não é possível enviar mais.");
  EXPECT_TRUE(janelas.empty());
}

// The list and a letter screen opened while the letter was "Pendente"; then
// another station (a process of its own) sends it, the authority holding its
// reply or not. Deleting from the list not refreshed, editing from it and
// saving from the screen are refused, naming the letter, and the stored letter
// is the one the authority registered.
TEST_F(CartasCorrecao, ListaNaoAtualizadaNaoAlteraCartaQueOutraEstacaoEnvia) {
  // The first pass clicks while the other station still waits for its reply, the second after it
  // has finished. Each pass uses its own CT-e number, as both stay in the same database.
  for (const bool durante : {true, false}) {
    SCOPED_TRACE(durante ? "durante a resposta" : "depois da resposta");
    const int numero = durante ? 1301 : 1302;
    const int c = CTeRodoviario(numero);
    std::string msg;
    ASSERT_TRUE(Servico()->Transmitir(c, msg)) << msg;
    const std::string chave = Xml(c).chave;
    const int cod = Carta(c, 1, "Pendente");
    TFListaCCeCTe lista;
    lista.SetCte(c);
    lista.show();
    auto& grid = Filho<QTableWidget>(lista, "gridCCe");
    grid.selectRow(0);
    TFCadastroCCeCTe carta;
    ASSERT_TRUE(carta.SetCte(c, cod));
    carta.show();

    // The hold is set before the station is let go, otherwise the reply could arrive before the
    // clicks.
    if (durante) peer->Reter();
    Estacao a = AbrirAcao([this, cod, durante] {
      // std::function needs a callable that can be copied, so the service is held by a shared_ptr.
      // It is built in the outer function, and only the sending is left to the inner one.
      std::shared_ptr<cte::gestao::TvxCTe> servico = Servico(durante ? "segurar" : "");
      return std::function<Resultado()>([servico, cod] {
        std::string msg;
        return Resultado{servico->EnviarCCeDoBanco(cod, msg), msg};
      });
    });
    Largar(a);
    // The message is taken after each click because Mensagem() gives just the latest. Delete comes
    // first and needs its answer ready.
    const auto clicar = [&] {
      // Delete (answering yes), edit, and the screen's save.
      programa.alerta.Responder(true);
      Clicar(lista, "btnExcluir");
      const std::string exclusao = Mensagem();
      Clicar(lista, "btnEditar");
      const std::string edicao = Mensagem();
      Clicar(carta, "btnSalvar");
      return std::vector<std::string>{exclusao, edicao, Mensagem()};
    };
    std::vector<std::string> ditas;
    if (durante) {
      // A holds the CT-e while the authority holds its registered event's reply.
      const std::string registrado = "\"chave\": \"" + chave + "\"";
      // Polls for up to 2400 x 25 ms, about a minute, until the peer lists this key among its
      // events. The assertion after the loop tells arrival from timeout.
      for (int i = 0; i < 2400 && peer->Eventos().find(registrado) == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
      ASSERT_NE(peer->Eventos().find(registrado), std::string::npos);
      // The interim status can already be read from this connection, so it was committed before
      // the reply came.
      EXPECT_EQ(Valor("select status from cte_cce where codcte_cce = " + std::to_string(cod)), "Enviado sem retorno");
      ditas = clicar();
      // The reply is released only after the three clicks; released sooner, they could meet the
      // finished letter instead of the busy CT-e.
      peer->Liberar();
    }
    // Waits for the other station's result. In the second pass the clicks come after this, so they
    // are certain to find the letter sent.
    const Resultado ra = Concluir(a);
    ASSERT_TRUE(ra.ok) << ra.mensagem;
    if (!durante) ditas = clicar();
    const std::string ocupado =
        "Outra estação está gravando ou enviando uma carta de correção do CT-e " + std::to_string(numero) + ". ";
    // While the CT-e is held, delete and save are refused as busy, whereas edit is refused on the
    // status just read. Once the sending is over, all three are refused on the stored status
    // "Enviado".
    if (durante)
      EXPECT_EQ(ditas, (std::vector<std::string>{
                           ocupado + "A CC-e nº 1 não foi excluída.",
                           "Só é possível editar CC-e em status Pendente ou Erro. Esta esta como \"Enviado sem "
                           "retorno\".",
                           ocupado + "A CC-e nº 1 não foi alterada."}));
    else
      EXPECT_EQ(ditas, (std::vector<std::string>{
                           "Não é possível excluir uma CC-e já enviada (registro fiscal). Apenas Pendente/Erro podem "
                           "ser excluidas.",
                           "Só é possível editar CC-e em status Pendente ou Erro. Esta esta como \"Enviado\".",
                           "A CC-e nº 1 já foi enviada à SEFAZ (status \"Enviado\") e não pode ser alterada."}));
    EXPECT_TRUE(janelas.empty());
    EXPECT_EQ(Valor("select status || '|' || nseqevento || '|' || length(numeroprotocolo) from cte_cce where "
                    "codcte_cce = " + std::to_string(cod)),
              "Enviado|1|15");
    // The correction text is compared as well, because a save that got through could replace it
    // without changing the status or the number of letters.
    EXPECT_EQ(Valor("select string_agg(valoralterado, ';') from cte_cce_correcao where codcte_cce = " +
                    std::to_string(cod)),
              "Entrega somente pela manha");
    EXPECT_EQ(Valor("select count(*) from cte_cce where codcte = " + std::to_string(c)), "1");
    // The list was read again at each refusal: it shows what was stored then.
    EXPECT_EQ(grid.item(0, 1)->text(), durante ? "Enviado sem retorno" : "Enviado");
  }
}

// One screen object goes through every case in turn, so a refused SetCte must leave it usable for
// the next call.
TEST_F(CartasCorrecao, TelaDaCartaRecusaCTeAusenteOuNaoAutorizado) {
  TFCadastroCCeCTe carta;
  EXPECT_FALSE(carta.SetCte(9999, 0));
  EXPECT_EQ(Mensagem(), "CT-e não encontrado.");
  const int c = CTeRodoviario();
  EXPECT_FALSE(carta.SetCte(c, 0));
  EXPECT_EQ(Mensagem(), "Este CT-e ainda não foi transmitido. A Carta de Correção só é permitida em CT-e autorizado.");
  // A key made of spaces counts as no key: the CT-e is refused even though its status says
  // "Transmitida".
  conn().ExecuteRaw("insert into xmlcte (codcte, chaveacesso, status) values (" + std::to_string(c) + ", '  ', 'Transmitida')");
  EXPECT_FALSE(carta.SetCte(c, 0));
  // A model 67 CT-e is named so.
  conn().ExecuteRaw("update xmlcte set chaveacesso = '35260311222333000181670020000000771000000770'");
  conn().ExecuteRaw("update cte set codmodeloserie = " + std::to_string(codSerie67));
  ASSERT_TRUE(carta.SetCte(c, 0));
  EXPECT_EQ(Filho<QLabel>(carta, "lblCte").text(), "CT-e nº 1234 (modelo 67)");
}

}  // namespace
