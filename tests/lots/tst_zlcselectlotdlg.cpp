// The lot chooser over the test database: what it offers, what OK refuses
// and what an accepted choice hands back.
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "lots/zlcselectlotdlg.h"

#include "lotsfixture.h"
#include "support/modalanswerer.h"


namespace {


// Holds the dialog with show() instead of exec(), so the test keeps control and can still read the
// result and the chosen lot after the dialog has closed. Its widgets are found by object name, so
// those names are part of what the tests depend on.
struct Chooser {
    std::unique_ptr<ZlcSelectLotDlg> p{new ZlcSelectLotDlg(nullptr)};

    Chooser()
    {
        p->show();
        if (!QTest::qWaitForWindowExposed(p.get()))
            qWarning("the chooser was not exposed");
    }
    QComboBox *lots() const { return p->findChild<QComboBox *>(QStringLiteral("cmb_Lots")); }
    QStringList items() const
    {
        QStringList texts;
        for (int i = 0; i < lots()->count(); ++i)
            texts << lots()->itemText(i);
        return texts;
    }
    // Presses OK and gives the texts of the boxes it raised.
    QStringList ok() const
    {
        // Set up before the click, because a modal box would hold up mouseClick() until something
        // answers it.
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        QTest::mouseClick(p->findChild<QPushButton *>(QStringLiteral("btn_Ok")), Qt::LeftButton);
        return answerer.texts();
    }
};

// One box with this text is a refusal. An empty list from ok() means that the choice went through.
const QStringList kRefused{"Please select a Lot"};

} // namespace

class tst_ZlcSelectLotDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void offersOpenLots();
    void nothingToChoose_data();
    void nothingToChoose();
    void blankRowAgainRefuses();
    void acceptedChoice();
    void cancel();

private:
    // One string may hold several statements, as init() needs.
    bool sql(const QString &sSql) { return TestDb::rootExec(sSql, m_sDatabase); }

    LotsFixture::Session m_session;
    QString m_sDatabase;
};

void tst_ZlcSelectLotDlg::initTestCase()
{
    TESTDB_REQUIRE();
    QVERIFY(m_session.open());
    m_sDatabase = m_session.databaseName();
    // The rows are copied once, before a test has touched Lots, and init() refills the table from
    // this copy.
    QVERIFY(sql(QStringLiteral("CREATE TABLE Lots_Base AS SELECT * FROM Lots")));
}

void tst_ZlcSelectLotDlg::init()
{
    // nothingToChoose() closes or deletes lots, so the old rows go first and the copy comes back
    // whole. Without the delete the lots would be in the table twice.
    QVERIFY(sql(QStringLiteral("DELETE FROM Lots; INSERT INTO Lots SELECT * FROM Lots_Base;")));
}

void tst_ZlcSelectLotDlg::cleanupTestCase()
{
    m_session.close();
}

void tst_ZlcSelectLotDlg::offersOpenLots()
{
    // Closed (1002, 1005) and pending (1003, 1006) lots are not offered.
    Chooser chooser;
    QCOMPARE(chooser.p->windowTitle(), QStringLiteral("Select destination Lot"));
    // Row 0 is blank and stands for no choice, so the first real lot is at index 1.
    QCOMPARE(chooser.items(), QStringList({"", "N1 - open alpha", "N4 - open gamma"}));
    QCOMPARE(chooser.lots()->currentIndex(), 0);
    QCOMPARE(chooser.ok(), kRefused);
    QVERIFY(chooser.p->isVisible());
}

void tst_ZlcSelectLotDlg::nothingToChoose_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("items");
    // The blank row comes only with a table that has lots: if all are closed it is the single
    // item, with an empty table the list has none. OK has to refuse in both cases.
    QTest::newRow("no open lot") << "UPDATE Lots SET Status = 1 WHERE Status = 0" << QStringList{""};
    QTest::newRow("no lot at all") << "DELETE FROM Lots" << QStringList();
}

void tst_ZlcSelectLotDlg::nothingToChoose()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, items);
    QVERIFY(sql(setup));
    Chooser chooser;
    QCOMPARE(chooser.items(), items);
    QCOMPARE(chooser.ok(), kRefused);
    QVERIFY(chooser.p->isVisible());
    // After a refusal the lot id is 0, which a caller can tell from a chosen lot.
    QCOMPARE(chooser.p->returnLotIdField(), 0u);
}

void tst_ZlcSelectLotDlg::blankRowAgainRefuses()
{
    Chooser chooser;
    chooser.lots()->setFocus();
    QTest::keyClick(chooser.lots(), Qt::Key_Down);
    QCOMPARE(chooser.lots()->currentIndex(), 1);
    // Goes back to the blank row after a real lot was current. OK must judge the row shown now,
    // not the lot that was passed on the way.
    QTest::keyClick(chooser.lots(), Qt::Key_Up);
    QCOMPARE(chooser.lots()->currentIndex(), 0);
    QCOMPARE(chooser.ok(), kRefused);
    QVERIFY(chooser.p->isVisible());
}

void tst_ZlcSelectLotDlg::acceptedChoice()
{
    Chooser chooser;
    // Two choices in a row: the second has to replace the first, so index 2 gives lot 1004 with
    // its number N4 alone, without the description shown in the list.
    chooser.lots()->setCurrentIndex(1);
    chooser.lots()->setCurrentIndex(2);
    QCOMPARE(chooser.ok(), QStringList());
    QVERIFY(!chooser.p->isVisible());
    QCOMPARE(chooser.p->result(), int(QDialog::Accepted));
    QCOMPARE(chooser.p->returnLotIdField(), 1004u);
    QCOMPARE(chooser.p->returnLotTextField(), QStringLiteral("N4"));
}

void tst_ZlcSelectLotDlg::cancel()
{
    Chooser chooser;
    chooser.lots()->setCurrentIndex(1);
    QTest::mouseClick(chooser.p->findChild<QPushButton *>(QStringLiteral("btn_Cancel")), Qt::LeftButton);
    QVERIFY(!chooser.p->isVisible());
    // Rejected is also the result a dialog starts with, so it is the check for visibility above
    // that proves the button worked.
    QCOMPARE(chooser.p->result(), int(QDialog::Rejected));
}

QTEST_MAIN(tst_ZlcSelectLotDlg)
#include "tst_zlcselectlotdlg.moc"
