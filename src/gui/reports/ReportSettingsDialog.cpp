#include "gui/reports/ReportSettingsDialog.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Prompter.h"
#include "core/settings/SettingsStore.h"
#include "gui/common/DialogButton.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace dv {

namespace {

QDoubleSpinBox *sizeBox(QWidget *parent, const char *name)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setAccelerated(true);
    return box;
}

} // namespace

ReportSettingsDialog::ReportSettingsDialog(const QString &reportTitle, QPageLayout::Orientation byDefault,
                                           QWidget *parent)
    : QDialog(parent), m_title(reportTitle), m_default(byDefault)
{
    setObjectName(QStringLiteral("ReportSettings"));
    HelpWindow::installHelpKey(this, QStringLiteral("Reports"));
    setWindowTitle(QStringLiteral("Report Settings"));

    auto *report = new QLabel(reportTitle, this);
    report->setObjectName(QStringLiteral("lblReport"));
    QFont bold = report->font();
    bold.setBold(true);
    report->setFont(bold);

    // Paper.
    auto *paperGroup = new QGroupBox(QStringLiteral("Paper"), this);
    paperGroup->setObjectName(QStringLiteral("gbPaper"));
    m_paper = new QComboBox(paperGroup);
    m_paper->setObjectName(QStringLiteral("cbPaper"));
    m_paper->addItems(ReportSettings::paperNames());
    m_width = sizeBox(paperGroup, "edWidth");
    m_length = sizeBox(paperGroup, "edLength");
    auto *paperForm = new QFormLayout(paperGroup);
    auto *paperLabel = new QLabel(QStringLiteral("Paper &size:"), paperGroup);
    paperLabel->setBuddy(m_paper);
    auto *widthLabel = new QLabel(QStringLiteral("&Width:"), paperGroup);
    widthLabel->setBuddy(m_width);
    auto *lengthLabel = new QLabel(QStringLiteral("&Length:"), paperGroup);
    lengthLabel->setBuddy(m_length);
    paperForm->addRow(paperLabel, m_paper);
    paperForm->addRow(widthLabel, m_width);
    paperForm->addRow(lengthLabel, m_length);

    // Orientation of this report.
    auto *orientationGroup = new QGroupBox(QStringLiteral("Orientation"), this);
    orientationGroup->setObjectName(QStringLiteral("gbOrientation"));
    m_portrait = new QRadioButton(QStringLiteral("P&ortrait"), orientationGroup);
    m_portrait->setObjectName(QStringLiteral("rbPortrait"));
    m_landscape = new QRadioButton(QStringLiteral("La&ndscape"), orientationGroup);
    m_landscape->setObjectName(QStringLiteral("rbLandscape"));
    auto *orientationLayout = new QVBoxLayout(orientationGroup);
    orientationLayout->addWidget(m_portrait);
    orientationLayout->addWidget(m_landscape);
    orientationLayout->addStretch();

    // Margins and their units.
    auto *marginGroup = new QGroupBox(QStringLiteral("Margins"), this);
    marginGroup->setObjectName(QStringLiteral("gbMargins"));
    m_top = sizeBox(marginGroup, "edTop");
    m_bottom = sizeBox(marginGroup, "edBottom");
    m_left = sizeBox(marginGroup, "edLeft");
    m_right = sizeBox(marginGroup, "edRight");
    m_unitsBox = new QComboBox(marginGroup);
    m_unitsBox->setObjectName(QStringLiteral("cbUnits"));
    m_unitsBox->addItems({QStringLiteral("Inches"), QStringLiteral("Millimetres")});
    auto *margins = new QGridLayout(marginGroup);
    const auto addMargin = [&](int row, int column, const QString &text, QWidget *box) {
        auto *label = new QLabel(text, marginGroup);
        label->setBuddy(box);
        margins->addWidget(label, row, column);
        margins->addWidget(box, row, column + 1);
    };
    addMargin(0, 0, QStringLiteral("&Top:"), m_top);
    addMargin(0, 2, QStringLiteral("&Bottom:"), m_bottom);
    addMargin(1, 0, QStringLiteral("L&eft:"), m_left);
    addMargin(1, 2, QStringLiteral("&Right:"), m_right);
    addMargin(2, 0, QStringLiteral("&Units:"), m_unitsBox);

    // Font.
    auto *fontGroup = new QGroupBox(QStringLiteral("Font"), this);
    fontGroup->setObjectName(QStringLiteral("gbFont"));
    m_font = new QFontComboBox(fontGroup);
    m_font->setObjectName(QStringLiteral("cbFont"));
    m_font->setEditable(false);
    m_size = new QSpinBox(fontGroup);
    m_size->setObjectName(QStringLiteral("edFontSize"));
    m_size->setRange(6, 24);
    m_size->setSuffix(QStringLiteral(" pt"));
    auto *fontLayout = new QHBoxLayout(fontGroup);
    auto *fontLabel = new QLabel(QStringLiteral("&Font:"), fontGroup);
    fontLabel->setBuddy(m_font);
    auto *sizeLabel = new QLabel(QStringLiteral("Si&ze:"), fontGroup);
    sizeLabel->setBuddy(m_size);
    fontLayout->addWidget(fontLabel);
    fontLayout->addWidget(m_font, 1);
    fontLayout->addWidget(sizeLabel);
    fontLayout->addWidget(m_size);

    auto *note = new QLabel(QStringLiteral("Reports are laid out for Letter paper; on narrower paper or with wider "
                                           "margins the whole page is printed smaller."),
                            this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);

    // Preview, Apply, Cancel: in this order on every desktop.
    auto *buttons = new QHBoxLayout;
    QPushButton *preview = dialogButton(this, "btPreview", QStringLiteral("&Preview"));
    preview->setDefault(true);
    QPushButton *applyButton = dialogButton(this, "btApply", QStringLiteral("&Apply"));
    QPushButton *cancel = dialogButton(this, "btCancel", QStringLiteral("Cancel"));
    buttons->addStretch();
    buttons->addWidget(preview);
    buttons->addWidget(applyButton);
    buttons->addWidget(cancel);
    connect(preview, &QPushButton::clicked, this, [this] {
        apply();
        accept();
    });
    connect(applyButton, &QPushButton::clicked, this, &ReportSettingsDialog::apply);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(paperGroup, 1);
    top->addWidget(orientationGroup);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(report);
    layout->addLayout(top);
    layout->addWidget(marginGroup);
    layout->addWidget(fontGroup);
    layout->addWidget(note);
    layout->addLayout(buttons);

    showSettings(ReportSettings::current());
    connect(m_paper, &QComboBox::currentIndexChanged, this, &ReportSettingsDialog::paperChosen);
    connect(m_unitsBox, &QComboBox::currentIndexChanged, this, &ReportSettingsDialog::unitsChosen);

    // Top to bottom, left to right.
    setTabOrder(m_paper, m_width);
    setTabOrder(m_width, m_length);
    setTabOrder(m_length, m_portrait);
    setTabOrder(m_portrait, m_landscape);
    setTabOrder(m_landscape, m_top);
    setTabOrder(m_top, m_bottom);
    setTabOrder(m_bottom, m_left);
    setTabOrder(m_left, m_right);
    setTabOrder(m_right, m_unitsBox);
    setTabOrder(m_unitsBox, m_font);
    setTabOrder(m_font, m_size);
    setTabOrder(m_size, preview);
    setTabOrder(preview, applyButton);
    setTabOrder(applyButton, cancel);
    m_paper->setFocus();
}

void ReportSettingsDialog::setRanges()
{
    const bool inches = m_units == ReportSettings::Units::Inches;
    const QString suffix = inches ? QStringLiteral(" in") : QStringLiteral(" mm");
    for (QDoubleSpinBox *b : {m_width, m_length}) {
        b->setDecimals(inches ? 2 : 1);
        b->setRange(inches ? 2 : 50, inches ? 30 : 760);
        b->setSingleStep(inches ? 0.1 : 1);
        b->setSuffix(suffix);
    }
    for (QDoubleSpinBox *b : {m_top, m_bottom, m_left, m_right}) {
        b->setDecimals(inches ? 2 : 1);
        b->setRange(0, inches ? 3 : 76);
        b->setSingleStep(inches ? 0.05 : 1);
        b->setSuffix(suffix);
    }
}

void ReportSettingsDialog::showSettings(const ReportSettings &s)
{
    const QSignalBlocker paperBlock(m_paper);
    const QSignalBlocker unitsBlock(m_unitsBox);
    m_units = s.units;
    m_unitsBox->setCurrentIndex(s.units == ReportSettings::Units::Inches ? 0 : 1);
    setRanges();
    m_paper->setCurrentIndex(std::max(0, int(ReportSettings::paperNames().indexOf(s.paper))));
    const QSizeF size = s.paperSize(s.units);
    m_width->setValue(size.width());
    m_length->setValue(size.height());
    const bool custom = s.paper == QLatin1String("Custom");
    m_width->setEnabled(custom);
    m_length->setEnabled(custom);
    (s.orientation(m_title, m_default) == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    m_top->setValue(s.margins.top());
    m_bottom->setValue(s.margins.bottom());
    m_left->setValue(s.margins.left());
    m_right->setValue(s.margins.right());
    m_font->setCurrentFont(QFont(s.fontFamily));
    m_size->setValue(qRound(s.pointSize));
}

ReportSettings ReportSettingsDialog::settings() const
{
    ReportSettings s = ReportSettings::current();
    s.units = m_units;
    s.paper = m_paper->currentText();
    s.customSize = QSizeF(m_width->value(), m_length->value());
    s.margins = QMarginsF(m_left->value(), m_top->value(), m_right->value(), m_bottom->value());
    s.fontFamily = m_font->currentFont().family();
    s.pointSize = m_size->value();
    s.orientations[m_title] = m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    return s;
}

void ReportSettingsDialog::paperChosen()
{
    // A named paper shows its size; "Custom" starts from the size shown.
    ReportSettings s = settings();
    if (s.paper != QLatin1String("Custom")) {
        const QSizeF size = s.paperSize(m_units);
        m_width->setValue(size.width());
        m_length->setValue(size.height());
    }
    m_width->setEnabled(s.paper == QLatin1String("Custom"));
    m_length->setEnabled(s.paper == QLatin1String("Custom"));
}

void ReportSettingsDialog::unitsChosen()
{
    ReportSettings s = settings();
    s.units = m_units;
    s.setUnits(m_unitsBox->currentIndex() == 0 ? ReportSettings::Units::Inches : ReportSettings::Units::Millimetres);
    showSettings(s);
}

void ReportSettingsDialog::apply()
{
    ReportSettings::current() = settings();
    SettingsStore &store = SettingsStore::instance();
    ReportSettings::current().writeTo(store);
    if (!store.sync())
        showWarning(QStringLiteral("The settings file %1 cannot be written: these report settings hold until the "
                                   "program ends.")
                        .arg(store.fileName()));
}

} // namespace dv
