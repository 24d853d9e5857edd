#pragma once

#include <memory>

#include "lots/zlcaddunitdlg.h"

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
    ~ZlcAddPredefValsUnitsDlg() override;

signals:
    // After a run that ended without a database error and created units.
    void OnUnitsCreated();

public slots:
    void OnEditObservations();
    // A package chosen empties the warehouse location ...
    void OnPalletChanged(int nIndex);
    // ... and a location typed resets the package.
    void OnWhLocChanged();
    void OnAccept() override;

protected:
    void bindRunValues(QSqlQuery &query) const override;
    void bindUnitValues(QSqlQuery &query) override;

private:
    struct Form;

    void buildForm();
    int addValueRows(QGridLayout *pGrid, int nRow);
    // lne_Observations with its "..." button.
    QWidget *newObservationsField(QWidget *pParent);
    void fillChoices();
    void connectControls();
    bool checkValues();
    bool isPackageChosen() const;

    std::unique_ptr<Form> m_form;
};
