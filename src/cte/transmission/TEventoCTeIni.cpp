// Events loaded from INI text: sections EVENTO001, EVENTO002 ... with their
// kind's keys and the numbered sections of their lists.
#include "cte/transmission/TEventoCTe.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include "cte/model/ConversaoCTe.h"
#include "cte/model/ConversaoCTeServicos.h"
#include "dfe/codes/ConversaoLegada.h"
#include "dfe/core/componente/TIniMemoria.h"
#include "dfe/util/Arquivos.h"
#include "dfe/util/Datas.h"
#include "dfe/util/EConvertError.h"
#include "dfe/util/Numeros.h"
#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"

namespace cte {

using namespace dfe;

namespace {

// Numbered sections are read until the first whose leading key is missing,
// empty or "FIM"; a hostile text cannot make the loop run past this.
constexpr int kMaximoSecoes = 9999;

// Typed reading over an INI reader, shared by all the section readers below. It keeps only a
// reference, so the TIniMemoria must outlive it; LerFromIni declares both as locals, the reader
// first. Whole numbers and date-times are strict and can raise, while plain text passes through as
// read.
class Ini {
 public:
  explicit Ini(const TIniMemoria& ini) : ini_(ini) {}
  std::string Texto(const std::string& s, const std::string& k, const std::string& padrao = "") const {
    return ini_.ReadString(s, k, padrao);
  }
  // A whole number within [minimo, maximo] (the field's own range), the
  // default when the key is absent or empty. Anything else names the key: a
  // number that does not fit is never cut to another one.
  std::int64_t Inteiro(const std::string& s, const std::string& k, std::int64_t minimo, std::int64_t maximo,
                       std::int64_t padrao = 0) const {
    // Trimming comes first, so a value of only blanks counts as empty and gives the default. That
    // default is returned before the range test and may lie outside it: nPag accepts 1 to 990, yet
    // an absent nPag yields 0.
    const std::string t = utf8::Aparar(Texto(s, k));
    if (t.empty()) return padrao;
    std::int64_t v = 0;
    // from_chars does not accept a leading plus sign, so it is stepped over; a minus sign is
    // parsed normally. The text is not empty here, which makes t[0] valid.
    const auto [fim, erro] = std::from_chars(t.data() + (t[0] == '+' ? 1 : 0), t.data() + t.size(), v);
    // The range is judged only when the whole text was consumed. With limits 0 to 999, "1000"
    // fails here, "1000x" falls through to the invalid-number error below, and a number too big
    // for 64 bits fails here through the conversion's own error code.
    if (erro == std::errc::result_out_of_range || (erro == std::errc() && fim == t.data() + t.size() &&
                                                   (v < minimo || v > maximo)))
      throw EConvertError("Valor fora da faixa para " + k + " em [" + s + "] (" + std::to_string(minimo) + " a " +
                          std::to_string(maximo) + "): " + t.substr(0, 40));
    if (erro != std::errc() || fim != t.data() + t.size())
      throw EConvertError("Valor inteiro inválido para " + k + " em [" + s + "]: " + t.substr(0, 40));
    return v;
  }
  // No limits are applied here, unlike Inteiro, and no error is built that names the key. The 0 is
  // passed along as the fallback value.
  double Numero(const std::string& s, const std::string& k) const { return TextoParaNumeroPadrao(Texto(s, k), 0); }
  // The amount passes through a double before it becomes Currency.
  vx::Currency Dinheiro(const std::string& s, const std::string& k) const {
    return vx::Currency::FromDouble(Numero(s, k));
  }
  vx::TDateTime DataHora(const std::string& s, const std::string& k) const {
    // An absent or empty key gives a default-constructed TDateTime and not an error.
    const std::string t = Texto(s, k);
    // A text that is no date-time raises: a wrong date is not sent as none.
    return t.empty() ? vx::TDateTime() : TextoParaDataHora(t);
  }
  // Callers pass "FIM" as the default for the leading key, so a missing section and an explicit
  // end mark stop a loop in the same way. The comparison is exact: "fim" would be taken as data.
  static bool Fim(const std::string& v) { return v.empty() || v == "FIM"; }

 private:
  const TIniMemoria& ini_;
};

// Serves both the delivery and the failed-delivery events. Sections are numbered with four digits,
// starting at infEntrega0001, while the other lists here use three.
void LerEntregas(const Ini& ini, TDetEvento& d) {
  d.infEntrega.Clear();
  for (int i = 1; i <= kMaximoSecoes; ++i) {
    const std::string s = "infEntrega" + InteiroComZeros(i, 4);
    const std::string chave = ini.Texto(s, "chNFe", "FIM");
    if (Ini::Fim(chave)) break;
    d.infEntrega.New().chNFe = chave;
  }
}

void LerGTV(const Ini& ini, TDetEvento& d) {
  d.infGTV.Clear();
  for (int g = 1; g <= kMaximoSecoes; ++g) {
    // This number ties the sections of one GTV together: for the first it is 001, giving
    // infGTV001, infEspecie001001, infEspecie001002, rem001 and dest001.
    const std::string sg = InteiroComZeros(g, 3);
    const std::string s = "infGTV" + sg;
    const std::string nDoc = ini.Texto(s, "nDoc", "FIM");
    if (Ini::Fim(nDoc)) break;
    TInfGTVCollectionItem& item = d.infGTV.New();
    item.nDoc = nDoc;
    item.id = ini.Texto(s, "id");
    item.serie = ini.Texto(s, "serie");
    item.subserie = ini.Texto(s, "subserie");
    item.dEmi = ini.DataHora(s, "dEmi");
    item.nDV = static_cast<int32_t>(ini.Inteiro(s, "nDV", 0, 9));
    item.qCarga = ini.Dinheiro(s, "qCarga");
    item.placa = ini.Texto(s, "placa");
    item.UF = ini.Texto(s, "UF");
    item.RNTRC = ini.Texto(s, "RNTRC");
    // Species numbering restarts at 001 for each GTV, because the GTV number is already part of
    // the section name. Running out of species ends only this inner loop.
    for (int e = 1; e <= kMaximoSecoes; ++e) {
      const std::string se = "infEspecie" + sg + InteiroComZeros(e, 3);
      const std::string tp = ini.Texto(se, "tpEspecie", "FIM");
      if (Ini::Fim(tp)) break;
      TInfEspecieCollectionItem& esp = item.infEspecie.New();
      bool ok = true;
      esp.tpEspecie = TextoParaEspecie(ok, tp);
      esp.vEspecie = ini.Dinheiro(se, "vEspecie");
    }
    // A GTV without its sender section ends the GTV list of this event.
    for (const char* parte : {"rem", "dest"}) {
      const std::string sp = parte + sg;
      const std::string doc = ini.Texto(sp, "CNPJCPF", "FIM");
      // This leaves the whole function, not just the inner loop. The current item stays in the
      // list with what was read so far, and a missing dest section ends the list just as a missing
      // rem does, with rem already filled.
      if (Ini::Fim(doc)) return;
      // The std::string makes this a comparison of text; comparing the two char pointers would
      // compare addresses.
      TInfRemDest& p = std::string(parte) == "rem" ? item.rem : item.dest;
      p.CNPJCPF = doc;
      p.IE = ini.Texto(sp, "IE");
      p.UF = ini.Texto(sp, "UF");
      p.xNome = ini.Texto(sp, "xNome");
    }
  }
}

}  // namespace

// Reads the lot number, then one event per numbered section: first the fields common to all kinds,
// then those chosen by tpEvento. Conversion errors are not caught here and reach the caller.
bool TEventoCTe::LerFromIni(const std::string& iniTexto, bool /*cce*/) {
  // The old events go before anything is parsed, so an exception later leaves the list with the
  // events read up to that point, the last one possibly half filled.
  evento_.Clear();
  std::vector<std::string> linhas;
  CarregarIni(iniTexto, linhas);
  TIniMemoria mem;
  mem.SetStrings(linhas);
  const Ini ini(mem);
  // The lot number sits in the unnumbered EVENTO section. Its limit has fifteen digits, so it
  // needs the 64-bit field and has no narrowing cast.
  idLote = ini.Inteiro("EVENTO", "idLote", 0, 999999999999999);
  for (int j = 1; j <= kMaximoSecoes; ++j) {
    const std::string s = "EVENTO" + InteiroComZeros(j, 3);
    const std::string chave = ini.Texto(s, "chCTe", "FIM");
    // Numbering must have no gaps: with EVENTO001 and EVENTO003 present, only the first is read.
    if (Ini::Fim(chave)) break;
    TInfEvento& ev = evento_.New().InfEvento;
    TDetEvento& d = ev.detEvento;
    ev.chCTe = chave;
    ev.SetcOrgao(static_cast<int32_t>(ini.Inteiro(s, "cOrgao", 0, 99)));
    ev.CNPJ = ini.Texto(s, "CNPJ");
    ev.dhEvento = ini.DataHora(s, "dhEvento");
    bool ok = true;
    ev.tpEvento = TextoParaTipoEventoCTe(ok, ini.Texto(s, "tpEvento"));
    // An absent sequence number becomes 1, but a written 0 is within the range and is kept.
    ev.nSeqEvento = static_cast<int32_t>(ini.Inteiro(s, "nSeqEvento", 0, 999, 1));
    d.xJust = ini.Texto(s, "xJust");
    d.nProt = ini.Texto(s, "nProt");
    d.nProtCE = ini.Texto(s, "nProtCE");
    d.nProtIE = ini.Texto(s, "nProtIE");
    d.SetxCondUso("");
    // The kind must already be set, since it decides which further keys and sections are read.
    switch (ev.tpEvento) {
      case teCCe: {
        TInfCorrecaoCollection& lista = d.infCorrecao();
        lista.Clear();
        for (int i = 1; i <= kMaximoSecoes; ++i) {
          const std::string sd = "DETEVENTO" + InteiroComZeros(i, 3);
          const std::string grupo = ini.Texto(sd, "grupoAlterado", "FIM");
          if (Ini::Fim(grupo)) break;
          TInfCorrecaoCollectionItem& c = lista.New();
          c.grupoAlterado = grupo;
          c.campoAlterado = ini.Texto(sd, "campoAlterado");
          c.valorAlterado = ini.Texto(sd, "valorAlterado");
          c.nroItemAlterado = static_cast<int32_t>(ini.Inteiro(sd, "nroItemAlterado", 0, 99));
        }
        break;
      }
      case teEPEC: {
        d.vICMS = ini.Dinheiro(s, "vICMS");
        d.vICMSST = ini.Dinheiro(s, "vICMSST");
        d.vTPrest = ini.Dinheiro(s, "vTPrest");
        d.vCarga = ini.Dinheiro(s, "vCarga");
        ok = true;
        d.modal = TextoParaTpModal(ok, ini.Texto(s, "modal", "01"));
        d.UFIni = ini.Texto(s, "UFIni");
        d.UFFim = ini.Texto(s, "UFFim");
        d.dhEmi = ini.DataHora(s, "dhEmi");
        ok = true;
        // The payer's data comes from its own TOMADOR section, not from the event's section.
        d.toma = TextoParaTomador(ok, ini.Texto("TOMADOR", "toma", "1"));
        d.UF = ini.Texto("TOMADOR", "UF");
        d.CNPJCPF = ini.Texto("TOMADOR", "CNPJCPF");
        d.IE = ini.Texto("TOMADOR", "IE");
        break;
      }
      case teMultiModal:
        d.xRegistro = ini.Texto(s, "xRegistro");
        d.nDoc = ini.Texto(s, "nDoc");
        break;
      case tePrestDesacordo: d.xOBS = ini.Texto(s, "xObs"); break;
      case teGTV: LerGTV(ini, d); break;
      case teComprEntrega:
        d.nProt = ini.Texto(s, "nProt");
        d.UF = ini.Texto(s, "UF");
        d.dhEntrega = ini.DataHora(s, "dhEntrega");
        d.nDoc = ini.Texto(s, "nDoc");
        d.xNome = ini.Texto(s, "xNome");
        d.latitude = ini.Numero(s, "latitude");
        d.longitude = ini.Numero(s, "longitude");
        d.hashEntrega = ini.Texto(s, "hashEntrega");
        d.dhHashEntrega = ini.DataHora(s, "dhHashEntrega");
        LerEntregas(ini, d);
        break;
      case teCancPrestDesacordo: d.nProt = ini.Texto(s, "nProt"); break;
      case teInsucessoEntregaCTe:
        d.nProt = ini.Texto(s, "nProt");
        d.dhTentativaEntrega = ini.DataHora(s, "dhTentativaEntrega");
        d.nTentativa = static_cast<int32_t>(ini.Inteiro(s, "nTentativa", 0, 999));
        ok = true;
        d.tpMotivo = TextoParaTipoMotivo(ok, ini.Texto(s, "tpMotivo", "1"));
        d.xJustMotivo = ini.Texto(s, "xJustMotivo");
        d.latitude = ini.Numero(s, "latitude");
        d.longitude = ini.Numero(s, "longitude");
        d.hashTentativaEntrega = ini.Texto(s, "hashTentativaEntrega");
        d.dhHashTentativaEntrega = ini.DataHora(s, "dhHashTentativaEntrega");
        LerEntregas(ini, d);
        break;
      case teVinculoPgto:
        d.pgto.nPag = static_cast<int32_t>(ini.Inteiro(s, "nPag", 1, 990));
        d.pgto.idTransacao = ini.Texto(s, "idTransacao");
        d.pgto.tpMeioPgto = ini.Texto(s, "tpMeioPgto");
        // These two CNPJ values go through a filter before being stored; the event's own CNPJ and
        // the CNPJCPF fields are kept as read.
        d.pgto.CNPJReceb = FiltrarLetrasDigitosMaiusculas(ini.Texto(s, "CNPJReceb"));
        d.pgto.CNPJBasePSP = FiltrarLetrasDigitosMaiusculas(ini.Texto(s, "CNPJBasePSP"));
        break;
      case teCancVinculoPgto: d.nProtVincPgto = ini.Texto(s, "nProtVincPgto"); break;
      // Other kinds keep just the common fields read above the switch.
      default: break;
    }
  }
  // A text with no event section also gets here and leaves an empty list, so callers must look at
  // the list to know whether anything was loaded.
  return true;
}

}  // namespace cte
