/*
 * Reads XML by plain text search, with no parse tree. A load fills Arquivo, rExtrai cuts a group
 * out of the level above and leaves it in Grupo, and rCampo and rAtributo read from Grupo, so a
 * group must be selected before its fields. GroupStore and GroupRestore keep and bring back Grupo
 * around a nested extraction. Malformed numbers become 0 with an alert, while date parts that do
 * not convert raise EConvertError, apart from the seconds of tcDatHor.
 */
#include "dfe/xml/TLeitor.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <tuple>

#include "dfe/base/EZORoException.h"
#include "dfe/util/EConvertError.h"
#include "dfe/util/Numeros.h"
#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"
#include "dfe/xml/EZORoXmlException.h"
#include "dfe/xml/LeituraCampo.h"
#include "dfe/xml/XmlHtml.h"

namespace dfe {

using campo::CasasLidas;
using campo::DataHora;
using campo::Hora;
using campo::LerInteiro;
using campo::Parte;

// Replaces Arquivo only; Grupo and the saved groups stay as they were. The next rExtrai picks up
// the new text, because it copies Arquivo into level 0 on each call.
bool TLeitor::CarregarArquivo(const std::string& CaminhoArquivo) {
  std::ifstream in(CaminhoArquivo, std::ios::binary);
  if (!in) throw EZORoXmlException("Não foi possível abrir o arquivo \"" + CaminhoArquivo + "\"");
  Arquivo.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) throw EZORoXmlException("Não foi possível ler o arquivo \"" + CaminhoArquivo + "\"");
  return true;
}

// Takes the text from the stream's current position to its end.
bool TLeitor::CarregarArquivo(std::istream& Stream) {
  Arquivo.assign(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
  return true;
}

// Grupo is emptied first, so it is empty after a failed search. niveis_[nivel] changes only on
// success, so callers must test the result before extracting from the next level.
std::string TLeitor::rExtrai(int nivel, const std::string& TagInicio, const std::string& TagFim, int item) {
  niveis_[0] = Arquivo;
  Grupo.clear();
  // niveis_ has 11 slots and slot 0 is the whole text, which leaves 1 to 10 for groups.
  if (nivel < 1 || nivel > 10) return {};
  const std::string fimTag = TagFim.empty() ? TagInicio : TagFim;
  std::string fonte = niveis_[nivel - 1];
  const std::string fecha = "</" + fimTag + ">";
  const std::string fechaPrefixo = "</" + fimTag + ":";

  // Skips earlier items by cutting behind their closing tags: item 3 cuts twice, and an item of 1
  // or less takes the first group.
  for (int i = 1; i < item; ++i) {
    const size_t p = fonte.find(fecha);
    // Fewer groups than asked: nothing is left to take the item from.
    fonte = p == std::string::npos ? std::string() : fonte.substr(p + fecha.size());
  }
  size_t corte = fonte.find(fecha);
  size_t tamCorte = fecha.size();
  if (corte == std::string::npos) {
    corte = fonte.find(fechaPrefixo);
    tamCorte = fechaPrefixo.size();
  }
  // Dropping everything behind the first closing tag keeps the search for the opening tag from
  // running into a later group.
  if (corte != std::string::npos) fonte.erase(corte + tamCorte);

  // The character after the name must end it, so "det" does not match "detalhe". The plain tag is
  // tried first, then one with attributes, then the name used as a prefix. Case matters here,
  // unlike in rCampo.
  size_t inicio = fonte.find("<" + TagInicio + ">");
  if (inicio == std::string::npos) inicio = fonte.find("<" + TagInicio + " ");
  if (inicio == std::string::npos) inicio = fonte.find("<" + TagInicio + ":");
  if (inicio == std::string::npos) return {};

  size_t fim = fonte.find(fecha, inicio);
  size_t tamFim = fecha.size();
  if (fim == std::string::npos) {
    fim = fonte.find(fechaPrefixo, inicio);
    tamFim = fechaPrefixo.size();
  }
  // Without a closing tag the group runs to the end of the source text.
  std::string grupo = fim == std::string::npos ? fonte.substr(inicio) : fonte.substr(inicio, fim + tamFim - inicio);
  while (!grupo.empty() && static_cast<unsigned char>(grupo.back()) <= ' ') grupo.pop_back();
  niveis_[nivel] = grupo;
  Grupo = grupo;
  return grupo;
}

TValorCampo TLeitor::rCampo(TZORoTipoCampo Tipo, const std::string& TAG, const std::string& TAGparada) {
  const std::string tag = utf8::Aparar(TAG);
  // Positions are found in this upper-cased copy but the content is cut from Grupo, which works
  // only while both have the same byte offsets.
  const std::string g = dfe::MaiusculasAscii(Grupo);
  const std::string abre = dfe::MaiusculasAscii("<" + tag + ">");
  const std::string fecha = dfe::MaiusculasAscii("</" + tag + ">");
  // 1-based positions, 0 when absent.
  auto pos = [&](const std::string& s, size_t de = 0) -> size_t {
    const size_t p = g.find(s, de);
    return p == std::string::npos ? 0 : p + 1;
  };
  const size_t inicio = pos(abre);
  size_t parada;
  // The position that the field must not start behind. A stop tag that is absent falls back to the
  // field's own start, so the test below passes.
  if (!TAGparada.empty()) {
    parada = pos(dfe::MaiusculasAscii("<" + utf8::Aparar(TAGparada) + ">"));
    if (parada == 0) parada = inicio;
  } else {
    parada = pos(fecha);
  }
  std::string texto;
  const size_t fim = pos(fecha);
  if (parada >= inicio && fim != 0) {
    size_t de;
    if (inicio != 0) {
      // For field b in "<a><b>12</b></a>", inicio is 4 and fim is 9, so de is 6 and the two
      // characters "12" are taken.
      de = inicio - 1 + abre.size();
    } else {
      // A start tag with attributes: the content begins after its ">".
      const size_t gt = g.rfind('>', fim - 1);
      de = gt == std::string::npos ? 0 : gt + 1;
    }
    // The first closing tag may stand before de; without this test the unsigned length would wrap
    // around.
    if (fim - 1 >= de) texto = utf8::Aparar(Grupo.substr(de, fim - 1 - de));
  }

  // A positive n marks a decimal type. It is used only with FloatIsIntString, as the number of
  // implied decimals. Empty text gives 0 without an alert.
  if (const int n = CasasLidas(Tipo); n > 0) {
    if (texto.empty()) return 0.0;
    try {
      return FloatIsIntString ? InteiroTextoParaNumero(texto, n) : TextoParaNumero(texto);
    } catch (const EConvertError&) {
      ListaDeAlertas.push_back(tag + ": Conteúdo inválido [" + texto + "]");
      return 0.0;
    }
  }
  switch (Tipo) {
    case tcStr:
      return DecodificarEntidadesHtml(texto);
    case tcEsp:
      return texto;
    case tcInt:
    // The result keeps the width of the type asked for, since TValorCampo holds 32-bit and 64-bit
    // integers as different alternatives.
    case tcInt64: {
      std::int64_t v = 0;
      if (texto.empty()) return Tipo == tcInt ? TValorCampo(0) : TValorCampo(std::int64_t{0});
      std::int32_t v32 = 0;
      const bool ok = Tipo == tcInt ? LerInteiro(texto, v32) : LerInteiro(texto, v);
      if (!ok) ListaDeAlertas.push_back(tag + ": Conteúdo inválido [" + texto + "]");
      if (Tipo == tcInt) return ok ? v32 : 0;
      return ok ? v : std::int64_t{0};
    }
    // These types cannot be read and raise even when the field is empty.
    case tcBool:
    case tcStrOrig:
    case tcNumStr:
    case tcDatUSA:
    case tcBoolStr:
      throw EZORoException("Tag <" + dfe::MaiusculasAscii(tag) + "> com conteúdo inválido. " + texto);
    default:
      break;
  }
  // Only types not handled above get here; without text they give a default date-time.
  if (texto.empty()) return vx::TDateTime();
  switch (Tipo) {
    case tcDat:
      // Parte takes a 1-based start and a length: "2024-03-15" is read at 1, 6 and 9, and the
      // separators are not checked here.
      return DataHora(Parte(texto, 1, 4), Parte(texto, 6, 2), Parte(texto, 9, 2));
    case tcDatHor: {
      if (texto.find('/') != std::string::npos) {
        const bool separado = texto.size() > 10 && (texto[10] == 'T' || texto[10] == ' ');
        // "15/03/2024 10:20:30" has its hour at 12; with no separator after the date it starts at
        // 11.
        const size_t h = separado ? 12 : 11;
        int seg = 0;
        try {
          seg = Parte(texto, h + 6, 2);
        } catch (const EConvertError&) {
        }
        return DataHora(Parte(texto, 7, 4), Parte(texto, 4, 2), Parte(texto, 1, 2), Parte(texto, h, 2),
                      Parte(texto, h + 3, 2), seg);
      }
      int seg = 0;
      // Seconds may be missing and then count as 0, whereas a bad hour or minute still raises.
      // Nothing behind position 19 is read, so a trailing zone offset is ignored.
      try {
        seg = Parte(texto, 18, 2);
      } catch (const EConvertError&) {
      }
      return DataHora(Parte(texto, 1, 4), Parte(texto, 6, 2), Parte(texto, 9, 2), Parte(texto, 12, 2),
                    Parte(texto, 15, 2), seg);
    }
    case tcHor:
      return Hora(Parte(texto, 1, 2), Parte(texto, 4, 2), Parte(texto, 7, 2));
    case tcHorCFe:
      return Hora(Parte(texto, 1, 2), Parte(texto, 3, 2), Parte(texto, 5, 2));
    case tcDatCFe:
      return DataHora(Parte(texto, 1, 4), Parte(texto, 5, 2), Parte(texto, 7, 2));
    case tcDatVcto:
      return DataHora(Parte(texto, 7, 4), Parte(texto, 4, 2), Parte(texto, 1, 2));
    case tcDatHorCFe:
      return DataHora(Parte(texto, 1, 4), Parte(texto, 5, 2), Parte(texto, 7, 2), Parte(texto, 9, 2),
                    Parte(texto, 11, 2), Parte(texto, 13, 2));
    case tcDatBol:
      return DataHora(Parte(texto, 5, 4), Parte(texto, 3, 2), Parte(texto, 1, 2));
    default:
      return texto;
  }
}

// CPF is tried only when CNPJ is missing or blank; with neither, the result is empty.
std::string TLeitor::rCampoCNPJCPF(const std::string& TAGparada) {
  std::string r = rCampo(tcStr, "CNPJ", TAGparada).AsString();
  if (utf8::Aparar(r).empty()) r = rCampo(tcStr, "CPF", TAGparada).AsString();
  return r;
}

std::string TLeitor::rAtributo(const std::string& Atributo, const std::string& Tag) {
  const std::string nome = utf8::Aparar(Atributo);
  if (nome.empty()) return {};
  const bool comIgual = nome.back() == '=';
  // Finds the name directly followed by "=", or failing that by a blank. A name passed with its
  // own "=" is searched as it stands.
  auto achar = [&](size_t de) -> std::pair<size_t, size_t> {
    if (comIgual) return {Grupo.find(nome, de), nome.size()};
    size_t p = Grupo.find(nome + "=", de);
    if (p != std::string::npos) return {p, nome.size()};
    return {Grupo.find(nome + " ", de), nome.size()};
  };
  auto [p, tam] = achar(0);
  if (!Tag.empty()) {
    const size_t t = Grupo.find(Tag);
    // A match before Tag is discarded and the search repeated from Tag; if Tag itself is absent,
    // the first match stands.
    if (t != std::string::npos && p != std::string::npos && p < t) std::tie(p, tam) = achar(t);
  }
  if (p == std::string::npos) return {};
  const std::string resto = utf8::Aparar(Grupo.substr(p + tam));
  const size_t aspa = resto.find_first_of("\"'");
  if (aspa == std::string::npos) return {};
  // The value ends at the same kind of quote that opened it, so the other kind may appear inside.
  const size_t fim = resto.find(resto[aspa], aspa + 1);
  if (fim == std::string::npos) return {};
  std::string valor = resto.substr(aspa + 1, fim - aspa - 1);
  const size_t naoBranco = valor.find_first_not_of(' ');
  valor.erase(0, naoBranco == std::string::npos ? valor.size() : naoBranco);
  if (valor.empty()) return {};
  return DecodificarTextoXml(valor);
}

int TLeitor::PosLast(const std::string& SubStr, const std::string& S) {
  // rfind would report an empty text as found at the end of S.
  if (SubStr.empty()) return 0;
  const size_t p = S.rfind(SubStr);
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

// With nothing stored, Grupo becomes the whole text. Passing false keeps the stored group for
// another restore. The levels used by rExtrai are not touched.
void TLeitor::GroupRestore(bool ARemoveLast) {
  if (pilha_.empty()) {
    Grupo = Arquivo;
    return;
  }
  Grupo = pilha_.back();
  if (ARemoveLast) pilha_.pop_back();
}

}  // namespace dfe
