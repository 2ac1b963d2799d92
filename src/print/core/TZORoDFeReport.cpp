/*
 * Works out where a PDF goes and what it is called, and turns numbers into printed text. Folder
 * and name are trimmed and split when set, and each setter may fill the other's field, so the
 * later call wins; PathPDF adds the default folder and the document's own folder only on reading.
 */
#include "print/core/TZORoDFeReport.h"

#include <cmath>

#include "dfe/util/Arquivos.h"
#include "dfe/util/Numeros.h"
#include "dfe/util/Utf8.h"

namespace print {

TZORoDFeReport::TZORoDFeReport()
    : casasDecimais_(std::make_unique<TCasasDecimais>()),
      expandeLogoMarcaConfig_(std::make_unique<TExpandeLogoMarcaConfig>()) {}

TZORoDFeReport::~TZORoDFeReport() = default;

std::string TZORoDFeReport::PathPDF() {
  std::string pasta = dfe::utf8::Aparar(pathPDF_);
  if (pasta.empty()) pasta = dfe::PastaDados() + "pdf/";
  if (UsaSeparadorPathPDF) pasta = dfe::IncluirBarraFinal(PastaPDFDoDocumento(pasta));
  return pasta;
}

void TZORoDFeReport::SetPathPDF(const std::string& valor) {
  if (valor == pathPDF_) return;
  std::string pasta = dfe::utf8::Aparar(valor);
  std::string dir, nome, extensao;
  dfe::SepararNomeArquivo(pasta, dir, nome, extensao);
  // Both parts are needed to count as a file: "out/nota.pdf" gives folder "out/" and name
  // "nota.pdf".
  if (!extensao.empty() && !nome.empty()) {
    nomeDocumento_ = nome + extensao;
    pasta = dir;
  }
  pathPDF_ = pasta.empty() ? std::string() : dfe::IncluirBarraFinal(pasta);
}

void TZORoDFeReport::SetNomeDocumento(const std::string& valor) {
  if (valor == nomeDocumento_) return;
  std::string nome = dfe::utf8::Aparar(valor);
  std::string dir, base, extensao;
  dfe::SepararNomeArquivo(nome, dir, base, extensao);
  if (!dir.empty()) {
    // Written to the field directly, since the name has already been split off here.
    pathPDF_ = dfe::IncluirBarraFinal(dir);
    nome = base + extensao;
  }
  // Tested on the extension split off above: "nota" becomes "nota.pdf", while an empty name stays
  // empty.
  if (!nome.empty() && extensao.empty()) nome += ".pdf";
  nomeDocumento_ = nome;
}

std::string TZORoDFeReport::PastaPDFDoDocumento(const std::string& pasta) { return pasta; }

std::string TZORoDFeReport::FormatarQuantidade(double valor, bool forcarDecimais) const {
  const auto& c = CasasDecimais();
  // Without forcarDecimais, 12.0 equals its truncation and skips the mask, while 12.5 takes it.
  if (forcarDecimais || std::trunc(valor) != valor)
    return dfe::FormatarNumeroBR(valor, c.Formato == tdetMascara ? c.MaskqCom : dfe::MascaraCasasDecimais(c.qCom()));
  return dfe::NumeroParaTexto(valor, ',');
}

std::string TZORoDFeReport::FormatarValorUnitario(double valor) const {
  const auto& c = CasasDecimais();
  return dfe::FormatarNumeroBR(valor, c.Formato == tdetMascara ? c.MaskvUnCom : dfe::MascaraCasasDecimais(c.vUnCom()));
}

std::string TZORoDFeReport::FormatarAliquota(double valor) const {
  const auto& c = CasasDecimais();
  return dfe::FormatarNumeroBR(valor,
                               c.Formato == tdetMascara ? c.MaskAliquota : dfe::MascaraCasasDecimais(c.Aliquota()));
}

}  // namespace print
