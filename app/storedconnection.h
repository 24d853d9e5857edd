#pragma once

// The connection records of the outside databases the main window reaches
// (the ITAD administration, the update database): a setting holding the
// hexadecimal text of a hidden blob of a record enciphered under the
// server's key, with host, port, database, user and password in that order.

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

class ZlcGlobal;

struct StoredConnection {
    QString host;
    quint32 port = 0;
    QString database;
    QString user;
    QString password;
};

// The record inside a stored hidden blob (hexadecimal text), deciphered
// under the server's key; empty when either step fails.
QByteArray decipherHiddenBlob(const QByteArray &baHexBlob, int nBlobCount, const QByteArray &baKey);

// False when the setting is missing, or its record does not decipher or is
// too short for the five fields.
bool readStoredConnection(const QString &sKey, const QString &sDefault, const ZlcGlobal *pGlobal,
                          StoredConnection &record);

// Adds the "QMYSQL" connection sName for the record and opens it; the caller
// tests isOpen() and removes the connection when done.
QSqlDatabase openStoredConnection(const StoredConnection &record, const QString &sName);
