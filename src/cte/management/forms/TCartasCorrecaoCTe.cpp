/*
 * Supplies the correction-letter screens with their common steps: opening a window through the
 * module's hook, showing alerts and resolving labels and models. It holds no state apart from the
 * replaceable service factory.
 */
#include "cte/management/forms/TCartasCorrecaoCTe.h"

#include <QDialog>

#include "app/shell/TShell.h"
#include "cte/management/core/CatalogoCCe.h"
#include "cte/management/core/TCTE.h"
#include "cte/management/core/TvxCTe.h"
#include "cte/management/forms/TFListaCCeCTe.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "framework/controllers/TController_ModeloSerie.h"

namespace cte::gestao::telas {

std::function<std::unique_ptr<TvxCTe>()> TCartasCorrecaoCTe::CriarServico = [] {
  return std::make_unique<TvxCTe>(0, true);
};

// The dialog lives on the stack for the length of the modal run, and its CT-e is set before it is
// shown. The dialog's result is ignored.
void TCartasCorrecaoCTe::ChamaListaCCe(int32_t codcte, QWidget* parent) {
  TFListaCCeCTe lista(parent);
  lista.SetCte(codcte);
  (void)Executar(lista);
}

std::string TCartasCorrecaoCTe::RotuloCampo(const std::string& modelo, const std::string& grupo,
                                            const std::string& campo) {
  // Group and field must both match, ignoring case, and the first match wins. An unlisted pair "a"
  // and "b" comes back as "a.b", so the user still sees which field it is.
  for (const auto& c : CamposCorrigiveisCCe(modelo))
    if (QString::fromStdString(c.GrupoAlterado).compare(QString::fromStdString(grupo), Qt::CaseInsensitive) == 0 &&
        QString::fromStdString(c.CampoAlterado).compare(QString::fromStdString(campo), Qt::CaseInsensitive) == 0)
      return c.NomeAmigavel;
  return grupo + "." + campo;
}

std::string TCartasCorrecaoCTe::ModeloDoCte(const TCTE& cte) {
  const std::string m = QString::fromStdString(vx::TController_ModeloSerie::GetModelo(cte.Codmodeloserie))
                            .trimmed()
                            .toStdString();
  return m.empty() ? "57" : m;
}

int TCartasCorrecaoCTe::Executar(QDialog& janela) {
  // The hook is optional and must run before exec, which does not return until the window closes.
  if (TFuncoesModuloCTE::aoCriarJanela) TFuncoesModuloCTE::aoCriarJanela(janela);
  return janela.exec();
}

void TCartasCorrecaoCTe::Informar(const std::string& texto) {
  (void)app::TShell::Alerta().Alerta(texto, app::TTipoAlerta::TAPressioneESC);
}

bool TCartasCorrecaoCTe::Perguntar(const std::string& texto) {
  return app::TShell::Alerta().Alerta(texto, app::TTipoAlerta::TASimNao);
}

}  // namespace cte::gestao::telas
