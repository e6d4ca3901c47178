/*
 * Builds the non-modal "Search for text" dialog and steps a TextSearch through the events or the
 * to-dos table. showIn sets the mode and drops any open search, so the next step reopens it from
 * the start. Each step button calls search, which reads the options, lets a to-do search follow
 * the list's order and row, steps, and hands the hit's date and key to the Target callbacks.
 * Engine errors go to the status line through showError.
 */
#include "gui/search/SearchWindow.h"
#include "gui/common/HelpWindow.h"

#include "core/datastore/EngineError.h"
#include "core/datastore/Store.h"
#include "core/datastore/StoreReachability.h"
#include "core/filters/FilterSettings.h"
#include "core/records/Tables.h"
#include "core/settings/DisplayFormats.h"
#include "core/settings/SettingsStore.h"
#include "gui/common/Guarded.h"
#include "gui/common/HistoryComboBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

namespace dv {

namespace {
// Read and written with an empty section; restorePosition reads them with -1 as the default,
// meaning no position was ever saved.
const QString kTop = QStringLiteral("SearchTop");
const QString kLeft = QStringLiteral("SearchLeft");
} // namespace

SearchWindow::SearchWindow(Store &store, Target target, QWidget *parent)
    // A dialog window, not a tool window: Qt lets the keys of a tool window
    // run its parent's shortcuts, so Enter, Delete and the Alt letters typed
    // here would act on the main window instead of on this window.
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_store(store), m_target(std::move(target))
{
    setObjectName(QStringLiteral("TfrmSearch"));
    HelpWindow::installHelpKey(this, QStringLiteral("Search_and_Browse"));
    setModal(false);
    setWindowTitle(QStringLiteral("Search for text"));

    auto *findLabel = new QLabel(QStringLiteral("Find wh&at:"), this);
    m_text =
        new HistoryComboBox(SettingsStore::instance(), QStringLiteral("txtSearch"), QStringLiteral("txtSearch"), this);
    m_text->setObjectName(QStringLiteral("txtSearch"));
    m_text->setMinimumWidth(260);
    findLabel->setBuddy(m_text);

    auto *optionsBox = new QGroupBox(QStringLiteral("Options"), this);
    m_case = new QCheckBox(QStringLiteral("Match &case?"), optionsBox);
    m_case->setObjectName(QStringLiteral("cbCase"));
    m_whole = new QCheckBox(QStringLiteral("Match &whole word only?"), optionsBox);
    m_whole->setObjectName(QStringLiteral("cbWhole"));
    auto *ol = new QVBoxLayout(optionsBox);
    ol->addWidget(m_case);
    ol->addWidget(m_whole);

    auto *whatBox = new QGroupBox(QStringLiteral("Search what?"), this);
    m_subject = new QCheckBox(QStringLiteral("Search s&ubject"), whatBox);
    m_subject->setObjectName(QStringLiteral("cbSubject"));
    m_subject->setChecked(true);
    m_memo = new QCheckBox(QStringLiteral("Search contents of &memo"), whatBox);
    m_memo->setObjectName(QStringLiteral("cbMemo"));
    m_memo->setChecked(true);
    auto *wl = new QVBoxLayout(whatBox);
    wl->addWidget(m_subject);
    wl->addWidget(m_memo);

    const auto button = [this](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Without auto-default a focused button does not take over Enter, so Enter keeps pressing
        // Next, the only default button, wherever the focus is.
        b->setAutoDefault(false);
        return b;
    };
    m_first = button(QStringLiteral("&First"), "btFirst");
    m_next = button(QStringLiteral("&Next"), "btNext");
    m_prior = button(QStringLiteral("&Prior"), "btPrior");
    m_last = button(QStringLiteral("&Last"), "btLast");
    QPushButton *cancel = button(QStringLiteral("Cancel"), "btCancel");
    m_next->setDefault(true);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setTextFormat(Qt::PlainText); // subjects and engine messages, never markup
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setFrameShadow(QFrame::Sunken);
    // Six pixels over one text line keep the framed status line from collapsing while it is empty.
    m_status->setMinimumHeight(m_status->fontMetrics().height() + 6);

    auto *findRow = new QHBoxLayout;
    findRow->addWidget(findLabel);
    findRow->addWidget(m_text, 1);
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(optionsBox);
    boxes->addWidget(whatBox);
    auto *left = new QVBoxLayout;
    left->addLayout(findRow);
    left->addLayout(boxes);
    left->addStretch();
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {m_first, m_next, m_prior, m_last, cancel})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_status);

    connect(m_first, &QPushButton::clicked, this, guardedSlot([this] { search(SearchStep::First); }));
    connect(m_next, &QPushButton::clicked, this, guardedSlot([this] { search(SearchStep::Next); }));
    connect(m_prior, &QPushButton::clicked, this, guardedSlot([this] { search(SearchStep::Prior); }));
    connect(m_last, &QPushButton::clicked, this, guardedSlot([this] { search(SearchStep::Last); }));
    // Cancel only hides the window; the object stays, and so do its texts and options for the next
    // showIn.
    connect(cancel, &QPushButton::clicked, this, [this] {
        savePosition();
        hide();
    });
    // Unchecking both subject and memo disables the four step buttons; the direct call makes the
    // start state match the boxes.
    connect(m_subject, &QCheckBox::toggled, this, &SearchWindow::updateButtons);
    connect(m_memo, &QCheckBox::toggled, this, &SearchWindow::updateButtons);
    updateButtons();
    // adjustSize must come first: restorePosition centres by rect(), which has the final size only
    // after the layout has sized the dialog.
    adjustSize();
    restorePosition();
}

SearchWindow::~SearchWindow() = default;

void SearchWindow::restorePosition()
{
    const SettingsStore &s = SettingsStore::instance();
    const int left = s.readInteger(QString(), kLeft, -1);
    const int top = s.readInteger(QString(), kTop, -1);
    // No saved left edge: centre on the parent's screen, or the primary one. An available area
    // centred at (960, 540) minus the rect centre (199, 99) of a 400 by 200 dialog moves it to
    // (761, 441).
    if (left < 0) {
        const QScreen *screen = parentWidget() ? parentWidget()->screen() : QApplication::primaryScreen();
        if (screen)
            move(screen->availableGeometry().center() - rect().center());
        return;
    }
    // A saved top above the screen is clamped to 0; the left edge is used as stored.
    move(left, std::max(top, 0));
}

void SearchWindow::savePosition()
{
    SettingsStore &s = SettingsStore::instance();
    s.writeInteger(QString(), kTop, y());
    s.writeInteger(QString(), kLeft, x());
}

void SearchWindow::closeEvent(QCloseEvent *event)
{
    savePosition();
    QDialog::closeEvent(event);
}

void SearchWindow::updateButtons()
{
    const bool on = m_subject->isChecked() || m_memo->isChecked();
    for (QPushButton *b : {m_first, m_next, m_prior, m_last})
        b->setEnabled(on);
}

void SearchWindow::showIn(Mode mode)
{
    m_mode = mode;
    setWindowTitle(mode == Mode::DailyTasks ? QStringLiteral("Search for text within daily tasks")
                                            : QStringLiteral("Search for text within to-do's"));
    m_status->clear();
    // Reopened at every showing: back on the first record.
    m_search.reset();
    // When this fails the status line says why, and search tries to open again on the next button
    // press.
    openSearch();
    show();
    raise();
    activateWindow();
    m_text->setFocus();
}

SearchOptions SearchWindow::options() const
{
    SearchOptions o;
    o.text = m_text->currentText();
    o.matchCase = m_case->isChecked();
    o.wholeWord = m_whole->isChecked();
    o.subject = m_subject->isChecked();
    o.memo = m_memo->isChecked();
    return o;
}

QString SearchWindow::statusText() const { return m_status->text(); }

bool SearchWindow::openSearch()
{
    try {
        // Daily tasks are stepped by date, then time; to-dos in the list's order, or by category
        // when the list gives none.
        m_search = std::make_unique<TextSearch>(
            m_store, m_mode == Mode::DailyTasks ? TableNames::Events : TableNames::Todos,
            m_mode == Mode::DailyTasks ? QStringList{Fields::Events::Date, Fields::Events::Time} : todoOrder());
        return true;
    } catch (const EngineError &e) {
        // The status line says why nothing is found; the next button tries again.
        m_search.reset();
        showError(e);
        return false;
    }
}

QStringList SearchWindow::todoOrder() const
{
    // An unset callback and an empty order both fall back to the category field alone.
    QStringList order = m_target.todoOrder ? m_target.todoOrder() : QStringList();
    if (order.isEmpty())
        order = QStringList{Fields::Todos::Category};
    return order;
}

void SearchWindow::followTodoList(SearchStep step)
{
    // The list may have been sorted anew, and the user may have moved in it,
    // since the last step: the search goes on from the row shown.
    m_search->setOrder(todoOrder());
    // Only Next and Prior go on from the list's current row; First and Last start from an end, so
    // no position is set for them.
    if ((step == SearchStep::Next || step == SearchStep::Prior) && m_target.currentTodo)
        m_search->setPosition(m_target.currentTodo());
}

void SearchWindow::showError(const EngineError &e)
{
    // A lost server has one notice for the whole outage (the main window's
    // status bar); the technical text is the log's.
    if (e.connectionLost()) {
        reportEngineError(e);
        m_status->setText(StoreReachability::noticeText());
    } else {
        m_status->setText(e.message());
    }
}

void SearchWindow::search(SearchStep step)
{
    const SearchOptions o = options();
    // An empty text, or neither subject nor memo chosen, does nothing: no history entry and no
    // status change.
    if (o.text.isEmpty() || (!o.subject && !o.memo))
        return;
    m_text->rememberText();
    m_status->clear();
    // A failed earlier open left m_search empty; a second failure returns with the error already
    // in the status line.
    if (!m_search && !openSearch())
        return;
    // The override cursor stays until restored, so both the error path and the normal path restore
    // it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<TextSearch::Hit> hit;
    try {
        if (m_mode == Mode::Todos)
            followTodoList(step);
        // The callback gets a share from 0 to 1: 0.42 shows "Searching... 42%". processEvents lets
        // the label repaint but leaves user input unprocessed during the step. It returns true
        // each time.
        hit = m_search->step(step, o, FilterSettings::instance(), [this](double share) {
            m_status->setText(QStringLiteral("Searching... %1%").arg(int(share * 100)));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        });
    } catch (const EngineError &e) {
        QApplication::restoreOverrideCursor();
        showError(e);
        return;
    }
    QApplication::restoreOverrideCursor();
    // No hit leaves the main window where it is; only the status line changes.
    if (!hit) {
        m_status->setText(QStringLiteral("NOT FOUND"));
        return;
    }
    const TableDef *def = m_store.tableDef(m_mode == Mode::DailyTasks ? TableNames::Events : TableNames::Todos);
    // Finds the field's index in the table definition; a missing definition or field gives a null
    // QVariant instead of an index into the values.
    const auto value = [&](const QString &field) {
        const int i = def ? def->fieldIndex(field) : -1;
        return i < 0 ? QVariant() : hit->values.at(i);
    };
    const QVariantList key{value(Fields::Events::Recno)};
    const QString subject = value(Fields::Events::Subject).toString();
    if (m_mode == Mode::DailyTasks) {
        // A task hit shows its time in the display format before the subject, then moves the
        // calendar to the hit's date.
        m_status->setText(DisplayFormats::timeText(value(Fields::Events::Time).toTime()) + QLatin1Char(' ') + subject);
        if (m_target.showTask)
            m_target.showTask(value(Fields::Events::Date).toDate(), key);
    } else {
        m_status->setText(subject);
        if (m_target.showTodo)
            m_target.showTodo(key);
    }
}

} // namespace dv
