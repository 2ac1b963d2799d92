#pragma once
// The list grid of every list, search and history form: a table view over one
// dataset model whose current row is the dataset's cursor. A title click sorts
// the dataset's rows in memory (ascending " ↓", then descending " ↑"); chosen
// Boolean columns can be click-to-toggle markers drawn with two pictures.
#include <QPixmap>
#include <QTableView>

#include "app/kit/TColunaGrid.h"

namespace app::kit {

class TDataSource;
class TDBLookupComboBoxC;
class TModeloDataSet;

class TDBGridC : public QTableView {
  Q_OBJECT
  Q_PROPERTY(bool _01OrdenaPorTitulo MEMBER ordenaPorTitulo WRITE set_01OrdenaPorTitulo)
  Q_PROPERTY(bool _10UsaCampoMarcador MEMBER usaCampoMarcador WRITE set_10UsaCampoMarcador)
  Q_PROPERTY(QString _11CampoMarcador MEMBER campoMarcador WRITE set_11CampoMarcador)
  Q_PROPERTY(bool _11ApplyAposMarcador MEMBER applyAposMarcador WRITE set_11ApplyAposMarcador)
  Q_PROPERTY(QPixmap _12ImgTrue READ ImgTrue WRITE SetImgTrue)
  Q_PROPERTY(QPixmap _13ImgFalse READ ImgFalse WRITE SetImgFalse)
 public:
  explicit TDBGridC(QWidget* parent = nullptr);

  void SetDataSource(TDataSource* ds);
  [[nodiscard]] TDataSource* DataSource() const;
  [[nodiscard]] TModeloDataSet& Modelo() { return *modelo_; }
  [[nodiscard]] std::vector<TColunaGrid>& Colunas();
  // Replaces the columns (order, titles, widths, visibility).
  void SetColunas(std::vector<TColunaGrid> colunas);
  // The columns with their current widths, visibility and visual order.
  [[nodiscard]] std::vector<TColunaGrid> ColunasAtuais() const;
  // The column of a field name (exact); -1 when none.
  [[nodiscard]] int ColunaDoCampo(const QString& campo) const;

  // Title click on a column (what a click on its header does).
  void OrdenarPorTitulo(int coluna);
  // Titles plain and without arrows.
  void LimparTitulos();
  // Flips the marker of the current row in that column when it is a marker column.
  void AlternarMarcador(int coluna);

  [[nodiscard]] QPixmap ImgTrue() const { return imgTrue; }
  [[nodiscard]] QPixmap ImgFalse() const { return imgFalse; }
  void SetImgTrue(const QPixmap& p) { imgTrue = p; viewport()->update(); }
  void SetImgFalse(const QPixmap& p) { imgFalse = p; viewport()->update(); }

  // Designer's generated code sets the properties through these.
  void set_01OrdenaPorTitulo(bool v) { ordenaPorTitulo = v; }
  void set_10UsaCampoMarcador(bool v) { usaCampoMarcador = v; }
  void set_11CampoMarcador(const QString& v) { campoMarcador = v; }
  void set_11ApplyAposMarcador(bool v) { applyAposMarcador = v; }

  bool ordenaPorTitulo = false;
  bool usaCampoMarcador = false;
  QString campoMarcador;
  bool applyAposMarcador = false;
  QPixmap imgTrue, imgFalse;
  TDBLookupComboBoxC* _09DBLookupOrdenacao = nullptr;

 signals:
  void _03AntesdeOrdenarLista(int coluna);
  void _04DepoisdeOrdenarLista(int coluna);
  void _OnDepoisExecutarMarcador();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  [[nodiscard]] bool EhMarcador(int coluna) const;
  void SeguirCursor();
  TModeloDataSet* modelo_;
  bool movendo_ = false;
  friend class TDelegadoMarcador;
};

}  // namespace app::kit
