#include "gui/common/HelpTopic.h"
#include "gui/common/HelpWindow.h"

#include <QListWidget>
#include <QTextBrowser>
#include <QtTest>

using namespace dv;

class TestHelpWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyNamedTopicHasAPage_data()
    {
        QTest::addColumn<QString>("topic");
        // The topic names the screens open by their Help buttons and F1.
        for (const char *t : {"Welcome", "Edit_Task_Screen", "Repeating_Task_Screen", "Filter_Screen", "Options_Screen",
                              "Dayvault_Pro_Mail", "Send_a_new_Dayvault_Pro_message", "Read_your_Dayvault_Pro_messages",
                              "Browse_Dayvault_Messages", "Broadcast_Screen"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void everyNamedTopicHasAPage()
    {
        QFETCH(QString, topic);
        QVERIFY(HelpWindow::hasTopic(topic));
        HelpWindow *w = HelpWindow::showTopic(topic);
        QCOMPARE(w->currentTopic(), topic);
        auto *browser = w->findChild<QTextBrowser *>(QStringLiteral("helpBrowser"));
        QVERIFY(browser);
        QVERIFY(browser->toPlainText().size() > 200);
    }
    void unknownTopicShowsWelcome()
    {
        QVERIFY(!HelpWindow::hasTopic(QStringLiteral("No_Such_Screen")));
        QCOMPARE(HelpWindow::showTopic(QStringLiteral("No_Such_Screen"))->currentTopic(), QStringLiteral("Welcome"));
    }
    void linksBetweenPagesResolve()
    {
        // Every relative link of every page names a page that exists.
        const QRegularExpression link(QStringLiteral("href=\"([A-Za-z_]+)\\.html\""));
        for (const QString &topic : HelpWindow::topics()) {
            QFile f(QStringLiteral(":/help/") + topic + QStringLiteral(".html"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            auto it = link.globalMatch(QString::fromUtf8(f.readAll()));
            while (it.hasNext()) {
                const QString target = it.next().captured(1);
                QVERIFY2(HelpWindow::hasTopic(target), qPrintable(topic + QStringLiteral(" -> ") + target));
            }
        }
    }
    // Every title of the contents list shows whole, and the arrow keys open
    // the topics.
    void contentsShowWholeTitles()
    {
        HelpWindow *w = HelpWindow::showTopic(QStringLiteral("Welcome"));
        auto *contents = w->findChild<QListWidget *>(QStringLiteral("helpContents"));
        QVERIFY(contents);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        for (int i = 0; i < contents->count(); ++i) {
            const QRect r = contents->visualItemRect(contents->item(i));
            const int textWidth = contents->fontMetrics().horizontalAdvance(contents->item(i)->text());
            QVERIFY2(contents->viewport()->width() >= r.left() + textWidth, qPrintable(contents->item(i)->text()));
        }
        const int row = contents->currentRow();
        contents->setFocus();
        QTest::keyClick(contents, Qt::Key_Down);
        QCOMPARE(w->currentTopic(), contents->item(row + 1)->data(Qt::UserRole).toString());
    }

    void helpButtonsOpenTheWindow()
    {
        HelpWindow::install();
        showHelpTopic(QStringLiteral("Filter_Screen"));
        QCOMPARE(HelpWindow::instance()->currentTopic(), QStringLiteral("Filter_Screen"));
    }
    void f1OpensTheTopic()
    {
        QWidget dialog;
        HelpWindow::installHelpKey(&dialog, QStringLiteral("Options_Screen"));
        auto *action = dialog.findChild<QAction *>(QStringLiteral("actHelpKey"));
        QVERIFY(action);
        QCOMPARE(action->shortcut(), QKeySequence(QKeySequence::HelpContents));
        action->trigger();
        QCOMPARE(HelpWindow::instance()->currentTopic(), QStringLiteral("Options_Screen"));
    }
};

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
