/*
 * Drives the dialog that signs storage devices as destroyed, degaussed, power washed or erased by
 * an outside tool, using its real widgets and a freshly created database. A typical test inserts a
 * unit with devices, signs in, picks a mode, clicks OK, then reads the row back and decrypts the
 * payload to compare what was stored. The click returns only when the signing run is over, so a
 * ModalAnswerer has to be waiting before it to close message boxes and keep their texts. All tests
 * share one database and a growing unit number, so rows of earlier tests stay in place and each
 * test looks only at the ids it inserted. Saved settings are cleared before each test, because the
 * dialog reads and writes them.
 */
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>

#include "core/zlcglobal.h"
#include "core/zlcusers.h"
#include "devices/zlccertificatebuilder.h"
#include "devices/zlceraseddlg.h"
#include "devices/zlctaggedrecord.h"
#include "fixtures.h"
#include "support/modalanswerer.h"
#include "support/testdb.h"
#include "platform/zlcsettings.h"

using namespace Fixture;

namespace {

const QString kTitle = QStringLiteral("Stalwen Manager");
// Shown for a single device whose payload can't be extended; a run over several devices ends with
// kUnusableRun instead.
const QString kUnusable = QStringLiteral(
    "The device could not be signed because of incorrect existing binary data.\nPlease contact Kelvaro support.");
const QString kUnusableRun = QStringLiteral(
    "One or more devices could not be signed because of incorrect existing binary data.\n"
    "Please contact Kelvaro support.");
const QString kNoSerialRun = QStringLiteral(
    "One or more devices did not have model/serial and could not be signed\n"
    "Please sign them individually once this dialog has closed");
// Eight strings that end a test record. The long-payload row swaps out only entry 0, so the order
// matters there.
const QStringList kTail = {"bench test", "", "2024-05-06 07:08:09", "TM", "TS", "", "", "tester"};
const QStringList kTestFields = {"WEBCAM", "TM", "TS", "Pass", "2024-05-06 07:08:09", "bench test", "tester"};

// The three columns that signing changes. The -1 defaults stay when no row is found, so a missing
// device can't pass for an unsigned one, whose Erased is 0.
struct Row
{
    int erased = -1;
    int type = -1;
    QByteArray data;
};

// Looks the connection up by name at each call rather than keeping a handle, so no copy is left to
// hold the connection open when cleanupTestCase closes it.
QSqlDatabase db()
{
    return QSqlDatabase::database(TestDb::sharedConnection());
}

// Fetches the row afresh from the database, so the tests compare what was really committed and not
// what the dialog holds in memory.
Row readRow(quint32 id)
{
    QSqlQuery query(db());
    query.prepare(QStringLiteral("SELECT Erased, Type, Data FROM Units_Devices WHERE ID = :ID"));
    query.bindValue(QStringLiteral(":ID"), id);
    Row row;
    if (query.exec() && query.next())
        row = Row{query.value(0).toInt(), query.value(1).toInt(), query.value(2).toString().toLatin1()};
    return row;
}

// Undoes the layers of a type 9 payload from the outside in: base64, then the cipher, then JSON.
// Text that doesn't parse gives an empty object, so later lookups return undefined values and the
// comparisons fail rather than crash.
QJsonObject envelopeOf(const Row &row)
{
    return QJsonDocument::fromJson(BlowfishCipher(key()).decrypt(QByteArray::fromBase64(row.data))).object();
}

// The first field of the stored erasure record.
quint32 erasureVersion(const Row &row)
{
    QByteArray plain;
    // Type 9 keeps the binary record as base64 under "oers" inside the encrypted envelope, so it
    // needs no second decryption. In the other types the record itself is encrypted and must first
    // be unwrapped from its packing.
    if (row.type == 9)
        plain = QByteArray::fromBase64(envelopeOf(row).value("oers").toString().toLatin1());
    else
        plain = BlowfishCipher(key()).decrypt(unwrapErasureData(row.type, payloadOf(row.type, row.data)));
    return takeUInt32(plain);
}

// On the indicator: a radio button reacts only where its indicator and text are.
void clickRadio(QRadioButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

// Gets the expected name-based UUID from Python's uuid module, so the dialog's result is checked
// against an independent implementation. If Python can't start or takes longer than ten seconds,
// the returned text is empty or incomplete and the caller's comparison fails.
QString pythonUuid5(const QString &ns, const QString &name)
{
    QProcess python;
    // The namespace and name travel as separate arguments, not inside the script text, so spaces
    // and colons in a timestamp need no quoting.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {"-c", "import sys, uuid; print(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2]))", ns, name});
    python.waitForFinished(10000);
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

} // namespace

// Each private slot is run by QtTest, and a slot ending in _data supplies the rows for the slot of
// the same name. Helpers therefore stay outside the slots section, or they would be run as tests.
class TstZlcErasedDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void signAndReadBack_data();
    void signAndReadBack();
    void envelopeKeys_data();
    void envelopeKeys();
    void wipeFields_data();
    void wipeFields();
    void signingsGetNewIds();
    void failedStoreRollsBack();

    void signInStates();
    void signInThenMode();
    void typedModel();
    void deviceWithoutSerialSkipped();
    void cancelStopsRun();
    void unitsListed();

    void unusablePayload_data();
    void unusablePayload();
    void unusableInRunShownOnce();

    void firstToggleFillsCombos();
    void savedListsAndLast_data();
    void savedListsAndLast();

private:
    quint32 addUnit(const QString &serial, const QString &model = QStringLiteral("HostModel"));
    // The defaults describe an ordinary disk that can be signed. Tests override only the value
    // they are about, and expected results elsewhere rely on M1, S1 and the fixed 500GB.
    quint32 addDevice(quint32 unit, int type, const QByteArray &data, const QString &model = QStringLiteral("M1"),
                      const QString &serial = QStringLiteral("S1"), const QString &info1 = QStringLiteral("SATA HDD"),
                      const QString &info2 = QStringLiteral("SMART: OK"), const QString &speed = QStringLiteral("7200"));
    void signIn(ZlcErasedDlg &dlg, const QString &user, const QString &password);
    // Signs the devices through the dialog; the boxes shown are kept.
    bool sign(const QList<quint32> &ids, const QString &mode, ModalAnswerer &boxes, const QString &product = QString(),
              const QString &method = QString());

    // Owned by the test object through its QObject parent. It supplies the user name and server id
    // that the tests expect to find in signed records.
    ZlcGlobal *m_pGlobal = nullptr;
    QString m_sDatabase;
    // Number of the next unit. It only grows, so units never collide although rows are not deleted
    // between tests.
    quint32 m_nNextUnit = 500;
};

void TstZlcErasedDlg::initTestCase()
{
    TESTDB_REQUIRE();
    m_sDatabase = TestDb::createDatabase();
    QVERIFY(!m_sDatabase.isEmpty());
    m_pGlobal = new ZlcGlobal(this);
    QVERIFY(TestDb::open(m_pGlobal->connectionName(), m_sDatabase).isOpen());
    // Payloads are built and read back here with the same key(), so the dialog has to work with
    // that key too for the two sides to understand each other.
    m_pGlobal->setCipherKey(key());
    // Signed records are expected to name this user, not the one who signs in through the dialog.
    // Keeping the two names different lets the tests tell them apart.
    m_pGlobal->setUserName(QStringLiteral("operator"));
    m_pGlobal->setMainServerId(QStringLiteral("SRV-1"));

    QSqlQuery users(db());
    users.prepare(QStringLiteral("INSERT INTO Users (UserName, Password) VALUES (:Name, :Password)"));
    for (const auto &user : {qMakePair(QStringLiteral("alice"), QStringLiteral("alice-pw")),
                             qMakePair(QStringLiteral("bob"), QStringLiteral("bob-pw"))}) {
        users.bindValue(QStringLiteral(":Name"), user.first);
        // The table holds the hash made by the application's own function, so the sign-in tests
        // follow its format if that changes.
        users.bindValue(QStringLiteral(":Password"), ZlcUsers::passwordHash(user.second));
        QVERIFY2(users.exec(), qPrintable(users.lastError().text()));
    }
}

void TstZlcErasedDlg::cleanupTestCase()
{
    TestDb::close(TestDb::sharedConnection());
}

// QtTest calls this before each test function and each data row, so a product or method saved by
// one signing can't show up in the next one's lists.
void TstZlcErasedDlg::init()
{
    ZlcSettings::remove(QStringLiteral("ExtErsProducts"));
    ZlcSettings::remove(QStringLiteral("ExtErsMethods"));
}

// Inserts the host machine of a device and returns its number. A failed insert only prints a
// warning and the number is returned all the same, so the cause has to be looked up in the test
// output.
quint32 TstZlcErasedDlg::addUnit(const QString &serial, const QString &model)
{
    const quint32 unit = m_nNextUnit++;
    QSqlQuery query(db());
    query.prepare(QStringLiteral("INSERT INTO Units (UnitID, ProductType, Manufacturer, Model, SerialNumber, AssetTag) "
                                 "VALUES (:UnitID, 'Laptop', 'HostMaker', :Model, :Serial, 'AT-1')"));
    query.bindValue(QStringLiteral(":UnitID"), unit);
    query.bindValue(QStringLiteral(":Model"), model);
    query.bindValue(QStringLiteral(":Serial"), serial);
    if (!query.exec())
        qWarning() << query.lastError().text();
    return unit;
}

quint32 TstZlcErasedDlg::addDevice(quint32 unit, int type, const QByteArray &data, const QString &model,
                                   const QString &serial, const QString &info1, const QString &info2,
                                   const QString &speed)
{
    QSqlQuery query(db());
    query.prepare(QStringLiteral(
        "INSERT INTO Units_Devices (UnitID, Category, Manufacturer, Model, Serial, Size, Speed, Info1, Info2, Didx, "
        "Type, Data) VALUES (:UnitID, 'STORAGE', 'DevMaker', :Model, :Serial, '500GB', :Speed, :Info1, :Info2, 2, "
        ":Type, :Data)"));
    query.bindValue(QStringLiteral(":UnitID"), unit);
    query.bindValue(QStringLiteral(":Model"), model);
    query.bindValue(QStringLiteral(":Serial"), serial);
    query.bindValue(QStringLiteral(":Speed"), speed);
    query.bindValue(QStringLiteral(":Info1"), info1);
    query.bindValue(QStringLiteral(":Info2"), info2);
    query.bindValue(QStringLiteral(":Type"), type);
    // Bound as text because payloads are kept in printable form, hex or base64, and readRow
    // converts them back through Latin-1 in the same way.
    query.bindValue(QStringLiteral(":Data"), QString::fromLatin1(data));
    if (!query.exec())
        qWarning() << query.lastError().text();
    // After a failed insert there is no valid id and this gives 0, which readRow then reports as a
    // missing row.
    return query.lastInsertId().toUInt();
}

void TstZlcErasedDlg::signIn(ZlcErasedDlg &dlg, const QString &user, const QString &password)
{
    auto *users = dlg.findChild<QComboBox *>("cmb_User");
    auto *edit = dlg.findChild<QLineEdit *>("lne_Password");
    // An unknown name makes findText return -1, which deselects the user, so a sign-in with it
    // can't succeed by using the previously selected one.
    users->setCurrentIndex(users->findText(user));
    // A test may sign in twice on the same dialog; without clearing, the second password would be
    // added to the first.
    edit->clear();
    QTest::keyClicks(edit, password);
    // Return in the password field submits the sign-in; there is no separate button to click.
    QTest::keyClick(edit, Qt::Key_Return);
}

// Runs one complete signing and tells whether the dialog was accepted. Product and method count
// only in the outside-erasure mode. The unnamed parameter isn't read; it makes callers create the
// answerer first, since a message box opened with nobody to close it would block the click below.
bool TstZlcErasedDlg::sign(const QList<quint32> &ids, const QString &mode, ModalAnswerer & /* alive while signing */,
                           const QString &product, const QString &method)
{
    ZlcErasedDlg dlg(nullptr, ids);
    // Shown without exec(), so control stays with the test and the clicks land on laid-out,
    // visible widgets.
    dlg.show();
    signIn(dlg, "bob", "bob-pw");
    clickRadio(dlg.findChild<QRadioButton *>(mode));
    // The combos are set after the radio click because the first switch to this mode fills them
    // from the settings, which would overwrite text entered earlier.
    if (mode == "rbt_ErasedExt") {
        dlg.findChild<QComboBox *>("cmb_ErsProduct")->setCurrentText(product);
        dlg.findChild<QComboBox *>("cmb_ErsMethod")->setCurrentText(method);
    }
    QTest::mouseClick(dlg.findChild<QPushButton *>("btn_Ok"), Qt::LeftButton);
    // A dialog that was never accepted still has the initial result, Rejected, so false also
    // covers one that refused and stayed open.
    return dlg.result() == QDialog::Accepted;
}

// --- signing and reading back ----------------------------------------------

void TstZlcErasedDlg::signAndReadBack_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("erased");
    QTest::addColumn<int>("newType");
    QTest::addColumn<quint32>("version");
    QTest::addColumn<QStringList>("erasure"); // kind, model, size, serial, result, method, passes, user, hostSerial
    QTest::addColumn<bool>("keepsTest");
    QTest::addColumn<int>("tag");

    // The same test record feeds all rows that expect tests to survive, packed in the way each
    // payload type needs.
    const QByteArray testRec = testRecord(2, 11, 2u, kTail);
    // The values of a previous erasure. They all differ from those of the inserted device, which
    // shows whether a field was kept from the record or taken from the row.
    const QStringList oldStrings = {"2020-01-01 00:00:00", "OldModel", "OldSerial", "OldHost", "1TB", "olduser"};
    // Expected when no erasure record existed: model, size and serial come from the device row,
    // the host serial from its unit, and the pass count is 0.
    const QStringList fresh = {"", "M1", "500GB", "S1", "Destroyed", "Destroyed", "0", "operator", "HS"};
    // Expected when an erasure record existed: the description of the drive, the three passes and
    // the old host stay, while result, method and user are replaced. The signing thus amends the
    // old record instead of starting a new one.
    auto kept = [](const QString &result, const QString &method) {
        return QStringList{"SSD", "OldModel", "1TB", "OldSerial", result, method, "3", "operator", "OldHost"};
    };
    QJsonObject testsOnly{{"vers", 1}, {"type", 1}, {"otpe", 1}, {"otst", QString::fromLatin1(testRec.toBase64())},
                          {"test", QJsonObject{{"ftrTResult", "Pass"}}}};

    // A device without payload gets a type 9 envelope. The tag column is -1 wherever the result
    // isn't a tagged record, which skips that check.
    QTest::newRow("type 0 destroyed") << 0 << QByteArray() << "rbt_Destroyed" << 6 << 9 << 1u << fresh << false << -1;
    QTest::newRow("type 9 tests only") << 9 << envelopeText(testsOnly) << "rbt_Destroyed" << 6 << 9 << 1u << fresh
                                       << true << -1;
    QStringList degaussed = fresh;
    // Entries 4 and 5 are result and method; both carry the same word when a drive is destroyed or
    // degaussed.
    degaussed[4] = degaussed[5] = "Degaussed";
    // Type 6 holds only a test part, so adding an erasure turns it into type 7, which holds both
    // parts under a tag. The short test part here gives tag 1.
    QTest::newRow("type 6 degaussed") << 6 << packedPart(testRec) << "rbt_Degaussed" << 5 << 7 << 1u << degaussed
                                      << true << 1;
    const QByteArray v1 = erasureRecord(1, 3, 1u, 3, 2, oldStrings);
    QTest::newRow("type 5 v1 destroyed") << 5 << packedPart(v1) << "rbt_Destroyed" << 6 << 5 << 1u
                                         << kept("Destroyed", "Destroyed") << false << -1;
    // Power washing is stored as an erasure whose method is text, so the version 1 record becomes
    // version 2 and the result reads Erased instead of repeating the method.
    QTest::newRow("type 5 v1 power wash") << 5 << packedPart(v1) << "rbt_PowerWash" << 8 << 5 << 2u
                                          << kept("Erased", "PowerWashed") << false << -1;
    // Version 2 carries its method as text where versions 1 and 3 carry a number. Degaussing
    // brings it back to version 1.
    const QByteArray v2 = erasureRecord(2, 8, QStringLiteral("Old tool - wipe"), 3, 2, oldStrings);
    QTest::newRow("type 5 v2 degaussed") << 5 << packedPart(v2) << "rbt_Degaussed" << 5 << 5 << 1u
                                         << kept("Degaussed", "Degaussed") << false << -1;
    const QByteArray v3 = erasureRecord(3, 3, 32u, 3, 2, oldStrings);
    // A version 3 record stays version 3 when destroyed, whereas versions 2 and 4 fall back to 1.
    // The next row shows that power washing moves version 3 to 2 as well.
    QTest::newRow("type 5 v3 destroyed") << 5 << packedPart(v3) << "rbt_Destroyed" << 6 << 5 << 3u
                                         << kept("Destroyed", "Destroyed") << false << -1;
    QTest::newRow("type 5 v3 power wash") << 5 << packedPart(v3) << "rbt_PowerWash" << 8 << 5 << 2u
                                          << kept("Erased", "PowerWashed") << false << -1;
    QTest::newRow("type 5 v4 destroyed")
        << 5 << packedPart(erasureRecord(4, 3, QVariant(), 3, 2, oldStrings)) << "rbt_Destroyed" << 6 << 5 << 1u
        << kept("Destroyed", "Destroyed") << false << -1;
    // Signing a type 7 record replaces its erasure part only: the tag stays 3, the record version
    // stays 3 and the test part must read back the same.
    QTest::newRow("type 7 tag 3 v3") << 7 << tagged(3, packedPart(testRec), packedPart(v3)).toHex()
                                     << "rbt_Degaussed" << 5 << 7 << 3u << kept("Degaussed", "Degaussed") << true << 3;
    QTest::newRow("type 7 tag 1 v1") << 7 << tagged(1, packedPart(testRec), packedPart(v1)).toHex()
                                     << "rbt_Destroyed" << 6 << 7 << 1u << kept("Destroyed", "Destroyed") << true << 1;
    // An empty erasure part counts as no erasure, so the values come from the device row as they
    // do for type 0.
    QTest::newRow("type 7 without erasure part")
        << 7 << tagged(1, packedPart(testRec), QByteArray()).toHex() << "rbt_Destroyed" << 6 << 7 << 1u << fresh
        << true << 1;

    // A test part too long for two-byte lengths moves to the tag-3 layout.
    QRandomGenerator random(42);
    QByteArray noise(45000, Qt::Uninitialized);
    // Random data is used because repeated text would compress to almost nothing. The size is a
    // multiple of four, so 45000 / 4 = 11250 words fill the buffer with no uninitialised tail, and
    // base64 turns it into 60000 characters.
    random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    QStringList longTail = kTail;
    longTail[0] = QString::fromLatin1(noise.toBase64());
    QTest::newRow("type 6 long test part") << 6 << packedPart(testRecord(2, 11, 2u, longTail)) << "rbt_Destroyed"
                                           << 6 << 7 << 1u << fresh << true << 3;
}

void TstZlcErasedDlg::signAndReadBack()
{
    QFETCH(int, type);
    QFETCH(QByteArray, data);
    QFETCH(QString, mode);
    QFETCH(int, erased);
    QFETCH(int, newType);
    QFETCH(quint32, version);
    QFETCH(QStringList, erasure);
    QFETCH(bool, keepsTest);
    QFETCH(int, tag);

    // Read from the input before signing, as the reference for what must survive.
    const ZlcTestInfo testBefore = readTest(type, data, false, 0);
    const quint32 id = addDevice(addUnit("HS"), type, data);
    ModalAnswerer boxes;
    boxes.closeEveryBox();
    QVERIFY(sign({id}, mode, boxes));
    // A successful signing is silent; any text here means the dialog complained and still closed.
    QCOMPARE(boxes.texts(), QStringList());

    const Row row = readRow(id);
    QCOMPARE(row.erased, erased);
    QCOMPARE(row.type, newType);
    // Checked on the raw record because the decoded fields below don't show which version they
    // came from.
    QCOMPARE(erasureVersion(row), version);

    const ZlcErasureInfo info = readErasure(row.type, row.data);
    QStringList actual = {info.kind,   info.model,  info.size, info.serial,    info.result,
                          info.method, info.passes, info.user, info.hostSerial};
    QCOMPARE(actual, erasure);
    QVERIFY(!info.time.isEmpty());
    // The time must be replaced even where the old record is amended; this is the timestamp in
    // oldStrings.
    QVERIFY(info.time != "2020-01-01 00:00:00");

    if (keepsTest) {
        // Without this, two unreadable test parts would compare as equal and the row would pass
        // for nothing.
        QVERIFY(!testBefore.isEmpty());
        QCOMPARE(fields(readTest(row.type, row.data, false, 0)), fields(testBefore));
    }
    if (tag >= 0) {
        const ZlcTaggedRecord record = ZlcTaggedRecord::read(QByteArray::fromHex(row.data));
        QCOMPARE(int(record.tag), tag);
        // The old type 6 column value is moved into the tagged record as it is, byte for byte, not
        // unpacked and packed again.
        if (type == 6)
            QCOMPARE(record.testPart, data);
        // Proves that the input really exceeds 65535 bytes, the largest two-byte length, so tag 3
        // was needed and not chosen by chance.
        if (tag == 3 && type == 6)
            QVERIFY(data.size() > 0xFFFF);
    }
}

void TstZlcErasedDlg::envelopeKeys_data()
{
    QTest::addColumn<QJsonObject>("before");
    // The objects and records columns are the expected "type" and "otpe". Both add up from 1 for
    // tests and 2 for an erasure, so a device with tests goes from 1 to 3 and one without payload
    // gets 2.
    QTest::addColumn<int>("objects");
    QTest::addColumn<int>("records");
    QTest::addColumn<QStringList>("keptKeys");

    const QJsonObject testObject{{"ftrTResult", "Pass"}};
    QTest::newRow("no payload") << QJsonObject() << 2 << 2 << QStringList();
    // The "station" key means nothing to the signing and must still be there afterwards, which
    // shows that the envelope is extended and not rebuilt from known keys.
    QTest::newRow("tests only") << QJsonObject{{"vers", 1}, {"type", 1}, {"otpe", 1}, {"otst", "AAAA"},
                                               {"test", testObject}, {"station", "X"}}
                                << 3 << 3 << QStringList{"otst", "test", "station"};
    // The flags are already 3 and must stay 3. The old "wipe" object isn't among the kept keys
    // because signing replaces it.
    QTest::newRow("both") << QJsonObject{{"vers", 1}, {"type", 3}, {"otpe", 3}, {"otst", "AAAA"}, {"test", testObject},
                                         {"wipe", QJsonObject{{"fwrWMethod", "old"}}}}
                          << 3 << 3 << QStringList{"otst", "test"};
}

void TstZlcErasedDlg::envelopeKeys()
{
    QFETCH(QJsonObject, before);
    QFETCH(int, objects);
    QFETCH(int, records);
    QFETCH(QStringList, keptKeys);

    // An empty object stands for a device without payload, which is type 0, not an encrypted empty
    // envelope.
    const quint32 id = before.isEmpty() ? addDevice(addUnit("HS"), 0, QByteArray())
                                        : addDevice(addUnit("HS"), 9, envelopeText(before));
    ModalAnswerer boxes;
    boxes.closeEveryBox();
    QVERIFY(sign({id}, "rbt_Destroyed", boxes));

    const QJsonObject after = envelopeOf(readRow(id));
    // The default of -1 makes a missing key fail; without it a missing number would read as 0.
    QCOMPARE(after.value("vers").toInt(-1), 1);
    QCOMPARE(after.value("type").toInt(-1), objects);
    QCOMPARE(after.value("otpe").toInt(-1), records);
    for (const QString &key : keptKeys)
        QCOMPARE(after.value(key), before.value(key));

    const QJsonObject wipe = after.value("wipe").toObject();
    QCOMPARE(wipe.value("fwrWMethod").toString(), QStringLiteral("Destroyed"));
    // The JSON type matters as well as the value: a string "2" would be refused here. The number
    // is the Didx that addDevice writes.
    QVERIFY(wipe.value("fwrSIndex").isDouble());
    QCOMPARE(wipe.value("fwrSIndex").toDouble(), 2.0);
    QVERIFY(wipe.value("fwrSSolid").isBool());
    QCOMPARE(wipe.value("fwrGSID").toString(), QStringLiteral("SRV-1"));
    QCOMPARE(wipe.value("fwrUUser").toString(), QStringLiteral("operator"));
    QCOMPARE(wipe.value("fwrGSerial").toString(), QStringLiteral("HS"));
    QCOMPARE(wipe.value("fwrWDuration").toString(), QStringLiteral("00:00:00"));
    // A signing has no duration, so start and end are the same moment, matching the 00:00:00
    // above.
    QCOMPARE(wipe.value("fwrWEnd"), wipe.value("fwrWStart"));
}

void TstZlcErasedDlg::wipeFields_data()
{
    QTest::addColumn<QString>("info1");
    QTest::addColumn<QString>("info2");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("method");
    // fwrSTrasnport, fwrSType, fwrSSpeed, fwrSSMart, fwrGVer, fwrWMethod, record method
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("solid");

    // In the modes other than outside erasure the version field names the application and carries
    // the current day in brackets.
    const QString tag = QStringLiteral("ZQM 228 ( %1 )").arg(QDate::currentDate().toString("yyyy-MM-dd"));
    // Info1 splits into transport and type, so "SATA HDD" gives "SATA" and "HDD". The label
    // "SMART: " is cut from Info2 and leaves "OK".
    QTest::newRow("two words") << "SATA HDD" << "SMART: OK" << "7200" << "rbt_Destroyed" << "" << ""
                               << QStringList{"SATA", "HDD", "OK", "OK", tag, "Destroyed", "Destroyed"} << false;
    // A single word is the type and leaves the transport empty. The label is removed from the
    // middle too, so "Good SMART: x" becomes "Good x". A speed of blanks counts as no speed, which
    // marks the drive as solid.
    QTest::newRow("one word, power wash") << "NVME" << "Good SMART: x" << "  " << "rbt_PowerWash" << "" << ""
                                          << QStringList{"", "NVME", "Good x", "Good x", tag, "PowerWashed",
                                                         "PowerWashed"}
                                          << true;
    // For an outside erasure, product and method go to fwrGVer and fwrWMethod, and empty ones stay
    // empty there. The binary record puts "Not specified" in place of each.
    QTest::newRow("outside, both empty") << "SSD" << "" << "" << "rbt_ErasedExt" << "" << ""
                                         << QStringList{"", "SSD", "", "", "", "", "Not specified - Not specified"}
                                         << true;
    // The envelope keeps the texts with their blanks, while the record joins the trimmed ones: "
    // Tool 7 " and " Purge " become "Tool 7 - Purge". The drive isn't solid although its type is
    // SSD, because the speed 5400 decides and not the name.
    QTest::newRow("outside, untrimmed") << "USB SSD" << "" << "5400" << "rbt_ErasedExt" << " Tool 7 " << " Purge "
                                        << QStringList{"USB", "SSD", "", "", " Tool 7 ", " Purge ", "Tool 7 - Purge"}
                                        << false;
}

void TstZlcErasedDlg::wipeFields()
{
    QFETCH(QString, info1);
    QFETCH(QString, info2);
    QFETCH(QString, speed);
    QFETCH(QString, mode);
    QFETCH(QString, product);
    QFETCH(QString, method);
    QFETCH(QStringList, expected);
    QFETCH(bool, solid);

    const quint32 id = addDevice(addUnit("HS"), 0, QByteArray(), "M1", "SER-9", info1, info2, speed);
    ModalAnswerer boxes;
    boxes.closeEveryBox();
    QVERIFY(sign({id}, mode, boxes, product, method));
    const Row row = readRow(id);
    const QJsonObject wipe = envelopeOf(row).value("wipe").toObject();
    const QStringList actual = {wipe.value("fwrSTrasnport").toString(), wipe.value("fwrSType").toString(),
                                wipe.value("fwrSSpeed").toString(),     wipe.value("fwrSSMart").toString(),
                                wipe.value("fwrGVer").toString(),       wipe.value("fwrWMethod").toString(),
                                readErasure(row.type, row.data).method};
    QCOMPARE(actual, expected);
    // The default is the opposite of the expected value, so a missing or non-boolean entry fails
    // in both cases.
    QCOMPARE(wipe.value("fwrSSolid").toBool(!solid), solid);

    const QString start = wipe.value("fwrWStart").toString();
    QVERIFY(QDateTime::fromString(start, "yyyy-MM-dd hh:mm:ss").isValid());
    // Skips the first character of the constant and takes the 36 characters of a UUID written with
    // dashes.
    const QString ns = QString::fromLatin1(ZlcCertificateBuilder::kCertificateNamespace).mid(1, 36);
    // The name behind the id is the serial directly followed by the start time, with no separator,
    // for example "SER-92024-05-06 07:08:09". The stored start is used, as the clock may have
    // moved on since.
    QCOMPARE(wipe.value("fwrWUUID").toString(), pythonUuid5(ns, "SER-9" + start));
}

void TstZlcErasedDlg::signingsGetNewIds()
{
    const quint32 id = addDevice(addUnit("HS"), 0, QByteArray());
    ModalAnswerer boxes;
    boxes.closeEveryBox();
    QVERIFY(sign({id}, "rbt_Destroyed", boxes));
    const QString first = envelopeOf(readRow(id)).value("wipe").toObject().value("fwrWUUID").toString();
    // The id depends on the serial and a start time in whole seconds. Waiting more than one second
    // guarantees a different time; two signings within the same second would share an id.
    QTest::qWait(1100);
    QVERIFY(sign({id}, "rbt_Degaussed", boxes));
    const QString second = envelopeOf(readRow(id)).value("wipe").toObject().value("fwrWUUID").toString();
    // Rules out an empty or cut first id, which would differ from the second one for the wrong
    // reason.
    QCOMPARE(first.size(), 36);
    QVERIFY(first != second);
}

void TstZlcErasedDlg::failedStoreRollsBack()
{
    const quint32 id = addDevice(addUnit("HS"), 0, QByteArray());
    // The trigger refuses the update that would turn type 0 into type 9, as a database error in
    // the middle of storing. The delimiter is changed because the trigger body contains
    // semicolons, which would otherwise end the statement early.
    QVERIFY(TestDb::rootExec(QStringLiteral(
        "DELIMITER //\n"
        "CREATE TRIGGER no_type_change BEFORE UPDATE ON Units_Devices FOR EACH ROW "
        "IF NEW.Type <> OLD.Type THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Type change refused'; END IF//\n"
        "DELIMITER ;\n"),
        m_sDatabase));
    ModalAnswerer boxes;
    boxes.closeEveryBox();
    const bool accepted = sign({id}, "rbt_Destroyed", boxes);
    // Dropped before the first check, because a failing QVERIFY leaves the function at once and
    // the trigger would then break the signings of later tests.
    TestDb::rootExec(QStringLiteral("DROP TRIGGER no_type_change;"), m_sDatabase);

    QVERIFY(!accepted);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.first().title, kTitle);
    QCOMPARE(boxes.boxes.first().icon, QMessageBox::Critical);
    // The user sees the database's own message, passed on unchanged.
    QCOMPARE(boxes.boxes.first().text, QStringLiteral("Type change refused"));
    const Row row = readRow(id);
    // The device must look as if it had never been signed: neither the status nor the payload may
    // remain from the failed attempt.
    QCOMPARE(row.erased, 0);
    QCOMPARE(row.type, 0);
    QCOMPARE(row.data, QByteArray());
}

// --- dialog states ---------------------------------------------------------

void TstZlcErasedDlg::signInStates()
{
    ZlcErasedDlg dlg(nullptr, {addDevice(addUnit("HS"), 0, QByteArray())});
    dlg.show();
    auto *status = dlg.findChild<QLabel *>("lbl_Status");
    auto *ok = dlg.findChild<QPushButton *>("btn_Ok");
    // The mode is chosen first, so from here on the state of OK depends on the sign-in alone.
    clickRadio(dlg.findChild<QRadioButton *>("rbt_Destroyed"));

    // The password is valid, but for the other user, so the check has to be made against the
    // selected one.
    signIn(dlg, "alice", "bob-pw");
    QCOMPARE(status->text(), QStringLiteral("Wrong password, please try again"));
    QVERIFY(status->styleSheet().contains("#DF0101"));
    QVERIFY(!ok->isEnabled());

    signIn(dlg, "alice", "alice-pw");
    QCOMPARE(status->text(), QStringLiteral("Sign-in correct"));
    QVERIFY(status->styleSheet().contains("green"));
    QVERIFY(ok->isEnabled());

    auto *users = dlg.findChild<QComboBox *>("cmb_User");
    // Changing the user withdraws the sign-in: the message goes and OK is locked again, or one
    // user's password could sign under another's name.
    users->setCurrentIndex(users->findText("bob"));
    QCOMPARE(status->text(), QString());
    QVERIFY(!ok->isEnabled());
}

void TstZlcErasedDlg::signInThenMode()
{
    ZlcErasedDlg dlg(nullptr, {addDevice(addUnit("HS"), 0, QByteArray())});
    dlg.show();
    signIn(dlg, "bob", "bob-pw");
    auto *ok = dlg.findChild<QPushButton *>("btn_Ok");
    // Signing in alone isn't enough. Together with signInStates this shows that OK needs both
    // conditions, in either order.
    QVERIFY(!ok->isEnabled());
    clickRadio(dlg.findChild<QRadioButton *>("rbt_PowerWash"));
    QVERIFY(ok->isEnabled());
}

void TstZlcErasedDlg::typedModel()
{
    // Both the unit and the device lack a model, while the serial is known. The dialog must
    // therefore ask for the model only and keep the serial locked.
    const quint32 id = addDevice(addUnit("HS", QString()), 0, QByteArray(), QString(), "S-77");
    ZlcErasedDlg dlg(nullptr, {id});
    dlg.show();
    auto *model = dlg.findChild<QLineEdit *>("lne_DevModel");
    auto *serial = dlg.findChild<QLineEdit *>("lne_DevSerial");
    QVERIFY(model->isEnabled() && !model->isReadOnly());
    QCOMPARE(serial->text(), QStringLiteral("S-77"));
    QVERIFY(serial->isReadOnly());

    signIn(dlg, "bob", "bob-pw");
    clickRadio(dlg.findChild<QRadioButton *>("rbt_Destroyed"));
    ModalAnswerer boxes;
    boxes.closeEveryBox();
    QTest::mouseClick(dlg.findChild<QPushButton *>("btn_Ok"), Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList{"Please enter a device model name."});
    // A missing model is an input error, so the dialog stays open for another try and nothing has
    // been stored.
    QVERIFY(dlg.isVisible());
    QCOMPARE(readRow(id).erased, 0);

    QTest::keyClicks(model, "Typed 1");
    QTest::mouseClick(dlg.findChild<QPushButton *>("btn_Ok"), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    const Row row = readRow(id);
    // The typed name has to reach both copies of the data, the binary record and the "wipe"
    // object.
    QCOMPARE(readErasure(row.type, row.data).model, QStringLiteral("Typed 1"));
    QCOMPARE(envelopeOf(row).value("wipe").toObject().value("fwrSModel").toString(), QStringLiteral("Typed 1"));
}

void TstZlcErasedDlg::deviceWithoutSerialSkipped()
{
    const quint32 unit = addUnit(QString());
    // The device without a serial sits between two good ones, which shows that the run carries on
    // after skipping it. The unit has no serial either.
    const QList<quint32> ids = {addDevice(unit, 0, QByteArray(), "M1", "A1"), addDevice(unit, 0, QByteArray(), "M1", ""),
                                addDevice(unit, 0, QByteArray(), "M1", "A3")};
    ModalAnswerer boxes;
    boxes.closeEveryBox();
    // The run still counts as accepted; the skipped device is reported once and remains unsigned.
    QVERIFY(sign(ids, "rbt_Destroyed", boxes));
    QCOMPARE(boxes.texts(), QStringList{kNoSerialRun});
    QCOMPARE(readRow(ids.at(0)).erased, 6);
    QCOMPARE(readRow(ids.at(1)).erased, 0);
    QCOMPARE(readRow(ids.at(2)).erased, 6);
}

void TstZlcErasedDlg::cancelStopsRun()
{
    const quint32 unit = addUnit("HS");
    const QList<quint32> ids = {addDevice(unit, 0, QByteArray()), addDevice(unit, 0, QByteArray()),
                                addDevice(unit, 0, QByteArray())};
    ZlcErasedDlg dlg(nullptr, ids);
    dlg.show();
    signIn(dlg, "bob", "bob-pw");
    clickRadio(dlg.findChild<QRadioButton *>("rbt_Degaussed"));

    QString label;
    QTimer canceller;
    // The click on OK doesn't return until the run ends, so the cancelling has to happen from
    // inside it. The run processes events while it updates its progress, and this timer fires
    // there.
    connect(&canceller, &QTimer::timeout, this, [&] {
        QProgressDialog *progress = dlg.findChild<QProgressDialog *>();
        // Waits until one device is done, so that the cancel falls between the first and the
        // second. The last condition keeps later ticks from cancelling again.
        if (progress && progress->value() >= 1 && !progress->wasCanceled()) {
            // Copied now and compared after the click, since the progress dialog may be gone by
            // then.
            label = progress->labelText();
            progress->cancel();
        }
    });
    canceller.start(0);
    ModalAnswerer boxes;
    boxes.closeEveryBox();
    QTest::mouseClick(dlg.findChild<QPushButton *>("btn_Ok"), Qt::LeftButton);
    canceller.stop();

    QCOMPARE(label, QStringLiteral("Signing certificates"));
    // Cancelling doesn't undo anything: the first device stays signed, the others are untouched
    // and the dialog closes as accepted.
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(readRow(ids.at(0)).erased, 5);
    QCOMPARE(readRow(ids.at(1)).erased, 0);
    QCOMPARE(readRow(ids.at(2)).erased, 0);
}

void TstZlcErasedDlg::unitsListed()
{
    const quint32 first = addUnit("HS");
    const quint32 second = addUnit("HS2");
    // Two devices share a unit, and its number is expected twice: the list has a line for each
    // device, not for each unit.
    ZlcErasedDlg dlg(nullptr, {addDevice(first, 0, QByteArray()), addDevice(first, 0, QByteArray()),
                               addDevice(second, 0, QByteArray())});
    auto *list = dlg.findChild<QListWidget *>("lwg_Devices");
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    QCOMPARE(lines, (QStringList{QString::number(first), QString::number(first), QString::number(second)}));
    // The dialog was never shown, so isVisible() would be false for any child. isHidden() tells
    // whether the frame itself was hidden.
    QVERIFY(dlg.findChild<QFrame *>("frm_SingleTop")->isHidden());
}

// --- unusable payloads -----------------------------------------------------

void TstZlcErasedDlg::unusablePayload_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("messages");

    // The messages column lists the boxes in the order they appear. A failure to unpack or decrypt
    // is named first and followed by the general text; type 8 and undecodable JSON give only the
    // general one.
    QTest::newRow("type 8") << 8 << packedPart("outside") << QStringList{kUnusable};
    QTest::newRow("type 5 not packed") << 5 << QByteArray("deadbeef")
                                       << QStringList{"Unable to uncompress existing data", kUnusable};
    // Packed correctly but encrypted with a different key, so unpacking succeeds and the failure
    // comes from the decryption step.
    QTest::newRow("type 5 other key")
        << 5 << packHiddenBlob(BlowfishCipher("another site").encrypt("0123456789abcdef"), 3)
        << QStringList{"Unable to decrypt existing certificate data", kUnusable};
    QTest::newRow("type 9 other key") << 9 << BlowfishCipher("another site").encrypt("{\"vers\":1}").toBase64()
                                      << QStringList{"Unable to decrypt existing certificate data", kUnusable};
    // Encrypted with the right key, so decryption succeeds and only the parsing of the content
    // fails.
    QTest::newRow("type 9 not JSON") << 9 << encipher("not json").toBase64() << QStringList{kUnusable};
}

void TstZlcErasedDlg::unusablePayload()
{
    QFETCH(int, type);
    QFETCH(QByteArray, data);
    QFETCH(QStringList, messages);

    const quint32 id = addDevice(addUnit("HS"), type, data);
    // Built here and not through sign(), because the dialog has to be examined after the click and
    // sign() destroys it on return.
    ZlcErasedDlg dlg(nullptr, {id});
    dlg.show();
    signIn(dlg, "bob", "bob-pw");
    clickRadio(dlg.findChild<QRadioButton *>("rbt_Destroyed"));
    ModalAnswerer boxes;
    boxes.closeEveryBox();
    QTest::mouseClick(dlg.findChild<QPushButton *>("btn_Ok"), Qt::LeftButton);

    QCOMPARE(boxes.texts(), messages);
    for (const ModalAnswerer::Box &box : qAsConst(boxes.boxes))
        QCOMPARE(box.title, kTitle);
    // With a single device the dialog stays open after the failure, and its result is still the
    // initial Rejected.
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    const Row row = readRow(id);
    QCOMPARE(row.erased, 0);
    QCOMPARE(row.type, type);
    // The unreadable payload must be left exactly as it was, since it may still be readable with
    // another key.
    QCOMPARE(row.data, data);
}

void TstZlcErasedDlg::unusableInRunShownOnce()
{
    const quint32 unit = addUnit("HS");
    // Two devices fail for different reasons around one that can be signed. The run collects both
    // into one final message and leaves out the detailed ones that a single device would show.
    const QList<quint32> ids = {addDevice(unit, 8, packedPart("x")), addDevice(unit, 0, QByteArray()),
                                addDevice(unit, 5, QByteArray("deadbeef"))};
    ModalAnswerer boxes;
    boxes.closeEveryBox();
    QVERIFY(sign(ids, "rbt_Destroyed", boxes));
    QCOMPARE(boxes.texts(), QStringList{kUnusableRun});
    QCOMPARE(readRow(ids.at(0)).erased, 0);
    QCOMPARE(readRow(ids.at(1)).erased, 6);
    QCOMPARE(readRow(ids.at(2)).erased, 0);
}

// --- settings --------------------------------------------------------------

void TstZlcErasedDlg::firstToggleFillsCombos()
{
    // Stored before the dialog exists. The product list has an empty entry in the middle, and the
    // last method isn't in its list.
    ZlcSettings::setValue("ExtErsProducts/List", "P1,,P2");
    ZlcSettings::setValue("ExtErsProducts/Last", "P2");
    ZlcSettings::setValue("ExtErsMethods/List", "M1");
    ZlcSettings::setValue("ExtErsMethods/Last", "typed once");
    ZlcErasedDlg dlg(nullptr, {addDevice(addUnit("HS"), 0, QByteArray())});
    dlg.show();
    auto *products = dlg.findChild<QComboBox *>("cmb_ErsProduct");
    auto *methods = dlg.findChild<QComboBox *>("cmb_ErsMethod");
    // The combos are locked until the outside mode is chosen.
    QVERIFY(!products->isEnabled());
    clickRadio(dlg.findChild<QRadioButton *>("rbt_ErasedExt"));
    QVERIFY(products->isEnabled() && methods->isEnabled());

    auto items = [](QComboBox *combo) {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i)
            list << combo->itemText(i);
        return list;
    };
    // An empty choice always leads the list here, and the empty entry between P1 and P2 doesn't
    // appear a second time.
    QCOMPARE(items(products), (QStringList{"", "P1", "P2"}));
    QCOMPARE(items(methods), (QStringList{"", "M1"}));
    QCOMPARE(products->currentText(), QStringLiteral("P2"));
    // The last text is shown even though the list lacks it, and it isn't added to the items.
    QCOMPARE(methods->currentText(), QStringLiteral("typed once"));

    // A second toggle leaves the combos as the user left them.
    products->setCurrentText("mine");
    clickRadio(dlg.findChild<QRadioButton *>("rbt_Destroyed"));
    clickRadio(dlg.findChild<QRadioButton *>("rbt_ErasedExt"));
    // Three items mean that the second toggle didn't fill the list again.
    QCOMPARE(products->count(), 3);
    QCOMPARE(products->currentText(), QStringLiteral("mine"));
}

void TstZlcErasedDlg::savedListsAndLast_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("expected"); // product list, product last, method list, method last

    // A product already in the list is not added twice. The new method is trimmed before it is
    // appended, so "X" and " New " give "X,New".
    QTest::newRow("known product") << "rbt_ErasedExt" << "A" << " New " << QStringList{"A,B", "A", "X,New", "New"};
    // The settings are written in the other modes too. Both texts are empty there, so an empty
    // entry is appended and the last value is cleared.
    QTest::newRow("degaussing") << "rbt_Degaussed" << "" << "" << QStringList{"A,B,", "", "X,", ""};
}

void TstZlcErasedDlg::savedListsAndLast()
{
    QFETCH(QString, mode);
    QFETCH(QString, product);
    QFETCH(QString, method);
    QFETCH(QStringList, expected);

    ZlcSettings::setValue("ExtErsProducts/List", "A,B");
    ZlcSettings::setValue("ExtErsMethods/List", "X");
    // Differs from all expected values, so the test notices when the last value isn't written at
    // all.
    ZlcSettings::setValue("ExtErsProducts/Last", "old");
    ZlcSettings::setValue("ExtErsMethods/Last", "old");
    ModalAnswerer boxes;
    boxes.closeEveryBox();
    QVERIFY(sign({addDevice(addUnit("HS"), 0, QByteArray())}, mode, boxes, product, method));
    const QStringList actual = {ZlcSettings::value("ExtErsProducts/List").toString(),
                                ZlcSettings::value("ExtErsProducts/Last").toString(),
                                ZlcSettings::value("ExtErsMethods/List").toString(),
                                ZlcSettings::value("ExtErsMethods/Last").toString()};
    QCOMPARE(actual, expected);
}

// Creates the application object and runs the slots. The class is declared in a source file, so
// its generated meta-object code has to be included below it.
QTEST_MAIN(TstZlcErasedDlg)
#include "tst_zlceraseddlg.moc"
