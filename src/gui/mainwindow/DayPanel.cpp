#include "gui/mainwindow/DayPanel.h"

#include "core/editing/TextSpans.h"
#include "gui/common/ButtonIcons.h"
#include "gui/common/RecordGridView.h"
#include "gui/common/TitleLabel.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>

namespace dv {

DayPanel::DayPanel(QWidget *parent) : GridToolPanel(parent)
{
    m_lblDate = addTitle(QStringLiteral("lblDate"), QStringLiteral("Tasks for "));
    m_lblWho = addTitle(QStringLiteral("lblWho"), QString());
    m_lblDate->installEventFilter(this);
    m_lblWho->installEventFilter(this);
    m_sbHoliday = new QToolButton(this);
    m_sbHoliday->setObjectName(QStringLiteral("sbHoliday"));
    m_sbHoliday->setAutoRaise(true);
    m_sbHoliday->setIcon(ButtonIcons::icon(QStringLiteral("holiday")));
    m_sbHoliday->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_sbHoliday->setToolTip(tr("Click to view. The digit signifies the number of holidays on this date"));
    m_sbHoliday->hide();
    // The holiday's name: plain text without the titles' shadow, which
    // would blur red letters.
    m_lblHoliday = new QLabel(this);
    m_lblHoliday->setObjectName(QStringLiteral("lblHoliday"));
    m_lblHoliday->setTextFormat(Qt::PlainText);
    QFont holidayFont = m_lblWho->font();
    holidayFont.setBold(true);
    m_lblHoliday->setFont(holidayFont);
    QPalette holidayPalette = m_lblHoliday->palette();
    holidayPalette.setColor(QPalette::WindowText, holidayNameColour());
    m_lblHoliday->setPalette(holidayPalette);
    m_lblHoliday->hide();

    createGrid(RecordGridModel::RowStyle::Day, QStringLiteral("dbGridDay"));
    grid()->verticalHeader()->hide(); // no indicator column
    grid()->horizontalHeader()->setStretchLastSection(true);
    grid()->setFrameShape(QFrame::NoFrame);

    m_memWhat = new QTextBrowser(this);
    m_memWhat->setObjectName(QStringLiteral("memWhat"));
    m_memWhat->setReadOnly(true);
    // Links open through the desktop's handler, and only web and mail
    // addresses: a description another user wrote never opens a local file
    // or runs a program.
    m_memWhat->setOpenLinks(false);
    connect(m_memWhat, &QTextBrowser::anchorClicked, this, [](const QUrl &url) {
        static const QStringList kOpened = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
                                            QStringLiteral("mailto")};
        if (kOpened.contains(url.scheme().toLower()))
            QDesktopServices::openUrl(url);
    });
    m_memWhat->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    m_memWhat->viewport()->installEventFilter(this);
    m_memWhat->setAutoFillBackground(true);

    m_splitDay = new QSplitter(Qt::Vertical, this);
    m_splitDay->setObjectName(QStringLiteral("splitDay"));
    m_splitDay->setHandleWidth(4);
    m_splitDay->setChildrenCollapsible(false);
    m_splitDay->addWidget(grid());
    m_splitDay->addWidget(m_memWhat);
    m_splitDay->setStretchFactor(0, 1);

    createToolBar(QStringLiteral("ToolBar2"));
    addButton(QStringLiteral("tbAdd1"), QStringLiteral("add"), tr("Insert key - Add new task"));
    addButton(QStringLiteral("tbEdit1"), QStringLiteral("edit"), tr("Enter key - Edit existing task"));
    addButton(QStringLiteral("tbDel1"), QStringLiteral("delete"), tr("Del Key - Delete task"));
    addButton(QStringLiteral("ToolButton9"), QStringLiteral("print"), tr("Print task report"));
    addButton(QStringLiteral("tbDone1"), QStringLiteral("done"), tr("Mark as completed"));
    addButton(QStringLiteral("tbAlarm1"), QStringLiteral("alarm"), tr("Toggle alarm (on/off)"));

    auto *whoRow = new QHBoxLayout;
    whoRow->setContentsMargins(0, 0, 0, 0);
    whoRow->setSpacing(2);
    whoRow->addWidget(m_lblWho);
    whoRow->addSpacing(12);
    whoRow->addWidget(m_sbHoliday);
    whoRow->addWidget(m_lblHoliday, 1);
    whoRow->addStretch();
    layOut(m_lblDate, whoRow, m_splitDay);
}

void DayPanel::setTitles(const QString &dateLine, const QString &userLine, const QString &holiday, int holidays,
                         bool shadows)
{
    applyTitleShadow(m_lblDate, shadows);
    applyTitleShadow(m_lblWho, shadows);
    m_lblDate->setText(dateLine);
    m_lblWho->setText(userLine);
    if (holidays > 0)
        m_sbHoliday->setText(QString::number(holidays));
    m_sbHoliday->setVisible(holidays > 0);
    m_lblHoliday->setText(holiday);
    m_lblHoliday->setVisible(!holiday.isEmpty());
}

void DayPanel::showNotes(const QString &html, bool done)
{
    QPalette pal = m_memWhat->palette();
    pal.setColor(QPalette::Base, palette().color(done ? QPalette::Button : QPalette::Base));
    m_memWhat->setPalette(pal);
    if (Qt::mightBeRichText(html))
        m_memWhat->setHtml(html);
    else
        m_memWhat->setPlainText(html);
    markLinks();
}

// Web and mail addresses written as text become links, as the editors show
// them.
void DayPanel::markLinks()
{
    QTextDocument *doc = m_memWhat->document();
    QTextCharFormat link;
    link.setAnchor(true);
    link.setFontUnderline(true);
    link.setForeground(m_memWhat->palette().color(QPalette::Link));
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (const TextSpans::Span &span : TextSpans::links(text)) {
            QTextCursor c(doc);
            c.setPosition(block.position() + span.start + 1); // the format of the span's first character
            if (c.charFormat().isAnchor())
                continue; // already a link of the stored text
            c.setPosition(block.position() + span.start);
            c.setPosition(block.position() + span.start + span.length, QTextCursor::KeepAnchor);
            link.setAnchorHref(TextSpans::linkTarget(text.mid(span.start, span.length)));
            c.mergeCharFormat(link);
        }
    }
}

bool DayPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_lblDate || watched == m_lblWho)
            Q_EMIT titleDoubleClicked();
        else if (watched == m_memWhat->viewport())
            Q_EMIT notesDoubleClicked();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace dv
