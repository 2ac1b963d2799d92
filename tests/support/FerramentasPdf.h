#pragma once
// Test helpers around PDFs and pictures: the Qt application the layout tests need, and
// the command-line tools that read PDFs (poppler) and barcodes (ZXing) back. Header-only
// so only the tests that use Qt pay for it.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace fxtest {

inline QApplication& AppQt() {
  // Another helper of the same program may have made it already: Qt allows one.
  if (auto* existente = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existente;
  static int argc = 1;
  static char nome[] = "fxtest";
  static char* argv[] = {nome, nullptr};
  static QApplication* app = [] {
    auto* a = new QApplication(argc, argv);
    // As the program does right after its application object (Qt set the C locale
    // from the environment).
    std::setlocale(LC_NUMERIC, "C");
    return a;
  }();
  return *app;
}

// pdftotext separates words by one or more blanks as the layout needs: collapse
// them, keeping the lines.
inline std::string CompactarBrancos(const std::string& s) {
  std::string r;
  for (char c : s) {
    if (c == ' ' && !r.empty() && r.back() == ' ') continue;
    r += c;
  }
  return r;
}

// Runs of blanks and line breaks as one blank, none at the start: for texts
// whose cells pdftotext spaces and breaks freely.
inline std::string CompactarEspacos(const std::string& s) {
  std::string r;
  bool branco = false;
  for (char c : s) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r') {
      branco = true;
      continue;
    }
    if (branco && !r.empty()) r += ' ';
    branco = false;
    r += c;
  }
  return r;
}

struct Saida {
  int codigo = -1;
  std::string texto;
  std::string erros;
};

inline Saida Executar(const QString& programa, const QStringList& argumentos) {
  QProcess p;
  p.start(programa, argumentos);
  Saida s;
  if (!p.waitForStarted(10000)) {
    s.erros = programa.toStdString() + " não iniciou";
    return s;
  }
  p.waitForFinished(120000);
  s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  s.texto = p.readAllStandardOutput().toStdString();
  s.erros = p.readAllStandardError().toStdString();
  return s;
}

inline std::string PdfTexto(const std::string& pdf, bool layout = true) {
  QStringList a;
  if (layout) a << "-layout";
  a << QString::fromStdString(pdf) << "-";
  return Executar("pdftotext", a).texto;
}

inline std::string PdfInfo(const std::string& pdf, bool meta = false) {
  QStringList a;
  if (meta) a << "-meta";
  a << QString::fromStdString(pdf);
  return Executar("pdfinfo", a).texto;
}

// Pages as PNG files "<prefixo>-N.png" at the resolution given.
inline std::vector<std::string> PdfParaPng(const std::string& pdf, const std::string& prefixo, int dpi = 300) {
  {
    QFileInfo antigo(QString::fromStdString(prefixo));
    QDir pasta = antigo.absoluteDir();
    for (const auto& f : pasta.entryList({antigo.fileName() + "-*.png"}, QDir::Files)) pasta.remove(f);
  }
  Executar("pdftoppm", {"-r", QString::number(dpi), "-png", QString::fromStdString(pdf), QString::fromStdString(prefixo)});
  QFileInfo fi(QString::fromStdString(prefixo));
  QDir dir = fi.absoluteDir();
  std::vector<std::string> r;
  for (const auto& f : dir.entryList({fi.fileName() + "-*.png"}, QDir::Files, QDir::Name))
    r.push_back(dir.filePath(f).toStdString());
  return r;
}

// Texts of every barcode of the format found in the picture. Without downscaled passes:
// the reader's 1.4 build aborts while merging a symbol found again at a smaller scale.
inline std::vector<std::string> LerCodigos(const std::string& png, const QString& formato) {
  const Saida s = Executar("ZXingReader", {"-noscale", "-format", formato, QString::fromStdString(png)});
  std::vector<std::string> r;
  std::size_t i = 0;
  const std::string marca = "Text:";
  while ((i = s.texto.find(marca, i)) != std::string::npos) {
    const auto a = s.texto.find('"', i);
    const auto fim = s.texto.find('\n', i);
    const auto b = s.texto.rfind('"', fim);
    if (a != std::string::npos && b != std::string::npos && b > a) r.push_back(s.texto.substr(a + 1, b - a - 1));
    i = fim == std::string::npos ? s.texto.size() : fim;
  }
  return r;
}

// A fresh folder under the build's test folder, for one test case: ctest runs
// the cases of a program side by side, and one case emptying a folder another
// is writing into took that one's PDF away before pdftotext could read it.
inline std::string PastaTeste(const std::string& nome) {
  std::string caso = "fora-de-caso";
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
    caso = std::string(info->test_suite_name()) + "-" + info->name();
  // No dot (a folder name with one reads as a file name with its extension to
  // the printers' "folder or file" rule) and no slash (parameterised names).
  for (char& c : caso)
    if (c == '/' || c == '.') c = '_';
  QDir d(QString(FX_TEST_TMP) + "/" + QString::fromStdString(nome) + "/" + QString::fromStdString(caso));
  d.removeRecursively();
  d.mkpath(".");
  return d.absolutePath().toStdString();
}

}  // namespace fxtest
