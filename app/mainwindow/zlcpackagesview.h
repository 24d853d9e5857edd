#pragma once

// Placeholder of the "Packages" tab until the packages work arrives: the
// class, its constructor, title and the signals and slots the main window
// wires. It lists nothing; the parameter text it was opened with is what it
// hands back for the tab restore.

#include "app/zlctypes.h"

#include <QString>
#include <QWidget>

class ZlcPackagesView : public QWidget
{
    Q_OBJECT
public:
    ZlcPackagesView(QWidget *parent, const QString &sParams) : QWidget(parent), m_sParams(sParams)
    {
        setWindowTitle(QStringLiteral("Packages"));
    }

    QString tabParams() const { return m_sParams; }

signals:
    void OnPrint(QString sFormatName, kUsageType pUsageType, QString sParams, QString sPrinterName,
                 bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnPrintPdf(QString sFormatName, kUsageType pUsageType, QString sParams,
                    QString sDestinationFile, bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnPreview(QString sFormatName, kUsageType pUsageType, QString sParams, bool bOnly1stAudit,
                   bool bOnly2ndAudit);
    void OnExport(QString sFormatName, kUsageType pUsageType, QString sParams, bool bZip,
                  bool bOpenFile, kExpFileType expFileType, bool bOnly1stAudit, bool bOnly2ndAudit);

public slots:
    void OnPrtPackage() {}
    void OnRefreshPackages() {}

private:
    QString m_sParams;
};
