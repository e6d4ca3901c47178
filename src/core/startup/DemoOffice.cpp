#include "core/startup/DemoOffice.h"

#include "core/common/Clock.h"
#include "core/common/DayCount.h"
#include "core/common/Recno.h"
#include "core/common/Session.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/RecordRules.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/startup/PasswordHash.h"

#include <QRandomGenerator>

namespace dv::DemoOffice {

namespace {

const char *const kCategories[] = {"Meeting", "Phone call", "Customer", "Travel", "Admin", "Personal"};
const char *const kSubjects[] = {"Weekly team meeting", "Call the printer supplier", "Visit Hoffmann & Sons",
                                 "Quarterly figures", "Dentist", "Plan the summer party", "Review contracts",
                                 "Lunch with the bank", "Order office supplies", "Train new colleague",
                                 "Update the price list", "Trade fair preparation"};
const char *const kTodos[] = {"Tidy up the shared drive", "Renew the software licences", "Collect holiday wishes",
                              "Fix the meeting room projector", "Write the newsletter", "Sort the archive boxes"};
const char *const kPriorities[] = {"1 - Urgent", "2 - High", "3 - Med", "4 - Low", "5 - None"};

template <std::size_t N>
QString pick(QRandomGenerator &rnd, const char *const (&names)[N])
{
    return QString::fromLatin1(names[rnd.bounded(int(N))]);
}

QStringList userIds()
{
    QStringList ids;
    for (const DemoUser &u : Users)
        ids.append(QString::fromLatin1(u.who));
    return ids;
}

// The rules stamp "now" and the current user; the demo writes as if each
// record were entered by its creator a little before its day.
class AsUser {
public:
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
    Table users(store, QStringLiteral("taskuser"));
    users.open();
    if (!users.isEmpty())
        throw EngineError(EngineErrorCode::Other, QStringLiteral("The store already has users: no demo data written."));
    for (const DemoUser &u : Users) {
        users.append();
        users.setValue(QStringLiteral("who"), QString::fromLatin1(u.who));
        users.setValue(QStringLiteral("fullname"), QString::fromLatin1(u.fullName));
        users.setValue(QStringLiteral("password"), hashPassword(QString::fromLatin1(u.password)));
        users.setValue(QStringLiteral("IsOn"), false);
        users.setValue(QStringLiteral("supervisor"), u.supervisor);
        users.post();
    }
}

void addNamed(Store &store, const QString &table, const QString &field, const QStringList &names)
{
    Table t(store, table);
    t.open();
    t.onNewRecord = RecordRules::newCatOrSubject;
    for (const QString &name : names) {
        AsUser as(QStringLiteral("ANN"), Clock::now());
        t.append();
        t.setValue(field, name);
        t.post();
    }
}

void addTasks(Store &store, const QDate &today, QRandomGenerator &rnd)
{
    Table t(store, QStringLiteral("dayvault"));
    t.open();
    t.onNewRecord = RecordRules::newTask;
    t.beforePost = RecordRules::taskBeforePost;
    const QStringList users = userIds();
    const QDate from = today.addMonths(-1);
    const QDate to = today.addMonths(2);
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        if (d.dayOfWeek() >= 6)
            continue; // the office works on weekdays
        const int count = int(rnd.bounded(4)); // 0..3 tasks a day
        for (int i = 0; i < count; ++i) {
            const QString creator = users.at(int(rnd.bounded(3)));
            AsUser as(creator, QDateTime(d.addDays(-int(rnd.bounded(1, 10))), QTime(9, 0)));
            t.append();
            const QTime at(8 + int(rnd.bounded(9)), rnd.bounded(2) ? 30 : 0);
            t.setValue(QStringLiteral("Date"), d);
            t.setValue(QStringLiteral("Time"), at);
            const int assignees = int(rnd.bounded(10));
            QString who = creator + u';';
            if (assignees == 0)
                who = QStringLiteral("Everybody");
            else if (assignees == 1)
                who = users.at(int(rnd.bounded(3))) + u';';
            t.setValue(QStringLiteral("Who"), who);
            t.setValue(QStringLiteral("Subject"), pick(rnd, kSubjects));
            t.setValue(QStringLiteral("Category"), pick(rnd, kCategories));
            t.setValue(QStringLiteral("Priority"), pick(rnd, kPriorities));
            t.setValue(QStringLiteral("Duration"), 30 * int(rnd.bounded(1, 5)));
            t.setValue(QStringLiteral("Private"), rnd.bounded(12) == 0);
            t.setValue(QStringLiteral("Description"),
                       QStringLiteral("<p>Notes for <b>%1</b>.</p>").arg(t.asString(QStringLiteral("Subject")).toHtmlEscaped()));
            if (d > today && rnd.bounded(4) == 0) {
                t.setValue(QStringLiteral("Alarm"), true);
                t.setValue(QStringLiteral("AlarmLeadMin"), 15);
            }
            if (d < today && rnd.bounded(3) != 0) {
                t.setValue(QStringLiteral("Done"), true);
                t.setValue(QStringLiteral("DoneDate"), d);
                t.setValue(QStringLiteral("DoneTime"), at.addSecs(3600));
                t.setValue(QStringLiteral("DoneWho"), creator + u';');
            }
            t.post();
        }
    }
}

void addTodos(Store &store, const QDate &today, QRandomGenerator &rnd)
{
    Table t(store, QStringLiteral("tasknone"));
    t.open();
    t.onNewRecord = RecordRules::newTodo;
    t.beforePost = RecordRules::todoBeforePost;
    const QStringList users = userIds();
    int n = 0;
    for (const char *subject : kTodos) {
        const QString creator = users.at(n++ % 3);
        AsUser as(creator, QDateTime(today.addDays(-n), QTime(10, 0)));
        t.append();
        t.setValue(QStringLiteral("Subject"), QString::fromLatin1(subject));
        t.setValue(QStringLiteral("Who"), creator + u';');
        t.setValue(QStringLiteral("Category"), pick(rnd, kCategories));
        t.setValue(QStringLiteral("Priority"), pick(rnd, kPriorities));
        t.post();
    }
}

void addHolidays(Store &store, const QDate &today)
{
    Table t(store, QStringLiteral("taskhol"));
    t.open();
    t.onNewRecord = [](Table &h) {
        RecordRules::newHoliday(h);
        h.setValue(QStringLiteral("Recno"), MakeRecno().left(22));
        h.setValue(QStringLiteral("AddDate"), Clock::today());
        h.setValue(QStringLiteral("AddTime"), Clock::now().time());
        h.setValue(QStringLiteral("AddWho"), CurrentUserId());
    };
    AsUser as(QStringLiteral("ANN"), QDateTime(today.addMonths(-2), QTime(9, 0)));
    // A holiday of everybody's in a month; the caller sets its day and posts.
    auto everybodys = [&](const QString &name, int month, bool floating) {
        t.append();
        t.setValue(QStringLiteral("Holiday"), name);
        t.setValue(QStringLiteral("Global"), true);
        t.setValue(QStringLiteral("Who"), QStringLiteral("Everybody"));
        t.setValue(QStringLiteral("Fixed"), false);
        t.setValue(QStringLiteral("Floating"), floating);
        t.setValue(QStringLiteral("Imonth"), month);
    };
    auto annual = [&](const QString &name, int month, int day) {
        everybodys(name, month, false);
        t.setValue(QStringLiteral("MonthDay"), day);
        t.post();
    };
    annual(QStringLiteral("New Year's Day"), 1, 1);
    annual(QStringLiteral("Labour Day"), 5, 1);
    annual(QStringLiteral("Christmas Day"), 12, 25);
    // Thanksgiving: the fourth Thursday of November.
    everybodys(QStringLiteral("Thanksgiving"), 11, true);
    t.setValue(QStringLiteral("Nth"), 4);
    t.setValue(QStringLiteral("DayOfWeek"), 5);
    t.setValue(QStringLiteral("MonthDay"), 3 * 7 + 5);
    t.post();
    // Bob's holiday: a week away two weeks from now.
    QDate start = today.addDays(14);
    while (start.dayOfWeek() != 1)
        start = start.addDays(1);
    t.append();
    t.setValue(QStringLiteral("Holiday"), QStringLiteral("Bob on holiday"));
    t.setValue(QStringLiteral("Global"), false);
    t.setValue(QStringLiteral("Who"), QStringLiteral("BOB;"));
    t.setValue(QStringLiteral("Fixed"), true);
    t.setValue(QStringLiteral("FixStart"), start);
    t.setValue(QStringLiteral("FixEnd"), start.addDays(4));
    t.setValue(QStringLiteral("Imonth"), start.month());
    t.setValue(QStringLiteral("MonthDay"), start.day());
    t.post();
}

} // namespace

void fill(Store &store, const QDate &today)
{
    QRandomGenerator rnd(20260309); // the same office every time
    store.write([&] {
        addUsers(store);
        addNamed(store, QStringLiteral("taskctgy"), QStringLiteral("Category"),
                 {std::begin(kCategories), std::end(kCategories)});
        addNamed(store, QStringLiteral("tasksubj"), QStringLiteral("Subject"),
                 {std::begin(kSubjects), std::end(kSubjects)});
        addTasks(store, today, rnd);
        addTodos(store, today, rnd);
        addHolidays(store, today);
    });
}

} // namespace dv::DemoOffice
