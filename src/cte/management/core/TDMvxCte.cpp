/*
 * Builds and takes apart what one CT-e service works with: the mail component, the CT-e component
 * and an optional DACTE printer. The printer comes from a factory held once for the whole process,
 * so the factory must be set before an object is constructed; an object built earlier stays
 * without a printer.
 */
#include "cte/management/core/TDMvxCte.h"

#include "cte/management/core/TConfiguracaoInstalacao.h"

namespace cte::gestao {

namespace {
// A static inside the function exists from its first use, so the factory can be set even while
// other files' globals are still being initialised.
TDMvxCte::TFabricaDACTE& Fabrica() {
  static TDMvxCte::TFabricaDACTE fabrica;
  return fabrica;
}
}  // namespace

void TDMvxCte::DefinirFabricaDACTE(TFabricaDACTE fabrica) { Fabrica() = std::move(fabrica); }

TDMvxCte::TDMvxCte() : FZORoMail1(std::make_shared<platform::mail::SmtpMail>()) {
  // The mail component's stored settings: a local server without encryption on
  // port 25 until the configuration names the real one.
  FZORoMail1->Host = "127.0.0.1";
  FZORoMail1->Port = 25;
  FZORoMail1->Tls = platform::mail::SmtpTls::StartTls;

  FZORoCTe1 = dfe::TZORoDFe::Criar<cte::TZORoCTe>();
  auto& conf = FZORoCTe1->Configuracoes();
  conf.Geral().SetFormatoAlerta("%DESCRICAO%: %MSG%");
  conf.Arquivos().AdicionarLiteral = true;
  conf.WebServices().SetUF("SP");
  conf.WebServices().AguardarConsultaRet = 0;
  conf.WebServices().QuebradeLinha = "|";
  conf.RespTec().IdCSRT = 0;
  FZORoCTe1->SetMAIL(FZORoMail1);

  // An unset factory and one that returns null end alike: FDACTERL stays null and no printer is
  // linked.
  if (Fabrica()) FDACTERL = Fabrica()();
  if (FDACTERL) {
    print::TZORoCTeDACTEClass& d = *FDACTERL;
    d.MargemInferior = 8.0;
    d.MargemSuperior = 8.0;
    d.MargemEsquerda = 6.0;
    d.MargemDireita = 5.1;
    d.ExpandeLogoMarcaConfig() = print::TExpandeLogoMarcaConfig{};
    d.ExpandeLogoMarcaConfig().Dimensionar = false;
    d.ExpandeLogoMarcaConfig().Esticar = true;
    d.CasasDecimais().Formato = print::tdetInteger;
    d.CasasDecimais().SetqCom(2);
    d.CasasDecimais().SetvUnCom(2);
    d.CasasDecimais().SetAliquota(2);
    d.CasasDecimais().MaskqCom = ",0.00";
    d.CasasDecimais().MaskvUnCom = ",0.00";
    d.CasasDecimais().MaskAliquota = ",0.00";
    d.ImprimirHoraSaida = false;
    d.TipoDACTE = dfe::tiSemGeracao;
    d.TamanhoPapel = cte::tpA4;
    d.Cancelada = false;
    d.ExibeResumoCanhoto = false;
    d.EPECEnviado = false;
    // The printer dialog comes before a print that is not previewed.
    d.MostraSetup = true;
    d.Sistema = TConfiguracaoInstalacao::RodapeDACTE();
    // Lends a raw pointer; FDACTERL keeps the ownership, which is why the destructor has to undo
    // the link.
    FZORoCTe1->SetDACTE(FDACTERL.get());
  }
}

TDMvxCte::~TDMvxCte() {
  // Unlinks before the printer is destroyed, or the CT-e component would hold a dangling pointer
  // until its own reset below.
  if (FDACTERL) FZORoCTe1->SetDACTE(nullptr);
  FDACTERL.reset();
  FZORoCTe1.reset();
}

}  // namespace cte::gestao
