/*
 * Reads an iCalendar file into a plan of what importing it would do, then carries out such a plan.
 * planIcsImport reads the bytes and Planner::plan checks them, parses them with libical and goes
 * through the calendar's events, to-dos and journals. Each event is read by readEvent into
 * EventData, with its times made local by ZoneResolver, and expanded into items by item(): single
 * events, a series' occurrences, and separately changed occurrences after all series. classify
 * then marks each item by looking its key up in the events and trash tables. applyIcsImport
 * inserts the Add items, edits the Update items and adds new categories inside one store write,
 * and leaves by throwing when cancelled.
 */
#include "core/exchange/IcsExchange.h"
#include "core/exchange/IcsSupport.h"
#include "core/exchange/VCalendar.h"

#include "core/common/Clock.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/RowCondition.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/options/Options.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTimeZone>
#include <algorithm>

namespace dv {

namespace {

namespace F = Fields::Events;
using ics::ComponentPtr;

// Occurrences of one repeating event beyond this many in the chosen dates
// are not imported: the range asked for is too long for a calendar.
constexpr int kMaxOccurrences = 5000;
// Steps of a repeat rule read before the chosen dates are given up: a rule
// every minute since long ago would otherwise keep the import busy.
constexpr int kMaxRuleSteps = 200000;

// A null pointer from libical becomes a null QString.
QString text(const char *s) { return s ? QString::fromUtf8(s) : QString(); }

// The first parse error libical noted in the component or its children.
QString firstError(icalcomponent *component)
{
    // Parse errors show up as X-LIC-ERROR properties. The component is searched first, then its
    // children depth-first, and the first message found wins.
    if (icalproperty *p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY)) {
        const QString e = text(icalproperty_get_xlicerror(p));
        return e.isEmpty() ? QStringLiteral("parse error") : e;
    }
    for (icalcomponent *c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        const QString e = firstError(c);
        if (!e.isEmpty())
            return e;
    }
    return QString();
}

// A time of the file as this workstation's local time.
struct LocalTime {
    QDateTime moment; // local; midnight for a date
    bool allDay = false;
    QString error; // why it could not be read
    bool isValid() const { return moment.isValid() && error.isEmpty(); }
};

class ZoneResolver {
public:
    explicit ZoneResolver(icalcomponent *calendar) : m_calendar(calendar) {}

    // t as read from prop (whose TZID parameter names its zone).
    LocalTime local(icalproperty *prop, icaltimetype t)
    {
        LocalTime r;
        // A null time is refused before its fields are read.
        if (icaltime_is_null_time(t)) {
            r.error = QStringLiteral("no valid time");
            return r;
        }
        // The fields are checked through QDate, so e.g. month 13 or day 0 is refused here.
        const QDate date(t.year, t.month, t.day);
        if (!date.isValid()) {
            r.error = QStringLiteral("no valid date");
            return r;
        }
        // A date value is all-day at local midnight; no zone applies to it.
        if (t.is_date) {
            r.allDay = true;
            r.moment = QDateTime(date, QTime(0, 0));
            return r;
        }
        const QTime time(t.hour, t.minute, t.second);
        if (!time.isValid()) {
            r.error = QStringLiteral("no valid time");
            return r;
        }
        // A UTC time is converted straight to local time.
        if (icaltime_is_utc(t)) {
            r.moment = QDateTime(date, time, QTimeZone::utc()).toLocalTime();
            return r;
        }
        QString tzid;
        if (prop) {
            if (icalparameter *p = icalproperty_get_first_parameter(prop, ICAL_TZID_PARAMETER))
                tzid = text(icalparameter_get_tzid(p));
        }
        // Without a TZID parameter, the zone libical attached to the time is used.
        if (tzid.isEmpty() && t.zone)
            tzid = text(icaltimezone_get_tzid(const_cast<icaltimezone *>(t.zone)));
        // A time with no zone at all is taken as local clock time as it stands.
        if (tzid.isEmpty()) {
            // Floating: the same clock time wherever it is read.
            r.moment = QDateTime(date, time);
            return r;
        }
        // The file's own VTIMEZONE first, then the zones the system knows.
        if (icaltimezone *zone = icalcomponent_get_timezone(m_calendar, tzid.toUtf8().constData())) {
            icaltimetype z = t;
            z.zone = zone;
            const icaltimetype u = icaltime_convert_to_zone(z, icaltimezone_get_utc_timezone());
            r.moment = QDateTime(QDate(u.year, u.month, u.day), QTime(u.hour, u.minute, u.second), QTimeZone::utc())
                           .toLocalTime();
            return r;
        }
        // The system's zones are tried next; a name known to neither is an error for this time
        // only.
        const QTimeZone zone = systemZone(tzid);
        if (!zone.isValid()) {
            r.error = QStringLiteral("unknown time zone %1").arg(tzid);
            return r;
        }
        r.moment = QDateTime(date, time, zone).toLocalTime();
        return r;
    }

private:
    QTimeZone systemZone(const QString &tzid)
    {
        // Results are cached by the raw TZID, invalid ones too, so each unknown name is looked up
        // once.
        const auto known = m_zones.constFind(tzid);
        if (known != m_zones.constEnd())
            return *known;
        QByteArray id = tzid.trimmed().toUtf8();
        // Some writers put a path before the zone's name.
        if (id.startsWith('/'))
            id = id.mid(id.indexOf('/', id.indexOf('/', 1) + 1) + 1);
        QTimeZone zone(id);
        if (!zone.isValid()) {
            // A name Qt does not know is tried as a Windows zone name, mapped to its default IANA
            // zone.
            const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(tzid.toUtf8());
            if (!iana.isEmpty())
                zone = QTimeZone(iana);
        }
        m_zones.insert(tzid, zone);
        return zone;
    }

    icalcomponent *m_calendar;
    QHash<QString, QTimeZone> m_zones;
};

// The key a UID is stored under: the UID itself when it fits the key field
// and is plain (the program's own keys, and most other programs' UIDs);
// otherwise a fixed digest of it, so that the same UID always meets the same
// task.
QString keyOfUid(const QString &uid)
{
    static const int size = 48;
    // Plain means non-empty, at most 48 characters, and only printable ASCII without spaces (0x21
    // to 0x7e).
    bool plain = !uid.isEmpty() && uid.size() <= size;
    for (const QChar c : uid)
        if (c.unicode() <= 0x20 || c.unicode() > 0x7e)
            plain = false;
    // Plain UIDs that begin with "ics" are digested too, so they can never equal a digest key made
    // from another UID.
    if (plain && !uid.startsWith(QLatin1String("ics")))
        return uid;
    // The digest key is "ics" plus 40 hex digits, 43 characters, within the 48 allowed.
    return QStringLiteral("ics") +
           QString::fromLatin1(QCryptographicHash::hash(uid.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// The key of one occurrence of a repeating event.
QString keyOfOccurrence(const QString &uid, const QDateTime &start)
{
    // The newline makes the joined text never plain, so occurrence keys are always digests of UID
    // and local start.
    return keyOfUid(uid + QLatin1Char('\n') + start.toString(Qt::ISODate));
}

// The priority entry a PRIORITY number stands for: the entry with that
// leading number, else the nearest one below it; none for 0.
QString priorityText(int number)
{
    // Of the office's priority entries, the one with the highest number not above the given one is
    // taken; e.g. entries numbered 1, 3 and 5 with PRIORITY 4 give the entry numbered 3. If no
    // entry fits, the result is empty.
    if (number <= 0)
        return QString();
    QString best;
    int bestNumber = 0;
    for (const QString &entry : std::as_const(Options::current().priorities)) {
        const int n = exchangePriority(entry);
        if (n > bestNumber && n <= number) {
            best = entry;
            bestNumber = n;
        }
    }
    return best;
}

// Plain notes as the task editor stores notes: as they are, unless they would
// be taken for rich text.
QString storedNotes(const QString &plain)
{
    // Plain text that could be taken for markup is stored as HTML with its whitespace kept, so
    // plainNotes gives the same text back.
    if (!Qt::mightBeRichText(plain))
        return plain;
    return Qt::convertFromPlainText(plain, Qt::WhiteSpacePre);
}

// What one VEVENT says, with its times already local.
struct EventData {
    QString uid;
    QString subject;
    LocalTime start;
    int minutes = 0;
    QVariantMap fields; // every field but the key, the date and the time
    QDateTime lastModified;
};

IcsImportItem unsupported(const QString &uid, const QString &subject, const QDateTime &start, const QString &reason,
                          bool allDay = false)
{
    IcsImportItem item;
    item.uid = uid;
    item.subject = subject;
    item.start = start;
    item.allDay = allDay;
    item.kind = IcsImportItem::Unsupported;
    item.reason = reason;
    return item;
}

class Planner {
public:
    Planner(DataModule &data, QDate from, QDate to) : m_data(data), m_from(from), m_to(to) {}

    IcsImportPlan plan(const QByteArray &bytes, const ExchangeProgress &progress);

private:
    bool readEvent(icalcomponent *event, ZoneResolver &zones, EventData &data, QString &reason);
    IcsImportItem item(const EventData &data, const QDateTime &start, bool allDay, const QString &recno,
                       const QString &master);
    // An invalid from or to leaves that side open.
    bool inRange(const QDate &d) const { return (!m_from.isValid() || d >= m_from) && (!m_to.isValid() || d <= m_to); }
    void classify(IcsImportPlan &plan);

    DataModule &m_data;
    QDate m_from, m_to;
};

bool Planner::readEvent(icalcomponent *event, ZoneResolver &zones, EventData &d, QString &reason)
{
    d.uid = text(icalcomponent_get_uid(event)).trimmed();
    d.subject = text(icalcomponent_get_summary(event));
    // The UID and subject are filled before any check, so an unsupported item can still show them.
    const QString error = firstError(event);
    if (!error.isEmpty()) {
        reason = QStringLiteral("not well formed: %1").arg(error);
        return false;
    }
    icalproperty *startProp = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!startProp) {
        reason = QStringLiteral("no start");
        return false;
    }
    d.start = zones.local(startProp, icalproperty_get_dtstart(startProp));
    if (!d.start.isValid()) {
        reason = QStringLiteral("start: %1").arg(d.start.error);
        return false;
    }
    // The status is checked after the start has been read, so a cancelled event is listed with its
    // start.
    if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED) {
        reason = QStringLiteral("cancelled");
        return false;
    }
    // An event without a UID gets one from its subject and local start, so the same event meets
    // the same key on the next import.
    if (d.uid.isEmpty())
        d.uid = QStringLiteral("no-uid:") + d.subject + QLatin1Char('@') + d.start.moment.toString(Qt::ISODate);

    // The length: DTEND, else DURATION, else none (a date alone: one day).
    qint64 seconds = 0;
    if (icalproperty *endProp = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        const LocalTime end = zones.local(endProp, icalproperty_get_dtend(endProp));
        if (!end.isValid()) {
            reason = QStringLiteral("end: %1").arg(end.error);
            return false;
        }
        // Between two all-day ends, whole days times 86400 are used instead, so a daylight-saving
        // change within the span does not shift it by an hour.
        seconds = d.start.moment.secsTo(end.moment);
        if (d.start.allDay && end.allDay)
            seconds = qint64(d.start.moment.date().daysTo(end.moment.date())) * 86400;
    } else if (icalproperty *durProp = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        seconds = icaldurationtype_as_int(icalproperty_get_duration(durProp));
    } else if (d.start.allDay) {
        seconds = 86400;
    }
    // This also refuses a negative DURATION.
    if (seconds < 0) {
        reason = QStringLiteral("ends before it starts");
        return false;
    }
    // A one-day all-day event is a task without a time and without a length;
    // longer ones keep their days as minutes.
    if (d.start.allDay)
        d.minutes = seconds <= 86400 ? 0 : int(std::min<qint64>(seconds / 60, 366 * 1440));
    else
        d.minutes = int(std::min<qint64>((seconds + 59) / 60, 366 * 1440));

    QVariantMap &f = d.fields;
    // The subject is cut to 100 characters and the category below to 25.
    f.insert(F::Subject, d.subject.left(100));
    f.insert(F::Description, storedNotes(text(icalcomponent_get_description(event))));
    f.insert(F::Duration, d.minutes);
    QString category;
    if (icalproperty *p = icalcomponent_get_first_property(event, ICAL_CATEGORIES_PROPERTY))
        category = text(icalproperty_get_categories(p)).section(QLatin1Char(','), 0, 0).trimmed();
    f.insert(F::Category, category.left(25));
    bool isPrivate = false;
    if (icalproperty *p = icalcomponent_get_first_property(event, ICAL_CLASS_PROPERTY)) {
        const icalproperty_class c = icalproperty_get_class(p);
        // CONFIDENTIAL counts as private as well.
        isPrivate = c == ICAL_CLASS_PRIVATE || c == ICAL_CLASS_CONFIDENTIAL;
    }
    f.insert(F::Private, isPrivate);
    int priority = 0;
    if (icalproperty *p = icalcomponent_get_first_property(event, ICAL_PRIORITY_PROPERTY))
        priority = icalproperty_get_priority(p);
    f.insert(F::Priority, priorityText(priority));
    // CREATED sets the add stamp only when it can be read; otherwise no add stamp is put in the
    // fields.
    if (icalproperty *p = icalcomponent_get_first_property(event, ICAL_CREATED_PROPERTY)) {
        const LocalTime t = zones.local(p, icalproperty_get_created(p));
        if (t.isValid()) {
            f.insert(F::AddDate, t.moment.date());
            f.insert(F::AddTime, t.moment.time());
        }
    }
    if (icalproperty *p = icalcomponent_get_first_property(event, ICAL_LASTMODIFIED_PROPERTY)) {
        const LocalTime t = zones.local(p, icalproperty_get_lastmodified(p));
        // The last change is kept apart from the fields: classify compares it with the local edit
        // stamp.
        if (t.isValid())
            d.lastModified = t.moment;
    }
    icalproperty *completed = icalcomponent_get_first_property(event, ICAL_COMPLETED_PROPERTY);
    // Any COMPLETED property marks the task done, even one whose time cannot be read.
    f.insert(F::Done, completed != nullptr);
    if (completed) {
        const LocalTime t = zones.local(completed, icalproperty_get_completed(completed));
        if (t.isValid()) {
            f.insert(F::DoneDate, t.moment.date());
            f.insert(F::DoneTime, t.moment.time());
        }
    }
    // The alarm: the first one that says when, relative to the start or
    // the end or at a moment.
    bool alarm = false;
    int lead = 0;
    // The loop stops at the first alarm that gives a usable trigger; alarms without a trigger, or
    // with an unreadable absolute time, are passed over.
    for (icalcomponent *a = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); a && !alarm;
         a = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        icalproperty *p = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
        if (!p)
            continue;
        const icaltriggertype trigger = icalproperty_get_trigger(p);
        qint64 before = 0; // seconds before the start
        if (!icaltime_is_null_time(trigger.time)) {
            const LocalTime at = zones.local(nullptr, trigger.time);
            if (!at.isValid())
                continue;
            // An absolute trigger counts the seconds from the alarm to the start; one after the
            // start gives a negative value, which becomes 0 below.
            before = at.moment.secsTo(d.start.moment);
        } else {
            // A trigger of -PT15M is -900 seconds, so 900 seconds before the start.
            before = -qint64(icaldurationtype_as_int(trigger.duration));
            icalparameter *related = icalproperty_get_first_parameter(p, ICAL_RELATED_PARAMETER);
            // Relative to the end, the length is taken off: -PT15M on a 60-minute event gives 900
            // - 3600, i.e. after the start, clamped to 0 below.
            if (related && icalparameter_get_related(related) == ICAL_RELATED_END)
                before -= seconds;
        }
        alarm = true;
        // E.g. 1470 minutes are stored as 1 day and 30 minutes.
        lead = int(std::clamp<qint64>(before / 60, 0, 366 * 1440));
    }
    f.insert(F::Alarm, alarm);
    f.insert(F::AlarmLeadDay, alarm ? lead / 1440 : 0);
    f.insert(F::AlarmLeadMin, alarm ? lead % 1440 : 0);
    if (icalproperty *p = icalcomponent_get_first_property(event, ICAL_RELATEDTO_PROPERTY)) {
        const QString parent = text(icalproperty_get_relatedto(p)).trimmed();
        // The parent goes through keyOfUid, so an exported master key comes back as the same key.
        if (!parent.isEmpty())
            f.insert(F::MasterRecno, keyOfUid(parent));
    }
    return true;
}

IcsImportItem Planner::item(const EventData &d, const QDateTime &start, bool allDay, const QString &recno,
                            const QString &master)
{
    IcsImportItem it;
    it.uid = d.uid;
    it.subject = d.subject;
    // All-day items are listed at local midnight.
    it.start = allDay ? QDateTime(start.date(), QTime(0, 0)) : start;
    it.allDay = allDay;
    it.minutes = d.minutes;
    it.recno = recno;
    // A series master found while planning wins over the file's RELATED-TO.
    it.masterRecno = master.isEmpty() ? d.fields.value(F::MasterRecno).toString() : master;
    it.fields = d.fields;
    it.fields.insert(F::Date, start.date());
    // All-day items store no time; timed ones drop milliseconds.
    it.fields.insert(F::Time, allDay
                                  ? QVariant()
                                  : QVariant(QTime(start.time().hour(), start.time().minute(), start.time().second())));
    // The master key is always written, empty too, so an update clears an old link.
    it.fields.insert(F::MasterRecno, it.masterRecno);
    it.lastModified = d.lastModified;
    return it;
}

// Which keys exist here, and which were deleted here.
void Planner::classify(IcsImportPlan &plan)
{
    QVariantList keys;
    QHash<QString, int> at; // key -> first item
    for (int i = 0; i < plan.items.size(); ++i) {
        const IcsImportItem &it = plan.items[i];
        if (it.kind == IcsImportItem::Unsupported)
            continue;
        // A second item with a key already seen becomes unsupported, so only the first copy of an
        // event is imported.
        if (at.contains(it.recno)) {
            plan.items[i].kind = IcsImportItem::Unsupported;
            plan.items[i].reason = QStringLiteral("the same event appears twice in the file");
            continue;
        }
        at.insert(it.recno, i);
        keys << it.recno;
    }
    // The local edit moment per existing key; a record never edited gives an invalid moment, and a
    // missing edit time counts as midnight.
    QHash<QString, QDateTime> edited;
    QSet<QString> deleted;
    // The keys asked for a few hundred at a time along the primary index.
    // A server answers a piece's keys in one statement. SQLite reads each
    // piece's stretch of the index once (the keys sorted, so the stretches
    // do not overlap), which costs less than a statement per key; the keys
    // are ASCII, so their order is the index's.
    const bool server = m_data.store().kind() == Store::Kind::PostgreSQL;
    if (!server)
        std::sort(keys.begin(), keys.end(),
                  [](const QVariant &a, const QVariant &b) { return a.toString() < b.toString(); });
    const auto lookUp = [&](const QString &tableName, const std::function<void(const RecordView &)> &found) {
        Table t(m_data.store(), tableName);
        t.open();
        const int recno = t.def().fieldIndex(F::Recno);
        constexpr int piece = 500;
        for (int i = 0; i < keys.size(); i += piece) {
            const QVariantList some = keys.mid(i, piece);
            if (server) {
                t.visitLeadingHeads(some, 1, [&](int, const RecordView &r) { found(r); });
                continue;
            }
            // The In condition keeps only the piece's keys, and the range from its first to its
            // last sorted key bounds the index stretch read.
            RowCondition only;
            only.addTerm({RowCondition::Op::In, recno, some});
            t.setCondition(only);
            t.setRange(some.front(), some.back());
            for (t.first(); !t.eof(); t.next())
                found(t);
        }
    };
    lookUp(TableNames::Events, [&](const RecordView &r) {
        const QTime t = r.asTime(F::EditTime);
        edited.insert(r.asString(F::Recno), QDateTime(r.asDate(F::EditDate), t.isValid() ? t : QTime(0, 0)));
    });
    lookUp(TableNames::TrashEvents, [&](const RecordView &r) { deleted.insert(r.asString(F::Recno)); });
    for (IcsImportItem &it : plan.items) {
        if (it.kind == IcsImportItem::Unsupported)
            continue;
        const auto e = edited.constFind(it.recno);
        if (e != edited.constEnd()) {
            // The file's copy replaces the local one only when the file gives a last change later
            // than the local edit, or the local task was never edited; without LAST-MODIFIED it is
            // always Exists.
            if (it.lastModified.isValid() && (!e->isValid() || it.lastModified > *e)) {
                it.kind = IcsImportItem::Update;
                it.reason = QStringLiteral("changed in the file since it was last saved here");
            } else {
                it.kind = IcsImportItem::Exists;
                it.reason = QStringLiteral("already here, and not changed in the file since");
            }
        } else if (deleted.contains(it.recno)) {
            it.kind = IcsImportItem::Deleted;
            it.reason = QStringLiteral("deleted here");
        }
    }
}

// Whether the bytes are UTF-8 throughout, read in pieces so that a large file
// is not held twice.
bool isUtf8(const QByteArray &bytes)
{
    // The decoder keeps its state across pieces, so a character split at a piece's edge is not an
    // error; the decoded text is thrown away.
    QStringDecoder decoder(QStringDecoder::Utf8);
    constexpr qsizetype piece = 1 << 20;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        const QString part = decoder.decode(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
        if (decoder.hasError())
            return false;
    }
    return true;
}

IcsImportPlan Planner::plan(const QByteArray &file, const ExchangeProgress &progress)
{
    IcsImportPlan plan;
    const QString notIcs = QStringLiteral("The file is not an iCalendar (.ics) file.");
    // A byte-order mark is no part of the calendar.
    const QByteArray bytes = file.startsWith("\xEF\xBB\xBF") ? file.mid(3) : file;
    // The size check runs on the bytes without the mark; a device read stops at one byte past the
    // limit, which is enough to fail here.
    if (bytes.size() > kMaxIcsImportSize) {
        plan.error = QStringLiteral("The file is larger than %1 MB: too large to import.")
                         .arg(kMaxIcsImportSize / (1024 * 1024));
        return plan;
    }
    // A NUL byte means binary data, and would also end the C string given to the parser early.
    if (bytes.contains('\0')) {
        plan.error = notIcs;
        return plan;
    }
    // The first 64 bytes, trimmed, must begin with BEGIN:VCALENDAR in any case, and the whole file
    // must be UTF-8.
    if (!bytes.left(64).trimmed().toUpper().startsWith("BEGIN:VCALENDAR") || !isUtf8(bytes)) {
        plan.error = notIcs;
        return plan;
    }
    // A missing END:VCALENDAR in the last 64 bytes is reported as a file cut short.
    if (!bytes.right(64).trimmed().toUpper().endsWith("END:VCALENDAR")) {
        plan.error = QStringLiteral("The iCalendar file is not well formed: it is cut short.");
        return plan;
    }
    // With errors not fatal, libical notes parse errors as X-LIC-ERROR properties instead of
    // stopping, and the error number is cleared after parsing.
    icalerror_set_errors_are_fatal(0);
    ComponentPtr calendar(icalparser_parse_string(bytes.constData()));
    icalerror_clear_errno();
    if (!calendar || icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT) {
        plan.error = QStringLiteral("The iCalendar file is not well formed: it holds no single calendar.");
        return plan;
    }
    // An error at the calendar's own level refuses the whole file; errors within an event only
    // make that event unsupported, through readEvent.
    if (icalproperty *p = icalcomponent_get_first_property(calendar.get(), ICAL_XLICERROR_PROPERTY)) {
        plan.error =
            QStringLiteral("The iCalendar file is not well formed: %1").arg(text(icalproperty_get_xlicerror(p)));
        return plan;
    }

    ZoneResolver zones(calendar.get());
    QList<icalcomponent *> events;
    for (icalcomponent *c = icalcomponent_get_first_component(calendar.get(), ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar.get(), ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        // Events, to-dos and journals are kept in file order; to-dos and journals become
        // unsupported items below.
        if (kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VTODO_COMPONENT || kind == ICAL_VJOURNAL_COMPONENT)
            events << c;
    }

    // Occurrences a file changes on their own (RECURRENCE-ID) replace those
    // of the rule: their original starts, by UID.
    QHash<QString, QSet<QDateTime>> changedOccurrences;
    // This pre-pass must run before any series is expanded, so the rule's copies of separately
    // changed occurrences can be skipped.
    for (icalcomponent *e : std::as_const(events)) {
        icalproperty *rid = icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY);
        if (!rid || icalcomponent_isa(e) != ICAL_VEVENT_COMPONENT)
            continue;
        const LocalTime t = zones.local(rid, icalproperty_get_recurrenceid(rid));
        if (t.isValid())
            changedOccurrences[text(icalcomponent_get_uid(e)).trimmed()].insert(t.moment);
    }

    // Without a to date, repeats are listed up to a year after today.
    const QDate defaultEnd = Clock::today().addYears(1);
    // Filled when a series is expanded and read by its changed occurrences, which is why those are
    // expanded only after every other event.
    QHash<QString, QString> seriesMaster; // UID -> key of its first task
    QList<icalcomponent *> changed;       // handled after their series
    qint64 done = 0;
    const qint64 total = events.size();
    auto expand = [&](icalcomponent *e) {
        EventData d;
        QString reason;
        if (!readEvent(e, zones, d, reason)) {
            plan.items << unsupported(d.uid, d.subject, d.start.moment, reason, d.start.allDay);
            return;
        }
        icalproperty *rruleProp = icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY);
        icalproperty *rid = icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY);
        // A changed occurrence is listed only when its new start is within the dates. Its key is
        // made from the original start, so it is the key the series would have given that
        // occurrence; if the original cannot be read, the new start is used.
        if (rid) {
            const LocalTime original = zones.local(rid, icalproperty_get_recurrenceid(rid));
            if (!inRange(d.start.moment.date()))
                return;
            // The master is empty when the series listed nothing, and item() then falls back to
            // RELATED-TO.
            const QString master = seriesMaster.value(d.uid);
            plan.items << item(d, d.start.moment, d.start.allDay,
                               keyOfOccurrence(d.uid, original.isValid() ? original.moment : d.start.moment), master);
            return;
        }
        // A single event is listed whatever the dates: they bound repeating
        // events only.
        if (!rruleProp && !icalcomponent_get_first_property(e, ICAL_RDATE_PROPERTY)) {
            plan.items << item(d, d.start.moment, d.start.allDay, keyOfUid(d.uid), QString());
            return;
        }
        // A repeating event: its occurrences within the dates.
        QSet<QDateTime> skip = changedOccurrences.value(d.uid);
        for (icalproperty *p = icalcomponent_get_first_property(e, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(e, ICAL_EXDATE_PROPERTY)) {
            const LocalTime t = zones.local(p, icalproperty_get_exdate(p));
            if (t.isValid())
                skip.insert(t.allDay && !d.start.allDay ? QDateTime(t.moment.date(), d.start.moment.time()) : t.moment);
        }
        // The window runs from the from date, or the event's start, to the to date, or to a year
        // after today but never before the window's start.
        const QDate first = m_from.isValid() ? m_from : d.start.moment.date();
        const QDate last = m_to.isValid() ? m_to : std::max(defaultEnd, first);
        QList<QDateTime> starts;
        bool tooMany = false;
        auto take = [&](const QDateTime &s) {
            // An occurrence past kMaxOccurrences sets tooMany and ends the rule loop.
            if (s.date() < first || s.date() > last || skip.contains(s))
                return;
            if (starts.size() >= kMaxOccurrences) {
                tooMany = true;
                return;
            }
            starts << s;
        };
        if (rruleProp) {
            const icalrecurrencetype rule = icalproperty_get_rrule(rruleProp);
            // The iterator runs on DTSTART as written in its own zone, and each step is made local
            // using the DTSTART property's TZID.
            const icaltimetype dtstart =
                icalproperty_get_dtstart(icalcomponent_get_first_property(e, ICAL_DTSTART_PROPERTY));
            icalrecur_iterator *it = icalrecur_iterator_new(rule, dtstart);
            if (!it) {
                plan.items << unsupported(d.uid, d.subject, d.start.moment,
                                          QStringLiteral("repeat rule cannot be read"));
                return;
            }
            icalproperty *startProp = icalcomponent_get_first_property(e, ICAL_DTSTART_PROPERTY);
            int steps = 0;
            for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t) && !tooMany;
                 t = icalrecur_iterator_next(it)) {
                // Every step counts, those before the window too, so a dense rule that started
                // long ago is given up.
                if (++steps > kMaxRuleSteps) {
                    tooMany = true;
                    break;
                }
                const LocalTime s = zones.local(startProp, t);
                if (!s.isValid())
                    break;
                // The rule yields starts in order, so the first one past the window ends the loop.
                if (s.moment.date() > last)
                    break;
                take(s.moment);
            }
            icalrecur_iterator_free(it);
        } else {
            // An RDATE-only event also occurs at its own DTSTART.
            take(d.start.moment);
        }
        for (icalproperty *p = icalcomponent_get_first_property(e, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(e, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype rd = icalproperty_get_rdate(p);
            // For an RDATE period only its start is used.
            const LocalTime t = zones.local(p, icaltime_is_null_time(rd.time) ? rd.period.start : rd.time);
            if (t.isValid())
                take(t.allDay && !d.start.allDay ? QDateTime(t.moment.date(), d.start.moment.time()) : t.moment);
        }
        // A series with too many occurrences becomes a single unsupported item, and none of its
        // occurrences are listed.
        if (tooMany) {
            plan.items << unsupported(
                d.uid, d.subject, d.start.moment,
                QStringLiteral("repeats too often for the chosen dates (at most %1 times): choose fewer dates")
                    .arg(kMaxOccurrences),
                d.start.allDay);
            return;
        }
        std::sort(starts.begin(), starts.end());
        // Sorting and removing duplicates drops an RDATE that repeats a rule occurrence.
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        // A series with nothing in the window lists nothing and sets no master.
        if (starts.isEmpty())
            return;
        // The first occurrence is the series' master, as in the program's own
        // series: it and every other occurrence carry its key.
        const QString master = keyOfOccurrence(d.uid, starts.first());
        seriesMaster.insert(d.uid, master);
        for (const QDateTime &s : std::as_const(starts))
            plan.items << item(d, s, d.start.allDay, keyOfOccurrence(d.uid, s), master);
    };
    for (icalcomponent *e : std::as_const(events)) {
        const icalcomponent_kind kind = icalcomponent_isa(e);
        // To-dos and journals are listed as unsupported without a start.
        if (kind != ICAL_VEVENT_COMPONENT)
            plan.items << unsupported(text(icalcomponent_get_uid(e)), text(icalcomponent_get_summary(e)), QDateTime(),
                                      kind == ICAL_VTODO_COMPONENT ? QStringLiteral("a to-do, not an event")
                                                                   : QStringLiteral("a journal entry, not an event"));
        else if (icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY))
            changed << e;
        else
            expand(e);
        // Progress is reported per component; a cancel returns the items so far with cancelled
        // set, so ok() is false.
        if (progress && !progress(++done, total)) {
            plan.cancelled = true;
            return plan;
        }
    }
    // Changed occurrences are expanded last, without progress reports.
    for (icalcomponent *e : std::as_const(changed))
        expand(e);
    classify(plan);
    return plan;
}

// Thrown from inside the store write so that a cancel leaves the whole write.
struct Cancelled {};

} // namespace

int IcsImportPlan::count(IcsImportItem::Kind kind) const
{
    return int(std::count_if(items.begin(), items.end(), [kind](const IcsImportItem &i) { return i.kind == kind; }));
}

QString icsImportKindWord(IcsImportItem::Kind kind)
{
    switch (kind) {
    case IcsImportItem::Add:
        return QStringLiteral("add");
    case IcsImportItem::Update:
        return QStringLiteral("update");
    case IcsImportItem::Exists:
        return QStringLiteral("exists");
    case IcsImportItem::Deleted:
        return QStringLiteral("deleted");
    case IcsImportItem::Unsupported:
        break;
    }
    // Unsupported, and any value outside the enum, give "unsupported".
    return QStringLiteral("unsupported");
}

IcsImportPlan planIcsImport(DataModule &data, QIODevice &device, QDate from, QDate to, const ExchangeProgress &progress)
{
    // Reading one byte past the limit lets plan() tell an oversized file from one exactly at the
    // limit.
    const QByteArray bytes = device.read(kMaxIcsImportSize + 1);
    return Planner(data, from, to).plan(bytes, progress);
}

IcsImportPlan planIcsImport(DataModule &data, const QString &fileName, QDate from, QDate to,
                            const ExchangeProgress &progress)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        IcsImportPlan plan;
        plan.error = QStringLiteral("Cannot read %1: %2").arg(fileName, file.errorString());
        return plan;
    }
    return planIcsImport(data, file, from, to, progress);
}

IcsImportResult applyIcsImport(DataModule &data, const IcsImportPlan &plan, const ExchangeProgress &progress)
{
    IcsImportResult result;
    if (!plan.ok()) {
        // A cancelled plan has no error text, so "Nothing to import." is reported for it.
        result.error = plan.error.isEmpty() ? QStringLiteral("Nothing to import.") : plan.error;
        return result;
    }
    // The pointers point into plan.items, which stays alive for the whole call.
    QList<const IcsImportItem *> adds, updates;
    for (const IcsImportItem &it : plan.items) {
        if (it.kind == IcsImportItem::Add)
            adds << &it;
        else if (it.kind == IcsImportItem::Update)
            updates << &it;
    }
    const qint64 total = adds.size() + updates.size();
    // A task brought up to date keeps when and by whom it was added here.
    auto setFields = [&data](Table &t, const IcsImportItem &it, bool adding) {
        for (auto f = it.fields.constBegin(); f != it.fields.constEnd(); ++f)
            if (adding || (f.key() != F::AddDate && f.key() != F::AddTime))
                t.setValue(f.key(), f.value());
        if (it.fields.value(F::Done).toBool() && t.asString(F::DoneWho).isEmpty())
            t.setValue(F::DoneWho, data.rules().userId() + u';');
    };
    // New tasks get the rules' defaults and stamps on a handle of their own
    // (a record that is never posted there), then go in with one prepared
    // statement; changed tasks are saved the usual way.
    Table scratch(data.store(), TableNames::Events);
    data.rules().hookTask(scratch);
    scratch.open();
    Table events(data.store(), TableNames::Events);
    data.rules().hookTask(events);
    events.open();
    try {
        data.store().write([&] {
            // The counters start at zero each time the write callback runs.
            result.added = result.updated = 0;
            qint64 done = 0;
            int next = 0;
            if (!adds.isEmpty()) {
                data.store().insertRows(TableNames::Events, [&](QVariantList &row) {
                    // Returning false tells insertRows there are no more rows.
                    if (next >= adds.size())
                        return false;
                    const IcsImportItem &it = *adds[next++];
                    scratch.append();
                    setFields(scratch, it, true);
                    // The key is set after the fields, which do not hold it.
                    scratch.setValue(F::Recno, it.recno);
                    data.rules().taskBeforePost(scratch);
                    row = scratch.rowValues();
                    scratch.cancel();
                    ++result.added;
                    // Adds report progress every 256 rows; a refusal throws Cancelled out of the
                    // write.
                    if (progress && ++done % 256 == 0 && !progress(done, total))
                        throw Cancelled{};
                    return true;
                });
            }
            // A category new to this office joins the list the filter and the
            // editors offer.
            Table categories(data.store(), TableNames::Categories);
            data.rules().hookCatOrSubject(categories, false);
            categories.open();
            QSet<QString> seen;
            // Categories of adds, then of updates, are each checked once; one that findKey finds
            // is left alone.
            for (const QList<const IcsImportItem *> &items : {adds, updates}) {
                for (const IcsImportItem *it : items) {
                    const QString category = it->fields.value(F::Category).toString();
                    if (category.isEmpty() || seen.contains(category))
                        continue;
                    seen.insert(category);
                    if (categories.findKey({category}))
                        continue;
                    categories.append();
                    categories.setValue(Fields::Categories::Category, category);
                    categories.post();
                }
            }
            for (const IcsImportItem *it : std::as_const(updates)) {
                // A task removed since planning is passed over and ends up among the skipped.
                if (!events.findKey({it->recno}))
                    continue;
                events.edit();
                setFields(events, *it, false);
                events.post();
                ++result.updated;
                if (progress && !progress(++done, total))
                    throw Cancelled{};
            }
        });
    } catch (const Cancelled &) {
        // A handle left in the middle of an insert or edit is cancelled, and the counts are zeroed
        // because nothing was kept.
        if (scratch.state() == Table::State::Insert)
            scratch.cancel();
        if (events.state() == Table::State::Edit)
            events.cancel();
        result.added = result.updated = 0;
        result.cancelled = true;
        return result;
    } catch (const EngineError &e) {
        if (scratch.state() == Table::State::Insert)
            scratch.cancel();
        if (events.state() == Table::State::Edit)
            events.cancel();
        result.added = result.updated = 0;
        result.error = e.message();
        return result;
    }
    // Skipped counts everything not written: Exists, Deleted and Unsupported items, and updates
    // whose task was gone.
    result.skipped = int(plan.items.size()) - result.added - result.updated;
    if (progress)
        progress(total, total);
    // The data module's shared events table is refreshed, when open, so open views show the
    // imported tasks.
    if (data.tblEvents.isOpen())
        data.tblEvents.refresh();
    result.ok = true;
    return result;
}

} // namespace dv
