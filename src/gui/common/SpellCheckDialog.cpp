#include "gui/common/SpellCheckDialog.h"
#include "gui/common/DialogButton.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Prompter.h"
#include "core/editing/TextSpans.h"
#include "gui/common/SpellChecker.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

namespace dv {

SpellCheckDialog::SpellCheckDialog(QTextEdit *edit, SpellChecker &checker, QWidget *parent)
    : QDialog(parent), m_edit(edit), m_checker(checker)
{
    setObjectName(QStringLiteral("frmSpell"));
    HelpWindow::installHelpKey(this, QStringLiteral("Spell_Check"));
    setWindowTitle(QStringLiteral("Spelling"));

    m_context = new QLabel(this);
    m_context->setObjectName(QStringLiteral("lblWord"));
    m_context->setTextFormat(Qt::RichText);
    m_context->setFrameShape(QFrame::StyledPanel);
    m_context->setMinimumWidth(260);
    m_change = new QLineEdit(this);
    m_change->setObjectName(QStringLiteral("edChange"));
    m_suggestions = new QListWidget(this);
    m_suggestions->setObjectName(QStringLiteral("lstSuggest"));

    m_changeButton = dialogButton(this, "btChange", QStringLiteral("&Change"));
    m_changeButton->setDefault(true);
    auto *ignore = dialogButton(this, "btIgnore", QStringLiteral("&Ignore"));
    auto *ignoreAll = dialogButton(this, "btIgnoreAll", QStringLiteral("I&gnore All"));
    auto *add = dialogButton(this, "btAdd", QStringLiteral("&Add"));
    auto *close = dialogButton(this, "btClose", QStringLiteral("Close"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Not in dictionary:"), this), 0, 0);
    grid->addWidget(m_context, 1, 0);
    auto *changeLabel = new QLabel(QStringLiteral("C&hange to:"), this);
    changeLabel->setBuddy(m_change);
    auto *suggestLabel = new QLabel(QStringLiteral("&Suggestions:"), this);
    suggestLabel->setBuddy(m_suggestions);
    grid->addWidget(changeLabel, 2, 0);
    grid->addWidget(m_change, 3, 0);
    grid->addWidget(suggestLabel, 4, 0);
    grid->addWidget(m_suggestions, 5, 0, 2, 1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {m_changeButton, ignore, ignoreAll, add})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    grid->addLayout(buttons, 1, 1, 6, 1);

    connect(m_suggestions, &QListWidget::currentTextChanged, m_change, &QLineEdit::setText);
    connect(m_suggestions, &QListWidget::itemDoubleClicked, this, &SpellCheckDialog::changeWord);
    connect(m_changeButton, &QPushButton::clicked, this, &SpellCheckDialog::changeWord);
    connect(ignore, &QPushButton::clicked, this, &SpellCheckDialog::ignoreWord);
    connect(ignoreAll, &QPushButton::clicked, this, &SpellCheckDialog::ignoreWordEverywhere);
    connect(add, &QPushButton::clicked, this, &SpellCheckDialog::addWordToDictionary);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void SpellCheckDialog::run(QTextEdit *edit, SpellChecker &checker, QWidget *parent,
                           const std::function<void()> &wordListsChanged)
{
    SpellCheckDialog dialog(edit, checker, parent);
    if (wordListsChanged)
        connect(&dialog, &SpellCheckDialog::wordListsChanged, &dialog, wordListsChanged);
    if (!dialog.findNext()) {
        showInfo(QStringLiteral("The spelling check is complete."));
        return;
    }
    if (dialog.exec() == QDialog::Accepted)
        showInfo(QStringLiteral("The spelling check is complete."));
}

QString SpellCheckDialog::currentWord() const { return m_word.selectedText(); }

bool SpellCheckDialog::findNext()
{
    QTextDocument *doc = m_edit->document();
    for (QTextBlock block = doc->findBlock(m_from); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (const TextSpans::Span &s : TextSpans::words(text)) {
            if (block.position() + s.start < m_from)
                continue;
            if (m_checker.isCorrect(text.mid(s.start, s.length)))
                continue;
            m_word = QTextCursor(doc);
            m_word.setPosition(block.position() + s.start);
            m_word.setPosition(block.position() + s.end(), QTextCursor::KeepAnchor);
            showWord();
            return true;
        }
    }
    m_word = QTextCursor();
    accept();
    return false;
}

void SpellCheckDialog::showWord()
{
    m_edit->setTextCursor(m_word);
    m_edit->ensureCursorVisible();
    const QString word = currentWord();
    const QString line = m_word.block().text();
    const int start = m_word.selectionStart() - m_word.block().position();
    const int from = qMax(0, start - 30);
    const QString before = line.mid(from, start - from).toHtmlEscaped();
    const QString after = line.mid(start + int(word.size()), 30).toHtmlEscaped();
    m_context->setText(before + QStringLiteral("<b><font color=\"red\">") + word.toHtmlEscaped() +
                       QStringLiteral("</font></b>") + after);
    m_suggestions->clear();
    const QStringList suggestions = m_checker.suggestions(word);
    m_suggestions->addItems(suggestions);
    if (!suggestions.isEmpty())
        m_suggestions->setCurrentRow(0);
    else
        m_change->setText(word);
}

void SpellCheckDialog::changeWord()
{
    const QString replacement = m_change->text();
    m_word.insertText(replacement);
    m_from = m_word.position();
    findNext();
}

void SpellCheckDialog::ignoreWord()
{
    m_from = m_word.selectionEnd();
    findNext();
}

void SpellCheckDialog::ignoreWordEverywhere()
{
    m_checker.ignoreAll(currentWord());
    m_from = m_word.selectionEnd();
    Q_EMIT wordListsChanged();
    findNext();
}

void SpellCheckDialog::addWordToDictionary()
{
    m_checker.addWordTellingFailure(currentWord());
    m_from = m_word.selectionEnd();
    Q_EMIT wordListsChanged();
    findNext();
}

} // namespace dv
