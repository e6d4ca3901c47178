#pragma once

#include <QChar>
#include <QString>

namespace dv {

// Minutes as the grids show them: "0 min", "45 min", "1 hr " (with its
// trailing space), "1 hr 30 min", "2 hrs 30 min"; empty for negative minutes.
QString durationText(int minutes);

// Reads text in the form durationText writes ("1 hr 30 min", "2 hrs",
// "90 min"); anything it does not recognise counts as 0.
int parseDurationText(const QString &text);

// Whether needle occurs in haystack: as a substring, or with wholeWord as one
// of the words the delimiters cut haystack into. Without caseSensitive only
// the letters a to z are folded. An empty needle never matches.
bool textMatches(const QString &haystack, bool wholeWord, bool caseSensitive, const QString &needle);

// The characters that end a word for textMatches.
bool isWordDelimiter(QChar c);

// Piece n (from 1) of text cut at every separator; empty when there are
// fewer pieces. "ABC;DEF;" with n = 2 gives "DEF", n = 3 an empty piece.
QString nthField(const QString &text, int n, QChar separator);

int countChar(const QString &text, QChar c);

// True when text is empty or holds only backspaces, line feeds, carriage
// returns and spaces.
bool isBlank(const QString &text);

// A decimal integer, or 0 for anything else (including "-").
int safeStrToInt(const QString &text);

} // namespace dv
