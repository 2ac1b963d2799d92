/*
 * Describes the bank register to the generic register forms and adds what is special to banks:
 * boleto fields that become required, a duplicate account check and two encrypted credentials.
 * Definicao hands over the queries, labels and hooks; AoMostrar wires the form when it is shown,
 * the check hook runs before a save and another hook after it. Credentials travel one way through
 * the form: typed text is encrypted into the row and is not shown again, only a placeholder tells
 * that one is stored. LerCredenciais is the way back, reading them from the database and
 * decrypting them.
 */
#include "registers/banco/TFuncoesModuloBanco.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <exception>
#include <stdexcept>

#include "app/forms/TFCadastroPadrao.h"
#include "app/kit/TDBCheckBoxC.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDataSource.h"
#include "app/shell/TChaveSegredos.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/THistoricoRegistro.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"
#include "app/shell/TUteis.h"
#include "platform/crypto/SecretCipher.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "registers/cidade/TFuncoesModuloCidade.h"
#include "ui_PainelCadastroBanco.h"

namespace registers {

namespace ds = platform::dataset;
namespace db = platform::db;
using app::forms::TFCadastroPadrao;

namespace {

// The credential edits and their columns.
struct Segredo {
  const char* edicao;
  const char* campo;
};
// The order is shared with LerCredenciais, which uses the same index for its select columns and
// its targets; a new or moved entry has to be changed there too.
constexpr Segredo kSegredos[] = {{"edClientSecret", "boleto_clientesecret"}, {"edKeyUser", "boleto_keyuser"}};

// The controls whose required flag follows "Tipo Boleto".
constexpr const char* kCamposBoleto[] = {"edNomeBanco", "edNumBanco",    "edDigBanco", "edNomeAgencia",
                                         "edAgencia",   "edDigAgencia",  "edNumConta", "edDigConta",
                                         "edNossoNumero", "dlCidade",    "edSeqRemessa", "edConvenio"};

// Null when the widget is not a register form or its source has no data set, so callers test one
// result for both.
ds::DataSet* Tabela(QWidget& formulario) {
  auto* f = dynamic_cast<TFCadastroPadrao*>(&formulario);
  return f != nullptr ? f->DSTabela->DataSet() : nullptr;
}

// A value that holds no text, such as a null, reads as empty, which MostrarSegredos takes as "not
// stored".
std::string Texto(const ds::DataField& f) {
  const std::string* t = f.Value().text();
  return t != nullptr ? *t : std::string();
}

// The placeholder says whether a credential is stored; the edit itself is emptied.
void MostrarSegredos(TFCadastroPadrao& f, bool limpar) {
  ds::DataSet* d = f.DSTabela->DataSet();
  for (const Segredo& s : kSegredos) {
    auto* edicao = f.findChild<QLineEdit*>(s.edicao);
    if (edicao == nullptr) continue;
    if (limpar) edicao->clear();
    bool definido = false;
    // A field that can't be read counts as not stored, so the form still opens and the other
    // credential is still handled.
    try {
      definido = d != nullptr && d->Active() && !d->IsEmpty() && !Texto(d->FieldByName(s.campo)).empty();
    } catch (const std::exception&) {
    }
    edicao->setPlaceholderText(definido ? TFuncoesModuloBanco::kDefinido : "");
  }
}

// The longest plain value (in bytes) whose encrypted text fits a column of that size.
int MaximoSegredo(int coluna) {
  // Every whole group of four characters after the prefix counts as three bytes, and 28 bytes are
  // then taken off. With a prefix of 8 characters, say, a column of 200 leaves 192, which is 48
  // groups or 144 bytes, so 116 bytes can be typed. The integer division comes first on purpose:
  // an incomplete group holds nothing.
  const int prefixo = static_cast<int>(platform::crypto::SecretCipher::kPrefix.size());
  return (coluna - prefixo) / 4 * 3 - 12 - 16;
}

// Writes the typed credentials, encrypted, into their fields; false (said why)
// when one is typed and there is no key.
bool CifrarSegredos(TFCadastroPadrao& f) {
  ds::DataSet* d = f.DSTabela->DataSet();
  if (d == nullptr) return false;
  for (const Segredo& s : kSegredos) {
    auto* edicao = f.findChild<QLineEdit*>(s.edicao);
    // An empty edit means "unchanged", because MostrarSegredos empties it even when a credential
    // is stored; the field then keeps its encrypted value.
    if (edicao == nullptr || edicao->text().isEmpty()) continue;
    ds::DataField& campo = d->FieldByName(s.campo);
    // Asked for only once a typed credential is found, so a bank can be saved without a key as
    // long as its credentials are left alone.
    const platform::crypto::SecretCipher* cifra = app::TChaveSegredos::Cifra();
    if (cifra == nullptr) {
      app::TShell::Alerta().Alerta(campo.displayLabel() + ": " + app::TChaveSegredos::Mensagem(),
                                   app::TTipoAlerta::TAPressioneESC);
      edicao->setFocus();
      return false;
    }
    platform::crypto::SecretText valor(edicao->text().toStdString());
    std::string guardado = cifra->Encrypt(valor);
    // The encrypted size is compared, not the typed one; a field that reports size 0 has no limit
    // to check.
    if (campo.size() > 0 && guardado.size() > static_cast<std::size_t>(campo.size())) {
      // The column holds the encrypted text, longer than what was typed: never cut.
      app::TShell::Alerta().Alerta(campo.displayLabel() + ": no máximo " + std::to_string(MaximoSegredo(campo.size())) +
                                       " caracteres",
                                   app::TTipoAlerta::TAPressioneESC);
      edicao->setFocus();
      return false;
    }
    // Reached only when the text fits. If the second credential is then refused, the first is
    // already in its field, and the next attempt encrypts it again from its edit.
    campo.SetValue(db::Value(std::move(guardado)));
  }
  return true;
}

// The same bank number, agency and account on another bank (an empty agency
// is one agency too): the only duplicate of a bank, which may have many
// accounts under one name. Said and focused on the agency; false then.
bool VerificaAgencia(TFCadastroPadrao& f) {
  ds::DataSet* d = f.DSTabela->DataSet();
  if (d == nullptr) return false;
  const std::string agencia = app::TUteis::Trim(d->FieldByName("agencia").AsString());
  // On a new bank the key is still null, and in SQL a comparison with null is never true, so the
  // query would find no duplicate; 0 is sent instead.
  ds::DataField& chave = d->FieldByName(TFuncoesModuloBanco::kCampoChave);
  ds::DataField& numbanco = d->FieldByName("numbanco");
  ds::DataField& numconta = d->FieldByName("numconta");
  db::Params p;
  p.Set("numbanco", app::TUteis::Trim(numbanco.AsString()))
      .Set("agencia", agencia)
      .Set("numconta", app::TUteis::Trim(numconta.AsString()))
      .Set("chave", chave.IsNull() ? db::Value(static_cast<std::int64_t>(0)) : chave.Value());
  // Both sides are trimmed and upper-cased, and a stored null compares as empty text, so "12-a "
  // and "12-A" are the same account. The row's own code is excluded, or saving an existing bank
  // would report itself. The lowest matching code is the one named in the message.
  const db::Result r = app::GetConn().Execute(
      "select codbanco from banco where upper(trim(coalesce(numbanco, ''))) = upper(:numbanco) "
      "and upper(trim(coalesce(agencia, ''))) = upper(:agencia) "
      "and upper(trim(coalesce(numconta, ''))) = upper(:numconta) and codbanco <> :chave "
      "order by codbanco limit 1",
      p);
  if (r.rowCount() == 0) return true;
  app::TShell::Alerta().Alerta(numbanco.displayLabel() + " " + numbanco.AsString() + ", " +
                                   d->FieldByName("agencia").displayLabel() + " " +
                                   (agencia.empty() ? std::string("vazia") : agencia) + " e " +
                                   numconta.displayLabel() + " " + numconta.AsString() + " já Informados no " +
                                   chave.displayLabel() + " " + r.field(0, 0).AsText(),
                               app::TTipoAlerta::TAPressioneESC);
  // The focus is a convenience: without that edit the save is still refused.
  if (auto* e = f.findChild<QWidget*>("edAgencia")) e->setFocus();
  return false;
}

// The remittance adds 1 to "Sequência Remessa" as a number: anything else
// there is refused here, once and in the clerk's words, before any statement
// (an empty one is allowed: the bank keeps no sequence).
bool VerificaSequenciaRemessa(TFCadastroPadrao& f) {
  ds::DataSet* d = f.DSTabela->DataSet();
  if (d == nullptr) return false;
  ds::DataField& campo = d->FieldByName("seqremessa");
  // Trimmed before the test, so " 15 " is judged as "15".
  const std::string valor = app::TUteis::Trim(campo.AsString());
  if (TFuncoesModuloBanco::SequenciaRemessaValida(valor)) return true;
  app::TShell::Alerta().Alerta(campo.displayLabel() + ": informe somente números (\"" + valor + "\").",
                               app::TTipoAlerta::TAPressioneESC);
  if (auto* e = f.findChild<QWidget*>("edSeqRemessa")) e->setFocus();
  return false;
}

void AoMostrar(TFCadastroPadrao& f) {
  // One handler covers the whole setup: the first step that throws is logged and those after it
  // are skipped, but the exception doesn't leave the show hook.
  try {
    if (auto* cidade = f.findChild<app::kit::TDBLookupComboBoxC*>("dlCidade")) {
      // The list is filled before the button is wired, and the combo is the connection's context
      // object, so Qt drops the connection when the combo is destroyed.
      TFuncoesModuloCidade::Lista(*cidade);
      if (auto* b = f.findChild<QPushButton*>("btnPesquisaCidade"))
        QObject::connect(b, &QPushButton::clicked, cidade, [cidade] {
          // The hook is tested at click time, not when wiring, so it may be set after the form is
          // shown; while it is empty the button does nothing.
          if (TFuncoesModuloBanco::PesquisaCidade) (void)TFuncoesModuloBanco::PesquisaCidade(*cidade);
        });
    }
    // Both boxes run the same update, though only "chktipo" decides its result.
    for (const char* nome : {"chktipo", "ckBloqueado"})
      if (auto* c = f.findChild<QCheckBox*>(nome))
        QObject::connect(c, &QCheckBox::clicked, &f, [&f] { TFuncoesModuloBanco::HabilitaCamposBoleto(f); });
    if (auto* telefone = f.findChild<app::kit::TDBEditC*>("edTelefone")) {
      QObject::connect(telefone, &QLineEdit::editingFinished, telefone, [telefone] {
        // The order matters: the edit is written to the field, the field is formatted, and the
        // edit is read back to show the formatted number. If the write is refused, the typed text
        // is left as it is.
        if (!telefone->GravarNoCampo()) return;
        if (auto* campo = telefone->Campo()) app::TUteis::FormataTelefone(*campo);
        telefone->LerDoCampo();
      });
    }
    // textEdited is emitted for the user's typing but not for clear() or setText(), so emptying
    // the edits in MostrarSegredos doesn't put the row into edit.
    for (const Segredo& s : kSegredos) {
      if (auto* edicao = f.findChild<QLineEdit*>(s.edicao)) {
        // Typing a new credential is a change of the row like any other.
        QObject::connect(edicao, &QLineEdit::textEdited, &f, [&f] { f.DSTabela->Editar(); });
      }
    }
    // Emptied whenever the source signals rolou: text left over from one bank would otherwise be
    // encrypted into the next one saved.
    QObject::connect(f.DSTabela, &app::kit::TDataSource::rolou, &f, [&f] { MostrarSegredos(f, true); });
    MostrarSegredos(f, true);
    // Sets the flags at once if the row is already being edited; otherwise the call returns
    // without touching them.
    TFuncoesModuloBanco::HabilitaCamposBoleto(f);
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(TFuncoesModuloBanco::kModulo, TFuncoesModuloBanco::kTabela, "FormShow", e, true,
                            false);
  }
}

}  // namespace

// Hook for the city search button, empty until some other code assigns it; the button's handler
// ignores the number it returns.
std::function<long long(app::kit::TDBLookupComboBoxC&)> TFuncoesModuloBanco::PesquisaCidade;

bool TFuncoesModuloBanco::SequenciaRemessaValida(const std::string& valor) {
  // Digits only, few enough for the database's whole numbers (the column holds 15).
  if (valor.size() > 15) return false;
  // Empty text passes, as there is no character to refuse. "000123" passes too, while "-1", "1 5"
  // and "12a" fail. Fifteen digits at most stay well inside a 64-bit integer.
  for (const char c : valor)
    if (c < '0' || c > '9') return false;
  return true;
}

app::forms::TDefinicaoRegistro TFuncoesModuloBanco::Definicao() {
  // Both credential columns are declared as secrets before the definition is handed out, from the
  // same table the form uses, so an entry added to kSegredos is declared as well.
  for (const Segredo& s : kSegredos) app::THistoricoRegistro::DeclararSegredo(kTabela, s.campo);
  // The search query joins the city for its name and state, with a left join so that banks without
  // a city still appear; the form's own query reads only banco and does include the credential
  // columns, which MostrarSegredos needs. The save checks run left to right and stop at the first
  // refusal: sequence, then duplicate account, then encryption. Encryption comes last because it
  // is the only one that changes the row, so a refusal by the others leaves the credential fields
  // untouched.
  return {
      .modulo = kModulo,
      .tabela = kTabela,
      .campoChave = kCampoChave,
      // What the search shows; the credentials are never among its columns.
      .select = "select b.codbanco, b.nomebanco, b.agencia, b.telefone, b.endereco, b.bairro, b.numero, "
                "b.complemento, b.cep, b.codcidade, b.numbanco, b.digbanco, b.nomeagencia, b.digagencia, "
                "b.numconta, b.digconta, b.nossonumero, b.tipoboleto, b.carteira, b.variacaomodalidade, "
                "b.cedenteconvenio, b.seqremessa, cid.nomecidade, cid.uf "
                "from banco b left join cidade cid on cid.codcidade = b.codcidade",
      .selectCadastro =
          "select b.codbanco, b.nomebanco, b.agencia, b.telefone, b.endereco, b.bairro, b.numero, b.complemento, "
          "b.cep, b.codcidade, b.numbanco, b.digbanco, b.nomeagencia, b.digagencia, b.numconta, b.digconta, "
          "b.nossonumero, b.tipoboleto, b.carteira, b.variacaomodalidade, b.cedenteconvenio, b.seqremessa, "
          "b.influenciarrelatorio, b.layout, b.layoutlote, b.bloqueado, b.codigocedente, b.cnab, "
          "b.boleto_clienteid, b.boleto_clientesecret, b.boleto_tipochavepix, b.boleto_chavepix, b.boleto_keyuser, "
          "b.boleto_arquivocrt, b.boleto_arquivokey, b.utilizarqrcodepixboleto, b.tamanhonossonumero, "
          "b.tipocarteira, b.boleto_especie from banco b",
      .ordemLista = "nomebanco",
      .colunaDescricao = "nomebanco",
      .rotuloDescricao = "Nome Banco",
      .captionCadastro = "Cadastro Banco",
      .captionPesquisa = "Pesquisa Banco",
      .criarPainel = app::forms::PainelDe<Ui::PainelCadastroBanco>(),
      .campos = {{"codbanco", ds::FieldDeclaration().Label("Código").Width(8)},
                 {"nomebanco", ds::FieldDeclaration().Label("Nome Banco").Width(30)},
                 {"agencia", ds::FieldDeclaration().Label("Num. Agência").Width(10)},
                 {"telefone", ds::FieldDeclaration().Label("Telefone").Width(14)},
                 {"endereco", ds::FieldDeclaration().Label("Logradouro").Width(30)},
                 {"bairro", ds::FieldDeclaration().Label("Bairro").Width(20)},
                 {"numero", ds::FieldDeclaration().Label("Número").Width(8)},
                 {"complemento", ds::FieldDeclaration().Label("Complemento").Width(10)},
                 {"cep", ds::FieldDeclaration().Label("CEP").Width(10)},
                 {"codcidade", ds::FieldDeclaration().Label("Cód. Cidade").Width(8)},
                 {"numbanco", ds::FieldDeclaration().Label("Número do Banco").Width(8)},
                 {"digbanco", ds::FieldDeclaration().Label("Digito Banco").Width(6)},
                 {"nomeagencia", ds::FieldDeclaration().Label("Nome Agência").Width(25)},
                 {"digagencia", ds::FieldDeclaration().Label("Digito Agência").Width(6)},
                 {"numconta", ds::FieldDeclaration().Label("Número Conta").Width(12)},
                 {"digconta", ds::FieldDeclaration().Label("Digito Conta").Width(6)},
                 {"nossonumero", ds::FieldDeclaration().Label("Nosso Número").Width(10)},
                 {"tipoboleto", ds::FieldDeclaration().Label("Tipo Boleto").Width(8).BooleanTexts("Sim", "Não")},
                 {"carteira", ds::FieldDeclaration().Label("Carteira").Width(6)},
                 {"variacaomodalidade", ds::FieldDeclaration().Label("Variação").Width(6)},
                 {"cedenteconvenio", ds::FieldDeclaration().Label("Convênio").Width(10)},
                 {"seqremessa", ds::FieldDeclaration().Label("Sequência Remessa").Width(10)},
                 {"nomecidade", ds::FieldDeclaration().Label("Cidade").Width(25)},
                 {"uf", ds::FieldDeclaration().Label("UF").Width(4)},
                 {"influenciarrelatorio", ds::FieldDeclaration().Label("Influenciar Relatório")},
                 {"layout", ds::FieldDeclaration().Label("Layout")},
                 {"layoutlote", ds::FieldDeclaration().Label("Lote")},
                 {"bloqueado", ds::FieldDeclaration().Label("Bloqueado")},
                 {"codigocedente", ds::FieldDeclaration().Label("Cód. Cedente")},
                 {"cnab", ds::FieldDeclaration().Label("CNAB")},
                 {"boleto_clienteid", ds::FieldDeclaration().Label("Client Id")},
                 {"boleto_clientesecret", ds::FieldDeclaration().Label("Client Secret").Visible(false)},
                 {"boleto_tipochavepix", ds::FieldDeclaration().Label("Tipo Chave Pix")},
                 {"boleto_chavepix", ds::FieldDeclaration().Label("Chave Pix")},
                 {"boleto_keyuser", ds::FieldDeclaration().Label("Key User").Visible(false)},
                 {"boleto_arquivocrt", ds::FieldDeclaration().Label("Arquivo CRT")},
                 {"boleto_arquivokey", ds::FieldDeclaration().Label("Arquivo KEY")},
                 {"utilizarqrcodepixboleto", ds::FieldDeclaration().Label("Utilizar QR Code Pix")},
                 {"tamanhonossonumero", ds::FieldDeclaration().Label("Tamanho Nosso Nº")},
                 {"tipocarteira", ds::FieldDeclaration().Label("Registro")},
                 {"boleto_especie", ds::FieldDeclaration().Label("Espécie Doc")}},
      .selectLookup = "select b.codbanco, b.nomebanco, b.agencia from banco b",
      .colunaLookup = "nomebanco",
      .ordemLookup = "nomebanco",
      .aoMostrarCadastro = AoMostrar,
      .verificarCadastro =
          [](TFCadastroPadrao& f) { return VerificaSequenciaRemessa(f) && VerificaAgencia(f) && CifrarSegredos(f); },
      .aposGravarCadastro =
          [](TFCadastroPadrao& f) {
            ds::DataSet* d = f.DSTabela->DataSet();
            // While the row is still in edit the typed credentials are kept; once it has left edit
            // they are emptied and the placeholders follow the stored values.
            if (d != nullptr && !d->Editing()) MostrarSegredos(f, true);
          },
  };
}

void TFuncoesModuloBanco::Lista(app::kit::TDBLookupComboBoxC& combo, app::kit::TDBEditC* agencia) {
  try {
    // Combo and agency edit hang on the same module: the edit is bound to its lookup source, whose
    // query carries the agencia column beside the name. Without an agency edit only the combo is
    // filled.
    app::forms::TModuloRegistro& modulo = CriarDM();
    modulo.Lista(combo);
    if (agencia != nullptr) {
      agencia->setDataField("agencia");
      agencia->SetDataSource(&modulo.DSLookup());
    }
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(kModulo, kTabela, "Lista", e, true, false);
  }
}

void TFuncoesModuloBanco::HabilitaCamposBoleto(QWidget& formulario) {
  try {
    ds::DataSet* d = Tabela(formulario);
    // Outside an edit the required flags keep their last state; a click on either box or the next
    // showing of the form brings them up to date during one.
    if (d == nullptr || !d->Editing()) return;
    auto* tipo = formulario.findChild<app::kit::TDBCheckBoxC*>("chktipo");
    // A form without the checkbox is treated as a bank without boleto, which makes none of these
    // fields required.
    const bool boleto = tipo != nullptr && tipo->isChecked();
    for (const char* nome : kCamposBoleto) {
      QWidget* w = formulario.findChild<QWidget*>(nome);
      // The two control classes share the setter's name but are cast separately; a name not found
      // on the form gives null, fails both casts and is passed over.
      if (auto* e = qobject_cast<app::kit::TDBEditC*>(w)) e->set_01Obrigatorio(boleto);
      else if (auto* l = qobject_cast<app::kit::TDBLookupComboBoxC*>(w)) l->set_01Obrigatorio(boleto);
    }
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(kModulo, kTabela, "HabilitaCamposBoleto", e, true, false);
  }
}

TFuncoesModuloBanco::Credenciais TFuncoesModuloBanco::LerCredenciais(int codbanco) {
  // Column order must match kSegredos and destino below: index 0 is the client secret, index 1 the
  // key user.
  const db::Result r = app::GetConn().Execute(
      "select boleto_clientesecret, boleto_keyuser from banco where codbanco = :codbanco", {{"codbanco", codbanco}});
  Credenciais c;
  // An unknown bank gives two empty credentials, the same result as a bank that has none stored,
  // so a caller can't tell the two apart.
  if (r.rowCount() == 0) return c;
  platform::crypto::SecretText* destino[] = {&c.clientSecret, &c.keyUser};
  for (int i = 0; i < 2; ++i) {
    if (r.field(0, i).IsNull()) continue;
    const std::string guardado = r.field(0, i).AsText();
    if (guardado.empty()) continue;
    if (!platform::crypto::SecretCipher::IsEncrypted(guardado)) {
      // Kept before the cipher existed: it is what the bank's service was given.
      destino[i]->Assign(guardado);
      continue;
    }
    // Put in front of both errors to say which value failed, for example "Banco 12,
    // boleto_keyuser"; the value itself is left out.
    const std::string onde = "Banco " + std::to_string(codbanco) + ", " + kSegredos[i].campo;
    // The key is needed only from here on: null, empty and unencrypted values were dealt with
    // above, so a bank with only those can be read without one.
    const platform::crypto::SecretCipher* cifra = app::TChaveSegredos::Cifra();
    if (cifra == nullptr) throw std::runtime_error(onde + ": " + app::TChaveSegredos::Mensagem());
    try {
      *destino[i] = cifra->Decrypt(guardado);
    } catch (const std::exception&) {
      // Replaces the cipher's own exception with one that names the bank and column. Throwing here
      // gives up both credentials, so the caller doesn't get one without the other.
      throw std::runtime_error(onde + ": o valor guardado não pôde ser decifrado com a chave de segredos configurada");
    }
  }
  return c;
}

}  // namespace registers
