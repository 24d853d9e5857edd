#pragma once

// Placeholder of the export dialog until its issue builds it: the class, its
// constructor, the plug-in formats it is offered and the choices a caller
// reads after acceptance (all empty or off here); it exports nothing.

#include "app/zlctypes.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class ZlcExportDlg : public QDialog
{
    Q_OBJECT
public:
    ZlcExportDlg(QWidget *parent, kUsageType usageType, bool bFill) : QDialog(parent)
    {
        Q_UNUSED(usageType)
        Q_UNUSED(bFill)
        setWindowTitle(QStringLiteral("Export"));
    }

    void setPluginFormats(const QStringList &lFormats) { m_lPluginFormats = lFormats; }
    QStringList pluginFormats() const { return m_lPluginFormats; }

    QString formatName() const { return QString(); }
    bool zipFile() const { return false; }
    bool openAfterExport() const { return false; }
    kExpFileType fileType() const { return kExpFileType::ExcelWorkbook; }
    bool only1stAudit() const { return false; }
    bool only2ndAudit() const { return false; }

private:
    QStringList m_lPluginFormats;
};
