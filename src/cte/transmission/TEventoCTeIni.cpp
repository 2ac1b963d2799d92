// Events loaded from INI text: sections EVENTO001, EVENTO002 ... with their
// kind's keys and the numbered sections of their lists.
#include "cte/transmission/TEventoCTe.h"

#include <vector>

#include "cte/model/ConversaoCTe.h"
#include "cte/model/ConversaoCTeServicos.h"
#include "dfe/codes/ConversaoLegada.h"
#include "dfe/core/componente/TIniMemoria.h"
#include "dfe/util/Arquivos.h"
#include "dfe/util/Datas.h"
#include "dfe/util/Numeros.h"
#include "dfe/util/Texto.h"

namespace cte {

using namespace dfe;

namespace {

// Numbered sections are read until the first whose leading key is missing,
// empty or "FIM"; a hostile text cannot make the loop run past this.
constexpr int kMaximoSecoes = 9999;

class Ini {
 public:
  explicit Ini(const TIniMemoria& ini) : ini_(ini) {}
  std::string Texto(const std::string& s, const std::string& k, const std::string& padrao = "") const {
    return ini_.ReadString(s, k, padrao);
  }
  int Inteiro(const std::string& s, const std::string& k, int padrao = 0) const {
    return static_cast<int>(TextoParaNumeroPadrao(Texto(s, k), padrao));
  }
  double Numero(const std::string& s, const std::string& k) const { return TextoParaNumeroPadrao(Texto(s, k), 0); }
  vx::Currency Dinheiro(const std::string& s, const std::string& k) const {
    return vx::Currency::FromDouble(Numero(s, k));
  }
  vx::TDateTime DataHora(const std::string& s, const std::string& k) const {
    const std::string t = Texto(s, k);
    // A text that is no date-time raises: a wrong date is not sent as none.
    return t.empty() ? vx::TDateTime() : TextoParaDataHora(t);
  }
  static bool Fim(const std::string& v) { return v.empty() || v == "FIM"; }

 private:
  const TIniMemoria& ini_;
};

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
    item.nDV = ini.Inteiro(s, "nDV");
    item.qCarga = ini.Dinheiro(s, "qCarga");
    item.placa = ini.Texto(s, "placa");
    item.UF = ini.Texto(s, "UF");
    item.RNTRC = ini.Texto(s, "RNTRC");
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
      if (Ini::Fim(doc)) return;
      TInfRemDest& p = std::string(parte) == "rem" ? item.rem : item.dest;
      p.CNPJCPF = doc;
      p.IE = ini.Texto(sp, "IE");
      p.UF = ini.Texto(sp, "UF");
      p.xNome = ini.Texto(sp, "xNome");
    }
  }
}

}  // namespace

bool TEventoCTe::LerFromIni(const std::string& iniTexto, bool /*cce*/) {
  evento_.Clear();
  std::vector<std::string> linhas;
  CarregarIni(iniTexto, linhas);
  TIniMemoria mem;
  mem.SetStrings(linhas);
  const Ini ini(mem);
  idLote = ini.Inteiro("EVENTO", "idLote");
  for (int j = 1; j <= kMaximoSecoes; ++j) {
    const std::string s = "EVENTO" + InteiroComZeros(j, 3);
    const std::string chave = ini.Texto(s, "chCTe", "FIM");
    if (Ini::Fim(chave)) break;
    TInfEvento& ev = evento_.New().InfEvento;
    TDetEvento& d = ev.detEvento;
    ev.chCTe = chave;
    ev.SetcOrgao(ini.Inteiro(s, "cOrgao"));
    ev.CNPJ = ini.Texto(s, "CNPJ");
    ev.dhEvento = ini.DataHora(s, "dhEvento");
    bool ok = true;
    ev.tpEvento = TextoParaTipoEventoCTe(ok, ini.Texto(s, "tpEvento"));
    ev.nSeqEvento = ini.Inteiro(s, "nSeqEvento", 1);
    d.xJust = ini.Texto(s, "xJust");
    d.nProt = ini.Texto(s, "nProt");
    d.nProtCE = ini.Texto(s, "nProtCE");
    d.nProtIE = ini.Texto(s, "nProtIE");
    d.SetxCondUso("");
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
          c.nroItemAlterado = ini.Inteiro(sd, "nroItemAlterado");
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
        d.nTentativa = ini.Inteiro(s, "nTentativa");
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
        d.pgto.nPag = ini.Inteiro(s, "nPag");
        d.pgto.idTransacao = ini.Texto(s, "idTransacao");
        d.pgto.tpMeioPgto = ini.Texto(s, "tpMeioPgto");
        d.pgto.CNPJReceb = FiltrarLetrasDigitosMaiusculas(ini.Texto(s, "CNPJReceb"));
        d.pgto.CNPJBasePSP = FiltrarLetrasDigitosMaiusculas(ini.Texto(s, "CNPJBasePSP"));
        break;
      case teCancVinculoPgto: d.nProtVincPgto = ini.Texto(s, "nProtVincPgto"); break;
      default: break;
    }
  }
  return true;
}

}  // namespace cte
