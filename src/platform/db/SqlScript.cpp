/*
 * Walks the lexer's tokens once and cuts the script at semicolons outside parentheses. A statement
 * opens at its first token that is neither blank nor comment and is stored when finish runs, at
 * such a semicolon or at the end of input. Its text is a slice of the script, so comments between
 * its tokens stay in.
 */
#include "platform/db/SqlScript.h"

#include <algorithm>

#include "platform/db/SqlLexer.h"

namespace platform::db {

std::vector<ScriptStatement> SqlScript::Split(std::string_view script) {
  std::vector<ScriptStatement> statements;
  SqlLexer lexer(script);
  SqlLexer::Token token;
  bool open = false;       // a statement has begun
  std::size_t begin = 0;   // its first significant character
  std::size_t end = 0;     // just past its last significant token
  int depth = 0;           // parentheses
  std::size_t line = 1;    // line of the lexer position
  std::size_t beginLine = 1;

  auto finish = [&] {
    if (open) statements.push_back({std::string(script.substr(begin, end - begin)), statements.size(), begin, beginLine});
    open = false;
    depth = 0;
  };

  while (lexer.Next(token)) {
    const auto kind = token.kind;
    const bool blank = kind == SqlLexer::Kind::Space || kind == SqlLexer::Kind::LineComment ||
                       kind == SqlLexer::Kind::BlockComment;
    if (kind == SqlLexer::Kind::Semicolon && depth == 0) {
      finish();
    } else if (!blank) {
      if (!open) {
        open = true;
        begin = token.begin;
        beginLine = line;
      }
      if (kind == SqlLexer::Kind::OpenParen) ++depth;
      // A stray ')' must not take the depth below zero, or the next ';' would fail the test for
      // depth 0.
      if (kind == SqlLexer::Kind::CloseParen && depth > 0) --depth;
      end = token.end;
    }
    const auto text = lexer.TextOf(token);
    line += static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  }
  finish();
  return statements;
}

}  // namespace platform::db
