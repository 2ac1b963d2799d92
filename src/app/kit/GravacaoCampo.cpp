/*
 * Carries a control's text into its bound field and turns a refusal into an alert and a false
 * result. Texto first drops the cases with nothing to write, then checks the length, and only then
 * opens the edit and sets the field. When that throws, Motivo picks a message from the field's
 * type, using SoDigitos to tell a number out of range from text that is no integer.
 */
#include "app/kit/GravacaoCampo.h"

#include <exception>

#include "app/kit/IControleDados.h"
#include "app/kit/TDataSource.h"
#include "app/kit/TLimiteTexto.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TShell.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"

namespace app::kit {

namespace {

namespace db = platform::db;

// One leading sign is allowed, but a sign alone or an empty text does not count as a number: "-5"
// passes, "-" and "" fail.
bool SoDigitos(const std::string& t) {
  std::size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  if (i == t.size()) return false;
  for (; i < t.size(); ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}

// Why the field refused the text, in the user's words and naming the field.
std::string Motivo(const platform::dataset::DataField& campo, const std::string& texto) {
  const std::string rotulo = campo.displayLabel() + ": ";
  if (texto.find('\0') != std::string::npos) return rotulo + "o texto contém um caractere nulo, que não pode ser gravado";
  switch (campo.type()) {
    case db::FieldType::SmallInt:
      // "40000" is all digits, so the refusal is put down to the range; "12a" gets the message
      // below.
      if (SoDigitos(texto)) return rotulo + "número fora do limite (de -32768 a 32767)";
      return rotulo + "\"" + texto + "\" não é um número inteiro";
    case db::FieldType::Integer:
      if (SoDigitos(texto)) return rotulo + "número fora do limite (de -2147483648 a 2147483647)";
      return rotulo + "\"" + texto + "\" não é um número inteiro";
    case db::FieldType::LargeInt:
      if (SoDigitos(texto)) return rotulo + "número fora do limite";
      return rotulo + "\"" + texto + "\" não é um número inteiro";
    case db::FieldType::Float:
    case db::FieldType::Numeric: return rotulo + "\"" + texto + "\" não é um número";
    case db::FieldType::Date: return rotulo + "\"" + texto + "\" não é uma data válida (dd/mm/aaaa)";
    case db::FieldType::DateTime: return rotulo + "\"" + texto + "\" não é uma data e hora válida";
    case db::FieldType::Time: return rotulo + "\"" + texto + "\" não é uma hora válida";
    // An empty result makes Texto show the text TErroBanco draws from the exception instead.
    default: return {};
  }
}

}  // namespace

bool GravacaoCampo::Texto(IControleDados& controle, const QString& texto) {
  TDataSource* ds = controle.DataSource();
  platform::dataset::DataField* campo = controle.Campo();
  if (ds == nullptr || campo == nullptr || !controle.TemLinha()) return true;
  const std::string t = texto.toStdString();
  // Unchanged text returns before Editar, so a control that still shows its field's value does not
  // put the dataset into edit.
  if (t == campo->AsString()) return true;
  if (const int limite = controle.LimiteCaracteres(); limite > 0 && TLimiteTexto::Caracteres(texto) > limite) {
    (void)TShell::Alerta().Alerta(TLimiteTexto::Mensagem(controle.Rotulo(), limite).toStdString(), TTipoAlerta::TAPressioneESC);
    return false;
  }
  try {
    if (!ds->Editar()) return true;
    campo->SetText(t);
    return true;
  } catch (const std::exception& e) {
    const std::string motivo = Motivo(*campo, t);
    TShell::Alerta().Alerta(motivo.empty() ? TErroBanco::Texto(e) : motivo, TTipoAlerta::TAPressioneESC);
    return false;
  }
}

}  // namespace app::kit
