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
    platform::ini::IniFile ini(Caminho());
    ini.WriteString(kSecao, chave, serie);
    ini.Save();
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("Não foi possível gravar configcte.ini: ") + e.what());
  }
}

}  // namespace cte::gestao
