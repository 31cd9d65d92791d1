// kvc import against rofi's drun listing of the same desktop entries, in the
// same run: this machine's entries, then 10,000 generated ones with every kind
// the selection rules treat apart. rofi (Debian package rofi) needs an X
// display: --display :N or $DISPLAY. Prints the medians, their ratio and the
// number of entries each lists, and for the generated set which kinds only
// one of the two lists.
//   bench_import_drun [--display :N] [--runs N] [--entries N]
#include "process_timer.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One program's run: the time it took and the distinct names it listed. A negative time marks a
// failed run, which MedianOf leaves out.
struct Listing {
  double seconds = -1;
  std::set<std::string> names;
};

std::string ReadAll(const fs::path &p) {
  std::stringstream s;
  // A file that cannot be opened gives an empty string, and so an empty list of names.
  s << std::ifstream(p, std::ios::binary).rdbuf();
  return s.str();
}

// The environment for both programs: the data folders and the desktop.
std::vector<std::string> Environment(const std::vector<std::pair<std::string, std::string>> &set) {
  std::vector<std::string> env;
  for (char **e = environ; *e != nullptr; ++e) {
    std::string kv = *e;
    bool replaced = false;
    // The "=" is part of the comparison, so replacing DISPLAY leaves a variable such as DISPLAY_X
    // alone.
    for (const auto &[k, v] : set) replaced = replaced || kv.rfind(k + "=", 0) == 0;
    if (!replaced) env.push_back(kv);
  }
  for (const auto &[k, v] : set)
    if (!v.empty()) env.push_back(k + "=" + v);
  return env;
}

// Starts a program without waiting and returns its pid, or -1 if it could not be started; the
// caller has to reap it. The name is looked up in PATH unless it holds a slash, which serves both
// "rofi" and the path of kvc.
pid_t Spawn(const std::vector<std::string> &args, const std::vector<std::string> &env, const std::string &errFile) {
  std::vector<char *> argv, envp;
  for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string &e : env) envp.push_back(const_cast<char *>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // Truncated on each start, so the file holds the messages of the latest run alone.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// The names of the entries written: the description up to ": ".
std::set<std::string> ImportedNames(const std::string &text) {
  std::set<std::string> names;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("ITEM ", 0) != 0) continue;
    // ITEM "exec" "parms" "icon" "desc" ["workdir"]: the fourth quoted string.
    std::vector<std::string> strings;
    // Starts just past "ITEM ". Each round takes one quoted string and moves on behind its closing
    // quote.
    std::size_t at = 5;
    while (at < line.size() && strings.size() < 4) {
      std::size_t open = line.find('"', at);
      // A quote closes a string only when a space follows, so a quote inside a command survives if
      // no space comes after it. The last string on the line has no such space, and the line's
      // last character is then taken as its closing quote.
      std::size_t close = open == std::string::npos ? open : line.find("\" ", open + 1);
      if (close == std::string::npos) close = line.size() - 1;
      if (open == std::string::npos) break;
      strings.push_back(line.substr(open + 1, close - open - 1));
      at = close + 1;
    }
    // A description "Editor: Edit text" gives "Editor"; one without ": " is taken whole, since
    // find returns npos. The set merges entries of the same name, so the counts printed are of
    // distinct names.
    if (strings.size() == 4) names.insert(strings[3].substr(0, strings[3].find(": ")));
  }
  return names;
}

Listing RunImport(const std::string &kvc, const std::vector<std::string> &extra, const std::vector<std::string> &env,
                  const fs::path &work) {
  std::vector<std::string> args{kvc, "import", "-o", (work / "out.dat").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  Listing l;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = Spawn(args, env, (work / "kvc.err").string());
  int status = 0;
  // Returning here keeps the time at -1 and leaves out.dat unread, since it could still be the
  // output of an earlier run.
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return l;
  // The time runs from the spawn to the exit of kvc; reading its output comes afterwards and is
  // not counted.
  l.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  l.names = ImportedNames(ReadAll(work / "out.dat"));
  return l;
}

// rofi reads every entry before it writes its desktop cache; the time is
// taken when the cache appears, and the names are read from it.
Listing RunRofi(const std::vector<std::string> &env, const fs::path &work, const std::set<std::string> &known) {
  const fs::path cache = work / "rofi-cache";
  // The folder is emptied before each run, so a cache file found in it must come from this one.
  fs::remove_all(cache);
  fs::create_directories(cache);
  std::vector<std::string> args{"rofi", "-show", "drun", "-drun-use-desktop-cache", "-drun-reload-desktop-cache",
                                "-cache-dir", cache.string()};
  Listing l;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = Spawn(args, env, (work / "rofi.err").string());
  if (pid < 0) return l;
  fs::path file;
  // Looks every half millisecond, for at least 30 seconds (60,000 x 0.5 ms) before giving up. That
  // step also limits how finely the time is measured.
  for (int i = 0; i < 60000 && file.empty(); ++i) {
    for (const auto &e : fs::directory_iterator(cache))
      if (e.path().filename().string().find("drun") != std::string::npos && fs::file_size(e.path()) > 0) file = e.path();
    if (!file.empty()) break;
    int status = 0;
    // rofi has already been reaped here, so it is neither signalled nor waited for again, and the
    // time stays -1.
    if (waitpid(pid, &status, WNOHANG) == pid) return l;  // no display, or no rofi
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  // Taken before the pause below, which therefore does not count.
  if (!file.empty()) l.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Let the file be complete before it is read.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  if (file.empty()) return l;
  // The cache holds each entry's strings; the names are those we know.
  const std::string bytes = ReadAll(file);
  std::string run;
  for (char c : bytes) {
    if (c >= 0x20 && c != 0x7F) {
      run += c;
      continue;
    }
    // Control bytes such as NUL separate the strings. A whole run must equal a known name, so a
    // name inside a longer comment or command does not count.
    if (known.count(run)) l.names.insert(run);
    run.clear();
  }
  return l;
}

// Kinds by the entry's number modulo 100, and what the rules make of them.
const char *KindOf(int n) {
  const int k = n % 100;
  // The limits are cumulative and must stay in rising order. Of every 100 entries 70 are plain, 5
  // hidden, 5 nodisplay, 3 tryexec-missing and so on; 10,000 entries thus hold 7,000 plain ones.
  if (k < 70) return "plain";
  if (k < 75) return "hidden";
  if (k < 80) return "nodisplay";
  if (k < 83) return "tryexec-missing";
  if (k < 86) return "onlyshowin-other";
  if (k < 88) return "notshowin-this";
  if (k < 89) return "link";
  if (k < 90) return "exec-shell-quotes";
  if (k < 91) return "exec-escaped-quote";
  if (k < 95) return "overridden";
  if (k < 96) return "override-hidden";
  if (k < 98) return "localised";
  if (k < 99) return "terminal";
  return "field-codes";
}

// Writes the entries; returns every name that either program may list.
std::set<std::string> Generate(const fs::path &root, int count) {
  std::set<std::string> names;
  const char *categories[] = {"AudioVideo;", "Development;", "Game;", "Graphics;", "Network;", "Office;", "System;",
                              "Utility;", "", "Education;Science;"};
  for (int n = 0; n < count; ++n) {
    const std::string kind = KindOf(n);
    char num[16];
    // Five digits put the kind at offset 10 of the name ("Gen 00042 plain"), where main cuts it
    // out again. This holds for numbers up to 99999.
    std::snprintf(num, sizeof num, "%05d", n);
    const std::string name = std::string("Gen ") + num + " " + kind;
    // Names that the rules should hide are recorded too; otherwise a program that lists one by
    // mistake would not be noticed.
    names.insert(name);
    std::string sub = n % 7 == 0 ? "sub/" : "";
    std::string body = "[Desktop Entry]\nType=" + std::string(kind == "link" ? "Link\nURL=http://example.org/" : "Application") +
                       "\nName=" + name + "\nComment=Generated entry " + num + "\nIcon=gen-icon-" + std::to_string(n % 50) +
                       "\nCategories=" + categories[n % 10] + "\n";
    // A link has no Exec line, so this branch is empty on purpose. The escaped-quote kind puts two
    // backslashes before each inner quote: number 90 reads Exec=sh -c "echo \\"00090\\"". The
    // desktop file's string rules turn each pair into one backslash, which then escapes the quote
    // in the command.
    if (kind == "link") {
    } else if (kind == "exec-shell-quotes") body += "Exec=sh -c 'echo " + std::string(num) + "'\n";
    else if (kind == "exec-escaped-quote") body += "Exec=sh -c \"echo \\\\\"" + std::string(num) + "\\\\\"\"\n";
    else if (kind == "field-codes") body += "Exec=gen-prog --name %c %i --open %U\n";
    else body += "Exec=gen-prog --entry " + std::string(num) + " %F\n";
    if (kind == "hidden") body += "Hidden=true\n";
    if (kind == "nodisplay") body += "NoDisplay=true\n";
    if (kind == "tryexec-missing") body += "TryExec=/nonexistent/gen-prog\n";
    // Both conditions are judged against XDG_CURRENT_DESKTOP, which main sets to X-Bench for this
    // set: KDE does not match it, and the NotShowIn below does.
    if (kind == "onlyshowin-other") body += "OnlyShowIn=KDE;\n";
    if (kind == "notshowin-this") body += "NotShowIn=X-Bench;\n";
    if (kind == "localised") body += "Name[de]=" + name + " de\n";
    if (kind == "terminal") body += "Terminal=true\n";
    const fs::path file = root / "base/applications" / (sub + "gen-" + num + ".desktop");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << body;
    // The earlier folder: the same ID through a flat name where the base has a sub-folder.
    if (kind == "overridden" || kind == "override-hidden") {
      // A desktop file's ID is its path below applications with "-" for each "/". Entry 91 lies in
      // the base as sub/gen-00091.desktop, so its override must be named sub-gen-00091.desktop to
      // replace it.
      const std::string id = (sub.empty() ? "" : "sub-") + std::string("gen-") + num + ".desktop";
      // The different name shows which of the two files a program took.
      names.insert(name + " override");
      std::ofstream(root / "over/applications" / id)
          << "[Desktop Entry]\nType=Application\nName=" << name << " override\nExec=gen-prog --over\n"
          << (kind == "override-hidden" ? "Hidden=true\n" : "");
    }
  }
  return names;
}

// Drops the failed runs, marked by a negative time, and gives -1 if none is left. One failure
// therefore does not spoil the median.
double MedianOf(std::vector<double> v) {
  std::vector<double> ok;
  for (double x : v)
    if (x >= 0) ok.push_back(x);
  return ok.empty() ? -1 : Median(ok);
}

}  // namespace

int main(int argc, char **argv) {
  std::string display = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
  int runs = 5, entries = 10000;
  // Options are read in pairs, so a last one without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--display") == 0) display = argv[i + 1];
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--entries") == 0) entries = std::max(1, std::atoi(argv[i + 1]));
  }
  // Goes up from the folder of this program to the one beside it: build/bench/bench_import_drun
  // leads to build/bin/kvc.
  const std::string kvc = (fs::path(argv[0]).parent_path().parent_path() / "bin/kvc").string();
  const fs::path work = fs::temp_directory_path() / ("bench_import_drun." + std::to_string(getpid()));
  fs::create_directories(work / "empty");
  // Generate writes the overriding files here without creating the folder, so it must exist first.
  fs::create_directories(work / "over/applications");
  std::printf("generating %d entries...\n", entries);
  const std::set<std::string> generated = Generate(work, entries);

  struct Set {
    const char *what;
    std::vector<std::string> kvcArgs;
    std::vector<std::pair<std::string, std::string>> env;
  };
  // The first folder wins when an ID occurs twice. The order matches what rofi gets from the
  // environment, where XDG_DATA_HOME comes before XDG_DATA_DIRS.
  const std::string dataDirs = (work / "over").string() + ":" + (work / "base").string();
  const Set sets[] = {
      {"this machine", {}, {{"XDG_DATA_HOME", (work / "empty").string()}, {"DISPLAY", display}}},
      {"generated", {"--data-dirs", dataDirs},
       {{"XDG_DATA_HOME", (work / "over").string()}, {"XDG_DATA_DIRS", (work / "base").string()},
        {"XDG_CURRENT_DESKTOP", "X-Bench"}, {"DISPLAY", display}}},
  };
  for (const Set &set : sets) {
    const auto env = Environment(set.env);
    // kvc asks the display for its icon size; with PM_SCREEN given it does not connect at all.
    auto fixedSet = set.env;
    fixedSet.push_back({"PM_SCREEN", "1024x768"});
    const auto fixedEnv = Environment(fixedSet);
    std::vector<double> kvcTimes, rofiTimes, fixedTimes;
    Listing kvcList, rofiList;
    std::set<std::string> known = generated;
    // The programs take turns within each round, so a slow spell of the machine falls on all of
    // them. The lists compared afterwards are those of the last round.
    for (int r = 0; r < runs; ++r) {
      kvcList = RunImport(kvc, set.kvcArgs, env, work);
      kvcTimes.push_back(kvcList.seconds);
      // Writes over the same out.dat, which does no harm because the names of the run before have
      // already been read.
      fixedTimes.push_back(RunImport(kvc, set.kvcArgs, fixedEnv, work).seconds);
      // This machine's names are not known beforehand, so those kvc lists are added. That is why
      // kvc has to run before rofi in a round.
      if (std::string(set.what) == "this machine") known.insert(kvcList.names.begin(), kvcList.names.end());
      rofiList = RunRofi(env, work, known);
      rofiTimes.push_back(rofiList.seconds);
    }
    const double k = MedianOf(kvcTimes), f = MedianOf(rofiTimes);
    std::printf("%s: kvc import %.1f ms (%.1f ms with PM_SCREEN set), %zu entries", set.what, k * 1000,
                MedianOf(fixedTimes) * 1000, kvcList.names.size());
    if (f < 0) {
      std::printf("; rofi drun not measured (no rofi or no X display)\n");
      continue;
    }
    std::printf("; rofi drun listing %.1f ms, %zu entries; ratio kvc/rofi %.2f\n", f * 1000, rofiList.names.size(), k / f);
    if (std::string(set.what) == "this machine") {
      for (const std::string &n : rofiList.names)
        if (!kvcList.names.count(n)) std::printf("  only rofi: %s\n", n.c_str());
      continue;
    }
    std::map<std::string, std::pair<int, int>> onlyIn;  // kind: (only kvc, only rofi)
    for (const std::string &n : generated) {
      const bool a = kvcList.names.count(n) != 0, b = rofiList.names.count(n) != 0;
      // A name that both list, or neither, is agreement and is not reported.
      if (a == b) continue;
      // Cuts the kind out of the name from offset 10: "Gen 00091 overridden override" gives
      // "overridden (override)". In "Gen 00042 plain" no further space follows, and substr then
      // takes the rest.
      const std::string kind = n.substr(10, n.find(' ', 10) - 10) + (n.ends_with(" override") ? " (override)" : "");
      (a ? onlyIn[kind].first : onlyIn[kind].second)++;
    }
    for (const auto &[kind, c] : onlyIn) std::printf("  %-28s only kvc %d, only rofi %d\n", kind.c_str(), c.first, c.second);
  }
  fs::remove_all(work);
  return 0;
}
