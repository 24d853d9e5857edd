#pragma once

// What the download and update tests share: the private FTP server of the
// run (its state file from the CTest fixture), update packages made as zip
// archives in the test, and the updater stand-in, a shell script that
// writes a marker file when it runs.

#include "zip/ziparchive.h"

#include "support/testenv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPair>
#include <QProcessEnvironment>
#include <QString>
#include <QTextStream>

namespace UpdateFixture {

struct FtpServer {
    int port = 0;
    QString root;
    QString user;
    QString password;
    bool valid() const { return port > 0 && QDir(root).exists(); }
    // Where a package the update check offers is fetched from.
    QString commonPath(const QString &sFile) const { return QDir(root).filePath(QStringLiteral("COMMON/") + sFile); }
};

inline FtpServer ftpServer()
{
    FtpServer server;
    QFile state(QProcessEnvironment::systemEnvironment().value(QStringLiteral("STALWEN_TEST_FTP_STATE")));
    if (!state.open(QIODevice::ReadOnly))
        return server;
    QTextStream in(&state);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1);
        if (key == QLatin1String("port"))
            server.port = value.toInt();
        else if (key == QLatin1String("root"))
            server.root = value;
        else if (key == QLatin1String("user"))
            server.user = value;
        else if (key == QLatin1String("password"))
            server.password = value;
    }
    return server;
}

#define FTP_REQUIRE(server)                                                        \
    do {                                                                           \
        if (!(server).valid())                                                     \
            QSKIP("no test FTP server (run the test through ctest)");              \
    } while (false)

using Entries = QList<QPair<QString, QByteArray>>;

// A zip archive of the entries in order; names ending in "/" are folders.
inline bool writeArchive(const QString &sPath, const Entries &entries)
{
    ZipArchive zip;
    if (!zip.open(sPath, ZipArchive::New))
        return false;
    for (const auto &entry : entries) {
        const bool added = entry.first.endsWith(QLatin1Char('/')) ? zip.addFolder(entry.first)
                                                                  : zip.addData(entry.first, entry.second);
        if (!added)
            return false;
    }
    return zip.close();
}

inline QByteArray fileBytes(const QString &sPath)
{
    QFile file(sPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString &sPath, const QByteArray &data)
{
    QFile file(sPath);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

inline QString sha256Hex(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// The updater stand-in: records that it ran, and as which file.
inline QByteArray updaterScript(const QString &sMarker)
{
    return QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$0\" > '%1.part'\nmv '%1.part' '%1'\n").arg(sMarker).toUtf8();
}

// The package the update database names: "<folder>.zip" unpacks into
// <folder>, the archive's name without its last five characters.
inline Entries goodPackage(const QString &sFolder, const QString &sMarker)
{
    return {{sFolder + QLatin1Char('/'), QByteArray()},
            {sFolder + QStringLiteral("/zlbupdater"), updaterScript(sMarker)},
            {sFolder + QStringLiteral("/lib/"), QByteArray()},
            {sFolder + QStringLiteral("/lib/readme.txt"), QByteArrayLiteral("new version\n")}};
}

} // namespace UpdateFixture
