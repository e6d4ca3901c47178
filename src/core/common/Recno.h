#pragma once

#include <QDateTime>
#include <QString>

namespace dv {

// The key of a new task, to-do or holiday: "yymmdd" of now, six digits of the
// day fraction, and four random numbers 0..99998 without leading zeros, all
// run together (16 to 32 characters). Keys are never checked against the
// table; uniqueness across workstations rests on the moment and the random
// part.
QString makeRecno();

// The first two parts of a key for the given moment: "yymmdd" and the second
// to seventh decimals of the day fraction written as "%0.7f".
QString recnoTimePart(const QDateTime &moment);

// One number 0..99998 from the program's single random generator, which is
// seeded once from the clock on first use. Safe to call from any thread.
int recnoRandomNumber();

} // namespace dv
