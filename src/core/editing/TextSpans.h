#pragma once

#include <QList>
#include <QString>

namespace dv {

// Parts of a line of notes that the notes box treats specially: web and
// mail addresses, shown as links, and the words the spell checker looks at.
namespace TextSpans {

struct Span {
    int start = 0;
    int length = 0;
    int end() const { return start + length; }
    bool operator==(const Span &) const = default;
};

// "http://...", "https://...", "ftp://...", "www.example.com", "mailto:..."
// and plain mail addresses, without trailing punctuation.
QList<Span> links(const QString &line);
// The address to open for a link's text: "www." gets "http://", a plain
// mail address "mailto:".
QString linkTarget(const QString &linkText);

// The words to spell-check: letters with inner apostrophes, outside links,
// leaving out words that contain digits or underscores.
QList<Span> words(const QString &line);

} // namespace TextSpans
} // namespace dv
