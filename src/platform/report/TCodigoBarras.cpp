#include "platform/report/TCodigoBarras.h"

#include <zint.h>

#include <memory>
#include <string>

#include "platform/report/ERelatorioException.h"

namespace platform::report {

namespace {

struct LiberaSimbolo {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using SimboloZint = std::unique_ptr<zint_symbol, LiberaSimbolo>;

TSimbolo Gerar(int simbologia, std::string_view dados, const char* nome) {
  if (dados.empty()) throw ERelatorioException(std::string(nome) + ": sem dados");
  if (dados.size() > TCodigoBarras::MaximoBytes)
    throw ERelatorioException(std::string(nome) + ": dados longos demais (" + std::to_string(dados.size()) + " bytes)");
  SimboloZint s(ZBarcode_Create());
  if (!s) throw ERelatorioException(std::string(nome) + ": sem memória para o símbolo");
  s->symbology = simbologia;
  s->input_mode = DATA_MODE;
  s->show_hrt = 0;
  s->whitespace_width = 0;
  s->whitespace_height = 0;
  s->border_width = 0;
  s->scale = 1.0f;
  const int rc = ZBarcode_Encode_and_Buffer_Vector(s.get(), reinterpret_cast<const unsigned char*>(dados.data()),
                                                   static_cast<int>(dados.size()), 0);
  if (rc >= ZINT_ERROR || !s->vector)
    throw ERelatorioException(std::string(nome) + ": " + s->errtxt);
  TSimbolo r;
  r.modulosLargura = s->width;
  r.modulosAltura = simbologia == BARCODE_QRCODE ? s->rows : 1;
  const double larguraVetor = s->vector->width;
  const double alturaVetor = s->vector->height;
  if (larguraVetor <= 0 || alturaVetor <= 0 || r.modulosLargura <= 0)
    throw ERelatorioException(std::string(nome) + ": símbolo vazio");
  // Vector coordinates scaled back to modules: across by the symbol's width, down by
  // its rows (a linear code is one row as high as the vector).
  const double kx = r.modulosLargura / larguraVetor;
  const double ky = r.modulosAltura / alturaVetor;
  for (const zint_vector_rect* v = s->vector->rectangles; v; v = v->next)
    r.barras.emplace_back(v->x * kx, v->y * ky, v->width * kx, v->height * ky);
  return r;
}

}  // namespace

TSimbolo TCodigoBarras::Code128(std::string_view dados) { return Gerar(BARCODE_CODE128, dados, "Code 128"); }

TSimbolo TCodigoBarras::QRCode(std::string_view dados) { return Gerar(BARCODE_QRCODE, dados, "QR Code"); }

TSimbolo TCodigoBarras::Interleaved2de5(std::string_view dados) {
  // The encoder would pad an odd count with a leading zero, which changes the data read
  // back: refuse it, and anything but digits, here.
  if (dados.size() % 2 != 0) throw ERelatorioException("Interleaved 2 of 5: quantidade ímpar de dígitos");
  for (char c : dados)
    if (c < '0' || c > '9') throw ERelatorioException("Interleaved 2 of 5: somente dígitos");
  return Gerar(BARCODE_C25INTER, dados, "Interleaved 2 of 5");
}

}  // namespace platform::report
