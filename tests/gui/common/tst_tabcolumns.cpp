// Tab-separated list lines drawn in aligned columns: a field starts at the
// same place on every line, however wide the fields before it.
#include "gui/common/TabColumnsDelegate.h"

#include <QListWidget>
#include <QtTest>

using namespace dv;

namespace {

// The rightmost column of dark pixels within a row of the list.
int inkRight(const QImage &image, const QRect &row)
{
    for (int x = row.right(); x >= row.left(); --x) {
        for (int y = row.top(); y <= row.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < 128)
                return x;
        }
    }
    return -1;
}

} // namespace

class TestTabColumns : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fieldsLineUp()
    {
        const QStringList lines = {"1/1/2026\tWednesday", "**12/28/2026\tWednesday", "3/4/2026\tEdited date"};
        QListWidget list;
        list.setStyleSheet("QListWidget { background: white; color: black; }");
        auto *columns = new TabColumnsDelegate(&list);
        list.setItemDelegate(columns);
        list.addItems(lines);
        columns->setColumnWidths(TabColumnsDelegate::widthsFor(lines, list.fontMetrics()));
        list.resize(400, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        const QImage image = list.viewport()->grab().toImage();
        const int first = inkRight(image, list.visualItemRect(list.item(0)));
        const int second = inkRight(image, list.visualItemRect(list.item(1)));
        QVERIFY(first > 0);
        // "Wednesday" ends at the same x on both lines: the second column
        // starts after the widest date.
        QCOMPARE(first, second);
        const int dateWidth = list.fontMetrics().horizontalAdvance("**12/28/2026");
        QVERIFY(first > dateWidth + TabColumnsDelegate::kGap);
        // And it is whole, not cut short to "Wednesd...": the last ink is the
        // tail of its "y", below the baseline.
        const QRect row = list.visualItemRect(list.item(1));
        const QFontMetrics fm = list.fontMetrics();
        const int baseline = row.top() + (row.height() - fm.height()) / 2 + fm.ascent();
        bool tail = false;
        for (int x = first - 6; x <= first; ++x) {
            for (int y = baseline + 2; y <= std::min(row.bottom(), baseline + fm.descent()); ++y)
                tail |= qGray(image.pixel(x, y)) < 128;
        }
        QVERIFY(tail);
        // Lines keep their text.
        QCOMPARE(list.item(1)->text(), lines[1]);
    }
};

QTEST_MAIN(TestTabColumns)
#include "tst_tabcolumns.moc"
