#pragma once

#include <QString>
#include <stdexcept>

namespace dv {

enum class EngineErrorCode {
    KeyViolation, // a post would duplicate a unique key
    Locked,       // another workstation holds the record
    NotFound,     // table, alias, folder or record missing
    IO,           // the store cannot be read or written (disk, network, server)
    Other,
};

// An engine failure as a value with a code and a message fit to show a user.
// Thrown by Store and Table operations.
class EngineError : public std::runtime_error {
public:
    EngineError(EngineErrorCode code, const QString &message, bool connectionLost = false)
        : std::runtime_error(message.toStdString()), m_code(code), m_message(message), m_connectionLost(connectionLost)
    {}
    EngineErrorCode code() const { return m_code; }
    const QString &message() const { return m_message; }
    // The database server could not be reached (an IO error): windows show
    // the outage notice rather than the technical text.
    bool connectionLost() const { return m_connectionLost; }

private:
    EngineErrorCode m_code;
    QString m_message;
    bool m_connectionLost = false;
};

} // namespace dv
