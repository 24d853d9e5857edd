#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class ZlbToITADWarnDlg;
}

// Yes/No over the list of the lot's units whose storage was not erased;
// Yes accepts, No and Escape reject.
class ZlbToITADWarnDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ZlbToITADWarnDlg(const QString &sUnitsList, QWidget *parent = nullptr);
    ~ZlbToITADWarnDlg() override;

private:
    Ui::ZlbToITADWarnDlg *m_pUi;
    QString m_sUnitsList;
};
