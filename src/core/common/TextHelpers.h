#pragma once

#include <QChar>
#include <QString>

namespace dv {

// Minutes as the grids show them: "0 min", "45 min", "1 hr " (with its
// trailing space), "1 hr 30 min", "2 hrs 30 min"; empty for negative minutes.
QString DurationText(int minutes);

// Reads text in the form DurationText writes ("1 hr 30 min", "2 hrs",
// "90 min"); anything it does not recognise counts as 0.
int ParseDurationText(const QString &text);

// Whether needle occurs in haystack: as a substring, or with wholeWord as one
// of the words the delimiters cut haystack into. Without caseSensitive only
// the letters a to z are folded. An empty needle never matches.
bool TextMatches(const QString &haystack, bool wholeWord, bool caseSensitive, const QString &needle);

// The characters that end a word for TextMatches.
bool IsWordDelimiter(QChar c);

// Piece n (from 1) of text cut at every separator; empty when there are
// fewer pieces. "ABC;DEF;" with n = 2 gives "DEF", n = 3 an empty piece.
QString NthField(const QString &text, int n, QChar separator);

int CountChar(const QString &text, QChar c);

// True when text is empty or holds only backspaces, line feeds, carriage
// returns and spaces.
bool IsBlank(const QString &text);

// A decimal integer, or 0 for anything else (including "-").
int SafeStrToInt(const QString &text);

} // namespace dv
