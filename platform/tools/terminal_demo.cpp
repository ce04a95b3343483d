// Shows what the terminal backend draws and which codes typed keys give.
//   terminal_demo             waits for keys (ReadKey)
//   terminal_demo poll        polls (KeyPressed) and shows a running clock meanwhile
//   terminal_demo font FILE   as if on a Linux console whose font has the characters of FILE
//                             (their code points in hex, each drawn with a glyph of its own)
// Keys: c shows or hides the cursor, q ends.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "core/cp437.h"
#include "platform/colours.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "platform/terminal_charset.h"

namespace morvane {
namespace {

std::string gFontFile;

bool FontFromFile(int, ConsoleFontMap& map) {
  std::ifstream in(gFontFile);
  map.clear();
  unsigned long character = 0;
  while (in >> std::hex >> character) {
    map.push_back({static_cast<char32_t>(character), static_cast<std::uint16_t>(map.size())});
  }
  return !map.empty();
}

void DrawStatic() {
  TextBackground(colour::Black);
  ClrScr();
  TextColor(colour::LightGreen);
  GotoXY(1, 1);
  Write("Terminal-Demo"_cp);
  TextColor(colour::White);
  GotoXY(1, 3);
  Write("☺☻■▲▼äöüßΣ↑↓→←"_cp);
  GotoXY(1, 4);
  Write("╔══╗┌──┐"_cp);
  GotoXY(1, 5);
  Write("║  ║│  │"_cp);
  GotoXY(1, 6);
  Write("╚══╝└──┘"_cp);
  GotoXY(1, 7);
  Write("░≈∙▄√"_cp);
  GotoXY(1, 8);
  for (int colour = 0; colour < 16; ++colour) {
    TextColor(colour);
    Write("█"_cp);
  }
  GotoXY(1, 9);
  TextColor(colour::Black);
  for (int colour = 0; colour < 8; ++colour) {
    TextBackground(colour);
    Write("#");
  }
  TextBackground(colour::Black);
  GotoXY(1, 10);
  TextColor(colour::Yellow + 16);
  Write("Blinken");
  TextColor(colour::LightGray);
  GotoXY(1, 25);
  Write("c Cursor  q Ende"_cp);
  GotoXY(39, 25);
  Write("E");
  // The last cell, set in the model: writing it would scroll the screen.
  MutableScreen().At(kScreenColumns, kScreenRows) = ScreenCell{'#', 7, 0, false};
}

void ShowKey(int count, const std::string& codes, bool cursorShown) {
  TextColor(colour::LightGray);
  GotoXY(1, 12);
  ClrEol();
  Write("Taste " + std::to_string(count) + ":" + codes + ".");
  SetCursorShape(cursorShown ? CursorShown : CursorHidden);
  GotoXY(5, 14);
}

}  // namespace
}  // namespace morvane

int main(int argc, char** argv) {
  using namespace morvane;
  const bool polling = argc > 1 && std::string_view(argv[1]) == "poll";
  if (argc > 2 && std::string_view(argv[1]) == "font") {
    gFontFile = argv[2];
    InstallConsoleFontReader(FontFromFile);
  }
  std::unique_ptr<Backend> terminal = MakeTerminalBackend();
  if (!terminal) {
    std::fprintf(stderr, "terminal_demo: kein Terminal\n");
    return 1;
  }
  InstallSignalHandlers();
  InstallBackend(std::move(terminal));
  ConsoleStart();
  SetCursorShape(CursorHidden);
  DrawStatic();
  ShowKey(0, "", false);
  bool cursorShown = false;
  for (int count = 1;; ++count) {
    if (polling) {
      while (!KeyPressed()) {
        TextColor(colour::LightGray);
        GotoXY(1, 20);
        Write("Zeit " + std::to_string(ClockNow() / 100));
        GotoXY(5, 14);
      }
    }
    std::string codes;
    std::uint8_t code = ReadKey();
    codes += " " + std::to_string(code);
    if (code == 0) codes += " " + std::to_string(ReadKey());
    if (code == 'q') break;
    if (code == 'c') cursorShown = !cursorShown;
    ShowKey(count, codes, cursorShown);
  }
  ConsoleStop();
  WriteOutputLine("Demo beendet."_cp);
  return 0;
}
