/*
 * Lets the user pick a text and a background colour from two combo boxes and previews them on a
 * month calendar. Both combos list standardColors with the QColor as item data; setColors selects
 * the matching items, adding any colour not in the list, and foreground and background read the
 * chosen data back. A change of either combo or of the shown month repaints every day of that
 * month in the current pair.
 */
#include "gui/options/SetColorDialog.h"
#include "gui/common/HelpWindow.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace dv {

namespace {

QIcon swatch(const QColor &color)
{
    // A 16x12 pixmap filled with the colour and outlined in black; the rectangle is shrunk by one
    // pixel at right and bottom so the outline stays inside the pixmap.
    QPixmap pm(16, 12);
    pm.fill(color);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    return QIcon(pm);
}

} // namespace

const QList<QPair<QString, QColor>> &SetColorDialog::standardColors()
{
    // Built once on first call; the list order is the order of both combos, and each colour is
    // found again by its QColor value.
    static const QList<QPair<QString, QColor>> colors = {
        {QStringLiteral("Black"), QColor(0, 0, 0)},        {QStringLiteral("Maroon"), QColor(128, 0, 0)},
        {QStringLiteral("Green"), QColor(0, 128, 0)},      {QStringLiteral("Olive"), QColor(128, 128, 0)},
        {QStringLiteral("Navy"), QColor(0, 0, 128)},       {QStringLiteral("Purple"), QColor(128, 0, 128)},
        {QStringLiteral("Teal"), QColor(0, 128, 128)},     {QStringLiteral("Gray"), QColor(128, 128, 128)},
        {QStringLiteral("Silver"), QColor(192, 192, 192)}, {QStringLiteral("Red"), QColor(255, 0, 0)},
        {QStringLiteral("Lime"), QColor(0, 255, 0)},       {QStringLiteral("Yellow"), QColor(255, 255, 0)},
        {QStringLiteral("Blue"), QColor(0, 0, 255)},       {QStringLiteral("Fuchsia"), QColor(255, 0, 255)},
        {QStringLiteral("Aqua"), QColor(0, 255, 255)},     {QStringLiteral("White"), QColor(255, 255, 255)},
    };
    return colors;
}

void SetColorDialog::setFirstDayOfWeek(Qt::DayOfWeek day) { m_preview->setFirstDayOfWeek(day); }

SetColorDialog::SetColorDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmColor"));
    HelpWindow::installHelpKey(this, QStringLiteral("Options_Screen"));
    setWindowTitle(QStringLiteral("Set Color"));

    m_preview = new QCalendarWidget(this);
    m_preview->setObjectName(QStringLiteral("calPreview"));
    m_preview->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_preview->setMinimumSize(240, 170);

    m_foreground = new QComboBox(this);
    m_foreground->setObjectName(QStringLiteral("cbForeground"));
    m_background = new QComboBox(this);
    m_background->setObjectName(QStringLiteral("cbBackground"));
    // The combos are filled before their signals are connected, so filling causes no repaint.
    fillColorCombo(m_foreground);
    fillColorCombo(m_background);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("ForeGround"), m_foreground);
    form->addRow(QStringLiteral("BackGround"), m_background);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_preview);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(m_foreground, &QComboBox::currentIndexChanged, this, &SetColorDialog::repaintPreview);
    connect(m_background, &QComboBox::currentIndexChanged, this, &SetColorDialog::repaintPreview);
    connect(m_preview, &QCalendarWidget::currentPageChanged, this, &SetColorDialog::repaintPreview);
    // Starts at black on white until the caller sets its own pair.
    setColors(Qt::black, Qt::white);
}

void SetColorDialog::fillColorCombo(QComboBox *combo)
{
    for (const auto &[name, color] : standardColors())
        combo->addItem(swatch(color), name, color);
}

void SetColorDialog::selectColor(QComboBox *combo, const QColor &color)
{
    // findData compares the stored QColor values; a colour outside the list is appended under its
    // hex name and stays for the life of the dialog, so a later setColors with it finds that same
    // item.
    int i = combo->findData(color);
    if (i < 0) {
        // A colour set by hand in the settings: offer it as it is.
        combo->addItem(swatch(color), color.name(), color);
        i = combo->count() - 1;
    }
    combo->setCurrentIndex(i);
}

void SetColorDialog::setColors(const QColor &foreground, const QColor &background)
{
    selectColor(m_foreground, foreground);
    selectColor(m_background, background);
    repaintPreview();
}

QColor SetColorDialog::foreground() const { return m_foreground->currentData().value<QColor>(); }

QColor SetColorDialog::background() const { return m_background->currentData().value<QColor>(); }

void SetColorDialog::repaintPreview()
{
    QTextCharFormat format;
    format.setForeground(foreground());
    format.setBackground(background());
    // A null date clears the formats of all dates, so days of the month shown before lose their
    // colours.
    m_preview->setDateTextFormat(QDate(), QTextCharFormat()); // clear the previous page
    const QDate first(m_preview->yearShown(), m_preview->monthShown(), 1);
    // Only days of the shown month are painted, e.g. a 30-day month gets exactly 30 coloured
    // cells; days of neighbouring months visible in the grid keep the plain format.
    for (QDate d = first; d.month() == first.month(); d = d.addDays(1))
        m_preview->setDateTextFormat(d, format);
}

} // namespace dv
