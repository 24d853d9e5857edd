#pragma once

#include <QObject>
#include <QString>

// One update package as the update database describes it: the archive to
// fetch, its published SHA-256 digest, and the download server with its
// login. The update check fills it; the download dialog reads it.
class ZlcUpdateItem : public QObject
{
    Q_OBJECT
public:
    explicit ZlcUpdateItem(QObject *parent = nullptr);

    QString host() const { return m_sHost; }
    void setHost(const QString &sHost) { m_sHost = sHost; }
    int port() const { return m_nPort; }
    void setPort(int nPort) { m_nPort = nPort; }
    QString user() const { return m_sUser; }
    void setUser(const QString &sUser) { m_sUser = sUser; }
    QString password() const { return m_sPassword; }
    void setPassword(const QString &sPassword) { m_sPassword = sPassword; }
    // The first path element on the download server ("COMMON").
    QString serverFolder() const { return m_sServerFolder; }
    void setServerFolder(const QString &sFolder) { m_sServerFolder = sFolder; }
    // The archive's plain file name on the server.
    QString file() const { return m_sFile; }
    void setFile(const QString &sFile) { m_sFile = sFile; }
    // Lower-case hexadecimal SHA-256 of the archive.
    QString checksum() const { return m_sChecksum; }
    void setChecksum(const QString &sChecksum) { m_sChecksum = sChecksum; }

private:
    QString m_sHost;
    int m_nPort = 0;
    QString m_sUser;
    QString m_sPassword;
    QString m_sServerFolder;
    QString m_sFile;
    QString m_sChecksum;
};
