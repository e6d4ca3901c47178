#include "core/repeat/SeriesUpdate.h"

#include "core/datastore/EngineError.h"
#include "core/datastore/Table.h"
#include "core/records/RecordRules.h"
#include "core/records/Tables.h"
#include "core/settings/DisplayFormats.h"

namespace dv::SeriesUpdate {

QString updateQuestion() { return QStringLiteral("Apply changes to this task to ALL of the similar repeating tasks?"); }

QString deleteQuestion()
{
    return QStringLiteral("This is a repeating event.  Delete ALL associated repeating events?");
}

namespace {
QString leftOverMessage(const QString &what, const Outcome &outcome)
{
    QStringList dates;
    for (const QDate &d : outcome.notUpdated)
        dates << DisplayFormats::dateText(d);
    QString text = QStringLiteral("The tasks of the series on these dates were not %1: %2.")
                       .arg(what, dates.join(QStringLiteral(", ")));
    if (!outcome.reason.isEmpty())
        text += QLatin1Char('\n') + outcome.reason;
    return text;
}
} // namespace

QString notUpdatedMessage(const Outcome &outcome) { return leftOverMessage(QStringLiteral("updated"), outcome); }

QString notDeletedMessage(const Outcome &outcome) { return leftOverMessage(QStringLiteral("deleted"), outcome); }

Outcome apply(Table &t, const QString &recno, const QString &masterRecno)
{
    Outcome outcome;
    namespace F = Fields::Events;
    if (t.isOpen())
        t.close();
    t.setIndexName(QString());
    t.open();
    struct Closer {
        Table &t;
        ~Closer()
        {
            if (t.state() == Table::State::Edit || t.state() == Table::State::Insert)
                t.cancel();
            t.close();
            t.setIndexName(IndexNames::MasterRecno);
        }
    } closer{t};

    if (!t.findKey({recno}))
        return outcome;

    // The values travel in their text form: times keep the precision of the
    // time display (hours and minutes).
    const TableDef &def = t.def();
    QVariantList values;
    values.reserve(def.fields.size());
    for (const FieldDef &f : def.fields) {
        QVariant v = t.value(f.name);
        if (f.type == FieldType::Time && v.isValid() && !v.isNull()) {
            const QTime tm = v.toTime();
            v = QTime(tm.hour(), tm.minute());
        }
        values.append(v);
    }

    t.setIndexName(IndexNames::MasterRecno);
    if (!t.findKey({masterRecno}))
        return outcome;
    while (!t.eof() && t.asString(F::MasterRecno) == masterRecno) {
        const QVariant ownRecno = t.value(F::Recno);
        const QVariant ownDate = t.value(F::Date);
        try {
            t.edit();
            for (int i = 0; i < def.fields.size(); ++i)
                t.setValue(def.fields[i].name, values[i]);
            t.setValue(F::Recno, ownRecno);
            t.setValue(F::Date, ownDate);
            RecordRules::computeAlarm(t);
            if (!t.post())
                throw EngineError(EngineErrorCode::Other, QString());
        } catch (const EngineError &e) {
            if (t.state() == Table::State::Edit)
                t.cancel();
            outcome.notUpdated << ownDate.toDate();
            if (outcome.reason.isEmpty())
                outcome.reason = e.message();
        }
        t.next();
    }
    return outcome;
}

} // namespace dv::SeriesUpdate
