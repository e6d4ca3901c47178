#include "gui/common/MessageBoxPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace dv;

namespace {

struct SeenBox {
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Answers the next message box with the given button once it is up, and
// notes what it showed.
void answerNextBox(QMessageBox::StandardButton button, SeenBox &seen)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, button, &seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->stop();
        poll->deleteLater();
        seen = {box->windowTitle(),
                box->text(),
                box->textFormat(),
                box->icon(),
                box->standardButtons(),
                box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton};
        box->button(button)->click();
    });
    poll->start(10);
}

} // namespace

class TestMessageBoxPrompter : public QObject {
    Q_OBJECT
    QList<MessageBoxPrompter::Sound> m_sounds;
    MessageBoxPrompter makePrompter()
    {
        return MessageBoxPrompter([this](MessageBoxPrompter::Sound s) { m_sounds << s; });
    }

private Q_SLOTS:
    void init() { m_sounds.clear(); }

    void messages_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("withSound");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QList<MessageBoxPrompter::Sound>>("sounds");
        using S = MessageBoxPrompter::Sound;
        QTest::newRow("error") << int(Prompter::Kind::Error) << true << int(QMessageBox::Critical) << "Error"
                               << QList<S>{S::Exclamation};
        QTest::newRow("silent error") << int(Prompter::Kind::Error) << false << int(QMessageBox::Critical) << "Error"
                                      << QList<S>{};
        QTest::newRow("warning") << int(Prompter::Kind::Warning) << true << int(QMessageBox::Warning) << "Warning"
                                 << QList<S>{S::CriticalStop};
        QTest::newRow("silent warning") << int(Prompter::Kind::Warning) << false << int(QMessageBox::Warning)
                                        << "Warning" << QList<S>{};
        QTest::newRow("info") << int(Prompter::Kind::Info) << true << int(QMessageBox::Information) << "Information"
                              << QList<S>{};
    }
    void messages()
    {
        QFETCH(int, kind);
        QFETCH(bool, withSound);
        QFETCH(int, icon);
        QFETCH(QString, title);
        QFETCH(QList<MessageBoxPrompter::Sound>, sounds);
        MessageBoxPrompter prompter = makePrompter();
        SeenBox seen;
        answerNextBox(QMessageBox::Ok, seen);
        const QString text = QStringLiteral("Screen has not yet been memorized");
        switch (Prompter::Kind(kind)) {
        case Prompter::Kind::Error:
            prompter.showError(text, withSound);
            break;
        case Prompter::Kind::Warning:
            prompter.showWarning(text, withSound);
            break;
        default:
            prompter.showInfo(text);
            break;
        }
        QCOMPARE(seen.text, text);
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(seen.title, title);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(m_sounds, sounds);
    }

    void question_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
    }
    void question()
    {
        QFETCH(int, button);
        QFETCH(bool, answer);
        MessageBoxPrompter prompter = makePrompter();
        SeenBox seen;
        answerNextBox(QMessageBox::StandardButton(button), seen);
        QCOMPARE(prompter.askYesNo("Really memorize current screen positions?"), answer);
        QCOMPARE(seen.text, QString("Really memorize current screen positions?"));
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(seen.defaultButton, QMessageBox::Yes);
        QCOMPARE(seen.icon, QMessageBox::Question);
        QCOMPARE(seen.title, QString("Confirm"));
        QVERIFY(m_sounds.isEmpty());
    }

    // A question with Cancel as well: each button answers as it says, and
    // the text is plain text.
    void questionWithCancel_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(QMessageBox::Yes) << int(Prompter::Answer::Yes);
        QTest::newRow("no") << int(QMessageBox::No) << int(Prompter::Answer::No);
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << int(Prompter::Answer::Cancel);
    }
    void questionWithCancel()
    {
        QFETCH(int, button);
        QFETCH(int, answer);
        MessageBoxPrompter prompter = makePrompter();
        SeenBox seen;
        answerNextBox(QMessageBox::StandardButton(button), seen);
        QCOMPARE(int(prompter.askYesNoCancel("Really delete?")), answer);
        QCOMPARE(seen.text, QString("Really delete?"));
        QCOMPARE(seen.format, Qt::PlainText);
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(seen.icon, QMessageBox::Question);
        QVERIFY(m_sounds.isEmpty());
    }

    void questionStyles_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::newRow("confirmation") << int(Prompter::Kind::Question) << int(QMessageBox::Question) << "Confirm";
        QTest::newRow("information") << int(Prompter::Kind::Info) << int(QMessageBox::Information) << "Information";
        QTest::newRow("error") << int(Prompter::Kind::Error) << int(QMessageBox::Critical) << "Error";
    }
    void questionStyles()
    {
        QFETCH(int, style);
        QFETCH(int, icon);
        QFETCH(QString, title);
        MessageBoxPrompter prompter = makePrompter();
        Prompter::install(&prompter);
        SeenBox seen;
        answerNextBox(QMessageBox::Yes, seen);
        QVERIFY(dv::askYesNo("Really add 3 events to the calendar?", Prompter::Kind(style)));
        Prompter::install(nullptr);
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(seen.title, title);
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY(m_sounds.isEmpty());
    }

    void questionWithTitle()
    {
        MessageBoxPrompter prompter = makePrompter();
        SeenBox seen;
        answerNextBox(QMessageBox::No, seen);
        prompter.askYesNo("Delete this task?", "Delete");
        QCOMPARE(seen.title, QString("Delete"));
    }

    // Messages often quote what users typed: a name with markup characters
    // shows as typed, never read as markup.
    void textShownAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("question");
        for (const char *name : {"<b>Team & Day", "<i>x</i>", "a<br>b", "&amp;"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 error").arg(QLatin1String(name))))
                << QString::fromLatin1(name) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 question").arg(QLatin1String(name))))
                << QStringLiteral("Really delete \"%1\"?").arg(QLatin1String(name)) << true;
        }
    }
    void textShownAsTyped()
    {
        QFETCH(QString, text);
        QFETCH(bool, question);
        MessageBoxPrompter prompter = makePrompter();
        SeenBox seen;
        answerNextBox(question ? QMessageBox::No : QMessageBox::Ok, seen);
        if (question)
            prompter.askYesNo(text);
        else
            prompter.showError(text);
        QCOMPARE(seen.text, text);
        QCOMPARE(seen.format, Qt::PlainText);
    }

    void reachableThroughTheCoreFunctions()
    {
        MessageBoxPrompter prompter = makePrompter();
        Prompter::install(&prompter);
        SeenBox seen;
        answerNextBox(QMessageBox::Yes, seen);
        QVERIFY(dv::askYesNo("Apply to the whole series?"));
        answerNextBox(QMessageBox::Ok, seen);
        dv::showError("Couldn't open the program file");
        QCOMPARE(seen.text, QString("Couldn't open the program file"));
        Prompter::install(nullptr);
        QCOMPARE(m_sounds, QList<MessageBoxPrompter::Sound>{MessageBoxPrompter::Sound::Exclamation});
    }
};

QTEST_MAIN(TestMessageBoxPrompter)
#include "tst_messageboxprompter.moc"
