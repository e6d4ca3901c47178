// Checks the generator against dates worked out here by plain day arithmetic,
// for a few hundred random settings per pattern. The reference below uses
// nothing of the generator nor QDate's calendar: only day numbers, a civil
// date conversion and the weekday of a day number.
#include "core/repeat/RepeatGenerator.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace dv;

namespace {

struct Civil {
    int y, m, d;
};

// Days since 1 January 1970 to the civil date and back (proleptic Gregorian).
Civil civilFromDays(qint64 z)
{
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return {int(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

qint64 daysFromCivil(int y, int m, int d)
{
    y -= m <= 2 ? 1 : 0;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// 1 = Sunday .. 7 = Saturday; 1 January 1970 was a Thursday.
int weekdayOf(qint64 z) { return int(((z + 4) % 7 + 7) % 7) + 1; }

int monthLength(int y, int m)
{
    return int(daysFromCivil(m == 12 ? y + 1 : y, m == 12 ? 1 : m + 1, 1) - daysFromCivil(y, m, 1));
}

QDate fromDays(qint64 z)
{
    const Civil c = civilFromDays(z);
    return QDate(c.y, c.m, c.d);
}

struct Case {
    RepeatSettings settings;
    qint64 start = 0, end = 0, master = 0;
};

bool avoided(const RepeatSettings &s, qint64 z)
{
    const int w = weekdayOf(z);
    return (w == 7 && s.avoidSaturdays) || (w == 1 && s.avoidSundays);
}

// Every day of the range in calendar order, kept when its step, week or month
// belongs to the series.
QList<QDate> reference(const Case &c)
{
    const RepeatSettings &s = c.settings;
    QList<QDate> out;
    // Each date once, at its first place.
    auto keep = [&](qint64 z) {
        if (z != c.master && !out.contains(fromDays(z)))
            out << fromDays(z);
    };
    switch (s.pattern) {
    case RepeatPattern::Daily:
        for (qint64 z = c.start; z <= c.end; ++z)
            if ((z - c.start) % s.every == 0 && !avoided(s, z))
                keep(z);
        break;
    case RepeatPattern::Weekly: {
        const qint64 firstSunday = c.start - (weekdayOf(c.start) - 1);
        for (qint64 z = c.start; z <= c.end; ++z)
            if (((z - firstSunday) / 7) % s.every == 0 && s.weekday(weekdayOf(z)))
                keep(z);
        break;
    }
    case RepeatPattern::DaysOfMonth: {
        const Civil first = civilFromDays(c.start);
        for (qint64 z = c.start; z <= c.end; ++z) {
            const Civil cd = civilFromDays(z);
            const int monthIndex = (cd.y * 12 + cd.m) - (first.y * 12 + first.m);
            if (monthIndex % s.every == 0 && s.monthDay(cd.d) && !avoided(s, z))
                keep(z);
        }
        break;
    }
    case RepeatPattern::WeekOfMonth: {
        // Month by month; within a month ordinal by ordinal, weekday by
        // weekday from Sunday, each found by walking the month's days.
        const Civil first = civilFromDays(c.start);
        const Civil last = civilFromDays(c.end);
        for (int idx = 0; first.y * 12 + first.m - 1 + idx <= last.y * 12 + last.m - 1; idx += s.every) {
            const int mi = first.y * 12 + first.m - 1 + idx;
            const int y = mi / 12, m = mi % 12 + 1;
            const int len = monthLength(y, m);
            for (int nth = 1; nth <= 5; ++nth) {
                if (!s.ordinal(RepeatOrdinal(nth)))
                    continue;
                for (int w = 1; w <= 7; ++w) {
                    if (!s.weekday(w))
                        continue;
                    for (int d = 1; d <= len; ++d) {
                        const qint64 z = daysFromCivil(y, m, d);
                        const bool hit = weekdayOf(z) == w && (nth == 5 ? d + 7 > len : (d - 1) / 7 == nth - 1);
                        if (hit && z >= c.start && z <= c.end)
                            keep(z);
                    }
                }
            }
        }
        break;
    }
    case RepeatPattern::Annually:
        break;
    }
    return out;
}

QString describe(const Case &c)
{
    const RepeatSettings &s = c.settings;
    QString t = QStringLiteral("pattern %1 every %2 from %3 to %4 master %5 sat %6 sun %7 weekdays ")
                    .arg(int(s.pattern))
                    .arg(s.every)
                    .arg(fromDays(c.start).toString(Qt::ISODate), fromDays(c.end).toString(Qt::ISODate),
                         fromDays(c.master).toString(Qt::ISODate))
                    .arg(s.avoidSaturdays)
                    .arg(s.avoidSundays);
    for (int w = 1; w <= 7; ++w)
        t += s.weekday(w) ? QChar(u'0' + w) : QChar(u'-');
    t += QStringLiteral(" ordinals ");
    for (int o = 1; o <= 5; ++o)
        t += s.ordinal(RepeatOrdinal(o)) ? QChar(u'0' + o) : QChar(u'-');
    t += QStringLiteral(" days");
    for (int d = 1; d <= 31; ++d)
        if (s.monthDay(d))
            t += QStringLiteral(" %1").arg(d);
    return t;
}

Case randomCase(QRandomGenerator &rng, RepeatPattern pattern)
{
    Case c;
    RepeatSettings &s = c.settings;
    s.pattern = pattern;
    const EveryRange r = everyRange(pattern);
    // Mostly small counts, where the series has many members; sometimes any.
    s.every = rng.bounded(4) == 0 ? r.min + rng.bounded(r.max - r.min + 1)
                                  : r.min + rng.bounded(std::min(r.max - r.min + 1, 6));
    s.avoidSaturdays = rng.bounded(3) == 0;
    s.avoidSundays = rng.bounded(3) == 0;
    for (int w = 1; w <= 7; ++w)
        s.setWeekday(w, rng.bounded(3) == 0);
    for (int o = 1; o <= 5; ++o)
        s.setOrdinal(RepeatOrdinal(o), rng.bounded(3) == 0);
    const int dayChance = 2 + rng.bounded(8);
    for (int d = 1; d <= 31; ++d)
        s.setMonthDay(d, rng.bounded(dayChance) == 0);

    c.start = daysFromCivil(1980, 1, 1) + rng.bounded(60 * 365);
    const int length = rng.bounded(10) == 0 ? rng.bounded(RepeatGenerator::kMaxRangeDays + 1) : rng.bounded(800);
    c.end = c.start + length - (rng.bounded(20) == 0 ? 40 : 0); // now and then an end before the start
    // The master date: on the start, inside the range or anywhere near it.
    switch (rng.bounded(3)) {
    case 0:
        c.master = c.start;
        break;
    case 1:
        c.master = c.start + rng.bounded(std::max(1, length + 1));
        break;
    default:
        c.master = c.start - 100 + rng.bounded(length + 200);
        break;
    }
    return c;
}

} // namespace

class TestRepeatOutsideCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void referenceCalendar()
    {
        // The reference's own arithmetic, pinned on known dates.
        QCOMPARE(fromDays(daysFromCivil(2000, 2, 29)), QDate(2000, 2, 29));
        QCOMPARE(weekdayOf(daysFromCivil(2023, 9, 1)), 6); // a Friday
        QCOMPARE(monthLength(1900, 2), 28);
        QCOMPARE(monthLength(2000, 2), 29);
    }

    void randomSettings_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("daily") << int(RepeatPattern::Daily) << 20230301u;
        QTest::newRow("weekly") << int(RepeatPattern::Weekly) << 20230302u;
        QTest::newRow("days of month") << int(RepeatPattern::DaysOfMonth) << 20230303u;
        QTest::newRow("week of month") << int(RepeatPattern::WeekOfMonth) << 20230304u;
    }
    void randomSettings()
    {
        QFETCH(int, pattern);
        QFETCH(quint32, seed);
        QRandomGenerator rng(seed);
        for (int i = 0; i < 300; ++i) {
            const Case c = randomCase(rng, RepeatPattern(pattern));
            const QList<QDate> got =
                RepeatGenerator(c.settings).dates(fromDays(c.start), fromDays(c.end), fromDays(c.master));
            const QList<QDate> want = reference(c);
            if (got != want) {
                qWarning("case %d: %s", i, qPrintable(describe(c)));
                QCOMPARE(got, want);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestRepeatOutsideCheck)
#include "tst_repeatoutsidecheck.moc"
