#pragma once

#include <QString>
#include <QStringList>
#include <deque>

namespace dv {

// How core code tells or asks the user something. The GUI installs a
// QMessageBox-based implementation at start; tests install a ScriptedPrompter.
// Core code never shows a window itself.
class Prompter {
public:
    enum class Kind { Error, Warning, Info, Question };
    enum class Answer { Yes, No, Cancel };

    virtual ~Prompter() = default;

    // Exclamation sound, then an error box with OK. withSound=false for the
    // login's own errors, which stay silent.
    virtual void showError(const QString &text, bool withSound = true) = 0;
    // Critical-stop sound, then a warning box with OK. withSound=false for the
    // few warnings that must stay silent (the duplicate-category message).
    virtual void showWarning(const QString &text, bool withSound = true) = 0;
    // Information box with OK, no sound.
    virtual void showInfo(const QString &text) = 0;
    // Confirmation with Yes and No; true for Yes. The style is the box's
    // icon and caption: Question (the default), Info or Error.
    virtual bool askYesNo(const QString &text, const QString &title = QString(), Kind style = Kind::Question) = 0;
    // Confirmation with Yes, No and Cancel; closing the box (Escape) is
    // Cancel. Without an override, the Yes/No question is asked.
    virtual Answer askYesNoCancel(const QString &text, const QString &title = QString());

    // The prompter in use. Never null: without one installed, a silent
    // prompter answers No to every question.
    static Prompter &instance();
    static void install(Prompter *prompter); // not owned; nullptr restores the silent one
};

inline void showError(const QString &text) { Prompter::instance().showError(text); }
inline void showWarning(const QString &text) { Prompter::instance().showWarning(text); }
inline void showInfo(const QString &text) { Prompter::instance().showInfo(text); }
inline bool askYesNo(const QString &text, const QString &title = QString())
{
    return Prompter::instance().askYesNo(text, title);
}
// A Yes/No question in the style of an information or error box.
inline bool askYesNo(const QString &text, Prompter::Kind style)
{
    return Prompter::instance().askYesNo(text, QString(), style);
}

inline Prompter::Answer askYesNoCancel(const QString &text, const QString &title = QString())
{
    return Prompter::instance().askYesNoCancel(text, title);
}

// Test double: records every text shown and answers questions from a queue
// (No when the queue is empty; a Yes/No question takes Cancel as No).
// Installs itself for its lifetime.
class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        Kind kind;
        QString text;
        bool sound;
        Kind style = Kind::Question; // a question's box style
    };

    ScriptedPrompter();
    ~ScriptedPrompter() override;

    void answer(bool yes) { m_answers.push_back(yes ? Answer::Yes : Answer::No); }
    void answer(Answer answer) { m_answers.push_back(answer); }
    const std::deque<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    QStringList texts(Kind kind) const;
    void clear()
    {
        m_shown.clear();
        m_answers.clear();
    }

    void showError(const QString &text, bool withSound = true) override;
    void showWarning(const QString &text, bool withSound = true) override;
    void showInfo(const QString &text) override;
    bool askYesNo(const QString &text, const QString &title = QString(), Kind style = Kind::Question) override;
    Answer askYesNoCancel(const QString &text, const QString &title = QString()) override;
    // How many buttons the questions asked had: 2 or 3 (in the order asked).
    const std::deque<int> &buttonCounts() const { return m_buttons; }

private:
    Answer nextAnswer();

    std::deque<Shown> m_shown;
    std::deque<Answer> m_answers;
    std::deque<int> m_buttons;
    Prompter *m_previous = nullptr;
};

} // namespace dv
