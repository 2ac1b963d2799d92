#pragma once
// Walks SQL text by PostgreSQL's lexical rules, far enough to tell code from the
// places where a ':' or ';' means nothing: quoted literals (also E'' with
// backslash escapes), quoted identifiers, dollar-quoted bodies, line comments and
// nested block comments. Used to find named parameters and statement ends.
// Unterminated quotes or comments run to the end of the text; the server then
// reports the fault in its own words.
#include <cstddef>
#include <string_view>

namespace platform::db {

class SqlLexer {
 public:
  enum class Kind {
    Space,         // blanks and line ends
    LineComment,   // -- to the end of the line
    BlockComment,  // /* ... */, nested
    String,        // '...', E'...', U&'...'
    QuotedName,    // "..." or U&"..."
    DollarBody,    // $tag$ ... $tag$
    Word,          // identifier, keyword or number
    Parameter,     // :name (name() without the colon)
    Cast,          // ::
    Semicolon,
    OpenParen,
    CloseParen,
    Other          // any other single character
  };

  struct Token {
    Kind kind = Kind::Other;
    std::size_t begin = 0;
    std::size_t end = 0;
  };

  explicit SqlLexer(std::string_view text) : text_(text) {}

  // Reads the next token; false at the end of the text.
  [[nodiscard]] bool Next(Token& token);
  [[nodiscard]] std::string_view TextOf(const Token& token) const {
    return text_.substr(token.begin, token.end - token.begin);
  }

 private:
  std::size_t QuotedEnd(std::size_t from, char quote, bool backslashEscapes) const;
  std::size_t BlockCommentEnd(std::size_t from) const;
  // Length of "$tag$" starting at pos, or 0 when no dollar quote starts there.
  std::size_t DollarTagLength(std::size_t pos) const;

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace platform::db
