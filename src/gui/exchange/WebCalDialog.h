#pragma once

#include <QDate>
#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QUrl;
class QWidget;

namespace dv {

class DataModule;
class TitleLabel;

// "Publish Monthly Calendar as HTML": writes the month of monthDate as one
// web page, or its whole year as an index page and twelve month pages,
// with the tasks the program's filter and the private-visibility rule let
// through, and can open the result in the browser. Made for one use:
//
//   WebCalDialog dialog(dataModule, selectedDate, window);
//   dialog.exec();
//
// Reads the tasks and holidays through handles of its own on the data
// module's store; the session's user and FilterSettings::instance() decide
// what is published. Remembers its choices in section "WebCal".
class WebCalDialog : public QDialog {
    Q_OBJECT
public:
    WebCalDialog(DataModule &data, const QDate &monthDate, QWidget *parent = nullptr);

    // The title banner's text.
    QString titleText() const;
    bool yearMode() const;

    // Publishes as the two buttons do (without closing): true on success.
    bool publish();
    // "&Publish" and "Publish then launch &browser".
    void publishAndClose();
    void publishAndLaunch();

    // How the browser is asked to open a file (tests replace it); returns
    // whether it could be. Empty restores the desktop's handler.
    using BrowserLauncher = std::function<bool(const QUrl &url)>;
    static void setBrowserLauncher(BrowserLauncher launcher);

    void done(int result) override;

private:
    void modeChanged();
    void browseFile();
    void browseFolder();
    bool publishMonth();
    bool publishYear();
    void saveSettings();

    DataModule &m_data;
    QDate m_monthDate;
    TitleLabel *m_title;
    QRadioButton *m_month;
    QRadioButton *m_year;
    QStackedWidget *m_panels;
    QWidget *m_filePanel;
    QWidget *m_folderPanel;
    QLineEdit *m_file;
    QLineEdit *m_folder;
    QCheckBox *m_details;
    QCheckBox *m_notes;
    QLabel *m_filter;
};

} // namespace dv
