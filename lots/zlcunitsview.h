#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "app/zlctypes.h"

class ZlcClientView;

// Placeholder of the units pane of the "Lots && Units" tab: the class and
// the calls, signals and slots the tab wires, nothing more. It lists no
// units; it only keeps the LotID the tab last gave it, so that the tab's
// relay can be seen. The real pane replaces this file pair.
class ZlcUnitsView : public QWidget
{
    Q_OBJECT

public:
    explicit ZlcUnitsView(ZlcClientView *pTab);

    void setLot(quint32 nLotID) { m_nLotId = nLotID; }
    quint32 lotId() const { return m_nLotId; }
    void applyServerIdRule() {}
    void handleUnitInUse(quint32 nUnitID) { Q_UNUSED(nUnitID) }
    void reloadGlobalParams() {}

signals:
    void OnUnitClicked(quint32 nUnitID);
    void OnPermitEditClosedLot();
    void OnCheckDeleteUnit(quint32 nUnitID);
    void OnRemUnits(QString sUnitsList);
    void OnRestoreUnits(QString sUnitsList);
    void OnUnitsAddRem();
    void OnAddUnitsToSelectedUnits(const QStringList &lUnitList);
    void OnPrint(QString sFormatName, kUsageType pUsageType, QString sParams, QString sPrinterName,
                 bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnPrintPdf(QString sFormatName, kUsageType pUsageType, QString sParams, QString sDestinationFile,
                    bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnPreview(QString sFormatName, kUsageType pUsageType, QString sParams, bool bOnly1stAudit,
                   bool bOnly2ndAudit);

public slots:
    void OnRefreshUnits() {}
    void OnPrtUnit() {}
    void OnPrtLabel() {}

private:
    quint32 m_nLotId = 0;
};
