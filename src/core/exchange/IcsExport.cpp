/*
 * Writes tasks of the events table as an iCalendar file through libical. exportIcsFile opens a
 * Table over either the one requested key or a date range on the date index, and installs the
 * filter while a SessionUser briefly swaps the session's user. It then serialises an empty
 * VCALENDAR and cuts its text into head and tail, so that each task's VEVENT, built by taskEvent,
 * can be streamed between them in pieces of about a megabyte. The output goes to a QSaveFile that
 * is committed only after the tail is written, so an error or cancel leaves the old file.
 */
#include "core/exchange/IcsExchange.h"
#include "core/exchange/IcsSupport.h"
#include "core/exchange/VCalendar.h"

#include "core/common/Clock.h"
#include "core/common/Session.h"
#include "core/datastore/Table.h"
#include "core/editing/TaskTexts.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"

#include <QSaveFile>

namespace dv {

namespace ics {

icaltimetype utcTime(const QDateTime &moment)
{
    // Seconds since the epoch become a libical time in the UTC zone, so DTSTART and the stamps are
    // written with a Z suffix.
    return icaltime_from_timet_with_zone(time_t(moment.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
}

icaltimetype dateValue(const QDate &date)
{
    // Starting from libical's null date makes the value a date without a time, which all-day
    // DTSTART and DTEND need.
    icaltimetype t = icaltime_null_date();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    return t;
}

} // namespace ics

namespace {

namespace F = Fields::Events;
using ics::ComponentPtr;

// A stored local date and time as a moment; invalid without a date.
QDateTime localMoment(const QDate &date, const QTime &time)
{
    if (!date.isValid())
        return {};
    // Milliseconds are dropped; a missing time becomes midnight.
    const QTime t = time.isValid() ? QTime(time.hour(), time.minute(), time.second()) : QTime(0, 0);
    return QDateTime(date, t);
}

QByteArray utf8(const QString &s) { return s.toUtf8(); }

// One task as a VEVENT.
ComponentPtr taskEvent(const RecordView &task, const icaltimetype &stamp)
{
    ComponentPtr event(icalcomponent_new_vevent());
    icalcomponent *e = event.get();
    const QString recno = task.asString(F::Recno);
    // The UID is the task's key, so that the import, which keeps plain ASCII UIDs as they are,
    // meets the same task again.
    icalcomponent_add_property(e, icalproperty_new_uid(utf8(recno).constData()));
    icalcomponent_add_property(e, icalproperty_new_dtstamp(stamp));

    // A task without a valid date is written with a fixed fallback date.
    const QDate date = task.asDate(F::Date).isValid() ? task.asDate(F::Date) : QDate(1899, 12, 30);
    const QTime time = task.asTime(F::Time);
    // A negative duration counts as zero.
    const int minutes = std::max(0, task.asInteger(F::Duration));
    if (!time.isValid()) {
        // A task without a time: an all-day event over the days its duration
        // covers (at least the one).
        const int days = std::max(1, (minutes + 1439) / 1440);
        icalcomponent_add_property(e, icalproperty_new_dtstart(ics::dateValue(date)));
        icalcomponent_add_property(e, icalproperty_new_dtend(ics::dateValue(date.addDays(days))));
    } else {
        const QDateTime start = localMoment(date, time);
        icalcomponent_add_property(e, icalproperty_new_dtstart(ics::utcTime(start)));
        // A zero duration gives DTEND equal to DTSTART.
        icalcomponent_add_property(e, icalproperty_new_dtend(ics::utcTime(start.addSecs(qint64(minutes) * 60))));
    }
    icalcomponent_add_property(e, icalproperty_new_summary(utf8(task.asString(F::Subject)).constData()));
    const QString notes = TaskTexts::plainNotes(task.asString(F::Description));
    // Notes are written as plain text, and empty notes give no DESCRIPTION.
    if (!notes.isEmpty())
        icalcomponent_add_property(e, icalproperty_new_description(utf8(notes).constData()));
    const QString category = task.asString(F::Category);
    if (!category.isEmpty())
        icalcomponent_add_property(e, icalproperty_new_categories(utf8(category).constData()));
    icalcomponent_add_property(
        e, icalproperty_new_class(task.asBoolean(F::Private) ? ICAL_CLASS_PRIVATE : ICAL_CLASS_PUBLIC));
    // Only a positive priority number is written; zero leaves PRIORITY out.
    const int priority = exchangePriority(task.asString(F::Priority));
    if (priority > 0)
        icalcomponent_add_property(e, icalproperty_new_priority(priority));
    const QDateTime added = localMoment(task.asDate(F::AddDate), task.asTime(F::AddTime));
    if (added.isValid())
        icalcomponent_add_property(e, icalproperty_new_created(ics::utcTime(added)));
    const QDateTime edited = localMoment(task.asDate(F::EditDate), task.asTime(F::EditTime));
    if (edited.isValid())
        icalcomponent_add_property(e, icalproperty_new_lastmodified(ics::utcTime(edited)));
    if (task.asBoolean(F::Done)) {
        const QDateTime done = localMoment(task.asDate(F::DoneDate), task.asTime(F::DoneTime));
        // Done without a completion stamp (written by another program): the
        // last change is the nearest moment known.
        const QDateTime when = done.isValid() ? done : edited.isValid() ? edited : localMoment(date, time);
        icalcomponent_add_property(e, icalproperty_new_completed(ics::utcTime(when)));
    }
    const QString master = task.asString(F::MasterRecno);
    if (!master.isEmpty()) {
        // RELATED-TO with RELTYPE=PARENT names the series' first task by its key; the import maps
        // it back through the same key rule.
        icalproperty *related = icalproperty_new_relatedto(utf8(master).constData());
        icalproperty_add_parameter(related, icalparameter_new_reltype(ICAL_RELTYPE_PARENT));
        icalcomponent_add_property(e, related);
    }
    if (task.asBoolean(F::Alarm)) {
        icalcomponent *alarm = icalcomponent_new_valarm();
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        const QString subject = task.asString(F::Subject);
        icalcomponent_add_property(
            alarm,
            icalproperty_new_description(utf8(subject.isEmpty() ? QStringLiteral("Reminder") : subject).constData()));
        icaltriggertype trigger;
        // A null time makes the trigger a duration, which is relative to the start.
        trigger.time = icaltime_null_time();
        // The lead is days times 1440 plus minutes, with negatives taken as zero; e.g. 1 day and
        // 30 minutes give 1470 minutes, a trigger of -88200 seconds.
        const int lead =
            std::max(0, task.asInteger(F::AlarmLeadDay)) * 1440 + std::max(0, task.asInteger(F::AlarmLeadMin));
        trigger.duration = icaldurationtype_from_int(-lead * 60);
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        icalcomponent_add_component(e, alarm);
    }
    return event;
}

// Appends the component's text as libical writes it.
void appendSerialised(QByteArray &to, icalcomponent *c)
{
    // The _r variant hands back a buffer the caller owns, so it is freed here after copying.
    char *text = icalcomponent_as_ical_string_r(c);
    to.append(text);
    icalmemory_free_buffer(text);
}

// Another user's session for the time the filter is compiled: privacy
// follows the user whose view is written.
struct SessionUser {
    // The whole session is saved, and is restored by the destructor. The user is swapped only for
    // a non-empty ID that differs, ignoring case, from the current one; the new ID is trimmed and
    // upper-cased and supervisor rights are turned off for it.
    explicit SessionUser(const QString &userId) : saved(Session::current())
    {
        if (!userId.isEmpty() && userId.compare(saved.currentUserId, Qt::CaseInsensitive) != 0) {
            Session::current().currentUserId = userId.trimmed().toUpper();
            Session::current().supervisor = false;
        }
    }
    ~SessionUser() { Session::current() = saved; }
    Session saved;
};

} // namespace

IcsExportResult exportIcsFile(DataModule &data, const IcsExportRequest &req, const QString &fileName,
                              const ExchangeProgress &progress)
{
    IcsExportResult result;
    Table events(data.store(), TableNames::Events);
    // With a key, the range runs from the key's first value to itself on the table's default
    // index, so at most the one task is read.
    if (req.taskKey) {
        // The one task, by its key (the privacy rule still applies).
        events.open();
        const QVariant recno = req.taskKey->value(0);
        events.setRange(recno, recno);
    } else {
        // Without a key the date index is used, so from and to bound the task date; an invalid end
        // leaves that side open.
        events.setIndexName(IndexNames::DateTime);
        events.open();
        if (req.from.isValid() || req.to.isValid())
            events.setRange(req.from.isValid() ? QVariant(req.from) : QVariant(),
                            req.to.isValid() ? QVariant(req.to) : QVariant());
    }
    {
        // A default FilterSettings, used when the filter is not wanted or none exists, leaves only
        // the privacy rule in force.
        static const FilterSettings privacyOnly;
        const FilterSettings *settings =
            req.throughFilter && FilterSettings::instance() ? FilterSettings::instance() : &privacyOnly;
        // The block's braces end the swapped session right after installFilter, so the rest of the
        // export runs as the real user.
        SessionUser user(req.userId);
        installFilter(events, settings);
    }

    // QSaveFile writes to a temporary file and replaces the target only on commit.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString());
        return result;
    }
    // The calendar's own lines come from libical too: its text is cut where
    // the events go.
    ComponentPtr calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(ics::productId()));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    QByteArray shell;
    appendSerialised(shell, calendar.get());
    // Everything before END:VCALENDAR is the head (BEGIN, VERSION, PRODID, CALSCALE), and the rest
    // is the tail that closes the calendar.
    const qsizetype endAt = shell.lastIndexOf("END:VCALENDAR");
    const QByteArray head = shell.left(endAt);
    QByteArray tail = shell.mid(endAt);
    // Every line ends in CR LF, the last one too.
    if (!tail.endsWith("\r\n"))
        tail += "\r\n";

    auto fail = [&](const QString &error) {
        file.cancelWriting();
        result.error = error;
        return result;
    };
    if (file.write(head) != head.size())
        return fail(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()));
    // The record count is asked for only when someone reports progress.
    const qint64 total = progress ? events.recordCount() : 0;
    // One DTSTAMP, the moment of the export, is shared by every event.
    const icaltimetype stamp = ics::utcTime(Clock::now());
    // Written in pieces of about a megabyte, the buffer kept between them.
    constexpr qsizetype piece = 1 << 20;
    QByteArray pending;
    // The extra 64 KB leaves room for the event that pushes the buffer past a piece before it is
    // flushed.
    pending.reserve(piece + 64 * 1024);
    for (events.first(); !events.eof(); events.next()) {
        ComponentPtr event = taskEvent(events, stamp);
        appendSerialised(pending, event.get());
        ++result.written;
        // Once more than a piece is pending it is written; resize(0) keeps the buffer's capacity
        // for the next piece.
        if (pending.size() > piece) {
            if (file.write(pending) != pending.size())
                return fail(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()));
            pending.resize(0);
        }
        // Progress is reported every 256 events; a false answer discards the temporary file and
        // returns without an error.
        if (progress && result.written % 256 == 0 && !progress(result.written, total)) {
            file.cancelWriting();
            result.cancelled = true;
            return result;
        }
    }
    pending += tail;
    // The tail goes out with the last pending events, and a failed commit is treated like a failed
    // write.
    if (file.write(pending) != pending.size() || !file.commit())
        return fail(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()));
    // The closing progress report's answer is ignored: the file is already in place.
    if (progress)
        progress(result.written, total);
    result.ok = true;
    return result;
}

} // namespace dv
