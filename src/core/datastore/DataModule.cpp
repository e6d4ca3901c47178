/*
 * Builds the events data module's shared table handles over one store, sets their indexes and
 * orders, and hangs the record rules on them. A series update flows in two steps: eventsUpdateData
 * asks the question and stores the pending recno and master recno. The afterPost hook on tblEvents
 * then runs PropogateChanges, which rewrites each series member through tblRepeat. The view filter
 * is applied to five handles together, and CopyToTrash writes deleted records into the trash
 * tables, swallowing every failure.
 */
#include "core/datastore/DataModule.h"

#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/datastore/RecordRules.h"
#include "core/datastore/Store.h"

namespace dv {

namespace {
const QString kEvents = QStringLiteral("dayvault");
const QString kTodo = QStringLiteral("tasknone");
} // namespace

DataModule::DataModule(Store &store)
    : tblEvents(store, kEvents)
    , tblTodo(store, kTodo)
    , qryTodo(store, kTodo)
    , qryEvents(store, kEvents)
    , tblSearch(store, kEvents)
    , tblRepeat(store, kEvents)
    , tblColorEvents(store, kEvents)
    , tblDump(store, kEvents)
    , tblHoliday(store, QStringLiteral("taskhol"))
    , tblUsers(store, QStringLiteral("taskuser"))
    , tblDumpUsers(store, QStringLiteral("taskuser"))
    , tblCat(store, QStringLiteral("taskctgy"))
    , tblSubject(store, QStringLiteral("tasksubj"))
    , tblTrashEvents(store, QStringLiteral("taskpdel"))
    , tblTrashTodo(store, QStringLiteral("taskndel"))
    , m_store(store)
{
    tblEvents.setIndexName(QStringLiteral("iDateTime"));
    tblSearch.setIndexName(QStringLiteral("iDateTime"));
    tblColorEvents.setIndexName(QStringLiteral("iDateTime"));
    tblRepeat.setIndexName(QStringLiteral("iMasterRecno"));
    qryTodo.setOrderBy({QStringLiteral("Category")});
    qryEvents.setOrderBy({QStringLiteral("Date"), QStringLiteral("Time")});
    installRules();
}

DataModule::~DataModule() = default;

void DataModule::installRules()
{
    tblEvents.onNewRecord = RecordRules::newTask;
    tblEvents.beforePost = RecordRules::taskBeforePost;
    tblEvents.afterPost = [this](Table &) {
        // Only a post that followed a yes to the series question propagates.
        if (!m_pendingSeries)
            return;
        const QString recno = m_pendingRecno;
        const QString master = m_pendingMasterRecno;
        // The flag is cleared before propagating, so a failed propagation does not run again on
        // the next unrelated post.
        m_pendingSeries = false;
        PropogateChanges(recno, master);
    };
    tblSearch.onNewRecord = RecordRules::newTask;
    tblSearch.beforePost = RecordRules::taskBeforePost;
    tblTodo.onNewRecord = RecordRules::newTodo;
    tblTodo.beforePost = RecordRules::todoBeforePost;
    tblCat.onNewRecord = RecordRules::newCatOrSubject;
    tblSubject.onNewRecord = RecordRules::newCatOrSubject;
    tblCat.onPostError = [](Table &, const EngineError &e) { return RecordRules::handleDuplicateKey(e, false); };
    tblSubject.onPostError = [](Table &, const EngineError &e) { return RecordRules::handleDuplicateKey(e, true); };
    tblHoliday.onNewRecord = RecordRules::newHoliday;
}

void DataModule::openAll()
{
    // Opens ten handles; tblRepeat, tblDump, tblDumpUsers and the trash tables are opened by the
    // code that uses them.
    for (Table *t : {&tblEvents, &tblTodo, &qryTodo, &qryEvents, &tblSearch, &tblColorEvents, &tblHoliday,
                     &tblUsers, &tblCat, &tblSubject})
        t->open();
    if (m_contact)
        m_contact->open();
}

void DataModule::closeAll()
{
    // Each handle is checked first because several are never opened by openAll.
    for (Table *t : {&tblEvents, &tblTodo, &qryTodo, &qryEvents, &tblSearch, &tblRepeat, &tblColorEvents,
                     &tblDump, &tblHoliday, &tblUsers, &tblDumpUsers, &tblCat, &tblSubject, &tblTrashEvents,
                     &tblTrashTodo})
        if (t->isOpen())
            t->close();
    if (m_contact && m_contact->isOpen())
        m_contact->close();
}

void DataModule::setViewFilter(const Table::Filter &filter)
{
    for (Table *t : {&tblEvents, &tblTodo, &qryTodo, &qryEvents, &tblSearch}) {
        t->setFilter(filter);
        // An empty filter converts to false, so filtering is switched off as well as cleared.
        t->setFiltered(bool(filter));
    }
}

void DataModule::setViewFilterActive(bool on)
{
    for (Table *t : {&tblEvents, &tblTodo, &qryTodo, &qryEvents, &tblSearch})
        t->setFiltered(on);
}

void DataModule::attachContactStore(Store *contactStore)
{
    // The old contact handle is closed before the unique_ptr drops it; the store itself stays with
    // the caller.
    if (m_contact && m_contact->isOpen())
        m_contact->close();
    m_contact.reset(contactStore ? new Table(*contactStore, QStringLiteral("contact")) : nullptr);
}

void DataModule::eventsUpdateData(bool descriptionModified)
{
    Q_UNUSED(descriptionModified);
    const QString master = tblEvents.asString(QStringLiteral("MasterRecno"));
    if (master.isEmpty())
        return;
    // Cleared before asking, so a no answer drops any earlier pending request.
    m_pendingSeries = false;
    if (!AskYesNo(QStringLiteral("Apply changes made to ALL of the associated repeating tasks?")))
        return;
    m_pendingSeries = true;
    m_pendingRecno = tblEvents.asString(QStringLiteral("Recno"));
    m_pendingMasterRecno = master;
}

void DataModule::PropogateChanges(const QString &recno, const QString &masterRecno)
{
    Table &t = tblRepeat;
    if (t.isOpen())
        t.close();
    // The lookup by recno runs with no index name set; iMasterRecno is set only for the second
    // search.
    t.setIndexName(QString());
    t.open();
    // Closer cancels an unfinished edit, closes the handle and restores iMasterRecno on every
    // exit, including the early returns and exceptions.
    struct Closer {
        Table &t;
        ~Closer()
        {
            if (t.state() == Table::State::Edit || t.state() == Table::State::Insert)
                t.cancel();
            t.close();
            t.setIndexName(QStringLiteral("iMasterRecno"));
        }
    } closer{t};

    if (!t.findKey({recno}))
        return;

    // The values travel in their text form: times keep the precision of the
    // time display (hours and minutes).
    const TableDef &def = t.def();
    QVariantList values;
    values.reserve(def.fields.size());
    for (const FieldDef &f : def.fields) {
        QVariant v = t.value(f.name);
        // Example: a stored 9:41:37 is carried as 9:41.
        if (f.type == FieldType::Time && v.isValid() && !v.isNull()) {
            const QTime tm = v.toTime();
            v = QTime(tm.hour(), tm.minute());
        }
        values.append(v);
    }

    t.setIndexName(QStringLiteral("iMasterRecno"));
    if (!t.findKey({masterRecno}))
        return;
    // Walks the series members in index order until the master recno changes or the table ends;
    // the source task is among them, since it carries the same master.
    while (!t.eof() && t.asString(QStringLiteral("MasterRecno")) == masterRecno) {
        const QVariant ownRecno = t.value(QStringLiteral("Recno"));
        const QVariant ownDate = t.value(QStringLiteral("Date"));
        t.edit();
        for (int i = 0; i < def.fields.size(); ++i)
            t.setValue(def.fields[i].name, values[i]);
        // Every field, Recno and Date included, was overwritten just above; these two restore the
        // member's own, and the alarm is then recomputed for its date.
        t.setValue(QStringLiteral("Recno"), ownRecno);
        t.setValue(QStringLiteral("Date"), ownDate);
        RecordRules::computeAlarm(t);
        t.post();
        t.next();
    }
}

void DataModule::CopyToTrash(const RecordView &record, bool todo)
{
    Table &trash = todo ? tblTrashTodo : tblTrashEvents;
    try {
        if (!trash.isOpen())
            trash.open();
        trash.append();
        // Only fields that both the trash table and the record have are copied.
        for (const FieldDef &f : trash.def().fields)
            if (record.hasField(f.name))
                trash.setValue(f.name, record.value(f.name));
        const QDateTime now = Clock::now();
        trash.setValue(QStringLiteral("DeleteWho"), CurrentUserId());
        trash.setValue(QStringLiteral("DeleteDate"), now.date());
        // Milliseconds are dropped, so the stamp holds whole seconds.
        trash.setValue(QStringLiteral("DeleteTime"), QTime(now.time().hour(), now.time().minute(), now.time().second()));
        trash.post();
        trash.close();
    } catch (...) {
        // A trash copy is a secondary write: it never stops the deletion.
        try {
            // Cancelling or closing may throw too; that failure is dropped as well.
            if (trash.isOpen()) {
                if (trash.state() != Table::State::Browse)
                    trash.cancel();
                trash.close();
            }
        } catch (...) {
        }
    }
}

} // namespace dv
