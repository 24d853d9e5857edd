// The blank-unit dialog on the test database: the proposed start number
// with and without UnitID ranges, and the units it creates.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

#include "app/zlcglobal.h"
#include "lots/zlcaddunitdlg.h"
#include "net/fieldcodec.h"
#include "support/testdb.h"

#include "lots/lotsfixture.h"

using LotsFixture::BoxAnswerer;

namespace {

const char kConnection[] = "ZQM";

// name, start, end, default, hide
QString rangesRecord(const QList<std::tuple<quint32, quint32, quint32, quint32>> &ranges)
{
    QByteArray record = packUInt32(quint32(ranges.size()));
    for (const auto &range : ranges)
        record += packString16(QStringLiteral("r")) + packUInt32(std::get<0>(range)) + packUInt32(std::get<1>(range))
                  + packUInt32(std::get<2>(range)) + packUInt32(std::get<3>(range));
    return QString::fromLatin1(record.toHex());
}

} // namespace

class tst_ZlcAddUnitDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void proposal_data();
    void proposal();
    void createsBlankUnits();

private:
    bool exec(const QString &sql) { return TestDb::rootExec(sql, m_sDatabase); }
    std::unique_ptr<ZlcGlobal> m_pGlobal;
    QString m_sDatabase;
};

void tst_ZlcAddUnitDlg::initTestCase()
{
    TESTDB_REQUIRE();
    m_sDatabase = TestDb::createDatabase();
    QVERIFY(!m_sDatabase.isEmpty());
    m_pGlobal = std::make_unique<ZlcGlobal>();
    QVERIFY(TestDb::open(QLatin1String(kConnection), m_sDatabase).isOpen());
    m_pGlobal->setUserName(QStringLiteral("ann"));
}

void tst_ZlcAddUnitDlg::proposal_data()
{
    QTest::addColumn<QString>("units");  // UnitIDs present
    QTest::addColumn<QString>("ranges"); // empty: no UnitIDRanges row
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("message");
    QTest::newRow("no ranges") << "(1),(234)" << QString() << "235" << QString();
    QTest::newRow("no ranges, no units") << QString() << QString() << QString() << QString();
    QTest::newRow("default range full") << "(300),(399)" << rangesRecord({{100, 199, 0, 0}, {300, 399, 1, 0}})
                                        << QString()
                                        << "There are no more available UnitID's in the default range. Please "
                                           "choose another range.";
    QTest::newRow("default range empty") << "(1000)" << rangesRecord({{300, 399, 1, 0}}) << "300" << QString();
    QTest::newRow("default range hidden") << "(1000)" << rangesRecord({{300, 399, 1, 1}}) << QString() << QString();
}

void tst_ZlcAddUnitDlg::proposal()
{
    QFETCH(QString, units);
    QFETCH(QString, ranges);
    QFETCH(QString, start);
    QFETCH(QString, message);
    QString sql = QStringLiteral("DELETE FROM Units; DELETE FROM Clients_Params;");
    if (!units.isEmpty())
        sql += QStringLiteral("INSERT INTO Units (UnitID) VALUES %1;").arg(units);
    if (!ranges.isEmpty())
        sql += QStringLiteral("INSERT INTO Clients_Params (Name, Data) VALUES ('UnitIDRanges', '%1');").arg(ranges);
    QVERIFY(exec(sql));
    BoxAnswerer boxes(QMessageBox::Ok);
    ZlcAddUnitDlg dialog(nullptr);
    dialog.setLotId(1001);
    dialog.show();
    QTest::qWait(150);
    auto *pStart = dialog.findChild<QLineEdit *>(QStringLiteral("lne_StartNumber"));
    QCOMPARE(pStart->text(), start);
    QCOMPARE(boxes.texts, message.isEmpty() ? QStringList() : QStringList{message});
    if (ranges.isEmpty() || !start.isEmpty())
        return;
    // Without a chosen range every block is outside it.
    pStart->setText(QStringLiteral("300"));
    dialog.findChild<QLineEdit *>(QStringLiteral("lne_NumberOfUnits"))->setText(QStringLiteral("1"));
    dialog.OnCalcLastNumber();
    auto *pError = dialog.findChild<QLabel *>(QStringLiteral("lbl_ErrMsg"));
    if (message.isEmpty()) {
        QCOMPARE(pError->text(), QStringLiteral("One or more units are outside the chosen range."));
        QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("btn_Ok"))->isEnabled());
    }
}

void tst_ZlcAddUnitDlg::createsBlankUnits()
{
    QVERIFY(exec(QStringLiteral("DELETE FROM Units; DELETE FROM Clients_Params;"
                                "INSERT INTO Units (UnitID) VALUES (505), (701);")));
    BoxAnswerer boxes(QMessageBox::Yes);
    ZlcAddUnitDlg dialog(nullptr);
    dialog.setLotId(1001);
    dialog.show();
    QTest::qWait(100);
    auto *pStart = dialog.findChild<QLineEdit *>(QStringLiteral("lne_StartNumber"));
    auto *pCount = dialog.findChild<QLineEdit *>(QStringLiteral("lne_NumberOfUnits"));
    auto *pOk = dialog.findChild<QPushButton *>(QStringLiteral("btn_Ok"));
    auto *pError = dialog.findChild<QLabel *>(QStringLiteral("lbl_ErrMsg"));

    pStart->setText(QStringLiteral("500"));
    pCount->setText(QStringLiteral("10"));
    dialog.OnCalcLastNumber();
    QCOMPARE(pError->text(), QStringLiteral("One or more unit(s) within the range already exist(s)."));
    QVERIFY(!pOk->isEnabled());
    pCount->setText(QStringLiteral("5"));
    dialog.OnCalcLastNumber();
    QVERIFY(pOk->isEnabled());
    QVERIFY(!dialog.isUnitIdBlockFree(500, 6));

    pCount->setText(QStringLiteral("0"));
    dialog.OnAccept();
    QTRY_COMPARE(boxes.texts, QStringList{"Number of units must be greater that zero"});

    // 701 exists, so the block 700..702 is refused as a whole.
    pStart->setText(QStringLiteral("700"));
    pCount->setText(QStringLiteral("3"));
    dialog.OnAccept();
    QTRY_COMPARE(boxes.texts.size(), 2);
    QVERIFY(boxes.texts.last().startsWith(QStringLiteral("No new units were added")));
    QVERIFY(exec(QStringLiteral("DELETE FROM Units WHERE UnitID = 701")));
    dialog.OnAccept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QSqlQuery query(QSqlDatabase::database(QLatin1String(kConnection)));
    QVERIFY(query.exec(QStringLiteral("SELECT UnitID, LotID, User, Audited, ProductType, Exported, "
                                      "TIMESTAMPDIFF(SECOND, Created, NOW()) FROM Units WHERE UnitID >= 700 "
                                      "ORDER BY UnitID")));
    QList<uint> ids;
    while (query.next()) {
        ids << query.value(0).toUInt();
        QCOMPARE(query.value(1).toUInt(), 1001u);
        QCOMPARE(query.value(2).toString(), QStringLiteral("ann"));
        QCOMPARE(query.value(3).toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                 QStringLiteral("2001-01-01 00:00:00"));
        QCOMPARE(query.value(4).toString(), QString());
        QCOMPARE(query.value(5).toInt(), 0);
        QVERIFY(query.value(6).toInt() < 60);
    }
    QCOMPARE(ids, (QList<uint>{700, 701, 702}));
}

QTEST_MAIN(tst_ZlcAddUnitDlg)
#include "tst_zlcaddunitdlg.moc"
