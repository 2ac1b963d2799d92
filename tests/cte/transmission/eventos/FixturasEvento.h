/*
 * Builds complete sample events in memory, each described by a name, a group tag and a function
 * that fills a TInfEvento owned by the caller. Each function first calls Comum for the shared
 * fields and then sets what its own group needs, so nothing is filled until a test calls
 * preencher. Dates and numbers are fixed because the written XML is compared byte for byte with
 * stored files. Changing a value here therefore changes those files too, and the first entry must
 * stay the cancellation, since tests pick it by index 0.
 */
#pragma once
// One filled event of each kind the writer knows, valid for the official
// schemas: the same fixtures feed the writer and the read-back tests.
#include <functional>
#include <string>
#include <vector>

#include "cte/transmission/TInfEvento.h"
#include "platform/types/TDateTime.h"

namespace cte::fixturas_evento {

// A key of 44 digits. The 14 digits after the first six are the same CNPJ that Comum sets as the
// author, and the whole key goes into every generated Id.
inline const char* const kChave = "35250311222333000181570010000012341123456780";

// All times fall on one fixed day with zero seconds, so Momento(10, 20) is written as
// 2025-03-10T10:20:00 followed by the offset.
inline vx::TDateTime Momento(int h, int m) {
  return vx::TDateTime::Encode(2025, 3, 10, h, m, 0);
}

// The two pointers refer to string literals, which live as long as the program, so copies of a
// Fixtura stay valid.
struct Fixtura {
  const char* nome;
  // Must be the exact element name, since the writer test also builds the schema file name from
  // it: evGTV leads to evGTV_v4.00.xsd.
  const char* grupo;
  // Expects a newly created event. Several fillers append to lists with New, so a second call on
  // the same event would add their items again.
  std::function<void(TInfEvento&)> preencher;
};

// Sets the fields that every kind needs. The CNPJ is punctuated on purpose: the schemas take
// digits alone, so the writer has to strip it.
inline void Comum(TInfEvento& e, dfe::TZORoTipoEvento tipo) {
  e.tpAmb = dfe::taHomologacao;
  e.chCTe = kChave;
  e.CNPJ = "11.222.333/0001-81";
  e.dhEvento = Momento(10, 20);
  e.tpEvento = tipo;
  e.nSeqEvento = 1;
}

// Returns a new vector on each call, and the lambdas capture nothing, so a caller may keep or drop
// the result freely. The names double as file names, which ties each entry to its stored XML.
inline std::vector<Fixtura> Todas() {
  using namespace dfe;
  return {
      {"cancelamento", "evCancCTe",
       [](TInfEvento& e) {
         Comum(e, teCancelamento);
         e.detEvento.nProt = "135250000012345";
         e.detEvento.xJust = "Frete lancado em duplicidade";
       }},
      {"carta-correcao", "evCCeCTe",
       [](TInfEvento& e) {
         Comum(e, teCCe);
         auto& c1 = e.detEvento.infCorrecao().New();
         c1.grupoAlterado = "ide";
         c1.campoAlterado = "natOp";
         c1.valorAlterado = "PRESTACAO DE SERVICO";
         // The second correction carries an item number and the first leaves it unset, so one
         // event covers both the written and the omitted nroItemAlterado.
         auto& c2 = e.detEvento.infCorrecao().New();
         c2.grupoAlterado = "infQ";
         c2.campoAlterado = "qCarga";
         c2.valorAlterado = "1200.0000";
         c2.nroItemAlterado = 2;
         e.detEvento.SetxCondUso("");
       }},
      {"epec", "evEPECCTe",
       [](TInfEvento& e) {
         Comum(e, teEPEC);
         auto& d = e.detEvento;
         d.xJust = "Falha de comunicacao com a SEFAZ";
         d.vICMS = vx::Currency::FromDouble(120.5);
         // A zero amount next to a non-zero one, to cover how the group handles both.
         d.vICMSST = vx::Currency();
         d.vTPrest = vx::Currency::FromDouble(1000);
         d.vCarga = vx::Currency::FromDouble(25000.75);
         d.toma = tmDestinatario;
         d.UF = "SP";
         d.CNPJCPF = "11222333000181";
         d.IE = "ISENTO";
         d.modal = mdRodoviario;
         d.UFIni = "SP";
         d.UFFim = "RJ";
         d.dhEmi = Momento(9, 0);
       }},
      {"multimodal", "evRegMultimodal",
       [](TInfEvento& e) {
         Comum(e, teMultiModal);
         e.detEvento.xRegistro = "Registro do trecho ferroviario";
         e.detEvento.nDoc = "12345";
       }},
      {"desacordo", "evPrestDesacordo",
       [](TInfEvento& e) {
         Comum(e, tePrestDesacordo);
         // Replaces the CNPJ that Comum has just set, so it must come after that call. Here the
         // author differs from the issuer whose number is in the key.
         e.CNPJ = "11444777000161";
         e.detEvento.xOBS = "Carga entregue com avarias";
       }},
      {"canc-desacordo", "evCancPrestDesacordo",
       [](TInfEvento& e) {
         Comum(e, teCancPrestDesacordo);
         e.detEvento.nProt = "135250000054321";
       }},
      {"gtv", "evGTV",
       [](TInfEvento& e) {
         Comum(e, teGTV);
         auto& g = e.detEvento.infGTV.New();
         g.nDoc = "00000000000000012345";
         g.id = "ABCDEFGHIJ0123456789";
         g.serie = "001";
         // Encoded without a time of day, unlike the moments used elsewhere in these fixtures.
         g.dEmi = vx::TDateTime::Encode(2025, 3, 9);
         g.nDV = 7;
         g.qCarga = vx::Currency::FromDouble(3.5);
         auto& esp = g.infEspecie.New();
         esp.tpEspecie = teCheque;
         esp.vEspecie = vx::Currency::FromDouble(5000);
         g.rem = {"11222333000181", "", "SP", "BANCO REMETENTE"};
         // Braced values go in member order, so the number lands in CNPJCPF and the name in xNome,
         // with the second member left empty. The 11 digits here against 14 in rem send a person
         // and a company through the same group.
         g.dest = {"12345678909", "", "RJ", "DESTINATARIO PESSOA"};
         g.placa = "ABC1D23";
         g.UF = "SP";
         g.RNTRC = "12345678";
       }},
      {"comprovante-entrega", "evCECTe",
       [](TInfEvento& e) {
         Comum(e, teComprEntrega);
         auto& d = e.detEvento;
         d.nProt = "135250000012345";
         d.dhEntrega = Momento(15, 30);
         d.nDoc = "12345678909";
         d.xNome = "Recebedor da Carga";
         // The read-back test compares the latitude for exact equality, so this number has to
         // survive being turned into text and back.
         d.latitude = -23.55052;
         d.longitude = -46.633308;
         d.hashEntrega = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0=";
         d.dhHashEntrega = Momento(15, 31);
         d.infEntrega.New().chNFe = "35250311222333000181550010000000011000000010";
       }},
      {"canc-comprovante", "evCancCECTe",
       [](TInfEvento& e) {
         Comum(e, teCancComprEntrega);
         e.detEvento.nProt = "135250000012345";
         // Differs from nProt above, so that swapping the two protocol numbers would show in the
         // stored file.
         e.detEvento.nProtCE = "135250000099999";
       }},
      {"insucesso", "evIECTe",
       [](TInfEvento& e) {
         Comum(e, teInsucessoEntregaCTe);
         auto& d = e.detEvento;
         d.nProt = "135250000012345";
         d.dhTentativaEntrega = Momento(16, 0);
         d.nTentativa = 2;
         // Goes with the justification on the next line: under tmRecusa the writer would leave
         // that text out.
         d.tpMotivo = tmOutro;
         d.xJustMotivo = "Portao fechado e ninguem atendeu";
         d.latitude = -23.5;
         d.longitude = -46.6;
         d.hashTentativaEntrega = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0=";
         d.dhHashTentativaEntrega = Momento(16, 1);
       }},
      {"canc-insucesso", "evCancIECTe",
       [](TInfEvento& e) {
         Comum(e, teCancInsucessoEntregaCTe);
         e.detEvento.nProt = "135250000012345";
         e.detEvento.nProtIE = "135250000088888";
       }},
      {"vinculo-pagamento", "evVincPgto",
       [](TInfEvento& e) {
         Comum(e, teVinculoPgto);
         e.detEvento.nProt = "135250000012345";
         e.detEvento.pgto.nPag = 3;
         e.detEvento.pgto.idTransacao = "TX-0001";
         e.detEvento.pgto.tpMeioPgto = "17";
         // Punctuated like the author's number; the read-back test expects 11222333000181.
         e.detEvento.pgto.CNPJReceb = "11.222.333/0001-81";
         e.detEvento.pgto.CNPJBasePSP = "12345678";
       }},
      {"canc-vinculo-pagamento", "evCancVincPgto",
       [](TInfEvento& e) {
         Comum(e, teCancVinculoPgto);
         e.detEvento.nProt = "135250000012345";
         e.detEvento.nProtVincPgto = "135250000077777";
       }},
  };
}

}  // namespace cte::fixturas_evento
