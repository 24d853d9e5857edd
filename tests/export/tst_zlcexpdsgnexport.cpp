// From the main window's "Export designer" entry to an exported file: a
// format designed in the dialog is offered by the export dialog for its
// usage, and the export run writes it, read back as CSV by Python.
#include "support/mainwindowfixture.h"
#include "support/modalanswerer.h"
#include "export/expdsgnfixture.h"
#include "export/exportfixture.h"

#include "export/zlcexportdlg.h"
#include "export/zlceditsqlquerydlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace MainWindowFixture;

// Runs one scenario through a logged-in main window. initTestCase builds the database, the user,
// the units and the window once; the test slot then drives the designer, the export dialog and the
// export run in that order. Each stage relies on the format stored by the one before, so the
// stages cannot be reordered or split without storing that format some other way.
class tst_ZlcExpDsgnExport : public QObject
{
    Q_OBJECT
private:
    QString m_sDatabase;
    QMenuBar *m_pMenuBar = nullptr;
    ZlcMainWindow *m_pWindow = nullptr;
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        QVERIFY(m_dir.isValid());
        m_sDatabase = createDatabase();
        QVERIFY(!m_sDatabase.isEmpty());
        QVERIFY(addUser(m_sDatabase, QStringLiteral("boss"), 0, QStringLiteral("0")));
        // Every stored format is offered to the user.
        QVERIFY(exec(m_sDatabase, QStringLiteral("UPDATE Users SET Formats = '0' WHERE UserName = 'boss'")));
        // Three units share lot 5, but the export below asks for 11 and 13 only. Unit 12 is there
        // to show that the ID list really filters the rows.
        QVERIFY(exec(m_sDatabase, QStringLiteral("INSERT INTO Lots (LotID, Number) VALUES (5, 'L5');"
                                                 "INSERT INTO Units (UnitID, LotID, SerialNumber) VALUES "
                                                 "(11, 5, 'SER-11'), (12, 5, 'SER-12'), (13, 5, 'SER-13')")));
        // The bar has no parent, so cleanupTestCase deletes it. It is kept as a member because the
        // test finds the designer's action through it.
        m_pMenuBar = new QMenuBar;
        m_pWindow = openOfflineWindow(m_pMenuBar);
        QVERIFY(login(*m_pWindow, m_sDatabase, QStringLiteral("boss")));
        // Polls until the entry is usable, since the test slot triggers that action without
        // waiting for it.
        QTRY_VERIFY(usableActions(*m_pMenuBar).contains(QStringLiteral("Export designer")));
    }

    void cleanupTestCase()
    {
        // The window goes before the menu bar it was given. Both pointers start as null, so this
        // also holds when initTestCase stops early.
        delete m_pWindow;
        delete m_pMenuBar;
        TestDb::close(TestDb::sharedConnection());
    }

    void designedFormatExports()
    {
        // The placeholder takes the ID list passed to the export, so "11,13" selects those two
        // units. ORDER BY fixes the row order, which the exact comparison at the end depends on.
        const QString sQuery = QStringLiteral("SELECT UnitID, SerialNumber FROM Units WHERE UnitID IN($P{UnitIDList}) "
                                              "ORDER BY UnitID");
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        // Both steps are queued before the action is triggered. The second runs nested inside the
        // first: the click on btn_EditSql opens the editor, and the field selection after it needs
        // the query entered there.
        ModalAnswerer script;
        script.then<ZlcExpDsgnDlg>([](ZlcExpDsgnDlg *pDesigner) {
            using namespace ExpDsgnFixture;
            QTest::mouseClick(child<QPushButton>(pDesigner, "btn_AddFrmt"), Qt::LeftButton);
            child<QLineEdit>(pDesigner, "lne_FormatName")->setText(QStringLiteral("Designed units"));
            child<QComboBox>(pDesigner, "cmb_Usage")->setCurrentIndex(1);
            // The SQL editor opens here; the next step answers it.
            QTest::mouseClick(child<QPushButton>(pDesigner, "btn_EditSql"), Qt::LeftButton);
            GridTableView *pAvailable = view(pDesigner, "grd_AvailFields");
            pAvailable->selectRow(0);
            // Add keeps row 0 selected, so a single click on btn_SelectField takes both columns.
            pAvailable->selectRow(1, GridSelectMode::Add);
            QTest::mouseClick(child<QPushButton>(pDesigner, "btn_SelectField"), Qt::LeftButton);
            // Saving comes before closing because the export dialog and the export run both look
            // the format up by name.
            QTest::mouseClick(child<QPushButton>(pDesigner, "btn_Save"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(pDesigner, "btn_Close"), Qt::LeftButton);
        });
        script.then<ZlcEditSqlQueryDlg>([sQuery](ZlcEditSqlQueryDlg *pEditor) {
            pEditor->findChild<QPlainTextEdit *>(QStringLiteral("edt_SqlQuery"))->setPlainText(sQuery);
            pEditor->findChild<QPushButton *>(QStringLiteral("btn_Ok"))->click();
        });
        action(*m_pMenuBar, "act_ExpDesigner")->trigger();
        // Waits for both steps to finish; only then does an empty list of message boxes mean the
        // whole design went through without one.
        QTRY_VERIFY(script.finished());
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));

        // Offered for its usage only.
        {
            ZlcExportDlg units(nullptr, kUsageType::Units, true);
            const QComboBox *pFormats = units.findChild<QComboBox *>(QStringLiteral("cmb_format"));
            QVERIFY(pFormats);
            QVERIFY(pFormats->findText(QStringLiteral("Designed units")) >= 0);
            ZlcExportDlg lots(nullptr, kUsageType::Lots, true);
            // findText returns -1 when no entry matches, so the format must be absent for lots.
            QCOMPARE(lots.findChild<QComboBox *>(QStringLiteral("cmb_format"))->findText(QStringLiteral("Designed units")),
                     -1);
        }

        const QString sPath = m_dir.filePath(QStringLiteral("designed.csv"));
        ExportFixture::ExportAnswers driver;
        // OnExport receives no path, so the driver must know it before the call.
        driver.path = sPath;
        m_pWindow->OnExport(QStringLiteral("Designed units"), kUsageType::SelectedUnits, QStringLiteral("11,13"), false,
                            false, kExpFileType::Csv, true, false);
        // Checked before Python starts, so a missing file fails here and not as empty output
        // later.
        QVERIFY(QFile::exists(sPath));
        QProcess python;
        // The path travels as an argument and needs no quoting inside the script. Parsing with the
        // csv module and joining with '|' makes the check independent of how the file quotes its
        // values or ends its lines.
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import csv, sys\n"
                                     "for r in csv.reader(open(sys.argv[1], newline='')):\n"
                                     "    print('|'.join(r))\n"),
                      sPath});
        QVERIFY(python.waitForFinished(60000));
        // The header and two rows are expected, without unit 12. SkipEmptyParts drops the empty
        // piece after the last newline.
        QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{"UnitID|SerialNumber", "11|SER-11", "13|SER-13"}));
    }
};

QTEST_MAIN(tst_ZlcExpDsgnExport)
#include "tst_zlcexpdsgnexport.moc"
