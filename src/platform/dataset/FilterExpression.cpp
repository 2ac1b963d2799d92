/*
 * Turns a filter text into a tree that tells, row by row, whether the display texts of a row
 * satisfy it. Lex first cuts the whole text into tokens; Parser then walks them by recursive
 * descent, one method per precedence level, and builds nodes that own their children. Field names
 * become indexes during parsing, so matching works with numbers alone. Literals are normalised
 * once, when their node is built, and field texts at each match, both by the same function. Syntax
 * errors leave through Fail as DataSetError.
 */
#include "platform/dataset/FilterExpression.h"

#include <cctype>
#include <vector>

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/ValueText.h"

namespace platform::dataset {
namespace {

enum class Tok { Word, Text, Number, Eq, Ne, LParen, RParen, Comma, End };

struct Token {
  Tok kind;
  std::string text;
  std::size_t pos;
};

// Checked in Parse before Lex copies anything into tokens.
constexpr std::size_t kMaxFilterLength = 64 * 1024;
// Bounds the parser's recursion: each "(" and each "not" goes one level deeper, and level 65 is
// refused with an error instead of using up the stack.
constexpr int kMaxDepth = 64;

// Takes a zero-based byte offset and reports it counted from 1.
[[noreturn]] void Fail(std::string_view filter, std::size_t pos, const std::string& what) {
  throw DataSetError("filter \"" + std::string(filter) + "\": " + what + " at position " + std::to_string(pos + 1));
}

std::vector<Token> Lex(std::string_view s) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (std::isspace(c)) {
      ++i;
    } else if (c == '\'') {
      std::string text;
      const std::size_t start = i++;
      for (;;) {
        if (i >= s.size()) Fail(s, start, "unterminated text");
        if (s[i] == '\'') {
          // A doubled quote stands for one quote and the text goes on: 'd''or' yields d'or. A
          // single quote ends it.
          if (i + 1 < s.size() && s[i + 1] == '\'') {
            text += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        text += s[i++];
      }
      // Only the content is kept, so the kind is what tells the text 'and' from the keyword.
      out.push_back({Tok::Text, text, start});
    } else if (std::isdigit(c) || (c == '-' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
      const std::size_t start = i++;
      while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.' || s[i] == ',')) ++i;
      std::string n(s.substr(start, i - start));
      // The number stays text and is never converted: 1.5 becomes "1,5", which does not equal a
      // field shown as "1,50".
      for (char& ch : n)
        if (ch == '.') ch = ',';  // matched on display text, which writes ","
      out.push_back({Tok::Number, n, start});
    } else if (std::isalpha(c) || c == '_' || c >= 0x80) {
      const std::size_t start = i;
      while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_' ||
                              static_cast<unsigned char>(s[i]) >= 0x80))
        ++i;
      out.push_back({Tok::Word, std::string(s.substr(start, i - start)), start});
    } else if (c == '=') {
      out.push_back({Tok::Eq, "=", i++});
    } else if (c == '<' && i + 1 < s.size() && s[i + 1] == '>') {
      out.push_back({Tok::Ne, "<>", i});
      i += 2;
    } else if (c == '(') {
      out.push_back({Tok::LParen, "(", i++});
    } else if (c == ')') {
      out.push_back({Tok::RParen, ")", i++});
    } else if (c == ',') {
      out.push_back({Tok::Comma, ",", i++});
    } else {
      Fail(s, i, "unexpected character '" + std::string(1, static_cast<char>(c)) + "'");
    }
  }
  // The closing token lets the parser peek without a bounds check, and places an error about
  // missing input just after the text.
  out.push_back({Tok::End, "", s.size()});
  return out;
}

// The word must be given in lower case, since the token is folded before the comparison.
bool IsWord(const Token& t, std::string_view word) { return t.kind == Tok::Word && ValueText::Fold(t.text) == word; }

class Node : public FilterExpression {};

class Binary : public Node {
 public:
  Binary(bool isAnd, std::unique_ptr<FilterExpression> l, std::unique_ptr<FilterExpression> r)
      : and_(isAnd), l_(std::move(l)), r_(std::move(r)) {}
  bool Matches(const FieldText& t) const override { return and_ ? (l_->Matches(t) && r_->Matches(t)) : (l_->Matches(t) || r_->Matches(t)); }

 private:
  bool and_;
  std::unique_ptr<FilterExpression> l_, r_;
};

class Not : public Node {
 public:
  explicit Not(std::unique_ptr<FilterExpression> e) : e_(std::move(e)) {}
  bool Matches(const FieldText& t) const override { return !e_->Matches(t); }

 private:
  std::unique_ptr<FilterExpression> e_;
};

class Compare : public Node {
 public:
  enum class Op { Eq, Ne, Like, In };
  // "like" is what the searches type: it ignores accents as well as case ("sao"
  // finds "São"); "=", "<>" and "in" compare whole values and keep the accents.
  Compare(int field, Op op, std::vector<std::string> values) : field_(field), op_(op), values_(std::move(values)) {
    // Must use the same function as Matches applies to the field text, or equal values would stop
    // matching.
    for (auto& v : values_) v = op_ == Op::Like ? ValueText::Collate(v) : ValueText::Fold(v);
  }
  bool Matches(const FieldText& t) const override {
    // Answered before the switch because it needs the accent-free form, not the folded one.
    if (op_ == Op::Like) return Like(ValueText::Collate(t(field_)), values_[0]);
    const std::string text = ValueText::Fold(t(field_));
    switch (op_) {
      case Op::Eq: return text == values_[0];
      case Op::Ne: return text != values_[0];
      case Op::Like: return false;
      case Op::In:
        for (const auto& v : values_)
          if (text == v) return true;
        return false;
    }
    return false;
  }

 private:
  int field_;
  Op op_;
  std::vector<std::string> values_;
};

class Parser {
 public:
  // Lexing happens here, so a bad character is reported before any grammar error. The index
  // function is only referenced and must outlive the parser, as it does within Parse.
  Parser(std::string_view text, const FilterExpression::FieldIndex& index) : text_(text), toks_(Lex(text)), index_(index) {}

  std::unique_ptr<FilterExpression> Whole() {
    auto e = Expr(0);
    // Without this check, a complete comparison followed by stray words would be accepted and the
    // rest ignored.
    if (Peek().kind != Tok::End) Fail(text_, Peek().pos, "unexpected \"" + Peek().text + "\"");
    return e;
  }

 private:
  const Token& Peek() const { return toks_[pos_]; }
  // Cannot run past the last token: whoever takes End finds it is not the kind wanted and fails at
  // once.
  const Token& Take() { return toks_[pos_++]; }

  std::unique_ptr<FilterExpression> Expr(int depth) {
    if (depth > kMaxDepth) Fail(text_, Peek().pos, "too deeply nested");
    auto l = Term(depth);
    // Each operand is a whole Term, so "and" binds tighter: a or b and c becomes a or (b and c).
    // Repeated operators group to the left.
    while (IsWord(Peek(), "or")) {
      Take();
      l = std::make_unique<Binary>(false, std::move(l), Term(depth));
    }
    return l;
  }
  std::unique_ptr<FilterExpression> Term(int depth) {
    auto l = Factor(depth);
    while (IsWord(Peek(), "and")) {
      Take();
      l = std::make_unique<Binary>(true, std::move(l), Factor(depth));
    }
    return l;
  }
  std::unique_ptr<FilterExpression> Factor(int depth) {
    if (depth > kMaxDepth) Fail(text_, Peek().pos, "too deeply nested");
    if (IsWord(Peek(), "not")) {
      Take();
      // Negates the next factor only: not a = 1 and b = 2 reads as (not a = 1) and b = 2.
      return std::make_unique<Not>(Factor(depth + 1));
    }
    if (Peek().kind == Tok::LParen) {
      Take();
      auto e = Expr(depth + 1);
      if (Peek().kind != Tok::RParen) Fail(text_, Peek().pos, "\")\" expected");
      Take();
      return e;
    }
    const Token& f = Take();
    // Keywords cannot serve as field names; "not" was already consumed above.
    if (f.kind != Tok::Word || IsWord(f, "and") || IsWord(f, "or") || IsWord(f, "like") || IsWord(f, "in"))
      Fail(text_, f.pos, "field name expected");
    const int field = index_(f.text);
    if (field < 0) Fail(text_, f.pos, "unknown field \"" + f.text + "\"");
    const Token& op = Take();
    if (op.kind == Tok::Eq || op.kind == Tok::Ne)
      return std::make_unique<Compare>(field, op.kind == Tok::Eq ? Compare::Op::Eq : Compare::Op::Ne, std::vector{ValueTok()});
    if (IsWord(op, "like")) return std::make_unique<Compare>(field, Compare::Op::Like, std::vector{ValueTok()});
    if (IsWord(op, "in")) {
      if (Peek().kind != Tok::LParen) Fail(text_, Peek().pos, "\"(\" expected");
      Take();
      // The first value is required, so an empty list is an error.
      std::vector<std::string> values{ValueTok()};
      while (Peek().kind == Tok::Comma) {
        Take();
        values.push_back(ValueTok());
      }
      if (Peek().kind != Tok::RParen) Fail(text_, Peek().pos, "\")\" expected");
      Take();
      return std::make_unique<Compare>(field, Compare::Op::In, std::move(values));
    }
    Fail(text_, op.pos, "\"=\", \"<>\", \"like\" or \"in\" expected");
  }
  std::string ValueTok() {
    const Token& v = Take();
    if (v.kind != Tok::Text && v.kind != Tok::Number) Fail(text_, v.pos, "quoted text or number expected");
    return v.text;
  }

  std::string_view text_;
  std::vector<Token> toks_;
  std::size_t pos_ = 0;
  const FilterExpression::FieldIndex& index_;
};

}  // namespace

std::unique_ptr<FilterExpression> FilterExpression::Parse(std::string_view text, const FieldIndex& fieldIndex) {
  if (text.size() > kMaxFilterLength) throw DataSetError("filter text too long");
  return Parser(text, fieldIndex).Whole();
}

bool FilterExpression::Like(std::string_view text, std::string_view pattern) {
  // Iterative match with one back-track point for the last "%", linear in practice.
  // "_" matches one UTF-8 character, not one byte.
  auto charLen = [](std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length; a stray or cut-off sequence counts as one byte, so the
    // position never passes the end of the text.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    return i + n <= s.size() ? n : 1;
  };
  std::size_t t = 0, p = 0, starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '%') {
      starP = p++;
      starT = t;
    } else if (p < pattern.size() && pattern[p] == '_') {
      ++p;
      t += charLen(text, t);
    } else if (p + 1 < pattern.size() && pattern[p] == '\\' && pattern[p + 1] == text[t]) {
      // The escaped character is consumed together with its backslash, so the wildcard tests above
      // never see it.
      p += 2;
      ++t;
    } else if (p < pattern.size() && pattern[p] != '\\' && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (starP != std::string_view::npos) {
      // On a mismatch the last "%" swallows one more character and matching resumes behind it.
      // Pattern %ab on "aab": the first "a" matches, "b" fails against the second "a", the start
      // moves to 1, and "ab" then matches.
      p = starP + 1;
      starT += charLen(text, starT);
      t = starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '%') ++p;
  // Pattern left over means the text ended too early: "ab_" does not match "ab".
  return p == pattern.size();
}

}  // namespace platform::dataset
