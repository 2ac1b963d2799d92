#pragma once
// Folders, file names, whole-file reading and writing, log lines, file listing,
// starting other programs and the byte scrambling that keeps passwords out of memory
// in plain form. Paths use "/" as folder separator.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dfe {

// Folder of the running executable, with a trailing "/": the program's own
// read-only files (schemas, services table).
std::string PastaDoAplicativo();
// The program's data folder (platform/files/Pastas.h), with a trailing "/":
// the default place of every file the fiscal documents write (XML, PDF).
std::string PastaDados();
// The path trimmed, with "/" appended unless it already ends with one; empty stays empty.
std::string IncluirBarraFinal(std::string_view caminho);
void SepararNomeArquivo(std::string_view arquivo, std::string& pasta, std::string& nome, std::string& extensao);
// The given name (or the default one), completed by the default folder and extension
// where it has none of its own.
std::string MontarNomeArquivo(std::string_view pastaPadrao, std::string_view nomePadrao, std::string_view nomeDado,
                              std::string_view extensaoPadrao);
[[nodiscard]] bool ExisteArquivoPorMascara(std::string_view mascara);
// Sort kind 0: as found; 1: by last-write time; any other: by name, ignoring case.
void ListarArquivos(std::string_view mascara, std::vector<std::string>& lista, bool incluirPasta = false,
                    int tipoOrdenacao = 2, bool decrescente = false);
// Executables here carry no version resource: always the empty text.
std::string VersaoDoArquivo(std::string_view arquivo);

// Empty data never touches an existing file. Raises EZORoException naming the file
// when it cannot be written.
void GravarArquivoTexto(std::string_view arquivo, std::string_view dados, bool adicionar = false,
                        bool quebraDeLinha = false, bool criarPasta = true);
void GravarArquivo(std::string_view arquivo, std::string_view dados, bool criarPasta = true);
// Appends the text and CR LF; never raises.
void GravarLinhaLog(std::string_view arquivo, std::string_view texto, bool traduzir = false);
std::string TraduzirCaracteresControle(std::string_view texto);
// The whole file as bytes; raises EZORoException "Arquivo: <nome> não encontrado.".
std::string LerArquivoTexto(std::string_view arquivo);
// INI text (holding "[", "]" and "=") or the name of an INI file: its lines replace
// the given ones. Raises EZORoException for a text that is neither.
void CarregarIni(std::string_view textoOuArquivo, std::vector<std::string>& linhas);

// The code as 8 upper-case hexadecimal digits; 0 means the thread's last system error.
std::string ErroSistemaHexa(std::uint32_t codigo = 0);
// XOR with the repeated key, leaving a byte equal to its key byte alone; applying it
// twice with the same key gives the data back (except zero bytes).
std::string EmbaralharTexto(std::string_view dados, std::string_view chave);

}  // namespace dfe
