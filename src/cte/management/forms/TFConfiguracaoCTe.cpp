/*
 * Puts the CT-e settings on the tabs of the base configuration dialog and binds their controls to
 * three queries of the data module. FormShow adds what the binding does not bring: the certificate
 * serial, the tax classification lists, the password hints and the mark on the default rate.
 * Picking a logo, folder or certificate then updates a field, an edit or the data module.
 * Confirming hands the whole form to TFuncoesModuloCTE, whose answer decides whether the dialog
 * closes. The buttons wired in the constructor share one error handler, so a click that fails ends
 * in an alert.
 */
#include "cte/management/forms/TFConfiguracaoCTe.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <cctype>
#include <exception>
#include <filesystem>

#include "app/kit/IControleDados.h"
#include "app/kit/TDBEditC.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TShell.h"
#include "cte/management/core/TRegrasICMSCTe.h"
#include "cte/management/core/TvxCTe.h"
#include "cte/management/forms/TDMCTE.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "cte/transmission/TZORoCTe.h"
#include "dfe/base/SSLTipos.h"
#include "dfe/security/TDFeSSL.h"
#include "platform/crypto/CertStore.h"
#include "platform/crypto/TokenStore.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"
#include "platform/files/Pastas.h"
#include "tax/forms/TFuncoesModuloRT_Classificacao.h"
#include "ui_TFConfiguracaoCTe.h"

namespace cte::gestao::telas {

namespace {
// Whether the store's folder holds a certificate file (".pfx" or ".p12", any case).
bool TemArquivoCertificado(const std::filesystem::path& pasta) {
  // With an error code passed, a folder that is missing or cannot be opened gives an iterator
  // already at its end, so the answer is false and not an exception.
  std::error_code erro;
  for (const auto& e : std::filesystem::directory_iterator(pasta, erro)) {
    std::string ext = e.path().extension().string();
    // std::tolower is undefined for negative values, which the bytes of accented letters can be
    // where char is signed; hence the cast. ".PFX" becomes ".pfx" and matches below.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The type test keeps a folder named like "backup.pfx" from counting as a certificate.
    if ((ext == ".pfx" || ext == ".p12") && e.is_regular_file(erro)) return true;
  }
  return false;
}

// Whether a token of the configured modules holds a certificate (A3). A module
// that cannot be read counts as one: the choice that follows says what failed.
bool TemCertificadoToken() {
  try {
    return !platform::crypto::TokenStore::OpenConfigured().Entries().empty();
  } catch (const std::exception&) {
    return true;
  }
}
}  // namespace

namespace ds = platform::dataset;
using tax::forms::TFuncoesModuloRT_Classificacao;

// The data module is kept by reference and its queries feed the three data sources, so it must
// outlive this form. The sources are children of the form and are deleted with it.
TFConfiguracaoCTe::TFConfiguracaoCTe(TDMCTE& dm, QWidget* parent)
    : TFConfiguracaoPadrao(parent),
      DSConfiguracaoCTE(new app::kit::TDataSource(this)),
      DSConfiguracao2(new app::kit::TDataSource(this)),
      DSConfiguracaoBoleto(new app::kit::TDataSource(this)),
      dm_(dm),
      uiCTe_(std::make_unique<Ui::TFConfiguracaoCTe>()) {
  setObjectName("TFConfiguracaoCTe");
  // The tabs of the Designer form move into the base form's page control.
  auto* paginas = new QTabWidget;
  // The generated code needs a QTabWidget as its root, so a temporary one receives the pages and
  // the title, which is then copied to the form.
  uiCTe_->setupUi(paginas);
  setWindowTitle(paginas->windowTitle());
  // Each removal shifts the remaining tabs down, so index 0 is always the next page and the tabs
  // keep their order. The title is read before removeTab, which drops it but does not delete the
  // page.
  while (paginas->count() > 0) {
    QWidget* pagina = paginas->widget(0);
    const QString titulo = paginas->tabText(0);
    paginas->removeTab(0);
    PageControl1().addTab(pagina, titulo);
  }
  // By now addTab has given each page a new parent, so deleting the empty tab widget takes no page
  // with it.
  delete paginas;
  PageControl1().setCurrentIndex(0);
  resize(760, 560);

  DSConfiguracaoCTE->setObjectName("DSConfiguracaoCTE");
  DSConfiguracao2->setObjectName("DSConfiguracao2");
  DSConfiguracaoBoleto->setObjectName("DSConfiguracaoBoleto");
  DSConfiguracaoCTE->SetDataSet(&dm_.TabConfiguracaoCTE());
  DSConfiguracao2->SetDataSet(&dm_.TabConfiguracao2());
  DSConfiguracaoBoleto->SetDataSet(&dm_.QConfiguracaoBoleto());
  // This has to follow the move of the tabs, since only then are the controls inside this form.
  // The general binding comes first; the reform switch and the boleto tab are then pointed at
  // their own sources.
  app::kit::IControleDados::LigarTodos(*this, DSConfiguracaoCTE);
  uiCTe_->ckAtivaReforma->SetDataSource(DSConfiguracao2);
  app::kit::IControleDados::LigarTodos(*uiCTe_->tsBoleto, DSConfiguracaoBoleto);

  // Wraps a click handler so that no standard exception leaves the slot, as Qt's event loop does
  // not support exceptions passing through it. A new button should be connected through this too.
  auto ligar = [this](QPushButton* b, void (TFConfiguracaoCTe::*h)()) {
    connect(b, &QPushButton::clicked, this, [this, h] {
      try {
        (this->*h)();
      } catch (const std::exception& e) {
        app::TShell::Alerta().Alerta(app::TErroBanco::Texto(e), app::TTipoAlerta::TAPressioneESC);
      }
    });
  };
  ligar(uiCTe_->btnLocalizaCertificadoDigital, &TFConfiguracaoCTe::btnLocalizaCertificadoDigitalClick);
  ligar(uiCTe_->btnPesquisaCclassTribCte, &TFConfiguracaoCTe::btnPesquisaCclassTribCteClick);
  ligar(uiCTe_->btnPesquisaCclassTribCTeOs, &TFConfiguracaoCTe::btnPesquisaCclassTribCTeOsClick);
  ligar(uiCTe_->PngSpeedButton1, &TFConfiguracaoCTe::PngSpeedButton1Click);
  ligar(uiCTe_->PngSpeedButton2, &TFConfiguracaoCTe::PngSpeedButton2Click);
  ligar(uiCTe_->PngSpeedButton3, &TFConfiguracaoCTe::PngSpeedButton3Click);
  ligar(uiCTe_->SpeedButton7, &TFConfiguracaoCTe::SpeedButton7Click);
  ligar(uiCTe_->SpeedButton8, &TFConfiguracaoCTe::SpeedButton8Click);
  ligar(uiCTe_->SpeedButton9, &TFConfiguracaoCTe::SpeedButton9Click);
  LigarICMSPadrao();
}

void TFConfiguracaoCTe::LigarICMSPadrao() {
  // A taxed default CST asks for its rate at once, in bold; the save refuses it empty or 0.
  connect(uiCTe_->cbCstPadrao, &QComboBox::activated, this, [this] { MarcarAliquotaPadrao(); });
  // The default rate has two decimals, as every CT-e that takes it writes it.
  connect(DSConfiguracaoCTE, &app::kit::TDataSource::campoAlterado, this, [this](int indice) {
    ds::Query& q = dm_.TabConfiguracaoCTE();
    ds::DataField& f = q.Fields(indice);
    // The signal comes for whichever column changed, so others are left at once. A null rate stays
    // null, and outside edit mode nothing is written, so merely showing a row does not alter it.
    if (f.name() != "aliquotaicmspadra" || f.IsNull() || !q.Editing()) return;
    // Writing only when the value differs also ends the loop that SetValue would start if it
    // raises campoAlterado again: on the second pass the rate is already rounded.
    if (const double p = TRegrasICMSCTe::Percentual(f.AsFloat()); p != f.AsFloat()) f.SetValue(platform::db::Value(p));
  });
}

void TFConfiguracaoCTe::MarcarAliquotaPadrao() {
  // The mark is recomputed from the CST on show, so moving from a taxed CST to an untaxed one also
  // removes it.
  uiCTe_->edAliquotaIcms->set_01Obrigatorio(TRegrasICMSCTe::Regra(CstPadrao()).tributacao ==
                                            TRegrasICMSCTe::TTributacao::Tributada);
  uiCTe_->edAliquotaIcms->update();
}

// The text shown is itself the key passed to TRegrasICMSCTe::Regra, so rewording an item of the
// combo box changes which rule is found.
std::string TFConfiguracaoCTe::CstPadrao() const { return uiCTe_->cbCstPadrao->currentText().toStdString(); }

// Defined here because the header only declares Ui::TFConfiguracaoCTe, and unique_ptr needs the
// complete type to delete it.
TFConfiguracaoCTe::~TFConfiguracaoCTe() = default;

const std::vector<std::pair<const char*, const char*>>& TFConfiguracaoCTe::Senhas() {
  // The first name is the object name in the Designer form and the second the column.
  // MostrarSenhas finds the edit by that name, so renaming the control there means changing it
  // here and in RotuloSenha.
  static const std::vector<std::pair<const char*, const char*>> senhas{{"edProxySenha", "proxysenha"},
                                                                        {"edEmailSenha", "emailsenha"}};
  return senhas;
}

std::string TFConfiguracaoCTe::RotuloSenha(const char* edicao) {
  // Any name other than edProxySenha gets the e-mail label, so a third password needs its own
  // case.
  return std::string(edicao) == "edProxySenha" ? "Senha do Proxy" : "Senha do Email";
}

std::string TFConfiguracaoCTe::NumeroSerie() const { return uiCTe_->edtNumSerie->text().trimmed().toStdString(); }

void TFConfiguracaoCTe::MostrarSenhas() {
  ds::Query& q = dm_.TabConfiguracaoCTE();
  for (const auto& [edicao, coluna] : Senhas()) {
    auto* e = findChild<QLineEdit*>(edicao);
    // The stored password is not put in the edit. It is only tested for being non-empty, and the
    // placeholder tells the user that one is defined.
    e->clear();
    bool definida = false;
    if (q.Active() && !q.IsEmpty()) {
      // text() gives a null pointer when the value holds no text, which counts as no password,
      // just like an empty string.
      const std::string* t = q.FieldByName(coluna).Value().text();
      definida = t != nullptr && !t->empty();
    }
    e->setPlaceholderText(definida ? TFuncoesModuloCTE::kDefinido : "");
  }
}

void TFConfiguracaoCTe::FormShow() {
  TFConfiguracaoPadrao::FormShow();
  // The serial is not a column of the bound row, so it is read and placed by hand.
  uiCTe_->edtNumSerie->setText(QString::fromStdString(TFuncoesModuloCTE::LerNumeroSerieCertificado()));
  TFuncoesModuloRT_Classificacao::Lista_CTE(*uiCTe_->dblCClassTribCTe);
  TFuncoesModuloRT_Classificacao::Lista_CTEOs(*uiCTe_->dblCClassTribCTeOs);
  MostrarSenhas();
  // QComboBox::activated fires only when the user picks an item, so the CST brought by the loaded
  // row needs this explicit call to set the mark.
  MarcarAliquotaPadrao();
  // No control of this screen is bound to the per-user form settings (table
  // config), so there is nothing to load from there.
}

void TFConfiguracaoCTe::BtnConfirmarClick() {
  TFConfiguracaoPadrao::BtnConfirmarClick();
  // A false result leaves the dialog open with what was typed, so the user can correct it and
  // confirm again.
  if (!TFuncoesModuloCTE::GravarConfiguracao(*this)) return;
  done(QDialog::Accepted);
}

void TFConfiguracaoCTe::BtnCancelarClick() {
  TFConfiguracaoPadrao::BtnCancelarClick();
  TFuncoesModuloCTE::CancelarConfiguracao();
  done(QDialog::Rejected);
}

void TFConfiguracaoCTe::btnLocalizaCertificadoDigitalClick() {
  // An empty store is said before the certificate's password is asked for.
  try {
    const auto& ssl = dm_.ZORoCTe1().SSL();
    // The SSL settings and the certificate store have separate enums; whatever is not
    // slLocalMachine is looked up as the current user's store.
    const auto local = ssl.StoreLocation() == dfe::slLocalMachine ? platform::crypto::StoreLocation::LocalMachine
                                                                   : platform::crypto::StoreLocation::CurrentUser;
    const std::filesystem::path pasta = platform::crypto::CertStore::Folder(local, ssl.StoreName());
    // The tokens are queried only when the folder has no certificate file, so with an A1 file
    // present no token module is opened here.
    if (!TemArquivoCertificado(pasta) && !TemCertificadoToken()) {
      app::TShell::Alerta().Alerta("Nenhum certificado no repositório de certificados (" + pasta.string() +
                                       ") nem em token. Copie para essa pasta o arquivo .pfx ou .p12 do certificado "
                                       "A1, ou conecte o token do certificado A3.",
                                   app::TTipoAlerta::TAPressioneESC);
      return;
    }
  } catch (const std::exception& e) {
    app::TShell::Alerta().Alerta(app::TErroBanco::Texto(e), app::TTipoAlerta::TAPressioneESC);
    // When the check itself fails, the selection is not attempted.
    return;
  }
  // The serial returned replaces the text of the edit, and NumeroSerie() reads it from there;
  // nothing is stored at this point.
  const std::string serie = TvxCTe::SelecionarCertificado(dm_.ZORoCTe1());
  uiCTe_->edtNumSerie->setText(QString::fromStdString(serie));
}

void TFConfiguracaoCTe::btnPesquisaCclassTribCteClick() {
  TFuncoesModuloRT_Classificacao::Pesquisa(*uiCTe_->dblCClassTribCTe, tax::rt::TTipoPesquisaCClassTrib::tpcCTE, false,
                                           false, false, false, false, "");
}

void TFConfiguracaoCTe::btnPesquisaCclassTribCTeOsClick() {
  // Same search as for the CT-e, but with the CT-e OS type and filling the other lookup; the two
  // must not be swapped.
  TFuncoesModuloRT_Classificacao::Pesquisa(*uiCTe_->dblCClassTribCTeOs, tax::rt::TTipoPesquisaCClassTrib::tpcCTEOs,
                                           false, false, false, false, false, "");
}

void TFConfiguracaoCTe::PngSpeedButton1Click() {
  QFileDialog dialogo(this, "Selecione o Logo", QString::fromStdString(platform::files::PastaDeDialogo("Logo").string()),
                      "Arquivos BMP (*.bmp);;Todos os Arquivos (*.*)");
  dialogo.setObjectName("dlgLogo");
  dialogo.setDefaultSuffix("bmp");
  dialogo.setFileMode(QFileDialog::ExistingFile);
  dialogo.setOption(QFileDialog::DontUseNativeDialog);
  // The hook, when set, receives the dialog before it runs. The object name and the non-native
  // option are set earlier, so it sees the dialog as it will be shown.
  if (TFuncoesModuloCTE::aoCriarJanela) TFuncoesModuloCTE::aoCriarJanela(dialogo);
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return;
  ds::Query& q = dm_.TabConfiguracaoCTE();
  // A field can be set only with the row in edit mode. Edit() is skipped when editing is already
  // under way, and the path stays a pending change of the row until that is saved or cancelled.
  if (!q.Editing()) q.Edit();
  q.FieldByName("logodanfe").SetValue(platform::db::Value(dialogo.selectedFiles().front().toStdString()));
}

QString TFConfiguracaoCTe::EscolherPasta(const QString& inicio, const char* subpasta) {
  // A start folder made only of spaces counts as empty, so the default for subpasta is used.
  const QString pasta = inicio.trimmed().isEmpty()
                            ? QString::fromStdString(platform::files::PastaDeDialogo(subpasta).string())
                            : inicio.trimmed();
  QFileDialog dialogo(this, "Selecione a Pasta", pasta);
  dialogo.setObjectName("dlgPasta");
  dialogo.setFileMode(QFileDialog::Directory);
  dialogo.setOption(QFileDialog::ShowDirsOnly);
  dialogo.setOption(QFileDialog::DontUseNativeDialog);
  if (TFuncoesModuloCTE::aoCriarJanela) TFuncoesModuloCTE::aoCriarJanela(dialogo);
  // An empty result means cancelled; both callers then return without touching the folder already
  // configured.
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
  return dialogo.selectedFiles().front();
}

void TFConfiguracaoCTe::PastaDaConfiguracao(const char* coluna) {
  ds::Query& q = dm_.TabConfiguracaoCTE();
  // With the query closed, no row or no text in the column, there is no current folder and the
  // dialog starts at the default.
  const std::string* atual = q.Active() && !q.IsEmpty() ? q.FieldByName(coluna).Value().text() : nullptr;
  // The fiscal documents' folder and the replies' default to "Docs".
  const QString pasta = EscolherPasta(atual != nullptr ? QString::fromStdString(*atual) : QString(), "Docs");
  if (pasta.isEmpty()) return;
  dm_.GravarPastaConfiguracao(coluna, pasta.toStdString());
}

void TFConfiguracaoCTe::PngSpeedButton2Click() { PastaDaConfiguracao("caminhorespostas"); }
void TFConfiguracaoCTe::PngSpeedButton3Click() { PastaDaConfiguracao("caminhoxml"); }

void TFConfiguracaoCTe::PastaDoBoleto(const char* edicao) {
  // The name must be that of a TDBEditC on the form, because the pointer is used without a test.
  auto* e = findChild<app::kit::TDBEditC*>(edicao);
  const QString pasta = EscolherPasta(e->text(), "Boleto");
  if (pasta.isEmpty()) return;
  // The folder is shown first and then written to the bound field by the explicit call that
  // follows, as no typing took place in the edit.
  e->setText(pasta);
  (void)e->GravarNoCampo();
}

void TFConfiguracaoCTe::SpeedButton7Click() { PastaDoBoleto("edBoletoRemessa"); }
void TFConfiguracaoCTe::SpeedButton8Click() { PastaDoBoleto("edBoletoRetorno"); }
void TFConfiguracaoCTe::SpeedButton9Click() { PastaDoBoleto("edBoletoLogotipo"); }

}  // namespace cte::gestao::telas
