// The main window's sizes and positions kept between runs: the client size
// and the three splitter positions (read at creation, written at close),
// the grid layouts, and the memorized arrangement of the Resize menu.
#include "gui/mainwindow/MainWindow.h"

#include "core/calendar/GridColumns.h"
#include "core/common/Prompter.h"
#include "core/settings/SettingsStore.h"
#include "gui/common/RecordGridModel.h"
#include "gui/common/RecordGridView.h"
#include "gui/mainwindow/CalendarPanel.h"
#include "gui/mainwindow/DayPanel.h"
#include "gui/mainwindow/MainSettings.h"
#include "gui/mainwindow/MainToolbar.h"
#include "gui/mainwindow/TodoPanel.h"

#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <algorithm>

namespace dv {

namespace {
const QString kMemorize = QLatin1String(MainSettings::MemorizeSection);
const QString kMain = QLatin1String(MainSettings::MainSection);

// A splitter's position is the size of its first section.
int position(const QSplitter *s) { return s->sizes().value(0); }

void setPosition(QSplitter *s, int pos)
{
    const int total = s->orientation() == Qt::Horizontal ? s->width() : s->height();
    const int whole = std::max(total, pos + s->handleWidth() + 1);
    s->setSizes({pos, std::max(0, whole - pos - s->handleWidth())});
}
} // namespace

// The client area is the window below its menu bar. On the first start
// (nothing stored yet) the window takes about two thirds of the screen, never
// less than the stored defaults, and the to-do section gets what the day
// section leaves.
void MainWindow::loadWindowValues()
{
    const SettingsStore &s = SettingsStore::instance();
    int width = s.readProperty(RootProperties::MainClientWidth);
    int height = s.readProperty(RootProperties::MainClientHeight);
    m_firstStart = !s.contains(QString(), QLatin1String(RootProperties::MainClientWidth.valueName));
    if (const QScreen *screen = this->screen(); m_firstStart && screen) {
        const QSize available = screen->availableGeometry().size();
        width = std::clamp(available.width() * 2 / 3, std::min(width, available.width()), available.width());
        height = std::clamp(available.height() * 2 / 3, std::min(height, available.height()), available.height());
    }
    resize(width, height + menuBar()->sizeHint().height());
    // The positions are applied once the window has its size (first showing).
    m_splitPositions = {s.readProperty(RootProperties::MainSplit2), s.readProperty(RootProperties::MainSplit1),
                        s.readProperty(RootProperties::MainSplitDay)};
}

void MainWindow::applySplitPositions()
{
    int todoSplit = m_splitPositions[0];
    // The first start leaves the to-do section room for all its buttons.
    if (m_firstStart)
        todoSplit = std::max(1, std::min(todoSplit, m_todoSplit->height() - m_todoSplit->handleWidth() -
                                                        m_todo->heightShowingAllButtons()));
    setPosition(m_todoSplit, todoSplit);
    setPosition(m_calendarsSplit, m_splitPositions[1]);
    setPosition(m_day->splitDay(), m_splitPositions[2]);
}

void MainWindow::saveWindowValues()
{
    SettingsStore &s = SettingsStore::instance();
    s.writeProperty(RootProperties::MainClientWidth, width());
    s.writeProperty(RootProperties::MainClientHeight, height() - menuBar()->height());
    s.writeProperty(RootProperties::MainSplit2, position(m_todoSplit));
    s.writeProperty(RootProperties::MainSplit1, position(m_calendarsSplit));
    s.writeProperty(RootProperties::MainSplitDay, position(m_day->splitDay()));
    s.saveGridLayout(kMain, QLatin1String(MainSettings::DayGrid), m_day->model()->columnDescriptions());
    s.saveGridLayout(kMain, QLatin1String(MainSettings::TodoGrid), m_todo->model()->columnDescriptions());
    s.write(MainSettings::SmallButtons, m_toolbar->smallButtons());
    s.sync();
}

void MainWindow::memorizeLayout()
{
    if (!askYesNo(QStringLiteral("Really memorize current screen positions?")))
        return;
    SettingsStore &s = SettingsStore::instance();
    const QRect g = geometry();
    s.write(MainSettings::Memorized, true);
    s.write(MainSettings::MemorizedTop, g.top());
    s.write(MainSettings::MemorizedLeft, g.left());
    s.write(MainSettings::MemorizedHeight, g.height());
    s.write(MainSettings::MemorizedWidth, g.width());
    s.write(MainSettings::MemorizedCalendarsSplit, position(m_calendarsSplit));
    s.write(MainSettings::MemorizedTodoSplit, position(m_todoSplit));
    s.write(MainSettings::MemorizedSplitDay, position(m_day->splitDay()));
    s.saveGridLayout(kMemorize, QLatin1String(MainSettings::DayGrid), m_day->model()->columnDescriptions());
    s.saveGridLayout(kMemorize, QLatin1String(MainSettings::TodoGrid), m_todo->model()->columnDescriptions());
    s.sync();
}

void MainWindow::restoreLayout()
{
    const SettingsStore &s = SettingsStore::instance();
    if (!s.read(MainSettings::Memorized)) {
        showError(QStringLiteral("Screen has not yet been memorized"));
        return;
    }
    if (isMaximized())
        showNormal();
    setGeometry(s.read(MainSettings::MemorizedLeft), s.read(MainSettings::MemorizedTop),
                s.read(MainSettings::MemorizedWidth), s.read(MainSettings::MemorizedHeight));
    setPosition(m_calendarsSplit, s.read(MainSettings::MemorizedCalendarsSplit));
    setPosition(m_todoSplit, s.read(MainSettings::MemorizedTodoSplit));
    setPosition(m_day->splitDay(), s.read(MainSettings::MemorizedSplitDay));
    QStringList day = m_day->model()->columnDescriptions();
    if (s.restoreGridLayout(kMemorize, QLatin1String(MainSettings::DayGrid), day)) {
        m_day->model()->setColumns(day);
        reloadDayGrid(m_day->grid()->currentKey());
    }
    QStringList todo = m_todo->model()->columnDescriptions();
    if (s.restoreGridLayout(kMemorize, QLatin1String(MainSettings::TodoGrid), todo)) {
        m_todo->model()->setColumns(todo);
        reloadTodoGrid(m_todo->grid()->currentKey());
    }
    resizeCalendars();
}

} // namespace dv
