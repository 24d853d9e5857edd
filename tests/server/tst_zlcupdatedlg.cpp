// The "Software download" dialog against the run's private FTP server: the
// steps it shows, the retries on a wrong digest, what it leaves in the
// settings and on disk, and the unpacking of hostile archives.

#include "server/zlcupdatedlg.h"

#include "core/zlcglobal.h"
#include "server/zlcupdateitem.h"
#include "updatefixture.h"
#include "platform/zlcsettings.h"

#include <QDirIterator>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace UpdateFixture;

namespace {

// Shared by the expected steps and by the handler in download() that swaps the archive, so the
// swap is triggered by exactly the text the rows expect.
const char kFailedFirst[] = "Failed: Attemp 1 to download updater";

// Every file, folder and link below sFolder, hidden ones included, with its
// bytes or where it leads.
QMap<QString, QByteArray> tree(const QString &sFolder)
{
    QMap<QString, QByteArray> out;
    // System makes dangling links show up as well. Links to folders are listed but not entered,
    // because FollowSymlinks is not set, so a snapshot never wanders outside sFolder.
    QDirIterator it(sFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // Relative names let a snapshot be compared with the entry names of an archive.
        const QString name = QDir(sFolder).relativeFilePath(path);
        // Asked first because isDir() and reading follow a link: a link to a folder would
        // otherwise pass for a real folder, and one to a file for a copy of its bytes.
        if (info.isSymLink())
            out.insert(name, "link to " + info.symLinkTarget().toUtf8());
        else if (info.isDir())
            out.insert(name, "folder");
        else
            out.insert(name, fileBytes(path));
    }
    return out;
}

} // namespace

// Table-driven: download() drives the whole dialog through its event loop, while the other tests
// call the static extractArchive() on temporary folders and need no server.
class tst_ZlcUpdateDlg : public QObject
{
    Q_OBJECT
private:
    FtpServer m_ftp;
    ZlcGlobal *m_pGlobal = nullptr;
    // Work folders of the dialogs of the current row. They are noted here rather than removed in
    // the test body, because a failed check returns from the body early.
    QStringList m_lWorkFolders;

    // Describes one file on the test server, with port and login taken from m_ftp, so
    // initTestCase() must have run. The item belongs to pParent, which has to outlive the dialog
    // using it.
    ZlcUpdateItem *item(const QString &sFile, const QString &sChecksum, QObject *pParent) const
    {
        auto *pItem = new ZlcUpdateItem(pParent);
        pItem->setHost(QStringLiteral("127.0.0.1"));
        pItem->setPort(m_ftp.port);
        pItem->setUser(m_ftp.user);
        pItem->setPassword(m_ftp.password);
        pItem->setServerFolder(QStringLiteral("COMMON"));
        pItem->setFile(sFile);
        pItem->setChecksum(sChecksum);
        return pItem;
    }

private slots:
    void initTestCase()
    {
        m_ftp = ftpServer();
        m_pGlobal = new ZlcGlobal(this);
    }

    // Qt Test calls this after each row, also after a failed one. Without it, settings stored by a
    // successful row would break the checks of a later failing row that no Update value exists.
    void cleanup()
    {
        ZlcSettings::remove(QStringLiteral("Update"));
        for (const QString &folder : qAsConst(m_lWorkFolders))
            QDir(folder).removeRecursively();
        m_lWorkFolders.clear();
    }

    void download_data()
    {
        QTest::addColumn<QString>("package");   // what the server holds: good, evil, garbage, none
        QTest::addColumn<QString>("checksum");  // of: good, evil, good-upper
        // When true, the good archive replaces the garbage on the server as soon as the first
        // failure is reported.
        QTest::addColumn<bool>("goodOnRetry");
        QTest::addColumn<bool>("clickOk");
        // Empty means the row has to succeed; otherwise it is the exact errorText() expected.
        QTest::addColumn<QString>("error");
        // The status texts in order, without the first one, which is always empty, and without the
        // transfer progress.
        QTest::addColumn<QStringList>("steps");
        const QStringList unpacked = {"Verifying...", "Uncompressing....", "Uncompressed"};
        QTest::newRow("good archive") << "good" << "good" << false << false << "" << unpacked;
        QTest::newRow("good archive, Ok pressed at once") << "good" << "good" << false << true << "" << unpacked;
        // mid(1) drops the leading "Verifying..." of the successful run, since the retry part
        // already ends with it. The row thus expects: verify, failed, empty, verify,
        // uncompressing, uncompressed.
        QTest::newRow("right on the second try")
            << "garbage" << "good" << true << false << ""
            << (QStringList{"Verifying...", kFailedFirst, "", "Verifying..."} + unpacked.mid(1));
        // The empty text marks the start of another attempt, so it follows the first and second
        // failure but not the third, which is the last.
        QTest::newRow("wrong three times")
            << "garbage" << "good" << false << false << "Download"
            << QStringList{"Verifying...", kFailedFirst, "", "Verifying...", "Failed: Attemp 2 to download updater",
                           "", "Verifying...", "Failed: Attemp 3 to download updater"};
        // The server holds the right bytes here; only the case of the hex digits differs, and that
        // counts as a mismatch on all three attempts.
        QTest::newRow("upper-case checksum")
            << "good" << "good-upper" << false << false << "Download"
            << QStringList{"Verifying...", kFailedFirst, "", "Verifying...", "Failed: Attemp 2 to download updater",
                           "", "Verifying...", "Failed: Attemp 3 to download updater"};
        // A failed transfer is not retried, unlike a digest mismatch: a single step is expected.
        QTest::newRow("missing remote file") << "none" << "good" << false << false << "Network"
                                             << QStringList{"Network"};
        // The digest is that of the evil archive itself, so it passes verification and the refusal
        // has to come from the unpacking.
        QTest::newRow("archive leading outside")
            << "evil" << "evil" << false << false << "Uncompress"
            << QStringList{"Verifying...", "Uncompressing....", "Error uncompressing updater"};
    }

    void download()
    {
        FTP_REQUIRE(m_ftp);
        QFETCH(QString, package);
        QFETCH(QString, checksum);
        QFETCH(bool, goodOnRetry);
        QFETCH(bool, clickOk);
        QFETCH(QString, error);
        QFETCH(QStringList, steps);

        // Nine characters: the unpacked folder is named after the first four.
        const QString file = QStringLiteral("upd12.zip");
        const QString folder = QStringLiteral("upd1");
        const QString marker = QDir::temp().filePath(QStringLiteral("never-run"));
        const QString archivePath = m_ftp.commonPath(file);
        // The good archive is written in every row, because its bytes are needed for the digest
        // and for the later swap. Only afterwards is the server's copy replaced or removed.
        QVERIFY(writeArchive(archivePath, goodPackage(folder, marker)));
        const QByteArray good = fileBytes(archivePath);
        const QString evilPath = TestEnv::outputPath(QStringLiteral("evil.zip"));
        // The entry leading outside comes last, after a regular folder and file, so there is
        // something already unpacked to take back.
        QVERIFY(writeArchive(evilPath, {{folder + QStringLiteral("/"), QByteArray()},
                                         {folder + QStringLiteral("/zlbupdater"), "x"},
                                         {QStringLiteral("../evil-outside"), "y"}}));
        const QByteArray evil = fileBytes(evilPath);
        if (package == QLatin1String("garbage"))
            QVERIFY(writeBytes(archivePath, QByteArray(40000, 'g')));
        else if (package == QLatin1String("evil"))
            QVERIFY(writeBytes(archivePath, evil));
        else if (package == QLatin1String("none"))
            QVERIFY(QFile::remove(archivePath));
        // For garbage and for the missing file the digest is still that of the good archive, which
        // is what makes the garbage fail verification.
        QString digest = sha256Hex(checksum == QLatin1String("evil") ? evil : good);
        if (checksum == QLatin1String("good-upper"))
            digest = digest.toUpper();

        // Declared before the dialog and so destroyed after it: the item it owns stays valid for
        // the dialog's whole life.
        QObject owner;
        ZlcUpdateDlg dialog(item(file, digest, &owner));
        m_lWorkFolders << dialog.workFolder();
        QVERIFY(!dialog.workFolder().isEmpty());
        // The mask drops the 0x0700 bits, which tell the current user's rights and would only
        // repeat the owner's here. What remains must be 0x7000: full access for the owner, none
        // for group or others.
        QCOMPARE(QFileInfo(dialog.workFolder()).permissions() & 0x7077,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The slash keeps a sibling folder whose name merely begins with the temporary path from
        // matching.
        QVERIFY(dialog.workFolder().startsWith(QDir::tempPath() + QLatin1Char('/')));
        auto *pStatus = dialog.findChild<QLabel *>(QStringLiteral("lbl_Status"));
        auto *pOk = dialog.findChild<QPushButton *>(QStringLiteral("btn_Accept"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Software download"));
        QCOMPARE(pStatus->text(), QStringLiteral("About to download updater..."));
        QVERIFY(!pOk->isEnabled());

        QStringList shown;
        bool okWasEnabled = false;
        connect(&dialog, &ZlcUpdateDlg::statusShown, &owner, [&](const QString &sText) {
            // Progress reports come and go with the transfer's timing.
            if (!sText.startsWith(QLatin1String("Downloading: ")) && !sText.endsWith(QLatin1String("/sec")) &&
                !sText.endsWith(QLatin1String("b/s")))
                shown << sText;
            // Swapped while the failure is being reported, so that the second attempt fetches the
            // good bytes. Inside the lambda a failed QVERIFY marks the test as failed but returns
            // from the lambda only.
            if (goodOnRetry && sText == QLatin1String(kFailedFirst))
                QVERIFY(writeBytes(archivePath, good));
            // The zero timer puts the click off until control is back in the event loop, when the
            // dialog is done with reporting this status and the button has its final state.
            if (clickOk && sText == QLatin1String("Uncompressed"))
                QTimer::singleShot(0, &owner, [&]() {
                    okWasEnabled = pOk->isEnabled();
                    QTest::mouseClick(pOk, Qt::LeftButton);
                });
        });
        // Keeps a stuck dialog from hanging the run: after a minute exec() returns Rejected and
        // the next check fails. Rows without a click rely on the dialog closing itself as
        // accepted, failures included.
        QTimer::singleShot(60000, &dialog, &QDialog::reject);
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));

        // Compared before first() is called: no row has an empty step list, so passing here proves
        // that shown is not empty.
        QCOMPARE(shown.mid(1), steps);
        QCOMPARE(shown.first(), QString());
        QCOMPARE(dialog.errorText(), error);
        QCOMPARE(dialog.success(), error.isEmpty());
        QVERIFY(pOk->isEnabled());
        // Stays false in rows without a click, as only the click handler sets it.
        QCOMPARE(okWasEnabled, clickOk);
        // The downloaded archive must be gone in every row, whether it was unpacked, refused or
        // never arrived.
        const QString local = QDir(dialog.workFolder()).filePath(file);
        QVERIFY(!QFile::exists(local));
        QVERIFY(!QFile::exists(QDir(dialog.workFolder()).filePath(QStringLiteral("../evil-outside"))));
        // A package that did not unpack leaves nothing, its private folder neither.
        if (error == QLatin1String("Uncompress"))
            QVERIFY(!QFileInfo::exists(dialog.workFolder()));
        const QString source = QDir(dialog.workFolder()).filePath(folder);
        if (error.isEmpty()) {
            QCOMPARE(ZlcSettings::value(QStringLiteral("Update/Version")).toUInt(), 2282u);
            QCOMPARE(ZlcSettings::value(QStringLiteral("Update/Source")).toString(), source);
            const QString updater = QDir(source).filePath(QStringLiteral("zlbupdater"));
            // The script is rebuilt from the same marker that went into the package, so the
            // unpacked bytes can be compared in full.
            QCOMPARE(fileBytes(updater), updaterScript(marker));
            QCOMPARE(fileBytes(QDir(source).filePath(QStringLiteral("lib/readme.txt"))),
                     QByteArrayLiteral("new version\n"));
            QCOMPARE(pStatus->text(), QStringLiteral("Uncompressed"));
        } else {
            QVERIFY(!ZlcSettings::contains(QStringLiteral("Update/Version")));
            QVERIFY(!ZlcSettings::contains(QStringLiteral("Update/Source")));
        }
    }

    void extract_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("extracted");
        // Left empty where no single path can be named; the listing of the base folder in
        // extract() then has to reveal a stray file.
        QTest::addColumn<QString>("outside");  // a file that must not appear, relative to the destination
        QTest::newRow("folders before files") << QStringList{"pkg/", "pkg/bin/", "pkg/bin/tool", "pkg/notes"}
                                              << true << "";
        // The parent folders have to be created from the file names alone.
        QTest::newRow("no folder entries") << QStringList{"pkg/bin/tool", "pkg/notes"} << true << "";
        // From dest/pkg two steps up lead to the folder holding dest, hence the expected place
        // "../evil-dotdot".
        QTest::newRow("dot-dot element") << QStringList{"pkg/", "pkg/../../evil-dotdot"} << false
                                         << "../evil-dotdot";
        QTest::newRow("dot-dot first") << QStringList{"../evil-first"} << false << "../evil-first";
        // ABSOLUTE/ is a placeholder: the temporary folder is known only at run time, when
        // extract() puts its path in.
        QTest::newRow("absolute name") << QStringList{"pkg/", "ABSOLUTE/evil-absolute"} << false
                                       << "../evil-absolute";
        // This and the backslash name below are ordinary file names on Unix, yet they must be
        // refused there too.
        QTest::newRow("drive letter") << QStringList{"C:/evil-drive"} << false << "";
        QTest::newRow("backslash dot-dot") << QStringList{"pkg\\..\\..\\evil-back"} << false << "";
        QTest::newRow("files written before the refusal")
            << QStringList{"pkg/bin/tool", "pkg/notes", "pkg/../../evil-late"} << false << "../evil-late";
    }

    void extract()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, extracted);
        QFETCH(QString, outside);
        QTemporaryDir base;
        QVERIFY(base.isValid());
        // One level below the base folder, so that an entry climbing a single step lands where the
        // test can list it.
        const QString destination = QDir(base.path()).filePath(QStringLiteral("dest"));
        QVERIFY(QDir().mkpath(destination));
        Entries entries;
        for (QString name : names) {
            name.replace(QStringLiteral("ABSOLUTE/"), base.path() + QLatin1Char('/'));
            // A trailing slash makes a folder entry without bytes. Each file holds its own name,
            // which would expose contents written to the wrong path.
            entries << qMakePair(name, name.endsWith(QLatin1Char('/')) ? QByteArray() : name.toUtf8());
        }
        const QString archive = QDir(base.path()).filePath(QStringLiteral("package.zip"));
        QVERIFY(writeArchive(archive, entries));

        QCOMPARE(ZlcUpdateDlg::extractArchive(destination, archive), extracted);
        if (!outside.isEmpty())
            QVERIFY(!QFile::exists(QDir(destination).filePath(outside)));
        // Catches escaped files under any visible name and also leftovers beside the destination.
        QCOMPARE(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"dest", "package.zip"}));
        if (!extracted) {
            // What was written before the refusal is taken back.
            QCOMPARE(QDir(destination).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList());
            return;
        }
        for (const QString &name : names) {
            const QString path = QDir(destination).filePath(name);
            if (name.endsWith(QLatin1Char('/'))) {
                QVERIFY(QFileInfo(path).isDir());
                continue;
            }
            QCOMPARE(fileBytes(path), name.toUtf8());
            // Unpacked files must come out as 0644, thus not executable; the mask again leaves out
            // the current user's bits.
            QCOMPARE(QFile::permissions(path) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                            QFileDevice::ReadGroup | QFileDevice::ReadOther);
        }
    }

    // A destination that holds files of the archive's names already: an
    // archive refused after such an entry, while unpacking or while moving
    // in, leaves every file's bytes and the whole tree as they were; a good
    // one replaces them and keeps the rest. A link of the destination is
    // replaced, never written through.
    void unpackingOverFiles_data()
    {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<bool>("extracted");
        // Common start of all rows: it replaces an existing file, replaces a link and adds a new
        // file, so a later refusal has all three to undo.
        const Entries over = {{"pkg/bin/tool", "new tool"}, {"keep-link", "new link"}, {"pkg/added", "added"}};
        QTest::newRow("then a name leading out") << over + Entries{{"pkg/../../evil", "evil"}} << false;
        // pkg/notes is an existing file, so it cannot serve as the folder this entry needs.
        QTest::newRow("then a file where a folder is") << over + Entries{{"pkg/notes/inside", "x"}} << false;
        // zz/ can be created, while pkg/keep/ collides with a file; the new zz folder must vanish
        // again as well.
        QTest::newRow("then a folder where a file is") << over + Entries{{"zz/", QByteArray()}, {"pkg/keep/", QByteArray()}}
                                                       << false;
        // linked points to the folder elsewhere, so following it would write outside the
        // destination.
        QTest::newRow("then a file through a linked folder") << over + Entries{{"linked/inside", "x"}} << false;
        QTest::newRow("a good archive") << over + Entries{{"pkg/notes", "new notes"}} << true;
    }

    void unpackingOverFiles()
    {
        QFETCH(Entries, entries);
        QFETCH(bool, extracted);
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QDir folder(base.path());
        const QString destination = folder.filePath(QStringLiteral("dest"));
        const QDir dest(destination);
        QVERIFY(QDir().mkpath(dest.filePath(QStringLiteral("pkg/bin"))));
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("elsewhere"))));
        QVERIFY(writeBytes(dest.filePath(QStringLiteral("pkg/bin/tool")), "old tool"));
        QVERIFY(writeBytes(dest.filePath(QStringLiteral("pkg/notes")), "old notes"));
        QVERIFY(writeBytes(dest.filePath(QStringLiteral("pkg/keep")), "kept"));
        QVERIFY(writeBytes(folder.filePath(QStringLiteral("elsewhere/target")), "outside"));
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("elsewhere/target")), dest.filePath(QStringLiteral("keep-link"))));
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("elsewhere")), dest.filePath(QStringLiteral("linked"))));
        const QString archive = folder.filePath(QStringLiteral("package.zip"));
        QVERIFY(writeArchive(archive, entries));
        // Both snapshots must be taken before unpacking, as they are the reference for all that
        // follows.
        const QMap<QString, QByteArray> before = tree(destination);
        const QMap<QString, QByteArray> outside = tree(folder.filePath(QStringLiteral("elsewhere")));

        QCOMPARE(ZlcUpdateDlg::extractArchive(destination, archive), extracted);
        // Hidden entries are listed here too, so temporary or backup folders left beside the
        // destination would show up.
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"dest", "elsewhere", "package.zip"}));
        // Checked for the good archive as well: replacing keep-link must not change the file it
        // pointed to.
        QCOMPARE(tree(folder.filePath(QStringLiteral("elsewhere"))), outside);
        if (!extracted) {
            QCOMPARE(tree(destination), before);
            return;
        }
        // The expected result is the old tree with the entries laid over it. keep-link turns from
        // "link to ..." into plain bytes, while pkg/keep and linked stay. Inserting the bytes
        // directly works because the good row has file entries only.
        QMap<QString, QByteArray> after = before;
        for (const auto &entry : entries)
            after.insert(entry.first, entry.second);
        QCOMPARE(tree(destination), after);
    }

    void damagedArchiveIsNotUnpacked()
    {
        QTemporaryDir base;
        const QString archive = QDir(base.path()).filePath(QStringLiteral("package.zip"));
        // Begins with the signature of a zip entry, so a look at the first bytes alone would
        // accept it. The space after \x04 ends the hex escape.
        QVERIFY(writeBytes(archive, "PK\x03\x04 not really a zip archive"));
        QVERIFY(!ZlcUpdateDlg::extractArchive(base.path(), archive));
        QVERIFY(!ZlcUpdateDlg::extractArchive(base.path(), QDir(base.path()).filePath(QStringLiteral("none.zip"))));
    }
};

// With Qt Widgets in use this creates a QApplication, which the dialog needs. The moc include
// below is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_ZlcUpdateDlg)
#include "tst_zlcupdatedlg.moc"
