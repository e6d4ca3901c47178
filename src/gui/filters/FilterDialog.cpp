/*
 * Edits a FilterSettings object in place, one tab page per kind of filter. showSettings copies the
 * settings into the controls while m_showing is set. Every control change then runs
 * controlsChanged, which copies all controls back, refreshes the title and emits filterChanged.
 * The buttons emit okPressed or cleared, and Info opens FilterInfoDialog on the live settings.
 * Showing or activating the dialog reapplies the hint, colour and shadow options. A hide that the
 * program asks for, rather than one from the window system, saves the subject history and the
 * settings to the store.
 */
#include "gui/filters/FilterDialog.h"
#include "gui/common/HelpWindow.h"

#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/options/Options.h"
#include "gui/common/HelpTopic.h"
#include "gui/common/HistoryComboBox.h"
#include "gui/common/TitleLabel.h"
#include "gui/filters/DateRangeDialog.h"
#include "gui/filters/FilterInfoDialog.h"
#include "gui/filters/FilterPickView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dv {

namespace {

QString longDate(const QDate &date) { return QLocale().toString(date, QLocale::LongFormat); }

// A raised label, 80 by 22 pixels, that acts as a clickable colour sample. It fills its own
// background, so the Window colour that applyPanelColours puts in its palette is painted.
// eventFilter turns a left click on it into a toggle of the matching check box, which is why it
// shows a pointing hand.
QLabel *colourPanel(const QString &name, const QString &caption, QWidget *parent)
{
    auto *panel = new QLabel(caption, parent);
    panel->setObjectName(name);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);
    panel->setFixedSize(80, 22);
    panel->setCursor(Qt::PointingHandCursor);
    return panel;
}

} // namespace

// The pages must be built before showSettings runs, because showSettings writes into every control
// they create. refreshStatus runs afterwards, since the title would not be set otherwise.
FilterDialog::FilterDialog(FilterSettings &settings, SettingsStore &store, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_store(store)
{
    setObjectName(QStringLiteral("frmFilter"));
    HelpWindow::installHelpKey(this, QStringLiteral("Filter_Screen"));
    setWindowTitle(QStringLiteral("Task and To-do Filters"));
    // pickDateRange goes through this callable. This default runs DateRangeDialog modally over the
    // owner and returns its span only when the dialog closes with OK; a cancel gives nullopt.
    m_pickDates = [](const DateSpan &input, QWidget *owner) -> std::optional<DateSpan> {
        DateRangeDialog dialog(input, owner);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.span();
    };

    m_status = new TitleLabel(QStringLiteral("Filters : Off"), this);
    m_status->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont(QStringLiteral("Times New Roman"));
    titleFont.setPixelSize(21);
    titleFont.setBold(true);
    m_status->setFont(titleFont);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(buildCategoriesPage(), QStringLiteral("Categories"));
    m_pages->addTab(buildWhoToPage(), QStringLiteral("Who to"));
    m_pages->addTab(buildWhoFromPage(), QStringLiteral("Who from"));
    m_pages->addTab(buildSubjectPage(), QStringLiteral("Subject"));
    m_pages->addTab(buildDatesPage(), QStringLiteral("Dates"));
    m_pages->addTab(buildOtherPage(), QStringLiteral("Other"));
    // The dialog opens on the first tab, Categories.
    m_pages->setCurrentIndex(0);

    auto *buttons = new QHBoxLayout;
    QPushButton *ok = button(QStringLiteral("btOK"), QStringLiteral("OK"), QString(), this);
    // The button helper switches autoDefault off, so it is switched back on here: OK is the single
    // default button and answers Enter, for example after typing in the subject box.
    ok->setDefault(true);
    ok->setAutoDefault(true);
    QPushButton *info = button(QStringLiteral("btInfo"), QStringLiteral("&Info"), QString(), this);
    QPushButton *clear = button(QStringLiteral("btClear"), QStringLiteral("C&lear"), QString(), this);
    QPushButton *help = button(QStringLiteral("btHelp"), QStringLiteral("&Help"), QString(), this);
    buttons->addStretch();
    for (QPushButton *b : {ok, info, clear, help})
        buttons->addWidget(b);
    // This connects to the dialog's own accept override, which emits okPressed and then hides or
    // closes the dialog depending on whether it was shown modally.
    connect(ok, &QPushButton::clicked, this, &FilterDialog::accept);
    connect(info, &QPushButton::clicked, this, &FilterDialog::showInformation);
    connect(clear, &QPushButton::clicked, this, &FilterDialog::clearFilters);
    connect(help, &QPushButton::clicked, this, [] { showHelpTopic(QStringLiteral("Filter_Screen")); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    resize(440, 380);

    // Loading runs with m_showing set, so the toggled signals raised while filling the controls
    // neither write back nor emit filterChanged.
    showSettings();
    refreshStatus();
}

// --- building -------------------------------------------------------------

QCheckBox *FilterDialog::box(const QString &name, const QString &caption, QWidget *parent)
{
    // Every check box made here reports its toggled signal to controlsChanged. Any tick therefore
    // rewrites the whole settings object and emits filterChanged, except during showSettings, when
    // m_showing stops it.
    auto *b = new QCheckBox(caption, parent);
    b->setObjectName(name);
    connect(b, &QCheckBox::toggled, this, &FilterDialog::controlsChanged);
    return b;
}

QPushButton *FilterDialog::button(const QString &name, const QString &caption, const QString &hint, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // autoDefault is off so that Enter reaches OK rather than whichever button last had focus.
    b->setAutoDefault(false);
    if (!hint.isEmpty())
        setHint(b, hint);
    return b;
}

void FilterDialog::setHint(QWidget *widget, const QString &hint)
{
    // The widget and its text are kept as a pair so that applyHints can clear the tool tip and
    // later restore it when the hints option changes.
    m_hints.append({widget, hint});
    widget->setToolTip(hint);
}

namespace {
// A list page: the filter box(es) above, the list, "&All" and "&None" at the right.
QWidget *listPage(const QList<QWidget *> &boxes, FilterPickView *list, QPushButton *all, QPushButton *none,
                  QWidget *page)
{
    // Each filter box takes its own row across both columns. The list then spans three rows in
    // column 0, with All and None stacked beside it and a stretching row below them. For example,
    // Who to has two boxes in rows 0 and 1, so the list sits in rows 2 to 4, All in row 2, None in
    // row 3, and row 4 stretches.
    auto *layout = new QGridLayout(page);
    int row = 0;
    for (QWidget *b : boxes)
        layout->addWidget(b, row++, 0, 1, 2);
    layout->addWidget(list, row, 0, 3, 1);
    layout->addWidget(all, row, 1);
    layout->addWidget(none, row + 1, 1);
    layout->setRowStretch(row + 2, 1);
    layout->setColumnStretch(0, 1);
    return page;
}
} // namespace

QWidget *FilterDialog::buildCategoriesPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsCategories"));
    m_cbCategory = box(QStringLiteral("cbCategory"), QStringLiteral("&Filter categories?"), page);
    m_lbCategory = new FilterPickView(1, page);
    m_lbCategory->setObjectName(QStringLiteral("lbCategory"));
    QPushButton *all =
        button(QStringLiteral("btAllCat"), QStringLiteral("&All"), QStringLiteral("Select all categories"), page);
    QPushButton *none =
        button(QStringLiteral("btNoneCat"), QStringLiteral("&None"), QStringLiteral("Clear all categories"), page);
    // A toggled row goes to listClicked with this page's own filter box. The All and None buttons
    // below tick or untick every row and then store the lists through controlsChanged.
    connect(m_lbCategory, &FilterPickView::rowToggled, this, [this] { listClicked(m_cbCategory); });
    connect(all, &QPushButton::clicked, this, [this] {
        m_lbCategory->checkAll(true);
        controlsChanged();
    });
    connect(none, &QPushButton::clicked, this, [this] {
        m_lbCategory->checkAll(false);
        controlsChanged();
    });
    return listPage({m_cbCategory}, m_lbCategory, all, none, page);
}

QWidget *FilterDialog::buildWhoToPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsWhoTo"));
    m_cbWhoTo = box(QStringLiteral("cbWhoTo"), QStringLiteral("&Filter by who to?"), page);
    // A separate switch in the settings, excludeEveryone, but shown above the user list with the
    // Who to box, so listPage lays out both.
    m_cbEveryone = box(QStringLiteral("cbEveryone"), QStringLiteral("&Exclude tasks for EVERYONE?"), page);
    m_lbWhoTo = new FilterPickView(2, page);
    m_lbWhoTo->setObjectName(QStringLiteral("lbWhoTo"));
    QPushButton *all =
        button(QStringLiteral("btAllWhoTo"), QStringLiteral("&All"), QStringLiteral("Select all users"), page);
    QPushButton *none =
        button(QStringLiteral("btNoneWhoTo"), QStringLiteral("&None"), QStringLiteral("Clear all users"), page);
    connect(m_lbWhoTo, &FilterPickView::rowToggled, this, [this] { listClicked(m_cbWhoTo); });
    connect(all, &QPushButton::clicked, this, [this] {
        m_lbWhoTo->checkAll(true);
        controlsChanged();
    });
    connect(none, &QPushButton::clicked, this, [this] {
        m_lbWhoTo->checkAll(false);
        controlsChanged();
    });
    return listPage({m_cbWhoTo, m_cbEveryone}, m_lbWhoTo, all, none, page);
}

QWidget *FilterDialog::buildWhoFromPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsWhoFrom"));
    m_cbWhoFrom = box(QStringLiteral("cbWhoFrom"), QStringLiteral("&Filter by who from?"), page);
    m_lbWhoFrom = new FilterPickView(2, page);
    m_lbWhoFrom->setObjectName(QStringLiteral("lbWhoFrom"));
    QPushButton *all =
        button(QStringLiteral("btAllWhoFrom"), QStringLiteral("&All"), QStringLiteral("Select all users"), page);
    QPushButton *none =
        button(QStringLiteral("btNoneWhoFrom"), QStringLiteral("&None"), QStringLiteral("Clear all users"), page);
    connect(m_lbWhoFrom, &FilterPickView::rowToggled, this, [this] { listClicked(m_cbWhoFrom); });
    connect(all, &QPushButton::clicked, this, [this] {
        m_lbWhoFrom->checkAll(true);
        controlsChanged();
    });
    connect(none, &QPushButton::clicked, this, [this] {
        m_lbWhoFrom->checkAll(false);
        controlsChanged();
    });
    return listPage({m_cbWhoFrom}, m_lbWhoFrom, all, none, page);
}

QWidget *FilterDialog::buildSubjectPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsSubject"));
    m_cbSubject = box(QStringLiteral("cbSubject"), QStringLiteral("&Filter on subject line?"), page);
    auto *lead = new QLabel(QStringLiteral("S&ubject line "), page);
    m_cmbContains = new QComboBox(page);
    m_cmbContains->setObjectName(QStringLiteral("cmbContains"));
    m_cmbContains->addItems({QStringLiteral("contains"), QStringLiteral("does not contain")});
    lead->setBuddy(m_cmbContains);
    auto *following = new QLabel(QStringLiteral("the following:"), page);
    m_txtSubject = new HistoryComboBox(m_store, QStringLiteral("txtSearch"), QStringLiteral("txtSubject"), page);
    m_txtSubject->setObjectName(QStringLiteral("txtSubject"));
    m_cbSubCase = box(QStringLiteral("cbSubCase"), QStringLiteral("&Case sensitive?"), page);
    m_cbSubWhole = box(QStringLiteral("cbSubWhole"), QStringLiteral("Match &whole word only?"), page);
    // Index 1 means "does not contain"; controlsChanged and showSettings map it to
    // subjectDoesNotContain the same way.
    connect(m_cmbContains, &QComboBox::currentIndexChanged, this, &FilterDialog::controlsChanged);
    // Each keystroke in the subject box runs controlsChanged, so the settings hold the text as
    // typed and filterChanged fires once per key.
    connect(m_txtSubject, &QComboBox::editTextChanged, this, &FilterDialog::controlsChanged);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_cbSubject);
    auto *line = new QHBoxLayout;
    line->addWidget(lead);
    line->addWidget(m_cmbContains);
    line->addWidget(following);
    line->addStretch();
    layout->addLayout(line);
    layout->addWidget(m_txtSubject);
    layout->addWidget(m_cbSubCase);
    layout->addWidget(m_cbSubWhole);
    layout->addStretch();
    return page;
}

QWidget *FilterDialog::buildDatesPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsDates"));
    m_cbDateRange = box(QStringLiteral("cbDateRange"), QStringLiteral("&Filter tasks on a date range?"), page);
    m_lblStartDate = new QLabel(page);
    m_lblStartDate->setObjectName(QStringLiteral("lblStartDate"));
    m_lblEndDate = new QLabel(page);
    m_lblEndDate->setObjectName(QStringLiteral("lblEndDate"));
    for (QLabel *l : {m_lblStartDate, m_lblEndDate}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    QPushButton *select =
        button(QStringLiteral("btSelectDates"), QStringLiteral("&Select date range"), QString(), page);
    connect(select, &QPushButton::clicked, this, &FilterDialog::pickDateRange);
    m_cmbWhichDate = new QComboBox(page);
    m_cmbWhichDate->setObjectName(QStringLiteral("cmbWhichDate"));
    // The item order is the whichDate value stored in the settings, 0 to 3, which is why
    // showSettings clamps to that range.
    m_cmbWhichDate->addItems({QStringLiteral("Task schedule date"), QStringLiteral("Task and to-do's add date"),
                              QStringLiteral("Task and to-do's edit date"),
                              QStringLiteral("Task and to-do's completion date")});
    connect(m_cmbWhichDate, &QComboBox::currentIndexChanged, this, &FilterDialog::controlsChanged);
    auto *note = new QLabel(QStringLiteral("Note that the date filter only applies to the daily tasks.  The to-do "
                                           "tasks will not be affected by this filter."),
                            page);
    note->setObjectName(QStringLiteral("lblDateNote"));
    note->setWordWrap(true);
    m_cbDayOfWeek = box(QStringLiteral("cbDayOfWeek"), QStringLiteral("Filter tasks on a day of &week?"), page);
    auto *days = new QHBoxLayout;
    const QLocale locale;
    // Qt numbers the days from 1 for Monday, so box i shows the short name of day i+1: box 0 is
    // Monday and box 6 is Sunday. Its object name comes from WeekdayKeys[i], and it matches
    // weekdayAllowed[i].
    for (int i = 0; i < 7; ++i) {
        m_cbWeekdays[size_t(i)] = box(QStringLiteral("cb") + QLatin1String(FilterSettings::WeekdayKeys[size_t(i)]),
                                      locale.dayName(i + 1, QLocale::ShortFormat), page);
        days->addWidget(m_cbWeekdays[size_t(i)]);
    }
    days->addStretch();

    auto *layout = new QGridLayout(page);
    layout->addWidget(m_cbDateRange, 0, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Start date:"), page), 1, 0);
    layout->addWidget(m_lblStartDate, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("End date:"), page), 2, 0);
    layout->addWidget(m_lblEndDate, 2, 1);
    // The one select button spans the two date rows beside both labels.
    layout->addWidget(select, 1, 2, 2, 1, Qt::AlignVCenter);
    layout->addWidget(m_cmbWhichDate, 3, 0, 1, 3);
    layout->addWidget(note, 4, 0, 1, 3);
    layout->addWidget(m_cbDayOfWeek, 5, 0, 1, 3);
    layout->addLayout(days, 6, 0, 1, 3);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(7, 1);
    return page;
}

QWidget *FilterDialog::buildOtherPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsOther"));
    m_cbNotDone = box(QStringLiteral("cbNotDone"), QStringLiteral("Exclude &Not Done tasks and to-dos"), page);
    m_pnlNotDone = colourPanel(QStringLiteral("pnlNotDone"), QStringLiteral("Not Done"), page);
    m_cbDone = box(QStringLiteral("cbDone"), QStringLiteral("Exclude &Done tasks and to-dos"), page);
    m_pnlDone = colourPanel(QStringLiteral("pnlDone"), QStringLiteral("Done"), page);
    // Clicks on the two colour panels are caught in eventFilter and toggle the box next to each
    // panel.
    m_pnlNotDone->installEventFilter(this);
    m_pnlDone->installEventFilter(this);
    m_cbPriority = box(QStringLiteral("cbPriority"), QStringLiteral("&Filter on priority?"), page);
    auto *priorities = new QVBoxLayout;
    priorities->setContentsMargins(20, 0, 0, 0);
    for (int n = 0; n < 5; ++n) {
        // The five priority boxes get no caption here; showSettings names them from the settings'
        // priority names each time it runs.
        m_cbPriorities[size_t(n)] = box(QStringLiteral("cbPriority%1").arg(n + 1), QString(), page);
        priorities->addWidget(m_cbPriorities[size_t(n)]);
    }
    m_cbPrivate = box(QStringLiteral("cbPrivate"), QStringLiteral("Filter on priv&ate tasks?"), page);
    m_rbPrivateOnly = new QRadioButton(QStringLiteral("Pri&vate tasks only"), page);
    m_rbPrivateOnly->setObjectName(QStringLiteral("rbPrivateOnly"));
    m_rbNonPrivate = new QRadioButton(QStringLiteral("Non-p&rivate tasks only"), page);
    m_rbNonPrivate->setObjectName(QStringLiteral("rbNonPrivate"));
    // The two radio buttons share a parent, so they exclude each other, and switching between them
    // toggles both. One connection therefore sees every switch, while a second one would run
    // controlsChanged twice.
    connect(m_rbPrivateOnly, &QRadioButton::toggled, this, &FilterDialog::controlsChanged);
    auto *privates = new QVBoxLayout;
    privates->setContentsMargins(20, 0, 0, 0);
    privates->addWidget(m_rbPrivateOnly);
    privates->addWidget(m_rbNonPrivate);

    auto *layout = new QGridLayout(page);
    layout->addWidget(m_cbNotDone, 0, 0);
    layout->addWidget(m_pnlNotDone, 0, 1);
    layout->addWidget(m_cbDone, 1, 0);
    layout->addWidget(m_pnlDone, 1, 1);
    layout->addWidget(m_cbPriority, 2, 0);
    layout->addLayout(priorities, 3, 0);
    layout->addWidget(m_cbPrivate, 2, 1, Qt::AlignTop);
    layout->addLayout(privates, 3, 1, Qt::AlignTop);
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return page;
}

// --- settings <-> controls ------------------------------------------------

void FilterDialog::showSettings()
{
    // Every setChecked or setCurrentIndex below fires a signal that reaches controlsChanged.
    // Without this flag, the half-loaded controls would be copied back over the settings.
    m_showing = true;
    const FilterSettings &s = m_settings;
    m_cbCategory->setChecked(s.categoryFilter);
    m_lbCategory->showList(s.categories);
    m_cbWhoTo->setChecked(s.whoToFilter);
    m_cbEveryone->setChecked(s.excludeEveryone);
    m_lbWhoTo->showList(s.whoTo);
    m_cbWhoFrom->setChecked(s.whoFromFilter);
    m_lbWhoFrom->showList(s.whoFrom);
    m_cbSubject->setChecked(s.subjectFilter);
    m_cmbContains->setCurrentIndex(s.subjectDoesNotContain ? 1 : 0);
    // The text is set only when it differs, because setting a line edit's text again resets its
    // cursor and undo history, for example when refreshLists calls showSettings while the user is
    // typing.
    if (m_txtSubject->currentText() != s.subjectText)
        m_txtSubject->setEditText(s.subjectText);
    m_cbSubCase->setChecked(s.subjectCaseSensitive);
    m_cbSubWhole->setChecked(s.subjectWholeWord);
    m_cbDateRange->setChecked(s.dateRangeFilter);
    // A stored value outside 0 to 3 is shown as the nearest item: 7 shows the completion date and
    // -1 shows the schedule date.
    m_cmbWhichDate->setCurrentIndex(std::clamp(s.whichDate, 0, 3));
    m_cbDayOfWeek->setChecked(s.dayOfWeekFilter);
    for (int i = 0; i < 7; ++i)
        m_cbWeekdays[size_t(i)]->setChecked(s.weekdayAllowed[size_t(i)]);
    m_cbNotDone->setChecked(s.excludeNotDone);
    m_cbDone->setChecked(s.excludeDone);
    m_cbPriority->setChecked(s.priorityFilter);
    // Priority names beyond the end of the list leave the box caption empty. A name such as "R&D"
    // becomes "R&&D", which displays as "R&D".
    for (int n = 0; n < 5; ++n) {
        // A name from the priority file: an '&' in it is shown, not taken as a mnemonic.
        QString name = n < s.priorityNames.size() ? s.priorityNames.at(n) : QString();
        m_cbPriorities[size_t(n)]->setText(name.replace(QLatin1Char('&'), QStringLiteral("&&")));
        m_cbPriorities[size_t(n)]->setChecked(s.priorityAllowed[size_t(n)]);
    }
    m_cbPrivate->setChecked(s.privateFilter);
    (s.privateOnly ? m_rbPrivateOnly : m_rbNonPrivate)->setChecked(true);
    showDates();
    m_showing = false;
}

void FilterDialog::showDates()
{
    // The dates are shown only in labels and change only through pickDateRange, so they are read
    // straight from the settings, not from any control.
    m_lblStartDate->setText(longDate(m_settings.startDate));
    m_lblEndDate->setText(longDate(m_settings.endDate));
}

// Every control is copied each time, not just the one that changed, so the settings always match
// what the dialog shows. The dates are the exception, because no control holds them.
void FilterDialog::controlsChanged()
{
    if (m_showing)
        return;
    FilterSettings &s = m_settings;
    s.categoryFilter = m_cbCategory->isChecked();
    m_lbCategory->storeInto(s.categories);
    s.whoToFilter = m_cbWhoTo->isChecked();
    s.excludeEveryone = m_cbEveryone->isChecked();
    m_lbWhoTo->storeInto(s.whoTo);
    s.whoFromFilter = m_cbWhoFrom->isChecked();
    m_lbWhoFrom->storeInto(s.whoFrom);
    s.subjectFilter = m_cbSubject->isChecked();
    s.subjectDoesNotContain = m_cmbContains->currentIndex() == 1;
    s.subjectText = m_txtSubject->currentText();
    s.subjectCaseSensitive = m_cbSubCase->isChecked();
    s.subjectWholeWord = m_cbSubWhole->isChecked();
    s.dateRangeFilter = m_cbDateRange->isChecked();
    // currentIndex is -1 when the combo box has no current item, and that case is stored as 0.
    s.whichDate = std::max(0, m_cmbWhichDate->currentIndex());
    s.dayOfWeekFilter = m_cbDayOfWeek->isChecked();
    for (int i = 0; i < 7; ++i)
        s.weekdayAllowed[size_t(i)] = m_cbWeekdays[size_t(i)]->isChecked();
    s.excludeNotDone = m_cbNotDone->isChecked();
    s.excludeDone = m_cbDone->isChecked();
    s.priorityFilter = m_cbPriority->isChecked();
    for (int n = 0; n < 5; ++n)
        s.priorityAllowed[size_t(n)] = m_cbPriorities[size_t(n)]->isChecked();
    s.privateFilter = m_cbPrivate->isChecked();
    s.privateOnly = m_rbPrivateOnly->isChecked();
    refreshStatus();
    Q_EMIT filterChanged();
}

// A click in a list always ends in exactly one controlsChanged. Ticking an unticked filter box
// fires toggled, which runs it and stores the lists too; an already ticked box needs a direct
// call.
void FilterDialog::listClicked(QCheckBox *filterBox)
{
    // A click in a list means the user wants that list to filter, even when
    // the click took the last tick away.
    if (!filterBox->isChecked())
        filterBox->setChecked(true); // announces the change with the list's
    else
        controlsChanged();
}

// Returns the title as shown: "Filters : On" or "Filters : Off".
QString FilterDialog::statusText() const { return m_status->text(); }

void FilterDialog::refreshStatus()
{
    // The shadow option is read on every refresh, so a changed option shows the next time the
    // status is refreshed.
    const bool active = filterIsActive(m_settings);
    applyTitleShadow(m_status, Options::current().shadows);
    m_status->setText(active ? QStringLiteral("Filters : On") : QStringLiteral("Filters : Off"));
    if (active)
        m_status->setTextColor(Qt::red);
}

// --- buttons --------------------------------------------------------------

void FilterDialog::accept()
{
    // okPressed is emitted before the dialog closes. Under exec the base accept ends the loop with
    // Accepted; otherwise the dialog only hides, and the hide saves the settings.
    Q_EMIT okPressed();
    // A modal showing (from another view) ends with its own result.
    if (isModal())
        QDialog::accept();
    else
        hide();
}

void FilterDialog::clearFilters()
{
    FilterSettings &s = m_settings;
    // Only the on/off switches are cleared. The lists, subject text, dates, weekdays and
    // priorities stay, so ticking a box again brings back the earlier choice. showSettings runs
    // with m_showing set, so cleared, not filterChanged, announces the change.
    s.excludeDone = s.excludeNotDone = s.privateFilter = s.priorityFilter = s.categoryFilter = false;
    s.whoToFilter = s.whoFromFilter = s.excludeEveryone = s.subjectFilter = s.dateRangeFilter = false;
    s.dayOfWeekFilter = false;
    showSettings();
    refreshStatus();
    Q_EMIT cleared();
}

void FilterDialog::showInformation()
{
    // The information reflects the settings as the controls currently show them, because
    // controlsChanged stores every change at once.
    FilterInfoDialog info(m_settings, this);
    info.exec();
}

void FilterDialog::pickDateRange()
{
    // A cancelled pick leaves both the dates and the filter untouched.
    const std::optional<DateSpan> span = m_pickDates({m_settings.startDate, m_settings.endDate}, this);
    if (!span)
        return;
    m_settings.startDate = span->start;
    m_settings.endDate = span->end;
    showDates();
    // A new range switches the date filter on. When the box is unticked, ticking it fires toggled,
    // which runs controlsChanged once; calling it here as well would emit filterChanged twice.
    if (m_cbDateRange->isChecked())
        controlsChanged(); // the dates alone changed
    else
        m_cbDateRange->setChecked(true);
}

// --- showing and hiding ---------------------------------------------------

void FilterDialog::applyHints()
{
    // With hints switched off every tool tip is cleared; switching them on restores each one from
    // m_hints.
    const bool on = Options::current().hints;
    for (const auto &[widget, hint] : std::as_const(m_hints))
        widget->setToolTip(on ? hint : QString());
}

void FilterDialog::applyPanelColours()
{
    const Options &o = Options::current();
    // The palette colours show because each panel fills its background. Window is the panel colour
    // and WindowText is the caption colour, both taken from the options.
    const auto paint = [](QLabel *panel, const QColor &back, const QColor &text) {
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, back);
        pal.setColor(QPalette::WindowText, text);
        panel->setPalette(pal);
    };
    paint(m_pnlNotDone, o.notDoneBack, o.notDoneText);
    paint(m_pnlDone, o.doneBack, o.doneText);
}

void FilterDialog::showEvent(QShowEvent *event)
{
    // The dialog is kept and shown again, so the options are reapplied on each showing, not only
    // once at construction.
    QDialog::showEvent(event);
    applyHints();
    applyPanelColours();
    refreshStatus();
}

void FilterDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The options may have changed the looks while the dialog stayed open.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        applyHints();
        applyPanelColours();
        refreshStatus();
    }
}

void FilterDialog::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Only a hide the program asks for goes on to save, whether from hide(), accept or closing.
    if (event->spontaneous())
        return; // minimised with the main window: not closed
    // The subject text goes into the combo box history before the settings are written to the
    // store.
    m_txtSubject->rememberText();
    m_settings.save(m_store);
}

bool FilterDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A left button release on either panel toggles its box. That fires toggled and so runs
    // controlsChanged. Returning true keeps the label from handling the release itself.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == m_pnlNotDone) {
            m_cbNotDone->toggle();
            return true;
        }
        if (watched == m_pnlDone) {
            m_cbDone->toggle();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dv
