#pragma once

#include "core/version/VersionCheck.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTextEdit;

namespace dv {

class NewsDocument;
class VersionFetcher;

// Help > Version Check: asks the maker's server for the latest version and
// the news, says whether this copy is out of date and offers the update page.
// The fetches run in the background; the window stays usable and Close ends
// them.
class VersionCheckDialog : public QDialog {
    Q_OBJECT
public:
    explicit VersionCheckDialog(QWidget *parent = nullptr);
    ~VersionCheckDialog() override;

    // Starts a check as the button does (the question first).
    void checkNow();
    bool isChecking() const;

    QString statusText() const;
    QString newsText() const;

Q_SIGNALS:
    // A check has ended, whatever its outcome.
    void checkEnded();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void versionFetched(bool ok, const QByteArray &data, const QString &error, bool refused);
    void newsFetched(bool ok, const QByteArray &data, const QString &error, bool refused);
    // error for the status bar, message for the error box.
    void failCheck(const QString &error, const QString &message);
    void endCheck();
    void openUpdatePage();
    void setStatus(const QString &text);

    QStackedWidget *m_pages = nullptr;
    QLabel *m_panel = nullptr;
    QTextEdit *m_newsView = nullptr;
    NewsDocument *m_news = nullptr;
    QPushButton *m_check = nullptr;
    QPushButton *m_update = nullptr;
    QStatusBar *m_status = nullptr;
    VersionFetcher *m_fetcher = nullptr;
    VersionCheck::Addresses m_addresses;
    VersionCheck::VersionFile m_version;
    enum class Step { Idle, Version, News } m_step = Step::Idle;
    bool m_busyCursor = false;
};

} // namespace dv
