// The double-auditing switch from the global parameters dialog's button:
// the rewrite of the report views' printed texts, the switch itself on a
// single-audit database, and what a failure at each step leaves, with a
// second run that finishes the switch once the fault is gone.
#include "admin/zlcdoubleauditing.h"
#include "admin/zlcglobalparamsdlg.h"

#include "admin/globalparamsfixture.h"
#include "support/modalanswerer.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

const char kQuestionStart[] = "This option activates double-auditing, a set of options to perform and store two "
                              "diffent audits of every unit";
const char kAuditJoin[] =
    "(`Units_Devices`.`UnitID` = `Units`.`UnitID`) and (`Units_Devices`.`Refurbished` = fRefurb()) ";
const char kFilterWhere[] = " WHERE IF((FREFURB() = 1), (`Units`.`RAudited` <> '2001-01-01 00:00:00'), (0 = 0)) ";
const char kFilterAnd[] = " AND IF((FREFURB() = 1), (`Units`.`RAudited` <> '2001-01-01 00:00:00'), (0 = 0)) ";
const char *const kColumns[] = {"ObservCodes", "ObservNotes", "Grade", "User"};

} // namespace

class tst_ZlcDoubleAuditing : public QObject, public GlobalParamsFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase() { closeDatabase(); }

    void viewRewrite_data();
    void viewRewrite();
    void answeringNoChangesNothing();
    void switchesBaseline();
    void pictureColumnsPresentGiveOnlyTheRow();
    void failures_data();
    void failures();

private:
    // Function, converted views, the two picture columns and the rows, as
    // "f1 v3 p11 r1".
    QString state() const
    {
        int nConverted = 0;
        for (const QString &sView : ZlcDoubleAuditing::reportViews())
            nConverted += viewText(sView).contains(QLatin1String("fRefurb"), Qt::CaseInsensitive) ? 1 : 0;
        return QStringLiteral("f%1 v%2 p%3%4 r%5")
            .arg(scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = "
                                       "DATABASE() AND ROUTINE_NAME = 'fRefurb'"))
                     .toInt())
            .arg(nConverted)
            .arg(hasColumn(QStringLiteral("Units_Pictures"), QStringLiteral("Refurbished")) ? 1 : 0)
            .arg(hasColumn(QStringLiteral("Zap_Units_Pictures"), QStringLiteral("Refurbished")) ? 1 : 0)
            .arg(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Params WHERE Name = 'DoubleAuditing'")).toInt());
    }
    // Opens the dialog, presses the button and answers the question; the
    // message boxes that follow are answered with OK and kept.
    QStringList pressSwitch(QMessageBox::StandardButton answer, bool *pButtonEnabled = nullptr)
    {
        ZlcGlobalParamsDLg dialog(nullptr);
        dialog.show();
        auto *pButton = dialog.findChild<QPushButton *>(QStringLiteral("btn_DoubleAuditing"));
        if (!pButton || !pButton->isEnabled())
            return {QStringLiteral("(button not enabled)")};
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(answer);
        QTest::mouseClick(pButton, Qt::LeftButton);
        if (pButtonEnabled)
            *pButtonEnabled = pButton->isEnabled();
        QStringList texts = answerer.texts();
        if (texts.value(0).startsWith(QLatin1String(kQuestionStart)))
            texts.removeFirst();
        else
            texts.prepend(QStringLiteral("(no question)"));
        return texts;
    }

    QStringList m_baseline; // the three views' printed first-audit texts
    QString m_swappedJoin;  // a text whose device join is written the other way round
    QString m_converted;    // a converted text as the server prints it back
};

void tst_ZlcDoubleAuditing::initTestCase()
{
    if (!openDatabase(this))
        QSKIP("no test database server (run the test through ctest)");
    for (const QString &sView : ZlcDoubleAuditing::reportViews())
        m_baseline << viewText(sView);
    QCOMPARE(m_baseline.count(QString()), 0);

    // Two more texts captured from the server: a view joining its devices
    // the other way round, and Units_Reports in its converted form.
    QString sSwapped = m_baseline.at(0);
    sSwapped.replace(QLatin1String("VIEW `Units_Reports`"), QLatin1String("VIEW `Units_Reports_Swapped`"));
    sSwapped.replace(QLatin1String("(`Units_Devices`.`UnitID` = `Units`.`UnitID`)"),
                     QLatin1String("(`Units`.`UnitID` = `Units_Devices`.`UnitID`)"));
    QVERIFY(exec(sSwapped));
    m_swappedJoin = viewText(QStringLiteral("Units_Reports_Swapped"));
    QVERIFY(exec(QStringLiteral("DROP VIEW Units_Reports_Swapped")));
    QVERIFY(m_swappedJoin.contains(QLatin1String("Units_Reports_Swapped")));

    ZlcDoubleAuditing switchOver(db());
    QVERIFY(switchOver.createFunction());
    QString sConverted = m_baseline.at(0);
    ZlcDoubleAuditing::toDoubleAuditingView(sConverted);
    sConverted.replace(QLatin1String("VIEW `Units_Reports`"), QLatin1String("VIEW `Units_Reports_Done`"));
    QVERIFY(exec(sConverted));
    m_converted = viewText(QStringLiteral("Units_Reports_Done"));
    QVERIFY(exec(QStringLiteral("DROP VIEW Units_Reports_Done")));
    QVERIFY(exec(QStringLiteral("DROP FUNCTION fRefurb")));
}

void tst_ZlcDoubleAuditing::init()
{
    if (QByteArray(QTest::currentTestFunction()) == "viewRewrite")
        return;
    // The switch cannot be undone: every test starts on a fresh database.
    QVERIFY(openDatabase(this));
    QVERIFY(fillParamRows());
}

void tst_ZlcDoubleAuditing::viewRewrite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("filter");     // appended at the end; empty: the text stays as it is
    QTest::addColumn<bool>("joinConverted"); // the device join limited to the audit

    QTest::newRow("Units_Reports: WHERE") << m_baseline.value(0) << kFilterWhere << true;
    QTest::newRow("Units_Reports_LotParam: AND") << m_baseline.value(1) << kFilterAnd << true;
    QTest::newRow("Units_Reports_UnitParam: AND") << m_baseline.value(2) << kFilterAnd << true;
    QTest::newRow("another device join") << m_swappedJoin << kFilterWhere << false;
    QTest::newRow("already converted") << m_converted << QString() << false;
}

void tst_ZlcDoubleAuditing::viewRewrite()
{
    QFETCH(QString, text);
    QFETCH(QString, filter);
    QFETCH(bool, joinConverted);

    QString sConverted = text;
    ZlcDoubleAuditing::toDoubleAuditingView(sConverted);
    if (filter.isEmpty()) {
        QCOMPARE(sConverted, text);
        return;
    }
    QVERIFY(sConverted.endsWith(filter));
    QCOMPARE(sConverted.count(QStringLiteral("`Units`.`RAudited` <> '2001-01-01 00:00:00'")), 1);
    QCOMPARE(sConverted.contains(QLatin1String(kAuditJoin)), joinConverted);
    if (!joinConverted)
        QVERIFY(sConverted.contains(QLatin1String("(`Units`.`UnitID` = `Units_Devices`.`UnitID`)")));
    for (const char *pColumn : kColumns) {
        const QString sColumn = QLatin1String(pColumn);
        QVERIFY2(!sConverted.contains(QStringLiteral("`Units`.`%1` AS `%1`").arg(sColumn)), pColumn);
        QVERIFY2(sConverted.contains(QStringLiteral("IF((FREFURB() = 1), `Units`.`R%1`, `Units`.`%1`) AS `%1`")
                                         .arg(sColumn)),
                 pColumn);
    }
    // Converting again changes nothing.
    QString sTwice = sConverted;
    ZlcDoubleAuditing::toDoubleAuditingView(sTwice);
    QCOMPARE(sTwice, sConverted);
}

void tst_ZlcDoubleAuditing::answeringNoChangesNothing()
{
    const QString before = state();
    QCOMPARE(before, QStringLiteral("f0 v0 p00 r0"));
    bool bEnabled = false;
    QCOMPARE(pressSwitch(QMessageBox::No, &bEnabled), QStringList());
    QVERIFY(bEnabled);
    QCOMPARE(state(), before);
    QVERIFY(!m_pGlobal->doubleAuditing());
}

void tst_ZlcDoubleAuditing::switchesBaseline()
{
    bool bEnabled = true;
    QCOMPARE(pressSwitch(QMessageBox::Yes, &bEnabled), QStringList{QStringLiteral("Update successful")});
    QVERIFY(!bEnabled);
    QCOMPARE(state(), QStringLiteral("f1 v3 p11 r1"));
    QVERIFY(m_pGlobal->doubleAuditing());
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT_WS('|', Type, Data, Clients) FROM Clients_Params WHERE Name = "
                                   "'DoubleAuditing'"))
                 .toString(),
             QStringLiteral("1||PCX"));
    // A dialog opened now offers no second switch.
    ZlcGlobalParamsDLg dialog(nullptr);
    QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("btn_DoubleAuditing"))->isEnabled());

    // The views choose the audit by the session's @pRefurb.
    QVERIFY(TestDb::rootExec(QStringLiteral(
        "INSERT INTO Units (UnitID, LotID, Grade, RGrade, User, RUser, Audited, RAudited) VALUES"
        " (901, 1, 'B', 'A', 'first', 'second', '2024-01-02 10:00:00', '2024-02-03 10:00:00'),"
        " (902, 1, 'C', '', 'first', '', '2024-01-02 10:00:00', '2001-01-01 00:00:00');"
        "INSERT INTO Units_Devices (UnitID, Category, Didx, Refurbished, Model) VALUES"
        " (901, 'CPU', 0, 0, 'old cpu'), (901, 'CPU', 0, 1, 'new cpu'), (902, 'CPU', 0, 0, 'cpu');"),
        m_sDatabase));
    const QString read = QStringLiteral(
        "SELECT GROUP_CONCAT(CONCAT_WS('/', UnitID, Grade, User, DevModel) ORDER BY UnitID) FROM Units_Reports");
    QCOMPARE(scalar(read).toString(), QStringLiteral("901/B/first/old cpu,902/C/first/cpu"));
    QVERIFY(exec(QStringLiteral("SELECT @pRefurb:= 1")));
    QCOMPARE(scalar(read).toString(), QStringLiteral("901/A/second/new cpu"));
    QVERIFY(exec(QStringLiteral("SELECT @pRefurb:= 0")));
    QCOMPARE(scalar(read).toString(), QStringLiteral("901/B/first/old cpu,902/C/first/cpu"));
}

void tst_ZlcDoubleAuditing::pictureColumnsPresentGiveOnlyTheRow()
{
    for (const char *pTable : {"Units_Pictures", "Zap_Units_Pictures"})
        QVERIFY(exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN Refurbished INT(1) DEFAULT 0").arg(QLatin1String(pTable))));
    QCOMPARE(pressSwitch(QMessageBox::Yes), QStringList{QStringLiteral("Update successful")});
    QCOMPARE(state(), QStringLiteral("f0 v0 p11 r1"));
    for (int nView = 0; nView < m_baseline.size(); ++nView)
        QCOMPARE(viewText(ZlcDoubleAuditing::reportViews().at(nView)), m_baseline.at(nView));
}

void tst_ZlcDoubleAuditing::failures_data()
{
    QTest::addColumn<QString>("fault");    // run as root before the switch
    QTest::addColumn<QString>("repair");   // run as root before the second run
    QTest::addColumn<QStringList>("boxes"); // the first run's messages, each a beginning
    QTest::addColumn<QString>("after");    // the state the first run leaves

    const QString changedView = QStringLiteral(
        "CREATE OR REPLACE DEFINER=`zlbcmanager`@`%` SQL SECURITY DEFINER VIEW Units_Reports_LotParam AS "
        "SELECT Units.UnitID AS UnitID, Units.Grade AS Grade FROM Units WHERE Units.UnitID <> 0 LIMIT 100000");
    const QString view = QStringLiteral("View could not be updated. Error message: ");
    // The converted text of the changed view is refused; the restore then
    // finds the first and third views in place and says so for each.
    QTest::newRow("converted view refused")
        << changedView << QStringLiteral("DROP VIEW Units_Reports_LotParam;") + m_baseline.value(1)
        << QStringList{view, view, view} << "f1 v1 p00 r0";
    QTest::newRow("view missing") << "DROP VIEW Units_Reports_UnitParam"
                                  << m_baseline.value(2)
                                  << QStringList{"Table '"} << "f1 v0 p00 r0";
    QTest::newRow("bin table cannot be altered")
        << "RENAME TABLE Zap_Units_Pictures TO Zap_Units_Pictures_Away"
        << "RENAME TABLE Zap_Units_Pictures_Away TO Zap_Units_Pictures"
        << QStringList{"Table Zap_Units_Pictures could not be altered. Error message: "} << "f1 v3 p10 r0";
    QTest::newRow("switch row refused")
        << "CREATE TRIGGER params_frozen BEFORE INSERT ON Clients_Params FOR EACH ROW "
           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Parameters are frozen'"
        << "DROP TRIGGER params_frozen" << QStringList{"Parameters are frozen"} << "f1 v3 p11 r0";
    QTest::newRow("one picture table has the column")
        << "ALTER TABLE Units_Pictures ADD COLUMN Refurbished INT(1) DEFAULT 0" << QString()
        << QStringList{"Update successful"} << "f1 v3 p11 r1";
    QTest::newRow("row already there")
        << "INSERT INTO Clients_Params (Name, Type, Data, Clients) VALUES ('DoubleAuditing', 1, '', 'PCX')"
        << QString() << QStringList{"Update successful"} << "f1 v3 p11 r1";
}

void tst_ZlcDoubleAuditing::failures()
{
    QFETCH(QString, fault);
    QFETCH(QString, repair);
    QFETCH(QStringList, boxes);
    QFETCH(QString, after);

    QVERIFY(TestDb::rootExec(fault, m_sDatabase));
    const QStringList shown = pressSwitch(QMessageBox::Yes);
    QCOMPARE(shown.size(), boxes.size());
    for (int nBox = 0; nBox < boxes.size(); ++nBox)
        QVERIFY2(shown.at(nBox).startsWith(boxes.at(nBox)), qPrintable(shown.at(nBox)));
    QCOMPARE(state(), after);
    const bool bFinished = after.endsWith(QLatin1String("r1"));
    QCOMPARE(m_pGlobal->doubleAuditing(), bFinished);
    if (bFinished)
        return;

    QVERIFY(TestDb::rootExec(repair, m_sDatabase));
    QCOMPARE(pressSwitch(QMessageBox::Yes), QStringList{QStringLiteral("Update successful")});
    QCOMPARE(state(), QStringLiteral("f1 v3 p11 r1"));
    QVERIFY(m_pGlobal->doubleAuditing());
    // Each view holds one filter, however many runs it took.
    for (const QString &sView : ZlcDoubleAuditing::reportViews())
        QCOMPARE(viewText(sView).count(QStringLiteral("`RAudited` <> '2001-01-01 00:00:00'")), 1);
}

QTEST_MAIN(tst_ZlcDoubleAuditing)
#include "tst_zlcdoubleauditing.moc"
