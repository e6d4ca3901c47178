/*
 * Connects the Help menu's About, home page and Version Check actions to their handlers, and
 * schedules the version reminder for the first time the given window is shown. The reminder reads
 * the stored day from the settings and asks VersionCheck whether one is due. When it shows a
 * reminder, or when it only needs to note the date quietly, it writes today's day number back.
 */
#include "gui/version/VersionCommands.h"

#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/datastore/DayCount.h"
#include "core/version/VersionCheck.h"
#include "core/version/VersionSettings.h"
#include "gui/common/CommandAction.h"
#include "gui/common/WhenNoModal.h"
#include "gui/version/AboutBox.h"
#include "gui/version/VersionCheckDialog.h"

#include <QAction>
#include <QEvent>
#include <QWidget>

namespace dv {

VersionCommands::VersionCommands(QWidget *window, const Actions &actions, QObject *parent)
    : QObject(parent), m_window(window)
{
    wireCommand(actions.about, this, &VersionCommands::showAbout);
    wireCommand(actions.homePage, this, &VersionCommands::showHomePage);
    wireCommand(actions.versionCheck, this, &VersionCommands::checkVersion);
    // The filter is how the reminder waits until the window has actually appeared, rather than
    // running while it is still being built.
    window->installEventFilter(this);
}

void VersionCommands::showAbout()
{
    AboutBox box(m_window);
    box.exec();
}

void VersionCommands::showHomePage() { openHomePage(); }

void VersionCommands::checkVersion()
{
    VersionCheckDialog dialog(m_window);
    dialog.exec();
}

bool VersionCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Show) {
        // Removed at once, so only the first Show schedules the reminder; later showings of the
        // window pass through untouched.
        m_window->removeEventFilter(this);
        // After the window's own first-showing work, and not over another
        // question of the start-up.
        runWhenNoModal(this, [] { remindIfDue(); });
    }
    // The event is never consumed here, so the window still does its own Show handling.
    return QObject::eventFilter(watched, event);
}

void VersionCommands::remindIfDue()
{
    SettingsStore &settings = SettingsStore::instance();
    const QDate today = Clock::today();
    switch (VersionCheck::reminderDue(settings.read(VersionSettings::Days), today)) {
    case VersionCheck::Reminder::None:
        return;
    case VersionCheck::Reminder::Remind:
        showInfo(VersionCheck::reminderText());
        // Falls through so that a shown reminder also stores today, which restarts the wait before
        // the next one.
        [[fallthrough]];
    case VersionCheck::Reminder::SetQuietly:
        settings.write(VersionSettings::Days, dayNumber(today));
        return;
    }
}

} // namespace dv
