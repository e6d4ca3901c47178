/*
 * Reads a window's keyboard behaviour for tests. tabOrder gives a start widget the focus, presses
 * Tab through Qt's focus chain and records where the focus lands. mnemonicClashes gathers, through
 * lettersShown and mnemonicOf, the Alt-letters of the visible buttons, buddied labels, group boxes
 * and tab bars, and report turns each letter held by more than one control into a line. Each
 * stacked widget is stepped through all its pages, is checked again on each page, and is then put
 * back on the page it showed before.
 */
#include "support/DialogKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

namespace dv::test {

void showActiveWindow(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    // On failure QVERIFY only returns from this function, so the calling test carries on.
    QVERIFY(QTest::qWaitForWindowActive(window));
}

namespace {

// The null case covers tabOrder when no widget holds the focus.
QString nameOf(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(none)");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// A control's name for the report: its own, else its caption.
QString describe(const QWidget *w, const QString &caption)
{
    return w->objectName().isEmpty() ? QStringLiteral("\"%1\"").arg(caption) : w->objectName();
}

// The controls shown now (with the current pages) and the letters they give Alt.
QMap<QChar, QStringList> lettersShown(QWidget *window)
{
    QMap<QChar, QStringList> letters;
    const auto add = [&](const QWidget *w, const QString &caption) {
        const QChar c = mnemonicOf(caption);
        if (!c.isNull())
            letters[c] << describe(w, caption);
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // The isVisibleTo test drops controls on hidden pages. The window() test drops children
        // that are separate top-level windows.
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            add(b, b->text());
        else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
            add(l, l->text());
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            add(g, g->title());
        else if (auto *bar = qobject_cast<QTabBar *>(w)) {
            // Tab texts skip add, so tabs without a mnemonic land under the null key, which the
            // next step removes.
            for (int i = 0; i < bar->count(); ++i)
                letters[mnemonicOf(bar->tabText(i))] << QStringLiteral("tab \"%1\"").arg(bar->tabText(i));
            letters.remove(QChar());
        }
    }
    return letters;
}

void report(const QString &page, const QMap<QChar, QStringList> &letters, QStringList &out)
{
    for (auto it = letters.begin(); it != letters.end(); ++it) {
        // A clash needs two or more controls under one letter, such as "&File" and "&Find", which
        // both give 'f'.
        if (it.value().size() > 1)
            out << QStringLiteral("%1: Alt+%2: %3")
                       .arg(page, it.key().toUpper(), it.value().join(QStringLiteral(", ")));
    }
}

} // namespace

QStringList tabOrder(QWidget *start, int steps)
{
    start->setFocus(Qt::TabFocusReason);
    QStringList names{nameOf(QApplication::focusWidget())};
    for (int i = 0; i < steps; ++i) {
        QWidget *from = QApplication::focusWidget();
        if (!from)
            break;
        QTest::keyClick(from, Qt::Key_Tab);
        names << nameOf(QApplication::focusWidget());
    }
    return names;
}

QChar mnemonicOf(const QString &caption)
{
    // A trailing '&' has no letter after it and is ignored. For "Save && &Quit" the "&&" is
    // skipped and the result is 'q'.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        if (caption.at(i + 1) == u'&') {
            ++i; // "&&" is an ampersand
            continue;
        }
        return caption.at(i + 1).toLower();
    }
    return QChar();
}

QStringList mnemonicClashes(QWidget *window)
{
    QStringList out;
    const QString windowName = nameOf(window);
    // Tab widgets and wizards alike show one page of a stack at a time.
    const QList<QStackedWidget *> stacks = window->findChildren<QStackedWidget *>();
    // The window is checked first with every stack on its current page.
    report(windowName, lettersShown(window), out);
    for (QStackedWidget *stack : stacks) {
        // When a tab widget owns the stack, its pages are switched through the tab widget so the
        // tab bar follows.
        auto *tab = qobject_cast<QTabWidget *>(stack->parentWidget());
        const int was = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            if (tab)
                tab->setCurrentIndex(i);
            else
                stack->setCurrentIndex(i);
            // Tab text without ampersands, so "&General" gives "General".
            const QString page = tab ? tab->tabText(i).remove(QLatin1Char('&')) : nameOf(stack->widget(i));
            report(windowName + QLatin1Char('/') + page, lettersShown(window), out);
        }
        // Restoring the page leaves the window as the test had it.
        if (tab)
            tab->setCurrentIndex(was);
        else
            stack->setCurrentIndex(was);
    }
    // Identical lines, such as two pages with the same name and the same clash, are kept once.
    out.removeDuplicates();
    return out;
}

} // namespace dv::test
