#pragma once
// A data module on a fresh store of either engine, a scripted prompter, a
// temporary settings file, user "AB" logged in and the clock pinned.

#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/datastore/Table.h"
#include "core/holidays/HolidayRule.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "support/TempSettings.h"
#include "support/TestStores.h"

#include <QtTest>
#include <memory>

namespace dv::test {

inline const QDateTime kNow(QDate(2026, 3, 11), QTime(14, 20, 33));

class EditorFixture {
public:
    explicit EditorFixture(const QString &engine, bool withContacts = false)
        : ts(engine),
          contacts(withContacts ? std::make_unique<TestStore>(engine, QList<TableDef>{Tables::contact()}) : nullptr),
          dm(ts.store())
    {
        Clock::setFixed(kNow);
        Session::current().currentUserId = QStringLiteral("AB");
        if (contacts)
            dm.attachContactStore(&contacts->store());
        dm.openAll();
    }
    ~EditorFixture()
    {
        dm.closeAll();
        Clock::reset();
    }

    // A one-time holiday on one day for the given Who list ("Everybody" for all).
    void addHoliday(const QString &name, const QString &who, const QDate &date)
    {
        Table &h = dm.tblHoliday;
        h.append();
        h.setValue("Recno", name.left(22));
        h.setValue("Holiday", name);
        h.setValue("Fixed", true);
        h.setValue("FixStart", date);
        h.setValue("FixEnd", date);
        h.setValue("QUntil", false);
        h.setValue("Global", who == QLatin1String("Everybody"));
        h.setValue("Who", who);
        applyHolidaySaveRules(h);
        QVERIFY(h.post());
    }

    // A saved task or to-do made through the shared handle (so with the rules).
    QString addTask(const QList<QPair<QString, QVariant>> &values) { return addRecord(dm.tblEvents, values); }
    QString addTodo(const QList<QPair<QString, QVariant>> &values) { return addRecord(dm.tblTodo, values); }

    // Puts the shared handle on a task in edit mode, as the main window does.
    void editTask(const QString &recno)
    {
        Table &t = dm.tblEvents;
        t.setIndexName(QString());
        QVERIFY(t.findKey({recno}));
        t.setIndexName("iDateTime");
        t.edit();
    }

    // The same for a to-do on the shared to-do handle.
    void editTodo(const QString &recno)
    {
        QVERIFY(dm.tblTodo.findKey({recno}));
        dm.tblTodo.edit();
    }

    // The stored record, read through a handle of its own.
    std::unique_ptr<Table> stored(const QString &table, const QString &recno)
    {
        auto t = std::make_unique<Table>(ts.store(), table);
        t->open();
        if (!t->findKey({recno}))
            return nullptr;
        return t;
    }

    int count(const QString &table)
    {
        Table t(ts.store(), table);
        t.open();
        return t.recordCount();
    }

    TempSettings settings;
    ScriptedPrompter prompter;
    TestStore ts;
    std::unique_ptr<TestStore> contacts;
    DataModule dm;

private:
    static QString addRecord(Table &t, const QList<QPair<QString, QVariant>> &values)
    {
        t.append();
        for (const auto &[field, value] : values)
            t.setValue(field, value);
        const QString recno = t.asString("Recno");
        t.post();
        return recno;
    }
};

} // namespace dv::test
