/*
 * Shows a dataset as a table of whole rows and keeps two positions in step: the view's current row
 * and the dataset's RecNo. A row change in the view moves the dataset, rolou brings the view after
 * the dataset through SeguirCursor, and movendo_ stops one from answering the other. The columns
 * live in modelo_, which takes in the user's widths, order and visibility before a reset and gives
 * them back to the header after it. A title click sorts the dataset; a left click on a marker cell
 * flips its Boolean.
 */
#include "app/kit/TDBGridC.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDataSource.h"
#include "app/kit/TModeloDataSet.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TShell.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"

namespace app::kit {

namespace {
// These arrows become part of the column's title, leading space included, so LimparTitulos can
// remove them by the same text. The down arrow marks ascending order.
const QString kDesce = QStringLiteral(" \u2193");
const QString kSobe = QStringLiteral(" \u2191");
}  // namespace

// Marker cells: the true or false picture centred in the cell.
class TDelegadoMarcador : public QStyledItemDelegate {
 public:
  // The grid is also the delegate's parent and deletes it, so the reference stays valid for the
  // delegate's life.
  explicit TDelegadoMarcador(TDBGridC& grid) : QStyledItemDelegate(&grid), grid_(grid) {}
  void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& index) const override {
    // Both pictures are needed; with either one missing the cell is painted as ordinary text.
    if (!grid_.EhMarcador(index.column()) || grid_.imgTrue.isNull() || grid_.imgFalse.isNull()) {
      QStyledItemDelegate::paint(p, opcao, index);
      return;
    }
    const bool selecionado = opcao.state & QStyle::State_Selected;
    p->fillRect(opcao.rect, selecionado ? opcao.palette.highlight() : index.data(Qt::BackgroundRole).value<QColor>());
    const QPixmap& img = index.data(Qt::UserRole).toBool() ? grid_.imgTrue : grid_.imgFalse;
    // A 16-pixel picture in a 60-pixel cell starting at 100 is drawn at 100 + 22 = 122. One wider
    // than its cell starts left of it, but not before the view's edge.
    const int x = std::max(0, opcao.rect.left() + (opcao.rect.width() - img.width()) / 2);
    p->drawPixmap(x, opcao.rect.top(), img);
  }

 private:
  TDBGridC& grid_;
};

TDBGridC::TDBGridC(QWidget* parent) : QTableView(parent), modelo_(new TModeloDataSet(this)) {
  setModel(modelo_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  verticalHeader()->setVisible(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setSectionsMovable(true);
  horizontalHeader()->setSectionsClickable(true);
  setItemDelegate(new TDelegadoMarcador(*this));
  // The highlight looks the same in an inactive window, so the current row stays as visible there.
  QPalette p = palette();
  p.setColor(QPalette::Highlight, QColor(0, 120, 215));  // the menu-highlight blue
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0, 120, 215));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
  setPalette(p);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    try {
      OrdenarPorTitulo(c);
    } catch (const std::exception& e) {
      TShell::Alerta().Alerta(TErroBanco::Texto(e), TTipoAlerta::TAPressioneESC);
    }
  });
  // A reset (new rows, sort, filter) keeps the widths, order and visibility the
  // user gave the columns: they are read back from the view first.
  connect(modelo_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    // With a different number of columns the header does not describe this collection, and its
    // widths and order are not read back.
    if (horizontalHeader()->count() == static_cast<int>(modelo_->Colunas().size())) modelo_->Colunas() = ColunasAtuais();
  });
  connect(modelo_, &QAbstractItemModel::modelReset, this, [this] {
    const auto& c = modelo_->Colunas();
    // The collection is already in the order shown, so each column must stand at its own index.
    // With C dragged before A and B it now reads C, A, B, and a leftover move would apply the drag
    // twice.
    for (int i = 0; i < static_cast<int>(c.size()); ++i) horizontalHeader()->moveSection(horizontalHeader()->visualIndex(i), i);
    for (int i = 0; i < static_cast<int>(c.size()); ++i) {
      setColumnHidden(i, !c[static_cast<std::size_t>(i)].visivel);
      setColumnWidth(i, c[static_cast<std::size_t>(i)].largura);
    }
    SeguirCursor();
  });
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& atual) {
    auto* d = modelo_->DataSet();
    // RecNo counts from 1 and rows from 0: row 4 is record 5. Equal positions need no move.
    if (movendo_ || d == nullptr || !d->Active() || !atual.isValid() || d->RecNo() == atual.row() + 1) return;
    movendo_ = true;
    try {
      d->SetRecNo(atual.row() + 1);
    } catch (const std::exception& e) {
      TShell::Alerta().Alerta(TErroBanco::Texto(e), TTipoAlerta::TAPressioneESC);
    }
    // The flag must be down before SeguirCursor, which does nothing while it is set. The call puts
    // the selection where the dataset really stands, also after a failed move.
    movendo_ = false;
    SeguirCursor();
  });
}

void TDBGridC::SetDataSource(TDataSource* ds) {
  // Without this, the former source's scrolling would go on moving this grid.
  if (DataSource() != nullptr) disconnect(DataSource(), nullptr, this, nullptr);
  modelo_->SetDataSource(ds);
  if (ds != nullptr) connect(ds, &TDataSource::rolou, this, &TDBGridC::SeguirCursor);
  SeguirCursor();
}

TDataSource* TDBGridC::DataSource() const { return modelo_->DataSource(); }
std::vector<TColunaGrid>& TDBGridC::Colunas() { return modelo_->Colunas(); }
void TDBGridC::SetColunas(std::vector<TColunaGrid> colunas) { modelo_->SetColunas(std::move(colunas)); }

// Goes through the header by visual position, so the result has the order the user sees, not the
// model's.
std::vector<TColunaGrid> TDBGridC::ColunasAtuais() const {
  std::vector<TColunaGrid> r;
  const auto& c = modelo_->Colunas();
  for (int v = 0; v < horizontalHeader()->count(); ++v) {
    const int l = horizontalHeader()->logicalIndex(v);
    if (l < 0 || l >= static_cast<int>(c.size())) continue;
    TColunaGrid col = c[static_cast<std::size_t>(l)];
    col.visivel = !isColumnHidden(l);
    // A hidden column measures 0 in the view; its stored width is kept for when it is shown again.
    if (col.visivel) col.largura = columnWidth(l);
    r.push_back(col);
  }
  return r;
}

int TDBGridC::ColunaDoCampo(const QString& campo) const {
  const auto& c = modelo_->Colunas();
  for (std::size_t i = 0; i < c.size(); ++i)
    if (c[i].campo == campo) return static_cast<int>(i);
  return -1;
}

void TDBGridC::SeguirCursor() {
  auto* d = modelo_->DataSet();
  if (movendo_ || d == nullptr || !d->Active()) return;
  movendo_ = true;
  // With RecNo 0 this is -1: there is no row to follow and the selection is cleared.
  const int r = d->RecNo() - 1;
  if (r >= 0 && r < modelo_->rowCount()) {
    const QModelIndex atual = currentIndex();
    // Keeps the current column, so following the dataset does not scroll the view sideways to the
    // first one.
    setCurrentIndex(modelo_->index(r, atual.isValid() ? atual.column() : 0));
    scrollTo(currentIndex());
  } else {
    clearSelection();
  }
  movendo_ = false;
}

void TDBGridC::LimparTitulos() {
  auto& c = modelo_->Colunas();
  for (auto& col : c) {
    col.negrito = false;
    col.titulo.replace(kDesce, "", Qt::CaseInsensitive);
    col.titulo.replace(kSobe, "", Qt::CaseInsensitive);
  }
  if (!c.empty()) emit modelo_->headerDataChanged(Qt::Horizontal, 0, static_cast<int>(c.size()) - 1);
}

void TDBGridC::OrdenarPorTitulo(int coluna) {
  if (!ordenaPorTitulo) return;
  auto& c = modelo_->Colunas();
  if (coluna < 0 || coluna >= static_cast<int>(c.size())) return;
  emit _03AntesdeOrdenarLista(coluna);
  LimparTitulos();
  auto* d = modelo_->DataSet();
  if (d == nullptr) return;
  auto& col = c[static_cast<std::size_t>(coluna)];
  const std::string campo = col.campo.toStdString();
  std::string ordem;
  // With "valor ASC" in force a click gives "valor DESC"; under another order, "valor DESC"
  // included, it gives "valor ASC".
  if (d->Sort() != campo + " ASC") {
    col.titulo += kDesce;
    ordem = campo + " ASC";
  } else {
    col.titulo += kSobe;
    ordem = campo + " DESC";
  }
  col.negrito = true;
  emit modelo_->headerDataChanged(Qt::Horizontal, 0, static_cast<int>(c.size()) - 1);
  // The title is finished before the sort, because the reset that follows reassigns the collection
  // from ColunasAtuais: the arrow and the bold are copied along, but the reference col is no
  // longer valid.
  d->SetSort(ordem);
  if (_09DBLookupOrdenacao != nullptr) _09DBLookupOrdenacao->SetKeyValue(QVariant());
  emit _04DepoisdeOrdenarLista(coluna);
}

bool TDBGridC::EhMarcador(int coluna) const {
  if (!usaCampoMarcador || campoMarcador.isEmpty()) return false;
  const auto& c = modelo_->Colunas();
  if (coluna < 0 || coluna >= static_cast<int>(c.size())) return false;
  // The names are not trimmed: in "pago, enviado" the second one is " enviado" and matches no
  // column called "enviado".
  for (const QString& nome : campoMarcador.split(','))
    if (nome == c[static_cast<std::size_t>(coluna)].campo) return true;  // exact, case counts
  return false;
}

// Flips the marker of the dataset's current row, putting it into edit unless it already is. An
// exception goes up to the caller and skips the signal, which therefore tells of a completed
// change.
void TDBGridC::AlternarMarcador(int coluna) {
  auto* d = modelo_->DataSet();
  if (!EhMarcador(coluna) || d == nullptr || !d->Active() || d->RecNo() < 1) return;
  const int f = modelo_->IndiceCampo(coluna);
  if (f < 0) return;
  if (!d->Editing()) d->Edit();
  d->Fields(f).SetValue(platform::db::Value(!d->Fields(f).AsBoolean()));
  if (applyAposMarcador) d->ApplyUpdates();
  emit _OnDepoisExecutarMarcador();
}

void TDBGridC::mouseReleaseEvent(QMouseEvent* e) {
  // The press has already made the clicked cell current and moved the dataset to its row, so the
  // marker flipped is the clicked one. With no current cell the column is -1, which EhMarcador
  // refuses.
  QTableView::mouseReleaseEvent(e);
  if (e->button() != Qt::LeftButton) return;
  try {
    AlternarMarcador(currentIndex().column());
  } catch (const std::exception& erro) {
    TShell::Alerta().Alerta(TErroBanco::Texto(erro), TTipoAlerta::TAPressioneESC);
  }
}

}  // namespace app::kit
