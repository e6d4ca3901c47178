/*
 * Tests the spell checker, the notes editor's live spelling marks, its stored HTML and link
 * lookup, and the step-by-step spelling dialog. init() runs before every test. It deletes the
 * personal word list in the shared temporary directory and builds a new SpellChecker from the
 * system en_US Hunspell files, so words added in one test never reach the next. The same checker
 * goes by pointer to each RichNotesEdit and by reference to SpellCheckDialog, so words the dialog
 * adds or ignores change what the checker accepts. Tests that show messages create a
 * ScriptedPrompter and compare the texts it collected.
 */
#include "gui/common/SpellCheckDialog.h"
#include "gui/common/SpellChecker.h"
#include "gui/editing/NotesHighlighter.h"
#include "gui/editing/RichNotesEdit.h"

#include "core/common/Prompter.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

using namespace dv;

namespace {

// These are the en_US Hunspell affix and word files installed on the system. init() fails each
// test when the checker built from them reports that it is not available.
const QString kAff = QStringLiteral("/usr/share/hunspell/en_US.aff");
const QString kDic = QStringLiteral("/usr/share/hunspell/en_US.dic");

// The text the spelling underline covers in the first block of a document.
QStringList underlined(QTextDocument *doc)
{
    QStringList result;
    const QTextBlock block = doc->firstBlock();
    // layout()->formats() holds only the overlay ranges a highlighter sets, not the document's own
    // character formats, so bold text never counts here. Only the first block is read, so any
    // later lines are ignored.
    for (const QTextLayout::FormatRange &r : block.layout()->formats())
        if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
            result << block.text().mid(r.start, r.length);
    return result;
}

} // namespace

class TestNotesSpelling : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_personal = m_dir.filePath(QStringLiteral("words.dic"));
        // Removing the list before the checker is built gives each test an empty personal list.
        // The directory itself lives as long as the test object.
        QFile::remove(m_personal);
        m_checker = std::make_unique<SpellChecker>(kAff, kDic, m_personal);
        QVERIFY(m_checker->isAvailable());
    }

    void checkerWords()
    {
        QVERIFY(m_checker->isCorrect("hello"));
        QVERIFY(m_checker->isCorrect("don't"));
        QVERIFY(!m_checker->isCorrect("teh"));
        QVERIFY(m_checker->suggestions("teh").contains("the"));
    }

    // addWord must write the word to the list file, because a second checker reading the same file
    // accepts it. ignoreAll stays in memory, so a third checker rejects that word again.
    void personalListPersists()
    {
        QVERIFY(!m_checker->isCorrect("Dayvault"));
        QVERIFY(m_checker->addWord("Dayvault"));
        QVERIFY(m_checker->isCorrect("Dayvault"));
        SpellChecker again(kAff, kDic, m_personal);
        QVERIFY(again.isCorrect("Dayvault"));
        // Ignored words last for the run only.
        m_checker->ignoreAll("Zorblax");
        QVERIFY(m_checker->isCorrect("Zorblax"));
        SpellChecker third(kAff, kDic, m_personal);
        QVERIFY(!third.isCorrect("Zorblax"));
    }

    void misspeltWordsUnderlinedAsTyped()
    {
        RichNotesEdit edit(nullptr, m_checker.get());
        // Typing key by key lets the highlighter rerun on each change. The misspelt host inside
        // the web address is not marked, so addresses are skipped and only the one word is
        // underlined.
        QTest::keyClicks(&edit, "This is teh note for www.exmaple.com");
        QCOMPARE(underlined(edit.document()), QStringList{"teh"});
        edit.highlighter()->setSpellCheckEnabled(false);
        QVERIFY(underlined(edit.document()).isEmpty());
    }

    void storedFormKeepsTextAndStyle()
    {
        RichNotesEdit edit(nullptr, m_checker.get());
        QCOMPARE(edit.notesHtml(), QString());
        edit.setNotesHtml("first line\nsecond line");
        QCOMPARE(edit.toPlainText(), QString("first line\nsecond line"));
        edit.selectAll();
        edit.toggleBold();
        const QString html = edit.notesHtml();
        QVERIFY(Qt::mightBeRichText(html));
        RichNotesEdit other(nullptr, m_checker.get());
        other.setNotesHtml(html);
        QCOMPARE(other.toPlainText(), QString("first line\nsecond line"));
        QTextCursor c(other.document());
        // Position 2 falls inside the first word, so this shows that the bold weight survived the
        // trip through HTML.
        c.setPosition(2);
        QVERIFY(c.charFormat().fontWeight() > QFont::Normal);
        // Stored HTML comes with the spelling marks left out.
        QVERIFY(!html.contains("wave", Qt::CaseInsensitive));
    }

    void linksFound()
    {
        RichNotesEdit edit(nullptr, m_checker.get());
        edit.setNotesHtml("call www.brennick.com today");
        QCOMPARE(edit.linkAt(8), QString("http://www.brennick.com"));
        QCOMPARE(edit.linkAt(1), QString());
    }

    void dialogSteps()
    {
        ScriptedPrompter prompter;
        RichNotesEdit edit(nullptr, m_checker.get());
        edit.setNotesHtml("Teh cat sat on teh mat with Zorblax and Zorblax and Qwertyx.");
        SpellCheckDialog dialog(&edit, *m_checker);
        // The search runs in text order, so the capitalised first word is found before its
        // lower-case repeat.
        QVERIFY(dialog.findNext());
        QCOMPARE(dialog.currentWord(), QString("Teh"));
        auto *change = dialog.findChild<QLineEdit *>("edChange");
        QVERIFY(change);
        change->setText("The");
        // changeWord replaces only the current occurrence with the text of the edChange box. It
        // then moves to the next mistake, which is the second occurrence of the same word.
        dialog.changeWord();
        QCOMPARE(dialog.currentWord(), QString("teh"));
        // ignoreWord skips just this occurrence. ignoreWordEverywhere then skips both occurrences
        // of the next word, so the search lands straight on the last one.
        dialog.ignoreWord();
        QCOMPARE(dialog.currentWord(), QString("Zorblax"));
        dialog.ignoreWordEverywhere();
        QCOMPARE(dialog.currentWord(), QString("Qwertyx"));
        dialog.addWordToDictionary();
        // Adding the last word leaves nothing to find, so the current word is empty and the dialog
        // ends accepted. Only the first change reached the text, and only the added word was
        // written to the list.
        QCOMPARE(dialog.currentWord(), QString());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(edit.toPlainText(), QString("The cat sat on teh mat with Zorblax and Zorblax and Qwertyx."));
        QFile file(m_personal);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().trimmed(), QByteArray("Qwertyx"));
    }

    void dialogOnCleanNotesSaysComplete()
    {
        ScriptedPrompter prompter;
        RichNotesEdit edit(nullptr, m_checker.get());
        edit.setNotesHtml("All words here are fine.");
        SpellCheckDialog::run(&edit, *m_checker);
        QCOMPARE(prompter.texts(), QStringList{"The spelling check is complete."});
    }

    // The word list cannot be written: the user is told (the word still
    // counts for this run), and the log has it; never a silent loss.
    void unwritableWordListIsTold()
    {
        // A plain file takes the name that the list's folder would need, so the list file cannot
        // be created beneath it.
        QFile blocker(m_dir.filePath(QStringLiteral("notafolder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SpellChecker checker(kAff, kDic, m_dir.filePath(QStringLiteral("notafolder/words.dic")));
        QVERIFY(!checker.addWord("Dayvault"));
        QVERIFY(checker.lastError().contains("notafolder/words.dic"));
        QVERIFY(checker.isCorrect("Dayvault"));

        RichNotesEdit edit(nullptr, &checker);
        edit.setPlainText("Qwertyx");
        SpellCheckDialog dialog(&edit, checker);
        QVERIFY(dialog.findNext());
        ScriptedPrompter prompter;
        // ignoreMessage also fails the test if the matching warning is never logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("word list .*cannot be written"));
        dialog.addWordToDictionary();
        const QStringList errors = prompter.texts(Prompter::Kind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].startsWith("Your word list ") && errors[0].contains("cannot be written"),
                 qPrintable(errors[0]));
        QVERIFY(checker.isCorrect("Qwertyx"));
    }

private:
    QTemporaryDir m_dir;
    QString m_personal;
    std::unique_ptr<SpellChecker> m_checker;
};

QTEST_MAIN(TestNotesSpelling)
#include "tst_notesspelling.moc"
