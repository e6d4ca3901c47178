/*
 * Builds the fixed-size contact dialog with the program icon, its name, the installed version and
 * the maker's home page, and supplies openHomePage for its button. The label and the button both
 * take the address from VersionCheck::homePage, so what is shown is what is opened.
 */
#include "gui/version/AboutBox.h"

#include "core/common/Prompter.h"
#include "core/version/VersionCheck.h"
#include "gui/common/DialogButton.h"
#include "gui/common/HelpWindow.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

void openHomePage()
{
    const QUrl address = VersionCheck::homePage();
    // An invalid address short-circuits before the desktop is asked; both failures give the same
    // error box.
    if (!address.isValid() || !QDesktopServices::openUrl(address))
        showError(QStringLiteral("Couldn't open web browser for home page"));
}

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    HelpWindow::installHelpKey(this, QStringLiteral("Version_Check"));
    setWindowTitle(QStringLiteral("How to contact us"));

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("ProgramIcon"));
    // The icon is rendered from the SVG resource at 96 by 96 pixels.
    picture->setPixmap(QIcon(QStringLiteral(":/icons/main/app.svg")).pixmap(96, 96));
    picture->setAlignment(Qt::AlignTop);

    auto *product = new QLabel(QStringLiteral("Dayvault Professional"), this);
    product->setObjectName(QStringLiteral("ProductName"));
    QFont big = product->font();
    // The product name is one and a half times the label's point size, e.g. 9 points become 13.5,
    // in bold.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    product->setFont(big);
    auto *version = new QLabel(QStringLiteral("Version %1").arg(QLatin1String(VersionCheck::kInstalledVersion)), this);
    version->setObjectName(QStringLiteral("Version"));
    auto *maker = new QLabel(QStringLiteral("Brennick Corporation\n%1").arg(VersionCheck::homePage().toString()), this);
    maker->setObjectName(QStringLiteral("Comments"));
    maker->setTextFormat(Qt::PlainText);
    // Plain, selectable text lets the address be copied without making it a link.
    maker->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(version);
    texts->addSpacing(12);
    texts->addWidget(maker);
    texts->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    top->addSpacing(12);
    top->addLayout(texts, 1);

    auto *ok = dialogButton(this, "OKButton", QStringLiteral("OK"));
    ok->setDefault(true);
    auto *home = dialogButton(this, "btnHomePage", QStringLiteral("Brennick &Home Page"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The home page button opens the browser without closing the dialog.
    connect(home, &QPushButton::clicked, this, [] { openHomePage(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(home);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    // SetFixedSize gives the dialog its layout's size hint and keeps it from being resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace dv
