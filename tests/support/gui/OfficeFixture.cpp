/*
 * Builds the office test world. The constructor pins the clock and user, opens a data module on
 * the test store, installs the filter and creates a main window that uses the temporary folder.
 * The add methods write rows straight into the tables with test::insertRow and take their record
 * numbers from one counter. The destructor removes the window before the data module and clears
 * the global filter instance last.
 */
#include "support/OfficeFixture.h"

#include "core/filters/FilterAccepts.h"
#include "gui/common/RecordGridModel.h"
#include "gui/common/RecordGridView.h"
#include "gui/mainwindow/DayPanel.h"
#include "gui/mainwindow/MainMenus.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/TodoPanel.h"
#include "support/TestRows.h"

#include <QAction>
#include <QtTest>

namespace dv {

OfficeFixture::OfficeFixture(const QDate &today, const QTime &now, const QString &engine)
    : m_world(QDateTime(today, now), QStringLiteral("ABC")), m_store(engine)
{
    // The global filter is set before the data module and window are built, and it is cleared only
    // after both are gone.
    FilterSettings::setInstance(&m_filter);
    m_data = std::make_unique<DataModule>(m_store.store());
    installFilter(*m_data, &m_filter);
    m_data->openAll();
    m_window = std::make_unique<MainWindow>();
    m_window->setDataFolder(m_folder.path());
    m_window->attachData(m_data.get());
}

OfficeFixture::~OfficeFixture()
{
    // The window is reset first because it holds a raw pointer to the data module given by
    // attachData.
    m_window.reset();
    m_data.reset();
    FilterSettings::setInstance(nullptr);
}

QString OfficeFixture::addTask(const QDate &date, const QTime &time, const QString &subject, bool done,
                               const QString &extraField, const QVariant &extraValue)
{
    const QString recno = QStringLiteral("task%1").arg(++m_next, 4, 10, QLatin1Char('0'));
    test::Fields row{{"Recno", recno},
                     {"Date", date},
                     {"Time", time},
                     {"Subject", subject},
                     {"Who", QStringLiteral("ABC;")},
                     {"Done", done},
                     {"Category", QStringLiteral("Office")}};
    // An optional extra column is appended after the fixed ones.
    if (!extraField.isEmpty())
        row.append({extraField, extraValue});
    test::insertRow(m_store.store(), QStringLiteral("dayvault"), row);
    return recno;
}

QString OfficeFixture::addTodo(const QString &subject, const QString &who)
{
    const QString recno = QStringLiteral("todo%1").arg(++m_next, 4, 10, QLatin1Char('0'));
    test::insertRow(m_store.store(), QStringLiteral("tasknone"),
                    {{"Recno", recno}, {"Subject", subject}, {"Who", who}, {"Category", QStringLiteral("Office")}});
    return recno;
}

void OfficeFixture::addHoliday(const QString &name, const QDate &date)
{
    // Holiday numbers are not padded, so a third added row gets "hol3".
    test::insertRow(m_store.store(), QStringLiteral("taskhol"),
                    {{"Recno", QStringLiteral("hol%1").arg(++m_next)},
                     {"Holiday", name},
                     {"Global", true},
                     {"Who", QStringLiteral("Everybody")},
                     {"Fixed", true},
                     {"FixStart", date},
                     {"FixEnd", date},
                     {"Imonth", date.month()},
                     {"MonthDay", date.day()}});
    m_data->tblHoliday.refresh();
}

void OfficeFixture::show()
{
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void OfficeFixture::trigger(const QString &actionName)
{
    auto *a = m_window->findChild<QAction *>(actionName);
    // QVERIFY2 returns on failure, so a missing or disabled action is never triggered.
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
    // Subjects come in the day panel model's row order.
    for (int r = 0; r < m->rowCount(); ++r)
        list << m->fieldValue(r, QStringLiteral("Subject")).toString();
    return list;
}

} // namespace dv
