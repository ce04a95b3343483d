#include <gtest/gtest.h>

#include <vector>

#include "platform/console.h"
#include "testing/headless.h"

namespace morvane {
namespace {

// An extended key is one event with its scan code; every other code is one event of its own, also
// a code that equals a scan code.
TEST(ReadKeyEvent, OneEventForEachKeyOrdinaryOrExtended) {
  Headless h;
  h.Keys("H").Up().Enter().F(2).Key(key::Esc);
  std::vector<KeyEvent> events;
  for (int i = 0; i < 5; ++i) events.push_back(ReadKeyEvent());
  ASSERT_EQ(events.size(), 5u);
  EXPECT_TRUE(events[0].IsPlain('H'));
  EXPECT_FALSE(events[0].IsExtended(key::Up));  // 'H' is 72, the scan code of Up
  EXPECT_TRUE(events[1].IsExtended(key::Up));
  EXPECT_FALSE(events[1].IsPlain(key::Up));
  EXPECT_TRUE(events[2].IsPlain(key::Enter));
  EXPECT_TRUE(events[3].IsExtended(key::F2));
  EXPECT_TRUE(events[4].IsPlain(key::Esc));
  EXPECT_TRUE(h.Exhausted());
}

// A pasted character is an event of its own that no key matches; ReadKey passes over it.
TEST(ReadKeyEvent, PastedCharactersAreNoKeys) {
  Headless h;
  h.Paste("a\r").Key('b').Paste("j").Key('n');
  const KeyEvent a = ReadKeyEvent();
  EXPECT_TRUE(a.IsPasted());
  EXPECT_EQ(a.pasted, 'a');
  EXPECT_FALSE(a.IsPlain('a'));
  const KeyEvent enter = ReadKeyEvent();
  EXPECT_TRUE(enter.IsPasted());
  EXPECT_FALSE(enter.IsPlain(key::Enter));
  EXPECT_TRUE(ReadKeyEvent().IsPlain('b'));
  EXPECT_EQ(ReadKey(), 'n');
  EXPECT_TRUE(h.Exhausted());
}

// On the screens without text, "±" and "²" (code page 437 F1 and FD hex) are F1 and F2.
TEST(ReadKeyEvent, CommandKeysTakePlusMinusAndSuperscriptTwoAsF1AndF2) {
  Headless h;
  h.Key(0xF1).Key(0xFD).Key(0xF1).F(1).Key(0xFC);
  EXPECT_TRUE(ReadCommandKeyEvent().IsExtended(key::F1));
  EXPECT_TRUE(ReadCommandKeyEvent().IsExtended(key::F2));
  EXPECT_TRUE(ReadKeyEvent().IsPlain(0xF1));
  EXPECT_TRUE(ReadCommandKeyEvent().IsExtended(key::F1));
  EXPECT_TRUE(ReadCommandKeyEvent().IsPlain(0xFC));
}

}  // namespace
}  // namespace morvane
