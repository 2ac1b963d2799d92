#include "app/kit/TAplicacao.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>
#include <exception>
#include <iostream>

#include "app/kit/TAjusteTela.h"
#include "app/kit/TEnterNoBotao.h"
#include "app/kit/TEstiloFoco.h"
#include "app/kit/TMenuPorTeclado.h"
#include "app/kit/TOrdemFoco.h"
#include "app/kit/TRodaSoComFoco.h"
#include "app/kit/TTabEntreCampos.h"
#include "app/shell/TLogErro.h"

namespace app::kit {

TAplicacao::TAplicacao(int& argc, char** argv) : QApplication(argc, argv) {
  NumerosSemLocalidade();
  setStyle(new TEstiloFoco);
  installEventFilter(new TAjusteTela(this));
  installEventFilter(new TRodaSoComFoco(this));
  installEventFilter(new TTabEntreCampos(this));
  installEventFilter(new TOrdemFoco(this));
  installEventFilter(new TEnterNoBotao(this));
  installEventFilter(new TMenuPorTeclado(this));
  // Qt's dialogs write dates and numbers as the office reads them, whatever the machine's locale.
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  if (!CarregarTraducoes(*this))
    std::cerr << "fretixcte: traduções do Qt (pt_BR) não encontradas em "
              << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString()
              << "; instale o pacote qt6-translations-l10n\n";
}

void TAplicacao::NumerosSemLocalidade() {
  // QApplication has just handed the session's locale to the C library; a decimal
  // comma there would reach any conversion that still goes through it. Texts and
  // collation stay the user's.
  std::setlocale(LC_NUMERIC, "C");
}

bool TAplicacao::CarregarTraducoes(QCoreApplication& aplicacao) {
  auto* qt = new QTranslator(&aplicacao);
  if (!qt->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete qt;
    return false;
  }
  QCoreApplication::installTranslator(qt);
  return true;
}

bool TAplicacao::notify(QObject* alvo, QEvent* evento) {
  try {
    return QApplication::notify(alvo, evento);
  } catch (const std::exception& e) {
    TratarExcecao(e);
  } catch (...) {
    TratarExcecao("Erro desconhecido");
  }
  return false;
}

void TAplicacao::TratarExcecao(const std::exception& erro) {
  try {
    TLogErro::GravaLog("Aplicacao", "", "notify", erro, true, false);
  } catch (...) {
    // As below: nothing more can be done here.
  }
}

void TAplicacao::TratarExcecao(const char* mensagem) {
  try {
    TLogErro::GravaLog("Aplicacao", "", "notify", mensagem, true, false);
  } catch (...) {
    // The log never throws, but showing the message may (memory): nothing
    // more can be done here, and throwing would end the program.
  }
}

}  // namespace app::kit
