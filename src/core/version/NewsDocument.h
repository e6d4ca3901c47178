#pragma once

#include <QByteArray>
#include <QTextDocument>

namespace dv {

// The maker's news, shown as formatted text. What the server sends is
// outside input: the document is built from memory and never loads anything
// it names - no remote address, no local file, no resource of the program -
// so an image or style sheet in the news stays a blank.
class NewsDocument : public QTextDocument {
    Q_OBJECT
public:
    using QTextDocument::QTextDocument;

    // Rich text as the maker writes it ("{\rtf..."), else HTML when it looks
    // like HTML, else plain text.
    void setNews(const QByteArray &bytes);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

// Reads a rich-text (RTF) document into doc: paragraphs and line breaks,
// bold, italic, underline, font sizes, alignment, tabs, Windows-1252 and
// Unicode characters; tables, pictures, fonts and colours are left out.
void readRtf(const QByteArray &rtf, QTextDocument *doc);

} // namespace dv
