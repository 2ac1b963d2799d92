/*
 * Turns a field value into its document text and judges the length of that text. Renderizar sends
 * decimal types through one path and the others through a switch, and fills a Renderizado with the
 * text, whether it counts as empty and the limits to apply. AlertaTamanho must get that same
 * Renderizado, since its limits may differ from those passed in. The variant decides whether some
 * types have a rendering and from what length a short text is reported.
 */
#include "dfe/xml/RenderizacaoCampo.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "dfe/util/EConvertError.h"
#include "dfe/util/Numeros.h"
#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"
#include "dfe/xml/LeituraCampo.h"

namespace dfe::campo {

namespace {

// The value's text read back as an integer of the type's width; "0" when it
// is no integer.
template <class T>
std::string InteiroRenderizado(const TValorCampo& valor) {
  const std::string t = utf8::Aparar(valor.AsString());
  T v = 0;
  // Text outside the range of T counts as no integer: 3000000000 gives "0" for tcInt but is kept
  // for tcInt64.
  if (!LerInteiro(t, v)) return "0";
  // Writing v instead of t normalises the text: "+007" becomes "7".
  return std::to_string(v);
}

std::string DoisDigitos(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

std::string QuatroDigitos(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%04d", v);
  return b;
}

vx::TDateParts Partes(const TValorCampo& valor, bool& dataZero, bool& horaZero) {
  const vx::TDateTime dt = valor.AsDateTime();
  vx::TDateParts p;
  try {
    p = dt.Parts();
  } catch (const std::exception& e) {
    throw EConvertError(std::string("Data ou hora inválida: ") + e.what());
  }
  // The whole part is the day, so a value such as 0.5 has a time but no date.
  dataZero = std::trunc(dt.value) == 0.0;
  horaZero = p.hour == 0 && p.minute == 0 && p.second == 0;
  return p;
}

}  // namespace

// A result of -1 sends Renderizar to its switch, where a decimal type ends in the default branch
// with no text set. That happens to tcDe1 outside Texto and to tcDe7 outside Dom.
int CasasDecimais(Variante variante, TZORoTipoCampo tipo) {
  switch (tipo) {
    case tcDe1: return variante == Variante::Texto ? 1 : -1;
    case tcDe2: return 2;
    case tcDe3: return 3;
    case tcDe4: return 4;
    case tcDe5: return 5;
    case tcDe6: return 6;
    case tcDe7: return variante == Variante::Dom ? 7 : -1;
    case tcDe8: return 8;
    case tcDe10: return 10;
    default: return -1;
  }
}

Renderizado Renderizar(Variante variante, TZORoTipoCampo tipo, const TValorCampo& valor, int min, int max,
                       int ocorrencias, char decimal, bool suprimirDecimais) {
  Renderizado r;
  r.minT = min;
  r.maxT = max;
  bool dataZero = false, horaZero = false;
  const int casas = CasasDecimais(variante, tipo);
  if (casas > 0) {
    if (!suprimirDecimais) {
      // The decimal separator takes up one character of the text, so a maximum of 15 is checked as
      // 16.
      ++r.maxT;
      ++r.minT;
    }
    // v stays 0 when the conversion fails, so the "0.00" then counts as empty if ocorrencias is 0.
    double v = 0;
    bool converteu = true;
    try {
      v = valor.AsDouble();
    } catch (const EConvertError&) {
      converteu = false;
    }
    if (!converteu) {
      r.texto = "0.00";
    } else if (suprimirDecimais && std::trunc(v) == v) {
      r.texto = NumeroParaTexto(v, decimal, MascaraCasasDecimais(0, false));
    } else {
      r.texto = NumeroParaTexto(v, decimal, MascaraCasasDecimais(casas, false));
    }
    r.vazio = v == 0.0 && ocorrencias == 0;
    if (TamanhoTexto(r.texto) < r.minT) r.texto = ZerosAEsquerda(r.texto, r.minT);
    return r;
  }
  switch (tipo) {
    case tcStr:
      r.texto = utf8::Aparar(valor.AsString());
      r.vazio = r.texto.empty();
      break;
    case tcInt:
    case tcInt64:
      r.texto = tipo == tcInt ? InteiroRenderizado<std::int32_t>(valor) : InteiroRenderizado<std::int64_t>(valor);
      // Settled before the zero fill, after which a "0" with a minimum of 3 would no longer
      // compare equal. Where ocorrencias is not 0, zero counts as a value.
      r.vazio = r.texto == "0" && ocorrencias == 0;
      if (TamanhoTexto(r.texto) < r.minT) r.texto = ZerosAEsquerda(r.texto, r.minT);
      break;
    case tcDat:
    case tcDatCFe:
    case tcDatVcto: {
      const auto p = Partes(valor, dataZero, horaZero);
      if (tipo == tcDat) r.texto = QuatroDigitos(p.year) + "-" + DoisDigitos(p.month) + "-" + DoisDigitos(p.day);
      else if (tipo == tcDatCFe) r.texto = QuatroDigitos(p.year) + DoisDigitos(p.month) + DoisDigitos(p.day);
      else r.texto = DoisDigitos(p.day) + "/" + DoisDigitos(p.month) + "/" + QuatroDigitos(p.year);
      r.vazio = dataZero;
      if (dataZero) r.texto.clear();  // no date: nothing to measure either
      break;
    }
    case tcDatHor: {
      const auto p = Partes(valor, dataZero, horaZero);
      r.texto = QuatroDigitos(p.year) + "-" + DoisDigitos(p.month) + "-" + DoisDigitos(p.day) + "T" +
                DoisDigitos(p.hour) + ":" + DoisDigitos(p.minute) + ":" + DoisDigitos(p.second);
      r.vazio = dataZero;
      if (dataZero) r.texto.clear();
      break;
    }
    case tcDatHorCFe:
      if (variante == Variante::Texto) {
        const auto p = Partes(valor, dataZero, horaZero);
        r.texto = dataZero ? std::string()
                           : QuatroDigitos(p.year) + DoisDigitos(p.month) + DoisDigitos(p.day) + DoisDigitos(p.hour) +
                                 DoisDigitos(p.minute) + DoisDigitos(p.second);
        r.vazio = dataZero;
      }
      break;
    case tcHor:
    case tcHorCFe: {
      const auto p = Partes(valor, dataZero, horaZero);
      const std::string sep = tipo == tcHor ? ":" : "";
      r.texto = DoisDigitos(p.hour) + sep + DoisDigitos(p.minute) + sep + DoisDigitos(p.second);
      // Midnight counts as empty here, yet the text keeps its zeros, unlike the date cases, which
      // clear theirs.
      r.vazio = horaZero;
      break;
    }
    case tcEsp:
      r.texto = utf8::Aparar(valor.AsString());
      r.vazio = r.texto.empty();
      // The content must be digits, at least one; the text is kept even when flagged.
      r.conteudoInvalido = r.texto.empty() || r.texto.find_first_not_of("0123456789") != std::string::npos;
      break;
    case tcBool:
      if (variante == Variante::Dom) r.texto = valor.AsBoolean() ? "true" : "false";
      break;
    case tcBoolStr:
      if (variante == Variante::Texto) r.texto = valor.AsBoolean() ? "true" : "false";
      break;
    case tcStrOrig:
      r.texto = valor.AsString();
      r.vazio = r.texto.empty();
      break;
    case tcNumStr:
      r.texto = utf8::Aparar(valor.AsString());
      r.vazio = r.texto.empty();
      // An empty text is filled as well, while vazio stays true.
      if (TamanhoTexto(r.texto) < r.minT) r.texto = ZerosAEsquerda(r.texto, r.minT);
      break;
    default:  // tcDe1/tcDe7 where they have no rendering, tcDatUSA, tcDatBol
      break;
  }
  return r;
}

std::string AlertaTamanho(Variante variante, const Renderizado& r, int ocorrencias, const TValorCampo& valor) {
  const int tamanho = TamanhoTexto(r.texto);
  // With a minimum of 3, the text "7" raises the short alert for Texto but not for Dom; an empty
  // text does not raise it for either.
  const int menorAPartirDe = variante == Variante::Dom ? 2 : 1;
  std::string alerta;
  if (r.vazio && ocorrencias == 1 && r.minT > 0)
    alerta = "Nenhum valor informado";
  else if (tamanho < r.minT && tamanho >= menorAPartirDe)
    alerta = "Tamanho menor que o mínimo permitido";
  if (tamanho > r.maxT) alerta = "Tamanho maior que o máximo permitido";
  // The original value is quoted, not the rendered text, which may have been padded or trimmed.
  if (!alerta.empty() && alerta != "Nenhum valor informado" && !r.vazio) alerta += " [" + valor.AsString() + "]";
  return alerta;
}

}  // namespace dfe::campo
