#pragma once

#include "core/zlctypes.h"

#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

class Pagrex;
class PagrexPreviewOutput;
class QByteArray;
class QWidget;
class ZlcGlobal;
class ZlcPluginPart;

// What the views ask to print and to export: a stored report template
// found by name and run with the fixed parameters to the preview window, a
// printer or a PDF file, with the audit the report views read chosen around
// each run; an export handed to an export plug-in of the format's name or
// written by the built-in writers from the stored format; and "Run export"
// of the options menu. Boxes and dialogs open over pWindow, which owns it.
class ZlcReportRuns : public QObject
{
    Q_OBJECT
public:
    ZlcReportRuns(ZlcGlobal *pGlobal, ZlcPluginPart *pPlugins, QWidget *pWindow);

public slots:
    void OnPrint(QString sFormatName, kUsageType pUsageType, QString sParams, QString sPrinterName,
                 bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnPrintPdf(QString sFormatName, kUsageType pUsageType, QString sParams,
                    QString sDestinationFile, bool bOnly1stAudit, bool bOnly2ndAudit);
    void OnPreview(QString sFormatName, kUsageType pUsageType, QString sParams, bool bOnly1stAudit,
                   bool bOnly2ndAudit);
    void OnReportEnds();
    void OnExport(QString sFormatName, kUsageType pUsageType, QString sParams, bool bZip,
                  bool bOpenFile, kExpFileType expFileType, bool bOnly1stAudit, bool bOnly2ndAudit);
    // "Run export": the export dialog of the options menu, with the general
    // export plug-ins among its formats.
    void OnRunExport();

private:
    enum class ReportDestination { Preview, Printer, Pdf };
    struct ReportRequest {
        QString sFormatName;
        kUsageType pUsageType;
        QString sParams;
        ReportDestination destination;
        QString sTarget; // the printer name or the PDF file
        bool bOnly1stAudit;
    };
    void runReportTemplate(const ReportRequest &request);
    void showReportError(ReportDestination destination, const QString &sMessage);
    void showReportPreview(Pagrex &report, std::unique_ptr<PagrexPreviewOutput> pOutput, bool bOnly1stAudit);
    // The definition and transform of the template a run of that name uses;
    // empty and 0 when there is none.
    QString loadReportTemplate(const QString &sFormatName, quint32 &nTransform) const;
    static QString readReportTemplate(const QByteArray &baData, const QByteArray &baParams, quint32 &nTransform);
    // The usage's own parameter and those every run gets, from this session.
    void addRunParameters(QVector<QPair<QString, QVariant>> &parameters, kUsageType pUsageType,
                          const QString &sParams, quint32 nTransform) const;
    void selectReportAudit(bool bFirstAudit);

    ZlcGlobal *m_pGlobal = nullptr;
    ZlcPluginPart *m_pPlugins = nullptr;
    QWidget *m_pWindow = nullptr;
};
