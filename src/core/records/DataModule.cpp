/*
 * Builds the long-lived table handles over one store, gives each its index or sort order and hangs
 * the record rules on some of them. openAll and closeAll then treat the handles as a set. The
 * contact handle is kept apart because its store belongs to the caller and may be missing.
 * copyToTrash opens its trash handle for one copy and closes it again.
 */
#include "core/records/DataModule.h"

#include "core/common/Clock.h"
#include "core/datastore/Store.h"
#include "core/records/RecordsLog.h"
#include "core/records/Tables.h"

namespace dv {

// The events table gets eight handles. Each is its own cursor with its own order, so views move
// through the same records independently. The rule hooks capture m_rules by address, so the
// handles must not outlive this object. Copying is deleted for that reason.
DataModule::DataModule(Store &store, RuleContext rules)
    : tblEvents(store, TableNames::Events), tblTodo(store, TableNames::Todos), qryTodo(store, TableNames::Todos),
      qryEvents(store, TableNames::Events), tblSearch(store, TableNames::Events), tblRepeat(store, TableNames::Events),
      tblColorEvents(store, TableNames::Events), tblDump(store, TableNames::Events),
      tblHoliday(store, TableNames::Holidays), tblUsers(store, TableNames::Users),
      tblDumpUsers(store, TableNames::Users), tblCat(store, TableNames::Categories),
      tblSubject(store, TableNames::Subjects), tblTrashEvents(store, TableNames::TrashEvents),
      tblTrashTodo(store, TableNames::TrashTodos), m_store(store), m_rules(std::move(rules))
{
    // The date and time index orders these handles. tblRepeat uses the MasterRecno index to reach
    // the records sharing one master record number.
    tblEvents.setIndexName(IndexNames::DateTime);
    tblSearch.setIndexName(IndexNames::DateTime);
    tblColorEvents.setIndexName(IndexNames::DateTime);
    tblRepeat.setIndexName(IndexNames::MasterRecno);
    // The two query handles are sorted with an order-by list instead of a named index.
    qryTodo.setOrderBy({Fields::Todos::Category});
    qryEvents.setOrderBy({Fields::Events::Date, Fields::Events::Time});
    // This runs only after every handle and m_rules are built. Only tblEvents and tblSearch get
    // the task rules, so changes made through the other event handles get no defaults or stamps.
    installRules();
}

DataModule::~DataModule() = default;

void DataModule::installRules()
{
    m_rules.hookTask(tblEvents);
    m_rules.hookTask(tblSearch);
    m_rules.hookTodo(tblTodo);
    m_rules.hookCatOrSubject(tblCat, false);
    m_rules.hookCatOrSubject(tblSubject, true);
    tblHoliday.onNewRecord = RecordRules::newHoliday;
}

void DataModule::openAll()
{
    // tblRepeat, tblDump, tblDumpUsers and the trash tables are left closed here. closeAll still
    // closes them if some caller opened them.
    for (Table *t : {&tblEvents, &tblTodo, &qryTodo, &qryEvents, &tblSearch, &tblColorEvents, &tblHoliday, &tblUsers,
                     &tblCat, &tblSubject})
        t->open();
    if (m_contact)
        m_contact->open();
}

void DataModule::closeAll()
{
    for (Table *t : {&tblEvents, &tblTodo, &qryTodo, &qryEvents, &tblSearch, &tblRepeat, &tblColorEvents, &tblDump,
                     &tblHoliday, &tblUsers, &tblDumpUsers, &tblCat, &tblSubject, &tblTrashEvents, &tblTrashTodo})
        if (t->isOpen())
            t->close();
    if (m_contact && m_contact->isOpen())
        m_contact->close();
}

void DataModule::attachContactStore(Store *contactStore)
{
    // The old contact handle is closed before reset destroys it. A null store leaves tblContact()
    // returning nullptr.
    if (m_contact && m_contact->isOpen())
        m_contact->close();
    m_contact.reset(contactStore ? new Table(*contactStore, TableNames::Contacts) : nullptr);
}

void DataModule::copyToTrash(const RecordView &record, bool todo)
{
    Table &trash = todo ? tblTrashTodo : tblTrashEvents;
    try {
        // Opened on demand and closed again after the post, so the trash handle is open only while
        // a copy is written.
        if (!trash.isOpen())
            trash.open();
        trash.append();
        // Copies only the fields both the record and the trash table have. The trash table's
        // deletion stamps are set separately below.
        for (const FieldDef &f : trash.def().fields)
            if (record.hasField(f.name))
                trash.setValue(f.name, record.value(f.name));
        const QDateTime now = Clock::now();
        trash.setValue(Fields::Trash::DeleteWho, m_rules.userId());
        trash.setValue(Fields::Trash::DeleteDate, now.date());
        // The milliseconds are dropped, matching the whole-second times the record rules store.
        trash.setValue(Fields::Trash::DeleteTime, QTime(now.time().hour(), now.time().minute(), now.time().second()));
        trash.post();
        trash.close();
    } catch (const std::exception &e) {
        // A trash copy is a secondary write: it never stops the deletion.
        qCWarning(lcRecords) << "trash copy not written:" << e.what();
        // Cancels a pending append before closing, so the close does not meet an unposted record.
        // Errors here are only logged, so copyToTrash still never throws.
        try {
            if (trash.isOpen()) {
                if (trash.state() != Table::State::Browse)
                    trash.cancel();
                trash.close();
            }
        } catch (const std::exception &closing) {
            qCWarning(lcRecords) << "trash handle not closed:" << closing.what();
        }
    }
}

} // namespace dv
