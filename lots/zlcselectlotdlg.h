#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QSqlQueryModel;

// Picks one open lot, the destination of units moved to another lot. The
// caller runs it modally and, once accepted, reads the LotID and number.
class ZlcSelectLotDlg : public QDialog
{
    Q_OBJECT

public:
    explicit ZlcSelectLotDlg(QWidget *pParent);

    quint32 returnLotIdField() const { return m_nLot; }
    QString returnLotTextField() const { return m_sLotText; }

private slots:
    void OnLotsComboChanged(int selectedIndex);
    void OnOK();

private:
    void buildForm();
    void loadLots();

    quint32 m_nLot = 0;
    QString m_sLotText;
    QSqlQueryModel *m_pLotsModel = nullptr;
    QComboBox *m_pCmbLots = nullptr;
};
