/*
 * Cuts SQL text into adjacent tokens, one per call to Next, with no gaps, so joining them gives
 * back the text. Next looks at one or two characters to choose a kind, and helpers find the end of
 * quotes, comments and dollar tags. The only state is the read position. The text is a view, so
 * its owner must outlive the lexer.
 */
#include "platform/db/SqlLexer.h"

namespace platform::db {
namespace {

// Bytes from 0x80 up count as letters, so a UTF-8 name stays in one word.
bool IsIdentStart(char c) {
  auto u = static_cast<unsigned char>(c);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || u >= 0x80;
}

bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9') || c == '$'; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

// Returns the position just after the closing quote, or the text's end when there is none. In
// 'it''s' the doubled quote is stepped over as a pair and the last one closes.
std::size_t SqlLexer::QuotedEnd(std::size_t from, char quote, bool backslashEscapes) const {
  // from points just after the opening quote; a doubled quote stands for itself.
  std::size_t i = from;
  while (i < text_.size()) {
    char c = text_[i];
    if (backslashEscapes && c == '\\') {
      // Skips the escaped character too, so \' does not close the literal. After a final backslash
      // this passes the end, and the loop then returns the text's size.
      i += 2;
      continue;
    }
    if (c == quote) {
      if (i + 1 < text_.size() && text_[i + 1] == quote) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return text_.size();
}

std::size_t SqlLexer::BlockCommentEnd(std::size_t from) const {
  // from points just after the opening "/*"; block comments nest in PostgreSQL.
  int depth = 1;
  std::size_t i = from;
  while (i < text_.size()) {
    if (text_[i] == '/' && i + 1 < text_.size() && text_[i + 1] == '*') {
      ++depth;
      i += 2;
    } else if (text_[i] == '*' && i + 1 < text_.size() && text_[i + 1] == '/') {
      i += 2;
      if (--depth == 0) return i;
    } else {
      ++i;
    }
  }
  return text_.size();
}

std::size_t SqlLexer::DollarTagLength(std::size_t pos) const {
  std::size_t i = pos + 1;
  if (i < text_.size() && text_[i] == '$') return 2;  // $$
  if (i >= text_.size() || !IsIdentStart(text_[i])) return 0;
  while (i < text_.size() && IsIdentChar(text_[i]) && text_[i] != '$') ++i;
  // "$fn$" gives 4. "$1" gives 0 above, as a tag cannot start with a digit, so positional markers
  // are not taken for bodies.
  if (i < text_.size() && text_[i] == '$') return i + 1 - pos;
  return 0;
}

// Each token takes at least one character, so a loop over Next ends. The order of the tests
// matters: the prefixed literals E'' and U&'' must be tried before plain words, or the prefix
// would become a word and the literal would be read by the wrong rules.
bool SqlLexer::Next(Token& token) {
  if (pos_ >= text_.size()) return false;
  const std::size_t start = pos_;
  const char c = text_[pos_];
  const char next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
  Kind kind = Kind::Other;
  std::size_t end = start + 1;

  if (IsSpace(c)) {
    kind = Kind::Space;
    while (end < text_.size() && IsSpace(text_[end])) ++end;
  } else if (c == '-' && next == '-') {
    kind = Kind::LineComment;
    // The line end is left for the next Space token, so dropping a comment still leaves a
    // separator.
    end = text_.find('\n', start);
    end = end == std::string_view::npos ? text_.size() : end;
  } else if (c == '/' && next == '*') {
    kind = Kind::BlockComment;
    end = BlockCommentEnd(start + 2);
  } else if (c == '\'') {
    kind = Kind::String;
    end = QuotedEnd(start + 1, '\'', false);
  } else if (c == '"') {
    kind = Kind::QuotedName;
    end = QuotedEnd(start + 1, '"', false);
  } else if ((c == 'E' || c == 'e') && next == '\'') {
    kind = Kind::String;
    end = QuotedEnd(start + 2, '\'', true);
  } else if ((c == 'U' || c == 'u') && next == '&' && start + 2 < text_.size() &&
             (text_[start + 2] == '\'' || text_[start + 2] == '"')) {
    const char quote = text_[start + 2];
    kind = quote == '\'' ? Kind::String : Kind::QuotedName;
    end = QuotedEnd(start + 3, quote, false);
  } else if (c == '$' && DollarTagLength(start) > 0) {
    kind = Kind::DollarBody;
    const std::size_t tagLen = DollarTagLength(start);
    const std::string_view tag = text_.substr(start, tagLen);
    // Only the same tag closes the body: inside $a$ ... $a$, a $b$ or a lone quote is plain
    // content.
    const std::size_t close = text_.find(tag, start + tagLen);
    end = close == std::string_view::npos ? text_.size() : close + tagLen;
  } else if (IsIdentStart(c) || (c >= '0' && c <= '9')) {
    // '$' inside a word belongs to it (a$b is one identifier), so "a$$" starts no body.
    kind = Kind::Word;
    while (end < text_.size() && IsIdentChar(text_[end])) ++end;
  } else if (c == ':' && next == ':') {
    kind = Kind::Cast;
    // Takes both colons together; otherwise the second one in "x::int" would start a parameter
    // named "int".
    end = start + 2;
  } else if (c == ':' && IsIdentStart(next)) {
    kind = Kind::Parameter;
    end = start + 2;
    while (end < text_.size() && IsIdentChar(text_[end]) && text_[end] != '$') ++end;
  } else if (c == ';') {
    kind = Kind::Semicolon;
  } else if (c == '(') {
    kind = Kind::OpenParen;
  } else if (c == ')') {
    kind = Kind::CloseParen;
  }
  token = Token{kind, start, end};
  pos_ = end;
  return true;
}

}  // namespace platform::db
