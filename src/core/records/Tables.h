#pragma once

#include "core/datastore/Schema.h"

#include <QList>
#include <QString>
#include <memory>

namespace dv {

class Store;
struct AliasSettings;

// The program's tables: their names, their fields and the one definition of
// each (fields, sizes, indexes) from which the engine makes both engines'
// tables. Code names tables and fields only through these constants.
namespace TableNames {
inline const QString Events = QStringLiteral("dayvault");
inline const QString Todos = QStringLiteral("tasknone");
inline const QString TrashEvents = QStringLiteral("taskpdel");
inline const QString TrashTodos = QStringLiteral("taskndel");
inline const QString Users = QStringLiteral("taskuser");
inline const QString Categories = QStringLiteral("taskctgy");
inline const QString Subjects = QStringLiteral("tasksubj");
inline const QString Holidays = QStringLiteral("taskhol");
inline const QString Messages = QStringLiteral("taskmsgs");
inline const QString Contacts = QStringLiteral("contact");
} // namespace TableNames

// Index names of the events, messages and contact tables ("" is the primary key).
namespace IndexNames {
inline const QString DateTime = QStringLiteral("iDateTime");
inline const QString AlarmDateTime = QStringLiteral("iAlarmDateTime");
inline const QString MasterRecno = QStringLiteral("iMasterRecno");
inline const QString MessageDate = QStringLiteral("iDate");
inline const QString MessageRecipient = QStringLiteral("iWhoTo");
inline const QString LastFirstName = QStringLiteral("LastFirstname");
} // namespace IndexNames

namespace Fields {
// Tasks (dayvault); their trash copies (taskpdel) add the Trash fields.
namespace Events {
inline const QString Recno = QStringLiteral("Recno");
inline const QString Date = QStringLiteral("Date");
inline const QString Time = QStringLiteral("Time");
inline const QString Who = QStringLiteral("Who");
inline const QString Subject = QStringLiteral("Subject");
inline const QString Done = QStringLiteral("Done");
inline const QString Private = QStringLiteral("Private");
inline const QString Priority = QStringLiteral("Priority");
inline const QString Duration = QStringLiteral("Duration");
inline const QString Alarm = QStringLiteral("Alarm");
inline const QString AlarmLeadMin = QStringLiteral("AlarmLeadMin");
inline const QString AlarmLeadDay = QStringLiteral("AlarmLeadDay");
inline const QString AlarmRepeat = QStringLiteral("AlarmRepeat");
inline const QString AlarmDate = QStringLiteral("AlarmDate");
inline const QString AlarmTime = QStringLiteral("AlarmTime");
inline const QString AlarmFile = QStringLiteral("AlarmFile");
inline const QString AddDate = QStringLiteral("AddDate");
inline const QString AddTime = QStringLiteral("AddTime");
inline const QString From = QStringLiteral("From");
inline const QString EditDate = QStringLiteral("EditDate");
inline const QString EditTime = QStringLiteral("EditTime");
inline const QString EditWho = QStringLiteral("EditWho");
inline const QString DoneDate = QStringLiteral("DoneDate");
inline const QString DoneTime = QStringLiteral("DoneTime");
inline const QString DoneWho = QStringLiteral("DoneWho");
inline const QString Category = QStringLiteral("Category");
inline const QString Description = QStringLiteral("Description");
inline const QString DoneNotes = QStringLiteral("DoneNotes");
inline const QString Crecno = QStringLiteral("Crecno");
inline const QString MasterRecno = QStringLiteral("MasterRecno");
inline const QString Attachment = QStringLiteral("Attachment");
} // namespace Events

// To-dos (tasknone); their trash copies (taskndel) add the Trash fields.
namespace Todos {
inline const QString Recno = QStringLiteral("Recno");
inline const QString Subject = QStringLiteral("Subject");
inline const QString Who = QStringLiteral("Who");
inline const QString Priority = QStringLiteral("Priority");
inline const QString Private = QStringLiteral("Private");
inline const QString Done = QStringLiteral("Done");
inline const QString AddDate = QStringLiteral("AddDate");
inline const QString AddTime = QStringLiteral("AddTime");
inline const QString From = QStringLiteral("From");
inline const QString EditDate = QStringLiteral("EditDate");
inline const QString EditTime = QStringLiteral("EditTime");
inline const QString EditWho = QStringLiteral("EditWho");
inline const QString DoneDate = QStringLiteral("DoneDate");
inline const QString DoneTime = QStringLiteral("DoneTime");
inline const QString DoneWho = QStringLiteral("DoneWho");
inline const QString Category = QStringLiteral("Category");
inline const QString Description = QStringLiteral("Description");
inline const QString DoneNotes = QStringLiteral("DoneNotes");
inline const QString Attachment = QStringLiteral("Attachment");
} // namespace Todos

// The deletion stamps of both trash tables.
namespace Trash {
inline const QString DeleteWho = QStringLiteral("DeleteWho");
inline const QString DeleteDate = QStringLiteral("DeleteDate");
inline const QString DeleteTime = QStringLiteral("DeleteTime");
} // namespace Trash

// Users (taskuser).
namespace Users {
inline const QString Who = QStringLiteral("who");
inline const QString FullName = QStringLiteral("fullname");
inline const QString Password = QStringLiteral("password");
inline const QString IsOn = QStringLiteral("IsOn");
inline const QString LoginDate = QStringLiteral("LoginDate");
inline const QString LoginTime = QStringLiteral("LoginTime");
inline const QString LoginMachine = QStringLiteral("LoginMachine");
inline const QString LogoutDate = QStringLiteral("LogoutDate");
inline const QString LogoutTime = QStringLiteral("LogoutTime");
inline const QString PendingIOMailDate = QStringLiteral("PendingIOMailDate");
inline const QString PendingIOMailTime = QStringLiteral("PendingIOMailTime");
inline const QString PendingIOMailNum = QStringLiteral("PendingIOMailNum");
inline const QString BroadcastMsg = QStringLiteral("broadcastmsg");
inline const QString BroadcastDate = QStringLiteral("broadcastdate");
inline const QString BroadcastTime = QStringLiteral("broadcasttime");
inline const QString BroadcastSound = QStringLiteral("broadcastsound");
inline const QString BroadcastMySound = QStringLiteral("broadcastmysound");
inline const QString Message = QStringLiteral("message");
inline const QString Supervisor = QStringLiteral("supervisor");
} // namespace Users

// Categories (taskctgy).
namespace Categories {
inline const QString Category = QStringLiteral("Category");
inline const QString AddDate = QStringLiteral("AddDate");
inline const QString AddTime = QStringLiteral("AddTime");
inline const QString AddWho = QStringLiteral("AddWho");
} // namespace Categories

// Subjects (tasksubj).
namespace Subjects {
inline const QString Subject = QStringLiteral("Subject");
inline const QString AddDate = QStringLiteral("AddDate");
inline const QString AddTime = QStringLiteral("AddTime");
inline const QString AddWho = QStringLiteral("AddWho");
} // namespace Subjects

// Holiday rules (taskhol).
namespace Holidays {
inline const QString Recno = QStringLiteral("Recno");
inline const QString Holiday = QStringLiteral("Holiday");
inline const QString Global = QStringLiteral("Global");
inline const QString Who = QStringLiteral("Who");
inline const QString Fixed = QStringLiteral("Fixed");
inline const QString FixStart = QStringLiteral("FixStart");
inline const QString FixEnd = QStringLiteral("FixEnd");
inline const QString Floating = QStringLiteral("Floating");
inline const QString Nth = QStringLiteral("Nth");
inline const QString DayOfWeek = QStringLiteral("DayOfWeek");
inline const QString Imonth = QStringLiteral("Imonth");
inline const QString MonthDay = QStringLiteral("MonthDay");
inline const QString Until = QStringLiteral("Until");
inline const QString QUntil = QStringLiteral("QUntil");
inline const QString MasterRecno = QStringLiteral("MasterRecno");
inline const QString AddDate = QStringLiteral("AddDate");
inline const QString AddTime = QStringLiteral("AddTime");
inline const QString AddWho = QStringLiteral("AddWho");
} // namespace Holidays

// Mail and broadcast copies (taskmsgs), one record per recipient.
namespace Messages {
inline const QString Date = QStringLiteral("Date");
inline const QString Time = QStringLiteral("Time");
inline const QString WhoFrom = QStringLiteral("WhoFrom");
inline const QString WhoTo = QStringLiteral("WhoTo");
inline const QString Subject = QStringLiteral("Subject");
inline const QString Private = QStringLiteral("Private");
inline const QString Attachment = QStringLiteral("Attachment");
inline const QString CC = QStringLiteral("CC");
inline const QString Note = QStringLiteral("Note");
inline const QString Received = QStringLiteral("Received");
inline const QString DateReceived = QStringLiteral("DateReceived");
inline const QString TimeReceived = QStringLiteral("TimeReceived");
inline const QString Responded = QStringLiteral("Responded");
inline const QString DateRespond = QStringLiteral("DateRespond");
inline const QString TimeRespond = QStringLiteral("TimeRespond");
inline const QString MRecno = QStringLiteral("MRecno");
} // namespace Messages

// The contact manager's table (contact of the MORAV alias), read only.
namespace Contacts {
inline const QString Recno = QStringLiteral("recno");
inline const QString DB = QStringLiteral("DB");
inline const QString FirstName = QStringLiteral("FirstName");
inline const QString LastName = QStringLiteral("LastName");
inline const QString Company = QStringLiteral("Company");
inline const QString Addr1 = QStringLiteral("Addr1");
inline const QString City = QStringLiteral("City");
inline const QString State = QStringLiteral("State");
inline const QString Zip = QStringLiteral("Zip");
inline const QString Country = QStringLiteral("Country");
inline const QString Phone1 = QStringLiteral("Phone1");
inline const QString Email1 = QStringLiteral("Email1");
inline const QString Category = QStringLiteral("Category");
} // namespace Contacts
} // namespace Fields

namespace Tables {
const QList<TableDef> &shared(); // every table of the PLANDEX store
const TableDef &contact();       // "contact" of the MORAV alias (read only)
// Every table the program knows: the shared tables and the contact table.
const QList<TableDef> &known();
// "dayvault.DB", "DAYVAULT", ... (extension and case ignored); nullptr when
// the program has no such table.
const TableDef *find(const QString &tableName);
// True when the store holds every shared table.
bool presentIn(const Store &store);
} // namespace Tables

// Stores as the program opens them: the engine is told the program's tables.
std::unique_ptr<Store> openOfficeStore(const QString &aliasName);
std::unique_ptr<Store> openOfficeStore(const AliasSettings &settings);
// Creates every shared table in an empty store (see Store::create).
void createOfficeStore(const AliasSettings &settings);

} // namespace dv
