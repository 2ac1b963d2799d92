// Route and parties of the A4 DACTE: the parties band of the CT-e and the service band
// of the CT-e OS and the simplified CT-e, with the taker's block of each.
#include "cte/model/TCTe.h"
#include "platform/fiscal/FormatadorDocumento.h"
#include "print/ElementosDACTe.h"
#include "print/TfrmDACTeRLRetrato.h"

namespace print {

using namespace platform::report;
using namespace print::dacte;

namespace {

// Builds and fills the route and party blocks of the A4 DACTE. MontarDadosDACTe and
// MontarDadosDACTeOS lay out the bands through MontarParte and MontarTomador, which name their
// elements from a block name such as Remetente. PrepararPartes and PrepararDadosOS later copy the
// data of the document in fpCTe into a Parte and write it to the elements with that same block
// name, so layout must come before filling. The taker is either a group of its own or one of the
// four parties, which is why the parties are collected before the taker is chosen.
constexpr double L = TfrmDACTeRLRetrato::LarguraBanda;
constexpr double M = L / 2;

// The fields a party prints, whichever group it comes from.
struct Parte {
  // The order matters: Parte is filled by position, and as the first four members are all strings,
  // swapping two of them would still compile and print values in the wrong place.
  std::string xNome, CNPJCPF, IE, fone;
  // Not owned: it points into the document, which must outlive the Parte. The fill functions
  // dereference it unchecked, so it has to be set even for an empty party.
  const cte::TEndereco* ender = nullptr;
};

// The address comes as a separate argument because its member has a different name in each group
// (enderReme, enderDest, enderExped, enderReceb). It is kept by pointer, so a temporary must not
// be passed.
template <class T>
Parte DeGrupo(const T& g, const cte::TEndereco& e) {
  return Parte{g.xNome, g.CNPJCPF, g.IE, g.fone, &e};
}

// Room left between a value and the caption that follows it on its line.
constexpr double Folga = 4;

// Shared by building, filling and clearing, so that a name element always goes back to the same
// font.
TFonte FonteNome() { return TFonte::Arial(6.5, true); }

// Party block: caption and name on the first line, then address, municipality and CEP,
// CNPJ/CPF and state registration, country and telephone.
void MontarParte(TBanda& b, const std::string& nome, QRectF r, const std::string& legenda) {
  Caixa(b, "shp" + nome, r);
  const double x = r.left() + 3, w = r.width() - 6;
  const double rot = 62;
  // The state registration's caption is measured, so its value never runs into it.
  const double ie = Legenda().LarguraTexto(QStringLiteral("INSCRIÇÃO ESTADUAL")) + Folga;
  Legendar(b, "rllTitulo" + nome, QRectF(x, r.top() + 2, rot, 8), legenda);
  Valor(b, "rll" + nome + "Nome", QRectF(x + rot, r.top() + 1, w - rot, 9), FonteNome());
  // The empty caption stands for the second address line. It keeps the index equal to the row, so
  // that PAÍS, index 4, lands at 10 + 4 * 9 = 46, beside its value.
  const char* legendas[] = {"ENDEREÇO", "", "MUNICÍPIO", "CNPJ/CPF", "PAÍS"};
  for (int i = 0; i < 5; ++i) {
    const double y = r.top() + 10 + i * 9;
    Legendar(b, "rllLegenda" + nome + std::to_string(i), QRectF(x, y + 1, rot, 8), legendas[i]);
  }
  Valor(b, "rll" + nome + "Endereco1", QRectF(x + rot, r.top() + 10, w - rot, 9));
  Valor(b, "rll" + nome + "Endereco2", QRectF(x + rot, r.top() + 19, w - rot, 9));
  // CEP takes the last 88 units of the line, 20 for the caption and 68 for the value; the
  // municipality gives up those and the gap.
  Valor(b, "rll" + nome + "Municipio", QRectF(x + rot, r.top() + 28, w - rot - 88 - Folga, 9));
  Legendar(b, "rllLegenda" + nome + "CEP", QRectF(x + w - 88, r.top() + 29, 20, 8), "CEP");
  Valor(b, "rll" + nome + "CEP", QRectF(x + w - 68, r.top() + 28, 68, 9));
  Valor(b, "rll" + nome + "CNPJ", QRectF(x + rot, r.top() + 37, 100, 9));
  Legendar(b, "rllLegenda" + nome + "IE", QRectF(x + rot + 102, r.top() + 38, ie, 8), "INSCRIÇÃO ESTADUAL");
  Valor(b, "rll" + nome + "IE", QRectF(x + rot + 102 + ie, r.top() + 37, w - rot - 102 - ie, 9));
  Valor(b, "rll" + nome + "Pais", QRectF(x + rot, r.top() + 46, 100, 9));
  Legendar(b, "rllLegenda" + nome + "Fone", QRectF(x + rot + 102, r.top() + 47, 30, 8), "FONE");
  Valor(b, "rll" + nome + "Fone", QRectF(x + rot + 132, r.top() + 46, w - rot - 132, 9));
}

// Must list each value that PreencherParte writes; a field missing here would keep the text of the
// previous document when the party is absent. Captions are left in place.
void LimparParte(TBanda& b, const std::string& nome) {
  for (const char* campo : {"Nome", "Endereco1", "Endereco2", "Municipio", "CEP", "CNPJ", "IE", "Pais", "Fone"})
    b.Elemento("rll" + nome + campo).texto.clear();
  // Filling a name works on the element and its font, so clearing resets the font as well as the
  // text.
  b.Elemento("rll" + nome + "Nome").fonte = FonteNome();
}

// Writes all the values of the block, so a party that is always filled needs no clearing first.
// p.ender must not be null.
void PreencherParte(TBanda& b, const std::string& nome, const Parte& p) {
  const cte::TEndereco& e = *p.ender;
  PreencherNome(b.Elemento("rll" + nome + "Nome"), p.xNome, FonteNome());
  b.Elemento("rll" + nome + "Endereco1").texto = Juntar({e.xLgr, e.nro}, ", ");
  b.Elemento("rll" + nome + "Endereco2").texto = Juntar({e.xCpl, e.xBairro}, " - ");
  b.Elemento("rll" + nome + "Municipio").texto = Juntar({e.xMun, e.UF}, " - ");
  // The braces pass the CEP as a 64-bit integer and refuse, at compile time, a source type that
  // could lose digits.
  b.Elemento("rll" + nome + "CEP").texto = platform::fiscal::FormatarCEP(std::int64_t{e.CEP});
  b.Elemento("rll" + nome + "CNPJ").texto = platform::fiscal::FormatarCNPJCPF(p.CNPJCPF);
  b.Elemento("rll" + nome + "IE").texto = p.IE;
  b.Elemento("rll" + nome + "Pais").texto = e.xPais;
  b.Elemento("rll" + nome + "Fone").texto = platform::fiscal::FormatarFone(p.fone);
}

// Taker block: the address on one line. Each value stops short of the caption that
// follows it.
void MontarTomador(TBanda& b, const std::string& nome, QRectF r) {
  Caixa(b, "shp" + nome, r);
  const double x = r.left() + 3, w = r.width() - 6, y = r.top();
  const double ie = Legenda().LarguraTexto(QStringLiteral("INSCRIÇÃO ESTADUAL")) + Folga;
  Legendar(b, "rllTitulo" + nome, QRectF(x, y + 2, 90, 8), "TOMADOR DO SERVIÇO");
  Valor(b, "rll" + nome + "Nome", QRectF(x + 92, y + 1, w * 0.55 - 92 - Folga, 9), FonteNome());
  Legendar(b, "rllLegenda" + nome + "Mun", QRectF(x + w * 0.55, y + 2, 40, 8), "MUNICÍPIO");
  Valor(b, "rll" + nome + "Municipio", QRectF(x + w * 0.55 + 40, y + 1, w * 0.3 - 40 - Folga, 9));
  Legendar(b, "rllLegenda" + nome + "CEP", QRectF(x + w * 0.85, y + 2, 20, 8), "CEP");
  Valor(b, "rll" + nome + "CEP", QRectF(x + w * 0.85 + 20, y + 1, w * 0.15 - 20, 9));
  Legendar(b, "rllLegenda" + nome + "End", QRectF(x, y + 11, 40, 8), "ENDEREÇO");
  Valor(b, "rll" + nome + "Endereco", QRectF(x + 42, y + 10, w * 0.75 - 42 - Folga, 9));
  Legendar(b, "rllLegenda" + nome + "Pais", QRectF(x + w * 0.75, y + 11, 24, 8), "PAÍS");
  Valor(b, "rll" + nome + "Pais", QRectF(x + w * 0.75 + 24, y + 10, w * 0.25 - 24, 9));
  Legendar(b, "rllLegenda" + nome + "CNPJ", QRectF(x, y + 20, 40, 8), "CNPJ/CPF");
  Valor(b, "rll" + nome + "CNPJ", QRectF(x + 42, y + 19, w * 0.3 - 42 - Folga, 9));
  Legendar(b, "rllLegenda" + nome + "IE", QRectF(x + w * 0.3, y + 20, ie, 8), "INSCRIÇÃO ESTADUAL");
  Valor(b, "rll" + nome + "IE", QRectF(x + w * 0.3 + ie, y + 19, w * 0.45 - ie - Folga, 9));
  Legendar(b, "rllLegenda" + nome + "Fone", QRectF(x + w * 0.75, y + 20, 24, 8), "FONE");
  Valor(b, "rll" + nome + "Fone", QRectF(x + w * 0.75 + 24, y + 19, w * 0.25 - 24, 9));
}

// Counterpart of MontarTomador, whose single Endereco element differs from the two address lines
// of a party block; the two fill functions are therefore not interchangeable.
void PreencherTomador(TBanda& b, const std::string& nome, const Parte& p) {
  const cte::TEndereco& e = *p.ender;
  PreencherNome(b.Elemento("rll" + nome + "Nome"), p.xNome, FonteNome());
  // Street and number are joined first with a comma, then the result with the complement and
  // district: RUA A, 10 - SALA 2 - CENTRO.
  b.Elemento("rll" + nome + "Endereco").texto = Juntar({Juntar({e.xLgr, e.nro}, ", "), e.xCpl, e.xBairro}, " - ");
  b.Elemento("rll" + nome + "CEP").texto = platform::fiscal::FormatarCEP(std::int64_t{e.CEP});
  b.Elemento("rll" + nome + "Municipio").texto = Juntar({e.xMun, e.UF}, " - ");
  b.Elemento("rll" + nome + "CNPJ").texto = platform::fiscal::FormatarCNPJCPF(p.CNPJCPF);
  b.Elemento("rll" + nome + "Pais").texto = e.xPais;
  b.Elemento("rll" + nome + "IE").texto = p.IE;
  b.Elemento("rll" + nome + "Fone").texto = platform::fiscal::FormatarFone(p.fone);
}

}  // namespace

// Rows are stacked by absolute tops: 40 + 56 = 96, 96 + 56 = 152, 152 + 30 = 182. Changing one
// height means moving all rows below it.
void TfrmDACTeRLRetrato::MontarDadosDACTe() {
  TBanda& b = Banda("rlb_03_DadosDACTe");
  // Rows of 20 keep a value's descenders off the frame line below it; the party blocks
  // hold their six lines in 56.
  Celula(b, "CFOP", QRectF(0, 0, L, 20), "CFOP - NATUREZA DA OPERAÇÃO");
  Celula(b, "Origem", QRectF(0, 20, M, 20), "ORIGEM DA PRESTAÇÃO");
  Celula(b, "Destino", QRectF(M, 20, M, 20), "DESTINO DA PRESTAÇÃO");
  MontarParte(b, "Remetente", QRectF(0, 40, M, 56), "REMETENTE");
  MontarParte(b, "Destinatario", QRectF(M, 40, M, 56), "DESTINATÁRIO");
  MontarParte(b, "Expedidor", QRectF(0, 96, M, 56), "EXPEDIDOR");
  MontarParte(b, "Recebedor", QRectF(M, 96, M, 56), "RECEBEDOR");
  MontarTomador(b, "Tomador", QRectF(0, 152, L, 30));
  Celula(b, "ProdutoPredominante", QRectF(0, 182, 300, 20), "PRODUTO PREDOMINANTE");
  Celula(b, "OutrasCaracteristicas", QRectF(300, 182, 292, 20), "OUTRAS CARACTERÍSTICAS DA CARGA");
  Celula(b, "ValorCarga", QRectF(592, 182, L - 592, 20), "VALOR TOTAL DA MERCADORIA", TAlinhamento::Direita);
}

void TfrmDACTeRLRetrato::MontarDadosDACTeOS() {
  TBanda& b = Banda("rlb_03_DadosDACTe_OS");
  Celula(b, "InicioPrestacao", QRectF(0, 0, 247, 20), "INÍCIO DA PRESTAÇÃO");
  Celula(b, "TerminoPrestacao", QRectF(247, 0, 248, 20), "TÉRMINO DA PRESTAÇÃO");
  Celula(b, "Percurso", QRectF(495, 0, L - 495, 20), "PERCURSO DO VEÍCULO");
  MontarTomador(b, "TomadorOS", QRectF(0, 20, L, 30));
}

// Sender and recipient are written unconditionally, forwarder and receiver on condition, and the
// taker last, from its own group or from one of those four.
void TfrmDACTeRLRetrato::PrepararPartes() {
  cte::TCTe& c = *fpCTe;
  TBanda& b = Banda("rlb_03_DadosDACTe");
  b.Elemento("rllCFOP").texto = Juntar({dfe::FormatarNumeroComMascara(c.ide.CFOP, "0000", ',', '.'), c.ide.natOp}, " - ");
  b.Elemento("rllOrigem").texto = Juntar({c.ide.xMunIni, c.ide.UFIni, CodigoMunicipio(c.ide.cMunIni)}, " - ");
  b.Elemento("rllDestino").texto = Juntar({c.ide.xMunFim, c.ide.UFFim, CodigoMunicipio(c.ide.cMunFim)}, " - ");
  const Parte rem = DeGrupo(c.rem, c.rem.enderReme);
  const Parte dest = DeGrupo(c.dest, c.dest.enderDest);
  // Built even when the group is empty, because the taker switch may select it; its address
  // pointer is valid in that case too.
  const Parte exped = DeGrupo(c.exped, c.exped.enderExped);
  const Parte receb = DeGrupo(c.receb, c.receb.enderReceb);
  PreencherParte(b, "Remetente", rem);
  PreencherParte(b, "Destinatario", dest);
  // Forwarder and receiver blocks stay empty when the document names none.
  LimparParte(b, "Expedidor");
  LimparParte(b, "Recebedor");
  // The name decides whether the party exists, so a group without one stays blank even if other
  // fields are filled. Clearing has to come first, or it would wipe what is written here.
  if (!c.exped.xNome.empty()) PreencherParte(b, "Expedidor", exped);
  if (!c.receb.xNome.empty()) PreencherParte(b, "Recebedor", receb);

  const cte::TToma4& t4 = c.ide.toma4;
  // A named taker group takes precedence over the code in toma03, which is read when that name is
  // empty.
  if (!t4.xNome.empty()) {
    PreencherTomador(b, "Tomador", Parte{t4.xNome, t4.CNPJCPF, t4.IE, t4.fone, &t4.enderToma});
  } else {
    switch (c.ide.toma03.Toma) {
      case cte::tmExpedidor: PreencherTomador(b, "Tomador", exped); break;
      case cte::tmRecebedor: PreencherTomador(b, "Tomador", receb); break;
      case cte::tmDestinatario: PreencherTomador(b, "Tomador", dest); break;
      // The sender is the fallback for any code not listed above, so the taker block is rewritten
      // for each document and needs no clearing.
      default: PreencherTomador(b, "Tomador", rem); break;
    }
  }
}

// Takes the taker from c.toma, unlike PrepararPartes, which works from ide.toma4 and ide.toma03.
void TfrmDACTeRLRetrato::PrepararDadosOS() {
  cte::TCTe& c = *fpCTe;
  TBanda& b = Banda("rlb_03_DadosDACTe_OS");
  // Both simplified types print just the state at each end of the route; other types print
  // municipality, state and municipality code.
  const bool simplificado = c.ide.tpCTe == cte::tcCTeSimp || c.ide.tpCTe == cte::tcSubstCTeSimpl;
  if (simplificado) {
    b.Elemento("rllInicioPrestacao").texto = c.ide.UFIni;
    b.Elemento("rllTerminoPrestacao").texto = c.ide.UFFim;
  } else {
    b.Elemento("rllInicioPrestacao").texto = Juntar({c.ide.xMunIni, c.ide.UFIni, CodigoMunicipio(c.ide.cMunIni)}, " - ");
    b.Elemento("rllTerminoPrestacao").texto = Juntar({c.ide.xMunFim, c.ide.UFFim, CodigoMunicipio(c.ide.cMunFim)}, " - ");
  }
  std::string percurso;
  // Lists the states of infPercurso in document order; the start and end states are not added to
  // it.
  for (int i = 0; i < c.ide.infPercurso.Count(); ++i) percurso = Juntar({percurso, c.ide.infPercurso[i].UFPer}, " - ");
  b.Elemento("rllPercurso").texto = percurso;
  PreencherTomador(b, "TomadorOS", Parte{c.toma.xNome, c.toma.CNPJCPF, c.toma.IE, c.toma.fone, &c.toma.enderToma});

  TBanda& s = Banda("rlb_CTeOS_PrestacaoServico");
  const auto& serv = c.infCTeNorm.infServico;
  // One memo imitates two columns with spaces: two, the quantity, then 25 more before the
  // description. A zero quantity prints as nothing but keeps the gap, so the description then
  // starts after 27 spaces.
  s.Elemento("rlmPrestacaoOS").texto =
      "  " + (serv.qCarga.IsZero() ? std::string() : Quantidade(serv.qCarga.ToDouble())) + std::string(25, ' ') +
      serv.xDescServ;
}

}  // namespace print
