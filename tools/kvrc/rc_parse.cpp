/*
 * Turns the text of a resource script into the maps of a Script in a single pass, with one token
 * of look-ahead. The lexer hands out tokens with their lines, and the parser has one method for
 * each kind of statement, built from small readers for ids, values, coordinates and strings. Both
 * add to the same error list, and its growth is the sign of failure. After a fault the statement
 * is given up and reading resumes at the next statement word, so one run can report several
 * faults. Block statements other than string tables are stored only once their closing brace has
 * been read.
 */
#include "rc_script.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <optional>

namespace kvrc {

namespace {

// End is also what a fresh token holds, so the lexer can return one untouched when the text is
// used up.
enum class TokenKind { End, Word, Number, String, LBrace, RBrace, Bar, Comma };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;  // words and strings (escapes resolved)
  // Wide enough for both signs of a 32-bit magnitude: -0xFFFFFFFF to 0xFFFFFFFF.
  long long number = 0;
  // The line on which the token begins, used for error messages.
  int line = 1;
};

// Splits the script into tokens. Comments run from "//" or "#" to the end of the line.
class Lexer {
 public:
  Lexer(std::string_view text, std::vector<Error> &errors) : text_(text), errors_(errors) {}

  // At the end of the text each further call gives End again, so reading past the end does no
  // harm. A character that starts no token is reported and skipped, and the token after it is
  // returned.
  Token Next() {
    SkipBlanks();
    Token t;
    t.line = line_;
    if (pos_ >= text_.size()) return t;
    char c = text_[pos_];
    if (c == '{') return Single(t, TokenKind::LBrace);
    if (c == '}') return Single(t, TokenKind::RBrace);
    if (c == '|') return Single(t, TokenKind::Bar);
    if (c == ',') return Single(t, TokenKind::Comma);
    if (c == '"') return String(t);
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') return Number(t);
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      std::size_t start = pos_;
      while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
        ++pos_;
      t.kind = TokenKind::Word;
      t.text = std::string(text_.substr(start, pos_ - start));
      return t;
    }
    errors_.push_back({line_, std::string("unexpected character '") + c + "'"});
    ++pos_;
    return Next();
  }

 private:
  Token Single(Token &t, TokenKind kind) {
    ++pos_;
    t.kind = kind;
    return t;
  }

  void SkipBlanks() {
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++pos_;
      } else if (c == '#' || (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/')) {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else {
        break;
      }
    }
  }

  // Reads an optional minus, then decimal digits or hexadecimal ones after 0x: "-0x10" gives -16.
  // A bad number is reported but still returned as a Number of value 0, so the parser sees no
  // second fault at this place.
  Token Number(Token &t) {
    std::size_t start = pos_;
    bool negative = text_[pos_] == '-';
    if (negative) ++pos_;
    int base = 10;
    // from_chars does not accept the 0x prefix itself, so it is stepped over here.
    if (pos_ + 1 < text_.size() && text_[pos_] == '0' && (text_[pos_ + 1] == 'x' || text_[pos_ + 1] == 'X')) {
      base = 16;
      pos_ += 2;
    }
    // All letters and digits that follow are taken, so "12ab" is one bad number and not the number
    // 12 with a word behind it.
    std::size_t digits = pos_;
    while (pos_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    unsigned long long value = 0;
    auto [end, ec] = std::from_chars(text_.data() + digits, text_.data() + pos_, value, base);
    // The end check catches digits foreign to the base, the empty check a lone "-" or "0x", and
    // the last test a magnitude above 32 bits.
    if (ec != std::errc() || end != text_.data() + pos_ || digits == pos_ || value > 0xFFFFFFFFull) {
      errors_.push_back({line_, "bad number '" + std::string(text_.substr(start, pos_ - start)) + "'"});
      value = 0;
    }
    t.kind = TokenKind::Number;
    t.number = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
    return t;
  }

  // Resolves the escapes while reading. A string cannot run on past an unescaped line end: that
  // line end is left for SkipBlanks to count, and the fault is reported on the line where the
  // string began.
  Token String(Token &t) {
    ++pos_;
    t.kind = TokenKind::String;
    while (pos_ < text_.size() && text_[pos_] != '"' && text_[pos_] != '\n') {
      char c = text_[pos_++];
      // A backslash that is the very last character of the text has nothing to escape and is kept
      // as it is.
      if (c != '\\' || pos_ >= text_.size()) {
        t.text += c;
        continue;
      }
      char e = text_[pos_++];
      switch (e) {
        case 'n': t.text += '\n'; break;
        case 't': t.text += '\t'; break;
        case '\\': t.text += '\\'; break;
        case '"': t.text += '"'; break;
        case 'x': {
          unsigned value = 0;
          int n = 0;
          // Takes two digits at most, so "\x41B" is the byte 0x41 followed by the letter B. With
          // "\x4a" the value goes from 4 to 4 * 16 + 10 = 74.
          while (n < 2 && pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
            char h = text_[pos_++];
            value = value * 16 + (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(h) - 'a' + 10));
            ++n;
          }
          if (n == 0) errors_.push_back({line_, "\\x needs hexadecimal digits"});
          t.text += static_cast<char>(value);
          break;
        }
        default: errors_.push_back({line_, std::string("unknown escape \\") + e}); break;
      }
    }
    if (pos_ >= text_.size() || text_[pos_] != '"')
      errors_.push_back({t.line, "string without its closing quote"});
    else
      ++pos_;
    return t;
  }

  std::string_view text_;
  std::vector<Error> &errors_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// Each reading method starts with tok_ on the first token of its part and, when it succeeds,
// leaves tok_ on the token after it. A failing method has already reported its fault, so callers
// just return.
class Parser {
 public:
  Parser(std::string_view text, Script &script, std::vector<Error> &errors)
      : lexer_(text, errors), script_(script), errors_(errors) {
    Advance();
  }

  // Comparing the error count, and not a result, also catches faults that the lexer reported
  // during the statement. Such a statement may still have been stored; Recover then stays put if
  // the next statement word is already current.
  void Run() {
    while (tok_.kind != TokenKind::End) {
      std::size_t before = errors_.size();
      Statement();
      if (errors_.size() != before) Recover();
    }
  }

 private:
  void Advance() { tok_ = lexer_.Next(); }

  // Reports at the current token. Checks made after reading on use a line saved earlier instead.
  void Fail(const std::string &message) { errors_.push_back({tok_.line, message}); }

  // After an error, skip to the next statement; statement words appear nowhere else.
  void Recover() {
    // A quoted string that spells a statement word does not stop the skipping, since its token is
    // a String and not a Word.
    while (tok_.kind != TokenKind::End && !(tok_.kind == TokenKind::Word && IsStatementWord(tok_.text)))
      Advance();
  }

  static bool IsStatementWord(const std::string &w) {
    return w == "STRINGTABLE" || w == "POINTER" || w == "ACCELTABLE" || w == "HELPTABLE" ||
           w == "HELPSUBTABLE" || w == "DIALOG";
  }

  // Commas between operands are optional, so "1, 2" and "1 2" read alike. Only one is skipped: in
  // "1,,2" the second comma is a fault.
  void SkipComma() {
    if (tok_.kind == TokenKind::Comma) Advance();
  }

  // On a mismatch the token is not consumed, so Recover can still stop at it.
  bool Expect(TokenKind kind, const char *what) {
    if (tok_.kind != kind) {
      Fail(std::string("expected ") + what);
      return false;
    }
    Advance();
    return true;
  }

  bool IsWord(const char *w) const { return tok_.kind == TokenKind::Word && tok_.text == w; }

  // A number or symbol, or several joined by '|'.
  std::optional<ULONG> Value() {
    // Joined parts are combined by OR: "0x80 | 0x20" gives 0xA0.
    ULONG result = 0;
    for (;;) {
      if (tok_.kind == TokenKind::Number) {
        // A negative number wraps to a large unsigned value, so -1 is refused by Id under its
        // default limit.
        result |= static_cast<ULONG>(tok_.number);
      } else if (tok_.kind == TokenKind::Word) {
        ULONG v;
        if (!LookupSymbol(tok_.text, v)) {
          Fail("unknown symbol '" + tok_.text + "'");
          return std::nullopt;
        }
        result |= v;
      } else {
        Fail("expected a number or symbol");
        return std::nullopt;
      }
      Advance();
      if (tok_.kind != TokenKind::Bar) break;
      Advance();
    }
    SkipComma();
    return result;
  }

  // The default limit is what fits the USHORT fields into which most callers narrow the result.
  // Symbols are accepted too, so DID_OK can serve as an id.
  std::optional<ULONG> Id(ULONG max = 0xFFFF) {
    if (tok_.kind != TokenKind::Number && tok_.kind != TokenKind::Word) {
      Fail("expected an id");
      return std::nullopt;
    }
    // Value moves on to the following token, which may be on a later line, so the line is kept for
    // the range message.
    int line = tok_.line;
    auto v = Value();
    if (v && *v > max) {
      errors_.push_back({line, "id " + std::to_string(*v) + " is out of range"});
      return std::nullopt;
    }
    return v;
  }

  // Takes a single signed number, without symbols or '|'. The range is checked before advancing,
  // so that the fault is reported on the number's own line.
  std::optional<SHORT> Coordinate() {
    if (tok_.kind != TokenKind::Number) {
      Fail("expected a coordinate");
      return std::nullopt;
    }
    long long v = tok_.number;
    if (v < std::numeric_limits<SHORT>::min() || v > std::numeric_limits<SHORT>::max()) {
      Fail("coordinate out of range");
      return std::nullopt;
    }
    Advance();
    SkipComma();
    return static_cast<SHORT>(v);
  }

  std::optional<std::string> Text() {
    if (tok_.kind != TokenKind::String) {
      Fail("expected a quoted string");
      return std::nullopt;
    }
    // Copied first, because Advance replaces the token.
    std::string s = tok_.text;
    Advance();
    SkipComma();
    return s;
  }

  // Only checks and does not reserve the id; the caller stores the entry later. The first
  // definition therefore stays when a duplicate is reported, and a block dropped for a fault does
  // not make a later one with its id a duplicate.
  template <typename Map>
  bool Unique(Map &map, ULONG id, int line, const char *kind) {
    if (map.count(id)) {
      errors_.push_back({line, std::string("duplicate ") + kind + " " + std::to_string(id)});
      return false;
    }
    return true;
  }

  void Statement() {
    if (tok_.kind != TokenKind::Word) {
      Fail("expected a resource statement");
      Advance();
      return;
    }
    // Word and line are saved before advancing: the handlers report duplicates at the line of the
    // statement word.
    std::string word = tok_.text;
    int line = tok_.line;
    Advance();
    if (word == "STRINGTABLE") return StringTable();
    if (word == "POINTER") return Pointer(line);
    if (word == "ACCELTABLE") return AccelTable(line);
    if (word == "HELPTABLE") return HelpTable(line);
    if (word == "HELPSUBTABLE") return HelpSubtable(line);
    if (word == "DIALOG") return Dialog(line);
    errors_.push_back({line, "unknown resource statement '" + word + "'"});
  }

  // All string tables fill the same map, so an id must be unique across them. Strings are stored
  // one by one, and those before a fault remain in the script.
  void StringTable() {
    if (!Expect(TokenKind::LBrace, "'{'")) return;
    while (tok_.kind != TokenKind::RBrace && tok_.kind != TokenKind::End) {
      int line = tok_.line;
      auto id = Id();
      if (!id) return;
      auto text = Text();
      if (!text) return;
      // Counts bytes after the escapes are resolved: "\x41" counts as one.
      if (text->size() > 255) {
        errors_.push_back({line, "string " + std::to_string(*id) + " is longer than 255 bytes"});
        return;
      }
      if (!Unique(script_.strings, *id, line, "string")) return;
      script_.strings[*id] = *text;
    }
    Expect(TokenKind::RBrace, "'}'");
  }

  // Keeps just the file name; the file itself is read by the caller of the parser.
  void Pointer(int line) {
    auto id = Id();
    if (!id) return;
    auto file = Text();
    if (!file) return;
    if (!Unique(script_.pointers, *id, line, "pointer")) return;
    script_.pointers[*id] = *file;
  }

  // An entry is a key, a command and flags. The key is either a quoted character or an id.
  void AccelTable(int line) {
    auto id = Id();
    if (!id || !Unique(script_.accelTables, *id, line, "accelerator table")) return;
    if (!Expect(TokenKind::LBrace, "'{'")) return;
    std::vector<pm::AccelEntry> entries;
    while (tok_.kind != TokenKind::RBrace && tok_.kind != TokenKind::End) {
      pm::AccelEntry e{};
      if (tok_.kind == TokenKind::String) {
        if (tok_.text.size() != 1) {
          Fail("an accelerator key is one character");
          return;
        }
        // Going through unsigned char keeps a byte above 127 positive: 0xE4 becomes 228 and not a
        // sign-extended value. The flags are not derived from the quotes, so the script has to
        // name AF_CHAR itself.
        e.key = static_cast<unsigned char>(tok_.text[0]);
        Advance();
        SkipComma();
      } else {
        auto key = Id();
        if (!key) return;
        e.key = static_cast<USHORT>(*key);
      }
      auto cmd = Id();
      if (!cmd) return;
      auto flags = Value();
      if (!flags) return;
      e.cmd = static_cast<USHORT>(*cmd);
      e.fs = static_cast<USHORT>(*flags);
      entries.push_back(e);
    }
    // A table that runs into the end of the text fails here and is not stored.
    if (Expect(TokenKind::RBrace, "'}'")) script_.accelTables[*id] = std::move(entries);
  }

  void HelpTable(int line) {
    auto id = Id();
    if (!id || !Unique(script_.helpTables, *id, line, "help table")) return;
    if (!Expect(TokenKind::LBrace, "'{'")) return;
    std::vector<pm::HelpTableEntry> entries;
    while (tok_.kind != TokenKind::RBrace && tok_.kind != TokenKind::End) {
      if (!IsWord("HELPITEM")) {
        Fail("expected HELPITEM");
        return;
      }
      Advance();
      auto window = Id();
      // Each id is read only if the one before it succeeded, so one fault gives one message, and
      // panel alone tells whether all three are there.
      auto subtable = window ? Id() : std::nullopt;
      auto panel = subtable ? Id() : std::nullopt;
      if (!panel) return;
      if (*window == 0) {
        Fail("a help item's window id cannot be 0");
        return;
      }
      // The upper half of the subtable field is filled with ones: subtable 100 (0x64) is stored as
      // 0xFFFF0064.
      entries.push_back({static_cast<USHORT>(*window), 0xFFFF0000u | *subtable, static_cast<USHORT>(*panel)});
    }
    if (Expect(TokenKind::RBrace, "'}'")) script_.helpTables[*id] = std::move(entries);
  }

  // Every item of a subtable has the same number of values, its id included. With SUBITEMSIZE 3 a
  // valid item is "HELPSUBITEM 10, 20, 30". SUBITEMSIZE has to stand before the brace, as the loop
  // below reads items by it.
  void HelpSubtable(int line) {
    auto id = Id();
    if (!id || !Unique(script_.helpSubtables, *id, line, "help subtable")) return;
    pm::HelpSubtable subtable;
    if (IsWord("SUBITEMSIZE")) {
      Advance();
      auto size = Id(16);
      if (!size) return;
      if (*size < 2) {
        Fail("SUBITEMSIZE is at least 2");
        return;
      }
      subtable.itemSize = static_cast<USHORT>(*size);
    }
    if (!Expect(TokenKind::LBrace, "'{'")) return;
    while (tok_.kind != TokenKind::RBrace && tok_.kind != TokenKind::End) {
      if (!IsWord("HELPSUBITEM")) {
        Fail("expected HELPSUBITEM");
        return;
      }
      Advance();
      std::vector<USHORT> item;
      for (USHORT i = 0; i < subtable.itemSize; ++i) {
        auto v = Id();
        if (!v) return;
        item.push_back(static_cast<USHORT>(*v));
      }
      if (item[0] == 0) {
        Fail("a help subitem's id cannot be 0");
        return;
      }
      subtable.items.push_back(std::move(item));
    }
    if (Expect(TokenKind::RBrace, "'}'")) script_.helpSubtables[*id] = std::move(subtable);
  }

  static std::vector<std::byte> Bytes(const std::string &s, bool withZero) {
    std::vector<std::byte> out;
    for (char c : s) out.push_back(static_cast<std::byte>(c));
    if (withZero) out.push_back(std::byte{0});
    return out;
  }

  // Lowest byte first whatever the host's byte order: 0x00FF8040 becomes 40 80 FF 00.
  static std::vector<std::byte> Bytes(ULONG v) {
    return {static_cast<std::byte>(v), static_cast<std::byte>(v >> 8), static_cast<std::byte>(v >> 16),
            static_cast<std::byte>(v >> 24)};
  }

  // FONT "8.Helv" or PRESPARAM id value, inside a dialog or a control block.
  bool PresParam(pm::DialogItem &item) {
    if (IsWord("FONT")) {
      Advance();
      auto font = Text();
      if (!font) return false;
      item.presParams.push_back({15, Bytes(*font, true)});
      return true;
    }
    // Callers have checked IsPresParamWord, so a word that is not FONT must be PRESPARAM here.
    Advance();  // PRESPARAM
    // The full 32-bit range is allowed, because this id is not narrowed to a USHORT.
    auto id = Id(0xFFFFFFFF);
    if (!id) return false;
    // The form of the operand decides the stored bytes: a string with a closing zero, or a number
    // as four bytes. Text cannot fail after this test, so its result is used unchecked.
    if (tok_.kind == TokenKind::String) {
      auto text = Text();
      item.presParams.push_back({*id, Bytes(*text, true)});
      return true;
    }
    auto value = Value();
    if (!value) return false;
    item.presParams.push_back({*id, Bytes(*value)});
    return true;
  }

  bool IsPresParamWord() const { return IsWord("FONT") || IsWord("PRESPARAM"); }

  // A quoted class is taken as written; a bare word must be in the table, which turns STATIC into
  // "#5".
  std::optional<std::string> ControlClass() {
    if (tok_.kind == TokenKind::String) return Text();
    if (tok_.kind != TokenKind::Word) {
      Fail("expected a control class");
      return std::nullopt;
    }
    static constexpr std::pair<std::string_view, std::string_view> kClasses[] = {
        {"FRAME", "#1"}, {"BUTTON", "#3"}, {"STATIC", "#5"}, {"LISTBOX", "#7"}, {"NOTEBOOK", "#40"}};
    for (auto [name, atom] : kClasses)
      if (tok_.text == name) {
        Advance();
        SkipComma();
        return std::string(atom);
      }
    Fail("unknown control class '" + tok_.text + "'");
    return std::nullopt;
  }

  // Position and size: x, y, cx, cy.
  bool Geometry(pm::DialogItem &item) {
    auto x = Coordinate();
    auto y = x ? Coordinate() : std::nullopt;
    auto cx = y ? Coordinate() : std::nullopt;
    auto cy = cx ? Coordinate() : std::nullopt;
    // The chain above stops at the first fault, and the item is changed only when all four numbers
    // were read.
    if (!cy) return false;
    item.x = *x;
    item.y = *y;
    item.cx = *cx;
    item.cy = *cy;
    return true;
  }

  // CONTROL id class "text" x, y, cx, cy, style [{ FONT ... PRESPARAM ... }]
  bool Control(pm::DialogItem &dialog) {
    // The caller has seen the word CONTROL. The control is built apart and joins the dialog at the
    // end, so a fault leaves no partial child behind.
    Advance();  // CONTROL
    pm::DialogItem control;
    auto id = Id();
    if (!id) return false;
    control.id = static_cast<USHORT>(*id);
    auto cls = ControlClass();
    if (!cls) return false;
    control.className = *cls;
    auto text = Text();
    if (!text || !Geometry(control)) return false;
    control.text = *text;
    auto style = Value();
    if (!style) return false;
    control.style = *style;
    if (tok_.kind == TokenKind::LBrace) {
      Advance();
      while (tok_.kind != TokenKind::RBrace && tok_.kind != TokenKind::End) {
        if (!IsPresParamWord()) {
          Fail("expected FONT or PRESPARAM");
          return false;
        }
        if (!PresParam(control)) return false;
      }
      if (!Expect(TokenKind::RBrace, "'}'")) return false;
    }
    dialog.children.push_back(std::move(control));
    return true;
  }

  // DIALOG id "title" x, y, cx, cy, style [FRAME flags] { ... }
  void Dialog(int line) {
    auto id = Id();
    if (!id || !Unique(script_.dialogs, *id, line, "dialog")) return;
    pm::DialogItem dialog;
    // The dialog is itself an item, of the same class that the word FRAME gives a control.
    dialog.className = "#1";
    dialog.id = static_cast<USHORT>(*id);
    auto title = Text();
    if (!title || !Geometry(dialog)) return;
    dialog.text = *title;
    auto style = Value();
    if (!style) return;
    dialog.style = *style;
    // Value stops at the first part not joined by '|', so FRAME after the style is still unread
    // here and is not looked up as a symbol.
    if (IsWord("FRAME")) {
      Advance();
      auto flags = Value();
      if (!flags) return;
      dialog.frameFlags = *flags;
    }
    if (!Expect(TokenKind::LBrace, "'{'")) return;
    // Controls and presentation parameters may come in any order; controls keep the order of the
    // script.
    while (tok_.kind != TokenKind::RBrace && tok_.kind != TokenKind::End) {
      if (IsWord("CONTROL")) {
        if (!Control(dialog)) return;
      } else if (IsPresParamWord()) {
        if (!PresParam(dialog)) return;
      } else {
        Fail("expected CONTROL, FONT or PRESPARAM");
        return;
      }
    }
    if (Expect(TokenKind::RBrace, "'}'")) script_.dialogs[*id] = std::move(dialog);
  }

  Lexer lexer_;
  Script &script_;
  std::vector<Error> &errors_;
  Token tok_;
};

}  // namespace

// Only errors added by this call count, so the list may already hold some. On false the script can
// still hold the statements that were read well.
bool ParseScript(std::string_view text, Script &script, std::vector<Error> &errors) {
  std::size_t before = errors.size();
  Parser(text, script, errors).Run();
  return errors.size() == before;
}

}  // namespace kvrc
