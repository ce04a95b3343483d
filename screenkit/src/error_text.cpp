/*
 * Looks up the German message for an error number in a constant table and formats numbers as plain
 * text. ErrorText searches the table and converts the entry it finds from UTF-8 to code page 437;
 * for a number without an entry it builds a general sentence, using FormatNumber for the digits.
 * Nothing is stored between calls.
 */
#include "screenkit/error_text.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "core/cp437.h"

namespace morvane {
namespace {

// The text stays in UTF-8 here and is converted only when ErrorText returns it, so new entries are
// written as ordinary source text.
struct ErrorEntry {
  std::int16_t code;
  std::string_view text;  // UTF-8 source text
};

// Sorted by code.
constexpr ErrorEntry kErrorTexts[] = {
    {-14, "Grafik-Fehler -14: Kennziffer für Zeichensatz nicht definiert."},
    {-13, "Grafik-Fehler -13: Zeichensatz-Datei ungültig."},
    {-12, "Grafik-Fehler -12: Fehler bei Daten-Ein-/Ausgabe."},
    {-11, "Grafik-Fehler -11: Nicht näher klassifizierbarer Fehler."},
    {-10, "Grafik-Fehler -10: Grafikmodus wird vom Treiber nicht unterstützt."},
    {-9, "Grafik-Fehler -9: Nicht genug Speicher für Zeichensatz."},
    {-8, "Grafik-Fehler -8: Zeichensatz-Datei nicht gefunden."},
    {-7, "Grafik-Fehler -7: Nicht genug Speicher für Fülloperation."},
    {-6, "Grafik-Fehler -6: Nicht genug Speicher für Zeichenoperation."},
    {-5, "Grafik-Fehler -5: Nicht genug Speicher um Treiber zu laden."},
    {-4, "Grafik-Fehler -4: Grafiktreiber defekt."},
    {-3, "Grafik-Fehler -3: Grafiktreiber(-datei) nicht gefunden."},
    {-2, "Grafik-Fehler -2: Grafikkarte nicht erkannt."},
    {-1, "Grafik-Fehler -1: KRM-Treiber nicht geladen."},
    {0, "Keine Fehler aufgetreten."},
    {1, "Laufzeitfehler 1: Ungültige Funktion."},
    {2, "DOS-Fehler 2: Datei nicht gefunden."},
    {3, "DOS-Fehler 3: Pfad nicht gefunden."},
    {4, "Laufzeitfehler 4: Zu viele Geöffnete Dateien."},
    {5, "DOS-Fehler 5: Dateizugriff verweigert."},
    {6, "DOS-Fehler 6: Datei-Handle nicht definiert / ungültig."},
    {8, "DOS-Fehler 8: Nicht genügend Speicher."},
    {10, "DOS-Fehler 10: Ungültige Environment-Variablen."},
    {11, "DOS-Fehler 11: Ungültiges Befehlsformat."},
    {12, "Laufzeitfehler 12: Ungültiger Dateizugriffsmodus."},
    {15, "Laufzeitfehler 15: Laufwerksnummer unzulässig."},
    {16, "Laufzeitfehler 16: Aktuelles Verzeichnis kann nicht gelöscht werden."},
    {17, "Laufzeitfehler 17: Rename kann nicht kopieren."},
    {18, "DOS-Fehler 18: Keine weiteren Dateieinträge."},
    {100, "Laufzeitfehler 100: Fehler beim Lesen von Diskette."},
    {101, "Laufzeitfehler 101: Fehler beim Schreiben auf Diskette."},
    {102, "Laufzeitfehler 102: Dateivariable ist keiner Datei zugeordnet."},
    {103, "Laufzeitfehler 103: Datei ist nicht geöffnet."},
    {104, "Laufzeitfehler 104: Datei ist nicht zum Lesen geöffnet."},
    {105, "Laufzeitfehler 105: Datei ist nicht zum Schreiben geöffnet."},
    {106, "Laufzeitfehler 106: Ungültiges Zahlenformat."},
    {150, "Laufzeitfehler 150: Diskette ist schreibgeschützt."},
    {151, "Laufzeitfehler 151: Interner Fehler von DOS-Gerätetreiber gemeldet."},
    {152, "Laufzeitfehler 152: Laufwerk ist nicht bereit."},
    {154, "Laufzeitfehler 154: Prüfsummenfehler beim Lesen von Diskette."},
    {156, "Laufzeitfehler 156: Positionierungsfehler."},
    {157, "Laufzeitfehler 157: Unbekanntes Diskettenformat."},
    {158, "Laufzeitfehler 158: Sektor wurde nicht gefunden."},
    {159, "Laufzeitfehler 159: Kein Pappier im Drucker."},
    {160, "Laufzeitfehler 160: Schreibfehler beim Zugriff auf ein Peripheriegerät."},
    {161, "Laufzeitfehler 161: Lesefehler beim Zugriff auf ein Peripheriegerät."},
    {162, "Laufzeitfehler 162: Hardwarefehler."},
    {200, "Laufzeitfehler 200: Division durch Null."},
    {201, "Laufzeitfehler 201: Bereichsüberschritung."},
    {202, "Laufzeitfehler 202: Stack-Überlauf."},
    {203, "Laufzeitfehler 203: Heap-Überlauf."},
    {204, "Laufzeitfehler 204: Ungültige Zeiger-Operation."},
    {205, "Laufzeitfehler 205: Gleitkomma-Überlauf."},
    {206, "Laufzeitfehler 206: Gleitkomma-Unterlauf."},
    {207, "Laufzeitfehler 207: Gleitkomma-Fehler."},
    {208, "Laufzeitfehler 208: Overlay-Verwaltung nicht installiert."},
    {209, "Laufzeitfehler 209: Lesefehler bei der Overlay-Datei."},
    {210, "Laufzeitfehler 210: Objekt nicht initialisiert."},
    {211, "Laufzeitfehler 211: Es wurde versucht eine abstrakte virtuelle Methode auszuführen."},
    {212, "Laufzeitfehler 212: Stream Registrations-Fehler."},
    {213, "Laufzeitfehler 213: Collection-Index liegt außerhalb des zulässigen Bereichs."},
    {214, "Laufzeitfehler 214: Collection-Überlauf."},
};

}  // namespace

// Finds the first entry whose code is not below the wanted one by binary search, so an entry
// placed out of order could be missed. The numbers have gaps: for 7 the search stops at the entry
// for 8, the codes differ, and the result is "Unbekannter Fehler 7."
std::string ErrorText(std::int16_t code) {
  auto entry = std::lower_bound(std::begin(kErrorTexts), std::end(kErrorTexts), code,
                                [](const ErrorEntry& e, std::int16_t c) { return e.code < c; });
  // The test against the end must come first: for a code above 214 the search returns the end,
  // which must not be dereferenced.
  if (entry != std::end(kErrorTexts) && entry->code == code) return Cp437(entry->text);
  // Width 0 and no decimals give the bare number, with its minus sign if it has one. The sentence
  // is plain ASCII, which code page 437 shares, so it needs no conversion.
  return "Unbekannter Fehler " + FormatNumber(code, 0, 0) + ".";
}

// Rounds first and looks at the sign afterwards, on the finished text: -0.04 with one decimal
// becomes "-0.0" and then "0.0", while -0.06 becomes "-0.1" and keeps its sign. Padding comes
// last, so the blank that replaces a dropped sign is counted correctly.
std::string FormatNumber(double value, int width, int decimals) {
  // The largest double has 309 digits before the point, so this leaves room for a sign, the point
  // and 88 decimals; snprintf cuts off anything longer.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text = buffer;
  // A value that rounds to zero is written without a sign.
  if (text.starts_with('-') && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
  // The size is compared as an int so that a negative width adds no blanks instead of turning into
  // a huge unsigned number. A text longer than the width is kept whole: 3.14159 with width 6 and
  // two decimals gives two blanks and "3.14", with width 2 just "3.14".
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

}  // namespace morvane
