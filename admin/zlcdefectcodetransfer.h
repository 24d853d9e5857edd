#pragma once

#include <QCoreApplication>
#include <QString>

class QProgressDialog;
class QWidget;
class XlsxReader;

// The tables tab's defect-code transfers: the workbook export and import of
// one defect-code table, and the synchronisation of an owner's codes from
// the leasing server. Its boxes and progress dialogs belong to the tab it
// is made for.
class ZlcDefectCodeTransfer
{
    Q_DECLARE_TR_FUNCTIONS(ZlcDefectCodeTransfer)
public:
    explicit ZlcDefectCodeTransfer(QWidget *pView);

    // Writes sTable's codes to a workbook the user names.
    void exportCodes(const QString &sTable);
    // Replaces sTable's codes with a workbook's, after a question; true once
    // the replacement is committed.
    bool importCodes(const QString &sTable);
    // The owner's codes from the leasing server when its version is newer,
    // and the version noted on the owner; true once both are done.
    bool syncOwner(const QString &sOwner);
    // The synchronisation proper: replaces the owner's codes with the
    // leasing server's, from the given database. True once the replacement
    // is committed; the server's version is then in nNewVersion.
    bool syncFromOrvane(QWidget *pParent, const QString &sOwner, const QString &sDatabase, quint32 nStoredVersion,
                        quint32 &nNewVersion);

private:
    static bool hasErrorCodeHeader(const XlsxReader &reader);

    QWidget *m_pView;
    QProgressDialog *m_pProgress = nullptr;
};
