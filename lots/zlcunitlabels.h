#pragma once

// Labels printed straight to the label printer, one report run per unit;
// the units pane and the "Selected units" tab print their labels this way.

#include <QString>
#include <QStringList>

class QWidget;

// Runs the label definition for one unit on the printer (empty name: the
// default printer). True when the run FAILED; sError then holds the
// engine's message.
bool printUnitLabel(QWidget *pParent, const QString &sPrinterName, const QString &sXml, const QString &sUnitId,
                    quint32 nTransform, quint32 nAudit, QString &sError);
// The definition text and the defect-description transform of the report
// template of that name; both stay as they are when there is none.
void loadReportFormat(const QString &sFormatName, QString &sXml, quint32 &nTransform);
// With double auditing, chooses on the shared connection which audit's
// devices the report views join: 1 first, 2 second, anything else the
// unit's latest. Without double auditing nothing is set.
void setAuditSelection(quint32 nUnitID, quint32 nAudit);

// A pane's label run with the label format and printer of the local
// options: refused with a message (titled "Stalwen Manager") when no format
// is chosen, its template is gone, nothing is selected or the printer is
// not there (no printing system, not installed, no default); otherwise one run
// per unit of lUnits, in order, until the first failing run, whose text is
// then shown once.
void printUnitLabels(QWidget *pParent, const QStringList &lSelected, const QStringList &lUnits);
