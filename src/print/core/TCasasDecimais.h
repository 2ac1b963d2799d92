#pragma once
// Decimal places and masks of quantities, unit values and rates on the printed forms.
#include <string>

namespace print {

enum TDetFormato { tdetInteger, tdetMascara };

class TCasasDecimais {
 public:
  TDetFormato Formato = tdetInteger;
  std::string MaskqCom = ",0.00";
  std::string MaskvUnCom = ",0.00";
  std::string MaskAliquota = ",0.00";

  [[nodiscard]] int qCom() const { return qCom_; }
  [[nodiscard]] int vUnCom() const { return vUnCom_; }
  [[nodiscard]] int Aliquota() const { return aliquota_; }
  // Quantities and rates within 0..4 (above 3 becomes 4), unit values within 0..10
  // (above 9 becomes 10); a negative value becomes 0.
  void SetqCom(int v) { qCom_ = Limitar(v, 4); }
  void SetvUnCom(int v) { vUnCom_ = Limitar(v, 10); }
  void SetAliquota(int v) { aliquota_ = Limitar(v, 4); }

 private:
  static int Limitar(int v, int maximo) { return v < 0 ? 0 : (v >= maximo ? maximo : v); }
  int qCom_ = 2;
  int vUnCom_ = 2;
  int aliquota_ = 2;
};

}  // namespace print
