/*
 * Runs the program's start through start(): the engine checks fill m_engine, login() fills the
 * Session, showSplash() may show the splash, and createWindows() makes the main window, data
 * module, options dialog, filter and message store. m_context is filled step by step and passed to
 * the main window factory, so the data module, options and messages enter it only after the window
 * exists. finish() runs once, either called directly or from the destructor, and tears things down
 * before stamping the logout.
 */
#include "gui/startup/Startup.h"

#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/datastore/DayCount.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/messaging/MessageStore.h"
#include "core/options/Options.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "core/settings/SettingsStore.h"
#include "core/startup/Login.h"
#include "gui/options/OptionsDialog.h"
#include "gui/options/OptionsEffects.h"
#include "gui/startup/LoginDialog.h"
#include "gui/startup/SplashScreen.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

namespace dv {

namespace {
const QString kOptions = QStringLiteral("Options");
}

Startup::Startup(Environment env) : m_env(std::move(env))
{
    // Without a settings store passed in, the shared instance is used.
    if (!m_env.settings)
        m_env.settings = &SettingsStore::instance();
    m_context.programFolder = m_env.programFolder;
    m_context.programFile = m_env.programFile;
    m_context.arguments = m_env.arguments;
    m_context.settings = m_env.settings;
}

Startup::~Startup()
{
    // finish() is guarded by m_finished, so after an earlier direct call this returns at once.
    finish();
    // The global is cleared only while it still points at this object's filter, which is about to
    // be destroyed; a filter installed by someone else is left in place.
    if (FilterSettings::instance() == m_filter.get())
        FilterSettings::setInstance(nullptr);
}

bool Startup::splashWanted(const QStringList &arguments, int storedDay, int today)
{
    // Example: with arguments, stored 100 and today 100 give false; the next day (101) gives true.
    return arguments.isEmpty() || storedDay != today;
}

bool Startup::start()
{
    // The checks fill m_engine with the store and data folder; when they fail, nothing later runs.
    if (!StartupChecks::run(m_env.programFolder, m_env.machineName, m_env.startProgram, m_engine))
        return false;
    m_context.store = m_engine.store.get();
    m_context.dataFolder = m_engine.dataFolder;
    if (!login())
        return false;
    showSplash();
    createWindows();
    return true;
}

bool Startup::login()
{
    Session &session = Session::current();
    session.machineName = m_env.machineName;
    {
        LoginDialog dialog(*m_engine.store, m_env.arguments, *m_env.settings, m_env.machineName);
        // A dialog that could not be set up ends the start before it is shown.
        if (dialog.failed())
            return false;
        dialog.exec();
        session.currentUserId = dialog.acceptedUserId();
    }
    // A cancelled login leaves the ID empty, which ends the start.
    if (session.currentUserId.isEmpty())
        return false;
    m_engine.store->setIdentity(session.currentUserId, m_env.machineName);

    // Private records of everybody are shown only to a supervisor who
    // started the program under the name "chief".
    const bool chiefCopy =
        QFileInfo(m_env.programFile).fileName().compare(QLatin1String("chief"), Qt::CaseInsensitive) == 0;
    // The right is reset first and set only for the "chief" copy. The comparison uses the whole
    // file name, extension included, ignoring case.
    session.supervisor = false;
    if (chiefCopy) {
        try {
            Table users(*m_engine.store, TableNames::Users);
            users.open();
            session.supervisor = Login::hasSupervisorRight(users, session.currentUserId);
        } catch (const EngineError &) {
            // Any engine error while reading the users table means no supervisor right.
            session.supervisor = false;
        }
    }
    return true;
}

void Startup::showSplash()
{
    const int today = dayNumber(Clock::today());
    // With no stored day the default 0 never equals today, so the first run always shows the
    // splash.
    const int stored = m_env.settings->readInteger(kOptions, QStringLiteral("Splash"), 0);
    if (!splashWanted(m_env.arguments, stored, today))
        return;
    m_splash = std::make_unique<SplashScreen>();
    m_splash->show();
    // Pending events are processed so the splash is painted before the long work below.
    QApplication::processEvents();
    // Today's day is stored only when the splash was shown, which with arguments limits it to once
    // a day.
    m_env.settings->writeInteger(kOptions, QStringLiteral("Splash"), today);
    m_env.settings->sync();
}

void Startup::createWindows()
{
    // closeSplash lets the main window close the splash itself.
    if (m_splash)
        m_context.closeSplash = [this] { m_splash.reset(); };
    if (m_env.createMainWindow)
        m_main = m_env.createMainWindow(m_context);
    // The timer is parented to the main window, so it cannot fire after that window is destroyed.
    if (m_splash && m_main && m_context.closeSplash) {
        // The window did not take the splash over: it goes after the same
        // time from here.
        QTimer::singleShot(SplashMilliseconds, m_main.get(), [this] { m_splash.reset(); });
    }

    // The data module is made only after the main window, as the Environment's rule requires.
    m_dataModule = std::make_unique<DataModule>(*m_engine.store);
    m_dataModule->openAll();
    openContacts();
    m_context.dataModule = m_dataModule.get();

    OptionsDialog::Context ctx;
    ctx.programFolder = m_env.programFolder;
    ctx.dataFolder = m_engine.dataFolder;
    // Null when the main window is missing or is not an OptionsEffects.
    ctx.effects = dynamic_cast<OptionsEffects *>(m_main.get());
    Store *store = m_engine.store.get();
    // Categories are read on each call. An engine error is shown and the names read so far are
    // returned.
    ctx.categoryNames = [store] {
        QStringList names;
        try {
            Table categories(*store, TableNames::Categories);
            categories.open();
            for (categories.first(); !categories.eof(); categories.next())
                names << categories.asString(Fields::Categories::Category);
        } catch (const EngineError &e) {
            showError(e.message());
        }
        return names;
    };
    m_options = std::make_unique<OptionsDialog>(*m_env.settings, Options::current(), ctx, m_main.get());
    // Made once and kept hidden until needed.
    m_options->hide();
    m_context.options = m_options.get();
    createFilter();
    // The filter dialog and the search dialog follow here, in this order,
    // as they join the program; then the message data module.
    m_messages = std::make_unique<MessageStore>(*m_engine.store);
    // A failure to open the message tables is shown, but the start still succeeds.
    try {
        m_messages->openAll();
    } catch (const EngineError &e) {
        showError(e.message());
    }
    m_context.messages = m_messages.get();
}

// The record filter every view reads through: the private-visibility rule
// and the stored filter settings, installed on the view handles from the
// start. The filter dialog edits this object when it joins the program.
void Startup::createFilter()
{
    m_filter = std::make_unique<FilterSettings>();
    m_filter->priorityNames = Options::current().priorities;
    try {
        // A failure to fill the lists is shown, and the stored settings are still loaded after it.
        m_filter->fillLists(m_dataModule->tblCat, m_dataModule->tblUsers);
    } catch (const EngineError &e) {
        showError(e.message());
    }
    m_filter->load(*m_env.settings);
    FilterSettings::setInstance(m_filter.get());
    installFilter(*m_dataModule, m_filter.get());
}

void Startup::openContacts()
{
    m_context.contactDbAvailable = false;
    // Only the first alias whose upper-cased name contains the text is tried; the return below
    // ends the loop whether or not it opened.
    for (const QString &name : AliasConfig::aliasNames()) {
        if (!name.toUpper().contains(QLatin1String("MORAV")))
            continue;
        // Contacts are optional: any failure just leaves them out, silently.
        try {
            m_contactStore = openOfficeStore(name);
            m_dataModule->attachContactStore(m_contactStore.get());
            m_dataModule->tblContact()->open();
            m_context.contactDbAvailable = true;
        } catch (const EngineError &) {
            // The data module is detached before the store is destroyed, so it keeps no pointer to
            // a freed store.
            m_dataModule->attachContactStore(nullptr);
            m_contactStore.reset();
        }
        return;
    }
}

void Startup::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    // The dialog and window go before the message store and data module they may use.
    m_options.reset();
    m_main.reset();
    // The context pointer is cleared before the message store it points to is destroyed.
    m_context.messages = nullptr;
    m_messages.reset();
    if (m_dataModule)
        m_dataModule->closeAll();
    // The logout is stamped only for a logged-in user once createWindows made the data module.
    if (m_engine.store && !currentUserId().isEmpty() && m_dataModule)
        Login::stampLogout(*m_engine.store, currentUserId());
}

} // namespace dv
