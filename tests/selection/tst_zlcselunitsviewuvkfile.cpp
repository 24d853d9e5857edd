// The agents' unit-list file written from a "Selected units" tab: the audit
// choice under double auditing, the save dialog, the file read back as
// bytes and the folder read back from the settings file.
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "selection/zlcuvkfiledlg.h"

#include "support/modalanswerer.h"
#include "support/testenv.h"
#include "support/namedchild.h"
#include "importfixture.h"
#include "platform/zlcsettings.h"

using namespace SelUnitsFixture;
using namespace ImportFixture;

namespace {

const QString kTitle = QStringLiteral("Stalwen Manager");

// What the save dialog showed before it was answered, copied out because the checks run after the
// dialog has closed.
struct Proposal {
    QString caption;
    QString folder;
    QString name;
    QStringList filters;
};

// Answers the save dialog with sPath, keeping what it proposed.
void saveAs(ModalAnswerer &script, const QString &sPath, Proposal *pProposal)
{
    // The lambda runs later, when the dialog appears. It holds its own copy of the path but only a
    // pointer to the proposal, so the caller's Proposal must outlive the script.
    script.then<QFileDialog>([sPath, pProposal](QFileDialog *pPicker) {
        // This is the object name inside Qt's own file dialog; a native platform dialog has no
        // such child widget.
        auto *pName = pPicker->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        pProposal->caption = pPicker->windowTitle();
        pProposal->folder = pPicker->directory().absolutePath();
        // Read before setText below replaces the proposed name.
        pProposal->name = pName->text();
        pProposal->filters = pPicker->nameFilters();
        pName->setText(sPath);
        // accept() is protected in QFileDialog, so it is invoked by name. Queuing it lets this
        // step return first, since accepting may open a further modal box, such as the question
        // about replacing a file, which a later step has to answer.
        QMetaObject::invokeMethod(pPicker, "accept", Qt::QueuedConnection);
    });
}

// Selected units > the agents' file, saved as sPath as the user does; the
// script keeps the boxes shown after.
void saveAgentFile(const Tab &tab, ModalAnswerer &script, const QString &sPath, Proposal *pProposal)
{
    // Steps are registered in the order the windows appear, the picker and then the closing
    // message box, and before the click that opens them.
    saveAs(script, sPath, pProposal);
    script.thenAnswer();
    QTest::mouseClick(tab.button("btn_UVKFile"), Qt::LeftButton);
    QTRY_VERIFY(script.finished());
}

// Returns a marker text if the file cannot be opened, so a missing file is not mistaken for an
// empty one in a comparison.
QByteArray readAll(const QString &sPath)
{
    QFile file(sPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The file's lines in order of UnitID (the server picks the order).
QStringList linesOf(const QByteArray &bytes)
{
    // Skipping empty parts drops the piece after the final CR LF. It would hide blank lines too,
    // so tests that care about line ends count them in the raw bytes.
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Fields count from 0, so field 2 of "op1,1000,1234,1" is the unit 1234. Comparing as numbers
    // keeps 999 ahead of 1000.
    std::sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) {
        return a.section(QLatin1Char(','), 2, 2).toUInt() < b.section(QLatin1Char(','), 2, 2).toUInt();
    });
    return lines;
}

} // namespace

// All tests share one session and its database. init() clears the settings and logs in as admin
// before each of them; a test that needs double auditing or another user logs in again before it
// creates its Tab.
class tst_ZlcSelUnitsViewUVKFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void withoutDoubleAuditing();
    void auditChoice_data();
    void auditChoice();
    void cancelledChoiceWritesNothing();
    void unopenablePath();
    void failedReadKeepsTheFile();
    void limitedUserWritesOwnUnitsOnly();

private:
    QString folder(const char *pName) const;
    Session m_session;
};

void tst_ZlcSelUnitsViewUVKFile::initTestCase()
{
    TESTDB_REQUIRE();
    Grid::initResources();
    // HOME is pointed at a folder under the test output, so the Documents folder proposed by
    // default is found there and not in the real home. It is created up front and set before any
    // test opens a dialog.
    const QString sHome = TestEnv::outputPath(QStringLiteral("home"));
    QDir().mkpath(sHome + QStringLiteral("/Documents"));
    qputenv("HOME", sHome.toUtf8());
    QVERIFY(m_session.open());
    QVERIFY(addRows(m_session.databaseName()));
}

void tst_ZlcSelUnitsViewUVKFile::init()
{
    Session::forgetSettings();
    // Without a remembered folder the dialog falls back to Documents, and the tests that expect
    // nothing to be stored start from a clean state.
    ZlcSettings::remove(QStringLiteral("LastUVKFileFolder"));
    m_session.login("admin");
}

void tst_ZlcSelUnitsViewUVKFile::cleanupTestCase()
{
    m_session.close();
}

// Creates the folder if needed and can be called repeatedly for the same name. Files from earlier
// runs stay in it, so tests that need a fresh path remove their file first.
QString tst_ZlcSelUnitsViewUVKFile::folder(const char *pName) const
{
    const QString sFolder = TestEnv::outputPath(QLatin1String(pName));
    QDir().mkpath(sFolder);
    return sFolder;
}

void tst_ZlcSelUnitsViewUVKFile::withoutDoubleAuditing()
{
    Tab tab;
    // An empty tab has nothing to write, so the button only becomes enabled once units are added.
    QVERIFY(!tab.button("btn_UVKFile")->isEnabled());
    // 99999 is the unit that is gone: four units are listed, but three lines are expected.
    tab.add({"1234", "1235", "1236", "99999"});
    QVERIFY(tab.button("btn_UVKFile")->isEnabled());
    const QString sPath = folder("plain") + QStringLiteral("/units.txt");
    const QString sAgain = folder("plain") + QStringLiteral("/again.txt");
    // An existing file would make the picker ask about replacing it, and that box would use up the
    // answer meant for the closing message.
    QFile::remove(sPath);
    QFile::remove(sAgain);
    Proposal proposal;
    ModalAnswerer script;
    saveAgentFile(tab, script, sPath, &proposal);

    QCOMPARE(proposal.caption, QStringLiteral("Save to text file"));
    QCOMPARE(proposal.folder, QDir(QDir::homePath()).filePath(QStringLiteral("Documents")));
    QCOMPARE(proposal.name, QStringLiteral("UnitList.txt"));
    QCOMPARE(proposal.filters, QStringList{"txt (*.txt)"});
    QCOMPARE(script.boxes.size(), 1);
    QCOMPARE(script.boxes.first().title, kTitle);
    QCOMPARE(script.boxes.first().text, QStringLiteral("File successfully saved."));

    // Every line ends in CR LF; the first audit's user and 1 for every unit,
    // also for one with a second audit; no line for a unit that is gone.
    const QByteArray bytes = readAll(sPath);
    // Equal counts of CR LF and of LF alone show that no line ends in a bare LF.
    QCOMPARE(bytes.count("\r\n"), 3);
    QCOMPARE(bytes.count('\n'), 3);
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(linesOf(bytes), (QStringList{"op1,1000,1234,1", "op2,1000,1235,1", "op2,1001,1236,1"}));
    // Only the folder is remembered, without the file name.
    QCOMPARE(storedSetting(QStringLiteral("LastUVKFileFolder")).toString(), folder("plain"));

    // The next file is proposed in the folder of the last one.
    ModalAnswerer next;
    saveAs(next, sAgain, &proposal);
    next.thenAnswer();
    QTest::mouseClick(tab.button("btn_UVKFile"), Qt::LeftButton);
    QTRY_VERIFY(next.finished());
    QCOMPARE(proposal.folder, folder("plain"));
}

// An empty radio name means the dialog is confirmed as it opens. The choice column is the expected
// auditChoice() value: 0 latest, 1 first, 2 second, which is not the order of the buttons on the
// dialog.
void tst_ZlcSelUnitsViewUVKFile::auditChoice_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("lines");

    // Only unit 1235 has a second audit, so it alone changes to op3 and 2 here; the others fall
    // back to their first audit.
    QTest::newRow("latest, as proposed") << "" << 0
                                         << QStringList{"op1,1000,1234,1", "op3,1000,1235,2", "op2,1001,1236,1"};
    QTest::newRow("first") << "rbt_1stAudit" << 1
                           << QStringList{"op1,1000,1234,1", "op2,1000,1235,1", "op2,1001,1236,1"};
    // Units 1234 and 1236 have no second audit and get no line at all.
    QTest::newRow("second only") << "rbt_2ndAudit" << 2 << QStringList{"op3,1000,1235,2"};
}

void tst_ZlcSelUnitsViewUVKFile::auditChoice()
{
    QFETCH(QString, radio);
    QFETCH(int, choice);
    QFETCH(QStringList, lines);

    // Replaces the plain login from init(); with double auditing on, the choice dialog comes up
    // before the save dialog.
    m_session.login("admin", true);
    Tab tab;
    tab.add({"1234", "1235", "1236"});
    // The first five characters of the row's tag name the file, giving lates.txt, first.txt and
    // secon.txt, so each row writes its own file.
    const QString sPath =
        folder("audits") + QStringLiteral("/%1.txt").arg(QString::fromLatin1(QTest::currentDataTag()).left(5).trimmed());
    QFile::remove(sPath);
    QString sTitle;
    QStringList texts;
    QString sChecked;
    // A value that no row expects, so a dialog step that never ran cannot pass the comparison.
    int nChoice = -2;
    Proposal proposal;
    ModalAnswerer script;
    script.then<ZlcUVKFileDlg>([&, radio](ZlcUVKFileDlg *pDialog) {
        sTitle = pDialog->windowTitle();
        // The order of these names fixes the order of the texts compared below.
        for (const char *pName : {"rbt_1stAudit", "rbt_LatestAudit", "rbt_2ndAudit"}) {
            auto *pRadio = namedChild<QRadioButton>(pDialog, pName);
            texts << pRadio->text();
            if (pRadio->isChecked())
                sChecked = QLatin1String(pName);
            // A button narrower than its size hint would cut off its label.
            QVERIFY(pRadio->width() >= pRadio->sizeHint().width());
        }
        QVERIFY(pDialog->width() >= 499 && pDialog->height() >= 224);
        if (!radio.isEmpty())
        {
            // On its indicator: the button is wider than its text.
            auto *pRadio = namedChild<QRadioButton>(pDialog, qPrintable(radio));
            QTest::mouseClick(pRadio, Qt::LeftButton, Qt::NoModifier, QPoint(6, pRadio->height() / 2));
        }
        // Read before OK is clicked, while the dialog is certain to exist.
        nChoice = pDialog->auditChoice();
        QTest::mouseClick(namedChild<QPushButton>(pDialog, "btn_Ok"), Qt::LeftButton);
    });
    saveAs(script, sPath, &proposal);
    script.thenAnswer();
    QTest::mouseClick(tab.button("btn_UVKFile"), Qt::LeftButton);
    QTRY_VERIFY(script.finished());

    QCOMPARE(sTitle, QStringLiteral("Units list for Sorvel/Pressak"));
    QCOMPARE(texts, (QStringList{"1st audit", "Latest audit (2nd audit if it exists, otherwise 1st.)",
                                 "2nd audit (will only generate entries for units that have a 2nd audit)"}));
    QCOMPARE(sChecked, QStringLiteral("rbt_LatestAudit"));
    QCOMPARE(nChoice, choice);
    QCOMPARE(script.boxes.last().text, QStringLiteral("File successfully saved."));
    const QByteArray bytes = readAll(sPath);
    QCOMPARE(bytes.count("\r\n"), lines.size());
    QCOMPARE(bytes.count('\n'), lines.size());
    QCOMPARE(linesOf(bytes), lines);
}

void tst_ZlcSelUnitsViewUVKFile::cancelledChoiceWritesNothing()
{
    m_session.login("admin", true);
    Tab tab;
    tab.add({"1234"});
    ModalAnswerer script;
    script.then<ZlcUVKFileDlg>([](ZlcUVKFileDlg *pDialog) {
        QTest::mouseClick(namedChild<QPushButton>(pDialog, "btn_Cancel"), Qt::LeftButton);
    });
    QTest::mouseClick(tab.button("btn_UVKFile"), Qt::LeftButton);
    QTRY_VERIFY(script.finished());
    // No save dialog follows.
    QTest::qWait(100);
    // The short wait gives a wrongly opened save dialog time to appear; a modal widget at this
    // point would be that dialog.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!ZlcSettings::contains(QStringLiteral("LastUVKFileFolder")));
}

void tst_ZlcSelUnitsViewUVKFile::unopenablePath()
{
    // Stored beforehand to show both that the dialog starts there and that a failed save does not
    // replace it.
    ZlcSettings::setValue(QStringLiteral("LastUVKFileFolder"), folder("kept"));
    // A file where the path needs a folder.
    const QString sBlocker = folder("blocked") + QStringLiteral("/plain-file");
    {
        QFile file(sBlocker);
        // Opening for writing is enough to create the empty file, and the scope closes it again.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    Tab tab;
    tab.add({"1234"});
    Proposal proposal;
    ModalAnswerer script;
    saveAgentFile(tab, script, sBlocker + QStringLiteral("/UnitList.txt"), &proposal);
    QCOMPARE(proposal.folder, folder("kept"));
    // The failure message takes the place of the success message, so the same script step answers
    // it and no second box follows.
    QCOMPARE(script.boxes.size(), 1);
    QCOMPARE(script.boxes.first().text, QStringLiteral("Unable to save file"));
    QCOMPARE(storedSetting(QStringLiteral("LastUVKFileFolder")).toString(), folder("kept"));
}

void tst_ZlcSelUnitsViewUVKFile::failedReadKeepsTheFile()
{
    const QString sPath = folder("failed") + QStringLiteral("/UnitList.txt");
    {
        // Earlier content that must survive. The scope closes the file, so its bytes are on disk
        // before the export starts.
        QFile file(sPath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("earlier,1,2,1\r\n");
    }
    Tab tab;
    tab.add({"1234"});
    // With the table renamed, reading the units fails although the tab is already filled and the
    // chosen path is writable.
    QVERIFY(TestDb::rootExec(QStringLiteral("RENAME TABLE Units TO Units_away"), m_session.databaseName()));
    Proposal proposal;
    ModalAnswerer script;
    saveAs(script, sPath, &proposal);
    script.thenAnswer(QMessageBox::Yes);  // the picker's "replace it?"
    script.thenAnswer();
    QTest::mouseClick(tab.button("btn_UVKFile"), Qt::LeftButton);
    QTRY_VERIFY(script.finished());
    // Restored ahead of the comparisons, because a failed one returns at once and would leave the
    // later tests without the table.
    QVERIFY(TestDb::rootExec(QStringLiteral("RENAME TABLE Units_away TO Units"), m_session.databaseName()));

    // The replace question and the error message.
    QCOMPARE(script.boxes.size(), 2);
    QVERIFY2(script.boxes.last().text.startsWith(QLatin1String("Unable to save file\n\n")),
             qPrintable(script.boxes.last().text));
    // The part after the blank line carries the cause, which names the table that could not be
    // read.
    QVERIFY2(script.boxes.last().text.contains(QLatin1String("Units")), qPrintable(script.boxes.last().text));
    // Agreeing to replace the file is not enough to lose it: its old content is still there when
    // the read fails.
    QCOMPARE(readAll(sPath), QByteArray("earlier,1,2,1\r\n"));
    QVERIFY(!ZlcSettings::contains(QStringLiteral("LastUVKFileFolder")));
}

// A user limited to owner 3 writes the lines of the tab's units of his own
// lots; the others are left out as units that do not exist.
void tst_ZlcSelUnitsViewUVKFile::limitedUserWritesOwnUnitsOnly()
{
    m_session.login("clerk");
    Tab tab;
    tab.add({"1234", "1003", "1236", "1005"});
    const QString sPath = folder("limited") + QStringLiteral("/units.txt");
    QFile::remove(sPath);
    Proposal proposal;
    ModalAnswerer script;
    saveAgentFile(tab, script, sPath, &proposal);
    QCOMPARE(script.boxes.first().text, QStringLiteral("File successfully saved."));
    // Units 1003 and 1005 lie in the clerk's lots 1002 and 1003. Units 1234 and 1236, in lots 1000
    // and 1001, are dropped without an error, and the save still reports success.
    QCOMPARE(linesOf(readAll(sPath)), (QStringList{"ann,1002,1003,1", "bob,1003,1005,1"}));
}

QTEST_MAIN(tst_ZlcSelUnitsViewUVKFile)
#include "tst_zlcselunitsviewuvkfile.moc"
