// The advanced commands over the report views, offscreen on the real views:
// a snippet merged into all three, the refusals with their messages, the
// double-auditing rule for snippets, a view that refuses its new text and
// is restored, and a view missing when the dialog opens.
#include "admin/zlcadvcommandsdlg.h"
#include "admin/zlcdoubleauditing.h"
#include "admin/zlcglobalparamsdlg.h"

#include "admin/globalparamsfixture.h"
#include "support/modalanswerer.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Expected both when the dialog opens and on a later Run.
const char kNoView[] = "No view was found to edit. Please contact Kelvaro support.";
// A well-formed snippet: one column for the select list between two stars.
const char kTag2[] = "*`Units`.`AssetTag` AS `Tag2`*";

} // namespace

// All tests share one database. initTestCase() saves the text of the report views and init() puts
// them back, so a test may change or lose a view. m_baseline and reportViews() are matched by
// index: 0 is Units_Reports, 1 the lot view, 2 the unit view.
class tst_ZlcAdvCommandsDlg : public QObject, public GlobalParamsFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips all tests of the class.
        if (!openDatabase(this))
            QSKIP("no test database server (run the test through ctest)");
        for (const QString &sView : ZlcDoubleAuditing::reportViews())
            m_baseline << viewText(sView);
        // viewText() returns an empty text for a view that does not exist. With such an entry in
        // the baseline, init() would drop the view and have no text to create it again.
        QCOMPARE(m_baseline.count(QString()), 0);
    }
    void init()
    {
        // The flag sits in the global object and outlives a test, so one that switched it on would
        // pass it to the next.
        m_pGlobal->setDoubleAuditing(false);
        // Every test starts from the first-audit views.
        for (int nView = 0; nView < m_baseline.size(); ++nView) {
            // The saved text is a full CREATE statement, which fails while a view of that name
            // exists; hence the DROP in front of it.
            TestDb::rootExec(QStringLiteral("DROP VIEW IF EXISTS %1;").arg(ZlcDoubleAuditing::reportViews().at(nView))
                                 + m_baseline.at(nView),
                             m_sDatabase);
        }
        // doubleAuditingJoinRule() leaves this function behind, and the "no fRefurb" refusal needs
        // it to be absent whatever ran before.
        TestDb::rootExec(QStringLiteral("DROP FUNCTION IF EXISTS fRefurb"), m_sDatabase);
    }
    void cleanupTestCase() { closeDatabase(); }

    void mergedDefinition_data();
    void mergedDefinition();
    void snippetAddsColumnToAllViews();
    void refusals_data();
    void refusals();
    void doubleAuditingJoinRule();
    void failedViewIsRestored();
    void viewLostWhenNeitherTextIsAccepted();
    void missingViewOnOpen();
    void opensFromGlobalParamsShortcut();

private:
    // Types the snippet and presses Run; the boxes are answered and kept.
    QStringList run(ZlcAdvCommandsDlg &dialog, const QString &sSnippet)
    {
        auto *pEditor = dialog.findChild<QPlainTextEdit *>(QStringLiteral("ted_Sql"));
        // Some tests run the same dialog twice; without this the second snippet would be typed
        // into the first.
        pEditor->clear();
        // Line ends are sent as the Return key and the rest as characters: "Delete\nFROM Units"
        // becomes two typed lines with one Return between them.
        const QStringList lines = sSnippet.split(QLatin1Char('\n'));
        for (int nLine = 0; nLine < lines.size(); ++nLine) {
            if (nLine > 0)
                QTest::keyClick(pEditor, Qt::Key_Return);
            QTest::keyClicks(pEditor, lines.at(nLine));
        }
        // Must exist before the click, because a box opened by Run blocks inside mouseClick()
        // until it is answered.
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btn_Run")), Qt::LeftButton);
        // One text per box in the order shown. Callers compare the whole list, so an unexpected
        // extra box fails the test too.
        return answerer.texts();
    }
    QStringList viewTexts() const
    {
        // In the order of reportViews(), so the result compares directly with m_baseline.
        QStringList texts;
        for (const QString &sView : ZlcDoubleAuditing::reportViews())
            texts << viewText(sView);
        return texts;
    }
    QString lastColumn(const QString &sView) const
    {
        // Asks the database for the view's columns rather than searching its text. A view that
        // can't be read gives an empty name.
        const QSqlRecord record = db().record(sView);
        return record.isEmpty() ? QString() : record.fieldName(record.count() - 1);
    }

    QStringList m_baseline;
};

void tst_ZlcAdvCommandsDlg::mergedDefinition_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("snippet");
    QTest::addColumn<QString>("merged");
    // The first FROM belongs to the inner select. Merging there would put the new column into the
    // subquery, so the outer one has to be found.
    QTest::newRow("before the last FROM")
        << "select (select 1 from `u`) AS `x` from `t`" << "*`t`.`b` AS `y`*"
        << "select (select 1 from `u`) AS `x`,`t`.`b` AS `y` from `t`";
    // The keyword is found in capitals as well, and the saved text keeps its own case.
    QTest::newRow("lower and upper case") << "SELECT 1 AS `x` FROM `t`" << "*2 AS `y`*"
                                          << "SELECT 1 AS `x`,2 AS `y` FROM `t`";
    // ValidFrom holds the letters of the keyword after the real FROM. A plain search for the last
    // "from" would split that name.
    QTest::newRow("a name ending in From") << "select `t`.`a` AS `a` from `t` where `t`.`ValidFrom` > 0"
                                           << "*`t`.`b` AS `b`*"
                                           << "select `t`.`a` AS `a`,`t`.`b` AS `b` from `t` where `t`.`ValidFrom` > 0";
    // Nothing to add, so the saved text comes back unchanged and without a stray comma.
    // failedViewIsRestored() uses this to create the views again.
    QTest::newRow("a single star") << "select 1 AS `x` from `t`" << "*" << "select 1 AS `x` from `t`";
}

void tst_ZlcAdvCommandsDlg::mergedDefinition()
{
    QFETCH(QString, saved);
    QFETCH(QString, snippet);
    QFETCH(QString, merged);
    // A static call on texts alone, with no dialog and no view involved.
    QCOMPARE(ZlcAdvCommandsDlg::mergedDefinition(saved, snippet), merged);
}

void tst_ZlcAdvCommandsDlg::snippetAddsColumnToAllViews()
{
    ZlcAdvCommandsDlg dialog(nullptr);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Advanced commands"));
    QCOMPARE(run(dialog, QLatin1String(kTag2)), QStringList{QStringLiteral("Views updated successfully")});
    // Success closes the dialog; the refusals and failures tested further down leave it open.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    for (int nView = 0; nView < m_baseline.size(); ++nView) {
        const QString sView = ZlcDoubleAuditing::reportViews().at(nView);
        // Just before each view's last FROM: the last column of the view.
        QCOMPARE(lastColumn(sView), QStringLiteral("Tag2"));
        // A count of 1 shows that the alias was merged in a single place.
        QCOMPARE(viewText(sView).count(QStringLiteral("AS `Tag2`")), 1);
    }
}

void tst_ZlcAdvCommandsDlg::refusals_data()
{
    QTest::addColumn<bool>("doubleAuditing");
    QTest::addColumn<QString>("snippet");
    QTest::addColumn<QString>("message");
    const QString select = QStringLiteral("The snippet should only be a valid select statement");
    const QString notUpdated =
        QStringLiteral("The SQL statement could not be updated for double auditing. Please contact Kelvaro support");
    QTest::newRow("empty") << false << "   " << "Please enter an SQL snippet to add to the view";
    QTest::newRow("no stars") << false << "`Units`.`AssetTag` AS `Tag2`"
                              << "Please paste the statement exactly as it was received from Kelvaro";
    QTest::newRow("one star") << false << "*`Units`.`AssetTag` AS `Tag2`"
                              << "Please paste the statement exactly as it was received from Kelvaro";
    // This row and the next two put a blank, a tab and a line end after the forbidden word, in
    // different letter case. Each must be recognised.
    QTest::newRow("drop and a blank") << false << "*1 AS `x` from Units; drop view Units_Reports; select 1*" << select;
    QTest::newRow("DROP and a tab") << false << "*1 AS `x`;DROP\tVIEW Units_Reports;select 1*" << select;
    QTest::newRow("Delete and a line end") << false << "*1 AS `x`; Delete\nFROM Units*" << select;
    // The snippet itself is fine; it is refused because init() has dropped fRefurb.
    QTest::newRow("double auditing, no fRefurb") << true << kTag2 << notUpdated;
    // An empty snippet gets the double-auditing message here, not "Please enter an SQL snippet",
    // so the double-auditing check comes before the one for empty text.
    QTest::newRow("double auditing, empty") << true << "" << notUpdated;
}

void tst_ZlcAdvCommandsDlg::refusals()
{
    QFETCH(bool, doubleAuditing);
    QFETCH(QString, snippet);
    QFETCH(QString, message);
    m_pGlobal->setDoubleAuditing(doubleAuditing);
    ZlcAdvCommandsDlg dialog(nullptr);
    dialog.show();
    QCOMPARE(run(dialog, snippet), QStringList{message});
    QVERIFY(dialog.isVisible());
    // Comparing all the views also catches a refusal that comes after a first view was already
    // changed.
    QCOMPARE(viewTexts(), m_baseline);
}

void tst_ZlcAdvCommandsDlg::doubleAuditingJoinRule()
{
    // The switch must run first: init() has dropped fRefurb, and without it the dialog refuses the
    // snippet. init() later restores the views and drops the function, but unit 901 stays in the
    // database for the tests that follow.
    ZlcDoubleAuditing switchOver(db());
    QVERIFY(switchOver.run());
    m_pGlobal->setDoubleAuditing(true);
    // Unit 901 has two devices with Refurbished 0 and one with 1, so the two audits give different
    // counts.
    QVERIFY(TestDb::rootExec(QStringLiteral(
        "INSERT INTO Units (UnitID, LotID, Audited, RAudited) VALUES (901, 1, '2024-01-02 10:00:00', "
        "'2024-02-03 10:00:00');"
        "INSERT INTO Units_Devices (UnitID, Category, Refurbished) VALUES (901, 'CPU', 0), (901, 'RAM', 0),"
        " (901, 'CPU', 1);"),
        m_sDatabase));

    ZlcAdvCommandsDlg dialog(nullptr);
    dialog.show();
    // The snippet joins on UnitID alone; the dialog has to add the audit condition.
    QCOMPARE(run(dialog, QStringLiteral("*(SELECT COUNT(*) FROM Units_Devices WHERE "
                                        "(`Units_Devices`.`UnitID` = `Units`.`UnitID`)) AS `DevCount`*")),
             QStringList{QStringLiteral("Views updated successfully")});
    for (const QString &sView : ZlcDoubleAuditing::reportViews()) {
        // The view's own join and the snippet's, both limited to the audit.
        QCOMPARE(viewText(sView).count(QStringLiteral("`Units_Devices`.`Refurbished` = `fRefurb`()")), 2);
        QCOMPARE(lastColumn(sView), QStringLiteral("DevCount"));
    }
    // MAX gives one value however many rows the view returns for the unit. No row at all would
    // give NULL, read as 0, which matches neither expected count.
    const QString count = QStringLiteral("SELECT MAX(DevCount) FROM Units_Reports WHERE UnitID = 901");
    // The variable belongs to the database session, so it must be set on the connection that
    // scalar() reads from. With 1 only the refurbished CPU counts, giving 1; with 0 the first CPU
    // and the RAM count, giving 2. Without the added condition both would be 3.
    QVERIFY(exec(QStringLiteral("SELECT @pRefurb:= 1")));
    QCOMPARE(scalar(count).toInt(), 1);
    QVERIFY(exec(QStringLiteral("SELECT @pRefurb:= 0")));
    QCOMPARE(scalar(count).toInt(), 2);
}

void tst_ZlcAdvCommandsDlg::failedViewIsRestored()
{
    // LotNumber is new to Units_Reports but taken in the lot view.
    const QString clash = QStringLiteral("*`Units`.`AssetTag` AS `LotNumber`*");
    ZlcAdvCommandsDlg dialog(nullptr);
    dialog.show();
    // On the second run Units_Reports already holds LotNumber. Merging into that text would repeat
    // the column and fail on the first view, so each merge has to start from the text saved
    // earlier.
    for (int nRun = 0; nRun < 2; ++nRun) {
        const QStringList boxes = run(dialog, clash);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith(QLatin1String("View could not be updated. Error message: ")),
                 qPrintable(boxes.first()));
        QVERIFY2(boxes.first().contains(QLatin1String("LotNumber")), qPrintable(boxes.first()));
        QVERIFY(dialog.isVisible());
        // The first view merged once, however many runs; the second as it
        // was; the third untouched.
        QCOMPARE(lastColumn(QStringLiteral("Units_Reports")), QStringLiteral("LotNumber"));
        QCOMPARE(viewText(QStringLiteral("Units_Reports")).count(QStringLiteral("AS `LotNumber`")), 1);
        QCOMPARE(viewText(QStringLiteral("Units_Reports_LotParam")), m_baseline.at(1));
        QCOMPARE(viewText(QStringLiteral("Units_Reports_UnitParam")), m_baseline.at(2));
    }
    // A single star creates the views again from their saved texts.
    QCOMPARE(run(dialog, QStringLiteral("*")), QStringList{QStringLiteral("Views updated successfully")});
    // Units_Reports has lost its LotNumber column again, so a star also undoes a run that stopped
    // halfway.
    QCOMPARE(viewTexts(), m_baseline);
}

void tst_ZlcAdvCommandsDlg::viewLostWhenNeitherTextIsAccepted()
{
    // The lot table goes away while the dialog is open: the lot view takes
    // neither its new text nor its saved one.
    ZlcAdvCommandsDlg dialog(nullptr);
    dialog.show();
    // Renamed after the dialog is built, so its view texts come from a complete database.
    QVERIFY(TestDb::rootExec(QStringLiteral("RENAME TABLE Lots TO Lots_Away"), m_sDatabase));
    const QStringList boxes = run(dialog, QLatin1String(kTag2));
    // Renamed back before the first check on the boxes: a failing QCOMPARE returns from the test
    // and would leave the next ones without Lots.
    QVERIFY(TestDb::rootExec(QStringLiteral("RENAME TABLE Lots_Away TO Lots"), m_sDatabase));
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().startsWith(QLatin1String("View could not be updated and it was not possible to "
                                                    "recreate the original view. Error message: ")),
             qPrintable(boxes.first()));
    QVERIFY(dialog.isVisible());
    QCOMPARE(lastColumn(QStringLiteral("Units_Reports")), QStringLiteral("Tag2"));
    // An empty text means that the view no longer exists. Units_Reports, handled before it, keeps
    // its new column, and the unit view after it is not reached.
    QCOMPARE(viewText(QStringLiteral("Units_Reports_LotParam")), QString());
    QCOMPARE(viewText(QStringLiteral("Units_Reports_UnitParam")), m_baseline.at(2));
}

void tst_ZlcAdvCommandsDlg::missingViewOnOpen()
{
    QVERIFY(exec(QStringLiteral("DROP VIEW Units_Reports_LotParam")));
    std::unique_ptr<ZlcAdvCommandsDlg> pDialog;
    {
        // The box comes out of the constructor, so the answerer has to exist before the dialog.
        // The block ends it before run() sets up its own.
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        pDialog = std::make_unique<ZlcAdvCommandsDlg>(nullptr);
        QCOMPARE(answerer.texts(), QStringList{QLatin1String(kNoView)});
    }
    pDialog->show();
    // The refusal repeats on a second Run, so the first one does not clear the condition.
    for (int nRun = 0; nRun < 2; ++nRun)
        QCOMPARE(run(*pDialog, QLatin1String(kTag2)), QStringList{QLatin1String(kNoView)});
    // With one view missing, the two that exist are left alone as well.
    QCOMPARE(viewText(QStringLiteral("Units_Reports")), m_baseline.at(0));
    QCOMPARE(viewText(QStringLiteral("Units_Reports_UnitParam")), m_baseline.at(2));
}

void tst_ZlcAdvCommandsDlg::opensFromGlobalParamsShortcut()
{
    ZlcGlobalParamsDLg params(nullptr);
    params.show();
    // A shortcut fires only in the active window, so the key press has to wait until activation
    // has taken effect.
    QApplication::setActiveWindow(&params);
    QVERIFY(QTest::qWaitForWindowActive(&params));
    QString sTitle;
    ModalAnswerer answerer;
    // The title is read before reject() closes the dialog. Without the reject the modal dialog
    // would stay open and block the test.
    answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("ZlcAdvCommandsDlg", [&sTitle](QDialog *pDialog) {
        sTitle = pDialog->windowTitle();
        pDialog->reject();
    });
    QTest::keyClick(&params, Qt::Key_A, Qt::ControlModifier);
    // Waits, because the dialog may open from the event loop after keyClick() has returned.
    QTRY_COMPARE(answerer.dialogs.size(), 1);
    QCOMPARE(sTitle, QStringLiteral("Advanced commands"));
    QVERIFY(params.isVisible());
}

// The class is declared in this .cpp, so the moc include below has to stay for its slots to be
// built.
QTEST_MAIN(tst_ZlcAdvCommandsDlg)
#include "tst_zlcadvcommandsdlg.moc"
