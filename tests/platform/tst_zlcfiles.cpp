/*
 * Checks folder removal and file digests on real files in temporary folders. Removal must take
 * hidden entries along, count a missing folder as done, report a file it cannot delete, and remove
 * a symbolic link without touching its target. The digest is compared with a known value.
 */
#include "platform/zlcfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {
// Makes sFile impossible to delete: a read-only folder for a normal user,
// the immutable flag for root (who ignores permissions).
bool lockFile(const QString &sFile, bool bLock)
{
    if (geteuid() == 0)
        return QProcess::execute(QStringLiteral("chattr"),
                                 {bLock ? QStringLiteral("+i") : QStringLiteral("-i"), sFile}) == 0;
    // Deleting a file takes write permission on its folder, not on the file, so the folder is what
    // gets locked. Unlocking adds the owner's write permission again.
    const QString folder = QFileInfo(sFile).absolutePath();
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    return QFile::setPermissions(folder, bLock ? readOnly : readOnly | QFileDevice::WriteOwner);
}
} // namespace

class tst_ZlcFiles : public QObject
{
    Q_OBJECT
private slots:
    void removeFolder()
    {
        QTemporaryDir tmp;
        QVERIFY(ZlcFiles::removeFolder(tmp.filePath(QStringLiteral("missing"))));

        const QString top = tmp.filePath(QStringLiteral("top"));
        QVERIFY(QDir().mkpath(top + QStringLiteral("/sub/.hidden")));
        // The temporary QFile creates an empty file and closes it at the end of the statement.
        QFile(top + QStringLiteral("/sub/a.txt")).open(QIODevice::WriteOnly);
        QFile(top + QStringLiteral("/.b")).open(QIODevice::WriteOnly);
        QVERIFY(ZlcFiles::removeFolder(top));
        QVERIFY(!QDir(top).exists());

        const QString locked = tmp.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(locked + QStringLiteral("/inner")));
        const QString file = locked + QStringLiteral("/inner/keep.txt");
        QFile(file).open(QIODevice::WriteOnly);
        if (!lockFile(file, true))
            QSKIP("cannot make a file undeletable here");
        // The result is kept and checked after unlocking, because a failing QVERIFY leaves the
        // function at once and the temporary folder could then not be cleaned up.
        const bool removed = ZlcFiles::removeFolder(locked);
        lockFile(file, false);
        QVERIFY(!removed);
        QVERIFY(QDir(locked).exists());
        QVERIFY(QFile::exists(file));
    }

    void removeFolderLeavesLinkedFoldersAlone()
    {
        QTemporaryDir tmp;
        const QString outside = tmp.filePath(QStringLiteral("outside"));
        QDir().mkpath(outside);
        QFile(outside + QStringLiteral("/precious.txt")).open(QIODevice::WriteOnly);
        const QString top = tmp.filePath(QStringLiteral("top"));
        QDir().mkpath(top);
        // On Unix this makes a symbolic link. A removal that followed it would delete precious.txt
        // outside the folder.
        QVERIFY(QFile::link(outside, top + QStringLiteral("/link")));
        QVERIFY(ZlcFiles::removeFolder(top));
        QVERIFY(!QDir(top).exists());
        QVERIFY(QFile::exists(outside + QStringLiteral("/precious.txt")));
    }

    void fileDigestHex()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("f.bin"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("abc");
        // Closing writes the buffered bytes out; before that the digest could be taken of an empty
        // file.
        f.close();
        // The SHA-256 of "abc" as 64 lower-case hex digits.
        QCOMPARE(ZlcFiles::fileDigestHex(path),
                 QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
        // An unreadable file gives an empty result, distinct from the digest of an empty file,
        // which has 64 digits too.
        QVERIFY(ZlcFiles::fileDigestHex(tmp.filePath(QStringLiteral("none"))).isEmpty());
    }
};

QTEST_MAIN(tst_ZlcFiles)
#include "tst_zlcfiles.moc"
