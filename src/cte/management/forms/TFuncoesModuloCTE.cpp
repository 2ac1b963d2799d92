#include "cte/management/forms/TFuncoesModuloCTE.h"

#include <QApplication>
#include <QLineEdit>
#include <exception>
#include <memory>

#include "app/shell/IAlerta.h"
#include "app/shell/TChaveSegredos.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TProjeto.h"
#include "app/shell/TShell.h"
#include "cte/management/core/TFuncoesModuloCTE.h"
#include "cte/management/forms/TDMCTE.h"
#include "cte/management/forms/TFConfiguracaoCTe.h"
#include "platform/crypto/SecretCipher.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"

namespace cte::gestao::telas {

namespace ds = platform::dataset;

std::function<void(QWidget&)> TFuncoesModuloCTE::aoCriarJanela;

namespace {

void Log(const char* rotina, const std::exception& e) {
  app::TLogErro::GravaLog(TFuncoesModuloCTE::kModulo, TFuncoesModuloCTE::kTabela, rotina, e.what(), true, false);
}

void Mensagem(const std::string& texto) { app::TShell::Alerta().Alerta(texto, app::TTipoAlerta::TAPressioneESC); }

// The typed passwords, enciphered into their fields; false (said, focused)
// when one is typed and there is no key.
bool CifrarSenhas(TFConfiguracaoCTe& tela, ds::Query& configuracao) {
  for (const auto& [edicao, coluna] : TFConfiguracaoCTe::Senhas()) {
    auto* e = tela.findChild<QLineEdit*>(edicao);
    if (e == nullptr || e->text().isEmpty()) continue;
    const platform::crypto::SecretCipher* cifra = app::TChaveSegredos::Cifra();
    if (cifra == nullptr) {
      Mensagem(TFConfiguracaoCTe::RotuloSenha(edicao) + ": " + app::TChaveSegredos::Mensagem());
      e->setFocus();
      return false;
    }
    platform::crypto::SecretText valor(e->text().toStdString());
    configuracao.FieldByName(coluna).SetValue(platform::db::Value(cifra->Encrypt(valor)));
  }
  return true;
}

}  // namespace

namespace {
TDMCTE& DM() {
  static std::unique_ptr<TDMCTE> dm;
  if (!dm) dm = std::make_unique<TDMCTE>();
  return *dm;
}
}  // namespace

TDMCTE& TFuncoesModuloCTE::CriarDM() {
  TDMCTE& dm = DM();
  dm.AbrirConfiguracao();
  return dm;
}

void TFuncoesModuloCTE::ChamaConfiguracao() {
  try {
    TDMCTE& dm = CriarDM();
    dm.AbrirConfiguracaoBoleto();
    dm.EditarConfiguracao();
    auto tela = std::make_unique<TFConfiguracaoCTe>(dm, QApplication::activeWindow());
    tela->Modulo = kModulo;
    if (aoCriarJanela) aoCriarJanela(*tela);
    tela->exec();
    tela.reset();
    // A window closed some other way than its buttons leaves nothing pending.
    dm.CancelarConfiguracao();
    app::TProjeto::LiberaMemoria();
  } catch (const std::exception& e) {
    Log("ChamaConfiguracao", e);
  }
}

bool TFuncoesModuloCTE::GravarConfiguracao(TFConfiguracaoCTe& tela) {
  try {
    TDMCTE& dm = tela.DM();
    if (!CifrarSenhas(tela, dm.TabConfiguracaoCTE())) return false;
    GravarNumeroSerieCertificado(tela.NumeroSerie());
    dm.GravarConfiguracao();
    Mensagem("Operação realizada com sucesso!");
  } catch (const std::exception& e) {
    Log("GravarConfiguracao", e);
  }
  return true;
}

void TFuncoesModuloCTE::CancelarConfiguracao() {
  try {
    DM().CancelarConfiguracao();
    Mensagem("Operação Cancelada Com Sucesso!");
  } catch (const std::exception& e) {
    Log("CancelarConfiguracao", e);
  }
}

void TFuncoesModuloCTE::GravarNumeroSerieCertificado(const std::string& serial) {
  cte::gestao::TFuncoesModuloCTE::GravarNumeroSerieCertificado(serial);
}

std::string TFuncoesModuloCTE::LerNumeroSerieCertificado() {
  return cte::gestao::TFuncoesModuloCTE::LerNumeroSerieCertificado();
}

}  // namespace cte::gestao::telas
