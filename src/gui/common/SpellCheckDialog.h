#pragma once

#include <QDialog>
#include <QTextCursor>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace dv {

class SpellChecker;

// "Spelling": steps through the misspelt words of a notes box from the
// start, selecting each in the box, with suggestions and Change, Ignore,
// Ignore All and Add (to the personal word list).
class SpellCheckDialog : public QDialog {
    Q_OBJECT
public:
    SpellCheckDialog(QTextEdit *edit, SpellChecker &checker, QWidget *parent = nullptr);

    // Checks the whole box; tells the user when the check is complete.
    // wordListsChanged is called after Ignore All or Add, so the box can
    // repaint its spelling marks.
    static void run(QTextEdit *edit, SpellChecker &checker, QWidget *parent = nullptr,
                    const std::function<void()> &wordListsChanged = {});

    // The word being asked about; empty when none is left.
    QString currentWord() const;
    // Moves to the next misspelt word; false (and the dialog accepted) when
    // there is none.
    bool findNext();

    void changeWord();
    void ignoreWord();
    void ignoreWordEverywhere();
    void addWordToDictionary();

Q_SIGNALS:
    // Ignore All or Add changed what counts as misspelt.
    void wordListsChanged();

private:
    void showWord();

    QTextEdit *m_edit;
    SpellChecker &m_checker;
    QTextCursor m_word;
    int m_from = 0;
    QLabel *m_context;
    QLineEdit *m_change;
    QListWidget *m_suggestions;
    QPushButton *m_changeButton;
};

} // namespace dv
