#pragma once
// Data-aware choice of a key from a list dataset: shows the list field of each
// row, writes the chosen row's key field into its own field. "Limpar" in its
// context menu empties the choice and the field.
#include <QComboBox>
#include <QVariant>

#include "app/kit/IControleDados.h"
#include "app/kit/TLigacaoControle.h"

namespace app::kit {

class TDBLookupComboBoxC : public QComboBox, public IControleDados {
  Q_OBJECT
  Q_PROPERTY(bool _01Obrigatorio READ Obrigatorio WRITE set_01Obrigatorio)
  Q_PROPERTY(bool _04VerificaDuplicado MEMBER verificaDuplicado_ WRITE set_04VerificaDuplicado)
  Q_PROPERTY(QString dataField MEMBER campo_ WRITE setDataField)
 public:
  explicit TDBLookupComboBoxC(QWidget* parent = nullptr);

  void SetDataSource(TDataSource* ds) override { ligacao_.SetDataSource(ds); }
  [[nodiscard]] TLigacaoControle& Ligacao() { return ligacao_; }
  void set_01Obrigatorio(bool on) { ligacao_.SetObrigatorio(on); }
  // The list: its data source, key field and shown field. Reloads the entries.
  void SetLista(TDataSource* lista, const QString& campoChave, const QString& campoLista);
  [[nodiscard]] TDataSource* ListSource() const { return lista_; }
  [[nodiscard]] const QString& KeyField() const { return chave_; }
  void Recarregar();

  // The chosen key (invalid when none). Setting a key that is not listed (0) clears the choice.
  [[nodiscard]] QVariant KeyValue() const;
  void SetKeyValue(const QVariant& chave);
  // Empties the choice and, when bound, the field (the dataset must be editing).
  void Limpar();
  // The list's field of that name on the chosen entry (e.g. the state of the
  // chosen city); nullptr when nothing is chosen or the list lacks the field.
  [[nodiscard]] platform::dataset::DataField* CampoDaLista(const QString& nome);

  // Designer's generated code sets the properties through these.
  void set_04VerificaDuplicado(bool v) { verificaDuplicado_ = v; }
  void setDataField(const QString& v) { campo_ = v; }

  QWidget* Widget() override { return this; }
  TDataSource* DataSource() const override { return ligacao_.DataSource(); }
  QString CampoNome() const override { return campo_; }
  bool Obrigatorio() const override { return ligacao_.Obrigatorio(); }
  bool VerificaDuplicado() const override { return verificaDuplicado_; }
  bool Vazio() const override { return currentIndex() < 0; }
  bool GravarNoCampo() override;
  void LerDoCampo() override;

 signals:
  void _OnChange();

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  // Moves the list dataset to the chosen row (the duplicate check reads its key
  // there); false when nothing is chosen or the row is not listed.
  bool PosicionarLista();
  TLigacaoControle ligacao_{*this, this};
  TDataSource* lista_ = nullptr;
  QString chave_, mostrado_, campo_;
  bool verificaDuplicado_ = false;
  QVariant ultimaChave_;
};

}  // namespace app::kit
