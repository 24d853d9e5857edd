#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// Picks the stored format, report template or export format alike, that
// "Export Formats" writes into a format exchange file. The caller reads the
// name and the Type of the clicked row after an accepted run (a name alone
// may be a template's and an export format's); an empty name means nothing
// was clicked.
class ZlcExpSelDlg : public QDialog
{
    Q_OBJECT

public:
    explicit ZlcExpSelDlg(QWidget *pParent);

    QString formatName() const { return m_sFormatName; }
    // The chosen row's Clients_Formats Type; 0 while nothing is chosen.
    quint32 formatType() const { return m_nFormatType; }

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
    quint32 m_nFormatType = 0;
};
