#include "commands.h"

#include <getopt.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kvc {

extern const Command CHECK_COMMAND;
extern const Command DUMP_COMMAND;
extern const Command COMPILE_COMMAND;
extern const Command DECOMPILE_COMMAND;
extern const Command LOAD_COMMAND;
extern const Command IMPORT_COMMAND;

namespace {

// The order of kvc --help.
const Command *const COMMANDS[] = {
    &CHECK_COMMAND, &DUMP_COMMAND, &COMPILE_COMMAND, &DECOMPILE_COMMAND, &LOAD_COMMAND, &IMPORT_COMMAND,
};

// The usage words of the command's options: "[--icons DIR] [--bytes]".
std::string OptionWords(const Command &command) {
  std::string words;
  for (const Option &option : command.options) {
    std::string word = option.required && option.letter != 0 ? std::string("-") + option.letter
                                                              : std::string("--") + option.name;
    if (option.value != nullptr) word += std::string(" ") + option.value;
    words += option.required ? " " + word : " [" + word + "]";
  }
  return words;
}

}  // namespace

std::string Arguments::Value(const char *option) const {
  auto it = values_.find(option);
  return it == values_.end() ? std::string() : it->second;
}

int Arguments::Refuse(const char *message) const { return UsageError(command_, message); }

std::span<const Command *const> Commands() { return COMMANDS; }

const Command *FindCommand(const char *name) {
  for (const Command *command : COMMANDS)
    if (std::strcmp(command->name, name) == 0) return command;
  return nullptr;
}

void PrintUsage(std::FILE *out, const Command *command) {
  bool first = true;
  for (const Command *c : COMMANDS) {
    if (command != nullptr && c != command) continue;
    std::fprintf(out, "%s kvc %s%s %s\n", first ? "usage:" : "      ", c->name, OptionWords(*c).c_str(),
                 c->operands);
    first = false;
  }
}

void PrintHelp(std::FILE *out) {
  std::fputs("usage: kvc COMMAND [OPTION...] [FILE...]\n"
             "Checks, dumps and converts the data files of the Information Notebook.\n\n",
             out);
  for (const Command *c : COMMANDS) std::fprintf(out, "  %-10s %s\n", c->name, c->summary);
  std::fputs("\n  --help     show this text; kvc COMMAND --help shows the command's options\n"
             "  --version  show the version\n",
             out);
}

void PrintCommandHelp(std::FILE *out, const Command &command) {
  PrintUsage(out, &command);
  std::fprintf(out, "%s\n", command.summary);
  if (!command.options.empty()) std::fputc('\n', out);
  for (const Option &option : command.options) {
    std::string words = "--" + std::string(option.name);
    if (option.value != nullptr) words += ' ' + std::string(option.value);
    if (option.letter != 0) words = "-" + std::string(1, option.letter) + ", " + words;
    std::fprintf(out, "  %-20s %s\n", words.c_str(), option.help);
  }
}

bool StandardOutputWritten() {
  static bool reported = false;
  errno = 0;
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return true;
  if (!reported)
    std::fprintf(stderr, "kvc: cannot write standard output: %s\n", errno != 0 ? std::strerror(errno) : "write failed");
  reported = true;
  return false;
}

int UsageError(const Command *command, const char *message) {
  if (message != nullptr) std::fprintf(stderr, "kvc: %s\n", message);
  PrintUsage(stderr, command);
  if (command != nullptr) std::fprintf(stderr, "Try 'kvc %s --help' for more information.\n", command->name);
  return 2;
}

int ParseArguments(const Command &command, int argc, char **argv, Arguments *args) {
  constexpr int HELP = 0x100;
  std::vector<option> longs;
  std::string letters = ":";  // missing values are reported as ':'
  for (std::size_t i = 0; i < command.options.size(); ++i) {
    const Option &o = command.options[i];
    int key = o.letter != 0 ? o.letter : HELP + 1 + static_cast<int>(i);
    longs.push_back(option{o.name, o.value != nullptr ? required_argument : no_argument, nullptr, key});
    if (o.letter != 0) {
      letters += o.letter;
      if (o.value != nullptr) letters += ':';
    }
  }
  longs.push_back(option{"help", no_argument, nullptr, HELP});
  longs.push_back(option{nullptr, 0, nullptr, 0});

  opterr = 0;
  optind = 0;  // a fresh scan
  for (;;) {
    int index = -1;
    int key = getopt_long(argc, argv, letters.c_str(), longs.data(), &index);
    if (key == -1) break;
    if (key == HELP) {
      PrintCommandHelp(stdout, command);
      return 0;
    }
    // The word at fault: getopt has already moved past it.
    const char *word = argv[optind - 1];
    if (key == '?') {
      std::string text = "unknown option '";
      text += optopt != 0 ? std::string("-") + static_cast<char>(optopt) : std::string(word);
      text += "'";
      return UsageError(&command, text.c_str());
    }
    if (key == ':') {
      std::string text = "option '";
      text += optopt != 0 && optopt < HELP ? std::string("-") + static_cast<char>(optopt) : std::string(word);
      text += "' needs a value";
      return UsageError(&command, text.c_str());
    }
    const Option *found = nullptr;
    for (std::size_t i = 0; i < command.options.size(); ++i) {
      const Option &o = command.options[i];
      if ((o.letter != 0 && key == o.letter) || key == HELP + 1 + static_cast<int>(i)) found = &o;
    }
    if (found == nullptr) return UsageError(&command, nullptr);
    args->Set(found->name, found->value != nullptr && optarg != nullptr ? optarg : "");
  }
  for (int i = optind; i < argc; ++i) args->AddOperand(argv[i]);
  for (const Option &o : command.options) {
    if (!o.required || args->Has(o.name)) continue;
    std::string text = "option '--" + std::string(o.name) + "' is required";
    return UsageError(&command, text.c_str());
  }
  std::size_t n = args->Operands().size();
  if (n < command.minOperands) return UsageError(&command, n == 0 ? "no file given" : "too few files given");
  if (n > command.maxOperands) return UsageError(&command, "too many files given");
  return -1;
}

}  // namespace kvc
