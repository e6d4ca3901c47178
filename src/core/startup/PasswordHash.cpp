#include "core/startup/PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace dv {

namespace {

void ensureSodium()
{
    // sodium_init() is safe to call more than once; below zero means the
    // library cannot work at all (no entropy source).
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString hashPassword(const QString &password)
{
    if (password.isEmpty())
        return QString();
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The interactive limits keep a login well under a second on an office PC.
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString &stored)
{
    return stored.isEmpty() || stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX));
}

bool verifyPassword(const QString &typedLowerCase, const QString &stored)
{
    if (stored.isEmpty())
        return true;
    if (!stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX)))
        return false;
    ensureSodium();
    const QByteArray hash = stored.toLatin1(); // NUL-terminated copy for the C API
    if (hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = typedLowerCase.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size())) ==
           0;
}

} // namespace dv
