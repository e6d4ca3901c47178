/*
 * Fills a store with a demo office inside a single store.write call. Users are written first, and
 * that step throws before anything else is written if the store already has users. Categories,
 * subjects, tasks, to-dos and holidays follow. A generator with a fixed seed drives every random
 * choice, so the same day gives the same data. Records are appended through the RecordRules hooks
 * while AsUser sets the session user and fixes the clock, so their add stamps show the creator and
 * a moment before the record's day.
 */
#include "core/startup/DemoOffice.h"

#include "core/common/Clock.h"
#include "core/common/Recno.h"
#include "core/common/Session.h"
#include "core/datastore/DayCount.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/records/RecordRules.h"
#include "core/records/Tables.h"
#include "core/startup/PasswordHash.h"

#include <QRandomGenerator>

namespace dv::DemoOffice {

namespace {

// The categories and subjects also become the rows of their lookup tables in fill, so every value
// picked for a task or to-do is one those tables list.
const char *const kCategories[] = {"Meeting", "Phone call", "Customer", "Travel", "Admin", "Personal"};
const char *const kSubjects[] = {"Weekly team meeting",
                                 "Call the printer supplier",
                                 "Visit Hoffmann & Sons",
                                 "Quarterly figures",
                                 "Dentist",
                                 "Plan the summer party",
                                 "Review contracts",
                                 "Lunch with the bank",
                                 "Order office supplies",
                                 "Train new colleague",
                                 "Update the price list",
                                 "Trade fair preparation"};
const char *const kTodos[] = {"Tidy up the shared drive", "Renew the software licences",
                              "Collect holiday wishes",   "Fix the meeting room projector",
                              "Write the newsletter",     "Sort the archive boxes"};
const char *const kPriorities[] = {"1 - Urgent", "2 - High", "3 - Med", "4 - Low", "5 - None"};

template<std::size_t N>
QString pick(QRandomGenerator &rnd, const char *const (&names)[N])
{
    // The index is uniform over 0..N-1.
    return QString::fromLatin1(names[rnd.bounded(int(N))]);
}

QStringList userIds()
{
    // The code below indexes this list with bounded(3) and n % 3, so it relies on Users having at
    // least three entries.
    QStringList ids;
    for (const DemoUser &u : Users)
        ids.append(QString::fromLatin1(u.who));
    return ids;
}

// The rules stamp "now" and the current user; the demo writes as if each
// record were entered by its creator a little before its day.
class AsUser {
public:
    // When the clock is already fixed, for example by a test, it is left alone and moment is
    // ignored. Either way, the previous user ID comes back on destruction.
    AsUser(const QString &who, const QDateTime &moment) : m_previous(Session::current().currentUserId)
    {
        Session::current().currentUserId = who;
        m_wasFixed = Clock::isFixed();
        if (!m_wasFixed)
            Clock::setFixed(moment);
    }
    ~AsUser()
    {
        Session::current().currentUserId = m_previous;
        if (!m_wasFixed)
            Clock::reset();
    }

private:
    QString m_previous;
    bool m_wasFixed = false;
};

void addUsers(Store &store)
{
    Table users(store, TableNames::Users);
    users.open();
    // The check comes before any write, so a store with users gets nothing at all.
    if (!users.isEmpty())
        throw EngineError(EngineErrorCode::Other, QStringLiteral("The store already has users: no demo data written."));
    for (const DemoUser &u : Users) {
        users.append();
        users.setValue(Fields::Users::Who, QString::fromLatin1(u.who));
        users.setValue(Fields::Users::FullName, QString::fromLatin1(u.fullName));
        users.setValue(Fields::Users::Password, hashPassword(QString::fromLatin1(u.password)));
        // IsOn false means no demo user starts out logged in.
        users.setValue(Fields::Users::IsOn, false);
        users.setValue(Fields::Users::Supervisor, u.supervisor);
        users.post();
    }
}

void addNamed(Store &store, const QString &table, const QString &field, const QStringList &names)
{
    const RecordRules rules;
    Table t(store, table);
    t.open();
    // The lambda holds rules by reference; rules and t both live to the end of this function.
    t.onNewRecord = [&rules](Table &r) { rules.newCatOrSubject(r); };
    for (const QString &name : names) {
        // Clock::now() is evaluated before AsUser fixes the clock, so names get the real current
        // time unless the clock was already fixed.
        AsUser as(QStringLiteral("ANN"), Clock::now());
        t.append();
        t.setValue(field, name);
        t.post();
    }
}

void addTasks(Store &store, const QDate &today, QRandomGenerator &rnd)
{
    const RecordRules rules;
    Table t(store, TableNames::Events);
    t.open();
    rules.hookTask(t);
    const QStringList users = userIds();
    const QDate from = today.addMonths(-1);
    const QDate to = today.addMonths(2);
    // The span runs from one month back to two months ahead, both ends included. Days 6 and 7
    // (Saturday and Sunday) are skipped.
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        if (d.dayOfWeek() >= 6)
            continue;                          // the office works on weekdays
        // The order of rnd calls below fixes the whole data set; adding, removing or reordering a
        // draw changes every later record.
        const int count = int(rnd.bounded(4)); // 0..3 tasks a day
        for (int i = 0; i < count; ++i) {
            const QString creator = users.at(int(rnd.bounded(3)));
            // bounded(1, 10) gives 1..9, so a task is entered one to nine days before its day, at
            // 09:00.
            AsUser as(creator, QDateTime(d.addDays(-int(rnd.bounded(1, 10))), QTime(9, 0)));
            t.append();
            // The start hour is 8..16 and the minute is 0 or 30.
            const QTime at(8 + int(rnd.bounded(9)), rnd.bounded(2) ? 30 : 0);
            t.setValue(Fields::Events::Date, d);
            t.setValue(Fields::Events::Time, at);
            // One draw in ten gives "Everybody", one in ten a random user (possibly the creator),
            // and the rest the creator alone, in the "ID;" list form.
            const int assignees = int(rnd.bounded(10));
            QString who = creator + u';';
            if (assignees == 0)
                who = QStringLiteral("Everybody");
            else if (assignees == 1)
                who = users.at(int(rnd.bounded(3))) + u';';
            t.setValue(Fields::Events::Who, who);
            t.setValue(Fields::Events::Subject, pick(rnd, kSubjects));
            t.setValue(Fields::Events::Category, pick(rnd, kCategories));
            t.setValue(Fields::Events::Priority, pick(rnd, kPriorities));
            // The duration is 30, 60, 90 or 120 minutes.
            t.setValue(Fields::Events::Duration, 30 * int(rnd.bounded(1, 5)));
            t.setValue(Fields::Events::Private, rnd.bounded(12) == 0);
            t.setValue(
                Fields::Events::Description,
                QStringLiteral("<p>Notes for <b>%1</b>.</p>").arg(t.asString(Fields::Events::Subject).toHtmlEscaped()));
            // Only future tasks get an alarm, one in four, set 15 minutes ahead.
            if (d > today && rnd.bounded(4) == 0) {
                t.setValue(Fields::Events::Alarm, true);
                t.setValue(Fields::Events::AlarmLeadMin, 15);
            }
            // Two in three past tasks are marked done by their creator, one hour after their
            // start.
            if (d < today && rnd.bounded(3) != 0) {
                t.setValue(Fields::Events::Done, true);
                t.setValue(Fields::Events::DoneDate, d);
                t.setValue(Fields::Events::DoneTime, at.addSecs(3600));
                t.setValue(Fields::Events::DoneWho, creator + u';');
            }
            t.post();
        }
    }
}

void addTodos(Store &store, const QDate &today, QRandomGenerator &rnd)
{
    const RecordRules rules;
    Table t(store, TableNames::Todos);
    t.open();
    rules.hookTodo(t);
    const QStringList users = userIds();
    int n = 0;
    for (const char *subject : kTodos) {
        // n is incremented before the date is taken. The first to-do is ANN's, dated today-1; the
        // second is BOB's, dated today-2; and so on in turn.
        const QString creator = users.at(n++ % 3);
        AsUser as(creator, QDateTime(today.addDays(-n), QTime(10, 0)));
        t.append();
        t.setValue(Fields::Todos::Subject, QString::fromLatin1(subject));
        t.setValue(Fields::Todos::Who, creator + u';');
        t.setValue(Fields::Todos::Category, pick(rnd, kCategories));
        t.setValue(Fields::Todos::Priority, pick(rnd, kPriorities));
        t.post();
    }
}

void addHolidays(Store &store, const QDate &today)
{
    Table t(store, TableNames::Holidays);
    t.open();
    // The hook runs at each append, while the AsUser below is in effect. Stamps therefore show
    // ANN, two months before today at 09:00, unless the clock was already fixed.
    t.onNewRecord = [](Table &h) {
        RecordRules::newHoliday(h);
        // The record number is cut to its first 22 characters.
        h.setValue(Fields::Holidays::Recno, makeRecno().left(22));
        h.setValue(Fields::Holidays::AddDate, Clock::today());
        h.setValue(Fields::Holidays::AddTime, Clock::now().time());
        h.setValue(Fields::Holidays::AddWho, currentUserId());
    };
    AsUser as(QStringLiteral("ANN"), QDateTime(today.addMonths(-2), QTime(9, 0)));
    // A holiday of everybody's in a month; the caller sets its day and posts.
    auto everybodys = [&](const QString &name, int month, bool floating) {
        t.append();
        t.setValue(Fields::Holidays::Holiday, name);
        t.setValue(Fields::Holidays::Global, true);
        t.setValue(Fields::Holidays::Who, QStringLiteral("Everybody"));
        t.setValue(Fields::Holidays::Fixed, false);
        t.setValue(Fields::Holidays::Floating, floating);
        t.setValue(Fields::Holidays::Imonth, month);
    };
    auto annual = [&](const QString &name, int month, int day) {
        everybodys(name, month, false);
        t.setValue(Fields::Holidays::MonthDay, day);
        t.post();
    };
    annual(QStringLiteral("New Year's Day"), 1, 1);
    annual(QStringLiteral("Labour Day"), 5, 1);
    annual(QStringLiteral("Christmas Day"), 12, 25);
    // Thanksgiving: the fourth Thursday of November.
    everybodys(QStringLiteral("Thanksgiving"), 11, true);
    t.setValue(Fields::Holidays::Nth, 4);
    t.setValue(Fields::Holidays::DayOfWeek, 5);
    t.setValue(Fields::Holidays::MonthDay, 3 * 7 + 5);
    t.post();
    // Bob's holiday: a week away two weeks from now.
    QDate start = today.addDays(14);
    while (start.dayOfWeek() != 1)
        start = start.addDays(1);
    t.append();
    t.setValue(Fields::Holidays::Holiday, QStringLiteral("Bob on holiday"));
    t.setValue(Fields::Holidays::Global, false);
    t.setValue(Fields::Holidays::Who, QStringLiteral("BOB;"));
    t.setValue(Fields::Holidays::Fixed, true);
    t.setValue(Fields::Holidays::FixStart, start);
    t.setValue(Fields::Holidays::FixEnd, start.addDays(4));
    t.setValue(Fields::Holidays::Imonth, start.month());
    t.setValue(Fields::Holidays::MonthDay, start.day());
    t.post();
}

} // namespace

void fill(Store &store, const QDate &today)
{
    QRandomGenerator rnd(20260309); // the same office every time
    // Users come first, so refusing a store that already has users throws before any other table
    // is written.
    store.write([&] {
        addUsers(store);
        addNamed(store, TableNames::Categories, Fields::Categories::Category,
                 {std::begin(kCategories), std::end(kCategories)});
        addNamed(store, TableNames::Subjects, Fields::Subjects::Subject, {std::begin(kSubjects), std::end(kSubjects)});
        addTasks(store, today, rnd);
        addTodos(store, today, rnd);
        addHolidays(store, today);
    });
}

} // namespace dv::DemoOffice
