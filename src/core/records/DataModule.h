#pragma once

#include "core/datastore/Table.h"
#include "core/records/RecordRules.h"

#include <QString>
#include <memory>

namespace dv {

class Store;

// The long-lived shared table handles of the events data module, with the
// record rules hung on them: every change made through these handles gets its
// defaults, stamps, alarm moment and series propagation. Owned for the whole
// run; dialogs that need a handle of their own open one themselves.
class DataModule {
public:
    explicit DataModule(Store &store, RuleContext rules = RuleContext::program());
    ~DataModule();
    DataModule(const DataModule &) = delete;
    DataModule &operator=(const DataModule &) = delete;

    Store &store() const { return m_store; }
    // The rules hung on the handles, for a handle of one's own.
    const RecordRules &rules() const { return m_rules; }

    // Opens every handle (the contact table only when its store is given).
    void openAll();
    void closeAll();

    // The handles views read tasks through (tblEvents, qryEvents, tblSearch,
    // tblColorEvents) and to-dos through (tblTodo, qryTodo): the program's
    // filter is installed on them (installFilter).
    QList<Table *> taskViews() { return {&tblEvents, &qryEvents, &tblSearch, &tblColorEvents}; }
    QList<Table *> todoViews() { return {&tblTodo, &qryTodo}; }
    // What the view handles were last filtered with: empty until a filter
    // was installed on every one of them.
    QString viewFilterKey;

    // The contact table lives in another store (the MORAV alias); the caller
    // owns that store. nullptr when contacts are not available.
    void attachContactStore(Store *contactStore);
    Table *tblContact() const { return m_contact.get(); }

    // Copies a task (todo=false) or a to-do into its trash table, stamped with
    // the deleting user and moment. Never throws: a failed copy must not stop
    // the deletion that follows it.
    void copyToTrash(const RecordView &record, bool todo);

    Table tblEvents;
    Table tblTodo;
    Table qryTodo;
    Table qryEvents;
    Table tblSearch;
    Table tblRepeat;
    Table tblColorEvents;
    Table tblDump;
    Table tblHoliday;
    Table tblUsers;
    Table tblDumpUsers;
    Table tblCat;
    Table tblSubject;
    Table tblTrashEvents;
    Table tblTrashTodo;

private:
    void installRules();

    Store &m_store;
    RecordRules m_rules;
    std::unique_ptr<Table> m_contact;
};

} // namespace dv
