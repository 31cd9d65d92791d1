// kvrc: the resource compiler. Reads a resource script and writes the C++
// source that links its resources into the program.
//   kvrc SCRIPT -o OUT.cpp [--pointer-dir DIR]...
#include "rc_emit.h"
#include "rc_script.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Reads the whole file in binary mode, so pointer data and line ends arrive unchanged. An empty
// file counts as read and leaves out empty; false means that it could not be opened or read.
bool ReadFile(const std::filesystem::path &path, std::string &out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return static_cast<bool>(in) || in.eof();
}

// Gives back main's exit code 2, which also stands for files that cannot be read or written;
// faults in the script itself end with 1.
int Usage() {
  std::cerr << "usage: kvrc SCRIPT -o OUT.cpp [--pointer-dir DIR]...\n";
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  std::string scriptPath, outPath;
  std::vector<std::filesystem::path> pointerDirs;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option without its value falls through to the usage text, as does a second script name.
    if (arg == "-o" && i + 1 < argc) {
      outPath = argv[++i];
    } else if (arg == "--pointer-dir" && i + 1 < argc) {
      pointerDirs.emplace_back(argv[++i]);
    } else if (!arg.empty() && arg[0] != '-' && scriptPath.empty()) {
      scriptPath = arg;
    } else {
      return Usage();
    }
  }
  if (scriptPath.empty() || outPath.empty()) return Usage();

  std::string text;
  if (!ReadFile(scriptPath, text)) {
    std::cerr << "kvrc: cannot open " << scriptPath << ": " << std::strerror(errno) << "\n";
    return 2;
  }
  kvrc::Script script;
  std::vector<kvrc::Error> errors;
  bool ok = kvrc::ParseScript(text, script, errors);

  // The script's own directory comes last, so a file found in a --pointer-dir wins over one of the
  // same name beside the script.
  pointerDirs.push_back(std::filesystem::path(scriptPath).parent_path());
  kvrc::PointerFiles pointers;
  for (const auto &[id, name] : script.pointers) {
    bool found = false;
    for (const auto &dir : pointerDirs) {
      std::string bytes;
      if (ReadFile(dir / name, bytes)) {
        auto *p = reinterpret_cast<const std::byte *>(bytes.data());
        pointers[id].assign(p, p + bytes.size());
        found = true;
        break;
      }
    }
    if (!found) {
      errors.push_back({0, "pointer " + std::to_string(id) + ": cannot read " + name});
      ok = false;
    }
  }
  for (const auto &e : errors) {
    if (e.line > 0)
      std::cerr << scriptPath << ":" << e.line << ": error: " << e.message << "\n";
    else
      std::cerr << scriptPath << ": error: " << e.message << "\n";
  }
  if (!ok) return 1;

  std::string source = kvrc::EmitSource(script, pointers, std::filesystem::path(scriptPath).filename().string());
  // The source goes to a temporary name first and replaces the output by a rename. The inner block
  // closes the stream before that rename.
  std::string tmp = outPath + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << source;
    if (!out) {
      std::cerr << "kvrc: cannot write " << tmp << "\n";
      return 2;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, outPath, ec);
  if (ec) {
    std::cerr << "kvrc: cannot write " << outPath << ": " << ec.message() << "\n";
    return 2;
  }
  return 0;
}
