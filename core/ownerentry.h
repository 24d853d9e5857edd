#pragma once

#include <QString>

// One lot owner as loaded by ZlcOwners, which creates and owns it. The six
// texts and the upload number are the upload settings of its kind; password
// holds the password as typed and is never shown or logged.
class OwnerEntry
{
public:
    int id() const { return m_nId; }
    QString name() const { return m_sName; }
    int common() const { return m_nCommon; } // 1 common defect codes, 0 own table
    int itad() const { return m_nItad; }     // upload kind: 0 none, 1 leasing server, 2 plug-in
    QString host() const { return m_sHost; }
    QString port() const { return m_sPort; }
    QString user() const { return m_sUser; } // kind 1: the entity number
    QString password() const { return m_sPassword; }
    QString database() const { return m_sDatabase; } // kind 1: the leasing-server site
    QString pluginName() const { return m_sPluginName; }
    quint32 uploadId() const { return m_nUploadId; }

private:
    friend class ZlcOwners;
    OwnerEntry() = default;

    int m_nId = 0;
    QString m_sName;
    int m_nCommon = 1;
    int m_nItad = 0;
    QString m_sHost;
    QString m_sPort;
    QString m_sUser;
    QString m_sPassword;
    QString m_sDatabase;
    QString m_sPluginName;
    quint32 m_nUploadId = 0;
};
