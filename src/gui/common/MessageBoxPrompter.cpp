#include "gui/common/MessageBoxPrompter.h"

#include <QApplication>
#include <QMessageBox>

namespace dv {

namespace {

int showBox(QMessageBox::Icon icon, const QString &title, const QString &text, QMessageBox::StandardButtons buttons,
            QMessageBox::StandardButton defaultButton)
{
    QWidget *owner = QApplication::activeWindow();
    QMessageBox box(icon, title, text, buttons, owner);
    // The texts carry names and other text from the store or the user:
    // never guessed as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    const int answer = box.exec();
    // The keyboard goes back to the window the box came from, also where the
    // desktop does not hand it back by itself.
    if (owner)
        owner->activateWindow();
    return answer;
}

} // namespace

MessageBoxPrompter::MessageBoxPrompter(SoundPlayer player) : m_play(std::move(player))
{
    if (!m_play)
        m_play = [](Sound) { QApplication::beep(); };
}

void MessageBoxPrompter::showError(const QString &text, bool withSound)
{
    if (withSound)
        m_play(Sound::Exclamation);
    showBox(QMessageBox::Critical, QObject::tr("Error"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBoxPrompter::showWarning(const QString &text, bool withSound)
{
    if (withSound)
        m_play(Sound::CriticalStop);
    showBox(QMessageBox::Warning, QObject::tr("Warning"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBoxPrompter::showInfo(const QString &text)
{
    showBox(QMessageBox::Information, QObject::tr("Information"), text, QMessageBox::Ok, QMessageBox::Ok);
}

bool MessageBoxPrompter::askYesNo(const QString &text, const QString &title, Kind style)
{
    QMessageBox::Icon icon = QMessageBox::Question;
    QString caption = QObject::tr("Confirm");
    if (style == Kind::Error) {
        icon = QMessageBox::Critical;
        caption = QObject::tr("Error");
    } else if (style == Kind::Info) {
        icon = QMessageBox::Information;
        caption = QObject::tr("Information");
    }
    if (!title.isEmpty())
        caption = title;
    return showBox(icon, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

Prompter::Answer MessageBoxPrompter::askYesNoCancel(const QString &text, const QString &title)
{
    const int answer = showBox(QMessageBox::Question, title.isEmpty() ? QObject::tr("Confirm") : title, text,
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        return Answer::Yes;
    return answer == QMessageBox::No ? Answer::No : Answer::Cancel;
}

} // namespace dv
