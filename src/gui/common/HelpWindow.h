#pragma once

#include <QStringList>
#include <QWidget>

class QListWidget;
class QTextBrowser;

namespace dv {

// The program's help: HTML pages shipped inside the program (":/help/"), one
// page per topic name ("Welcome", "Edit_Task_Screen", ...), shown in one
// non-modal window with a contents list. Every Help button and F1 open a
// topic by name through showTopic().
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // Shows the help window (creating it on first use) at the topic. An
    // unknown topic shows "Welcome".
    static HelpWindow *showTopic(const QString &topic);
    // The window if it has been opened, else nullptr.
    static HelpWindow *instance();

    static QStringList topics(); // every page shipped, by topic name
    static bool hasTopic(const QString &topic);
    static QString topicTitle(const QString &topic);

    QString currentTopic() const { return m_topic; }
    void setTopic(const QString &topic);

    // Makes F1 in the window open the topic.
    static void installHelpKey(QWidget *window, const QString &topic);
    // Makes showHelpTopic (every dialog's Help button) open this window.
    static void install();

private:
    explicit HelpWindow(QWidget *parent = nullptr);
    void sourceChanged(const QUrl &source);

    QListWidget *m_contents = nullptr;
    QTextBrowser *m_browser = nullptr;
    QString m_topic;
};

} // namespace dv
