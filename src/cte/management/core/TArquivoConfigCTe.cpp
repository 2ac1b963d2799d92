/*
 * Reads and writes this workstation's certificate serials and token modules in one ini file.
 * Nothing is kept between calls: each one opens the file again, so a change on disk is seen by the
 * next read.
 */
#include "cte/management/core/TArquivoConfigCTe.h"

#include <stdexcept>

#include "app/shell/TShell.h"
#include "cte/management/core/FuncoesDFE.h"
#include "platform/ini/IniFile.h"
#include "registers/documentos/TFuncoesDocumentos.h"

namespace cte::gestao {

std::filesystem::path TArquivoConfigCTe::Caminho() { return app::TShell::PastaDados() / "configcte.ini"; }

std::string TArquivoConfigCTe::ChaveModulo(std::string_view cnpjcpf) { return RemoverMascaraDocumento(cnpjcpf); }

std::string TArquivoConfigCTe::ChaveServico(std::string_view cnpjcpf) {
  return registers::TFuncoesDocumentos::SomenteLetrasNumerosMaiusculas(cnpjcpf);
}

std::string TArquivoConfigCTe::LerNumeroSerie(std::string_view chave) {
  return platform::ini::IniFile(Caminho()).ReadString(kSecao, chave);
}

void TArquivoConfigCTe::GravarNumeroSerie(std::string_view chave, std::string_view serie) {
  try {
    // Opened inside the try so that a failure to read the existing file gets the same message as a
    // failure to save it.
    platform::ini::IniFile ini(Caminho());
    ini.WriteString(kSecao, chave, serie);
    ini.Save();
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("Não foi possível gravar configcte.ini: ") + e.what());
  }
}

platform::crypto::TokenModules TArquivoConfigCTe::LerModulosPKCS11() {
  const platform::ini::IniFile ini(Caminho());
  platform::crypto::TokenModules modulos;
  // A missing key returns the defaults untouched; an empty one goes on and turns the system's
  // modules off.
  if (!ini.HasKey(kSecaoPKCS11, "Modulos")) return modulos;
  modulos.system = false;
  modulos.origem = Caminho().string();
  const std::string lista = ini.ReadString(kSecaoPKCS11, "Modulos");
  size_t inicio = 0;
  // Blank items are dropped: "a.so; ;b.so" gives a.so and b.so. The last item has no separator, so
  // the end of the text closes it and the next start, one past the size, ends the loop.
  while (inicio <= lista.size()) {
    size_t fim = lista.find(';', inicio);
    if (fim == std::string::npos) fim = lista.size();
    std::string item = lista.substr(inicio, fim - inicio);
    const size_t a = item.find_first_not_of(" \t");
    const size_t b = item.find_last_not_of(" \t");
    if (a != std::string::npos) modulos.paths.push_back(item.substr(a, b - a + 1));
    inicio = fim + 1;
  }
  return modulos;
}

}  // namespace cte::gestao
