// The composition links the report layer, which turns Qt's keyword macros off;
// the kit's headers still use them.
#include "app/reports/PalavrasQt.h"
#include "PassosFinanceiro.h"

#include <QAction>
#include <QDate>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "../registers/RegistroTeste.h"
#include "FerramentasPdf.h"
#include "HttpsPeer.h"
#include "SmtpPeer.h"
#include "app/TAlertaJanelas.h"
#include "app/TFCopiaSeguranca.h"
#include "app/forms/TFPesquisaPadrao.h"
#include "app/kit/TDataSource.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TCopiaSeguranca.h"
#include "app/shell/TShell.h"
#include "cte/management/core/TEmailBoleto.h"
#include "cte/management/forms/TFListaCTE.h"
#include "framework/dao/TvxExcelReader.h"
#include "platform/crypto/Encoding.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
namespace db = platform::db;
using registrostest::Digitar;
using registrostest::EscolherItem;
using registrostest::Filho;
using registrostest::Focar;

// ---- Windows met on the way -------------------------------------------------

// A modal window the program is expected to show next, and what the clerk does in it.
struct Janela {
  std::string nome;                     // for the failure messages
  std::function<bool(QWidget&)> eh;     // recognises it
  std::function<void(QWidget&)> fazer;  // the clerk's work; ends by closing it
};

std::string TextoAlerta(QWidget& w) {
  auto* texto = w.findChild<QLabel*>("texto");
  return texto != nullptr ? texto->text().toStdString() : std::string();
}
bool EhAlerta(QWidget& w) { return w.inherits("app::kit::TFAlerta"); }

// Closes a window the step did not expect, so that the day goes on to its next failure.
void Fechar(QWidget& w) {
  if (EhAlerta(w)) QTest::keyClick(&w, Qt::Key_Escape);
  else if (auto* d = qobject_cast<QDialog*>(&w)) d->reject();
  else w.close();
}

// A window by its class, object name or caption.
Janela Tela(const QString& qual, std::function<void(QWidget&)> fazer) {
  return {qual.toStdString(),
          [qual](QWidget& w) {
            const QString classe = QString::fromLatin1(w.metaObject()->className());
            return !EhAlerta(w) && (classe == qual || classe.endsWith("::" + qual) || w.objectName() == qual ||
                                    w.windowTitle() == qual);
          },
          std::move(fazer)};
}

// The program's alert whose message starts with inicio, answered "Sim" / "Não"
// (or Esc for a message); its whole text is kept in visto.
Janela Alerta(const std::string& inicio, bool sim, std::string* visto = nullptr) {
  return {"alerta \"" + inicio + "\"",
          [inicio](QWidget& w) { return EhAlerta(w) && TextoAlerta(w).rfind(inicio, 0) == 0; },
          [sim, visto](QWidget& w) {
            if (visto != nullptr) *visto = TextoAlerta(w);
            auto* confirmar = w.findChild<QPushButton*>("BtnConfirmar");
            const bool botoes = confirmar != nullptr && confirmar->isVisible();
            if (!botoes) QTest::keyClick(&w, Qt::Key_Escape);
            else if (sim) confirmar->click();
            else Filho<QPushButton>(w, "BtnCancelar").click();
          }};
}

// The last window a step dealt with, named in the failures.
std::string& UltimaJanela() {
  static std::string nome;
  return nome;
}

// Watches the whole day: a window left waiting for a clerk who never comes (a
// message no step expected, a dialog a step did not close) fails the step with
// what it says and is closed, so the day goes on to its next check instead of
// hanging. Expected windows are taken by their step within a few polls.
void Guardar() {
  static QTimer* guarda = nullptr;
  if (guarda != nullptr) return;
  guarda = new QTimer;
  guarda->setInterval(200);
  auto vista = std::make_shared<QPointer<QWidget>>();
  auto desde = std::make_shared<QElapsedTimer>();
  QObject::connect(guarda, &QTimer::timeout, [vista, desde] {
    QWidget* w = QApplication::activeModalWidget();
    if (w == nullptr || !w->isVisible()) {
      *vista = nullptr;
      return;
    }
    if (w != vista->data()) {
      *vista = w;
      desde->start();
      return;
    }
    const qint64 limite = EhAlerta(*w) ? 10000 : 180000;
    if (desde->elapsed() < limite) return;
    ADD_FAILURE() << "after " << UltimaJanela() << ", left waiting: " << w->metaObject()->className() << " \"" << w->windowTitle().toStdString()
                  << "\" " << TextoAlerta(*w);
    *vista = nullptr;
    Fechar(*w);
  });
  guarda->start();
}

// Runs the windows in order as the program opens them. The next one is looked
// for while the clerk works in the one before, since a click there may open it
// at once (a message of a confirmation) or once it has closed. Returns how many
// were dealt with, read once the action that opened them is over.
std::shared_ptr<int> Roteiro(std::vector<Janela> janelas) {
  Guardar();
  auto feitas = std::make_shared<int>(0);
  auto fila = std::make_shared<std::vector<Janela>>(std::move(janelas));
  auto proxima = std::make_shared<std::function<void(std::size_t)>>();
  *proxima = [feitas, fila, proxima](std::size_t i) {
    if (i >= fila->size()) {
      *proxima = nullptr;  // the chain holds itself until its end
      return;
    }
    QPointer<QWidget> antes = QApplication::activeModalWidget();
    auto relogio = std::make_shared<QElapsedTimer>();
    relogio->start();
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [=] {
      const Janela& j = (*fila)[i];
      QWidget* w = QApplication::activeModalWidget();
      if (w != nullptr && w != antes.data() && w->isVisible() && j.eh(*w)) {
        timer->stop();
        timer->deleteLater();
        UltimaJanela() = j.nome;
        const auto continuar = *proxima;
        continuar(i + 1);
        j.fazer(*w);
        ++*feitas;
        return;
      }
      // A window that never comes is failed, not waited for forever.
      if (relogio->elapsed() > 120000) {
        timer->stop();
        timer->deleteLater();
        ADD_FAILURE() << j.nome << " did not open";
        *proxima = nullptr;
      }
    });
    timer->start();
  };
  const auto primeira = *proxima;
  primeira(0);
  return feitas;
}

// ---- What the steps read -----------------------------------------------------

db::Connection& Conexao() { return app::GetConn(); }

std::string Texto(const std::string& sql, const db::Params& p = {}) {
  const auto r = Conexao().Execute(sql, p);
  return r.rowCount() == 0 || r.field(0, 0).IsNull() ? std::string("<nulo>") : r.field(0, 0).AsText();
}
std::vector<std::string> Linhas(const std::string& sql, const db::Params& p = {}) {
  const auto r = Conexao().Execute(sql, p);
  std::vector<std::string> v;
  for (int i = 0; i < r.rowCount(); ++i) v.push_back(r.field(i, 0).IsNull() ? "<nulo>" : r.field(i, 0).AsText());
  return v;
}
db::Params DoCTe(const ContextoDia& dia) { return {{"c", db::Value(dia.codcte)}}; }

std::string SoDigitos(const std::string& s) {
  std::string r;
  for (char c : s)
    if (c >= '0' && c <= '9') r += c;
  return r;
}
// The text without the punctuation of numbers and documents.
std::string SemPontuacao(const std::string& s) {
  std::string r;
  for (char c : s)
    if (c != '.' && c != '/' && c != '-') r += c;
  return r;
}

std::string Ler(const fs::path& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

QString Data(const QDate& d) { return d.toString("dd/MM/yyyy"); }

// The amount as the boleto prints it ("1.234,56").
std::string ValorImpresso(const std::string& centavos) {
  std::string reais = centavos.size() > 2 ? centavos.substr(0, centavos.size() - 2) : "0";
  std::string cent = centavos.size() >= 2 ? centavos.substr(centavos.size() - 2) : std::string(2 - centavos.size(), '0') + centavos;
  for (int i = static_cast<int>(reais.size()) - 3; i > 0; i -= 3) reais.insert(static_cast<std::size_t>(i), ".");
  return reais + "," + cent;
}
// The CT-e's amount in cents, as the database holds it.
std::string CentavosDoCTe(const ContextoDia& dia) {
  return Texto("select (round(valortotal * 100))::bigint from cte where codcte = :c", DoCTe(dia));
}

// Brings forward every tab the control lies in, as the clerk clicks them.
void MostrarAba(QWidget& controle) {
  for (QWidget* w = &controle; w->parentWidget() != nullptr; w = w->parentWidget())
    if (auto* abas = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
        abas != nullptr && abas->indexOf(w) >= 0)
      abas->setCurrentWidget(w);
}

void Acionar(const ContextoDia& dia, const char* entrada) {
  auto* acao = dia.principal->findChild<QAction*>(entrada);
  ASSERT_NE(acao, nullptr) << entrada;
  ASSERT_TRUE(acao->isEnabled()) << entrada;
  acao->trigger();
}

// The CT-e list opened by the main window's "CT-e", on the first CT-e; f works
// in it, then "Sair".
void NaListaCTe(ContextoDia& dia, const std::string& foto, std::function<void(cte::gestao::telas::TFListaCTE&)> f) {
  auto feitas = Roteiro({Tela("FListaCTE", [&](QWidget& w) {
    auto& lista = dynamic_cast<cte::gestao::telas::TFListaCTE&>(w);
    EXPECT_TRUE(lista.DSLista->DataSet()->Locate("codcte", {db::Value(dia.codcte)}))
        << "the first CT-e is in the list of this month";
    EXPECT_EQ(lista.CodCteAtual(), dia.codcte);
    Foto(dia, lista, foto);
    f(lista);
    Filho<QAbstractButton>(lista, "BtnSair").click();
  })});
  Filho<QToolButton>(*dia.principal, "BtnCTe").click();
  EXPECT_EQ(*feitas, 1) << "CT-e list";
}

// ---- The steps -------------------------------------------------------------

}  // namespace

void CadastrarBancoDoBoleto(ContextoDia& dia) {
  // The bank, registered where the chart of accounts looks it up.
  auto feitas = Roteiro({Tela("Lista Plano de Contas", [&](QWidget& lista) {
    auto conta = Roteiro({Tela("Cadastro Plano de Contas", [&](QWidget& f) {
      Digitar(Filho<QLineEdit>(f, "edDescricao"), "Bradesco Cobrança");
      EscolherItem(Filho<QComboBox>(f, "cbTipo"), "Entrada");
      auto banco = Roteiro({Tela("Pesquisa Banco", [&](QWidget& pesquisa) {
        auto novo = Roteiro({Tela("Cadastro Banco", [&](QWidget& b) {
          Digitar(Filho<QLineEdit>(b, "edNomeBanco"), kNomeBanco);
          Digitar(Filho<QLineEdit>(b, "edNumBanco"), "237");
          Digitar(Filho<QLineEdit>(b, "edDigBanco"), "2");
          Digitar(Filho<QLineEdit>(b, "edNomeAgencia"), "Centro");
          Digitar(Filho<QLineEdit>(b, "edAgencia"), "3390");
          Digitar(Filho<QLineEdit>(b, "edDigAgencia"), "1");
          Digitar(Filho<QLineEdit>(b, "edNumConta"), "12345");
          Digitar(Filho<QLineEdit>(b, "edDigConta"), "6");
          Digitar(Filho<QLineEdit>(b, "edNossoNumero"), "0");
          Digitar(Filho<QLineEdit>(b, "edCarteira"), "09");
          Digitar(Filho<QLineEdit>(b, "edVariacao"), "0");
          Digitar(Filho<QLineEdit>(b, "edSeqRemessa"), "1");
          Foto(dia, b, "financeiro-01-banco");
          Filho<QPushButton>(b, "BtnConfirmar").click();
          EXPECT_FALSE(b.isVisible()) << "the bank was refused";
        })});
        Filho<QAbstractButton>(pesquisa, "BtnNovo").click();
        EXPECT_EQ(*novo, 1) << "bank edit form";
        auto& p = dynamic_cast<app::forms::TFPesquisaPadrao&>(pesquisa);
        EXPECT_TRUE(p.DSPesquisa->DataSet()->Locate("nomebanco", {db::Value(std::string(kNomeBanco))}))
            << "the new bank is offered";
        Foto(dia, pesquisa, "financeiro-02-banco-pesquisa");
        Filho<QAbstractButton>(pesquisa, "BtnConfirma").click();
      })});
      Filho<QPushButton>(f, "btnPesquisaBanco").click();
      EXPECT_EQ(*banco, 1) << "bank search";
      EXPECT_EQ(Filho<QComboBox>(f, "dblBanco").currentText().toStdString(), kNomeBanco);
      Foto(dia, f, "financeiro-03-plano-conta");
      Filho<QPushButton>(f, "BtnConfirmar").click();
      EXPECT_FALSE(f.isVisible()) << "the account was refused";
    }),
                          Alerta("Operação realizada com sucesso!", true), Alerta("Operação realizada com sucesso!", true)});
    Filho<QAbstractButton>(lista, "BtnNovo").click();
    EXPECT_EQ(*conta, 3) << "account edit form";
    Foto(dia, lista, "financeiro-04-plano-contas");
    Filho<QAbstractButton>(lista, "BtnSair").click();
  })});
  Acionar(dia, "PlanodeContas1");
  EXPECT_EQ(*feitas, 1) << "chart of accounts";
  EXPECT_EQ(Linhas("select numbanco || '|' || agencia || '-' || digagencia || '|' || numconta || '-' || digconta || "
                   "'|' || carteira from banco"),
            std::vector<std::string>{"237|3390-1|12345-6|09"});
  EXPECT_EQ(Texto("select b.nomebanco from planoconta p join banco b using (codbanco) where p.descicao = "
                  "'Bradesco Cobrança'"),
            kNomeBanco);

  // The payee and the boleto's texts, in the configuration's "Boleto" tab.
  std::string salvo;
  feitas = Roteiro({Tela("TFConfiguracaoCTe",
                         [&](QWidget& w) {
                           MostrarAba(Filho<QWidget>(w, "edBoletoMoeda"));
                           Digitar(Filho<QLineEdit>(w, "edBoletoMoeda"), "R$");
                           EscolherItem(Filho<QComboBox>(w, "cbBoletoEspecie"), "DM");
                           Digitar(Filho<QLineEdit>(w, "edBoletoSequencia"), "0");
                           Digitar(Filho<QLineEdit>(w, "edBoletoLocalPagto"), "Pagável em qualquer banco");
                           Digitar(Filho<QLineEdit>(w, "edBoletoInstrucao1"), "6");
                           Foto(dia, w, "financeiro-05-configuracao-boleto");
                           MostrarAba(Filho<QWidget>(w, "edCedenteCnpjCpf"));
                           Digitar(Filho<QLineEdit>(w, "edCedenteCnpjCpf"), "11.222.333/0001-81");
                           Digitar(Filho<QLineEdit>(w, "edCedenteNome"), "Transportes Fretix Ltda");
                           Digitar(Filho<QLineEdit>(w, "edCedenteLogradouro"), "Avenida Paulista, 1000");
                           Digitar(Filho<QLineEdit>(w, "edCedenteBairro"), "Bela Vista");
                           Digitar(Filho<QLineEdit>(w, "edCedenteCidade"), "São Paulo");
                           Digitar(Filho<QLineEdit>(w, "edCedenteCep"), "01310100");
                           EscolherItem(Filho<QComboBox>(w, "cbCedenteUF"), "SP");
                           Digitar(Filho<QLineEdit>(w, "edCedenteCodigo"), "4567890");
                           Foto(dia, w, "financeiro-06-configuracao-cedente");
                           Filho<QAbstractButton>(w, "BtnConfirmar").click();
                         }),
                    Alerta("Operação realizada com sucesso!", true, &salvo)});
  Acionar(dia, "ParametrosdoSistema1");
  EXPECT_EQ(*feitas, 2) << "configuration";
  EXPECT_EQ(Texto("select boleto_cedentenome || '|' || boleto_cedentecodigocedente || '|' || boleto_cedenteuf || '|' "
                  "|| boleto_moeda || '|' || boleto_especie from configuracao"),
            "Transportes Fretix Ltda|4567890|SP|R$|DM");
}

void GerarBoletoDoCTe(ContextoDia& dia) {
  const QDate hoje = QDate::currentDate();
  const QDate vencimento = hoje.addDays(15);
  const fs::path pdf = dia.pastaDados / ("Boleto CT-e " + std::to_string(dia.numerocte) + ".pdf");
  const std::size_t receberAntes = Linhas("select codcontasareceber from contasareceber").size();
  std::string gerado;
  NaListaCTe(dia, "financeiro-07-lista-cte", [&](cte::gestao::telas::TFListaCTE& lista) {
    ASSERT_NE(lista.GerarBoleto1, nullptr) << "the list's Boleto menu";
    auto feitas = Roteiro({
        Tela("Selecionar Banco",
             [&](QWidget& w) {
               EscolherItem(Filho<QComboBox>(w, "cbBanco"), kNomeBanco);
               EscolherItem(Filho<QComboBox>(w, "cbCliente"), QString::fromStdString(dia.nomeTomador));
               EXPECT_EQ(Filho<QComboBox>(w, "cbCliente").currentText().toStdString(), dia.nomeTomador);
               Filho<QLineEdit>(w, "edEmissao").setText(Data(hoje));
               Filho<QLineEdit>(w, "edVencimento").setText(Data(vencimento));
               Foto(dia, w, "financeiro-08-boleto-banco");
               Filho<QPushButton>(w, "btnGravar").click();
             }),
        // The CT-e's own instalments are its receivable: none for the boleto.
        Alerta("Deseja Gerar Contas à Receber para o Boleto?", false),
        Alerta("Gerado Com Sucesso!", true, &gerado),
        Tela("QPrintPreviewDialog",
             [&](QWidget& w) {
               Foto(dia, w, "financeiro-09-boleto-visualizar");
               QAction* salvar = w.findChild<QAction*>("acaoSalvarPdf");
               ASSERT_NE(salvar, nullptr);
               auto arquivo = Roteiro({Tela("QFileDialog", [&](QWidget& d) {
                 auto& dialogo = dynamic_cast<QFileDialog&>(d);
                 // The clerk types the whole path where the name goes and presses Enter.
                 auto* nome = dialogo.findChild<QLineEdit*>("fileNameEdit");
                 ASSERT_NE(nome, nullptr);
                 Focar(*nome);
                 nome->setText(QString::fromStdString(pdf.string()));
                 Foto(dia, d, "financeiro-10-boleto-salvar");
                 QTest::keyClick(nome, Qt::Key_Return);
                 EXPECT_FALSE(dialogo.isVisible()) << "the PDF's name was refused";
               })});
               salvar->trigger();
               EXPECT_EQ(*arquivo, 1) << "save dialog";
               static_cast<QDialog&>(w).reject();
             }),
    });
    lista.GerarBoleto1->trigger();
    EXPECT_EQ(*feitas, 4) << "boleto windows";
  });
  EXPECT_EQ(gerado, "Gerado Com Sucesso!");
  const auto p = DoCTe(dia);
  EXPECT_EQ(Texto("select count(*) from boleto where codcte = :c", p), "1");
  EXPECT_EQ(Texto("select b.status || '|' || k.numbanco || '|' || b.dataemissao || '|' || b.datavenc || '|' || "
                  "(b.valor = c.valortotal) from boleto b join banco k using (codbanco) join cte c using (codcte) "
                  "where b.codcte = :c",
                  p),
            "A|237|" + hoje.toString(Qt::ISODate).toStdString() + "|" +
                vencimento.toString(Qt::ISODate).toStdString() + "|true");
  EXPECT_EQ(Texto("select cnpjcpf from cliente where codcliente = (select codcliente from boleto where codcte = :c)", p),
            dia.cnpjTomador)
      << "the taker became the boleto's payer";
  EXPECT_EQ(Linhas("select codcontasareceber from contasareceber").size(), receberAntes) << "no second receivable";

  ASSERT_TRUE(fs::exists(pdf)) << pdf;
  const std::string texto = fxtest::PdfTexto(pdf.string());
  const std::string plano = SemPontuacao(texto);
  EXPECT_NE(texto.find(ValorImpresso(CentavosDoCTe(dia))), std::string::npos) << texto;
  EXPECT_NE(texto.find(Data(vencimento).toStdString()), std::string::npos) << texto;
  EXPECT_NE(plano.find(SoDigitos(dia.cnpjTomador)), std::string::npos) << "payer's CNPJ\n" << texto;
  EXPECT_NE(texto.find("Transportes Fretix Ltda"), std::string::npos) << texto;
}

void GerarRemessaDoBoleto(ContextoDia& dia) {
  std::string gerada;
  NaListaCTe(dia, "financeiro-11-lista-cte-remessa", [&](cte::gestao::telas::TFListaCTE& lista) {
    ASSERT_NE(lista.GerarRemessa1, nullptr);
    auto feitas = Roteiro({Alerta("Você deseja gerar a remessa?", true), Alerta("Remessa Gerada em ", true, &gerada)});
    lista.GerarRemessa1->trigger();
    EXPECT_EQ(*feitas, 2) << "remittance messages";
  });
  const fs::path pasta = dia.pastaDados / "Boleto" / "Remessa" / kNomeBanco;
  EXPECT_EQ(gerada, "Remessa Gerada em " + pasta.string());
  std::vector<fs::path> arquivos;
  if (fs::is_directory(pasta))
    for (const auto& e : fs::directory_iterator(pasta)) arquivos.push_back(e.path());
  ASSERT_EQ(arquivos.size(), 1u) << pasta;
  EXPECT_EQ(Texto("select status from boleto where codcte = :c", DoCTe(dia)), "R");
  EXPECT_EQ(Texto("select seqremessa from banco"), "2");

  // 400 columns a line: header, the boleto, trailer; the boleto's amount in its place.
  std::istringstream in(Ler(arquivos[0]));
  std::vector<std::string> linhas;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (!l.empty()) linhas.push_back(l);
  }
  ASSERT_EQ(linhas.size(), 3u) << Ler(arquivos[0]);
  for (const auto& l : linhas) EXPECT_EQ(l.size(), 400u) << l;
  EXPECT_EQ(linhas[0].substr(0, 1), "0");
  EXPECT_EQ(linhas[1].substr(0, 1), "1");
  EXPECT_EQ(linhas[2].substr(0, 1), "9");
  const std::string centavos = CentavosDoCTe(dia);
  EXPECT_EQ(linhas[1].substr(126, 13), std::string(13 - centavos.size(), '0') + centavos) << "amount";
  EXPECT_NE(linhas[1].find(SoDigitos(dia.cnpjTomador)), std::string::npos) << "payer";
}

void EnviarBoletoPorEmail(ContextoDia& dia) {
  ASSERT_NE(dia.smtp, nullptr);
  // The boleto's mail server: what the office's installation puts in the data folder.
  std::ofstream(dia.pastaDados / cte::gestao::TEmailBoleto::kArquivo)
      << "[Email]\nHost=127.0.0.1\nPort=" << dia.smtp->Port() << "\nUser=" << kUsuarioSmtp << "\nPass=" << kSenhaSmtp
      << "\n";
  cte::gestao::TEmailBoleto::CaAdicional = fxtest::TestCert("ca.pem");
  const std::string numero = Texto("select numero from boleto where codcte = :c", DoCTe(dia));
  std::string enviado, para, assunto;
  NaListaCTe(dia, "financeiro-12-lista-cte-email", [&](cte::gestao::telas::TFListaCTE& lista) {
    ASSERT_NE(lista.ListaBoleto1, nullptr);
    auto feitas = Roteiro({Tela("Lista Boleto CTE", [&](QWidget& w) {
      Foto(dia, w, "financeiro-13-lista-boletos");
      auto email = Roteiro({Tela("Enviar Boleto Email",
                                 [&](QWidget& e) {
                                   para = Filho<QLineEdit>(e, "edPara").text().toStdString();
                                   assunto = Filho<QLineEdit>(e, "edAssunto").text().toStdString();
                                   Foto(dia, e, "financeiro-14-boleto-email");
                                   auto aviso = Roteiro({Alerta("E-mail enviado com sucesso!", true, &enviado)});
                                   Filho<QPushButton>(e, "btnEnviar").click();
                                   EXPECT_EQ(*aviso, 1);
                                   if (e.isVisible()) Filho<QPushButton>(e, "btnCancelar").click();
                                 })});
      Filho<QPushButton>(w, "btnEmail").click();
      EXPECT_EQ(*email, 1) << "e-mail window";
      Filho<QPushButton>(w, "btnSair").click();
    })});
    lista.ListaBoleto1->trigger();
    EXPECT_EQ(*feitas, 1) << "boleto list";
  });
  EXPECT_EQ(enviado, "E-mail enviado com sucesso!");
  EXPECT_EQ(para, dia.emailTomador);
  EXPECT_NE(assunto.find(numero), std::string::npos) << assunto;

  // Received once, to the taker, with the boleto's PDF attached.
  const auto mensagens = dia.smtp->Messages();
  ASSERT_EQ(mensagens.size(), 1u) << dia.smtp->Log();
  const std::string& m = mensagens[0];
  EXPECT_NE(m.find(dia.emailTomador), std::string::npos);
  const auto anexo = m.find("boleto.pdf");
  ASSERT_NE(anexo, std::string::npos) << m.substr(0, 1500);
  const auto corpo = m.find("\r\n\r\n", anexo);
  ASSERT_NE(corpo, std::string::npos);
  const auto fim = m.find("\r\n--", corpo);
  const std::string pdf = platform::crypto::Encoding::FromBase64(m.substr(corpo, fim - corpo));
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  const fs::path copia = dia.pastaFotos / "boleto-recebido.pdf";
  std::ofstream(copia, std::ios::binary) << pdf;
  EXPECT_NE(fxtest::PdfTexto(copia.string()).find(ValorImpresso(CentavosDoCTe(dia))), std::string::npos);
}

void ConferirFinanceiroDoCTe(ContextoDia& dia) {
  const auto p = DoCTe(dia);
  // The two instalments made when the CT-e was saved, untouched by the boleto.
  EXPECT_EQ(Linhas("select parcela || '|' || situacao || '|' || (valorresto = valor) || '|' || (codboleto is null) "
                   "from contasareceber where codcte = :c order by datavencimento",
                   p),
            (std::vector<std::string>{"1/2|0|true|true", "2/2|0|true|true"}));
  EXPECT_EQ(Texto("select (sum(r.valor) = c.valortotal)::text from contasareceber r join cte c using (codcte) "
                  "where r.codcte = :c group by c.valortotal",
                  p),
            "true");
  // A CT-e to be paid records nothing in the cash book.
  EXPECT_EQ(Texto("select count(*) from livrocaixa where codfrete = :c", p), "0");
}

void ExportarCTeDoTomador(ContextoDia& dia) {
  const fs::path destino = dia.pastaDados / "Exportacao";
  fs::create_directories(destino);
  std::string resumo;
  auto feitas = Roteiro({Tela("Exportar CT-e por Participante", [&](QWidget& w) {
    EscolherItem(Filho<QComboBox>(w, "dblParticipante"), QString::fromStdString(dia.nomeTomador));
    Foto(dia, w, "financeiro-15-exportar");
    auto pasta = Roteiro({Tela("QFileDialog",
                               [&](QWidget& d) {
                                 auto& dialogo = dynamic_cast<QFileDialog&>(d);
                                 EXPECT_EQ(dialogo.windowTitle().toStdString(), "Pasta onde os arquivos serão salvos");
                                 // The folder's whole path typed into the name, then Enter,
                                 // as a clerk does: selecting it in the view depends on the
                                 // dialog's background listing and sometimes kept the start folder.
                                 auto& nome = Filho<QLineEdit>(d, "fileNameEdit");
                                 nome.setFocus();
                                 nome.setText(QString::fromStdString(destino.string()));
                                 Foto(dia, d, "financeiro-16-exportar-pasta");
                                 QTest::keyClick(&nome, Qt::Key_Return);
                               }),
                          Alerta("", true, &resumo)});
    // F9 confirms.
    Focar(Filho<QWidget>(w, "dtFinal"));
    QTest::keyClick(&Filho<QWidget>(w, "dtFinal"), Qt::Key_F9);
    EXPECT_EQ(*pasta, 2) << "folder and summary";
    // F10 leaves.
    Focar(Filho<QWidget>(w, "dtInicial"));
    QTest::keyClick(&Filho<QWidget>(w, "dtInicial"), Qt::Key_F10);
    EXPECT_FALSE(w.isVisible()) << "F10 left the export window open";
    if (w.isVisible()) Filho<QAbstractButton>(w, "BtnCancelar").click();
  })});
  Acionar(dia, "GerarPDFporParticipante1");
  EXPECT_EQ(*feitas, 1) << "export window";

  EXPECT_NE(resumo.find(" CT-e exportados para:\r\n" + destino.string()), std::string::npos) << resumo;
  fs::path planilha;
  for (const auto& e : fs::directory_iterator(destino))
    if (e.path().extension() == ".xlsx") planilha = e.path();
  ASSERT_FALSE(planilha.empty()) << resumo;
  EXPECT_NE(resumo.find("Relação: " + planilha.filename().string()), std::string::npos) << resumo;
  // Read again by the program's import reader: its first row names the
  // participant, a later one the CT-e's number under "Número".
  vx::TvxExcelReader leitor(planilha.string());
  ASSERT_TRUE(leitor.FieldExists("Participante"));
  ASSERT_GE(leitor.ColCount(), 7);
  std::vector<std::string> a, b;
  for (leitor.First(); !leitor.Eof(); leitor.Next()) {
    a.push_back(leitor.FieldByName("Participante")->GetAsString());
    auto* campo = leitor.ColCount() >= 2 ? leitor.FieldByName(dia.nomeTomador) : nullptr;
    b.push_back(campo != nullptr ? campo->GetAsString() : std::string());
  }
  const auto titulo = std::find(a.begin(), a.end(), "Data de Emissão");
  ASSERT_NE(titulo, a.end()) << "the table's titles";
  const auto i = static_cast<std::size_t>(titulo - a.begin());
  EXPECT_EQ(b[i], "Número");
  ASSERT_GT(b.size(), i + 1);
  EXPECT_EQ(std::stoi(b[i + 1]), dia.numerocte);
}

void FazerCopiaDeSeguranca(ContextoDia& dia) {
  const fs::path pasta = dia.pastaDados / app::TCopiaSeguranca::kPastaBackup;
  std::string concluida;
  auto feitas = Roteiro({Alerta("Cópia Concluída com Sucesso em ", true, &concluida),
                         Alerta("Deseja salvar essa cópia em outro local?", false)});
  Filho<QToolButton>(*dia.principal, "BtnBackup").click();
  EXPECT_EQ(*feitas, 2) << "backup messages";
  EXPECT_EQ(concluida, "Cópia Concluída com Sucesso em " + pasta.string() + "/");
  // The window shown while the dump ran.
  if (auto* janelas = dynamic_cast<app::TAlertaJanelas*>(&app::TShell::Alerta());
      janelas != nullptr && janelas->JanelaCopia() != nullptr)
    Foto(dia, *janelas->JanelaCopia(), "financeiro-17-copia-seguranca");
  else
    ADD_FAILURE() << "the backup window never showed";

  std::vector<fs::path> copias;
  if (fs::is_directory(pasta))
    for (const auto& e : fs::directory_iterator(pasta)) copias.push_back(e.path());
  ASSERT_EQ(copias.size(), 1u) << pasta;
  EXPECT_GT(fs::file_size(copias[0]), app::TCopiaSeguranca::kTamanhoMinimo);
  EXPECT_EQ(copias[0].extension(), ".sql");
  EXPECT_EQ(Texto("select count(*) from copiadeseguranca"), "1");
  // The program has no restore of its own: the dump is Debian's custom format,
  // which the pg_restore beside the program's pg_dump reads, the CT-e's rows in it.
  const auto pgDump = app::TCopiaSeguranca::LocalizarPgDump();
  ASSERT_TRUE(pgDump.has_value());
  const auto conteudo = fxtest::Executar(QString::fromStdString((pgDump->caminho.parent_path() / "pg_restore").string()),
                                         {"--list", QString::fromStdString(copias[0].string())});
  EXPECT_EQ(conteudo.codigo, 0) << conteudo.erros;
  for (const char* tabela : {"TABLE DATA public cte ", "TABLE DATA public boleto ", "TABLE DATA public contasareceber "})
    EXPECT_NE(conteudo.texto.find(tabela), std::string::npos) << tabela;
}

void SairDoPrograma(ContextoDia& dia) {
  auto& conexao = app::TConexaoPrincipal::Instancia();
  auto parametros = conexao.Parametros();
  parametros.applicationName = "e2e-observador";
  db::Connection observador(parametros);
  // The program's connection, and when it began: whatever the program opened
  // began then or later.
  const std::string programa = Texto("select pg_backend_pid()");
  const std::string inicio = Texto("select backend_start::text from pg_stat_activity where pid = pg_backend_pid()");
  auto feitas = Roteiro({Alerta("Você deseja fechar o Programa?", true),
                         Alerta("Deseja realizar uma cópia de segurança antes de finalizar o programa ?", false)});
  Acionar(dia, "Sair1");
  EXPECT_EQ(*feitas, 2) << "closing questions";
  EXPECT_FALSE(dia.principal->isVisible()) << "the main window closed";
  // What the program's start does once its window has closed.
  conexao.Desconectar();
  const auto abertas = observador.Execute(
      "select pid || ' ' || coalesce(query, '') from pg_stat_activity where datname = current_database() and "
      "pid <> pg_backend_pid() and (pid = :p or backend_start >= cast(:t as timestamptz))",
      {{"p", db::Value(std::stoi(programa))}, {"t", inicio}});
  for (int i = 0; i < abertas.rowCount(); ++i)
    ADD_FAILURE() << "a connection of the program is still open: " << abertas.field(i, 0).AsText();
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->isVisible()) << "left open: " << w->metaObject()->className() << " "
                                 << w->windowTitle().toStdString();
}

void SegundaMetadeDoDia(ContextoDia& dia) {
  for (const auto& passo : {CadastrarBancoDoBoleto, GerarBoletoDoCTe, GerarRemessaDoBoleto, EnviarBoletoPorEmail,
                            ConferirFinanceiroDoCTe, ExportarCTeDoTomador, FazerCopiaDeSeguranca, SairDoPrograma}) {
    passo(dia);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace e2e
