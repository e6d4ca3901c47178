#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace dv {

struct FilterSettings;
class TitleLabel;

// "Filter Information": the filter in words (the detailed summary), to read
// or to copy, and "Close".
class FilterInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit FilterInfoDialog(const FilterSettings &settings, QWidget *parent = nullptr);

    QString text() const;

private:
    TitleLabel *m_title;
    QPlainTextEdit *m_text;
};

} // namespace dv
