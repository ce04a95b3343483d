#include "platform/key_decoder.h"

#include <algorithm>

#include "platform/console.h"

namespace morvane {
namespace {

constexpr char kEsc = '\x1b';

using K = TerminalKey;
namespace m = modifier;

// xterm's modifier parameters 2 to 8 (Shift, Alt, Ctrl and their combinations).
constexpr int kFirstModifierParameter = 2, kLastModifierParameter = 8;

// The forms that terminals send, whatever their terminfo entry says.
std::vector<KeySequence> BuiltInKeys() {
  std::vector<KeySequence> keys;
  auto add = [&keys](const std::string& bytes, K key, int modifiers = 0) {
    keys.push_back({kEsc + bytes, key, modifiers});
  };
  // Cursor keys and Home/End in both cursor-key modes, F1-F4 as xterm and VT100 send them; with
  // xterm's modifier parameter (and the older form of it without the 1, after Esc O).
  const struct {
    char final;
    K key;
  } letters[] = {{'A', K::Up},  {'B', K::Down}, {'C', K::Right}, {'D', K::Left}, {'H', K::Home},
                 {'F', K::End}, {'P', K::F1},   {'Q', K::F2},    {'R', K::F3},   {'S', K::F4}};
  for (const auto& [final, key] : letters) {
    if (key < K::F1) add(std::string("[") + final, key);
    add(std::string("O") + final, key);
    for (int p = kFirstModifierParameter; p <= kLastModifierParameter; ++p) {
      add("[1;" + std::to_string(p) + final, key, p - 1);
      add("O" + std::to_string(p) + final, key, p - 1);
    }
  }
  // The VT220 forms (PuTTY, rxvt, the Linux console, xterm from F5 on), rxvt's and the Linux
  // console's shifted F3-F10 after their F11 and F12 (their Shift-F1 and Shift-F2 are F11 and
  // F12), with xterm's modifier parameter or rxvt's endings for Shift ($), Ctrl (^) and both (@).
  const struct {
    int number;
    K key;
    int modifiers;
  } tildes[] = {
      {1, K::Home, 0},       {2, K::Ins, 0},        {3, K::Del, 0},        {4, K::End, 0},
      {5, K::PgUp, 0},       {6, K::PgDn, 0},       {7, K::Home, 0},       {8, K::End, 0},
      {11, K::F1, 0},        {12, K::F2, 0},        {13, K::F3, 0},        {14, K::F4, 0},
      {15, K::F5, 0},        {17, K::F6, 0},        {18, K::F7, 0},        {19, K::F8, 0},
      {20, K::F9, 0},        {21, K::F10, 0},       {23, K::F11, 0},       {24, K::F12, 0},
      {25, K::F3, m::Shift}, {26, K::F4, m::Shift}, {28, K::F5, m::Shift}, {29, K::F6, m::Shift},
      {31, K::F7, m::Shift}, {32, K::F8, m::Shift}, {33, K::F9, m::Shift}, {34, K::F10, m::Shift},
  };
  for (const auto& [number, key, modifiers] : tildes) {
    const std::string csi = "[" + std::to_string(number);
    add(csi + "~", key, modifiers);
    for (int p = kFirstModifierParameter; p <= kLastModifierParameter; ++p) {
      add(csi + ";" + std::to_string(p) + "~", key, modifiers | (p - 1));
    }
    add(csi + "$", key, modifiers | m::Shift);
    add(csi + "^", key, modifiers | m::Ctrl);
    add(csi + "@", key, modifiers | m::Ctrl | m::Shift);
  }
  // The Linux console's F1-F5.
  for (int i = 0; i < 5; ++i)
    add(std::string("[[") + static_cast<char>('A' + i), static_cast<K>(static_cast<int>(K::F1) + i));
  // rxvt's arrows with Shift and with Ctrl.
  const std::pair<char, K> arrows[] = {{'a', K::Up}, {'b', K::Down}, {'c', K::Right}, {'d', K::Left}};
  for (const auto& [final, key] : arrows) {
    add(std::string("[") + final, key, m::Shift);
    add(std::string("O") + final, key, m::Ctrl);
  }
  add("[Z", K::BackTab);
  add("OM", K::KeypadEnter);
  return keys;
}

// The application keypad's keys other than Enter, as the characters printed on them.
constexpr std::string_view kKeypadFinals = "jklmnopqrstuvwxy";
constexpr std::string_view kKeypadCharacters = "*+,-./0123456789";

// UTF-8: the length of a character from its first byte; 0 for a byte that cannot start one.
std::size_t Utf8Length(unsigned char first) {
  if (first < 0x80) return 1;
  if (first >= 0xC2 && first <= 0xDF) return 2;
  if (first >= 0xE0 && first <= 0xEF) return 3;
  if (first >= 0xF0 && first <= 0xF4) return 4;
  return 0;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// How a sequence at the start of `s` (an Esc) stands by the ECMA-48 rule.
struct Extent {
  enum { NotASequence, Incomplete, Complete, Broken } state;
  std::size_t length = 0;  // Complete: all of it; Broken: up to the byte that cannot belong to it
};
Extent SequenceExtent(std::string_view s) {
  if (s.size() < 2) return {Extent::Incomplete};
  auto in = [](char c, int low, int high) {
    return static_cast<unsigned char>(c) >= low && static_cast<unsigned char>(c) <= high;
  };
  std::size_t i = 2;
  if (s[1] == '[') {
    // The Linux console's Esc [ [ and one letter: its second '[' would end the sequence.
    if (s.size() > 2 && s[2] == '[') {
      if (s.size() == 3) return {Extent::Incomplete};
      return in(s[3], 0x20, 0x7E) ? Extent{Extent::Complete, 4} : Extent{Extent::Broken, 3};
    }
    while (i < s.size() && in(s[i], 0x30, 0x3F)) ++i;
    while (i < s.size() && in(s[i], 0x20, 0x2F)) ++i;
    if (i == s.size()) return {Extent::Incomplete};
    return in(s[i], 0x40, 0x7E) ? Extent{Extent::Complete, i + 1} : Extent{Extent::Broken, i};
  }
  if (s[1] == 'O') {
    while (i < s.size() && in(s[i], 0x30, 0x3F)) ++i;  // an older modifier form: Esc O 5 P
    if (i == s.size()) return {Extent::Incomplete};
    return in(s[i], 0x20, 0x7E) ? Extent{Extent::Complete, i + 1} : Extent{Extent::Broken, i};
  }
  return {Extent::NotASequence};
}

std::string EscCode() { return std::string(1, static_cast<char>(key::Esc)); }

constexpr std::string_view kPasteStart = "\x1b[200~", kPasteEnd = "\x1b[201~";
// The older mouse report: Esc [ M, then the button, the column and the row, one byte each.
constexpr std::string_view kOldMouseReport = "\x1b[M";
constexpr std::size_t kOldMouseReportLength = kOldMouseReport.size() + 3;

}  // namespace

const std::vector<KeyCapability>& KeyCapabilities() {
  static const std::vector<KeyCapability> capabilities = {
      {"kcuu1", K::Up}, {"kcud1", K::Down}, {"kcub1", K::Left},   {"kcuf1", K::Right},      {"khome", K::Home},
      {"kend", K::End}, {"kpp", K::PgUp},   {"knp", K::PgDn},     {"kich1", K::Ins},        {"kdch1", K::Del},
      {"kf1", K::F1},   {"kf2", K::F2},     {"kf3", K::F3},       {"kf4", K::F4},           {"kf5", K::F5},
      {"kf6", K::F6},   {"kf7", K::F7},     {"kf8", K::F8},       {"kf9", K::F9},           {"kf10", K::F10},
      {"kf11", K::F11}, {"kf12", K::F12},   {"kcbt", K::BackTab}, {"kent", K::KeypadEnter},
  };
  return capabilities;
}

KeyDecoder::KeyDecoder(const std::vector<KeySequence>& terminalKeys, std::optional<EightBitSet> eightBit)
    : eightBit_(eightBit) {
  std::vector<KeySequence> keys;
  for (const KeySequence& k : terminalKeys) {
    if (k.bytes.size() >= 2 && k.bytes[0] == kEsc) keys.push_back(k);  // only sequences: no Backspace here
  }
  std::vector<KeySequence> builtIn = BuiltInKeys();
  keys.insert(keys.end(), builtIn.begin(), builtIn.end());
  // The first of a sequence counts: the terminal's own before the built-in ones.
  for (const KeySequence& k : keys) table_.emplace(k.bytes, Entry{PcKeyCodes(k.key, k.modifiers)});
  for (std::size_t i = 0; i < kKeypadFinals.size(); ++i) {
    table_.emplace(std::string{kEsc, 'O', kKeypadFinals[i]}, Entry{CharacterKeyCodes(kKeypadCharacters[i])});
  }
  // Esc before a key's sequence: the key with Alt.
  for (const KeySequence& k : keys) table_.emplace(kEsc + k.bytes, Entry{PcKeyCodes(k.key, k.modifiers | m::Alt)});
  for (std::size_t i = 0; i < kKeypadFinals.size(); ++i) {
    table_.emplace(std::string{kEsc, kEsc, 'O', kKeypadFinals[i]}, Entry{AltKeyCodes(kKeypadCharacters[i])});
  }
  for (const auto& [bytes, entry] : table_) longest_ = std::max(longest_, bytes.size());
  // SCO consoles send Esc [ M for F1.
  oldMouseReports_ = !table_.contains(kOldMouseReport);
}

void KeyDecoder::Feed(std::string_view bytes, long long nowMs) {
  if (bytes.empty()) return;
  pending_ += bytes;
  lastByteMs_ = nowMs;
}

int KeyDecoder::DelayLeftMs(long long nowMs) const {
  return static_cast<int>(std::clamp<long long>(lastByteMs_ + kEscapeDelayMs - nowMs, 0, kEscapeDelayMs));
}

std::size_t KeyDecoder::Match(const Entry*& entry, bool& longer) const {
  const auto next = table_.lower_bound(std::string_view(pending_));
  longer = next != table_.end() && next->first.size() > pending_.size() && next->first.starts_with(pending_);
  for (std::size_t length = std::min(longest_, pending_.size()); length >= 2; --length) {
    if (const auto found = table_.find(std::string_view(pending_).substr(0, length)); found != table_.end()) {
      entry = &found->second;
      return length;
    }
  }
  return 0;
}

bool KeyDecoder::Take(std::size_t length, const std::string& keyCodes, std::string& codes) {
  pending_.erase(0, std::min(length, pending_.size()));
  codes += keyCodes;
  return true;
}

bool KeyDecoder::Incomplete(bool delayOver) {
  if (!delayOver) return false;
  pending_.clear();
  return true;
}

bool KeyDecoder::TakeCharacter(bool delayOver, std::string& codes) {
  const auto first = static_cast<unsigned char>(pending_[0]);
  if (first >= 0x80 && eightBit_) {
    const char32_t ch = (*eightBit_)[first - 0x80];
    return Take(1, ch ? CharacterKeyCodes(ch) : std::string(), codes);
  }
  const std::size_t length = Utf8Length(first);
  if (length == 0) return Take(1, {}, codes);
  std::size_t have = 1;
  while (have < length && have < pending_.size() && IsContinuation(static_cast<unsigned char>(pending_[have]))) ++have;
  if (have < length) return have < pending_.size() ? Take(have, {}, codes) : Incomplete(delayOver);
  char32_t ch = length == 1 ? first : first & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) ch = (ch << 6) | (static_cast<unsigned char>(pending_[i]) & 0x3F);
  // Overlong forms and surrogates are no characters.
  const bool valid =
      (length < 3 || ch >= 0x800) && (length < 4 || ch >= 0x10000) && (ch < 0xD800 || ch > 0xDFFF) && ch <= 0x10FFFF;
  return Take(length, valid ? CharacterKeyCodes(ch) : std::string(), codes);
}

bool KeyDecoder::TakePasted(bool delayOver, std::string& codes) {
  if (pending_.starts_with(kPasteEnd)) {
    pasting_ = false;
    return Take(kPasteEnd.size(), {}, codes);
  }
  if (pending_[0] == kEsc) {
    if (kPasteEnd.starts_with(pending_) && !delayOver) return false;  // the end may still come on
    return Take(1, {}, codes);
  }
  std::string typed;
  if (!TakeCharacter(delayOver, typed)) return false;
  // A character of code page 437 is one code; control codes are one code below the blank.
  if (typed.size() == 1 && static_cast<unsigned char>(typed[0]) >= ' ') {
    codes += std::string{'\0', static_cast<char>(key::Pasted), typed[0]};
  }
  return true;
}

bool KeyDecoder::Next(long long nowMs, std::string& codes) {
  if (pending_.empty()) return false;
  const bool delayOver = nowMs - lastByteMs_ >= kEscapeDelayMs;
  if (pasting_) return TakePasted(delayOver, codes);
  if (static_cast<unsigned char>(pending_[0]) != kEsc) return TakeCharacter(delayOver, codes);

  if (pending_.starts_with(kPasteStart)) {
    pasting_ = true;
    return Take(kPasteStart.size(), {}, codes);
  }
  if (oldMouseReports_ && pending_.starts_with(kOldMouseReport)) {
    return pending_.size() < kOldMouseReportLength ? Incomplete(delayOver) : Take(kOldMouseReportLength, {}, codes);
  }
  const Entry* entry = nullptr;
  bool longer = false;
  const std::size_t matched = Match(entry, longer);
  if (longer && !delayOver) return false;
  if (matched > 0) return Take(matched, entry->codes, codes);
  if (pending_.size() == 1) return delayOver ? Take(1, EscCode(), codes) : false;

  const Extent extent = SequenceExtent(pending_);
  if (extent.state == Extent::Incomplete) return Incomplete(delayOver);
  if (extent.state != Extent::NotASequence) return Take(extent.length, {}, codes);  // unknown: dropped
  const auto second = static_cast<unsigned char>(pending_[1]);
  if (second == kEsc) {
    // Esc before an unknown sequence is dropped with it; before anything else it is the Esc key.
    const Extent inner = SequenceExtent(std::string_view(pending_).substr(1));
    if (inner.state == Extent::Incomplete) {
      if (!delayOver) return false;
      // Esc twice, or a cut-off sequence
      return pending_.size() == 2 ? Take(1, EscCode(), codes) : Incomplete(delayOver);
    }
    if (inner.state != Extent::NotASequence) return Take(1 + inner.length, {}, codes);
    return Take(1, EscCode(), codes);
  }
  if (second >= 0x80) {  // a character beyond ASCII with Alt: the PC has no code for it
    if (eightBit_) return Take(2, {}, codes);
    const std::size_t length = Utf8Length(second);
    if (length == 0) return Take(2, {}, codes);
    std::size_t have = 1;
    while (have < length && 1 + have < pending_.size() &&
           IsContinuation(static_cast<unsigned char>(pending_[1 + have])))
      ++have;
    if (have < length && 1 + have == pending_.size()) return Incomplete(delayOver);
    return Take(1 + have, {}, codes);
  }
  if (second >= 0x20 || second == 8 || second == '\r' || second == '\t') return Take(2, AltKeyCodes(second), codes);
  return Take(1, EscCode(), codes);  // Esc, then a control key of its own
}

}  // namespace morvane
