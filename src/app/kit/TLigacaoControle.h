#pragma once
// The part every data-aware control of the kit shares: its data source and
// field, the caption label's emphasis (bold and underlined when required, bold
// while focused) and the focus events _OnEnter / _OnExit.
#include <QFont>
#include <QObject>
#include <QPointer>

#include "app/kit/TDataSource.h"
#include <QString>

class QFocusEvent;
class QLabel;
class QWidget;

namespace app::kit {

class IControleDados;
class TDataSource;

class TLigacaoControle : public QObject {
  Q_OBJECT
 public:
  TLigacaoControle(IControleDados& controle, QWidget* widget);

  void SetDataSource(TDataSource* ds);
  [[nodiscard]] TDataSource* DataSource() const { return ds_; }
  QString campo;

  [[nodiscard]] bool Obrigatorio() const { return obrigatorio_; }
  // Restyles the caption label at once (bold and underlined, or plain).
  void SetObrigatorio(bool on);

  void Entrou();
  void Saiu();
  // True when the control loses the focus to a click on its window's "Cancelar"
  // button (the forms name it BtnCancelar): the cancel drops what was typed, so
  // leaving writes nothing and asks nothing, and a text the field refuses never
  // holds the clerk (a message there would swallow the click).
  [[nodiscard]] bool SaindoParaCancelar(const QFocusEvent& saida) const;
  // True while the control is showing the field's value (its edits are not the user's).
  bool lendo = false;
  // True while a keystroke puts the dataset into edit: the control keeps what is being typed.
  bool digitando = false;

 signals:
  void _OnEnter();
  void _OnExit();

 private:
  IControleDados& controle_;
  QWidget* widget_;
  QPointer<TDataSource> ds_;
  bool obrigatorio_ = false;
  QFont::Weight pesoAntigo_ = QFont::Normal;
  bool sublinhadoAntigo_ = false;
  bool dentro_ = false;
};

}  // namespace app::kit
