#include "desktop/exec_line.h"

#include "desktop/desktop_entry.h"

#include <pm/host.h>

#include <strings.h>

namespace desktop {

namespace {

// The launcher's buffers for the program and the parameters.
constexpr std::size_t kLaunchNameSize = 1024;

// Codes that stand for files, URLs or nothing at all any more.
bool IsDroppedCode(char c) { return std::string_view("fFuUdDnNvm").find(c) != std::string_view::npos; }

struct Word {
  std::string text;
  bool quoted = false;
};

std::optional<std::vector<Word>> SplitExec(std::string_view s, std::string *error) {
  std::vector<Word> words;
  Word word;
  bool inWord = false, quoted = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else if (c == '\\') {
        if (i + 1 < s.size() && std::string_view("\"`$\\").find(s[i + 1]) != std::string_view::npos) {
          word.text += s[++i];
        } else {
          *error = "a backslash in quotes escapes nothing";
          return std::nullopt;
        }
      } else {
        word.text += c;
      }
    } else if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) words.push_back(std::move(word));
      word = Word{};
      inWord = false;
    } else if (c == '"') {
      quoted = inWord = word.quoted = true;
    } else if (c == '\'' || c == '`' || c == '\\') {
      *error = std::string("unquoted ") + c;
      return std::nullopt;
    } else {
      word.text += c;
      inWord = true;
    }
  }
  if (quoted) {
    *error = "unterminated quote";
    return std::nullopt;
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

// Quoted for the launcher's split: the quote closes right after the last
// blank, so that no blank-separated word of the parameters ends in a quote.
std::string QuoteForLauncher(const std::string &arg) {
  const std::size_t lastBlank = arg.find_last_of(" \t");
  if (!arg.empty() && lastBlank == std::string::npos) return arg;
  if (arg.empty()) return "\"\"";
  return "\"" + arg.substr(0, lastBlank + 1) + "\"" + arg.substr(lastBlank + 1);
}

}  // namespace

std::optional<std::vector<std::string>> ExecArguments(std::string_view rawExec, const ExecFields &fields,
                                                      std::string *error) {
  // The data file's strings end at a zero byte: the arguments after it would be lost.
  if (rawExec.find('\0') != std::string_view::npos) {
    *error = "a NUL byte";
    return std::nullopt;
  }
  auto words = SplitExec(DecodeEscapes(rawExec), error);
  if (!words) return std::nullopt;
  std::vector<std::string> args;
  for (const Word &w : *words) {
    const std::string &t = w.text;
    if (!w.quoted && t.size() == 2 && t[0] == '%' && IsDroppedCode(t[1])) continue;
    if (!w.quoted && t == "%i") {
      if (!fields.icon.empty()) {
        args.push_back("--icon");
        args.push_back(fields.icon);
      }
      continue;
    }
    std::string out;
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (t[i] != '%') {
        out += t[i];
        continue;
      }
      const char code = i + 1 < t.size() ? t[++i] : '\0';
      if (code == '%') out += '%';
      else if (code == 'c') out += fields.name;
      else if (code == 'k') out += fields.location;
      else if (IsDroppedCode(code)) continue;
      else {
        *error = code == 'i' ? "%i inside an argument" : std::string("unknown field code %") + (code ? code : ' ');
        return std::nullopt;
      }
    }
    args.push_back(std::move(out));
  }
  if (args.empty()) {
    *error = "no program";
    return std::nullopt;
  }
  return args;
}

std::optional<LaunchLine> CarryArguments(const std::vector<std::string> &argv, std::string *error) {
  if (argv.empty() || argv[0].empty()) {
    *error = "no program";
    return std::nullopt;
  }
  const std::string &program = argv[0];
  // The launcher takes a name with a folder relative to its own folder, a
  // backslash as a folder separator and a drive letter as a drive.
  if (program.find('\\') != std::string::npos || (program.find('/') != std::string::npos && program[0] != '/') ||
      (program.size() >= 2 && program[1] == ':')) {
    *error = "the program is neither a bare name nor an absolute path";
    return std::nullopt;
  }
  if (program.size() >= 4 && strcasecmp(program.c_str() + program.size() - 4, ".cmd") == 0) {
    *error = "the launcher runs .cmd programs through a command processor";
    return std::nullopt;
  }
  LaunchLine line{program, {}};
  for (std::size_t i = 1; i < argv.size(); ++i) {
    // The launcher puts its folder before parameters with a backslash, and a
    // quote inside an argument can only be written with one.
    if (argv[i].find_first_of("\\\"") != std::string::npos) {
      *error = "an argument holds a backslash or a double quote";
      return std::nullopt;
    }
    if (i > 1) line.parms += ' ';
    line.parms += QuoteForLauncher(argv[i]);
  }
  if (line.exec.size() >= kLaunchNameSize || line.parms.size() >= kLaunchNameSize) {
    *error = "the command line is too long for the launcher";
    return std::nullopt;
  }
  const std::vector<std::string> back = pm::SplitProgramInputs(line.parms);
  if (back.size() != argv.size() - 1 || !std::equal(back.begin(), back.end(), argv.begin() + 1)) {
    *error = "the launcher would split the arguments otherwise";
    return std::nullopt;
  }
  if (!TextFormString(line.exec) || !TextFormString(line.parms) || line.exec[0] == ' ') {
    *error = "the data file cannot hold the command line unchanged";
    return std::nullopt;
  }
  return line;
}

std::optional<std::string> TextFormString(std::string_view s) {
  if (s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos || s.find("  ") != std::string_view::npos)
    return std::nullopt;
  const std::string quoted = "\"" + std::string(s) + "\"";
  // The reader ends the string at the first blank-separated word that ends in
  // a quote, except a first word that is the opening quote alone.
  std::size_t at = 0;
  bool first = true;
  while (at < quoted.size()) {
    std::size_t end = quoted.find(' ', at);
    if (end == std::string::npos) end = quoted.size();
    if (end > at) {
      const std::string_view word(quoted.data() + at, end - at);
      const bool last = end == quoted.size();
      if (!last && word.back() == '"' && !(first && word.size() == 1)) return std::nullopt;
      first = false;
    }
    at = end + 1;
  }
  return quoted;
}

}  // namespace desktop
