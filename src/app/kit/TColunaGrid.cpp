/*
 * Turns a grid's columns into compact JSON and back, keeping their order. The reader takes a text
 * whole or not at all: one entry that is no object or has no field name discards the list. A
 * missing title, width or flag is no failure and gets a default.
 */
#include "app/kit/TColunaGrid.h"

#include <QJsonArray>
#include <algorithm>
#include <QJsonDocument>
#include <QJsonObject>

namespace app::kit {

QByteArray TColunaGrid::ParaJson(const std::vector<TColunaGrid>& colunas) {
  QJsonArray a;
  for (const auto& c : colunas)
    a.append(QJsonObject{{"campo", c.campo}, {"titulo", c.titulo}, {"largura", c.largura}, {"visivel", c.visivel},
                         {"negrito", c.negrito}});
  return QJsonDocument(QJsonObject{{"colunas", a}}).toJson(QJsonDocument::Compact);
}

std::optional<std::vector<TColunaGrid>> TColunaGrid::DeJson(const QByteArray& json) {
  // A layout is a few hundred bytes; anything far larger is not ours.
  if (json.size() > (1 << 20)) return std::nullopt;
  QJsonParseError erro{};
  const QJsonDocument d = QJsonDocument::fromJson(json, &erro);
  if (erro.error != QJsonParseError::NoError || !d.isObject()) return std::nullopt;
  const QJsonValue lista = d.object().value("colunas");
  if (!lista.isArray()) return std::nullopt;
  std::vector<TColunaGrid> r;
  for (const QJsonValue& v : lista.toArray()) {
    if (!v.isObject()) return std::nullopt;
    const QJsonObject o = v.toObject();
    if (!o.value("campo").isString() || o.value("campo").toString().isEmpty()) return std::nullopt;
    TColunaGrid c;
    c.campo = o.value("campo").toString();
    // Without a title, the column is headed by its field name.
    c.titulo = o.value("titulo").toString(c.campo);
    // A width of 9000 becomes 4000 and -5 becomes 0; a missing or non-numeric one counts as 100.
    c.largura = std::clamp(o.value("largura").toInt(100), 0, 4000);
    c.visivel = o.value("visivel").toBool(true);
    c.negrito = o.value("negrito").toBool(false);
    r.push_back(std::move(c));
  }
  // An empty array gives an empty collection, which is not the same as nothing.
  return r;
}

}  // namespace app::kit
