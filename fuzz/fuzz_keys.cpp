// Any bytes from a terminal, in pieces that come at any times, through the key decoder (built-in
// table and xterm's terminfo keys): it neither crashes nor hangs, holds nothing once the escape
// delay is over, and gives whole keys only (an extended key's 0 always with its scan code).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/key_decoder.h"

using namespace morvane;

namespace {

// One decoder for all inputs (its table takes longer to make than most inputs to decode): each
// input leaves it holding nothing, as a new one.
KeyDecoder& Decoder() {
  static KeyDecoder decoder = [] {
    std::vector<KeySequence> keys;
    TerminfoKeySequences("xterm-256color", keys);
    return KeyDecoder(keys);
  }();
  return decoder;
}

// Takes every key there is; never more rounds than bytes held (each round takes at least one).
void Drain(KeyDecoder& decoder, long long now, std::size_t held, std::string& codes) {
  std::size_t rounds = 0;
  while (decoder.Next(now, codes)) {
    if (++rounds > held + 1) std::abort();
  }
}

}  // namespace

// Input: pieces of a length byte (low 6 bits) and a pause byte (0..255 ms before the piece).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KeyDecoder& decoder = Decoder();
  std::string codes;
  long long now = 0;
  std::size_t held = 0;
  for (std::size_t at = 0; at + 2 <= size;) {
    const std::size_t length = std::min<std::size_t>(data[at] & 0x3F, size - at - 2);
    now += data[at + 1];
    decoder.Feed(std::string(reinterpret_cast<const char*>(data + at + 2), length), now);
    held += length;
    at += 2 + length;
    Drain(decoder, now, held, codes);
  }
  Drain(decoder, now + kEscapeDelayMs, held, codes);
  if (decoder.Holding()) std::abort();
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == '\0' && ++i == codes.size()) std::abort();  // a 0 without its scan code
  }
  return 0;
}
