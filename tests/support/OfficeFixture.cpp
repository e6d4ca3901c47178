/*
 * Builds a whole office instance for GUI tests: a fixed clock and user, default options, a filter
 * installed as the shared instance, a data module over a test store, and a main window attached to
 * that module. The add helpers write task, to-do and holiday records straight into the store's
 * tables, each keyed from one counter, so keys never repeat within a fixture. The test can then
 * show the window, trigger menu actions by name and read the day grid's subjects. Teardown
 * releases the window before the data module it was attached to.
 */
#include "support/OfficeFixture.h"

#include "core/common/Clock.h"
#include "core/common/Session.h"
#include "core/filters/FilterAccepts.h"
#include "core/options/Options.h"
#include "gui/mainwindow/DayPanel.h"
#include "gui/mainwindow/MainMenus.h"
#include "gui/mainwindow/RecordGridModel.h"
#include "gui/mainwindow/RecordGridView.h"
#include "gui/mainwindow/TfrmMain.h"
#include "gui/mainwindow/TodoPanel.h"

#include <QAction>
#include <QtTest>

namespace dv {

OfficeFixture::OfficeFixture(const QDate &today, const QTime &now, const QString &engine)
    : m_store(engine)
{
    // The clock, user, options and filter are all set before openAll(), so the tables open under
    // them.
    Clock::setFixed(QDateTime(today, now));
    Session::current().currentUserId = QStringLiteral("ABC");
    Options::current() = Options();
    FilterSettings::setInstance(&m_filter);
    m_data = std::make_unique<DataModule>(m_store.store());
    m_data->setViewFilter(FilterCallback(m_filter));
    m_data->openAll();
    m_window = std::make_unique<TfrmMain>();
    m_window->setDataFolder(m_folder.path());
    m_window->attachData(m_data.get());
}

OfficeFixture::~OfficeFixture()
{
    // The window goes first because it holds the data module given to attachData().
    m_window.reset();
    m_data.reset();
    FilterSettings::setInstance(nullptr);
    Clock::reset();
}

QString OfficeFixture::addTask(const QDate &date, const QTime &time, const QString &subject, bool done,
                               const QString &extraField, const QVariant &extraValue)
{
    Table t(m_store.store(), QStringLiteral("dayvault"));
    t.open();
    t.append();
    const QString recno = QStringLiteral("task%1").arg(++m_next, 4, 10, QLatin1Char('0'));
    t.setValue("Recno", recno);
    t.setValue("Date", date);
    t.setValue("Time", time);
    t.setValue("Subject", subject);
    t.setValue("Who", QStringLiteral("ABC;"));
    t.setValue("Done", done);
    t.setValue("Category", QStringLiteral("Office"));
    // An empty field name means no extra value is set.
    if (!extraField.isEmpty())
        t.setValue(extraField, extraValue);
    t.post();
    return recno;
}

QString OfficeFixture::addTodo(const QString &subject, const QString &who)
{
    Table t(m_store.store(), QStringLiteral("tasknone"));
    t.open();
    t.append();
    const QString recno = QStringLiteral("todo%1").arg(++m_next, 4, 10, QLatin1Char('0'));
    t.setValue("Recno", recno);
    t.setValue("Subject", subject);
    t.setValue("Who", who);
    t.setValue("Category", QStringLiteral("Office"));
    t.post();
    return recno;
}

void OfficeFixture::addHoliday(const QString &name, const QDate &date)
{
    Table t(m_store.store(), QStringLiteral("taskhol"));
    t.open();
    t.append();
    // Holiday keys are not zero-padded: a counter of 3 gives "hol3".
    t.setValue("Recno", QStringLiteral("hol%1").arg(++m_next));
    t.setValue("Holiday", name);
    t.setValue("Global", true);
    t.setValue("Who", QStringLiteral("Everybody"));
    t.setValue("Fixed", true);
    t.setValue("FixStart", date);
    t.setValue("FixEnd", date);
    t.setValue("Imonth", date.month());
    t.setValue("MonthDay", date.day());
    t.post();
    // The holiday table handle of the data module is refreshed so it sees the record written
    // through the separate handle.
    m_data->tblHoliday.refresh();
}

void OfficeFixture::show()
{
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    // On failure QVERIFY returns from show() and marks the test failed.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void OfficeFixture::trigger(const QString &actionName)
{
    QAction *a = m_window->menus()->action(actionName);
    // A missing or disabled action fails the test and returns before trigger() is reached.
    QVERIFY2(a, qPrintable(actionName));
    QVERIFY2(a->isEnabled(), qPrintable(actionName + QStringLiteral(" is disabled")));
    a->trigger();
}

RecordGridView &OfficeFixture::dayGrid() { return *m_window->dayPanel()->grid(); }
RecordGridView &OfficeFixture::todoGrid() { return *m_window->todoPanel()->grid(); }

QStringList OfficeFixture::daySubjects()
{
    QStringList list;
    RecordGridModel *m = m_window->dayPanel()->model();
    // Subjects come out in the model's row order, one per row.
    for (int r = 0; r < m->rowCount(); ++r)
        list << m->fieldValue(r, QStringLiteral("Subject")).toString();
    return list;
}

} // namespace dv
