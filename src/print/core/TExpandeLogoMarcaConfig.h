#pragma once
// Placement of the logo when it takes the whole issuer block of a printed form, in
// layout units; all four at 0 keep the form's own place.
namespace print {

class TExpandeLogoMarcaConfig {
 public:
  int Altura = 0;
  int Esquerda = 0;
  int Topo = 0;
  int Largura = 0;
  bool Dimensionar = false;  // keep the picture's proportions when scaling
  bool Esticar = true;       // stretch the picture to the image area
};

}  // namespace print
