/*
 * Prints unit labels by running a stored report template once per unit. printUnitLabels reads the
 * local options, loads the template once and checks the selection and the printer before anything
 * is printed. It then passes the same definition and transform to printUnitLabel for each unit,
 * which selects the audit and runs a fresh report. The error text travels back through sError and
 * is shown after the loop.
 */
#include "lots/zlcunitlabels.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QSqlError>

#include "core/zlcglobal.h"
#include "lots/sessionruncontext.h"
#include "report/engine/pagrex.h"
#include "report/program/zlbreportrunner.h"
#include "platform/zlcsettings.h"

namespace {

void inform(QWidget *pParent, const QString &sText)
{
    QMessageBox::information(pParent, QStringLiteral("Stalwen Manager"), sText, QMessageBox::Ok);
}

// These are free functions without a tr() of their own, so the translation context is named here.
QString labelText(const char *pText)
{
    return QCoreApplication::translate("ZlcUnitLabels", pText);
}

// A run on a printer that is not there ends without a word, so what is
// missing is said before the first run.
QString missingLabelPrinter(const QString &sPrinter)
{
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    if (installed.isEmpty())
        return labelText("No printer is available: the printing system (CUPS) is not running or has no printers");
    // An empty name means the default printer, so it is enough that one is set. An empty result
    // means that nothing is missing.
    if (sPrinter.isEmpty())
        return QPrinterInfo::defaultPrinterName().isEmpty()
                   ? labelText("No label printer selected and no default printer set")
                   : QString();
    if (!installed.contains(sPrinter))
        return labelText("The label printer \"%1\" is not installed").arg(sPrinter);
    return QString();
}

} // namespace

void printUnitLabels(QWidget *pParent, const QStringList &lSelected, const QStringList &lUnits)
{
    const QString sFormat = ZlcSettings::value(QStringLiteral("LabelFormat/Name"), QString()).toString();
    const QString sPrinter = ZlcSettings::value(QStringLiteral("LabelPrinter/Name"), QString()).toString();
    if (sFormat.isEmpty()) {
        inform(pParent, labelText("No default label format selected"));
        return;
    }
    // Has to start empty: loadReportFormat leaves it alone when the template cannot be loaded, and
    // the check below recognises that by the empty text.
    QString sXml;
    quint32 nTransform = 0;
    loadReportFormat(sFormat, sXml, nTransform);
    if (sXml.isEmpty()) {
        inform(pParent, labelText("The report datasource is missing"));
        return;
    }
    // lSelected serves only for this check; the labels printed are those of lUnits.
    if (lSelected.isEmpty()) {
        inform(pParent, labelText("No selected units\nPlease select a units)"));
        return;
    }
    const QString sMissing = missingLabelPrinter(sPrinter);
    if (!sMissing.isEmpty()) {
        inform(pParent, sMissing);
        return;
    }
    const quint32 nAudit = ZlcSettings::value(QStringLiteral("LabelPrinter/Audit"), 1).toUInt();
    QString sError;
    // printUnitLabel returns true on failure, so the break leaves the remaining units unprinted
    // and keeps the failing run's text in sError.
    for (const QString &sUnit : lUnits) {
        if (printUnitLabel(pParent, sPrinter, sXml, sUnit, nTransform, nAudit, sError))
            break;
    }
    if (!sError.isEmpty())
        inform(pParent, sError);
}

bool printUnitLabel(QWidget *pParent, const QString &sPrinterName, const QString &sXml, const QString &sUnitId,
                    quint32 nTransform, quint32 nAudit, QString &sError)
{
    Q_UNUSED(pParent)
    // Set right before the run: a silent reconnect of the shared connection
    // drops session variables.
    setAuditSelection(sUnitId.toUInt(), nAudit);
    // Cleared for each run, so a text left by an earlier call is not taken for this one's.
    sError.clear();

    // Runner and report are created anew for each unit, so no error or parameter carries over from
    // the previous label. The definition is set before prepare, which receives the unit and the
    // transform as parameters.
    ZlbReportRunner runner(sessionRunContext(ZlcGlobal::instance()));
    runner.setDefinition(sXml);
    Pagrex report;
    runner.prepare(report, {{QStringLiteral("UnitID"), sUnitId}, {QStringLiteral("TransformID"), nTransform}});
    runner.runToPrinter(report, sPrinterName);

    const bool bFailed = report.hasError();
    if (bFailed)
        sError = report.lastErrorMessage();
    return bFailed;
}

void loadReportFormat(const QString &sFormatName, QString &sXml, quint32 &nTransform)
{
    ZlbReportRunner runner(sessionRunContext(ZlcGlobal::instance()));
    // Returning here leaves both outputs as the caller set them.
    if (!runner.loadTemplate(sFormatName))
        return;
    sXml = runner.definition();
    nTransform = runner.transform();
}

void setAuditSelection(quint32 nUnitID, quint32 nAudit)
{
    QSqlError error;
    // selectAudit takes the audit first and the unit second, the reverse of this function's own
    // parameters. Both are quint32, so the compiler would not notice a swap.
    if (!ZlbReportRunner(sessionRunContext(ZlcGlobal::instance())).selectAudit(nAudit, nUnitID, &error))
        QMessageBox::information(nullptr, QStringLiteral("Stalwen Manager"), error.databaseText());
}
