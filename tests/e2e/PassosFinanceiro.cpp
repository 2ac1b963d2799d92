// The composition links the report layer, which turns Qt's keyword macros off;
// the kit's headers still use them.
#include "app/reports/PalavrasQt.h"
#include "PassosFinanceiro.h"

#include <QAction>
#include <QDate>
#include <QFileDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <vector>

#include "../registers/RegistroTeste.h"
#include "Balcao.h"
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

// ---- The clerk at the windows --------------------------------------------

// The day's clerk: the steps queue the windows they expect on it, in the order
// the program opens them, and the questions' answers.
Balcao& Atendente(const ContextoDia& dia) {
  // Throws instead of handing out a reference to nothing. The object belongs to whoever set
  // dia.balcao; the steps borrow it.
  if (dia.balcao == nullptr) throw std::logic_error("the day has nobody at its windows");
  return *dia.balcao;
}

// The first of the alerts shown that starts with `inicio`; empty when none did.
std::string Mensagem(const std::vector<std::string>& alertas, const std::string& inicio) {
  // The empty result lets callers compare with the full expected text, so a message that never
  // came shows up as a plain mismatch.
  for (const auto& a : alertas)
    if (a.rfind(inicio, 0) == 0) return a;
  return {};
}

// ---- What the steps read -----------------------------------------------------

db::Connection& Conexao() { return app::GetConn(); }

// Reads the first column of the first row. No row and an SQL null both give "<nulo>", so a
// comparison fails with a readable value, but the two cases cannot be told apart by the caller.
std::string Texto(const std::string& sql, const db::Params& p = {}) {
  const auto r = Conexao().Execute(sql, p);
  return r.rowCount() == 0 || r.field(0, 0).IsNull() ? std::string("<nulo>") : r.field(0, 0).AsText();
}
// One text per row, taken from the first column. Comparing the whole vector checks the number of
// rows too; where there can be several, the query needs an "order by" to make their order certain.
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
  // Letters, spaces, line breaks and commas stay, so "11.222.333/0001-81" becomes "11222333000181"
  // while "1.234,56" becomes "1234,56". Texts searched in the result must have lost the same three
  // signs.
  std::string r;
  for (char c : s)
    if (c != '.' && c != '/' && c != '-') r += c;
  return r;
}

std::string Ler(const fs::path& arquivo) {
  // Binary mode keeps the carriage returns, which the remittance check strips itself. A file that
  // cannot be opened gives an empty text, not an error.
  std::ifstream in(arquivo, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

QString Data(const QDate& d) { return d.toString("dd/MM/yyyy"); }

// The amount as the boleto prints it ("1.234,56").
std::string ValorImpresso(const std::string& centavos) {
  // Expects unsigned digits. "123456" splits into "1234" and "56"; "5" has no whole part, so it
  // becomes "0" and "05", printed "0,05".
  std::string reais = centavos.size() > 2 ? centavos.substr(0, centavos.size() - 2) : "0";
  std::string cent = centavos.size() >= 2 ? centavos.substr(centavos.size() - 2) : std::string(2 - centavos.size(), '0') + centavos;
  // Dots go in from the right, so an insertion does not shift the places still to come: "1234567"
  // gets one at 4, then at 1, giving "1.234.567". The cast to int comes before the subtraction
  // because an unsigned size below 3 would wrap round to a huge number.
  for (int i = static_cast<int>(reais.size()) - 3; i > 0; i -= 3) reais.insert(static_cast<std::size_t>(i), ".");
  return reais + "," + cent;
}
// The CT-e's amount in cents, as the database holds it.
std::string CentavosDoCTe(const ContextoDia& dia) {
  // Rounded and cast to an integer, so the text has no decimal point: 1234.56 gives "123456", the
  // form ValorImpresso and the remittance check expect.
  return Texto("select (round(valortotal * 100))::bigint from cte where codcte = :c", DoCTe(dia));
}

// Brings forward every tab the control lies in, as the clerk clicks them.
void MostrarAba(QWidget& controle) {
  // QTabWidget keeps its pages in an inner stacked widget, so a page's tab widget is its
  // grandparent, not its parent. indexOf leaves out widgets that are not pages. The walk goes on
  // to the window itself, which covers tabs inside tabs.
  for (QWidget* w = &controle; w->parentWidget() != nullptr; w = w->parentWidget())
    if (auto* abas = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
        abas != nullptr && abas->indexOf(w) >= 0)
      abas->setCurrentWidget(w);
}

// A failed ASSERT returns from this function alone: the caller still goes on to its Atendido, and
// SegundaMetadeDoDia stops the day after that step.
void Acionar(const ContextoDia& dia, const char* entrada) {
  auto* acao = dia.principal->findChild<QAction*>(entrada);
  ASSERT_NE(acao, nullptr) << entrada;
  ASSERT_TRUE(acao->isEnabled()) << entrada;
  acao->trigger();
}

// The CT-e list opened by the main window's "CT-e", on the first CT-e; f works
// in it (queueing what it opens), then "Sair". The step's windows are all met
// when it returns.
void NaListaCTe(ContextoDia& dia, const std::string& foto, const std::string& passo,
                std::function<void(cte::gestao::telas::TFListaCTE&)> f) {
  // The handler holds this call's arguments by reference, so it has to run before the function
  // returns; that is why Atendido closes the function.
  Atendente(dia).Esperar("FListaCTE", [&](QWidget& w) {
    auto& lista = dynamic_cast<cte::gestao::telas::TFListaCTE&>(w);
    // Locate does more than check: it moves the list's cursor to the CT-e, and the menu entries
    // that f triggers work on the current row. CodCteAtual confirms that the list itself sees the
    // same one.
    EXPECT_TRUE(lista.DSLista->DataSet()->Locate("codcte", {db::Value(dia.codcte)}))
        << "the first CT-e is in the list of this month";
    EXPECT_EQ(lista.CodCteAtual(), dia.codcte);
    Foto(dia, lista, foto);
    // A failed ASSERT inside f leaves only f, so "BtnSair" is still pressed and the list does not
    // stay open.
    f(lista);
    Filho<QAbstractButton>(lista, "BtnSair").click();
  });
  Filho<QToolButton>(*dia.principal, "BtnCTe").click();
  Atendente(dia).Atendido(passo);
}

// ---- The steps -------------------------------------------------------------

}  // namespace

// Four windows deep: the list of accounts, the account's form, the bank search and the bank's
// form. Each handler queues the next window before the click that opens it, and goes on once that
// window has closed. The second half fills the configuration that the boleto is printed from. The
// later boleto steps rely on both.
void CadastrarBancoDoBoleto(ContextoDia& dia) {
  Balcao& balcao = Atendente(dia);
  // The bank, registered where the chart of accounts looks it up.
  balcao.Esperar("Lista Plano de Contas", [&](QWidget& lista) {
    balcao.Esperar("Cadastro Plano de Contas", [&](QWidget& f) {
      Digitar(Filho<QLineEdit>(f, "edDescricao"), "Bradesco Cobrança");
      EscolherItem(Filho<QComboBox>(f, "cbTipo"), "Entrada");
      balcao.Esperar("Pesquisa Banco", [&](QWidget& pesquisa) {
        balcao.Esperar("Cadastro Banco", [&](QWidget& b) {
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
        });
        // Opens the bank's form queued above. When the click returns the bank is saved, so the
        // search below can already find it.
        Filho<QAbstractButton>(pesquisa, "BtnNovo").click();
        auto& p = dynamic_cast<app::forms::TFPesquisaPadrao&>(pesquisa);
        // Also puts the search's cursor on the new bank, which is the row "BtnConfirma" then takes
        // back to the account.
        EXPECT_TRUE(p.DSPesquisa->DataSet()->Locate("nomebanco", {db::Value(std::string(kNomeBanco))}))
            << "the new bank is offered";
        Foto(dia, pesquisa, "financeiro-02-banco-pesquisa");
        Filho<QAbstractButton>(pesquisa, "BtnConfirma").click();
      });
      Filho<QPushButton>(f, "btnPesquisaBanco").click();
      // The bank chosen in the search must have come back into the account's own box before the
      // account is saved.
      EXPECT_EQ(Filho<QComboBox>(f, "dblBanco").currentText().toStdString(), kNomeBanco);
      Foto(dia, f, "financeiro-03-plano-conta");
      Filho<QPushButton>(f, "BtnConfirmar").click();
      EXPECT_FALSE(f.isVisible()) << "the account was refused";
    });
    Filho<QAbstractButton>(lista, "BtnNovo").click();
    Foto(dia, lista, "financeiro-04-plano-contas");
    Filho<QAbstractButton>(lista, "BtnSair").click();
  });
  Acionar(dia, "PlanodeContas1");
  balcao.Atendido("plano de contas");
  // The bank's save, then the account's.
  EXPECT_EQ(balcao.Tomar(), (std::vector<std::string>{"Operação realizada com sucesso!", "Operação realizada com sucesso!"}));
  // The parts typed in separate fields are joined again: 3390 and 1 give "3390-1". The one-element
  // vector also proves that there is a single bank, which the remittance step needs when it reads
  // seqremessa without a condition.
  EXPECT_EQ(Linhas("select numbanco || '|' || agencia || '-' || digagencia || '|' || numconta || '-' || digconta || "
                   "'|' || carteira from banco"),
            std::vector<std::string>{"237|3390-1|12345-6|09"});
  // Goes through codbanco, so it proves the link between account and bank and not just that both
  // were saved; an account without its bank would give "<nulo>".
  EXPECT_EQ(Texto("select b.nomebanco from planoconta p join banco b using (codbanco) where p.descicao = "
                  "'Bradesco Cobrança'"),
            kNomeBanco);

  // The payee and the boleto's texts, in the configuration's "Boleto" tab.
  balcao.Esperar("TFConfiguracaoCTe", [&](QWidget& w) {
                           // The controls lie on tabs, so the right one is brought forward first.
                           // It is done again at edCedenteCnpjCpf, where the payee's data begins.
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
                         });
  Acionar(dia, "ParametrosdoSistema1");
  balcao.Atendido("parâmetros do boleto");
  EXPECT_EQ(balcao.Tomar(), std::vector<std::string>{"Operação realizada com sucesso!"});
  // Five of the typed values in one text. A null in one of them makes the whole concatenation
  // null, so the comparison would see "<nulo>".
  EXPECT_EQ(Texto("select boleto_cedentenome || '|' || boleto_cedentecodigocedente || '|' || boleto_cedenteuf || '|' "
                  "|| boleto_moeda || '|' || boleto_especie from configuracao"),
            "Transportes Fretix Ltda|4567890|SP|R$|DM");
}

// One press of the list's menu sets off the bank window, the question about receivables and the
// print preview, so these are queued together before the trigger. The file dialog is queued inside
// the preview's handler, because the preview's own action opens it. The boleto is then checked in
// the database and in the text of the saved PDF.
void GerarBoletoDoCTe(ContextoDia& dia) {
  // Read once, so the dates typed, stored and printed come from the same day even if midnight
  // passes during the step.
  const QDate hoje = QDate::currentDate();
  const QDate vencimento = hoje.addDays(15);
  const fs::path pdf = dia.pastaDados / ("Boleto CT-e " + std::to_string(dia.numerocte) + ".pdf");
  // The number of receivables before the boleto. Compared again at the end, it proves that
  // answering "no" created none.
  const std::size_t receberAntes = Linhas("select codcontasareceber from contasareceber").size();
  Balcao& balcao = Atendente(dia);
  NaListaCTe(dia, "financeiro-07-lista-cte", "boleto", [&](cte::gestao::telas::TFListaCTE& lista) {
    ASSERT_NE(lista.GerarBoleto1, nullptr) << "the list's Boleto menu";
    balcao.Esperar("Selecionar Banco", [&](QWidget& w) {
      // Checked before the box is touched, since the choice made below would hide a wrong
      // proposal.
      EXPECT_EQ(Filho<QComboBox>(w, "cbCliente").currentText().toStdString(), dia.nomeTomador)
          << "the CT-e's taker proposed";
      EscolherItem(Filho<QComboBox>(w, "cbBanco"), kNomeBanco);
      EscolherItem(Filho<QComboBox>(w, "cbCliente"), QString::fromStdString(dia.nomeTomador));
      EXPECT_EQ(Filho<QComboBox>(w, "cbCliente").currentText().toStdString(), dia.nomeTomador);
      Filho<QLineEdit>(w, "edEmissao").setText(Data(hoje));
      Filho<QLineEdit>(w, "edVencimento").setText(Data(vencimento));
      Foto(dia, w, "financeiro-08-boleto-banco");
      Filho<QPushButton>(w, "btnGravar").click();
    });
    // The CT-e's own instalments are its receivable: none for the boleto.
    balcao.Responder("Deseja Gerar Contas à Receber para o Boleto?", false);
    balcao.Esperar("QPrintPreviewDialog", [&](QWidget& w) {
      Foto(dia, w, "financeiro-09-boleto-visualizar");
      QAction* salvar = w.findChild<QAction*>("acaoSalvarPdf");
      ASSERT_NE(salvar, nullptr);
      balcao.Esperar("QFileDialog", [&](QWidget& d) {
        auto& dialogo = dynamic_cast<QFileDialog&>(d);
        // The clerk types the whole path where the name goes and presses Enter.
        auto* nome = dialogo.findChild<QLineEdit*>("fileNameEdit");
        // "fileNameEdit" is the object name inside Qt's own file dialog; a dialog drawn by the
        // desktop has no such child, and the handler would end here.
        ASSERT_NE(nome, nullptr);
        Focar(*nome);
        nome->setText(QString::fromStdString(pdf.string()));
        Foto(dia, d, "financeiro-10-boleto-salvar");
        QTest::keyClick(nome, Qt::Key_Return);
        EXPECT_FALSE(dialogo.isVisible()) << "the PDF's name was refused";
      });
      // trigger() returns after the file dialog has been dealt with, so the preview is closed only
      // once the PDF has had its name.
      salvar->trigger();
      static_cast<QDialog&>(w).reject();
    });
    lista.GerarBoleto1->trigger();
  });
  const auto alertas = balcao.Tomar();
  EXPECT_EQ(Mensagem(alertas, "Gerado Com Sucesso!"), "Gerado Com Sucesso!") << ::testing::PrintToString(alertas);
  const auto p = DoCTe(dia);
  EXPECT_EQ(Texto("select count(*) from boleto where codcte = :c", p), "1");
  // Status, bank number, both dates and the comparison of amounts in one line, for example
  // "A|237|2026-03-05|2026-03-20|true" for a boleto issued on 5 March and due 15 days later. The
  // remittance step expects the "A" to become "R".
  EXPECT_EQ(Texto("select b.status || '|' || k.numbanco || '|' || b.dataemissao || '|' || b.datavenc || '|' || "
                  "(b.valor = c.valortotal) from boleto b join banco k using (codbanco) join cte c using (codcte) "
                  "where b.codcte = :c",
                  p),
            "A|237|" + hoje.toString(Qt::ISODate).toStdString() + "|" +
                vencimento.toString(Qt::ISODate).toStdString() + "|true");
  // cnpjTomador was copied from the participant's row as stored, so the two are compared with
  // their punctuation.
  EXPECT_EQ(Texto("select cnpjcpf from cliente where codcliente = (select codcliente from boleto where codcte = :c)", p),
            dia.cnpjTomador)
      << "the taker became the boleto's payer";
  EXPECT_EQ(Linhas("select codcontasareceber from contasareceber").size(), receberAntes) << "no second receivable";

  ASSERT_TRUE(fs::exists(pdf)) << pdf;
  const std::string texto = fxtest::PdfTexto(pdf.string());
  // Amount and due date are searched as printed. The CNPJ is searched as bare digits in the text
  // without punctuation, so the way the boleto groups it does not matter.
  const std::string plano = SemPontuacao(texto);
  EXPECT_NE(texto.find(ValorImpresso(CentavosDoCTe(dia))), std::string::npos) << texto;
  EXPECT_NE(texto.find(Data(vencimento).toStdString()), std::string::npos) << texto;
  EXPECT_NE(plano.find(SoDigitos(dia.cnpjTomador)), std::string::npos) << "payer's CNPJ\n" << texto;
  EXPECT_NE(texto.find("Transportes Fretix Ltda"), std::string::npos) << texto;
}

// Needs the boleto of the step before, still in status "A", and the bank's numbers, which make up
// the folder's name.
void GerarRemessaDoBoleto(ContextoDia& dia) {
  Balcao& balcao = Atendente(dia);
  NaListaCTe(dia, "financeiro-11-lista-cte-remessa", "remessa", [&](cte::gestao::telas::TFListaCTE& lista) {
    ASSERT_NE(lista.GerarRemessa1, nullptr);
    balcao.Responder("Você deseja gerar a remessa?", true);
    lista.GerarRemessa1->trigger();
  });
  const std::string gerada = Mensagem(balcao.Tomar(), "Remessa Gerada em ");
  // The account's own folder inside the bank's, inside the company database's.
  const fs::path pasta = dia.pastaDados / "Boleto" / "Remessa" / Texto("select current_database()") / kNomeBanco /
                         "Agência 3390-1 Conta 12345-6";
  EXPECT_EQ(gerada, "Remessa Gerada em " + pasta.string());
  // A missing folder leaves the vector empty, so the ASSERT below reports it; directory_iterator
  // would throw instead. Exactly one file is demanded because arquivos[0] is read from here on.
  std::vector<fs::path> arquivos;
  if (fs::is_directory(pasta))
    for (const auto& e : fs::directory_iterator(pasta)) arquivos.push_back(e.path());
  ASSERT_EQ(arquivos.size(), 1u) << pasta;
  EXPECT_EQ(Texto("select status from boleto where codcte = :c", DoCTe(dia)), "R");
  // The bank was registered with sequence 1, so one remittance must have moved it to 2.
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
  // The first column tells the kind of record: 0 for the header, 1 for the boleto, 9 for the
  // trailer.
  EXPECT_EQ(linhas[0].substr(0, 1), "0");
  EXPECT_EQ(linhas[1].substr(0, 1), "1");
  EXPECT_EQ(linhas[2].substr(0, 1), "9");
  const std::string centavos = CentavosDoCTe(dia);
  // substr counts from 0, so this is columns 127 to 139. The amount is filled with zeros on the
  // left: "123456" becomes "0000000123456". The amount may have at most 13 digits, or the count of
  // zeros would wrap round.
  EXPECT_EQ(linhas[1].substr(126, 13), std::string(13 - centavos.size(), '0') + centavos) << "amount";
  EXPECT_NE(linhas[1].find(SoDigitos(dia.cnpjTomador)), std::string::npos) << "payer";
}

void EnviarBoletoPorEmail(ContextoDia& dia) {
  ASSERT_NE(dia.smtp, nullptr);
  // The boleto's mail server: what the office's installation puts in the data folder.
  std::ofstream(dia.pastaDados / cte::gestao::TEmailBoleto::kArquivo)
      << "[Email]\nHost=127.0.0.1\nPort=" << dia.smtp->Port() << "\nUser=" << kUsuarioSmtp << "\nPass=" << kSenhaSmtp
      << "\n";
  // A static setting, so it has to be made before the mail is sent and stays for the rest of the
  // process.
  cte::gestao::TEmailBoleto::CaAdicional = fxtest::TestCert("ca.pem");
  const std::string numero = Texto("select numero from boleto where codcte = :c", DoCTe(dia));
  Balcao& balcao = Atendente(dia);
  // Filled by the mail window's handler and compared after the windows have closed; both hold what
  // the program proposed, read before "btnEnviar" and not edited.
  std::string para, assunto;
  NaListaCTe(dia, "financeiro-12-lista-cte-email", "e-mail do boleto", [&](cte::gestao::telas::TFListaCTE& lista) {
    ASSERT_NE(lista.ListaBoleto1, nullptr);
    balcao.Esperar("Lista Boleto CTE", [&](QWidget& w) {
      Foto(dia, w, "financeiro-13-lista-boletos");
      balcao.Esperar("Enviar Boleto Email", [&](QWidget& e) {
        para = Filho<QLineEdit>(e, "edPara").text().toStdString();
        assunto = Filho<QLineEdit>(e, "edAssunto").text().toStdString();
        Foto(dia, e, "financeiro-14-boleto-email");
        Filho<QPushButton>(e, "btnEnviar").click();
        // If the sending failed and the window stayed open, it is cancelled here so that the
        // windows behind it can close too. The failure then shows in the messages compared below.
        if (e.isVisible()) Filho<QPushButton>(e, "btnCancelar").click();
      });
      Filho<QPushButton>(w, "btnEmail").click();
      Filho<QPushButton>(w, "btnSair").click();
    });
    lista.ListaBoleto1->trigger();
  });
  // The whole vector is compared, so an additional message fails the step as much as a missing
  // one.
  EXPECT_EQ(balcao.Tomar(), std::vector<std::string>{"E-mail enviado com sucesso!"});
  EXPECT_EQ(para, dia.emailTomador);
  EXPECT_NE(assunto.find(numero), std::string::npos) << assunto;

  // Received once, to the taker, with the boleto's PDF attached.
  const auto mensagens = dia.smtp->Messages();
  ASSERT_EQ(mensagens.size(), 1u) << dia.smtp->Log();
  const std::string& m = mensagens[0];
  EXPECT_NE(m.find(dia.emailTomador), std::string::npos);
  // The attachment is cut out by hand: from its file name to the blank line that ends the part's
  // headers, then up to the line break and two hyphens that begin the next boundary. The slice
  // starts at that blank line, so the decoder is given line breaks along with the base64 text.
  const auto anexo = m.find("boleto.pdf");
  ASSERT_NE(anexo, std::string::npos) << m.substr(0, 1500);
  const auto corpo = m.find("\r\n\r\n", anexo);
  ASSERT_NE(corpo, std::string::npos);
  const auto fim = m.find("\r\n--", corpo);
  const std::string pdf = platform::crypto::Encoding::FromBase64(m.substr(corpo, fim - corpo));
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  // Named by the process: the pictures' folder is shared by every run of this test.
  const fs::path copia = dia.pastaFotos / ("boleto-recebido-" + std::to_string(::getpid()) + ".pdf");
  // The temporary stream is destroyed at the end of this statement, which writes and closes the
  // file before PdfTexto opens it.
  std::ofstream(copia, std::ios::binary) << pdf;
  const std::string texto = fxtest::PdfTexto(copia.string());
  fs::remove(copia);
  EXPECT_NE(texto.find(ValorImpresso(CentavosDoCTe(dia))), std::string::npos) << texto;
}

void ConferirFinanceiroDoCTe(ContextoDia& dia) {
  const auto p = DoCTe(dia);
  // The two instalments made when the CT-e was saved, untouched by the boleto.
  EXPECT_EQ(Linhas("select parcela || '|' || situacao || '|' || (valorresto = valor) || '|' || (codboleto is null) "
                   "from contasareceber where codcte = :c order by datavencimento",
                   p),
            (std::vector<std::string>{"1/2|0|true|true", "2/2|0|true|true"}));
  // The instalments must add up exactly to the CT-e's total, whatever the rounding did to the
  // single parts. valortotal is grouped by because it stands beside a sum.
  EXPECT_EQ(Texto("select (sum(r.valor) = c.valortotal)::text from contasareceber r join cte c using (codcte) "
                  "where r.codcte = :c group by c.valortotal",
                  p),
            "true");
  // A CT-e to be paid records nothing in the cash book.
  EXPECT_EQ(Texto("select count(*) from livrocaixa where codfrete = :c", p), "0");
}

void ExportarCTeDoTomador(ContextoDia& dia) {
  const fs::path destino = dia.pastaDados / "Exportacao";
  // Made beforehand, so the path typed into the folder dialog below already exists.
  fs::create_directories(destino);
  Balcao& balcao = Atendente(dia);
  balcao.Esperar("Exportar CT-e por Participante", [&](QWidget& w) {
    EscolherItem(Filho<QComboBox>(w, "dblParticipante"), QString::fromStdString(dia.nomeTomador));
    Foto(dia, w, "financeiro-15-exportar");
    balcao.Esperar("QFileDialog", [&](QWidget& d) {
      auto& dialogo = dynamic_cast<QFileDialog&>(d);
      EXPECT_EQ(dialogo.windowTitle().toStdString(), "Pasta onde os arquivos serão salvos");
      // The folder's whole path typed into the name, then Enter, as a clerk
      // does: selecting it in the view depends on the dialog's background
      // listing and sometimes kept the start folder.
      auto& nome = Filho<QLineEdit>(d, "fileNameEdit");
      nome.setFocus();
      nome.setText(QString::fromStdString(destino.string()));
      Foto(dia, d, "financeiro-16-exportar-pasta");
      QTest::keyClick(&nome, Qt::Key_Return);
    });
    // F9 confirms.
    Focar(Filho<QWidget>(w, "dtFinal"));
    QTest::keyClick(&Filho<QWidget>(w, "dtFinal"), Qt::Key_F9);
    // F10 leaves.
    Focar(Filho<QWidget>(w, "dtInicial"));
    QTest::keyClick(&Filho<QWidget>(w, "dtInicial"), Qt::Key_F10);
    EXPECT_FALSE(w.isVisible()) << "F10 left the export window open";
    // Closes a window that F10 left open, so the step ends with the failure above instead of
    // waiting on it.
    if (w.isVisible()) Filho<QAbstractButton>(w, "BtnCancelar").click();
  });
  Acionar(dia, "GerarPDFporParticipante1");
  balcao.Atendido("exportação");
  // One message: the summary.
  const auto alertas = balcao.Tomar();
  EXPECT_EQ(alertas.size(), 1u) << ::testing::PrintToString(alertas);
  // The size check above does not stop the step, and back() on an empty vector is undefined, hence
  // the test.
  const std::string resumo = alertas.empty() ? std::string() : alertas.back();

  EXPECT_NE(resumo.find(" CT-e exportados para:\r\n" + destino.string()), std::string::npos) << resumo;
  // The sheet's file name is not known in advance, so it is found by its extension and then looked
  // for in the summary.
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
  // a and b hold the first two columns, with the same index for the same row. The reader takes the
  // sheet's first row as field names, so the second column is called by the taker's name, which
  // stands beside "Participante" there.
  std::vector<std::string> a, b;
  for (leitor.First(); !leitor.Eof(); leitor.Next()) {
    a.push_back(leitor.FieldByName("Participante")->GetAsString());
    auto* campo = leitor.ColCount() >= 2 ? leitor.FieldByName(dia.nomeTomador) : nullptr;
    b.push_back(campo != nullptr ? campo->GetAsString() : std::string());
  }
  // The table does not start at the top, so its title row is looked up in the first column. If the
  // titles are at index 3, b[3] is "Número" and b[4] the first exported CT-e's number.
  const auto titulo = std::find(a.begin(), a.end(), "Data de Emissão");
  ASSERT_NE(titulo, a.end()) << "the table's titles";
  const auto i = static_cast<std::size_t>(titulo - a.begin());
  EXPECT_EQ(b[i], "Número");
  // Guarantees a row under the titles before b[i + 1] is read. stoi throws if that cell does not
  // begin with a number.
  ASSERT_GT(b.size(), i + 1);
  EXPECT_EQ(std::stoi(b[i + 1]), dia.numerocte);
}

void FazerCopiaDeSeguranca(ContextoDia& dia) {
  const fs::path pasta = dia.pastaDados / app::TCopiaSeguranca::kPastaBackup;
  Balcao& balcao = Atendente(dia);
  balcao.Responder("Deseja salvar essa cópia em outro local?", false);
  Filho<QToolButton>(*dia.principal, "BtnBackup").click();
  balcao.Atendido("cópia de segurança");
  const std::string concluida = Mensagem(balcao.Tomar(), "Cópia Concluída com Sucesso em ");
  // The message ends in a slash that the path's text does not have, so it is added here.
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
  // One file, matching the "no" given to the question about another place; the checks below read
  // copias[0].
  ASSERT_EQ(copias.size(), 1u) << pasta;
  EXPECT_GT(fs::file_size(copias[0]), app::TCopiaSeguranca::kTamanhoMinimo);
  EXPECT_EQ(copias[0].extension(), ".sql");
  EXPECT_EQ(Texto("select count(*) from copiadeseguranca"), "1");
  // The program has no restore of its own: the dump is Debian's custom format,
  // which the pg_restore beside the program's pg_dump reads, the CT-e's rows in it.
  const auto pgDump = app::TCopiaSeguranca::LocalizarPgDump();
  // The optional is dereferenced below, so a pg_dump that was not found has to end the step here.
  ASSERT_TRUE(pgDump.has_value());
  const auto conteudo = fxtest::Executar(QString::fromStdString((pgDump->caminho.parent_path() / "pg_restore").string()),
                                         {"--list", QString::fromStdString(copias[0].string())});
  // With --list, pg_restore reads the archive's table of contents and needs no database; exit code
  // 0 means that it recognised the format.
  EXPECT_EQ(conteudo.codigo, 0) << conteudo.erros;
  // The space after the name ends it: "cte " does not match the entry of cte_cce, whose name
  // begins the same way.
  for (const char* tabela : {"TABLE DATA public cte ", "TABLE DATA public boleto ", "TABLE DATA public contasareceber "})
    EXPECT_NE(conteudo.texto.find(tabela), std::string::npos) << tabela;
}

// Closes the program and checks that it leaves neither connections nor visible windows behind.
// Nothing that uses the program's connection can follow it.
void SairDoPrograma(ContextoDia& dia) {
  auto& conexao = app::TConexaoPrincipal::Instancia();
  auto parametros = conexao.Parametros();
  parametros.applicationName = "e2e-observador";
  // A second connection with the same parameters, needed because the program's own is gone when
  // the check is made. It began after the program's, so the query has to leave it out by its own
  // pid.
  db::Connection observador(parametros);
  // The program's connection, and when it began: whatever the program opened
  // began then or later.
  const std::string programa = Texto("select pg_backend_pid()");
  // Kept as text and cast back to timestamptz in the query, so the database compares its own value
  // without a conversion in between.
  const std::string inicio = Texto("select backend_start::text from pg_stat_activity where pid = pg_backend_pid()");
  Balcao& balcao = Atendente(dia);
  // The answers are queued in the order of the questions. The "no" to the second one closes the
  // program without another backup.
  balcao.Responder("Você deseja fechar o Programa?", true);
  balcao.Responder("Deseja realizar uma cópia de segurança antes de finalizar o programa ?", false);
  Acionar(dia, "Sair1");
  balcao.Atendido("saída");
  EXPECT_FALSE(dia.principal->isVisible()) << "the main window closed";
  // What the program's start does once its window has closed.
  conexao.Desconectar();
  // Sought by pid for the main connection and by starting time for those opened later. The
  // condition on client backends leaves out the server's own processes.
  const auto abertas = observador.Execute(
      "select pid || ' ' || coalesce(query, '') from pg_stat_activity where datname = current_database() and "
      "pid <> pg_backend_pid() and backend_type = 'client backend' and "
      "(pid = :p or backend_start >= cast(:t as timestamptz))",
      {{"p", db::Value(std::stoi(programa))}, {"t", inicio}});
  for (int i = 0; i < abertas.rowCount(); ++i)
    ADD_FAILURE() << "a connection of the program is still open: " << abertas.field(i, 0).AsText();
  // A widget may still exist after the exit; what counts is that none is visible.
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->isVisible()) << "left open: " << w->metaObject()->className() << " "
                                 << w->windowTitle().toStdString();
}

void SegundaMetadeDoDia(ContextoDia& dia) {
  // The order matters: the bank comes before the boleto, the boleto before its remittance and
  // mail, and the exit last because it disconnects.
  for (const auto& passo : {CadastrarBancoDoBoleto, GerarBoletoDoCTe, GerarRemessaDoBoleto, EnviarBoletoPorEmail,
                            ConferirFinanceiroDoCTe, ExportarCTeDoTomador, FazerCopiaDeSeguranca, SairDoPrograma}) {
    passo(dia);
    // An ASSERT ends the step it stands in, not this loop. Without this check the next step would
    // run on data that was never made; a failed EXPECT lets the day go on.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace e2e
