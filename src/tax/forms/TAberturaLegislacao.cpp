#include "tax/forms/TAberturaLegislacao.h"

#include "app/shell/TProcesso.h"
#include "app/shell/TShell.h"

namespace tax::forms {

// The desktop's opener of addresses, started as every child of the program
// is (TProcesso): without the secrets of the program's environment.
std::function<bool(const QUrl&)> TAberturaLegislacao::AbrirNoNavegador = [](const QUrl& u) {
  return app::TProcesso::Iniciar(TAberturaLegislacao::kAbridor, {u.toString(QUrl::FullyEncoded).toStdString()});
};

std::optional<QUrl> TAberturaLegislacao::Endereco(const std::string& link) {
  const QString texto = QString::fromStdString(link).trimmed();
  if (texto.isEmpty()) return std::nullopt;
  const QUrl u(texto, QUrl::StrictMode);
  const QString esquema = u.scheme().toLower();
  if (!u.isValid() || u.isRelative() || (esquema != "http" && esquema != "https") || u.host().isEmpty())
    return std::nullopt;
  return u;
}

void TAberturaLegislacao::Abrir(const std::string& link) {
  if (QString::fromStdString(link).trimmed().isEmpty()) return;
  const auto u = Endereco(link);
  if (!u) {
    (void)app::TShell::Alerta().Alerta(kRecusado, app::TTipoAlerta::TAPressioneESC);
    return;
  }
  if (AbrirNoNavegador) (void)AbrirNoNavegador(*u);
}

}  // namespace tax::forms
