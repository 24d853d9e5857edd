#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// Picks the stored format, report template or export format alike, that
// "Export Formats" writes into a format exchange file. The caller reads the
// name after an accepted run; an empty name means nothing was clicked.
class ZlcExpSelDlg : public QDialog
{
    Q_OBJECT

public:
    explicit ZlcExpSelDlg(QWidget *pParent);

    QString formatName() const { return m_sFormatName; }

public slots:
    void OnCancel();
    void OnAccept();
    void OnTblFormatsItemChanged(QTableWidgetItem *item);

private:
    void buildForm();
    void fillFormats();

    QFrame *frm_Main = nullptr;
    QTableWidget *tbl_Formats = nullptr;
    QPushButton *btn_Ok = nullptr;
    QPushButton *btn_Cancel = nullptr;
    QString m_sFormatName;
};
