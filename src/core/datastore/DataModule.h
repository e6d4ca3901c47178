#pragma once

#include "core/datastore/Table.h"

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
    explicit DataModule(Store &store);
    ~DataModule();
    DataModule(const DataModule &) = delete;
    DataModule &operator=(const DataModule &) = delete;

    Store &store() const { return m_store; }

    // Opens every handle (the contact table only when its store is given).
    void openAll();
    void closeAll();

    // Installs the record filter on the handles that views read through
    // (tblEvents, tblTodo, qryTodo, qryEvents, tblSearch); an empty filter
    // removes it.
    void setViewFilter(const Table::Filter &filter);
    void setViewFilterActive(bool on);

    // The contact table lives in another store (the MORAV alias); the caller
    // owns that store. nullptr when contacts are not available.
    void attachContactStore(Store *contactStore);
    Table *tblContact() const { return m_contact.get(); }

    // Called when the controls bound to the current task write their values
    // just before it is saved: descriptionModified tells whether the main
    // window's description pane was edited. Asks the series question for a
    // series member and remembers the pending series update.
    void eventsUpdateData(bool descriptionModified);
    bool seriesUpdatePending() const { return m_pendingSeries; }

    // Carries every field of task recno over to every task of its series,
    // keeping each member's own Recno and Date (and alarm moment).
    void PropogateChanges(const QString &recno, const QString &masterRecno);

    // Copies a task (todo=false) or a to-do into its trash table, stamped with
    // the deleting user and moment. Never throws: a failed copy must not stop
    // the deletion that follows it.
    void CopyToTrash(const RecordView &record, bool todo);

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
    std::unique_ptr<Table> m_contact;
    bool m_pendingSeries = false;
    QString m_pendingRecno;
    QString m_pendingMasterRecno;
};

using TDataModule1 = DataModule;

} // namespace dv
