#pragma once
// The window shown while the backup's dump runs ("Cópia de Segurança").
#include <QWidget>
#include <memory>

namespace Ui {
class TFCopiaSeguranca;
}

namespace app {

class TFCopiaSeguranca : public QWidget {
 public:
  explicit TFCopiaSeguranca(QWidget* parent = nullptr);
  ~TFCopiaSeguranca() override;
  [[nodiscard]] QString Texto() const;

 private:
  std::unique_ptr<Ui::TFCopiaSeguranca> ui_;
};

}  // namespace app
