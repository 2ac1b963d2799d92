#pragma once
// Barcode symbols as rectangles in module units, from the encoder's vector output, so
// they are drawn as vector bars at any resolution, never as a scaled picture.
#include <QRectF>
#include <string_view>
#include <vector>

namespace platform::report {

struct TSimbolo {
  int modulosLargura = 0;  // modules across, without quiet zone
  int modulosAltura = 0;   // rows of a matrix code; 1 for a linear code
  std::vector<QRectF> barras;  // dark areas, in modules from the top-left corner
};

class TCodigoBarras {
 public:
  // Longest data accepted; a QR code holds at most 2953 bytes anyway.
  static constexpr std::size_t MaximoBytes = 4096;

  // Code 128 with automatic set choice (an all-digit even-length text takes set C).
  // Raises ERelatorioException with the encoder's message when it cannot be encoded.
  static TSimbolo Code128(std::string_view dados);
  // QR code in byte mode: the bytes as given (UTF-8 text without byte-order mark), the
  // encoder's default error-correction level.
  static TSimbolo QRCode(std::string_view dados);
  // Interleaved 2 of 5 of an even count of digits, without check digit or bearer bars,
  // wide elements three modules wide (the boleto barcode).
  static TSimbolo Interleaved2de5(std::string_view dados);
};

}  // namespace platform::report
