/*
 * Carries out internal mail from the command line: sending a message, listing the messages
 * addressed to a user, showing a user's pending-mail counters, and broadcasting a text to several
 * users. cmdMail and cmdBroadcast work on a store the caller has opened and write to the streams
 * it passes. Bad arguments give one usage line and return 2; other refusals give one taskutil line
 * on err and return 1. Send and broadcast first check that the sender exists, then set the store's
 * identity to the sender before writing anything.
 */
#include "MailVerbs.h"
#include "Terminal.h"

#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/messaging/Broadcasts.h"
#include "core/messaging/MessageStore.h"
#include "core/records/Tables.h"
#include "core/settings/DisplayFormats.h"

#include <QFile>
#include <QTextStream>

using namespace dv;

namespace taskutil {

const char *kMailUsage =
    "  taskutil [--alias NAME] mail send FROM TO SUBJECT [--cc LIST] [--private] [--note TEXT]\n"
    "      the note is read from standard input without --note; LIST: \"Everybody\" or \"AB;CD;\"\n"
    "  taskutil [--alias NAME] mail list ID         the messages addressed to a user\n"
    "  taskutil [--alias NAME] mail pending ID      a user's pending-mail counters\n"
    "  taskutil [--alias NAME] broadcast FROM TO TEXT\n"
    "      TO: \"Everybody\" or \"AB;CD;\"; one line per user tried; exit 1 (the users\n"
    "      not reached on standard error) when some could not be sent\n";

namespace {

namespace M = Fields::Messages;
namespace U = Fields::Users;

// Invalid times and dates print as empty columns.
QString isoTime(const QTime &t) { return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString(); }
QString isoDate(const QDate &d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }

// Returns 2, so callers can return usage(...) directly.
int usage(QTextStream &err, const QString &verb, const QString &text)
{
    err << usageFault(verb, text) << Qt::endl;
    return 2;
}

// Opens the Users table afresh on each call and looks the ID up as a one-field key.
bool knownUser(Store &store, const QString &id)
{
    Table users(store, TableNames::Users);
    users.open();
    return users.findKey({id});
}

// The checks run in this order: argument count, options, sender, note, TO, blank note. So with an
// empty TO the note is still read from standard input before the refusal.
int mailSend(Store &store, const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() < 3)
        return usage(err, QStringLiteral("mail"), QStringLiteral("mail send needs FROM, TO and SUBJECT"));
    const QString from = args[0].trimmed().toUpper();
    const QString to = args[1].trimmed().toUpper();
    const QString subject = args[2];
    QString cc, note;
    bool priv = false, haveNote = false;
    // When --cc or --note is the last argument it has no value, so it lands in the unknown-option
    // branch.
    for (int i = 3; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--private")) {
            priv = true;
        } else if (args[i] == QLatin1String("--cc") && i + 1 < args.size()) {
            cc = args[++i];
        } else if (args[i] == QLatin1String("--note") && i + 1 < args.size()) {
            note = args[++i];
            haveNote = true;
        } else {
            return usage(err, QStringLiteral("mail"), QStringLiteral("Unknown option %1").arg(args[i]));
        }
    }
    if (!knownUser(store, from)) {
        err << "taskutil: User " << from << " is unknown" << Qt::endl;
        return 1;
    }
    if (!haveNote) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            err << "taskutil: Cannot read the note from standard input" << Qt::endl;
            return 1;
        }
        // Reads all of standard input and drops one trailing newline: a note ending in two
        // newlines keeps one of them.
        note = QString::fromUtf8(in.readAll());
        if (note.endsWith(QLatin1Char('\n')))
            note.chop(1);
    }
    if (to.isEmpty()) {
        err << "taskutil: Cannot send a message without the \"TO\" field filled in." << Qt::endl;
        return 1;
    }
    // Only the check trims; the note is stored as given.
    if (note.trimmed().isEmpty()) {
        err << "taskutil: Cannot send a message with a blank note." << Qt::endl;
        return 1;
    }
    store.setIdentity(from, QStringLiteral("taskutil"));
    // Gives MessageStore a function that always returns the sender.
    MessageStore msg(store, [from] { return from; });
    msg.openAll();
    Table &t = msg.tblMsgReply;
    t.append();
    t.setValue(M::WhoTo, to);
    t.setValue(M::Subject, subject);
    t.setValue(M::Private, priv);
    t.setValue(M::CC, cc);
    t.setValue(M::Note, note);
    // The message is built in the record appended to tblMsgReply, and the time this call returns
    // is the one printed.
    const QDateTime sent = msg.sendWithCopiesWaiting(t);
    out << "sent\t" << from << '\t' << to << '\t' << isoDate(sent.date()) << '\t' << isoTime(sent.time()) << Qt::endl;
    return 0;
}

// Walks every message in MessageDate index order and keeps exact WhoTo matches. An unknown ID just
// prints nothing, unlike pending.
int mailList(Store &store, const QString &id, QTextStream &out)
{
    Table t(store, TableNames::Messages);
    t.open();
    t.setIndexName(IndexNames::MessageDate);
    for (t.first(); !t.eof(); t.next()) {
        if (t.asString(M::WhoTo) != id)
            continue;
        // A Received value of true prints as saved, and false prints as new.
        out << isoDate(t.asDate(M::Date)) << '\t' << isoTime(t.asTime(M::Time)) << '\t' << t.asString(M::WhoFrom)
            << '\t' << t.asString(M::WhoTo) << '\t' << (t.asBoolean(M::Received) ? "saved" : "new") << '\t'
            << t.asString(M::Subject) << Qt::endl;
    }
    return 0;
}

int mailPending(Store &store, const QString &id, QTextStream &out, QTextStream &err)
{
    Table users(store, TableNames::Users);
    users.open();
    if (!users.findKey({id})) {
        err << "taskutil: User " << id << " is unknown" << Qt::endl;
        return 1;
    }
    MessageStore msg(store);
    // Prints the counters stored on the user's record next to the count that
    // computeNumberOfMessages works out, so the two can be compared.
    out << id << '\t' << users.asInteger(U::PendingIOMailNum) << '\t' << isoDate(users.asDate(U::PendingIOMailDate))
        << '\t' << isoTime(users.asTime(U::PendingIOMailTime)) << '\t' << msg.computeNumberOfMessages(id) << Qt::endl;
    return 0;
}

} // namespace

int cmdMail(Store &store, const QStringList &args, QTextStream &out, QTextStream &err)
{
    const QString sub = args.value(0);
    if (sub == QLatin1String("send"))
        return mailSend(store, args.mid(1), out, err);
    // list and pending take exactly one ID; any other shape ends in the usage line.
    if (sub == QLatin1String("list") && args.size() == 2)
        return mailList(store, args[1].trimmed().toUpper(), out);
    if (sub == QLatin1String("pending") && args.size() == 2)
        return mailPending(store, args[1].trimmed().toUpper(), out, err);
    return usage(err, QStringLiteral("mail"), QStringLiteral("mail send, mail list ID or mail pending ID"));
}

int cmdBroadcast(Store &store, const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 3)
        return usage(err, QStringLiteral("broadcast"), QStringLiteral("broadcast takes FROM, TO and TEXT"));
    const QString from = args[0].trimmed().toUpper();
    // TO is trimmed but not upper-cased, unlike FROM. The text is checked for blankness after
    // trimming but is sent as given.
    const QString to = args[1].trimmed();
    if (!knownUser(store, from)) {
        err << "taskutil: User " << from << " is unknown" << Qt::endl;
        return 1;
    }
    if (args[2].trimmed().isEmpty()) {
        err << "taskutil: You cannot send a blank message" << Qt::endl;
        return 1;
    }
    store.setIdentity(from, QStringLiteral("taskutil"));
    // Display formats are adjusted before Broadcasts::send formats anything, as the alarm monitor
    // does at start.
    DisplayFormats::adjustOnce();
    Table users(store, TableNames::Users);
    users.open();
    const Broadcasts::SendResult r = Broadcasts::send(users, from, to, args[2]);
    for (const QString &line : r.summary)
        out << line << Qt::endl;
    out << r.sent << " messages sent, " << r.failed << " could not be sent" << Qt::endl;
    // The exit code is 0 only when notReached is empty, whatever the counts say.
    if (r.notReached.isEmpty())
        return 0;
    // A script learns that not everybody got it.
    err << "taskutil: not reached: " << r.notReached.join(QStringLiteral(", ")) << Qt::endl;
    return 1;
}

} // namespace taskutil
