/*
 * Checks error messages and number formatting against fixed tables. Messages come back in code
 * page 437, one byte per character, so expected UTF-8 text is converted before comparing and
 * lengths are counted in bytes.
 */
#include "screenkit/error_text.h"

#include <gtest/gtest.h>

#include "core/cp437.h"

namespace morvane {
namespace {

TEST(ErrorText, KnownAndUnknownCodes) {
  // Besides known codes this tries gaps such as 7 and 153, the neighbour of the known -14, and
  // both ends of int16_t.
  struct Case {
    std::int16_t code;
    const char* text;  // UTF-8
  } cases[] = {
      {0, "Keine Fehler aufgetreten."},
      {2, "DOS-Fehler 2: Datei nicht gefunden."},
      {-14, "Grafik-Fehler -14: Kennziffer für Zeichensatz nicht definiert."},
      {-1, "Grafik-Fehler -1: KRM-Treiber nicht geladen."},
      {159, "Laufzeitfehler 159: Kein Pappier im Drucker."},
      {213, "Laufzeitfehler 213: Collection-Index liegt außerhalb des zulässigen Bereichs."},
      {214, "Laufzeitfehler 214: Collection-Überlauf."},
      {7, "Unbekannter Fehler 7."},
      {300, "Unbekannter Fehler 300."},
      {-15, "Unbekannter Fehler -15."},
      {153, "Unbekannter Fehler 153."},
      {32767, "Unbekannter Fehler 32767."},
      {-32768, "Unbekannter Fehler -32768."},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorText(c.code), Cp437(c.text)) << c.code;
}

TEST(ErrorText, LengthsCountInCodePage437) {
  EXPECT_EQ(ErrorText(2).size(), 35u);
  EXPECT_EQ(ErrorText(6).size(), 54u);
  EXPECT_EQ(ErrorText(211).size(), 83u);                            // the longest
  // The 45 characters before it are plain ASCII; in UTF-8 this index would hold 0xC3 instead.
  EXPECT_EQ(static_cast<unsigned char>(ErrorText(213)[45]), 0xE1);  // ß
}

TEST(FormatNumber, WidthAndDecimals) {
  // Width is a minimum, so 250 in width 2 stays whole. A minus sign goes when the value rounds to
  // zero: -0.001 gives 0.00, but -0.005001 gives -0.01.
  struct Case {
    double value;
    int width, decimals;
    const char* text;
  } cases[] = {
      {7, 5, 0, "    7"},     {12.34, 5, 2, "12.34"}, {3, 2, 0, " 3"},
      {250, 2, 0, "250"},     {5, 0, 2, "5.00"},      {32, 0, 0, "32"},
      {-20, 0, 0, "-20"},     {0, 0, 0, "0"},         {0.07, 5, 2, " 0.07"},
      {1234, 0, 0, "1234"},   {-3, 4, 0, "  -3"},     {59.99, 5, 2, "59.99"},
      {-0.001, 0, 2, "0.00"}, {-0.4, 3, 0, "  0"},    {-0.005001, 0, 2, "-0.01"},
      {-0.0, 0, 1, "0.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value, c.width, c.decimals), c.text) << c.value;
}

}  // namespace
}  // namespace morvane
