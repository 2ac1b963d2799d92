#pragma once
// The window shown while the schema scripts run: "Aguarde Realizando
// Atualização do Sistema.", a status text and a bar from 0 to the number of
// scripts. Shown without blocking; the update moves it.
#include <QWidget>
#include <memory>

namespace Ui {
class TFAtualizacaoBanco;
}

namespace app {

class TFAtualizacaoBanco : public QWidget {
 public:
  explicit TFAtualizacaoBanco(QWidget* parent = nullptr);
  ~TFAtualizacaoBanco() override;
  void Iniciar(int maximo, const QString& texto);
  void Atualizar(int posicao, const QString& texto);
  [[nodiscard]] QString Titulo() const;
  [[nodiscard]] QString Texto() const;
  [[nodiscard]] int Posicao() const;
  [[nodiscard]] int Maximo() const;

 private:
  std::unique_ptr<Ui::TFAtualizacaoBanco> ui_;
};

}  // namespace app
