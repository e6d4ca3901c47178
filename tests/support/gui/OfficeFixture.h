#pragma once

// A main window on a fresh SQLite store, as the program runs it: settings in
// a temporary folder, the data module with its handles open, the filter,
// user ABC logged in, the clock pinned.
//
//   OfficeFixture office(QDate(2001, 1, 31));
//   office.addTask(QDate(2001, 2, 28), QTime(9, 0), "Payroll");
//   office.show();                 // the first showing: calendars on today
//   office.trigger("NextMonth1");

#include "core/filters/FilterSettings.h"
#include "core/records/DataModule.h"
#include "support/FixedWorld.h"
#include "support/TempSettings.h"
#include "support/TestStores.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTime>
#include <memory>

namespace dv {

class MainWindow;
class RecordGridView;

class OfficeFixture {
public:
    explicit OfficeFixture(const QDate &today, const QTime &now = QTime(10, 0),
                           const QString &engine = QStringLiteral("sqlite"));
    ~OfficeFixture();

    MainWindow &window() { return *m_window; }
    DataModule &data() { return *m_data; }
    Store &store() { return m_store.store(); }
    const AliasSettings &storeSettings() const { return m_store.settings(); }
    FilterSettings &filter() { return m_filter; }
    SettingsStore &settings() { return m_settings.store(); }
    QString dataFolder() const { return m_folder.path(); }

    // Written without the record rules, as another program would.
    QString addTask(const QDate &date, const QTime &time, const QString &subject, bool done = false,
                    const QString &extraField = QString(), const QVariant &extraValue = QVariant());
    QString addTodo(const QString &subject, const QString &who = QStringLiteral("ABC;"));
    void addHoliday(const QString &name, const QDate &date);

    // Shows the window (the first showing finishes the start-up) and waits
    // until it is the active window.
    void show();
    void trigger(const QString &actionName);
    RecordGridView &dayGrid();
    RecordGridView &todoGrid();
    QStringList daySubjects();

private:
    test::FixedWorld m_world;
    TempSettings m_settings;
    QTemporaryDir m_folder;
    test::TestStore m_store;
    FilterSettings m_filter;
    std::unique_ptr<DataModule> m_data;
    std::unique_ptr<MainWindow> m_window;
    int m_next = 0;
};

} // namespace dv
