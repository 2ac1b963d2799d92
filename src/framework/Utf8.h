#pragma once
// UTF-8 encoding of single code points, for the readers that decode escapes
// or UTF-16 text into the program's UTF-8 strings.
#include <cstdint>
#include <string>

namespace vx {

// Appends the UTF-8 bytes of one code point (up to U+10FFFF) to out. The
// value is written as given: callers decide what a lone surrogate becomes.
void PoeUtf8(std::string& out, std::uint32_t cp);

}  // namespace vx
