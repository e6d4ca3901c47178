/*
 * Publishes the month of the given date as one HTML file, or that date's year as a set of pages in
 * a folder. The pages are written by a WebCalendarWriter fed by a WebCalendarSource on the data
 * module's store and the current FilterSettings. The month/year radio buttons switch the title and
 * which name panel the stack shows. publish() checks the file or folder, writes, reports any error
 * in a message, and returns whether it succeeded. Both publish buttons close the dialog only on
 * success; the browser variant then opens the file box's path. Every close passes through done(),
 * which stores the choices for the next dialog.
 */
#include "gui/exchange/WebCalDialog.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Clock.h"
#include "core/common/PathHelpers.h"
#include "core/common/Prompter.h"
#include "core/exchange/WebCalendar.h"
#include "core/exchange/WebCalendarSource.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/options/Options.h"
#include "core/records/DataModule.h"
#include "core/settings/SettingsStore.h"
#include "gui/common/DialogButton.h"
#include "gui/common/FilePick.h"
#include "gui/common/Guarded.h"
#include "gui/common/TitleLabel.h"
#include "gui/common/WaitCursor.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace dv {

namespace {

// What the dialog remembers, section "WebCal".
constexpr SettingValue<const char *> kLastFile{"WebCal", "LastFile", ""};
constexpr SettingValue<const char *> kLastFolder{"WebCal", "LastFolder", ""};
// Both check boxes start checked when nothing has been stored yet.
constexpr SettingValue<bool> kDetails{"WebCal", "Details", true};
constexpr SettingValue<bool> kNotes{"WebCal", "Notes", true};

// This tooltip is shared by the file and folder browse buttons.
const QString kBrowseHint = QStringLiteral("Locate the output folder and html file name");

// One launcher is shared by every dialog in the process. It is a function-local static, so it
// exists from first use. While it is empty, publishAndLaunch falls back to
// QDesktopServices::openUrl.
WebCalDialog::BrowserLauncher &launcher()
{
    static WebCalDialog::BrowserLauncher l;
    return l;
}

// A label, a text box and a browse button on a panel of their own.
QWidget *namePanel(QWidget *parent, const QString &label, const char *boxName, QLineEdit *&box, const char *buttonName,
                   QPushButton *&button)
{
    // box and button are reference out-parameters. The caller's pointers are filled in here, so
    // the dialog keeps the line edit and can connect the button. The caption spans both grid
    // columns above them.
    auto *panel = new QWidget(parent);
    box = new QLineEdit(panel);
    box->setObjectName(QLatin1String(boxName));
    box->setMinimumWidth(360);
    auto *caption = new QLabel(label, panel);
    caption->setBuddy(box);
    button = dialogButton(panel, buttonName, QStringLiteral("..."), kBrowseHint);
    button->setFixedWidth(32);
    auto *layout = new QGridLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption, 0, 0, 1, 2);
    layout->addWidget(box, 1, 0);
    layout->addWidget(button, 1, 1);
    return panel;
}

// Which filter decides what is published, in a line or a few.
QString filterText()
{
    // With no filter instance, or none active, the label says that everything visible is
    // published. Otherwise each summary line is trimmed, and all are joined with single spaces
    // after "Filter in force: ".
    const FilterSettings *settings = FilterSettings::instance();
    if (!settings || !filterIsActive(*settings))
        return QStringLiteral("No filter: all tasks you may see are published");
    QStringList lines;
    filterSummaryLines(*settings, false, lines);
    for (QString &line : lines)
        line = line.trimmed();
    return QStringLiteral("Filter in force: ") + lines.join(QLatin1Char(' '));
}

} // namespace

// An invalid monthDate falls back to today, so the titles and file names always have a month and
// year.
WebCalDialog::WebCalDialog(DataModule &data, const QDate &monthDate, QWidget *parent)
    : QDialog(parent), m_data(data), m_monthDate(monthDate.isValid() ? monthDate : Clock::today())
{
    setObjectName(QStringLiteral("frmWebCal"));
    HelpWindow::installHelpKey(this, QStringLiteral("Export_and_Import"));
    setWindowTitle(QStringLiteral("Publish Monthly Calendar as HTML"));

    m_title = new TitleLabel(QString(), this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    applyTitleShadow(m_title, Options::current().shadows);

    // Month mode is checked before modeChanged is connected, so no title is set here; the sizing
    // loop below sets it.
    m_month = new QRadioButton(QStringLiteral("Output the &month only"), this);
    m_month->setObjectName(QStringLiteral("rbMonth"));
    m_year = new QRadioButton(QStringLiteral("Output a &full year of monthly calendars"), this);
    m_year->setObjectName(QStringLiteral("rbYear"));
    m_month->setChecked(true);

    QPushButton *fileButton = nullptr;
    QPushButton *folderButton = nullptr;
    // namePanel fills m_file and fileButton through its reference parameters.
    m_filePanel = namePanel(this, QStringLiteral("&Name of output file (*.htm or *.html)"), "edFile", m_file, "btFile",
                            fileButton);
    m_filePanel->setObjectName(QStringLiteral("pnlFile"));
    m_folderPanel =
        namePanel(this, QStringLiteral("&Name of output folder"), "edFolder", m_folder, "btFolder", folderButton);
    m_folderPanel->setObjectName(QStringLiteral("pnlFolder"));

    m_details = new QCheckBox(QStringLiteral("Include daily details with calendar?"), this);
    m_details->setObjectName(QStringLiteral("cbDetails"));
    m_notes = new QCheckBox(QStringLiteral("Include notes along with the subject line?"), this);
    m_notes->setObjectName(QStringLiteral("cbNotes"));

    m_filter = new QLabel(filterText(), this);
    m_filter->setObjectName(QStringLiteral("lblFilter"));
    m_filter->setWordWrap(true);
    m_filter->setTextFormat(Qt::PlainText);

    QPushButton *publishButton = dialogButton(this, "btPublish", QStringLiteral("&Publish"));
    publishButton->setDefault(true);
    publishButton->setAutoDefault(true);
    QPushButton *launchButton = dialogButton(this, "btLaunch", QStringLiteral("Publish then launch &browser"));
    QPushButton *cancelButton = dialogButton(this, "btCancel", QStringLiteral("Cancel"));

    auto *notesRow = new QHBoxLayout;
    notesRow->setContentsMargins(20, 0, 0, 0);
    notesRow->addWidget(m_notes);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(publishButton);
    buttons->addWidget(launchButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_month);
    layout->addWidget(m_year);
    layout->addSpacing(6);
    // One panel at a time, in the room of the larger.
    m_panels = new QStackedWidget(this);
    m_panels->addWidget(m_filePanel);
    m_panels->addWidget(m_folderPanel);
    layout->addWidget(m_panels);
    layout->addSpacing(6);
    layout->addWidget(m_details);
    layout->addLayout(notesRow);
    layout->addSpacing(6);
    layout->addWidget(m_filter);
    layout->addStretch();
    layout->addSpacing(6);
    layout->addLayout(buttons);

    // The tab order follows the layout, from the mode to the buttons.
    setTabOrder(m_month, m_year);
    setTabOrder(m_year, m_file);
    setTabOrder(m_file, fileButton);
    setTabOrder(fileButton, m_folder);
    setTabOrder(m_folder, folderButton);
    setTabOrder(folderButton, m_details);
    setTabOrder(m_details, m_notes);
    setTabOrder(m_notes, publishButton);
    setTabOrder(publishButton, launchButton);
    setTabOrder(launchButton, cancelButton);

    // The choices of last time.
    const SettingsStore &settings = SettingsStore::instance();
    // The last choices are restored before the toggled signals are connected, so restoring Details
    // does not change the notes box's visibility yet; that is settled after the size is fixed.
    m_file->setText(settings.read(kLastFile));
    m_folder->setText(settings.read(kLastFolder));
    m_details->setChecked(settings.read(kDetails));
    m_notes->setChecked(settings.read(kNotes));

    connect(m_month, &QRadioButton::toggled, this, &WebCalDialog::modeChanged);
    // The notes check box is shown only while daily details are on.
    connect(m_details, &QCheckBox::toggled, m_notes, &QCheckBox::setVisible);
    connect(fileButton, &QPushButton::clicked, this, &WebCalDialog::browseFile);
    connect(folderButton, &QPushButton::clicked, this, &WebCalDialog::browseFolder);
    connect(publishButton, &QPushButton::clicked, this, guardedSlot([this] { publishAndClose(); }));
    connect(launchButton, &QPushButton::clicked, this, guardedSlot([this] { publishAndLaunch(); }));
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // The size holds the notes box and the wider of the two titles, and
    // then stays as it is.
    int titleWidth = 0;
    // Checks year mode and then month mode, calling modeChanged for each (the toggled connection
    // may call it too). It keeps the wider title width so the fixed size fits either title. The
    // dialog ends in month mode.
    for (QRadioButton *mode : {m_year, m_month}) {
        mode->setChecked(true);
        modeChanged();
        titleWidth = std::max(titleWidth, m_title->sizeHint().width());
    }
    m_title->setMinimumWidth(titleWidth);
    // The size is fixed before the notes box may be hidden, so it keeps room for the box to
    // reappear without any resizing.
    setFixedSize(sizeHint());
    m_notes->setVisible(m_details->isChecked());
    // Centres the dialog on the parent's screen, or on the primary screen when there is no parent.
    // With no screen at all, the position is left as it is.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_month->setFocus();
}

bool WebCalDialog::yearMode() const { return m_year->isChecked(); }

QString WebCalDialog::titleText() const { return m_title->text(); }

void WebCalDialog::modeChanged()
{
    const bool year = yearMode();
    m_panels->setCurrentWidget(year ? m_folderPanel : m_filePanel);
    // Year mode pads the year to four digits, so year 987 reads "Publish 0987 as a set of web
    // pages". Month mode takes its wording from WebCalendar::monthAndYear.
    m_title->setText(
        year ? QStringLiteral("Publish %1 as a set of web pages").arg(m_monthDate.year(), 4, 10, QLatin1Char('0'))
             : QStringLiteral("Publish ") + WebCalendar::monthAndYear(m_monthDate) + QStringLiteral(" as a web page"));
}

void WebCalDialog::browseFile()
{
    FilePickRequest pick;
    pick.title = QStringLiteral("Name of web page");
    pick.filters = QStringLiteral("HTM files|*.htm|HTML files|*.html|All files|*.*");
    pick.selectedFilter = QStringLiteral("HTM files");
    const QString current = m_file->text().trimmed();
    // The picker opens in the folder of the current file, or in the working directory when the box
    // is empty, and proposes calendar.htm there. A cancelled pick returns empty and leaves the box
    // unchanged.
    const QString folder = current.isEmpty() ? QDir::currentPath() : QFileInfo(current).absolutePath();
    pick.directory = joinPath(folder, QStringLiteral("calendar.htm"));
    const QString chosen = pickSaveFile(this, pick);
    if (!chosen.isEmpty())
        m_file->setText(chosen);
}

void WebCalDialog::browseFolder()
{
    FilePickRequest pick;
    pick.title = QStringLiteral("Folder for web page");
    // The folder picker starts at the box's trimmed text.
    pick.directory = m_folder->text().trimmed();
    const QString chosen = pickFolder(this, pick);
    if (!chosen.isEmpty())
        m_folder->setText(chosen);
}

bool WebCalDialog::publish() { return yearMode() ? publishYear() : publishMonth(); }

bool WebCalDialog::publishMonth()
{
    const QString file = m_file->text();
    if (file.isEmpty()) {
        showError(QStringLiteral("An HTML file has not been specified"));
        m_file->setFocus();
        return false;
    }
    // The check is a case-insensitive search for ".htm" anywhere in the name. "Cal.HTML" passes;
    // "cal.txt" is refused and focus returns to the box.
    if (!file.toLower().contains(QLatin1String(".htm"))) {
        showError(QStringLiteral("Filename needs \".htm\" or \".html\" extension"));
        m_file->setFocus();
        return false;
    }
    QString error;
    bool written = false;
    {
        const WaitCursor wait;
        // The source and writer are built for each publish, so they read the store and filter as
        // they are at the time of the click.
        WebCalendarSource source(m_data.store(), FilterSettings::instance());
        const WebCalendarWriter writer(source.dayTextProvider(), source.detailLinesProvider());
        written = writer.writeMonthFile(file, m_monthDate, m_details->isChecked(), m_notes->isChecked(), &error);
    }
    if (!written)
        showError(error);
    return written;
}

bool WebCalDialog::publishYear()
{
    const QString folder = m_folder->text();
    if (folder.isEmpty()) {
        showError(QStringLiteral("An output folder has not been specified"));
        m_folder->setFocus();
        return false;
    }
    // A missing folder is created only after the user agrees. Declining returns false without an
    // error message. mkpath also creates any missing parent folders.
    if (!QFileInfo(folder).isDir()) {
        if (!askYesNo(QStringLiteral("The folder \"") + folder +
                      QStringLiteral("\" does not exist.  Create this folder?")))
            return false;
        if (!QDir().mkpath(folder)) {
            showError(QStringLiteral("The folder \"") + folder + QStringLiteral("\" could not be created."));
            return false;
        }
    }
    const int year = m_monthDate.year();
    QStringList filterLines;
    // Filter summary lines are passed to the year pages only when a filter is active; otherwise
    // the list stays empty.
    if (const FilterSettings *settings = FilterSettings::instance(); settings && filterIsActive(*settings))
        filterSummaryLines(*settings, true, filterLines);
    QString error;
    bool written = false;
    {
        const WaitCursor wait;
        WebCalendarSource source(m_data.store(), FilterSettings::instance());
        const WebCalendarWriter writer(source.dayTextProvider(), source.detailLinesProvider());
        // The writer's callback puts each path it reports into the file box.
        written = writer.writeYear(folder, year, m_details->isChecked(), m_notes->isChecked(), filterLines, &error,
                                   [this](const QString &path) { m_file->setText(path); });
    }
    if (!written) {
        showError(error);
        return false;
    }
    // The file box names the index page, which the browser opens.
    m_file->setText(joinPath(folder, WebCalendar::yearFileName(year)));
    showInfo(QStringLiteral("The web pages for the year are stored in ") + folder);
    return true;
}

void WebCalDialog::publishAndClose()
{
    if (publish())
        accept();
}

void WebCalDialog::publishAndLaunch()
{
    // Nothing is opened when publishing failed, and the dialog stays open for corrections.
    if (!publish())
        return;
    const QString file = m_file->text();
    // The path is made absolute, so a relative file name still yields a file URL.
    const QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    const bool opened = launcher() ? launcher()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        showError(QStringLiteral("Couldn't open web browser for \"") + file + QLatin1Char('"'));
    // The dialog closes even when the browser could not be opened, because the pages were already
    // written.
    accept();
}

// Replaces the launcher shared by all dialogs. An empty function makes publishAndLaunch use the
// desktop handler again.
void WebCalDialog::setBrowserLauncher(BrowserLauncher l) { launcher() = std::move(l); }

void WebCalDialog::saveSettings()
{
    SettingsStore &settings = SettingsStore::instance();
    // An empty box does not erase the remembered name. The check boxes are always saved.
    if (!m_file->text().isEmpty())
        settings.write(kLastFile, m_file->text());
    if (!m_folder->text().isEmpty())
        settings.write(kLastFolder, m_folder->text());
    settings.write(kDetails, m_details->isChecked());
    settings.write(kNotes, m_notes->isChecked());
}

void WebCalDialog::done(int result)
{
    // Accept, reject and closing the window all pass through done(), so the choices are saved even
    // on Cancel.
    saveSettings();
    QDialog::done(result);
}

} // namespace dv
