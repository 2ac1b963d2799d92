/*
 * Exposes a dataset to Qt's table views without copying its records: data fetches each cell on
 * request by record number and field index. colunas_ describes the columns and indices_ holds,
 * position by position, the field behind each, so the two have to change together inside a model
 * reset. Signals of the source lead to Reiniciar, which rebuilds that mapping or, when there are
 * no columns yet, derives them from the fields; a changed field only refreshes the current row.
 */
#include "app/kit/TModeloDataSet.h"

#include <QApplication>
#include <QColor>
#include <QFontMetrics>
#include <QFont>
#include <algorithm>

#include "app/kit/TDataSource.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"

namespace app::kit {

TModeloDataSet::TModeloDataSet(QObject* parent) : QAbstractTableModel(parent) {}

void TModeloDataSet::SetDataSource(TDataSource* ds) {
  // Without this the previous source would go on resetting the model after being replaced.
  if (ds_ != nullptr) disconnect(ds_, nullptr, this, nullptr);
  ds_ = ds;
  if (ds_ != nullptr) {
    connect(ds_, &TDataSource::dataSetDestruido, this, &TModeloDataSet::Reiniciar);
    connect(ds_, &TDataSource::dadosAlterados, this, &TModeloDataSet::Reiniciar);
    connect(ds_, &TDataSource::estadoAlterado, this, &TModeloDataSet::Reiniciar);
    connect(ds_, &TDataSource::campoAlterado, this, [this] {
      auto* d = DataSet();
      // RecNo counts from 1 and model rows from 0, so record 3 refreshes row 2; below 1 there is
      // no current record to refresh.
      if (d == nullptr || d->RecNo() < 1) return;
      emit dataChanged(index(d->RecNo() - 1, 0), index(d->RecNo() - 1, columnCount() - 1));
    });
  }
  Reiniciar();
}

platform::dataset::DataSet* TModeloDataSet::DataSet() const { return ds_ == nullptr ? nullptr : ds_->DataSet(); }

void TModeloDataSet::SetColunas(std::vector<TColunaGrid> colunas) {
  beginResetModel();
  colunas_ = std::move(colunas);
  // Done inside the reset, so that no view asks for a new column through the old mapping.
  Indexar();
  endResetModel();
}

void TModeloDataSet::ColunasDosCampos() {
  std::vector<TColunaGrid> c;
  auto* d = DataSet();
  if (d != nullptr && d->Active())
    for (int i = 0; i < d->FieldCount(); ++i) {
      const auto& f = d->Fields(i);
      TColunaGrid col;
      col.campo = QString::fromStdString(f.name());
      col.titulo = QString::fromStdString(f.displayLabel());
      // Hidden fields get a column too, with the flag recorded, so column positions match field
      // positions here.
      col.visivel = f.visible();
      // Width by the declared width, else by what the type shows (a 44-digit
      // access key whole); never narrower than the title with its sort arrow.
      const QFontMetrics letras(QApplication::font());
      // A declared width of 20 gives 172 pixels, and 100 is capped at 60, giving 492. For text
      // without one, a size of 3 is measured as 8 digits and 100 as 44.
      if (f.displayWidth() > 0) col.largura = std::min(f.displayWidth(), 60) * 8 + 12;
      else if (f.type() == platform::db::FieldType::DateTime) col.largura = 150;
      else if (f.type() == platform::db::FieldType::String && f.size() > 0)
        col.largura = std::clamp(f.size(), 8, 44) * letras.horizontalAdvance(QLatin1Char('0')) + 12;
      else col.largura = 100;
      QFont negrito(QApplication::font());
      negrito.setBold(true);
      // Measured in bold and with the arrow even while unsorted, so that sorting by the column
      // later does not clip its title.
      col.largura = std::max(col.largura, QFontMetrics(negrito).horizontalAdvance(col.titulo + QStringLiteral(" \u2193")) + 16);
      c.push_back(col);
    }
  // With no open dataset the list is empty, and this clears the columns.
  SetColunas(std::move(c));
}

void TModeloDataSet::Indexar() {
  indices_.clear();
  auto* d = DataSet();
  for (const auto& c : colunas_)
    indices_.push_back(d != nullptr && d->Active() ? d->FindField(c.campo.toStdString()) : -1);
}

int TModeloDataSet::IndiceCampo(int coluna) const {
  return coluna >= 0 && coluna < static_cast<int>(indices_.size()) ? indices_[static_cast<std::size_t>(coluna)] : -1;
}

void TModeloDataSet::Reiniciar() {
  beginResetModel();
  auto* d = DataSet();
  if (colunas_.empty() && d != nullptr && d->Active()) {
    // SetColunas opens a reset of its own, so this one must be closed first; resets must not nest.
    endResetModel();
    ColunasDosCampos();
    return;
  }
  Indexar();
  endResetModel();
}

int TModeloDataSet::rowCount(const QModelIndex& parent) const {
  auto* d = DataSet();
  // A table has no child rows, hence 0 under a valid parent.
  if (parent.isValid() || d == nullptr || !d->Active()) return 0;
  return d->RecordCount();
}

int TModeloDataSet::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(colunas_.size());
}

QVariant TModeloDataSet::data(const QModelIndex& index, int role) const {
  auto* d = DataSet();
  if (d == nullptr || !d->Active() || !index.isValid()) return {};
  // Colours are answered before the field lookup, so a column without a field is still shaded. Row
  // 0 is the 1st record, which makes even rows the shaded ones.
  if (role == Qt::BackgroundRole)  // odd records (1st, 3rd, ...) shaded
    return (index.row() % 2 == 0) ? QColor(233, 233, 233) : QColor(Qt::white);
  if (role == Qt::ForegroundRole) return QColor(Qt::black);
  const int f = IndiceCampo(index.column());
  if (f < 0 || index.row() >= d->RecordCount()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    try {
      const auto& campo = d->Fields(f);
      // ValueAt takes a record number from 1, hence the + 1. If reading or formatting throws, the
      // cell is left blank, because an exception must not travel through Qt's painting.
      return QString::fromStdString(campo.TextOf(d->ValueAt(index.row() + 1, f), true));
    } catch (...) {
      return {};
    }
  }
  if (role == Qt::UserRole) {
    try {
      const auto& v = d->ValueAt(index.row() + 1, f);
      // This role gives the raw boolean for a cell; a value holding no bool, or one that cannot be
      // read, comes back as false.
      if (const bool* b = v.get_if<bool>()) return *b;
      return false;
    } catch (...) {
      return false;
    }
  }
  return {};
}

QVariant TModeloDataSet::headerData(int section, Qt::Orientation orientation, int role) const {
  // Row headers and sections past the last column fall back to Qt's defaults, which number them
  // from 1.
  if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(colunas_.size()))
    return QAbstractTableModel::headerData(section, orientation, role);
  const auto& c = colunas_[static_cast<std::size_t>(section)];
  if (role == Qt::DisplayRole) return c.titulo;
  if (role == Qt::FontRole) {
    QFont f;
    f.setBold(c.negrito);
    return f;
  }
  return {};
}

}  // namespace app::kit
