/*
 * Copies the settings of a TZORoDFeReport into a report, its print job and its PDF target, and
 * fits a logo or a text to the element that shows it. The routines keep no state and do not call
 * one another: each works on the object passed in by reference or returns a new string.
 * AjustarFiltroPDF reports a bad file name or folder by exception, while CarregarLogo reports an
 * unusable picture by its result.
 */
#include "print/TDFeReportLayout.h"

#include <filesystem>
#include <system_error>

#include "dfe/base/EZORoException.h"
#include "dfe/util/Arquivos.h"
#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"

namespace print {

using platform::report::TAjusteImagem;
using platform::report::TElemento;

void TDFeReportLayout::AjustarReport(platform::report::TRelatorio& relatorio, const TZORoDFeReport& config) {
  auto& imp = relatorio.impressao;
  imp.mostrarProgresso = config.MostraStatus;
  imp.mostrarDialogo = config.MostraSetup && !config.MostraPreview;
  imp.copias = config.NumCopias();
  imp.impressora = config.NumCopias() > 0 ? config.Impressora : std::string();
  imp.duplexDesligado = true;
  imp.arquivoSaida = config.ArquivoImpressao;
}

void TDFeReportLayout::AjustarMargem(platform::report::TRelatorio& relatorio, const TZORoDFeReport& config) {
  relatorio.margensMm = QMarginsF(config.MargemEsquerda, config.MargemSuperior, config.MargemDireita, config.MargemInferior);
}

void TDFeReportLayout::AjustarFiltroPDF(platform::report::TDocumentoPdf& pdf, const TZORoDFeReport& config,
                                        const std::string& arquivo) {
  std::string nome = dfe::utf8::Aparar(arquivo);
  if (nome.empty()) throw dfe::EZORoException("Erro ao gerar PDF. Arquivo não informado");
  std::string pasta, base, extensao;
  dfe::SepararNomeArquivo(nome, pasta, base, extensao);
  if (pasta.empty()) {
    nome = dfe::PastaDados() + nome;
  } else {
    std::error_code ec;
    // An existing folder is no error for create_directories, which then just returns false.
    // Success is therefore judged by the error code and by the folder being there, not by the
    // return value.
    std::filesystem::create_directories(pasta, ec);
    if (ec || !std::filesystem::is_directory(pasta))
      throw dfe::EZORoException("Erro ao gerar PDF. Diretório: " + pasta + " não pode ser criado");
  }
  // The PDF object is changed only after the name and folder have passed, so an exception above
  // leaves it as it was.
  pdf.mostrarProgresso = config.MostraStatus;
  pdf.arquivo = nome;
}

void TDFeReportLayout::AjustarFiltroStream(platform::report::TDocumentoPdf& pdf, const TZORoDFeReport& config) {
  pdf.mostrarProgresso = config.MostraStatus;
}

bool TDFeReportLayout::CarregarLogo(QImage& imagem, const std::string& logo) {
  imagem = QImage();
  if (dfe::utf8::Aparar(logo).empty()) return false;
  std::error_code ec;
  // A text of 4096 bytes or more goes straight to decoding, without being tried as a path. For
  // shorter data the error code keeps a failed file lookup from throwing, and decoding follows.
  if (logo.size() < 4096 && std::filesystem::is_regular_file(logo, ec)) {
    if (imagem.load(QString::fromStdString(logo))) return true;
    imagem = QImage();
    return false;
  }
  if (imagem.loadFromData(reinterpret_cast<const uchar*>(logo.data()), static_cast<int>(logo.size()))) return true;
  imagem = QImage();
  return false;
}

void TDFeReportLayout::AjustarLogo(TElemento& imagem, const TExpandeLogoMarcaConfig& config) {
  // Dimensionar wins when both flags are set.
  if (config.Dimensionar)
    imagem.ajuste = TAjusteImagem::Proporcional;
  else if (config.Esticar)
    imagem.ajuste = TAjusteImagem::Esticar;
  else
    imagem.ajuste = TAjusteImagem::Original;
  // The four values are taken together: one above 0 replaces the whole area, including the values
  // left at 0.
  if (config.Altura > 0 || config.Esquerda > 0 || config.Topo > 0 || config.Largura > 0)
    imagem.area = QRectF(config.Esquerda, config.Topo, config.Largura, config.Altura);
}

void TDFeReportLayout::DiminuirFonteSeNecessario(TElemento& memo, int tamanhoMinimo) {
  const int minimo = tamanhoMinimo < 1 ? 1 : tamanhoMinimo;
  const QString texto = QString::fromStdString(memo.texto);
  while (memo.fonte.tamanho > minimo && memo.fonte.LarguraTexto(texto) > memo.area.width()) memo.fonte.tamanho -= 1;
  // Whole-point steps can pass the minimum: 6.5 with a minimum of 5 goes to 5.5, then 4.5, and is
  // raised to 5 here. A font that started below the minimum is raised too, even if its text fits.
  if (memo.fonte.tamanho < minimo) memo.fonte.tamanho = minimo;
}

std::string TDFeReportLayout::EspacejarTextoGrafico(const std::string& texto, double largura,
                                                    const platform::report::TFonte& fonte) {
  if (largura <= 0) return texto;
  // Counted in characters, so an accented letter counts once. A text of 40 characters is tried at
  // 41, 42 and so on; if 58 is the first length to reach the width, the result for 57 is returned.
  const int inicio = static_cast<int>(dfe::utf8::Decodificar(texto).size()) + 1;
  std::string ultimo = dfe::JustificarTexto(texto, inicio - 1, "|", U' ', true);
  // A text that cannot reach the width in a thousand more characters is left as it is.
  for (int tamanho = inicio; tamanho < inicio + 1000; ++tamanho) {
    std::string atual = dfe::JustificarTexto(texto, tamanho, "|", U' ', true);
    if (fonte.LarguraTexto(QString::fromStdString(atual)) >= largura) return ultimo;
    ultimo = std::move(atual);
  }
  return ultimo;
}

}  // namespace print
