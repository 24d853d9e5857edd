#pragma once

#include "lots/zlcaddunitdlg.h"

class QToolButton;

// "Add units with predefined values": creates a block of audited units in
// one lot, all with the product type, manufacturer, model, grade, chassis,
// observation codes and package or warehouse location chosen here, inside
// the chosen UnitID range. It shares the range, block and label operations
// of the blank-unit dialog and stays open after a run for the next batch;
// OnUnitsCreated() tells the opener to reload.
class ZlcAddPredefValsUnitsDlg : public ZlcAddUnitDlg
{
    Q_OBJECT

public:
    explicit ZlcAddPredefValsUnitsDlg(QWidget *pParent);

signals:
    // After a run that ended without a database error and created units.
    void OnUnitsCreated();

public slots:
    void OnEditObservations();
    // A package chosen empties the warehouse location ...
    void OnPalletChanged(int nIndex);
    // ... and a location typed resets the package.
    void OnWhLocChanged();
    void OnAccept();

protected:
    void bindRunValues(QSqlQuery &query) const override;
    void bindUnitValues(QSqlQuery &query) override;

private:
    void buildForm();
    int addValueRows(QGridLayout *pGrid, int nRow);
    // lne_Observations with its "..." button.
    QWidget *newObservationsField(QWidget *pParent);
    void fillChoices();
    void connectControls();
    bool checkValues();
    bool isPackageChosen() const;

    QComboBox *cmb_ProdType = nullptr;
    QComboBox *cmb_Manufacturer = nullptr;
    QLineEdit *lne_Model = nullptr;
    QLineEdit *lne_PartNumber = nullptr;
    QComboBox *cmb_Grade = nullptr;
    QComboBox *cmb_Chassis = nullptr;
    QLineEdit *lne_Observations = nullptr;
    QToolButton *btn_Observations = nullptr;
    QLineEdit *lne_Comments = nullptr;
    QLineEdit *lne_AssetTag = nullptr;
    QComboBox *cmb_Package = nullptr;
    QLineEdit *lne_WhLoc = nullptr;
};
