#include "core/common/Prompter.h"

namespace dv {

namespace {

class SilentPrompter : public Prompter {
public:
    void showError(const QString &, bool) override {}
    void showWarning(const QString &, bool) override {}
    void showInfo(const QString &) override {}
    bool askYesNo(const QString &, const QString &, Kind) override { return false; }
};

SilentPrompter g_silent;
Prompter *g_current = &g_silent;

} // namespace

Prompter::Answer Prompter::askYesNoCancel(const QString &text, const QString &title)
{
    return askYesNo(text, title) ? Answer::Yes : Answer::No;
}

Prompter &Prompter::instance() { return *g_current; }

void Prompter::install(Prompter *prompter) { g_current = prompter ? prompter : &g_silent; }

ScriptedPrompter::ScriptedPrompter() : m_previous(&Prompter::instance()) { Prompter::install(this); }

ScriptedPrompter::~ScriptedPrompter()
{
    if (&Prompter::instance() == this)
        Prompter::install(m_previous == this ? nullptr : m_previous);
}

QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    for (const auto &s : m_shown)
        out << s.text;
    return out;
}

QStringList ScriptedPrompter::texts(Kind kind) const
{
    QStringList out;
    for (const auto &s : m_shown)
        if (s.kind == kind)
            out << s.text;
    return out;
}

void ScriptedPrompter::showError(const QString &text, bool withSound)
{
    m_shown.push_back({Kind::Error, text, withSound});
}
void ScriptedPrompter::showWarning(const QString &text, bool withSound)
{
    m_shown.push_back({Kind::Warning, text, withSound});
}
void ScriptedPrompter::showInfo(const QString &text) { m_shown.push_back({Kind::Info, text, false}); }

Prompter::Answer ScriptedPrompter::nextAnswer()
{
    if (m_answers.empty())
        return Answer::No;
    const Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

bool ScriptedPrompter::askYesNo(const QString &text, const QString &, Kind style)
{
    m_shown.push_back({Kind::Question, text, false, style});
    m_buttons.push_back(2);
    return nextAnswer() == Answer::Yes;
}

Prompter::Answer ScriptedPrompter::askYesNoCancel(const QString &text, const QString &)
{
    m_shown.push_back({Kind::Question, text, false, Kind::Question});
    m_buttons.push_back(3);
    return nextAnswer();
}

} // namespace dv
