// The observation-code model: modules of units by the three rules, the
// owner's code table, the text column, the choice lists and the stored
// picture form, and the phone capture's key suffix.
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "core/zlcglobal.h"
#include "defects/obscodes.h"
#include "defects/phonecapture.h"
#include "core/storedpicture.h"
#include "bounded/boundedinflater.h"
#include "defects/zlcunitdefectdlg.h"
#include "defectsfixture.h"
#include "platform/zlcsettings.h"

using namespace DefectsFixture;

// Runs data-driven checks of code lookup, picture unpacking and a description dialog against a
// database created for this run. QtTest calls each _data slot once to build a table, then its
// partner slot once per row, with init before each row. initTestCase fills owners, lots and code
// tables once. init restores units, the ErrorsTransform parameter and the settings group, but not
// lots, owners or codes, so a test that adds those must remove them itself.
class tst_ObsCodes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void modules_data();
    void modules();
    void codeTableOfOwner_data();
    void codeTableOfOwner();
    void badOwnerNameIsNotUsed();
    void textColumn_data();
    void textColumn();
    void choiceLists();
    void splitSkipsEmptyPieces();
    void captureKeySuffix();
    void storedPicture_data();
    void storedPicture();
    void oversizedPictureIsRefused();
    void descriptionDialog_data();
    void descriptionDialog();

private:
    // Created in initTestCase before the shared connection opens, and released in cleanupTestCase
    // after it closes.
    std::unique_ptr<ZlcGlobal> m_pGlobal;
    // Name returned by createDatabase. resetData needs it before every row, because it works on a
    // database by name and not through the shared connection.
    QString m_sDatabase;
};

// The order matters: the database must exist before it is filled, and its name must be known
// before the shared connection can open on it. The false argument leaves out the Refurbished
// columns.
void tst_ObsCodes::initTestCase()
{
    TESTDB_REQUIRE();
    m_sDatabase = TestDb::createDatabase();
    QVERIFY(!m_sDatabase.isEmpty());
    QVERIFY(fillDatabase(m_sDatabase, false));
    m_pGlobal = std::make_unique<ZlcGlobal>();
    QVERIFY(TestDb::open(TestDb::sharedConnection(), m_sDatabase).isOpen());
}

void tst_ObsCodes::init()
{
    QVERIFY(resetData(m_sDatabase));
    // UseTransformParam, which textColumn sets, lives in this group. Left in place, it would carry
    // over into later rows and could change the column that descriptions are read from.
    ZlcSettings::remove(QStringLiteral("Translations"));
}

void tst_ObsCodes::cleanupTestCase()
{
    TestDb::close(TestDb::sharedConnection());
    m_pGlobal.reset();
}

// Each row gives one unit and the module that each of the three rules must return. The rows where
// the columns differ matter most, since they pin down where the rules part.
void tst_ObsCodes::modules_data()
{
    QTest::addColumn<bool>("unitRow");
    QTest::addColumn<QString>("hwId");
    QTest::addColumn<QString>("productType");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("byFunction"); // moduleForUnit
    QTest::addColumn<QString>("byUnit");     // the editors' rule by UnitID
    QTest::addColumn<QString>("byViewer");   // the code viewers' rule

    // 17 digits, so a two-letter prefix makes a 19-character id. The rows below cut it to 16
    // digits or add one, giving 18 and 20 characters, to show that only the exact length counts.
    const QString sStamp = QStringLiteral("20240102030405678");
    const struct { const char *prefix; const char *module; } hand[] = {
        {"DT", "HWX-DET"}, {"FL", "HWX-FSD"}, {"ST", "HWX-HDD"},
        {"MN", "HWX-MON"}, {"PR", "HWX-PRN"}, {"UD", "HWX-USB"}};
    // The product type is SMARTPHONE on purpose: without a recognised prefix it would give MBX, so
    // these rows prove that the prefix wins over the type.
    for (const auto &h : hand)
        QTest::newRow(h.prefix) << true << QLatin1String(h.prefix) + sStamp << "SMARTPHONE" << "AX1"
                                << h.module << h.module << h.module;
    // Only the viewers' rule knows this prefix. The other two fall through to the product type,
    // and DESKTOP gives PCX.
    QTest::newRow("MA, 19 characters") << true << "MA" + sStamp << "DESKTOP" << "AX1" << "PCX" << "PCX" << "MBX";
    QTest::newRow("DT, 18 characters") << true << "DT" + sStamp.left(16) << "DESKTOP" << "AX1"
                                       << "PCX" << "PCX" << "PCX";
    QTest::newRow("DT, 20 characters") << true << "DT" + sStamp + "9" << "DESKTOP" << "AX1"
                                       << "PCX" << "PCX" << "PCX";
    // With the length wrong, the DT prefix is ignored and the product type decides.
    QTest::newRow("DT, 18, smartphone") << true << "DT" + sStamp.left(16) << "SMARTPHONE" << "AX1"
                                        << "MBX" << "MBX" << "MBX";
    QTest::newRow("DT, 20, tablet") << true << "DT" + sStamp + "9" << "TABLET" << "AX1" << "MBX" << "MBX" << "MBX";
    QTest::newRow("Smartphone in other case") << true << "H1" << "Smartphone" << "AX1" << "PCX" << "PCX" << "PCX";
    // The viewers' rule also looks at the code: GENQ1 leads to HWX-DET although the unit is a
    // phone.
    QTest::newRow("GEN code, phone unit") << true << "H1" << "SMARTPHONE" << "GENQ1" << "MBX" << "MBX" << "HWX-DET";
    // An existing row with both fields empty gives HWX-DET by UnitID, while the same empty values
    // passed directly give PCX. The next row shows that a missing unit gives PCX too.
    QTest::newRow("HwID and type empty") << true << "" << "" << "AX1" << "PCX" << "HWX-DET" << "PCX";
    QTest::newRow("no unit row") << false << "" << "" << "AX1" << "PCX" << "PCX" << "PCX";
}

void tst_ObsCodes::modules()
{
    QFETCH(bool, unitRow);
    QFETCH(QString, hwId);
    QFETCH(QString, productType);
    QFETCH(QString, code);
    QFETCH(QString, byFunction);
    QFETCH(QString, byUnit);
    QFETCH(QString, byViewer);
    // Unit 900 is not among the units resetData inserts, so it is absent unless added here, and
    // the next reset deletes it.
    if (unitRow)
        QVERIFY(exec(QStringLiteral("INSERT INTO Units (UnitID, LotID, HwID, ProductType) VALUES (900, 2, '%1', '%2')")
                         .arg(hwId, productType)));
    QCOMPARE(ObsCodes::moduleForUnit(hwId, productType), byFunction);
    QCOMPARE(ObsCodes::moduleOfUnit(900), byUnit);
    QCOMPARE(ObsCodes::viewerModuleOfUnit(900, code), byViewer);
}

// Unit and lot in a row belong together, so both ways to the suffix must reach the same table. Lot
// 3 names the owner NOROW, which has no row in Lots_Owners, and falls back to the common table.
void tst_ObsCodes::codeTableOfOwner_data()
{
    QTest::addColumn<uint>("unit");
    QTest::addColumn<uint>("lot");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("area");
    QTest::newRow("own codes (ACME, Common 0)") << 102u << 1u << "`Clients_Errors_ACME`" << "A - Acme area";
    QTest::newRow("common owner") << 101u << 2u << "`Clients_Errors`" << "A - Alpha";
    QTest::newRow("lot without owner row") << 103u << 3u << "`Clients_Errors`" << "A - Alpha";
}

void tst_ObsCodes::codeTableOfOwner()
{
    QFETCH(uint, unit);
    QFETCH(uint, lot);
    QFETCH(QString, table);
    QFETCH(QString, area);
    QCOMPARE(ObsCodes::codeTable(ObsCodes::codeTableSuffixOfUnit(unit)), table);
    QCOMPARE(ObsCodes::codeTable(ObsCodes::codeTableSuffixOfLot(lot)), table);
    // Area A is in both tables under different names, so the first entry shows which table was
    // really read.
    const ObsCodes::Choices areas = ObsCodes::areaChoices(table, QStringLiteral("PCX"));
    QVERIFY(!areas.isEmpty());
    QCOMPARE(QStringLiteral("%1 - %2").arg(areas.first().first, areas.first().second), area);
}

void tst_ObsCodes::badOwnerNameIsNotUsed()
{
    // A name that cannot be a table name part never reaches a statement.
    QVERIFY(exec(QStringLiteral("INSERT INTO Lots_Owners (ID, Name, Common) VALUES (9, 'X` ; DROP TABLE Units; --', 0);"
                                "INSERT INTO Lots (LotID, Number, Owner, Status) VALUES "
                                "(9, 'L9', 'X` ; DROP TABLE Units; --', 0)")));
    QCOMPARE(ObsCodes::codeTableSuffixOfLot(9), QString());
    // resetData leaves Lots and Lots_Owners alone, so these rows are removed here.
    exec(QStringLiteral("DELETE FROM Lots WHERE LotID = 9; DELETE FROM Lots_Owners WHERE ID = 9"));
}

// Parameters 0, 11 and x must fall back to Description, and with the setting off even a valid 3 is
// ignored.
void tst_ObsCodes::textColumn_data()
{
    QTest::addColumn<bool>("useParam");
    QTest::addColumn<QString>("transform");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text"); // of AX1 in the common table
    QTest::newRow("setting off, parameter 3") << false << "3" << "Description" << "A one";
    QTest::newRow("setting on, parameter 2") << true << "2" << "Transform2" << "A eins";
    QTest::newRow("setting on, parameter 3") << true << "3" << "Transform3" << "A un";
    QTest::newRow("setting on, parameter 0") << true << "0" << "Description" << "A one";
    QTest::newRow("setting on, parameter 11") << true << "11" << "Description" << "A one";
    QTest::newRow("setting on, not a number") << true << "x" << "Description" << "A one";
}

void tst_ObsCodes::textColumn()
{
    QFETCH(bool, useParam);
    QFETCH(QString, transform);
    QFETCH(QString, column);
    QFETCH(QString, text);
    ZlcSettings::setValue(QStringLiteral("Translations/UseTransformParam"), useParam);
    QVERIFY(exec(QStringLiteral("UPDATE Clients_Params SET Data = '%1' WHERE Name = 'ErrorsTransform'").arg(transform)));
    QCOMPARE(ObsCodes::textColumn(), column);
    QCOMPARE(ObsCodes::codeText(QStringLiteral("`Clients_Errors`"), QStringLiteral("PCX"), QStringLiteral("AX1"),
                                ObsCodes::textColumn()),
             text);
    // The description dialog reads through the same rule.
    ZlcUnitDefectDlg dialog(nullptr, 101, QStringLiteral("AX1"));
    // Unit 101 is in lot 2, whose owner is common, so the dialog reads the same table as the
    // direct call above. Its label is filled without the dialog being shown.
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lbl_DescriptionValue"))->text(), text);
}

void tst_ObsCodes::choiceLists()
{
    const QString sTable = QStringLiteral("`Clients_Errors`");
    // "PCX,MBX" rows serve both modules.
    const ObsCodes::Choices mobile = ObsCodes::areaChoices(sTable, QStringLiteral("MBX"));
    // Areas B, from the shared row, and M.
    QCOMPARE(mobile.size(), 2);
    // Three rows have area A and type X, yet the type is listed once.
    QCOMPARE(ObsCodes::typeChoices(sTable, QStringLiteral("PCX"), QStringLiteral("A")),
             (ObsCodes::Choices{{QStringLiteral("X"), QStringLiteral("Ex")}}));
    const ObsCodes::Choices grades = ObsCodes::gradeChoices(sTable, QStringLiteral("PCX"), QStringLiteral("A"),
                                                            QStringLiteral("X"), QStringLiteral("Description"));
    // Grades must come in numeric order; sorted as text, 12 would stand before 2.
    QCOMPARE(grades, (ObsCodes::Choices{{QStringLiteral("1"), QStringLiteral("A one")},
                                        {QStringLiteral("2"), QStringLiteral("A two")},
                                        {QStringLiteral("12"), QStringLiteral("A twelve")}}));
}

void tst_ObsCodes::splitSkipsEmptyPieces()
{
    // Splitting keeps the written order, B2 before A1, whereas joining sorts by character, which
    // puts capitals before small letters and so b1 last.
    QCOMPARE(ObsCodes::splitCodes(QStringLiteral(" B2  A1 ")), (QStringList{"B2", "A1"}));
    QCOMPARE(ObsCodes::splitCodes(QString()), QStringList());
    QCOMPARE(ObsCodes::joinCodes({"b1", "B2", "A12", "A1"}), QStringLiteral("A1 A12 B2 b1"));
}

void tst_ObsCodes::captureKeySuffix()
{
    const QRegularExpression tenChars(QStringLiteral("^[A-Z0-9]{10}$"));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString id = PhoneCapture::randomIdentifier();
        QVERIFY2(tenChars.match(id).hasMatch(), qPrintable(id));
        seen.insert(id);
    }
    // Draws are random, so up to 9 repeats in 200 are tolerated; a constant or barely varying
    // generator still fails.
    QVERIFY(seen.size() > 190);
}

void tst_ObsCodes::storedPicture_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("file");
    const QByteArray baJpeg = encodedImage(Qt::red, "JPG");
    const QByteArray baPng = encodedImage(Qt::green, "PNG");
    QTest::newRow("JPEG") << storedJpeg(Qt::red).toLatin1() << baJpeg;
    QTest::newRow("PNG") << storedPng(Qt::green).toLatin1() << baPng;
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // Hex for four zero bytes, which is what qCompress returns for empty input.
    QTest::newRow("empty picture 00000000") << QByteArray("00000000") << QByteArray();
    QTest::newRow("not hex") << QByteArray("zzzz") << QByteArray();
    // A short stream ends before its end mark: nothing, not a part.
    QTest::newRow("cut stream") << qCompress(baJpeg).toHex().left(200) << QByteArray();
    // A claimed length far above the real one is not trusted.
    QByteArray baLying = qCompress(baPng);
    // qCompress puts the length first, high byte first, so this claims about 2 GB. The picture
    // must still unpack in full.
    baLying[0] = char(0x7f);
    QTest::newRow("lying length") << baLying.toHex() << baPng;
}

void tst_ObsCodes::storedPicture()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, file);
    QCOMPARE(unpackStoredPicture(stored), file);
    // Packing need not reproduce the same stored text; only the way back to the same file bytes is
    // checked.
    if (!file.isEmpty())
        QCOMPARE(unpackStoredPicture(packStoredPicture(file).toLatin1()), file);
}

void tst_ObsCodes::oversizedPictureIsRefused()
{
    // Highly compressible data that inflates past the bound.
    const QByteArray baHuge(InflateCap::kPicture + 1, 'x');
    const QByteArray baStored = qCompress(baHuge).toHex();
    // Shows that the stored text itself is small, so the refusal must come from the inflated size.
    QVERIFY(baStored.size() < 1024 * 1024);
    QVERIFY(unpackStoredPicture(baStored).isEmpty());
}

// Codes read as area, type and grade: GENQ1 is area GEN, type Q, grade 1. DZ1 exists only under
// HWX-DET, yet must be found for desktop units 101 and 102, each in its own owner's table.
void tst_ObsCodes::descriptionDialog_data()
{
    QTest::addColumn<uint>("unit");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("common table") << 101u << "BY3" << "B three";
    QTest::newRow("owner's table") << 102u << "AX1" << "acme one";
    QTest::newRow("PC code only for detached devices") << 101u << "DZ1" << "detached one";
    QTest::newRow("owner's detached code") << 102u << "DZ1" << "acme detached";
    QTest::newRow("GEN code") << 101u << "GENQ1" << "general one";
    QTest::newRow("monitor by its HwID") << 104u << "NS1" << "monitor one";
    QTest::newRow("unknown code") << 101u << "QQ9" << "";
}

void tst_ObsCodes::descriptionDialog()
{
    QFETCH(uint, unit);
    QFETCH(QString, code);
    QFETCH(QString, text);
    ZlcUnitDefectDlg dialog(nullptr, unit, code);
    // show returns at once, unlike exec, so the test can go on to read the labels and click.
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Error code description"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lbl_ErrCodeValue"))->text(), code);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lbl_DescriptionValue"))->text(), text);
    auto *pClose = dialog.findChild<QPushButton *>(QStringLiteral("btn_close"));
    QTest::mouseClick(pClose, Qt::LeftButton);
    // Rejected is also the result of a dialog that was never closed, so the visibility check below
    // is what proves the click worked.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
}

// The dialogs need a QApplication, which QTEST_MAIN creates when built with Qt Widgets. The moc
// include below is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_ObsCodes)
#include "tst_obscodes.moc"
