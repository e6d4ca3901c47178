#pragma once

#include <QString>

namespace dv {

// User passwords are kept in the users table as Argon2id hash strings
// (libsodium's crypto_pwhash_str format, "$argon2id$..."), never in clear.
// An empty stored value means "no password".

// The hash to store for a password. Empty text gives an empty value (no
// password). The password fields of the program only produce lower case, so
// callers pass the text as typed.
QString hashPassword(const QString &password);

// Whether the typed text (already lower case) opens an account whose stored
// value is `stored`. An empty stored value admits any text. A stored value
// that is not a hash of ours admits nothing: clear-text passwords are not
// honoured.
bool verifyPassword(const QString &typedLowerCase, const QString &stored);

// True when `stored` is empty or one of our hash strings.
bool isPasswordHash(const QString &stored);

} // namespace dv
