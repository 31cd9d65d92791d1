#include "dos/cmdline.h"

#include "dos/codepage.h"

namespace pm {

std::vector<std::string> SplitProgramInputs(std::string_view inputs, const std::array<bool, 256> &leadBytes) {
  std::vector<std::string> args;
  std::string arg;
  bool inArg = false;
  bool quoted = false;
  std::size_t i = 0;
  while (i < inputs.size()) {
    char c = inputs[i];
    if (!quoted && (c == ' ' || c == '\t')) {
      if (inArg) args.push_back(std::move(arg));
      arg.clear();
      inArg = false;
      ++i;
      continue;
    }
    inArg = true;
    if (leadBytes[static_cast<unsigned char>(c)]) {
      // A lead byte that ends the input has no partner and is taken alone.
      const std::size_t n = i + 1 < inputs.size() ? 2 : 1;
      arg.append(inputs.substr(i, n));
      i += n;
    } else if (c == '\\') {
      std::size_t run = 0;
      while (i < inputs.size() && inputs[i] == '\\') ++run, ++i;
      // Three backslashes and a quote give one backslash and a literal quote; four give two, and
      // the quote is left for the next pass to toggle quoted.
      if (i < inputs.size() && inputs[i] == '"') {
        arg.append(run / 2, '\\');
        if (run % 2 == 1) {
          arg += '"';
          ++i;
        }
      } else {
        arg.append(run, '\\');
      }
    } else if (c == '"') {
      quoted = !quoted;
      ++i;
    } else {
      arg += c;
      ++i;
    }
  }
  if (inArg) args.push_back(std::move(arg));
  return args;
}

std::vector<std::string> SplitProgramInputs(std::string_view inputs) {
  return SplitProgramInputs(inputs, ProcessLeadBytes());
}

}  // namespace pm
