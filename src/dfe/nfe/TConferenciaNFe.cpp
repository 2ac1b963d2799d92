/*
 * Cuts the access key into its fixed fields and compares each with the note's own data, returning
 * a message for the first that differs or an empty text when all agree. The form of the key is
 * checked before anything else, because the later substring cuts and number conversions rely on 44
 * characters in their places. Note values are padded with zeros to the width of their field, so
 * comparisons are between texts. The signature comes last and is not computed here: its result is
 * read from the note, which must already carry it.
 */
#include "dfe/nfe/TConferenciaNFe.h"

#include "dfe/core/ChaveAcesso.h"
#include "dfe/core/VerificacoesDFe.h"
#include "dfe/util/Texto.h"

namespace nfe {

namespace {

bool SoDigitos(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

bool DigitoDecimal(char c) { return c >= '0' && c <= '9'; }
bool DigitoOuMaiuscula(char c) { return DigitoDecimal(c) || (c >= 'A' && c <= 'Z'); }

// An issuer's CNPJ as the schema writes it: twelve digits or capital letters
// and two check digits (fewer characters are zeros on the left).
bool CNPJNaForma(const std::string& s) {
  if (s.empty() || s.size() > 14) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // True for the last two characters, counted from the end because leading zeros may have been
    // dropped.
    const bool verificador = i + 2 >= s.size();
    if (verificador ? !DigitoDecimal(s[i]) : !DigitoOuMaiuscula(s[i])) return false;
  }
  return true;
}

// A number of the note written as the key writes it (zeros on the left).
std::string Campo(std::int64_t valor, int largura) { return dfe::InteiroParaTextoComZeros(valor, largura); }

std::string Difere(const std::string& campo, const std::string& daChave, const std::string& tag,
                   const std::string& daNota) {
  return campo + " da chave de acesso (" + daChave + ") difere da NF-e (" + tag + " " + daNota + ")";
}

}  // namespace

bool TConferenciaNFe::NaFormaDeChave(const std::string& chave) {
  if (chave.size() != 44) return false;
  // Positions 6 to 17 are the issuer's first twelve characters; its two check digits, at 18 and
  // 19, must be decimal.
  for (std::size_t i = 0; i < chave.size(); ++i)
    if (i >= 6 && i < 18 ? !DigitoOuMaiuscula(chave[i]) : !DigitoDecimal(chave[i])) return false;
  return true;
}

// Fields by position: state 0-1, year and month 2-5, issuer 6-19, model 20-21, series 22-24,
// number 25-33, emission form 34, numeric code 35-42, check digit 43.
std::string TConferenciaNFe::Recusa(const TNFe& nota) {
  const std::string& chave = nota.chNFe;
  if (!NaFormaDeChave(chave)) return "NF-e sem chave de acesso própria (Id de infNFe)";
  // Zeros pass the check digit (a sum of zero gives 0) and name no document.
  if (chave.find_first_not_of('0') == std::string::npos) return "Chave de acesso da NF-e com todos os dígitos zero";
  const int digito = dfe::DigitoChaveAcesso(chave.substr(0, 43));
  if (digito != chave[43] - '0')
    return "Dígito verificador da chave de acesso inválido (" + chave.substr(43) + "; o correto é " +
           std::to_string(digito) + ")";
  const std::string uf = chave.substr(0, 2);
  // stoi cannot throw here, since the form check left two decimal digits.
  if (!dfe::CodigoUFValido(std::stoi(uf))) return "UF da chave de acesso inválida (" + uf + ")";

  const TIde& ide = nota.ide;
  if (uf != Campo(ide.cUF, 2)) return Difere("UF", uf, "cUF", Campo(ide.cUF, 2));
  const auto emissao = ide.dEmi.Parts();
  // March 2024 gives "2403".
  const std::string anoMes = Campo(emissao.year % 100, 2) + Campo(emissao.month, 2);
  if (chave.substr(2, 4) != anoMes) return Difere("Ano e mês de emissão", chave.substr(2, 4), "emissão", anoMes);
  // The CNPJ takes precedence; the CPF is read only when it is empty. An eleven-digit CPF gets
  // three zeros in front to fill the key's fourteen places.
  const bool cpf = nota.emitente.CNPJ.empty();
  const std::string& documento = cpf ? nota.emitente.CPF : nota.emitente.CNPJ;
  if (cpf ? !SoDigitos(documento) || documento.size() > 14 : !CNPJNaForma(documento))
    return "NF-e sem CNPJ/CPF do emitente (emit)";
  const std::string emitente = dfe::ZerosAEsquerda(documento, 14);
  if (chave.substr(6, 14) != emitente)
    return Difere("CNPJ/CPF do emitente", chave.substr(6, 14), cpf ? "CPF" : "CNPJ", documento);
  if (chave.substr(20, 2) != Campo(ide.modelo, 2)) return Difere("Modelo", chave.substr(20, 2), "mod", Campo(ide.modelo, 2));
  if (chave.substr(22, 3) != Campo(ide.serie, 3)) return Difere("Série", chave.substr(22, 3), "serie", Campo(ide.serie, 3));
  if (chave.substr(25, 9) != Campo(ide.nNF, 9)) return Difere("Número", chave.substr(25, 9), "nNF", Campo(ide.nNF, 9));
  // A tpEmis of 0 and an empty cNF count as not informed, and their comparison is skipped.
  if (ide.tpEmis != 0 && chave.substr(34, 1) != Campo(ide.tpEmis, 1))
    return Difere("Tipo de emissão", chave.substr(34, 1), "tpEmis", Campo(ide.tpEmis, 1));
  if (!ide.cNF.empty() && chave.substr(35, 8) != dfe::ZerosAEsquerda(ide.cNF, 8))
    return Difere("Código numérico", chave.substr(35, 8), "cNF", ide.cNF);

  // falhaAssinatura counts only on a signed note; without a signature it is ignored.
  if (nota.assinada && !nota.falhaAssinatura.empty()) return "Assinatura da NF-e inválida: " + nota.falhaAssinatura;
  return {};
}

}  // namespace nfe
