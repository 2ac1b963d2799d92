/*
 * Each test begins from the same state, and rows left by an earlier test do not reach it. SetUp
 * runs the base fixture first, hands its connection to TConexaoDAO, then empties six reform tables
 * and fills them again. TearDown goes the opposite way, withdrawing the connection before the base
 * fixture is taken down. The helpers turn grid titles, single values and combo items into plain
 * strings, so a test compares them with literals and a failure prints readable text.
 */
#pragma once
// What the tests of the reform-table screens share: the register fixture (the
// program's schema, a logged-in user, windows driven by queued actions) with a
// few rows in each reform table, written by plain SQL:
//
//   classification  CST  documents        indicators              CST known
//   000001          000  CT-e, CT-e OS, NF-e                      yes
//   000002          000  CT-e             regular taxation        yes
//   000003          000  NFCom            credit reversal         yes
//   200001          200  NF-e, NFS-e                              yes
//   410001          410  CT-e             (CST: credit transfer)  yes
//   999001          999  CT-e                                     no
#include <QAbstractItemModel>
#include <string>
#include <vector>

#include "../../registers/RegistroTeste.h"
#include "app/kit/TDBGridC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "framework/controllers/TConexaoDAO.h"

namespace telasrt {

class TelasRT : public registrostest::RegistroTeste {
 protected:
  void SetUp() override {
    RegistroTeste::SetUp();
    // A skip or fatal failure inside the base SetUp only returns from that function, so the state
    // is checked here. Without this, the lines below would use a connection that may not be ready.
    if (IsSkipped() || HasFatalFailure()) return;
    // TConexaoDAO receives the address of the fixture's connection, not one of its own, which is
    // why TearDown has to take it back.
    vx::TConexaoDAO::Define(&conn());
    // The rows differ on purpose in their optional columns: the links include an address, an empty
    // text and nulls, and the end dates are either set or null. Tests compare whole lists built
    // from these rows, so one more classification marked for CT-e, for example, changes the
    // expected items of each CT-e list.
    conn().ExecuteRaw(
        "delete from rt_cclasstrib; delete from rt_cst; delete from rt_anexo; delete from rt_ccredpres; "
        "delete from rt_indoper; delete from rt_aliquota;"
        "insert into rt_cst (cst, descricaocst, indibscbs, indtransfcred, publicacao, iniciovigencia) values "
        "('000', 'Tributação integral', true, false, '2025-10-30', '2026-01-01'),"
        "('200', 'Alíquota reduzida', true, false, '2025-10-30', '2026-01-01'),"
        "('410', 'Imunidade e não incidência', false, true, '2025-10-30', '2026-01-01');"
        "insert into rt_cclasstrib (cst, cclasstrib, descricaoclasstrib, predibs, predcbs, indtribregular, "
        "indestornocred, indcte, indcteos, indnfe, indnfse, indnfcom, publicacao, iniciovigencia, fimvigencia, "
        "link) values "
        "('000', '000001', 'Situações tributadas integralmente', 0, 0, false, false, true, true, true, false, false, "
        "'2025-10-30', '2026-01-01', '2026-12-31', 'https://www.planalto.gov.br/lc214'),"
        "('000', '000002', 'Tributação regular', 0, 0, true, false, true, false, false, false, false, "
        "'2025-10-30', '2026-01-01', null, ''),"
        "('000', '000003', 'Estorno de crédito', 0, 0, false, true, false, false, false, false, true, "
        "'2025-10-30', '2026-01-01', null, null),"
        "('200', '200001', 'Redução de 60%', 60, 60, false, false, false, false, true, true, false, "
        "'2025-10-30', '2026-01-01', null, 'file:///etc/passwd'),"
        "('410', '410001', 'Imunidade', 0, 0, false, false, true, false, false, false, false, "
        "'2025-10-30', '2026-01-01', null, null),"
        "('999', '999001', 'CST desconhecido', 0, 0, false, false, true, false, false, false, false, "
        "'2025-10-30', '2026-01-01', null, null);"
        "insert into rt_anexo (nroanexo, codncmnbs, tipoanexo, dthinivig, dthfimvig, descritemanexo, descranexo) "
        "values (1, '01012100', 'NCM', '2026-01-01', '2026-12-31', 'Cavalos reprodutores', 'Anexo I'),"
        "(2, '1.0101', 'NBS', '2026-02-01', null, 'Serviços', 'Anexo II');"
        "insert into rt_ccredpres (codcredpres, descrcredpres, indapropriadfe, ctrdthinc, dthinivigibs) values "
        "(1, 'Aquisição de produtor rural', true, '2025-11-01 10:00:00', '2026-01-01'),"
        "(2, 'Resíduos sólidos', false, '2025-11-02 11:30:00', '2026-03-01');"
        "insert into rt_indoper (codoperacao, nomeoperacao, dthpublicacao, dthinivig, dthfimvig) values "
        "('020101', 'Fornecimento de bem móvel', '2025-10-30', '2026-01-01', null),"
        "('030101', 'Prestação de serviço de transporte', '2025-10-30', '2026-01-01', '2026-12-31');"
        "insert into rt_aliquota (dtinivig, dtfimvig, uf, codmunicipio, pcbs, pibsuf, pibsmun, pis, descricao) values "
        "('2026-01-01', '2026-12-31', '', '', 0.9, 0.05, 0.05, 0, 'Ano de teste'),"
        "('2027-01-01', null, 'SP', '3550308', 8.8, 9.0, 8.7, 0, 'Alíquotas de referência')");
  }
  void TearDown() override {
    // Withdrawn while the base fixture still stands, so TConexaoDAO is not left pointing at a
    // connection that has been torn down.
    vx::TConexaoDAO::Define(nullptr);
    RegistroTeste::TearDown();
  }

  // The grid's visible column titles, left to right.
  static std::vector<std::string> Titulos(app::kit::TDBGridC& grade) {
    std::vector<std::string> r;
    // Goes by the model's column numbers: hidden columns drop out and the others keep the model's
    // order.
    for (int i = 0; i < grade.model()->columnCount(); ++i)
      if (!grade.isColumnHidden(i))
        r.push_back(grade.model()->headerData(i, Qt::Horizontal).toString().toStdString());
    return r;
  }
  // The first column of the first row as text ("<null>", "<no row>").
  std::string Valor(const std::string& sql) {
    const auto r = conn().ExecuteRaw(sql);
    // The missing row is tested first because the null test reads row 0. An empty text comes back
    // as "", distinct from both markers.
    if (r.rowCount() == 0) return "<no row>";
    return r.IsNull(0, 0) ? "<null>" : r.field(0, 0).AsText();
  }
  static std::vector<std::string> Itens(const app::kit::TDBLookupComboBoxC& combo) {
    std::vector<std::string> r;
    // Takes each entry as shown, including ones that stand for no choice, such as "Não Informado"
    // or an empty item.
    for (int i = 0; i < combo.count(); ++i) r.push_back(combo.itemText(i).toStdString());
    return r;
  }
};

}  // namespace telasrt
