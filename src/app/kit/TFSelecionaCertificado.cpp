/*
 * Fills a table with the certificates it is handed, one row per entry in the same order, so that a
 * row number doubles as the index given back. Instalar registers a callback that builds the
 * dialog, runs it modally and reads the choice while the dialog still exists. The session password
 * belongs to no dialog: it sits in one function-local static, which SenhaDaSessao fills on demand
 * and EsquecerSenha empties.
 */
#include "app/kit/TFSelecionaCertificado.h"

#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <algorithm>

#include "app/kit/TFObterCampo.h"
#include "platform/crypto/Certificate.h"
#include "ui_TFSelecionaCertificado.h"

namespace app::kit {

namespace {
// Returned by reference, so emplace and reset act on the one stored value. An empty optional means
// the password has yet to be given or was forgotten.
std::optional<platform::crypto::SecretText>& Senha() {
  static std::optional<platform::crypto::SecretText> senha;
  return senha;
}
// fromSecsSinceEpoch yields local time, so the hours shown follow the machine's time zone.
QString Data(std::int64_t unix) { return QDateTime::fromSecsSinceEpoch(unix).toString("dd/MM/yyyy hh:mm:ss"); }
}  // namespace

TFSelecionaCertificado::TFSelecionaCertificado(const std::string& titulo, const std::string& prompt,
                                               const std::vector<const platform::crypto::StoreEntry*>& entradas,
                                               QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFSelecionaCertificado>()) {
  ui_->setupUi(this);
  setWindowTitle(QString::fromStdString(titulo));
  ui_->lbPrompt->setText(QString::fromStdString(prompt));
  auto* t = ui_->tbCertificados;
  t->setColumnCount(7);
  t->setHorizontalHeaderLabels(
      {"Titular", "Emissor", "Número de Série", "Válido de", "Válido até", "Chave Privada", "Tipo"});
  t->setRowCount(static_cast<int>(entradas.size()));
  // Row i must stay entradas[i], because Escolhido returns the row as the index; sorting the table
  // would break the match. The pointers must not be null.
  for (int i = 0; i < static_cast<int>(entradas.size()); ++i) {
    const auto& e = *entradas[static_cast<std::size_t>(i)];
    const auto& c = e.content.certificate;
    // A token's key never shows here: it stays on the token, named by its label.
    const QString chave = e.onToken ? "No token " + QString::fromStdString(e.token) : (e.HasKey() ? "Sim" : "Não");
    // The token test comes first, so a token entry is A3 whatever HasKey says; an entry with
    // neither token nor key leaves the type blank.
    const QString tipo = e.onToken ? "A3" : (e.HasKey() ? "A1" : "");
    const QStringList celulas{QString::fromStdString(c.SubjectText()), QString::fromStdString(c.IssuerText()),
                              QString::fromStdString(c.SerialHex()),  Data(c.NotBeforeUnix()),
                              Data(c.NotAfterUnix()),                 chave,
                              tipo};
    for (int k = 0; k < celulas.size(); ++k) t->setItem(i, k, new QTableWidgetItem(celulas[k]));
  }
  t->horizontalHeader()->setStretchLastSection(true);
  t->resizeColumnsToContents();
  // Subject and issuer are long X.500 texts: the whole text stays in the tooltip.
  for (int k = 0; k < 2; ++k) {
    // Has to follow resizeColumnsToContents, which would undo the cap: a 500 pixel subject shrinks
    // to 260, a 180 pixel one stays.
    t->setColumnWidth(k, std::min(t->columnWidth(k), 260));
    for (int i = 0; i < t->rowCount(); ++i) t->item(i, k)->setToolTip(t->item(i, k)->text());
  }
  t->verticalHeader()->hide();
  // Wide enough for every column (the type is the last one), within 1366x768.
  int largura = 0;
  for (int k = 0; k < t->columnCount(); ++k) largura += t->columnWidth(k);
  // Columns adding up to 900 give 990, raised to 1060; 1100 gives 1190; 1400 gives 1490, cut to
  // 1340.
  resize(std::clamp(largura + 90, 1060, 1340), 300);
  if (!entradas.empty()) t->selectRow(0);
  connect(t, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
  connect(ui_->BtnConfirmar, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui_->BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header only
// forward-declares it.
TFSelecionaCertificado::~TFSelecionaCertificado() = default;

std::optional<std::size_t> TFSelecionaCertificado::Escolhido() const {
  if (result() != QDialog::Accepted) return std::nullopt;
  const int r = ui_->tbCertificados->currentRow();
  // With an empty table currentRow is -1, so even a confirmed dialog yields nothing.
  if (r < 0) return std::nullopt;
  return static_cast<std::size_t>(r);
}

void TFSelecionaCertificado::Instalar() {
  platform::crypto::SetCertificateChooser(
      [](const std::string& titulo, const std::string& prompt,
         const std::vector<const platform::crypto::StoreEntry*>& entradas) -> std::optional<std::size_t> {
        TFSelecionaCertificado d(titulo, prompt, entradas, QApplication::activeWindow());
        d.exec();
        return d.Escolhido();
      });
}

std::optional<platform::crypto::SecretText> TFSelecionaCertificado::SenhaDaSessao() {
  // Cancelling leaves the slot empty, so the next call asks again. A confirmed value is kept
  // without being tested here, and a mistyped one keeps coming back until EsquecerSenha is called.
  if (!Senha()) {
    std::string valor;
    if (!TFObterCampo::ObterCampo("Certificado Digital", "Senha do Certificado", valor, 0, 0,
                                  TCOperacaoCampo::tcSenha))
      return std::nullopt;
    Senha().emplace(valor);
    std::fill(valor.begin(), valor.end(), '\0');
  }
  return Senha();
}

void TFSelecionaCertificado::EsquecerSenha() { Senha().reset(); }

}  // namespace app::kit
