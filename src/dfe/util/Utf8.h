#pragma once
// UTF-8 <-> code points, and the single-byte ANSI code page (Windows-1252) that the
// fiscal documents' older files and the accent table are defined in. Text in the
// program is UTF-8; where a routine counts characters it counts code points.
#include <string>
#include <string_view>

namespace dfe::utf8 {

// Code points of a UTF-8 text; a byte that does not start a valid sequence is read
// as its Windows-1252 character, so that nothing is lost from texts in that code page.
std::u32string Decodificar(std::string_view s);
// The number of characters Decodificar gives, without making them.
std::size_t Contar(std::string_view s);
std::string Codificar(std::u32string_view s);
std::string Codificar(char32_t c);
// True when the bytes are well-formed UTF-8 (the empty text included).
bool Valido(std::string_view s);
// Windows-1252 byte of a code point; '?' for a character the code page cannot hold.
unsigned char ParaAnsi(char32_t c);
char32_t DeAnsi(unsigned char b);
// Trims characters up to the blank (control characters and blanks) at both ends.
std::u32string Aparar(std::u32string_view s);
std::string Aparar(std::string_view s);

}  // namespace dfe::utf8
