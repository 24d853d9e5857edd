#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "core/zlctypes.h"

class QWidget;
class ZlxErrorCodes;

// The state of one export run and its destination: where the file goes,
// the temporary folder of a ZIP run, the audit and the defect-code
// registry that the writers, pictures and computed columns share while the
// run lasts. reset() starts every run afresh.
class ZlcExportRun : public QObject
{
    Q_OBJECT
public:
    explicit ZlcExportRun(QWidget *pDialogParent = nullptr);
    ~ZlcExportRun() override;

    void reset(bool bOpenFile, bool bOnly2ndAudit);

    // Sets the base name, asks for the file (or the ZIP file) and prepares
    // the temporary folder of a ZIP run. False when the user cancelled or
    // the folder cannot be prepared (said with a message).
    bool chooseExportDestination(const QString &sFormatName, kUsageType nUsage, const QString &sParams,
                                 bool bZip, kExpFileType nFileType);
    // True when the folder existed and is gone.
    bool removeExportFolder();
    // The registry of this run, created on first use.
    ZlxErrorCodes *errorCodesRegistry();
    void releaseErrorCodes();

    QWidget *dialogParent() const { return m_pDialogParent; }

    // Run state, read and filled by the writers and their helpers.
    QString exportFile;
    QString zipFile;
    QString zipFolder;
    QString exportFolder;
    QString exportBaseName;
    bool openAfterExport = false;
    bool secondAuditOnly = false;
    int maxErasureIndex = 0;
    QList<uint> exportedPackages;
    ZlxErrorCodes *errorCodes = nullptr;

private:
    QString baseNameFor(const QString &sFormatName, kUsageType nUsage, const QString &sParams) const;
    QString proposedPath() const;
    bool chooseZipDestination(const QString &sProposal, kExpFileType nFileType);
    bool chooseFileDestination(const QString &sProposal, kExpFileType nFileType);
    bool prepareExportFolder();

    QWidget *m_pDialogParent;
};
