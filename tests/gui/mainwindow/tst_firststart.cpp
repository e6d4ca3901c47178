// The main window's size on a large screen: the first start uses the screen,
// later starts restore what was stored, and the to-do toolbar shows every
// button at the size the window opens with.
#include "core/settings/SettingsStore.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/TodoPanel.h"
#include "support/OfficeFixture.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryFile>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace dv;

namespace {

const QDate kToday(2026, 3, 11);

// Every button of the to-do toolbar lies inside the part of the toolbar the
// panel shows.
void verifyAllTodoButtonsShown(MainWindow &window)
{
    auto *bar = window.findChild<QToolBar *>("ToolBar3");
    QVERIFY(bar);
    auto *scroll = window.findChild<QScrollArea *>("ToolBar3Scroll");
    QVERIFY(scroll);
    const QRect shown = scroll->viewport()->rect();
    const QList<QToolButton *> buttons = bar->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
    QStringList names;
    for (QToolButton *b : buttons) {
        if (b->objectName().startsWith(QLatin1String("qt_")))
            continue; // the toolbar's own extension button
        names << b->objectName();
        QVERIFY2(b->isVisible(), qPrintable(b->objectName()));
        const QRect r(b->mapTo(scroll->viewport(), QPoint(0, 0)), b->size());
        QVERIFY2(shown.contains(r), qPrintable(b->objectName()));
    }
    QCOMPARE(names, (QStringList{"tbAdd2", "tbEdit2", "tbDel2", "ToolButton11", "tbDone2"}));
}

} // namespace

class TestFirstStart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStartUsesTheScreen()
    {
        OfficeFixture office(kToday);
        office.show();
        MainWindow &w = office.window();
        const QRect available = w.screen()->availableGeometry();
        QCOMPARE(available.size(), QSize(1920, 1080));
        QVERIFY2(qAbs(w.width() - 1280) <= 2, qPrintable(QString::number(w.width())));
        QVERIFY2(w.height() >= 700 && w.height() <= 760, qPrintable(QString::number(w.height())));
        QVERIFY(qAbs(w.geometry().center().x() - available.center().x()) <= 2);
        verifyAllTodoButtonsShown(w);
    }

    // A short to-do section scrolls its buttons instead of hiding them.
    void shortTodoSectionScrolls()
    {
        OfficeFixture office(kToday);
        office.show();
        MainWindow &w = office.window();
        auto *split2 = w.findChild<QSplitter *>("split2");
        const int total = split2->height();
        split2->setSizes({total - 60, 60});
        auto *scroll = w.findChild<QScrollArea *>("ToolBar3Scroll");
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        auto *done = w.findChild<QToolButton *>("tbDone2");
        scroll->ensureWidgetVisible(done);
        QVERIFY(
            scroll->viewport()->rect().intersects(QRect(done->mapTo(scroll->viewport(), QPoint(0, 0)), done->size())));
        // The scroll bar takes width of its own, not the buttons'.
        QTRY_VERIFY(scroll->width() >=
                    w.findChild<QToolBar *>("ToolBar3")->sizeHint().width() + scroll->verticalScrollBar()->width());
    }

    void storedSizeIsRestored()
    {
        OfficeFixture office(kToday);
        office.show();
        office.window().resize(900, 640);
        office.window().close();
        // The next start in the same settings.
        MainWindow again;
        QCOMPARE(again.width(), 900);
        QCOMPARE(again.height(), 640);
    }
};

int main(int argc, char **argv)
{
    // One large screen, whatever the platform's own default.
    QTemporaryFile config(QDir::tempPath() + QStringLiteral("/screen-XXXXXX.json"));
    if (!config.open())
        return 2;
    config.write(R"({"screens": [{"name": "big", "x": 0, "y": 0, "width": 1920, "height": 1080,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestFirstStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_firststart.moc"
