#include "core/records/Tables.h"

#include "core/datastore/Store.h"

namespace dv {

namespace {

// Only text fields carry a size, in characters; every other helper passes 0.
FieldDef text(const char *name, int size) { return {QLatin1String(name), FieldType::Text, size}; }
FieldDef integer(const char *name) { return {QLatin1String(name), FieldType::Integer, 0}; }
FieldDef yesNo(const char *name) { return {QLatin1String(name), FieldType::Boolean, 0}; }
FieldDef date(const char *name) { return {QLatin1String(name), FieldType::Date, 0}; }
FieldDef time(const char *name) { return {QLatin1String(name), FieldType::Time, 0}; }
FieldDef memo(const char *name) { return {QLatin1String(name), FieldType::Memo, 0}; }

// The primary key is the index with the empty name.
IndexDef primaryKey(QStringList fields) { return {QString(), std::move(fields), true}; }
IndexDef index(const char *name, QStringList fields) { return {QLatin1String(name), std::move(fields), false}; }

// The names here must match the Fields::Events constants, since code reaches fields only through
// those. From and EditWho hold one three-character user id. Who and DoneWho are sized for a list
// of ids, each followed by ';'.
QList<FieldDef> eventFields()
{
    return {
        text("Recno", 48),
        date("Date"),
        time("Time"),
        text("Who", 100),
        text("Subject", 100),
        yesNo("Done"),
        yesNo("Private"),
        text("Priority", 10),
        integer("Duration"),
        yesNo("Alarm"),
        integer("AlarmLeadMin"),
        integer("AlarmLeadDay"),
        yesNo("AlarmRepeat"),
        date("AlarmDate"),
        time("AlarmTime"),
        text("AlarmFile", 120),
        date("AddDate"),
        time("AddTime"),
        text("From", 3),
        date("EditDate"),
        time("EditTime"),
        text("EditWho", 3),
        date("DoneDate"),
        time("DoneTime"),
        text("DoneWho", 100),
        text("Category", 25),
        memo("Description"),
        memo("DoneNotes"),
        text("Crecno", 22),
        text("MasterRecno", 48),
        text("Attachment", 100),
    };
}

QList<FieldDef> todoFields()
{
    return {
        text("Recno", 48),    text("Subject", 100), text("Who", 100),  text("Priority", 10),    yesNo("Private"),
        yesNo("Done"),        date("AddDate"),      time("AddTime"),   text("From", 3),         date("EditDate"),
        time("EditTime"),     text("EditWho", 3),   date("DoneDate"),  time("DoneTime"),        text("DoneWho", 100),
        text("Category", 25), memo("Description"),  memo("DoneNotes"), text("Attachment", 100),
    };
}

// The list is taken by value, so the three stamps are appended, last, to a copy and the caller's
// list is unchanged.
QList<FieldDef> withDeleteStamps(QList<FieldDef> fields)
{
    fields << text("DeleteWho", 3) << date("DeleteDate") << time("DeleteTime");
    return fields;
}

// Besides the key, the events table gets the date and time order used by the view handles, the
// alarm order, the master record number order and one order per browse column. Most of these end
// with Date and Time, so records equal in the leading column still come out in date order.
QList<TableDef> buildSharedTables()
{
    QList<TableDef> t;
    t.append(
        {QStringLiteral("dayvault"),
         eventFields(),
         {primaryKey({QStringLiteral("Recno")}), index("iDateTime", {QStringLiteral("Date"), QStringLiteral("Time")}),
          index("iAlarmDateTime", {QStringLiteral("AlarmDate"), QStringLiteral("AlarmTime")}),
          index("iMasterRecno", {QStringLiteral("MasterRecno")}),
          // The orders of the browse list, one per column title.
          index("iTime", {QStringLiteral("Time")}),
          index("iCategoryPriority", {QStringLiteral("Category"), QStringLiteral("Priority"), QStringLiteral("Date")}),
          index("iPriorityCategory", {QStringLiteral("Priority"), QStringLiteral("Category"), QStringLiteral("Date")}),
          index("iSubjectDate", {QStringLiteral("Subject"), QStringLiteral("Date"), QStringLiteral("Time")}),
          index("iFromDate", {QStringLiteral("From"), QStringLiteral("Date"), QStringLiteral("Time")}),
          index("iWhoDate", {QStringLiteral("Who"), QStringLiteral("Date"), QStringLiteral("Time")}),
          index("iDoneDate", {QStringLiteral("Done"), QStringLiteral("Date"), QStringLiteral("Time")}),
          index("iAlarmDate", {QStringLiteral("Alarm"), QStringLiteral("Date"), QStringLiteral("Time")}),
          index("iPrivateDate", {QStringLiteral("Private"), QStringLiteral("Date"), QStringLiteral("Time")})}});
    // Both trash tables are keyed on Recno alone, like their live tables. A record whose Recno is
    // already in the trash cannot be copied there again, and copyToTrash then only logs the key
    // failure.
    t.append({QStringLiteral("tasknone"), todoFields(), {primaryKey({QStringLiteral("Recno")})}});
    t.append({QStringLiteral("taskpdel"), withDeleteStamps(eventFields()), {primaryKey({QStringLiteral("Recno")})}});
    t.append({QStringLiteral("taskndel"), withDeleteStamps(todoFields()), {primaryKey({QStringLiteral("Recno")})}});
    // Lengths the table leaves open: full names and machine names of ordinary
    // length, sound file paths, and password hashes (an Argon2id string is
    // at most 128 characters).
    t.append({QStringLiteral("taskuser"),
              {text("who", 3), text("fullname", 60), text("password", 128), yesNo("IsOn"), date("LoginDate"),
               time("LoginTime"), text("LoginMachine", 64), date("LogoutDate"), time("LogoutTime"),
               date("PendingIOMailDate"), time("PendingIOMailTime"), integer("PendingIOMailNum"),
               text("broadcastmsg", 3), date("broadcastdate"), time("broadcasttime"), text("broadcastsound", 255),
               text("broadcastmysound", 255), memo("message"), yesNo("supervisor")},
              {primaryKey({QStringLiteral("who")})}});
    // Category and Subject are the whole key, so saving a name that already exists raises the key
    // violation that handleDuplicateKey turns into a warning.
    t.append({QStringLiteral("taskctgy"),
              {text("Category", 25), date("AddDate"), time("AddTime"), text("AddWho", 3)},
              {primaryKey({QStringLiteral("Category")})}});
    t.append({QStringLiteral("tasksubj"),
              {text("Subject", 100), date("AddDate"), time("AddTime"), text("AddWho", 3)},
              {primaryKey({QStringLiteral("Subject")})}});
    // Holidays are looked up by month: Imonth leads the key, Recno makes it unique.
    t.append({QStringLiteral("taskhol"),
              {text("Recno", 22), text("Holiday", 60), yesNo("Global"), text("Who", 100), yesNo("Fixed"),
               date("FixStart"), date("FixEnd"), yesNo("Floating"), integer("Nth"), integer("DayOfWeek"),
               integer("Imonth"), integer("MonthDay"), date("Until"), yesNo("QUntil"), text("MasterRecno", 22),
               date("AddDate"), time("AddTime"), text("AddWho", 3)},
              {primaryKey({QStringLiteral("Imonth"), QStringLiteral("Recno")})}});
    // One record per message and recipient. The key leads with sender,
    // recipient, date and time (finding a message by them); the message key
    // MRecno, new for every record written, keeps copies of one message apart.
    t.append({QStringLiteral("taskmsgs"),
              {date("Date"), time("Time"), text("WhoFrom", 3), text("WhoTo", 3), text("Subject", 120), yesNo("Private"),
               text("Attachment", 120), text("CC", 100), memo("Note"), yesNo("Received"), date("DateReceived"),
               time("TimeReceived"), yesNo("Responded"), date("DateRespond"), time("TimeRespond"), text("MRecno", 20)},
              {primaryKey({QStringLiteral("WhoFrom"), QStringLiteral("WhoTo"), QStringLiteral("Date"),
                           QStringLiteral("Time"), QStringLiteral("MRecno")}),
               index("iDate", {QStringLiteral("Date"), QStringLiteral("Time")}),
               index("iWhoTo", {QStringLiteral("WhoTo"), QStringLiteral("Received")})}});
    return t;
}

TableDef buildContactTable()
{
    // The contact table can also be read in last name, first name order through LastFirstname.
    TableDef t{QStringLiteral("contact"),
               {text("recno", 22), text("DB", 20), text("FirstName", 40), text("LastName", 40), text("Company", 60),
                text("Addr1", 60), text("City", 40), text("State", 20), text("Zip", 12), text("Country", 40),
                text("Phone1", 30), text("Email1", 80), text("Category", 40)},
               {primaryKey({QStringLiteral("recno")}),
                index("LastFirstname", {QStringLiteral("LastName"), QStringLiteral("FirstName")})}};
    // Set after construction because the brace initialiser gives only the name, the fields and the
    // indexes.
    t.readOnly = true;
    return t;
}

} // namespace

namespace Tables {

const QList<TableDef> &shared()
{
    // A function-local static is built once, on the first call, and lives to the end of the
    // program, so the returned reference stays valid.
    static const QList<TableDef> tables = buildSharedTables();
    return tables;
}

const TableDef &contact()
{
    static const TableDef table = buildContactTable();
    return table;
}

const QList<TableDef> &known()
{
    // known() holds its own copies of the shared and contact definitions. The pointers find
    // returns point into this list and stay valid for the whole run.
    static const QList<TableDef> tables = shared() + QList<TableDef>{contact()};
    return tables;
}

const TableDef *find(const QString &tableName)
{
    // The comparison after baseName is exact, and every table name defined here is lower case.
    const QString base = Schema::baseName(tableName);
    for (const TableDef &t : known())
        if (t.name == base)
            return &t;
    return nullptr;
}

// Only the shared tables are tested; the contact table lives in another store.
bool presentIn(const Store &store) { return store.hasTables(shared()); }

} // namespace Tables

std::unique_ptr<Store> openOfficeStore(const QString &aliasName)
{
    // Stores are opened with every known table, including contact.
    return Store::openAlias(aliasName, Tables::known());
}

std::unique_ptr<Store> openOfficeStore(const AliasSettings &settings) { return Store::open(settings, Tables::known()); }

// Creation uses only the shared tables, so a new store never gets a contact table.
void createOfficeStore(const AliasSettings &settings) { Store::create(settings, Tables::shared()); }

} // namespace dv
