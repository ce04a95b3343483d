// morvane-import [--carry] [--dir DIR | --shared] [--password-file PWFILE] WORLD LEVELFILE...
// morvane-import --text [--dir DIR | --shared] [--password-file PWFILE] WORLD FILE
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/files.h"
#include "tools/import.h"

#ifndef MORVANE_SHARED_DIR
#error "MORVANE_SHARED_DIR names the shared game directory"
#endif

namespace {

constexpr const char* kUsage =
    "usage: morvane-import [--carry] [--dir DIR | --shared] [--password-file PWFILE] WORLD LEVELFILE...\n"
    "       morvane-import --text [--dir DIR | --shared] [--password-file PWFILE] WORLD FILE\n"
    "Imports the levels of each LEVELFILE as areas of the world WORLD in DIR/welt (DIR: the\n"
    "current directory); a level the world holds already is left out. A new world is created with\n"
    "the password, an existing one needs its password.\n"
    "  --text                 FILE is a world in text form (as morvane-export writes it): it becomes\n"
    "                         the new world WORLD with every area as it stands; a world of that name\n"
    "                         that exists already is left as it is\n"
    "  --carry                keep the floor stable, so that boxes can be carried anywhere; without\n"
    "                         it the floor inside a level's walls, goals aside, is unstable ground\n"
    "                         and the level plays by pushing\n"
    "  --dir DIR              the game directory that holds welt/\n"
    "  --shared               the game directory of morvane-shared, " MORVANE_SHARED_DIR
    ", where root\n"
    "                         and the members of its group may write; a world root makes there\n"
    "                         is installed: the players play it but do not change it\n"
    "  --password-file PWFILE the password file: its first line is the world's password (- reads\n"
    "                         it from standard input); without it the password is asked for on the\n"
    "                         terminal without echo, or is the first line of standard input\n"
    "Exit status: 0 levels imported, or none new; 1 nothing written (a file cannot be read, wrong\n"
    "password, no level to import, ...); 2 a wrong command line.\n";

// Only a real read error counts as failure. At the end of input getline sets the fail and eof bits
// but not the bad bit, so empty input yields an empty line and true. A '\r' left by a CRLF line
// end is removed, or it would become part of the password.
bool ReadLine(std::istream& in, std::string& line) {
  std::getline(in, line);  // an empty file gives the empty password
  if (in.bad()) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// Asks on the terminal with echo off; false when there is no terminal.
bool AskOnTerminal(const std::string& prompt, std::string& answer) {
  // Opening the controlling terminal itself keeps the prompt out of redirected output and the
  // answer independent of standard input.
  std::FILE* tty = std::fopen("/dev/tty", "r+");
  if (tty == nullptr) return false;
  const int fd = ::fileno(tty);
  termios before{};
  const bool haveTerminal = ::tcgetattr(fd, &before) == 0;
  if (haveTerminal) {
    termios quiet = before;
    // Echo goes off for the characters, while ECHONL still shows the Enter, so the next output
    // starts on a new line. The settings in `before` stay untouched for putting back later.
    quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
    quiet.c_lflag |= ECHONL;
    ::tcsetattr(fd, TCSAFLUSH, &quiet);
  }
  std::fputs(prompt.c_str(), tty);
  // The flush shows the prompt, which has no line end, and is also required by C between writing
  // and reading on one update stream.
  std::fflush(tty);
  answer.clear();
  // An int, so that EOF stays distinct from every byte that can be typed.
  int c;
  while ((c = std::fgetc(tty)) != EOF && c != '\n') answer.push_back(static_cast<char>(c));
  // Must come before the close, since it needs the descriptor; without it the user's shell would
  // be left with echo off.
  if (haveTerminal) ::tcsetattr(fd, TCSAFLUSH, &before);
  std::fclose(tty);
  // Enter alone is a valid empty answer. End of input counts as an answer only if characters came
  // before it.
  return c != EOF || !answer.empty();
}

}  // namespace

// Works from cheap checks to costly ones: command line, world name, game directory, existing
// world, then the password, and last RunImport, which does the import and supplies the exit
// status.
int main(int argc, char** argv) {
  morvane::ImportRequest request;
  std::string passwordFile;
  bool shared = false;
  bool dirGiven = false;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--carry") {
      request.floor = morvane::LevelFloor::Stable;
    } else if (arg == "--text") {
      request.text = true;
    } else if (arg == "--shared") {
      shared = true;
    } else if ((arg == "--dir" || arg == "--password-file") && i + 1 < argc) {
      // Remembered separately because gameDir starts as ".", so its value cannot tell "--dir ."
      // from no --dir at all. The clash with --shared is tested after the loop and is therefore
      // found in either order.
      dirGiven = dirGiven || arg == "--dir";
      (arg == "--dir" ? request.gameDir : passwordFile) = argv[++i];
    } else if (arg == "--") {
      ++i;
      break;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // Either of these two options arrives here only when nothing follows it.
      const bool needsValue = arg == "--dir" || arg == "--password-file";
      std::cerr << "morvane-import: " << (needsValue ? arg + " needs a value" : "unknown option " + arg) << "\n"
                << kUsage;
      return 2;
    } else {
      break;
    }
  }
  if (shared && dirGiven) {
    std::cerr << "morvane-import: --shared names the game directory, --dir cannot name another\n" << kUsage;
    return 2;
  }
  // Stable is not the default floor, so finding it here means --carry was given.
  if (request.text && request.floor == morvane::LevelFloor::Stable) {
    std::cerr << "morvane-import: --carry is for level files, a world in text form keeps its cells\n" << kUsage;
    return 2;
  }
  // Level files need WORLD and at least one file; the text form needs exactly WORLD and one FILE.
  if (argc - i < 2 || (request.text && argc - i != 2)) {
    std::cerr << kUsage;
    return 2;
  }
  request.world = argv[i++];
  for (; i < argc; ++i) request.files.emplace_back(argv[i]);
  if (!morvane::IsWorldName(request.world)) {
    std::cerr << "morvane-import: \"" << request.world << "\" is no world name (1 to 8 digits, capitals, _ or ~)\n";
    return 1;
  }

  if (shared) {
    request.gameDir = MORVANE_SHARED_DIR;
    request.shared = true;
    request.installed = ::geteuid() == 0;  // root's worlds are the players' to play, not to change
    // Has to run before the first FileExists below, because in the shared game WorldFileOf gives
    // names relative to this directory. Zero means success.
    if (int err = morvane::UseSharedGameDirectory(request.gameDir)) {
      std::cerr << "morvane-import: " << request.gameDir << (err == 2 ? " does not exist" : " cannot be opened")
                << "\n";
      return 1;
    }
  }

  // Tested before the password is asked for, so that nobody types one for an import that cannot
  // happen.
  if (request.text && morvane::FileExists(morvane::WorldFileOf(request))) {
    std::cerr << "morvane-import: " << morvane::WorldFileOf(request)
              << ": the world exists already (a world in text form is made new)\n";
    return 1;
  }

  std::string typed;
  bool read = false;
  if (passwordFile == "-") {
    read = ReadLine(std::cin, typed);
  } else if (!passwordFile.empty()) {
    // A file that cannot be opened and one that fails while being read give the same message. An
    // empty file passes and gives the empty password.
    std::ifstream in(passwordFile);
    if (!in || !ReadLine(in, typed)) {
      std::cerr << "morvane-import: " << passwordFile << ": cannot be read\n";
      return 1;
    }
    read = true;
  } else if (::isatty(STDIN_FILENO)) {
    // Decides both the prompt and whether to ask twice. A mistyped password for an existing world
    // is refused later by RunImport, but for a new world it would simply become the password, so
    // it is typed again.
    const bool exists = morvane::FileExists(morvane::WorldFileOf(request));
    std::string again;
    read = AskOnTerminal(
        exists ? "Password of world " + request.world + ": " : "Password for the new world " + request.world + ": ",
        typed);
    if (read && !exists) {
      // If the second prompt gets no answer, `read` turns false and the general error below
      // reports it.
      read = AskOnTerminal("The same password again: ", again);
      if (read && again != typed) {
        std::cerr << "morvane-import: the passwords differ\n";
        return 1;
      }
    }
  } else {
    // Standard input is a pipe or a file here, so its first line is taken without a prompt.
    read = ReadLine(std::cin, typed);
  }
  if (!read) {
    std::cerr << "morvane-import: no password could be read\n";
    return 1;
  }
  std::string error;
  // Both typed answers were compared as raw text; only here is the accepted one converted to the
  // game's characters, and refused if it does not fit.
  if (!morvane::PasswordFromText(typed, request.password, error)) {
    std::cerr << "morvane-import: " << error << "\n";
    return 1;
  }
  return morvane::RunImport(request, std::cout, std::cerr);
}
