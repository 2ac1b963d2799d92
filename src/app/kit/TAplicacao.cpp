#include "app/kit/TAplicacao.h"

#include <exception>

#include "app/shell/TLogErro.h"

namespace app::kit {

TAplicacao::TAplicacao(int& argc, char** argv) : QApplication(argc, argv) {}

bool TAplicacao::notify(QObject* alvo, QEvent* evento) {
  try {
    return QApplication::notify(alvo, evento);
  } catch (const std::exception& e) {
    TratarExcecao(e.what());
  } catch (...) {
    TratarExcecao("Erro desconhecido");
  }
  return false;
}

void TAplicacao::TratarExcecao(const char* mensagem) {
  try {
    TLogErro::GravaLog("Aplicacao", "", "notify", mensagem, true, false);
  } catch (...) {
    // The log itself failed (disk full, folder gone): nothing more can be done
    // here, and throwing would end the program.
  }
}

}  // namespace app::kit
