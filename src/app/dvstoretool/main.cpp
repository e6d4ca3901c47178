// dvstoretool: drives one Store from the command line, as one workstation.
// Used to exercise record locks, concurrent writers and the change watcher
// between real processes, and handy for looking into a store by hand.
//
//   dvstoretool (--folder DIR | --alias NAME | --pg HOST PORT USER DATABASE)
//               [--user ID] [--machine NAME] [--lock-takeover MS] COMMAND
//
// --lock-takeover sets the SQLite lock take-over time of a store given by
// --folder or --pg (an alias has its own LOCKTAKEOVERMS).
//
// Commands:
//   serve                 read commands from standard input, one per line,
//                         and answer each with one line "ok [value]" or
//                         "error <code> <message>"; with "watch" on, changes
//                         by others are reported as "changed t1,t2" lines
//   stress COUNT PREFIX   append COUNT tasks keyed PREFIX-0001... and edit a
//                         task (any writer's) after each; prints
//                         "done appended=N edited=N locked=N"
//
// Commands of serve (TABLE is a table name, KEY a primary key value):
//   edit TABLE KEY | set FIELD VALUE... | post | cancel
//   update TABLE KEY FIELD VALUE...   edit, set and post in one go
//   append TABLE KEY | delete TABLE KEY | get TABLE KEY FIELD | count TABLE
//   locks | clearstale | watch | quit

#include "core/datastore/EngineError.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/records/Tables.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTextStream>
#include <cstdio>
#include <map>
#include <memory>
#include <unistd.h>

using namespace dv;

namespace {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

void say(const QString &line)
{
    out() << line << '\n';
    out().flush();
}

QString codeName(EngineErrorCode c)
{
    switch (c) {
    case EngineErrorCode::KeyViolation:
        return QStringLiteral("KeyViolation");
    case EngineErrorCode::Locked:
        return QStringLiteral("Locked");
    case EngineErrorCode::NotFound:
        return QStringLiteral("NotFound");
    case EngineErrorCode::IO:
        return QStringLiteral("IO");
    case EngineErrorCode::Other:
        return QStringLiteral("Other");
    }
    return QStringLiteral("Other");
}

// One workstation's session: a store and the table of the record in edit.
class Workstation {
public:
    explicit Workstation(Store &store) : m_store(store) {}

    // Returns the answer line.
    QString run(const QStringList &words)
    {
        try {
            return QStringLiteral("ok") + dispatch(words);
        } catch (const EngineError &e) {
            return QStringLiteral("error %1 %2").arg(codeName(e.code()), e.message());
        }
    }

    bool quit = false;

private:
    Table &table(const QString &name)
    {
        auto &t = m_tables[name.toLower()];
        if (!t) {
            t = std::make_unique<Table>(m_store, name);
            t->open();
        }
        return *t;
    }

    Table &positioned(const QString &name, const QString &key)
    {
        Table &t = table(name);
        t.refresh();
        if (!t.findKey({key}))
            throw EngineError(EngineErrorCode::NotFound, QStringLiteral("No record %1 in %2.").arg(key, name));
        return t;
    }

    QString dispatch(const QStringList &w)
    {
        const QString cmd = w.value(0);
        auto need = [&](int n) {
            if (w.size() < n)
                throw EngineError(EngineErrorCode::Other, QStringLiteral("Usage error: %1").arg(w.join(u' ')));
        };
        if (cmd == QLatin1String("edit")) {
            need(3);
            Table &t = positioned(w[1], w[2]);
            t.edit();
            m_editing = &t;
            return {};
        }
        if (cmd == QLatin1String("set")) {
            need(2);
            editing().setValue(w[1], w.mid(2).join(u' '));
            return {};
        }
        if (cmd == QLatin1String("post")) {
            editing().post();
            m_editing = nullptr;
            return {};
        }
        if (cmd == QLatin1String("cancel")) {
            editing().cancel();
            m_editing = nullptr;
            return {};
        }
        if (cmd == QLatin1String("update")) {
            need(4);
            Table &t = positioned(w[1], w[2]);
            t.edit();
            try {
                t.setValue(w[3], w.mid(4).join(u' '));
                t.post();
            } catch (...) {
                t.cancel();
                throw;
            }
            return {};
        }
        if (cmd == QLatin1String("append")) {
            need(3);
            Table &t = table(w[1]);
            t.append();
            t.setValue(t.def().primaryKey().fields.front(), w[2]);
            try {
                t.post();
            } catch (...) {
                t.cancel();
                throw;
            }
            return {};
        }
        if (cmd == QLatin1String("delete")) {
            need(3);
            positioned(w[1], w[2]).remove();
            return {};
        }
        if (cmd == QLatin1String("get")) {
            need(4);
            return u' ' + positioned(w[1], w[2]).asString(w[3]);
        }
        if (cmd == QLatin1String("count")) {
            need(2);
            Table &t = table(w[1]);
            t.refresh();
            return u' ' + QString::number(t.recordCount());
        }
        if (cmd == QLatin1String("locks")) {
            QStringList parts;
            for (const Store::LockInfo &l : m_store.locks())
                parts << QStringLiteral("%1:%2:%3:%4:%5")
                             .arg(l.table, l.key, l.userId, l.machine,
                                  l.stale ? QStringLiteral("stale") : QStringLiteral("live"));
            return u' ' + parts.join(u';');
        }
        if (cmd == QLatin1String("clearstale"))
            return u' ' + QString::number(m_store.clearStaleLocks());
        if (cmd == QLatin1String("watch")) {
            ChangeWatcher *w = m_store.watcher();
            QObject::connect(w, &ChangeWatcher::tablesChanged, w,
                             [](const QStringList &tables) { say(QStringLiteral("changed ") + tables.join(u',')); });
            w->start();
            return {};
        }
        if (cmd == QLatin1String("quit")) {
            quit = true;
            return {};
        }
        throw EngineError(EngineErrorCode::Other, QStringLiteral("Unknown command: %1").arg(cmd));
    }

    Table &editing()
    {
        if (!m_editing)
            throw EngineError(EngineErrorCode::Other, QStringLiteral("No record in edit."));
        return *m_editing;
    }

    Store &m_store;
    std::map<QString, std::unique_ptr<Table>> m_tables;
    Table *m_editing = nullptr;
};

// Reads lines from standard input as they come, without blocking the event
// loop (heartbeats and the change watcher run on it).
int serve(QCoreApplication &app, Store &store)
{
    Workstation session(store);
    QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray buffer;
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        char chunk[4096];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            app.quit();
            return;
        }
        buffer.append(chunk, n);
        int nl;
        while ((nl = buffer.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(buffer.left(nl)).trimmed();
            buffer.remove(0, nl + 1);
            if (line.isEmpty())
                continue;
            say(session.run(line.split(u' ', Qt::SkipEmptyParts)));
            if (session.quit) {
                app.quit();
                return;
            }
        }
    });
    say(QStringLiteral("ready"));
    return app.exec();
}

// Appends tasks and edits random ones, the way a busy office writes.
int stress(Store &store, int count, const QString &prefix)
{
    Table t(store, TableNames::Events);
    t.open();
    auto *rng = QRandomGenerator::global();
    int appended = 0, edited = 0, locked = 0;
    for (int i = 1; i <= count; ++i) {
        t.append();
        t.setValue(Fields::Events::Recno, QStringLiteral("%1-%2").arg(prefix).arg(i, 4, 10, QLatin1Char('0')));
        t.setValue(Fields::Events::Date, QDate(2026, 1, 1).addDays(rng->bounded(365)));
        t.setValue(Fields::Events::Time, QTime(rng->bounded(24), rng->bounded(60)));
        t.setValue(Fields::Events::Subject, QStringLiteral("Task %1 of %2").arg(i).arg(prefix));
        t.post();
        ++appended;

        // Edit some task: any writer's, found by a random key.
        t.refresh();
        t.findNearest({QStringLiteral("%1").arg(QChar(u'A' + rng->bounded(26)))});
        try {
            t.edit();
            t.setValue(Fields::Events::Duration, t.asInteger(Fields::Events::Duration) + 1);
            t.setValue(Fields::Events::EditWho, store.userId());
            t.post();
            ++edited;
        } catch (const EngineError &e) {
            if (e.code() != EngineErrorCode::Locked)
                throw;
            t.cancel();
            ++locked;
        }
    }
    say(QStringLiteral("done appended=%1 edited=%2 locked=%3").arg(appended).arg(edited).arg(locked));
    return 0;
}

int usage()
{
    std::fputs("usage: dvstoretool (--folder DIR | --alias NAME | --pg HOST PORT USER DATABASE)\n"
               "                   [--user ID] [--machine NAME] [--lock-takeover MS]\n"
               "                   (serve | stress COUNT PREFIX)\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    AliasSettings settings;
    QString alias, user, machine;
    while (!args.isEmpty() && args.front().startsWith(QLatin1String("--"))) {
        const QString opt = args.takeFirst();
        if (opt == QLatin1String("--folder") && !args.isEmpty()) {
            settings.path = args.takeFirst();
        } else if (opt == QLatin1String("--alias") && !args.isEmpty()) {
            alias = args.takeFirst();
        } else if (opt == QLatin1String("--pg") && args.size() >= 4) {
            settings.driver = AliasSettings::Driver::PostgreSQL;
            settings.host = args.takeFirst();
            settings.port = args.takeFirst().toInt();
            settings.user = args.takeFirst();
            settings.database = args.takeFirst();
        } else if (opt == QLatin1String("--user") && !args.isEmpty()) {
            user = args.takeFirst();
        } else if (opt == QLatin1String("--machine") && !args.isEmpty()) {
            machine = args.takeFirst();
        } else if (opt == QLatin1String("--lock-takeover") && !args.isEmpty()) {
            bool ok = false;
            settings.lockTakeOverMs = args.takeFirst().toInt(&ok);
            if (!ok || settings.lockTakeOverMs < AliasSettings::kMinLockTakeOverMs)
                return usage();
        } else {
            return usage();
        }
    }
    if (args.isEmpty() || (alias.isEmpty() && settings.path.isEmpty() && !settings.isPostgres()))
        return usage();
    try {
        auto store = alias.isEmpty() ? openOfficeStore(settings) : openOfficeStore(alias);
        if (!user.isEmpty() || !machine.isEmpty())
            store->setIdentity(user.isEmpty() ? store->userId() : user, machine.isEmpty() ? store->machine() : machine);
        const QString cmd = args.takeFirst();
        if (cmd == QLatin1String("serve"))
            return serve(app, *store);
        if (cmd == QLatin1String("stress") && args.size() == 2)
            return stress(*store, args[0].toInt(), args[1]);
        return usage();
    } catch (const EngineError &e) {
        say(QStringLiteral("error %1 %2").arg(codeName(e.code()), e.message()));
        return 1;
    }
}
