/*
 * Runs a two-step online check, the version file and then the news, through one VersionFetcher
 * whose single finished signal is routed by m_step. checkNow starts it once the user confirms a
 * connection: it switches the stack from the info panel to the news view, disables Check and sets
 * a wait cursor. versionFetched parses the version and starts the news fetch; newsFetched shows
 * the news, reports whether the install is out of date and stores today's day number in the
 * settings. Every failure goes through failCheck, which restores the panel and re-enables Check;
 * endCheck alone returns to Idle, lifts the cursor and emits checkEnded.
 */
#include "gui/version/VersionCheckDialog.h"

#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/datastore/DayCount.h"
#include "core/version/NewsDocument.h"
#include "core/version/VersionSettings.h"
#include "gui/common/DialogButton.h"
#include "gui/common/HelpWindow.h"
#include "gui/common/TitleLabel.h"
#include "gui/version/VersionFetcher.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace dv {

VersionCheckDialog::VersionCheckDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TfrmVersionCheck"));
    setWindowTitle(QStringLiteral("Version Check"));

    auto *title = new TitleLabel(QStringLiteral("Version Check for Dayvault Professional"), this);
    title->setObjectName(QStringLiteral("lblTitle"));

    m_panel = new QLabel(QStringLiteral("Check to see if you have the latest version and also check for news about "
                                        "Dayvault Professional.  For this to work properly you need to have a live "
                                        "connection to the Internet."),
                         this);
    m_panel->setObjectName(QStringLiteral("pnlInfo"));
    m_panel->setWordWrap(true);
    m_panel->setAlignment(Qt::AlignCenter);
    m_panel->setFrameShape(QFrame::StyledPanel);
    m_panel->setMargin(16);

    m_news = new NewsDocument(this);
    m_newsView = new QTextEdit(this);
    m_newsView->setObjectName(QStringLiteral("reNews"));
    // The news document belongs to the dialog; setNews fills it and the view only displays it.
    m_newsView->setDocument(m_news);
    m_newsView->setReadOnly(true);
    // The news cannot be edited but can be selected with the mouse or the keyboard.
    m_newsView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    // The panel covers the news until a check runs.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(m_panel);
    m_pages->addWidget(m_newsView);
    m_pages->setMinimumSize(440, 220);

    m_check = dialogButton(this, "btnCheck", QStringLiteral("&Check version now"));
    m_update = dialogButton(this, "btnUpdate", QStringLiteral("&Goto update page"));
    // Update stays off until a check completes, since the update page address is only read in
    // checkNow.
    m_update->setEnabled(false);
    auto *close = dialogButton(this, "btnClose", QStringLiteral("Close"));
    m_check->setDefault(true);
    connect(m_check, &QPushButton::clicked, this, &VersionCheckDialog::checkNow);
    connect(m_update, &QPushButton::clicked, this, &VersionCheckDialog::openUpdatePage);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_check);
    buttons->addWidget(m_update);
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_status);
    layout->setContentsMargins(9, 9, 9, 0);

    m_fetcher = new VersionFetcher(this);
    // The timeout is read from the settings once, when the dialog is built.
    m_fetcher->setTimeout(SettingsStore::instance().read(VersionSettings::TimeoutSeconds));
    connect(m_fetcher, &VersionFetcher::opening, this, [this] { setStatus(QStringLiteral("Opening website")); });
    connect(m_fetcher, &VersionFetcher::transferring, this,
            [this] { setStatus(QStringLiteral("Transferring version information")); });
    connect(m_fetcher, &VersionFetcher::finished, this,
            [this](bool ok, const QByteArray &data, const QString &error, bool refused) {
                // Each result goes to the handler of the step set before its fetch; one arriving
                // while Idle is dropped.
                if (m_step == Step::Version)
                    versionFetched(ok, data, error, refused);
                else if (m_step == Step::News)
                    newsFetched(ok, data, error, refused);
            });
    HelpWindow::installHelpKey(this, QStringLiteral("Version_Check"));
}

VersionCheckDialog::~VersionCheckDialog()
{
    // Any fetch still running is stopped, and a wait cursor still set by checkNow is lifted so it
    // does not outlive the dialog.
    m_fetcher->abort();
    if (m_busyCursor)
        QApplication::restoreOverrideCursor();
}

void VersionCheckDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each time it is shown, the dialog is centred on its screen's available area by moving its
    // own centre onto that area's centre.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

bool VersionCheckDialog::isChecking() const { return m_step != Step::Idle; }
QString VersionCheckDialog::statusText() const { return m_status->currentMessage(); }
QString VersionCheckDialog::newsText() const { return m_news->toPlainText(); }

void VersionCheckDialog::setStatus(const QString &text) { m_status->showMessage(text); }

void VersionCheckDialog::checkNow()
{
    // Ignored while a check runs and after a successful check has disabled Check.
    if (isChecking() || !m_check->isEnabled())
        return;
    // Answering no leaves the dialog as it was.
    if (!askYesNo(QStringLiteral("Do you have a live connection to the internet?")))
        return;
    // The addresses are read again at each check, and the update button uses the same set.
    m_addresses = VersionCheck::addresses();
    m_pages->setCurrentWidget(m_newsView);
    m_check->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // m_busyCursor records the one override cursor pushed, so endCheck or the destructor restores
    // it exactly once.
    m_busyCursor = true;
    m_step = Step::Version;
    m_fetcher->fetch(m_addresses.versionFile, VersionCheck::kVersionFileLimit, QStringLiteral("version file"));
}

void VersionCheckDialog::versionFetched(bool ok, const QByteArray &data, const QString &error, bool refused)
{
    if (!ok) {
        // A refused fetch shows the fetcher's own error; any other failure shows a general
        // connection message. The status bar gets the raw error either way.
        failCheck(error, refused ? error : QStringLiteral("Could not establish connection to internet."));
        return;
    }
    // The parsed version is kept until the news arrives, when the result is reported.
    m_version = VersionCheck::parseVersionFile(data);
    m_step = Step::News;
    m_fetcher->fetch(m_addresses.news, VersionCheck::kNewsLimit, QStringLiteral("news"));
}

void VersionCheckDialog::newsFetched(bool ok, const QByteArray &data, const QString &error, bool)
{
    if (!ok) {
        // The check ends here: nothing is said of the version and the
        // three-month count stays as it was.
        failCheck(error, QStringLiteral("The news could not be fetched: ") + error);
        return;
    }
    m_news->setNews(data);
    endCheck();
    // The result message appears as a warning when the install is out of date, otherwise as
    // information.
    if (VersionCheck::isOutOfDate(m_version))
        showWarning(VersionCheck::resultMessage(m_version));
    else
        showInfo(VersionCheck::resultMessage(m_version));
    setStatus(VersionCheck::resultStatus(m_version));
    m_update->setEnabled(true);
    // After a successful check, Check stays disabled for the rest of the dialog's life and Update
    // takes the focus.
    m_check->setEnabled(false);
    m_update->setFocus();
    // Only a check that fetched both files records today's day number.
    SettingsStore::instance().write(VersionSettings::Days, dayNumber(Clock::today()));
}

void VersionCheckDialog::failCheck(const QString &error, const QString &message)
{
    // The panel comes back and the check may be tried again.
    setStatus(QStringLiteral("Error : ") + error);
    endCheck();
    // The info panel covers the news view again.
    m_pages->setCurrentWidget(m_panel);
    m_check->setEnabled(true);
    showError(message);
}

void VersionCheckDialog::endCheck()
{
    m_step = Step::Idle;
    // The cursor is restored only if checkNow set it, so repeated calls never pop it twice.
    if (m_busyCursor) {
        m_busyCursor = false;
        QApplication::restoreOverrideCursor();
    }
    Q_EMIT checkEnded();
}

void VersionCheckDialog::openUpdatePage()
{
    // The update page comes from the addresses read by the last check; if the browser cannot be
    // opened, an error box says so.
    if (!QDesktopServices::openUrl(m_addresses.updatePage))
        showError(QStringLiteral("Couldn't open web browser for home page"));
}

} // namespace dv
