#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class ZlbDownloader;
class ZlcUpdateItem;

// The modal "Software download" dialog: fetches the package over FTP (at
// most three times while its digest does not match), unpacks it and records
// the unpacked folder for the hand-over to the updater. Every end enables
// "Ok" and accepts the dialog a second later; the caller then reads
// success() and errorText() ("Unable to open file", "Network", "Download",
// "Uncompress").
//
// Each update gets a private folder (mode 0700) under the system temporary
// path: the archive is stored and unpacked there, never in the shared
// temporary folder itself.
class ZlcUpdateDlg : public QDialog
{
    Q_OBJECT
public:
    ZlcUpdateDlg(ZlcUpdateItem *pItem, QWidget *parent = nullptr);
    ~ZlcUpdateDlg() override;

    bool success() const { return m_bSuccess; }
    QString errorText() const { return m_sError; }
    // The update's private folder; empty when it could not be made.
    QString workFolder() const { return m_sWorkFolder; }

    // An update package holds the program and its libraries: some hundreds
    // of files and a few hundred MiB.
    static constexpr int kMaxArchiveEntries = 10000;
    static constexpr qint64 kMaxExtractedBytes = qint64(1024) * 1024 * 1024;

    // Unpacks the archive below sDestination (see ZlcStagedUnpacking). A name
    // that leads outside it (absolute, a drive letter, a ".." element) fails
    // the whole unpacking, and so does an archive of more entries than
    // kMaxArchiveEntries or one that declares or unpacks to more than
    // kMaxExtractedBytes; files are written 0644, and missing parent folders
    // of a file are made inside the destination. Nothing reaches the
    // destination before the whole archive is unpacked beside it, so a
    // failed unpacking leaves it as it was, files of the same names included.
    static bool extractArchive(const QString &sDestination, const QString &sArchivePath);

signals:
    // Every status text as it is shown, the short-lived ones included.
    void statusShown(QString sStatus);

public slots:
    void OnAccept();
    void OnDownloadError(QString sError);
    void OnDownloadStatus(QString sCurrentDlFn, int nProgress, QString sStatus);
    void OnDownloadDone(QString sFileName);
    void OnStartDownload();

private:
    void buildForm();
    void showStatus(const QString &sStatus);
    void createWorkFolder();
    void finishDownload(const QString &sFileName);
    void endWith(bool bSuccess, const QString &sError);

    QFrame *frm_Main = nullptr;
    QLabel *lbl_Status = nullptr;
    QProgressBar *prg_Progress = nullptr;
    QPushButton *btn_Accept = nullptr;

    ZlcUpdateItem *m_pItem;
    ZlbDownloader *m_pDownloader = nullptr;
    bool m_bSuccess = true;
    QString m_sError;
    int m_nAttempts = 0;
    QString m_sWorkFolder;
};
