#pragma once

#include "core/zlctypes.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QFrame;
class ZlcFormats;

// The modal dialog in which the user picks what a view exports: a stored
// export format of the view's usage or an export plug-in, the file type, the
// audit the data comes from and the picture ZIP. It exports nothing: the view
// reads the accessors after an accepted exec() and hands them to the main
// window's export run, which also stores the choices for the next time.
class ZlcExportDlg : public QDialog
{
    Q_OBJECT
public:
    // bFill: list the stored formats of the usage at once; callers that
    // offer plug-ins leave it off and call setPluginFormats instead.
    ZlcExportDlg(QWidget *parent, kUsageType usageType, bool bFill);
    ~ZlcExportDlg() override;

    // The titles of the export plug-ins, listed with the stored formats.
    void setPluginFormats(const QStringList &lFormats);
    QStringList pluginFormats() const { return m_lPluginFormats; }

    QString formatName() const { return m_sFormatName; }
    kExpFileType expFileType() const { return m_expFileType; }
    bool isZip() const { return m_bZip; }
    bool isOpenFile() const { return m_bOpenFile; }
    bool isOnly1stAudit() const { return m_bOnly1stAudit; }
    bool isOnly2ndAudit() const { return m_bOnly2ndAudit; }

public slots:
    void OnFormatIndexChanged(QString sFormat);
    void OnFileTypeChanged();
    // Whether the format reads data of one audit; a stored-procedure
    // format also picks the audit its call asks for.
    bool formatPermitsAuditParam(QString sFormat);
    void OnResize();
    void OnExport();
    void OnCancel();

private:
    struct Form;
    void buildForm();
    QFrame *buildAuditFrame();
    QFrame *buildFileTypeFrame();
    QFrame *buildButtonFrame();
    void connectSignals();
    void restoreFileType();
    void appendFormats(const QStringList &lNames);
    bool isPluginFormat(const QString &sFormat) const;
    bool hasZipRow() const;
    int heightForFormat(const QString &sFormat) const;
    void offerZip(const QString &sFormat);
    void updateAuditChoice(const QString &sFormat);
    void clearAuditChoice();
    kExpFileType chosenFileType() const;

    std::unique_ptr<Form> m_pForm;

    ZlcFormats *m_pFormats = nullptr;
    kUsageType m_usage;
    bool m_bLoadFormats;
    QStringList m_lPluginFormats;
    QString m_sFormatName;
    bool m_bZip = false;
    bool m_bOpenFile = false;
    kExpFileType m_expFileType = kExpFileType::ExcelWorkbook;
    bool m_bOnly1stAudit = false;
    bool m_bOnly2ndAudit = false;
};
