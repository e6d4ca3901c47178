/*
 * Implements the minutes picker, whose only state is m_value. Each preset click, spinner step or
 * setValue changes it, and refreshText then writes durationText of it into the centred text box.
 * The box only shows the value: what is typed there is never read back, and value() returns
 * m_value. showEvent sizes the spinners and highlights the preset whose text equals the shown
 * text, if there is one.
 */
#include "gui/editing/DurationDialog.h"
#include "gui/common/HelpWindow.h"

#include "core/common/TextHelpers.h"
#include "core/editing/MinutesValue.h"
#include "gui/editing/SpinButtons.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

DurationDialog::DurationDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGetMinutes"));
    HelpWindow::installHelpKey(this, QStringLiteral("Date_Time_and_Duration_Pickers"));
    setWindowTitle(QStringLiteral("Duration"));
    setFixedSize(174, 328);

    m_presets = new QListWidget(this);
    m_presets->setObjectName(QStringLiteral("ListBox1"));
    // Clicking a preset sets the value from parseDurationText of the preset's text.
    m_presets->addItems({QStringLiteral("0 min"), QStringLiteral("5 min"), QStringLiteral("10 min"),
                         QStringLiteral("15 min"), QStringLiteral("20 min"), QStringLiteral("30 min"),
                         QStringLiteral("45 min"), QStringLiteral("1 hr"), QStringLiteral("2 hrs"),
                         QStringLiteral("3 hrs"), QStringLiteral("4 hrs"), QStringLiteral("8 hrs")});

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Edit1"));
    m_text->setAlignment(Qt::AlignCenter);
    m_hours = new SpinButtons(this, QStringLiteral("+hr"), QStringLiteral("-hr"));
    m_hours->setObjectName(QStringLiteral("SpinButton2"));
    m_minutes = new SpinButtons(this, QStringLiteral("+min"), QStringLiteral("-min"));
    m_minutes->setObjectName(QStringLiteral("SpinButton1"));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btOK"));
    // OK is the default button, so Enter accepts. Cancel does not become the default when it takes
    // the focus, so Enter keeps going to OK even then.
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btCancel"));
    cancel->setAutoDefault(false);

    auto *spinRow = new QHBoxLayout;
    spinRow->addWidget(m_hours);
    spinRow->addWidget(m_text, 1);
    spinRow->addWidget(m_minutes);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_presets, 1);
    layout->addLayout(spinRow);
    layout->addLayout(buttons);

    connect(m_presets, &QListWidget::itemClicked, this, &DurationDialog::presetClicked);
    // A double-click sets the preset's value and accepts in one step.
    connect(m_presets, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        presetClicked(item);
        accept();
    });
    connect(m_hours, &SpinButtons::upClicked, this, &DurationDialog::hourUp);
    connect(m_hours, &SpinButtons::downClicked, this, &DurationDialog::hourDown);
    connect(m_minutes, &SpinButtons::upClicked, this, &DurationDialog::minuteUp);
    connect(m_minutes, &SpinButtons::downClicked, this, &DurationDialog::minuteDown);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void DurationDialog::setValue(int minutes)
{
    // Negative input is floored to zero, so setValue(-5) stores 0; there is no upper limit here.
    m_value = qMax(0, minutes);
    refreshText();
}

void DurationDialog::hourUp() { step(60); }
void DurationDialog::hourDown() { step(-60); }
void DurationDialog::minuteUp() { step(1); }
void DurationDialog::minuteDown() { step(-1); }

void DurationDialog::step(int delta)
{
    // MinutesValue::step decides the next value; when it returns the current one, the text is left
    // as it is.
    const int next = MinutesValue::step(m_value, delta);
    if (next == m_value)
        return;
    m_value = next;
    refreshText();
}

void DurationDialog::presetClicked(QListWidgetItem *item)
{
    // A preset replaces the value outright rather than adding to it.
    m_value = parseDurationText(item->text());
    refreshText();
}

void DurationDialog::refreshText() { m_text->setText(durationText(m_value)); }

void DurationDialog::showEvent(QShowEvent *event)
{
    // Each spinner is made twice the text box's preferred height.
    m_hours->setFixedHeight(m_text->sizeHint().height() * 2);
    m_minutes->setFixedHeight(m_text->sizeHint().height() * 2);
    refreshText();
    // The preset whose text is the value's text, if any ("1 hr" is written
    // "1 hr " with a trailing space, so 60 does not find it).
    m_presets->setCurrentRow(-1);
    const QList<QListWidgetItem *> match = m_presets->findItems(m_text->text(), Qt::MatchExactly);
    if (!match.isEmpty())
        m_presets->setCurrentItem(match.first());
    QDialog::showEvent(event);
}

} // namespace dv
