#include "cte/management/forms/TFuncoesModuloCTE.h"

#include <QApplication>
#include <QLineEdit>
#include <climits>
#include <optional>
#include <exception>
#include <memory>

#include "app/kit/TFObterCampo.h"
#include "app/shell/IAlerta.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TUteis.h"
#include "app/shell/TChaveSegredos.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TProjeto.h"
#include "app/shell/TShell.h"
#include "cte/management/core/TFuncoesModuloCTE.h"
#include "cte/management/core/TNumeracaoCTe.h"
#include "cte/management/forms/TDMCTE.h"
#include "cte/management/forms/TFConfiguracaoCTe.h"
#include "platform/crypto/SecretCipher.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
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

int32_t TFuncoesModuloCTE::ProximoNumeroCTe(int32_t codmodeloserie) {
  int32_t n = cte::gestao::TNumeracaoCTe::UltimoNumero(app::GetConn(), codmodeloserie);
  if (n > 0) return n + 1;
  std::string valor;
  if (app::kit::TFObterCampo::ObterCampo("Número Cte", "Informe o Número Inicial do CTe", valor, 0, 0,
                                         app::kit::TCOperacaoCampo::tcInteger)) {
    try {
      std::size_t fim = 0;
      const long lido = std::stol(valor, &fim);
      if (fim == valor.size() && lido > 0 && lido <= INT32_MAX) n = static_cast<int32_t>(lido);
    } catch (const std::exception&) {
      n = 0;
    }
  }
  if (n == 0) Mensagem("Número do CTe Não Informado!");
  return n;
}

void TFuncoesModuloCTE::AlterarStatus(ds::DataSet* lista, const std::string& status) {
  const bool pergunta =
      app::TShell::Alerta().Alerta(status.empty() ? std::string("Deseja Apagar o Status do CT-e?")
                                                  : "Deseja Alterar o Status do CT-e Selecionado Para " + status + "?",
                                   app::TTipoAlerta::TASimNao);
  if (!pergunta || lista == nullptr || !lista->Active() || lista->IsEmpty()) return;
  const int32_t codcte = lista->FieldByName(kCampoChave).AsInteger();
  TDMCTE& dm = CriarDM();
  std::optional<std::string> chave;
  if (!status.empty()) {
    if (!app::TUteis::Trim(dm.StatusXml(codcte).value_or("")).empty()) {
      Mensagem("CT-e deve estar sem status!");
      return;
    }
    std::string digitada;
    if (!app::kit::TFObterCampo::ObterCampo("Chave CT-e", "Informe a Chave de Acesso do CT-e", digitada, 44, 44,
                                            app::kit::TCOperacaoCampo::tcString))
      return;
    std::string limpa;
    for (const char c : digitada)
      if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) limpa += c;
    if (limpa.size() != 44) {
      Mensagem("Chave de Acesso deve Conter 44 Números");
      return;
    }
    chave = limpa;
  }
  dm.GravarStatusXml(codcte, status, chave);
  lista->Refresh();
  (void)lista->Locate(kCampoChave, {platform::db::Value(codcte)});
}

void TFuncoesModuloCTE::GravarNumeroSerieCertificado(const std::string& serial) {
  cte::gestao::TFuncoesModuloCTE::GravarNumeroSerieCertificado(serial);
}

std::string TFuncoesModuloCTE::LerNumeroSerieCertificado() {
  return cte::gestao::TFuncoesModuloCTE::LerNumeroSerieCertificado();
}

}  // namespace cte::gestao::telas
