/*
 * Writes test users straight into the "taskuser" table of a store, one appended row per user, with
 * each clear-text password hashed before it is stored; login date and time are written only when a
 * login moment is set.
 */
#pragma once

#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/startup/PasswordHash.h"

#include <QDateTime>

// Users of the login and assignee tests, written straight into a store.
struct TestUser {
    QString who;
    QString fullName;
    QString password; // clear text; stored hashed
    bool isOn = false;
    bool supervisor = false;
    QDateTime loginAt = {};
    QString loginMachine = {};
};

// Opens the table once and appends and posts one row per user, so an empty list writes nothing;
// the caller's store must already have the table.
inline void addUsers(dv::Store &store, const QList<TestUser> &users)
{
    dv::Table t(store, QStringLiteral("taskuser"));
    t.open();
    for (const TestUser &u : users) {
        t.append();
        t.setValue(QStringLiteral("who"), u.who);
        t.setValue(QStringLiteral("fullname"), u.fullName);
        t.setValue(QStringLiteral("password"), dv::hashPassword(u.password));
        t.setValue(QStringLiteral("IsOn"), u.isOn);
        t.setValue(QStringLiteral("supervisor"), u.supervisor);
        // An invalid (default) moment leaves both login fields unwritten, while the machine name
        // is always written, even when empty.
        if (u.loginAt.isValid()) {
            t.setValue(QStringLiteral("LoginDate"), u.loginAt.date());
            t.setValue(QStringLiteral("LoginTime"), u.loginAt.time());
        }
        t.setValue(QStringLiteral("LoginMachine"), u.loginMachine);
        t.post();
    }
}
