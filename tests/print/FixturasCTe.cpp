/*
 * Builds a CT-e tree in memory, so a print case needs no XML file and changes just the fields it
 * is about. The access key is computed near the end from fields already filled in, then goes into
 * the Id, the QR code text and the protocol. Two small helpers derive the key back from the Id and
 * the QR text from a key.
 */
#include "FixturasCTe.h"

#include "dfe/core/ChaveAcesso.h"

namespace fxtest {

std::string TextoQr(const std::string& chave) {
  return "https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe=" + chave + "&tpAmb=1";
}

std::string Chave(const cte::TCTe& c) { return dfe::ChaveAcessoSemPrefixo(c.infCTe.Id); }

std::unique_ptr<cte::TCTe> NovoCTe(int modelo, int numero, int tipoEmissao) {
  auto c = std::make_unique<cte::TCTe>();
  c->infCTe.versao = 4.00;
  auto& ide = c->ide;
  ide.cUF = 42;
  ide.CFOP = 5353;
  ide.natOp = "PRESTACAO DE SERVICO DE TRANSPORTE";
  ide.modelo = modelo;
  ide.serie = 1;
  ide.nCT = numero;
  ide.dhEmi = vx::TDateTime::Encode(2026, 12, 10, 14, 35, 20);
  // Stays normal whatever tipoEmissao says: that parameter reaches only the key, so a contingency
  // case must set this field too.
  ide.tpEmis = dfe::teNormal;
  ide.tpAmb = dfe::taProducao;
  ide.tpCTe = cte::tcNormal;
  ide.modal = dfe::mdRodoviario;
  ide.tpServ = cte::tsNormal;
  ide.cMunIni = 4205407;
  ide.xMunIni = "FLORIANOPOLIS";
  ide.UFIni = "SC";
  ide.cMunFim = 4106902;
  ide.xMunFim = "CURITIBA";
  ide.UFFim = "PR";
  ide.toma03.Toma = cte::tmRemetente;
  auto& emit = c->emit;
  emit.CNPJ = "11222333000181";
  emit.IE = "254789631";
  emit.xNome = "TRANSPORTES EXEMPLO LTDA";
  emit.enderEmit.xLgr = "RUA DAS FLORES";
  emit.enderEmit.nro = "123";
  emit.enderEmit.xCpl = "SALA 2";
  emit.enderEmit.xBairro = "CENTRO";
  emit.enderEmit.CEP = 88015100;
  emit.enderEmit.xMun = "FLORIANOPOLIS";
  emit.enderEmit.UF = "SC";
  emit.enderEmit.fone = "4832345678";
  c->rem.xNome = "REMETENTE EXEMPLO SA";
  c->rem.CNPJCPF = "11444777000161";
  c->dest.xNome = "DESTINATARIO EXEMPLO LTDA";
  c->dest.CNPJCPF = "11444777000161";
  c->vPrest.vTPrest = vx::Currency::FromDouble(1500.50);
  c->vPrest.vRec = vx::Currency::FromDouble(1500.50);
  c->compl_.xObs = "ENTREGA EM HORARIO COMERCIAL";
  // Issue date, CNPJ and series must be set by now. A case that changes them or the number
  // afterwards keeps the old key in all three places.
  const std::string chave = dfe::MontarChaveAcesso(42, ide.dhEmi, emit.CNPJ, ide.serie, numero, tipoEmissao, 12345678,
                                                   modelo);
  c->infCTe.Id = "CTe" + chave;
  c->infCTeSupl.qrCodCTe = TextoQr(chave);
  auto& p = c->procCTe;
  p.cStat = 100;
  p.xMotivo = "Autorizado o uso do CT-e";
  p.nProt = "342260000012345";
  p.dhRecbto = vx::TDateTime::Encode(2026, 12, 10, 14, 36, 1);
  p.tpAmb = dfe::taProducao;
  p.chCTe = chave;
  return c;
}

}  // namespace fxtest
