#include "gui/holidays/HolidayEditor.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Prompter.h"
#include "core/datastore/Table.h"
#include "core/options/Options.h"
#include "gui/common/Guarded.h"
#include "gui/common/HintFilter.h"
#include "gui/common/TitleLabel.h"
#include "gui/holidays/HolidayFields.h"
#include "gui/holidays/HolidayList.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {

HolidayEditor::HolidayEditor(Table &holiday, Table &users, QWidget *parent)
    : QDialog(parent), m_holiday(holiday), m_fields(new HolidayFields(this, users))
{
    setObjectName(QStringLiteral("frmEditHoliday"));
    HelpWindow::installHelpKey(this, QStringLiteral("Holidays_Screen"));
    setWindowTitle(QStringLiteral("Edit Holiday"));
    HolidayFields &f = *m_fields;

    m_title = new TitleLabel(QStringLiteral("Edit Holiday"), this);
    m_title->setObjectName(QStringLiteral("lblTitle"));

    auto *nameLabel = new QLabel(QStringLiteral("&Holiday name"), this);
    nameLabel->setBuddy(f.name);

    auto *whoRow = new QHBoxLayout;
    whoRow->addWidget(f.who, 1);
    whoRow->addWidget(f.whoButton);

    auto *type = new QGroupBox(QStringLiteral("Holiday type"), this);
    type->setObjectName(QStringLiteral("rgType"));
    type->setToolTip(QStringLiteral("Type of holiday"));
    auto *typeLayout = new QHBoxLayout(type);
    typeLayout->addWidget(f.oneTime);
    typeLayout->addWidget(f.annual);
    typeLayout->addStretch();

    // One-time panel.
    auto *oneTime = new QWidget(this);
    oneTime->setObjectName(QStringLiteral("pnlOneTime"));
    auto *ot = new QGridLayout(oneTime);
    auto *startLabel = new QLabel(QStringLiteral("&Starting date:"), oneTime);
    startLabel->setBuddy(f.start);
    auto *endLabel = new QLabel(QStringLiteral("&Ending date (must not span more than 4 weeks):"), oneTime);
    endLabel->setBuddy(f.end);
    ot->addWidget(startLabel, 0, 0);
    ot->addWidget(f.start, 1, 0);
    ot->addWidget(endLabel, 2, 0, 1, 2);
    ot->addWidget(f.end, 3, 0);
    ot->addWidget(f.length, 3, 1);
    ot->setColumnStretch(2, 1);
    ot->setRowStretch(4, 1);

    // Annual panel.
    auto *annual = new QWidget(this);
    annual->setObjectName(QStringLiteral("pnlAnnual"));
    auto *an = new QGridLayout(annual);
    auto *monthLabel = new QLabel(QStringLiteral("&Month:"), annual);
    monthLabel->setBuddy(f.month);
    an->addWidget(monthLabel, 0, 0);
    an->addWidget(f.month, 0, 1);
    an->addWidget(f.specificDay, 1, 0);
    an->addWidget(f.day, 1, 1);
    an->addWidget(f.floatingDay, 2, 0);
    auto *floatRow = new QHBoxLayout;
    floatRow->addWidget(f.ordinal);
    floatRow->addWidget(f.weekday);
    an->addLayout(floatRow, 2, 1);
    an->addWidget(f.perpetual, 3, 0, 1, 3);
    an->addWidget(f.until, 4, 0);
    an->addWidget(f.untilDate, 4, 1);
    an->setColumnStretch(2, 1);

    m_panels = new QStackedWidget(this);
    m_panels->setObjectName(QStringLiteral("panels"));
    m_panels->addWidget(oneTime);
    m_panels->addWidget(annual);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("btOK"));
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btCancel"));
    cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(nameLabel);
    layout->addWidget(f.name);
    layout->addWidget(f.everyone);
    layout->addWidget(f.onlyUsers);
    layout->addLayout(whoRow);
    layout->addWidget(type);
    layout->addWidget(m_panels);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(m_fields, &HolidayFields::kindChanged, this, &HolidayEditor::showPanel);
    connect(m_ok, &QPushButton::clicked, this, guardedSlot([this](auto &&...) { accept(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    HintFilter::install(this);

    m_fields->load(m_holiday, true);
    showPanel();
}

void HolidayEditor::showEvent(QShowEvent *event)
{
    applyTitleShadow(m_title, Options::current().shadows);
    QDialog::showEvent(event);
    m_fields->name->setFocus();
}

void HolidayEditor::showPanel() { m_panels->setCurrentIndex(m_fields->oneTime->isChecked() ? 0 : 1); }

void HolidayEditor::accept()
{
    for (const HolidayFields::Problem &p :
         {m_fields->checkWho(QStringLiteral("You need to specify users")),
          m_fields->checkName(QStringLiteral("You need to specify a holiday name")), m_fields->checkDates()}) {
        if (p.message.isEmpty())
            continue;
        showPanel();
        showError(p.message);
        if (p.focus)
            p.focus->setFocus();
        return;
    }
    try {
        if (m_relock) {
            // Read the record again under a new lock; the choices typed
            // here go over it.
            m_holiday.cancel();
            m_holiday.edit();
            m_relock = false;
        }
        m_fields->write(m_holiday);
        if (!m_holiday.post())
            return;
    } catch (const EngineError &e) {
        if (e.code() == EngineErrorCode::NotFound && !e.connectionLost()) {
            m_gone = true;
            showError(HolidayList::goneText());
            reject();
            return;
        }
        if (e.connectionLost())
            m_relock = true;
        // The dialog stays open with everything typed.
        reportEngineError(e);
        return;
    }
    QDialog::accept();
}

} // namespace dv
