/*
 * Shows the help pages compiled in as Qt resources under :/help/, in one window shared by the
 * whole program. showTopic creates the window on first use, loads the page and ties the window to
 * any active modal dialog. The window is deleted on close, and the next call makes a new one. The
 * contents list holds each page's title, with its topic name as item data. Both setTopic and
 * browser navigation end in sourceChanged, which selects the matching row. install routes
 * showHelpTopic to this window.
 */
#include "gui/common/HelpWindow.h"

#include "gui/common/HelpTopic.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

// The pages are compiled into the static GUI library; a static library's
// resources must be registered by hand.
static void initHelpResources()
{
    // The lambda runs once, so the resources are registered a single time however often this is
    // called.
    static const bool registered = [] {
        Q_INIT_RESOURCE(help);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace dv {

namespace {
// The QPointer becomes null once the window, deleted on close, is gone, which makes showTopic
// build a new one.
QPointer<HelpWindow> g_window;
const QString kPrefix = QStringLiteral(":/help/");

QString pageUrl(const QString &topic) { return QStringLiteral("qrc:/help/") + topic + QStringLiteral(".html"); }
} // namespace

QStringList HelpWindow::topics()
{
    initHelpResources();
    QStringList list;
    // Sorted by file name; Welcome is then moved to the front.
    const QStringList files = QDir(kPrefix).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    for (const QString &f : files)
        list << QFileInfo(f).completeBaseName();
    // The welcome page opens the contents.
    if (list.removeOne(QStringLiteral("Welcome")))
        list.prepend(QStringLiteral("Welcome"));
    return list;
}

bool HelpWindow::hasTopic(const QString &topic)
{
    initHelpResources();
    // An empty topic is refused before the file check.
    return !topic.isEmpty() && QFileInfo::exists(kPrefix + topic + QStringLiteral(".html"));
}

QString HelpWindow::topicTitle(const QString &topic)
{
    QFile file(kPrefix + topic + QStringLiteral(".html"));
    if (file.open(QIODevice::ReadOnly)) {
        // Non-greedy and without the dot-matches-newline option, so only a title on one line is
        // found; otherwise underscores become spaces, as in "Getting_started" to "Getting
        // started".
        static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                              QRegularExpression::CaseInsensitiveOption);
        const auto m = title.match(QString::fromUtf8(file.readAll()));
        if (m.hasMatch())
            return m.captured(1).trimmed();
    }
    return QString(topic).replace(QLatin1Char('_'), QLatin1Char(' '));
}

HelpWindow *HelpWindow::instance() { return g_window.data(); }

HelpWindow *HelpWindow::showTopic(const QString &topic)
{
    if (!g_window) {
        g_window = new HelpWindow;
        g_window->setAttribute(Qt::WA_DeleteOnClose);
    }
    g_window->setTopic(topic);
    g_window->show();
    // Opened from a modal dialog (its F1 or Help button), the help window
    // must take the mouse and the keys while the dialog stays open: a modal
    // dialog blocks every other window but those it is the transient parent
    // of. Opened from anywhere else, it stands on its own.
    QWidget *modal = QApplication::activeModalWidget();
    // windowHandle() exists once the window has been shown, hence after show(); passing nullptr
    // when no other modal dialog is active clears a link left by an earlier call.
    g_window->windowHandle()->setTransientParent(modal && modal != g_window ? modal->windowHandle() : nullptr);
    g_window->raise();
    g_window->activateWindow();
    return g_window;
}

void HelpWindow::install()
{
    setHelpTopicHandler([](const QString &topic) { showTopic(topic); });
}

void HelpWindow::installHelpKey(QWidget *window, const QString &topic)
{
    auto *action = new QAction(window);
    action->setObjectName(QStringLiteral("actHelpKey"));
    action->setShortcut(QKeySequence::HelpContents);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, window, [topic] { showTopic(topic); });
    window->addAction(action);
}

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(tr("Dayvault Professional Help"));

    auto *toolbar = new QToolBar(this);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setOpenLinks(true);
    m_browser->setOpenExternalLinks(true);
    QAction *back = toolbar->addAction(tr("Back"), m_browser, &QTextBrowser::backward);
    QAction *forward = toolbar->addAction(tr("Forward"), m_browser, &QTextBrowser::forward);
    // Contents always goes to the Welcome page.
    toolbar->addAction(tr("Contents"), this, [this] { setTopic(QStringLiteral("Welcome")); });
    back->setEnabled(false);
    forward->setEnabled(false);
    // Back and Forward follow the browser's history, starting disabled.
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::sourceChanged);
    // Escape closes the help window, as it does a dialog.
    auto *closeKey = new QAction(this);
    closeKey->setObjectName(QStringLiteral("actHelpClose"));
    closeKey->setShortcut(Qt::Key_Escape);
    closeKey->setShortcutContext(Qt::WindowShortcut);
    connect(closeKey, &QAction::triggered, this, &QWidget::close);
    addAction(closeKey);

    m_contents = new QListWidget(this);
    m_contents->setObjectName(QStringLiteral("helpContents"));
    for (const QString &topic : topics()) {
        auto *item = new QListWidgetItem(topicTitle(topic), m_contents);
        item->setData(Qt::UserRole, topic);
        item->setToolTip(item->text());
    }
    // A click or the arrow keys open a topic.
    connect(m_contents, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            setTopic(item->data(Qt::UserRole).toString());
    });

    auto *split = new QSplitter(this);
    split->addWidget(m_contents);
    split->addWidget(m_browser);
    split->setStretchFactor(1, 1);
    // The contents column as wide as its longest title.
    const int contentsWidth = m_contents->sizeHintForColumn(0) + 2 * m_contents->frameWidth() +
                              m_contents->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    split->setSizes({contentsWidth, 620});
    // 620 pixels for the page column, plus the splitter handle.
    resize(contentsWidth + 620 + split->handleWidth(), 600);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(split, 1);
}

void HelpWindow::setTopic(const QString &topic)
{
    // An unknown or empty topic falls back to the Welcome page.
    const QString name = hasTopic(topic) ? topic : QStringLiteral("Welcome");
    m_browser->setSource(QUrl(pageUrl(name)));
    // Called directly so that m_topic and the contents row follow the new page straight away.
    sourceChanged(m_browser->source());
}

void HelpWindow::sourceChanged(const QUrl &source)
{
    // For example, "qrc:/help/Welcome.html" has the path "/help/Welcome.html", which gives
    // "Welcome".
    m_topic = QFileInfo(source.path()).completeBaseName();
    for (int i = 0; i < m_contents->count(); ++i) {
        if (m_contents->item(i)->data(Qt::UserRole).toString() == m_topic) {
            // Blocking the list's signals keeps currentItemChanged from calling setTopic and
            // loading the page again.
            const QSignalBlocker quiet(m_contents);
            m_contents->setCurrentRow(i);
        }
    }
}

} // namespace dv
