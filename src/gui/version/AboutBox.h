#pragma once

#include <QDialog>

namespace dv {

// Help > About: "How to contact us", with the program's picture, its
// version and the maker's home page.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);
};

// Opens the maker's home page in the desktop's web browser, or says it
// could not.
void openHomePage();

} // namespace dv
