#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;

namespace dv {

// Fetches one small text file over HTTP or HTTPS into memory: never to a
// file. Gives up after the timeout without data, and refuses an answer
// larger than the limit (by its announced length, and again while it
// arrives) or one that is not text.
class VersionFetcher : public QObject {
    Q_OBJECT
public:
    explicit VersionFetcher(QObject *parent = nullptr);
    ~VersionFetcher() override;

    void setTimeout(int seconds) { m_timeoutSeconds = seconds; }

    // "what" names the file in messages ("version file", "news").
    void fetch(const QUrl &url, qint64 limit, const QString &what);
    void abort();
    bool isBusy() const { return m_reply; }

Q_SIGNALS:
    void opening();      // connecting to the server
    void transferring(); // the first data has arrived
    // ok: data holds the whole answer. Else error is the client's message
    // (for the status bar) and refused says the answer came but was not
    // taken (too large, not text), with the message to show.
    void finished(bool ok, const QByteArray &data, const QString &error, bool refused);

private:
    void readSome();
    void done();
    void refuse(const QString &message);

    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_data;
    qint64 m_limit = 0;
    QString m_what;
    QString m_refusal;
    int m_timeoutSeconds = 20;
    bool m_transferring = false;
};

} // namespace dv
