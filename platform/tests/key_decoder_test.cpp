#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/terminal_charset.h"

namespace morvane {
namespace {

std::string Ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
std::string Code(int code) { return std::string(1, static_cast<char>(code)); }
// The codes of characters pasted, each after 0 and key::Pasted.
std::string Pasted(const std::string& cp437) {
  std::string codes;
  for (char c : cp437) codes += std::string{'\0', static_cast<char>(key::Pasted), c};
  return codes;
}

// The codes of `bytes`, fed in one piece or byte by byte (1 ms apart), with the escape delay over
// at the end.
std::string Decode(KeyDecoder& decoder, const std::string& bytes, bool byteByByte) {
  std::string codes;
  long long now = 0;
  if (byteByByte) {
    for (char b : bytes) {
      decoder.Feed(std::string(1, b), ++now);
      while (decoder.Next(now, codes)) {
      }
    }
  } else {
    decoder.Feed(bytes, now);
    while (decoder.Next(now, codes)) {
    }
  }
  now += kEscapeDelayMs;
  while (decoder.Next(now, codes)) {
  }
  EXPECT_FALSE(decoder.Holding());
  return codes;
}

std::string Printable(const std::string& s) {
  std::ostringstream out;
  for (unsigned char c : s) {
    if (c == 0x1B) out << "ESC ";
    else if (c < 0x20 || c >= 0x7F) out << "\\x" << std::hex << static_cast<int>(c) << std::dec << ' ';
    else out << c << ' ';
  }
  return out.str();
}

const std::vector<std::string> kTypes = {"xterm-256color", "xterm",  "tmux-256color", "screen-256color",
                                         "linux",          "vt100",  "vt220",         "rxvt-unicode-256color",
                                         "putty",          "konsole"};

// The decoder as the program makes it for a terminal of `type`.
KeyDecoder DecoderFor(const std::string& type) {
  std::vector<KeySequence> keys;
  EXPECT_TRUE(TerminfoKeySequences(type.c_str(), keys))
      << "no terminfo entry for " << type << " (package ncurses-term)";
  return KeyDecoder(keys);
}

// Which types send a form: all of them, or those named.
struct Form {
  const char* types;  // "*" or type names separated by blanks
  std::string bytes;
  std::string codes;
};

bool SentBy(const Form& form, const std::string& type) {
  if (std::string(form.types) == "*") return true;
  std::istringstream names(form.types);
  for (std::string name; names >> name;) {
    if (name == type) return true;
  }
  return false;
}

const char* const kXtermLike = "xterm-256color xterm tmux-256color screen-256color konsole";
const char* const kPf1ToPf4 = "xterm-256color xterm tmux-256color screen-256color konsole vt100 vt220";
const char* const kVt220FunctionKeys = "putty rxvt-unicode-256color";

const std::vector<Form> kForms = {
    // Ordinary keys.
    {"*", "a", "a"},
    {"*", "Z", "Z"},
    {"*", "\r", Code(13)},
    {"*", "\x7f", Code(8)},
    {"*", "\b", Code(8)},
    {"*", "\t", Code(9)},
    {"*", "\x1b", Code(27)},
    {"*", "\xc3\xa4", Code(0x84)},
    {"*", "\xc3\x9f", Code(0xE1)},
    {"*", "\xe2\x82\xac", ""},  // € is not in code page 437
    // Cursor keys in both cursor-key modes; the editing keys.
    {"*", "\x1b[A", Ext(72)},
    {"*", "\x1b[B", Ext(80)},
    {"*", "\x1b[C", Ext(77)},
    {"*", "\x1b[D", Ext(75)},
    {"*", "\x1bOA", Ext(72)},
    {"*", "\x1bOB", Ext(80)},
    {"*", "\x1bOC", Ext(77)},
    {"*", "\x1bOD", Ext(75)},
    {"*", "\x1b[2~", Ext(82)},
    {"*", "\x1b[3~", Ext(83)},
    {"*", "\x1b[5~", Ext(73)},
    {"*", "\x1b[6~", Ext(81)},
    {kXtermLike, "\x1b[H", Ext(71)},
    {kXtermLike, "\x1b[F", Ext(79)},
    {kXtermLike, "\x1bOH", Ext(71)},
    {kXtermLike, "\x1bOF", Ext(79)},
    {"tmux-256color screen-256color linux putty vt220", "\x1b[1~", Ext(71)},
    {"tmux-256color screen-256color linux putty vt220", "\x1b[4~", Ext(79)},
    {"rxvt-unicode-256color", "\x1b[7~", Ext(71)},
    {"rxvt-unicode-256color", "\x1b[8~", Ext(79)},
    // Function keys.
    {kPf1ToPf4, "\x1bOP", Ext(59)},
    {kPf1ToPf4, "\x1bOQ", Ext(60)},
    {kPf1ToPf4, "\x1bOS", Ext(62)},
    {kVt220FunctionKeys, "\x1b[11~", Ext(59)},
    {kVt220FunctionKeys, "\x1b[12~", Ext(60)},
    {kVt220FunctionKeys, "\x1b[14~", Ext(62)},
    {"linux", "\x1b[[A", Ext(59)},
    {"linux", "\x1b[[B", Ext(60)},
    {"linux", "\x1b[[E", Ext(63)},
    {"xterm-256color xterm tmux-256color screen-256color konsole putty rxvt-unicode-256color vt220", "\x1b[15~",
     Ext(63)},
    {"*", "\x1b[17~", Ext(64)},
    {"*", "\x1b[21~", Ext(68)},
    {"*", "\x1b[23~", Ext(133)},
    {"*", "\x1b[24~", Ext(134)},
    // xterm's modifiers.
    {kXtermLike, "\x1b[1;2A", Ext(72)},
    {kXtermLike, "\x1b[1;2H", Ext(71)},
    {kXtermLike, "\x1b[1;5A", Ext(141)},
    {kXtermLike, "\x1b[1;5B", Ext(145)},
    {kXtermLike, "\x1b[1;5D", Ext(115)},
    {kXtermLike, "\x1b[1;5C", Ext(116)},
    {kXtermLike, "\x1b[1;3A", Ext(152)},
    {kXtermLike, "\x1b[1;3D", Ext(155)},
    {kXtermLike, "\x1b[1;5H", Ext(119)},
    {kXtermLike, "\x1b[1;5F", Ext(117)},
    {kXtermLike, "\x1b[5;5~", Ext(132)},
    {kXtermLike, "\x1b[6;5~", Ext(118)},
    {kXtermLike, "\x1b[3;5~", Ext(147)},
    {kXtermLike, "\x1b[3;3~", Ext(163)},
    {kXtermLike, "\x1b[2;2~", Ext(82)},
    {"xterm-256color xterm tmux-256color screen-256color", "\x1b[1;2P", Ext(84)},
    {"xterm-256color xterm tmux-256color screen-256color", "\x1b[1;5P", Ext(94)},
    {"xterm-256color xterm tmux-256color screen-256color", "\x1b[1;3P", Ext(104)},
    {"konsole", "\x1bO2P", Ext(84)},
    {"konsole", "\x1bO5P", Ext(94)},
    {"konsole", "\x1bO3Q", Ext(105)},
    {kXtermLike, "\x1b[15;2~", Ext(88)},
    {kXtermLike, "\x1b[21;5~", Ext(103)},
    {kXtermLike, "\x1b[23;2~", Ext(135)},
    {kXtermLike, "\x1b[24;5~", Ext(138)},
    {kXtermLike, "\x1b[24;3~", Ext(140)},
    {kXtermLike, "\x1b[1;6P", Ext(94)},
    // rxvt's modifiers: Shift-F1/F2 are F11/F12, $ Shift, ^ Ctrl, @ both; Esc before a key is Alt.
    {"rxvt-unicode-256color linux", "\x1b[25~", Ext(86)},
    {"rxvt-unicode-256color linux", "\x1b[34~", Ext(93)},
    {"rxvt-unicode-256color", "\x1b[23$", Ext(135)},
    {"rxvt-unicode-256color", "\x1b[24^", Ext(138)},
    {"rxvt-unicode-256color", "\x1b[11^", Ext(94)},
    {"rxvt-unicode-256color", "\x1b[21^", Ext(103)},
    {"rxvt-unicode-256color", "\x1b[25^", Ext(96)},
    {"rxvt-unicode-256color", "\x1b[23@", Ext(137)},
    {"rxvt-unicode-256color", "\x1b[a", Ext(72)},
    {"rxvt-unicode-256color", "\x1b[d", Ext(75)},
    {"rxvt-unicode-256color", "\x1bOa", Ext(141)},
    {"rxvt-unicode-256color", "\x1bOd", Ext(115)},
    {"rxvt-unicode-256color", "\x1bOc", Ext(116)},
    {"rxvt-unicode-256color", "\x1b[7$", Ext(71)},
    {"rxvt-unicode-256color", "\x1b[8^", Ext(117)},
    {"rxvt-unicode-256color", "\x1b[5^", Ext(132)},
    {"rxvt-unicode-256color", "\x1b[3$", Ext(83)},
    {"rxvt-unicode-256color", "\x1b\x1b[A", Ext(152)},
    {"rxvt-unicode-256color", "\x1b\x1b[11~", Ext(104)},
    {"rxvt-unicode-256color", "\x1b\x1bOd", Ext(155)},
    // Shift-Tab.
    {"xterm-256color xterm tmux-256color screen-256color konsole putty rxvt-unicode-256color linux", "\x1b[Z", Ext(15)},
    {"linux", "\x1b\t", Ext(15)},
    // The application keypad as the keys printed on it.
    {"*", "\x1bOM", Code(13)},
    {"*", "\x1bOp", "0"},
    {"*", "\x1bOq", "1"},
    {"*", "\x1bOr", "2"},
    {"*", "\x1bOs", "3"},
    {"*", "\x1bOm", "-"},
    {"*", "\x1bOn", "."},
    {"xterm-256color xterm tmux-256color screen-256color linux vt220 rxvt-unicode-256color putty konsole", "\x1bOt",
     "4"},
    {"*", "\x1bOy", "9"},
    {"xterm-256color xterm tmux-256color screen-256color linux vt220 rxvt-unicode-256color konsole", "\x1bOk", "+"},
    {"xterm-256color xterm tmux-256color screen-256color linux vt220 rxvt-unicode-256color konsole", "\x1bOj", "*"},
    {"xterm-256color xterm tmux-256color screen-256color linux vt220 rxvt-unicode-256color konsole", "\x1bOo", "/"},
    {"vt100", "\x1bOt", Ext(63)},  // its entry names the keypad's keys F5 to F10
    // Alt with a character; Alt+1 and Alt+2 are F1 and F2.
    {"*",
     "\x1b"
     "a",
     Ext(30)},
    {"*", "\x1bX", Ext(45)},
    {"*",
     "\x1b"
     "1",
     Ext(59)},
    {"*",
     "\x1b"
     "2",
     Ext(60)},
    {"*",
     "\x1b"
     "0",
     Ext(129)},
    {"*", "\x1b-", Ext(130)},
    {"*", "\x1b\x7f", Ext(14)},
    {"*", "\x1b!", ""},
    {"*", "\x1b\xc3\xa4", ""},
    // Unknown and cut-off sequences give nothing, never Esc and never letters.
    {"*", "\x1b[99~", ""},
    {"*", "\x1b[1;9A", ""},
    {"*", "\x1b[27;5;13~", ""},
    {"*", "\x1b[?1;2c", ""},
    {"*", "\x1bOz", ""},
    {"*", "\x1b[[Z", ""},
    {"*", "\x1b[201~", ""},  // the end of a paste that never began
    {"*", "\x1b[11", ""},
    {"*", "\x1b[1;5", ""},
    {"*", "\x1bO", ""},
    {"*", "\x1b[", ""},
    {"*", "\x1b[[", ""},
    {"*", "\x1bO5", ""},
    {"*", "\x1b\x1b[", ""},
    {"*", "\xc3", ""},
    {"*", "\xa4", ""},
    // Keys after one another, known or not.
    {"*", "\x1b[99~a", "a"},
    {"*", "\x1b[1;9Ab\x1b[A", "b" + Ext(72)},
    {"*", "\x1b[12\rx", Code(13) + "x"},
    {"*", "\x1b\x1b", Code(27) + Code(27)},
    {"*", "\x1b\r", Ext(28)},
    {"*", "\x1b\x01", Code(27) + Code(1)},
    // An xterm in a multiplexer sends Alt+1 and Alt+2 as "±" and "²": characters here.
    {"*", "\xc2\xb1", Code(0xF1)},
    {"*", "\xc2\xb2", Code(0xFD)},
    // Mouse reports give nothing: SGR (press, release, the wheel), rxvt's, the older form whose
    // bytes would otherwise read as characters (a wheel notch is '`', "ä" a far column and row).
    {"*", "\x1b[<0;12;5M\x1b[<0;12;5m", ""},
    {"*", "\x1b[<64;3;4M\x1b[<65;300;40Ma", "a"},
    {"*", "\x1b[96;10;5M", ""},
    {"*", "\x1b[M`!!\x1b[Ma\xc3\xa4x", "x"},
    {"*", "\x1b[M `", ""},  // cut off
    // A paste is text without its control bytes; an Esc in it does not begin a key.
    {"*", "\x1b[200~ab\r\ncd\t\x1b\x7f\xc3\xa4\xc2\xb1\x1b[201~x", Pasted("abcd\x84\xF1") + "x"},
    {"*", "\x1b[200~\x1b[A \x1b[20\x1b[201~\r", Pasted("[A [20") + Code(13)},
    {"*", "\x1b[200~\x1b[201~\x1b[201~", ""},
};

TEST(KeyDecoder, EachTerminalTypesFormsOfTheKeys) {
  for (const std::string& type : kTypes) {
    KeyDecoder decoder = DecoderFor(type);
    for (const Form& form : kForms) {
      if (!SentBy(form, type)) continue;
      for (bool byteByByte : {false, true}) {
        EXPECT_EQ(Decode(decoder, form.bytes, byteByByte), form.codes)
            << type << ": " << Printable(form.bytes) << (byteByByte ? "(byte by byte)" : "");
      }
    }
  }
}

TEST(KeyDecoder, EachTerminalTypesTerminfoKeysGiveTheirKeys) {
  for (const std::string& type : kTypes) {
    std::vector<KeySequence> keys;
    ASSERT_TRUE(TerminfoKeySequences(type.c_str(), keys))
        << "no terminfo entry for " << type << " (package ncurses-term)";
    KeyDecoder decoder(keys);
    for (const KeySequence& key : keys) {
      EXPECT_EQ(Decode(decoder, key.bytes, false), PcKeyCodes(key.key, 0)) << type << ": " << Printable(key.bytes);
      EXPECT_EQ(Decode(decoder, "\x1b" + key.bytes, false), PcKeyCodes(key.key, modifier::Alt))
          << type << ": Alt " << Printable(key.bytes);
    }
  }
}

// A terminal whose own F1 is Esc [ M sends no older mouse reports: the game asks for SGR ones.
TEST(KeyDecoder, EscBracketMIsAKeyWhereTheTerminalHasIt) {
  KeyDecoder decoder({{"\x1b[M", TerminalKey::F1, 0}});
  EXPECT_EQ(Decode(decoder, "\x1b[Mab", false), Ext(59) + "ab");
}

TEST(KeyDecoder, EscIsEscOnlyWhenTheDelayHasPassed) {
  KeyDecoder decoder;
  std::string codes;
  decoder.Feed("\x1b", 0);
  EXPECT_FALSE(decoder.Next(kEscapeDelayMs - 1, codes));
  EXPECT_EQ(decoder.DelayLeftMs(kEscapeDelayMs - 1), 1);
  // The rest of a sequence split by a slow line, just inside the delay.
  decoder.Feed("[11", kEscapeDelayMs - 1);
  EXPECT_FALSE(decoder.Next(2 * kEscapeDelayMs - 2, codes));
  decoder.Feed("~", 2 * kEscapeDelayMs - 2);
  EXPECT_TRUE(decoder.Next(2 * kEscapeDelayMs - 2, codes));
  EXPECT_EQ(codes, Ext(59));
  EXPECT_FALSE(decoder.Holding());

  codes.clear();
  decoder.Feed("\x1b", 1000);
  EXPECT_FALSE(decoder.Next(1000 + kEscapeDelayMs - 1, codes));
  EXPECT_TRUE(decoder.Next(1000 + kEscapeDelayMs, codes));
  EXPECT_EQ(codes, Code(27));
  // A sequence cut off by the delay is dropped; what comes afterwards is read on its own.
  codes.clear();
  decoder.Feed("\x1b[1", 2000);
  EXPECT_TRUE(decoder.Next(2000 + kEscapeDelayMs, codes));
  decoder.Feed("5~", 3000);
  while (decoder.Next(3000, codes)) {
  }
  EXPECT_EQ(codes, "5~");
}

// A terminal in an 8-bit character set sends a character as one byte: ä as E4 in ISO 8859-1,
// which is 84 in code page 437.
TEST(KeyDecoder, EightBitCharsetsSendOneByteACharacter) {
  const struct {
    Charset charset;
    std::string bytes, codes;
  } cases[] = {
      {Charset::Latin1, "\xe4\xf6\xfc\xc4\xd6\xdc\xdf", "\x84\x94\x81\x8e\x99\x9a\xe1"},
      {Charset::Latin1, "\xb1\xb2\xbd\xe9", "\xf1\xfd\xab\x82"},
      {Charset::Latin1, "a\xe4\x1b[A", "a\x84" + Ext(72)},
      {Charset::Latin1, "\x80\x9b\xa4\xfe", ""},  // C1 controls, and what code page 437 lacks
      {Charset::Latin1, "\x1b\xe4", ""},          // with Alt: no PC code
      {Charset::Latin9, "\xe4\xbd\xa4", "\x84"},  // œ and € are not in code page 437
      {Charset::Latin1, "\x1b[200~\xe4\r\xb1\x1b[201~", Pasted("\x84\xf1")},
      {Charset::Ascii, "\xe4x", "x"},
  };
  for (const auto& c : cases) {
    KeyDecoder decoder({}, EightBitCharacters(c.charset));
    for (bool byteByByte : {false, true})
      EXPECT_EQ(Decode(decoder, c.bytes, byteByByte), c.codes) << Printable(c.bytes);
  }
}

}  // namespace
}  // namespace morvane
