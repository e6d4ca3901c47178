/*
 * Downloads one answer into memory through a QNetworkAccessManager that the fetcher owns, and caps
 * its size at m_limit bytes. fetch() aborts any earlier reply and resets the buffer and the
 * refusal before it connects the new reply. metaDataChanged checks the announced length, readyRead
 * appends data, and finished reports through done(). A refusal stores its message and aborts the
 * reply, so done() still runs and emits finished with refused set. abort() disconnects first, so
 * an aborted fetch emits nothing.
 */
#include "gui/version/VersionFetcher.h"

#include "core/version/VersionCheck.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace dv {

VersionFetcher::VersionFetcher(QObject *parent) : QObject(parent), m_manager(new QNetworkAccessManager(this)) {}

VersionFetcher::~VersionFetcher() { abort(); }

void VersionFetcher::fetch(const QUrl &url, qint64 limit, const QString &what)
{
    abort();
    m_data.clear();
    m_refusal.clear();
    m_limit = limit;
    m_what = what;
    m_transferring = false;

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(m_timeoutSeconds * 1000);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Dayvault Pro/%1").arg(QLatin1String(VersionCheck::kInstalledVersion)));
    Q_EMIT opening();
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_limit)
            refuse(VersionCheck::tooLargeMessage(m_what, m_limit));
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &VersionFetcher::readSome);
    connect(m_reply, &QNetworkReply::finished, this, &VersionFetcher::done);
}

void VersionFetcher::abort()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    // Disconnecting before aborting keeps the reply's finished signal from reaching done(), so a
    // cancelled fetch reports no outcome.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void VersionFetcher::readSome()
{
    if (!m_reply)
        return;
    if (!m_transferring) {
        m_transferring = true;
        Q_EMIT transferring();
    }
    // Reads at most one byte past the limit. With a limit of 100 and 40 bytes held it asks for 61,
    // so holding 101 bytes proves the answer too large without buffering any more.
    m_data += m_reply->read(m_limit + 1 - m_data.size());
    if (m_data.size() > m_limit)
        refuse(VersionCheck::tooLargeMessage(m_what, m_limit));
}

void VersionFetcher::refuse(const QString &message)
{
    m_refusal = message;
    // Aborting finishes the reply at once; done() reports the refusal.
    if (m_reply)
        m_reply->abort();
}

void VersionFetcher::done()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    // Cleared before any signal is emitted, so isBusy() is already false and a slot that starts a
    // new fetch from finished finds no reply for abort() to touch.
    m_reply = nullptr;
    reply->deleteLater();
    if (!m_refusal.isEmpty()) {
        Q_EMIT finished(false, {}, m_refusal, true);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        Q_EMIT finished(false, {}, reply->errorString(), false);
        return;
    }
    // Takes whatever is still unread after the last readyRead, with the same one-byte-over cap,
    // before VersionCheck::refusal judges the whole answer.
    m_data += reply->read(m_limit + 1 - m_data.size());
    if (const auto why = VersionCheck::refusal(m_data, m_limit, m_what)) {
        Q_EMIT finished(false, {}, *why, true);
        return;
    }
    const QByteArray data = std::exchange(m_data, {});
    Q_EMIT finished(true, data, {}, false);
}

} // namespace dv
