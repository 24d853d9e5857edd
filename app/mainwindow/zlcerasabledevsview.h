#pragma once

// Placeholder of the "Erasable devices" tab until the devices views arrive:
// the class, its constructor, title and the signals and slots the main
// window wires. It lists nothing; the parameter text it was opened with is
// what it hands back for the tab restore.

#include "app/zlctypes.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class ZlcErasableDevsView : public QWidget
{
    Q_OBJECT
public:
    ZlcErasableDevsView(QWidget *parent, quint32 nLotID, const QString &sParams)
        : QWidget(parent), m_sParams(sParams)
    {
        Q_UNUSED(nLotID)
        setWindowTitle(QStringLiteral("Erasable devices"));
    }

    QString tabParams() const { return m_sParams; }

signals:
    void OnAddUnitsToSelectedUnits(const QStringList &lUnitList);
    void OnPrint(QString sFormatName, kUsageType pUsageType, QString sParams, QString sPrinterName,
                 bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnPrintPdf(QString sFormatName, kUsageType pUsageType, QString sParams,
                    QString sDestinationFile, bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnPreview(QString sFormatName, kUsageType pUsageType, QString sParams, bool bOnly1stAudit,
                   bool bOnly2ndAudit);
    void OnExport(QString sFormatName, kUsageType pUsageType, QString sParams, bool bZip,
                  bool bOpenFile, kExpFileType expFileType, bool bOnly1stAudit, bool bOnly2ndAudit);

public slots:
    void OnPrtDevice() {}
    void OnLoadDevs() {}

private:
    QString m_sParams;
};
