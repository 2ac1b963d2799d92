/*
 * Collects the bank, the payer and the two dates of a boleto, and closes accepted only once Gravar
 * has passed the bank and the dates. Nothing is stored apart from the widgets: the getters parse
 * them at each call, so Gravar and the caller after exec() read the same values. Dates go into the
 * fields through TextoData and come back through LerData. The payer is not checked here; the
 * caller gets 0 when there is none.
 */
#include "cte/management/forms/TFSelecionarBancoBoleto.h"

#include <QRegularExpression>

#include "app/kit/TEnterTabC.h"
#include "app/shell/IAlerta.h"
#include "app/shell/TShell.h"
#include "ui_TFSelecionarBancoBoleto.h"

namespace cte::gestao::telas {

TFSelecionarBancoBoleto::TFSelecionarBancoBoleto(const std::vector<TItemBoletoCTe>& bancos,
                                                 const std::vector<TItemBoletoCTe>& clientes,
                                                 int32_t clienteProposto, std::optional<vx::TDate> emissao,
                                                 std::optional<vx::TDate> vencimento, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFSelecionarBancoBoleto>()) {
  ui_->setupUi(this);
  // Enter goes from field to field (the last one presses the declared default).
  new app::kit::TEnterTabC(this);
  // The code travels as item data, so the getters depend on neither the name shown nor its
  // position.
  for (const auto& b : bancos) ui_->cbBanco->addItem(QString::fromStdString(b.nome), b.codigo);
  for (const auto& c : clientes) ui_->cbCliente->addItem(QString::fromStdString(c.nome), c.codigo);
  // A combo box selects its first item as it is filled, so when findData returns -1 the first
  // client simply stays selected.
  if (const int i = ui_->cbCliente->findData(clienteProposto); i >= 0) ui_->cbCliente->setCurrentIndex(i);
  // Undoes that automatic selection for the bank: CodBanco() stays 0 until the clerk picks one.
  ui_->cbBanco->setCurrentIndex(-1);
  ui_->edEmissao->setText(TextoData(emissao));
  ui_->edVencimento->setText(TextoData(vencimento));
  connect(ui_->btnGravar, &QPushButton::clicked, this, &TFSelecionarBancoBoleto::Gravar);
  connect(ui_->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TFSelecionarBancoBoleto::~TFSelecionarBancoBoleto() = default;

int32_t TFSelecionarBancoBoleto::CodBanco() const {
  return ui_->cbBanco->currentIndex() < 0 ? 0 : ui_->cbBanco->currentData().toInt();
}
int32_t TFSelecionarBancoBoleto::CodParticipante() const {
  return ui_->cbCliente->currentIndex() < 0 ? 0 : ui_->cbCliente->currentData().toInt();
}
std::optional<vx::TDate> TFSelecionarBancoBoleto::Emissao() const { return LerData(ui_->edEmissao->text()); }
std::optional<vx::TDate> TFSelecionarBancoBoleto::Vencimento() const { return LerData(ui_->edVencimento->text()); }

QString TFSelecionarBancoBoleto::TextoData(std::optional<vx::TDate> d) {
  // An absent or zero date becomes an empty field, which LerData reads back as no date.
  if (!d || d->IsZero()) return {};
  const auto p = d->Parts();
  return QString::asprintf("%02d/%02d/%04d", p.day, p.month, p.year);
}

// The pattern fixes the digits and TryEncodeDate the calendar: "5/3/2024" fails the pattern, while
// "31/02/2024" matches it but encodes to nothing. The groups are passed as year, month, day, so
// "05/03/2024" goes in as 2024, 3, 5.
std::optional<vx::TDate> TFSelecionarBancoBoleto::LerData(const QString& texto) {
  static const QRegularExpression formato(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
  const auto m = formato.match(texto.trimmed());
  if (!m.hasMatch()) return std::nullopt;
  const auto serial = vx::TDayCount::TryEncodeDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
  if (!serial) return std::nullopt;
  return vx::TDate(*serial);
}

// The checks run in order and stop at the first failure, with the focus on the field to correct.
void TFSelecionarBancoBoleto::Gravar() {
  // Never closed as if a boleto were made: said, and the clerk stays to
  // choose one or to cancel.
  if (CodBanco() <= 0) {
    (void)app::TShell::Alerta().Alerta(ui_->cbBanco->count() == 0 ? kSemBancoCadastrado : kBancoNaoEscolhido,
                                       app::TTipoAlerta::TAPressioneESC);
    ui_->cbBanco->setFocus();
    return;
  }
  if (!Emissao() || !Vencimento()) {
    (void)app::TShell::Alerta().Alerta("Informe Uma data Válida!", app::TTipoAlerta::TAPressioneESC);
    (Emissao() ? ui_->edVencimento : ui_->edEmissao)->setFocus();
    return;
  }
  // Both optionals were found filled just above, so they can be dereferenced here. Equal dates
  // pass.
  if (*Vencimento() < *Emissao()) {
    (void)app::TShell::Alerta().Alerta(TBoletoCTe::kVencimentoAntesDaEmissao, app::TTipoAlerta::TAPressioneESC);
    ui_->edVencimento->setFocus();
    return;
  }
  accept();
}

}  // namespace cte::gestao::telas
