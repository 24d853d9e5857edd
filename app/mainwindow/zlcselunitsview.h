#pragma once

// Placeholder of the "Selected units" tab until the selection views arrive:
// the class, its constructor, title and the signals and slots the main
// window wires. It keeps no list and does nothing.

#include "app/zlctypes.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class ZlcSelUnitsView : public QWidget
{
    Q_OBJECT
public:
    explicit ZlcSelUnitsView(QWidget *parent) : QWidget(parent)
    {
        setWindowTitle(QStringLiteral("Selected units"));
    }

    void appendUnits(const QStringList &lUnits) { Q_UNUSED(lUnits) }

signals:
    void OnChangeTabTitle(QString sOldTitle, QString sNewTitle);
    void OnPrint(QString sFormatName, kUsageType pUsageType, QString sParams, QString sPrinterName,
                 bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnPrintPdf(QString sFormatName, kUsageType pUsageType, QString sParams,
                    QString sDestinationFile, bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnPreview(QString sFormatName, kUsageType pUsageType, QString sParams, bool bOnly1stAudit,
                   bool bOnly2ndAudit);
    void OnExport(QString sFormatName, kUsageType pUsageType, QString sParams, bool bZip,
                  bool bOpenFile, kExpFileType expFileType, bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnRefreshLots();

public slots:
    void OnPrtUnit() {}
    void OnPrtLabels() {}
};
