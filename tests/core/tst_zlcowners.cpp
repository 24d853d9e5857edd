/*
 * Checks how owners are stored, read back, renamed and deleted, along with the defect-code table
 * that an owner may have for itself. Writes go through ZlcOwners straight to the database, and the
 * tests look at the result with their own SQL, so a writer and a reader that share a mistake can't
 * cover for each other. The object answers from its loaded list, which is why load() comes between
 * a write and a question about the new state. Before each test init() restores the starting rows,
 * the tables and the cipher key setting.
 */
#include "core/ownerentry.h"
#include "core/zlcowners.h"
#include "net/blowfishcipher.h"
#include "net/fieldcodec.h"
#include "secrets/zlcsecrets.h"

#include "support/shareddbfixture.h"
#include "platform/zlcsettings.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

namespace {

// The exact Data text that leasingRecord expects to be written. readsStoredRecords feeds the same
// text back in, so writer and reader are held to one form.
const char kSpainRecord[] = "000000000002313700000005535041494e00095a4c42746f4954414400000000";

// A kind-2 record as stations stored it before passwords were enciphered.
QString legacyPluginRecord(const QString &sPassword)
{
    // The order of the six texts is the format: host, port, user, password, database, plug-in. No
    // form number follows them, and its absence is what marks the password as stored the way it
    // was typed.
    QByteArray record;
    for (const QString &text : {QStringLiteral("h.example"), QStringLiteral("3307"), QStringLiteral("up"), sPassword,
                                QStringLiteral("updb"), QStringLiteral("MyPlug")})
        record += packString16(text);
    return QString::fromLatin1(record.toHex());
}

// The six texts and the trailing form of a stored kind-2 record.
QStringList pluginFields(const QString &sData, quint32 &nForm)
{
    // The take functions remove what they read from the front of the record, so the six texts have
    // to be taken first and the form number last.
    QByteArray record = QByteArray::fromHex(sData.toLatin1());
    QStringList texts;
    for (int i = 0; i < 6; ++i)
        texts << takeString16(record);
    nForm = takeUInt32(record);
    return texts;
}

} // namespace

class tst_ZlcOwners : public QObject, private SharedDbFixture
{
    Q_OBJECT
private:
    bool exec(const QString &sSql) const
    {
        QSqlQuery q(db());
        return q.exec(sSql);
    }

    QString scalar(const QString &sSql) const
    {
        QSqlQuery q(db());
        return q.exec(sSql) && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }

    // The name goes into the statement unescaped and has to be a plain one, like those the tests
    // use.
    QString data(const QString &sName) const
    {
        return scalar(QStringLiteral("SELECT Data FROM Lots_Owners WHERE Name = '%1'").arg(sName));
    }

    // The rows of a defect-code table, in key order, as one text.
    QString codes(const QString &sTable) const
    {
        // Sorting by ID makes the texts of two tables comparable whatever order their rows are
        // stored in. The ID is part of the text, so a copy that numbered its rows anew would
        // differ.
        return scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', ID, Clients, Area, Type, Grade, "
                                     "Description, Transform10, Value) ORDER BY ID SEPARATOR ';') FROM %1")
                          .arg(sTable));
    }

    bool hasTable(const QString &sTable) const { return db().tables().contains(sTable); }

    // Everything an owner operation could touch, for "nothing changed".
    QString snapshot() const
    {
        // The list of tables is added so that a code table created or dropped shows up too, not
        // just a changed owner row.
        return scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', ID, Name, Common, Itad, Data) "
                                     "ORDER BY ID SEPARATOR ';') FROM Lots_Owners"))
            + db().tables().join(QLatin1Char(','));
    }

    // Kind 2 with Common 1: the owner has a plug-in record and no code table of its own. Only name
    // and password vary; the password test compares the other texts with the constants given here.
    bool addPlugin(ZlcOwners &owners, const QString &sName, const QString &sPassword)
    {
        return owners.addOwner(sName, 1, 2, QStringLiteral("h.example"), QStringLiteral("3307"),
                               QStringLiteral("up"), sPassword, QStringLiteral("updb"), QStringLiteral("MyPlug"));
    }

private slots:
    void initTestCase() { openSharedDatabase(this); }
    void init()
    {
        // Without this setting the built-in key is used, so a key set by an earlier test must not
        // linger. It is removed ahead of the database check because it doesn't need one.
        ZlcSettings::remove(QLatin1String(ZlcSecrets::kOwnerSettingsKeyKey));
        if (!TestDb::available())
            return;
        // Clearing ahead of a test rather than after it also covers what a failed test has left
        // behind.
        QVERIFY(exec(QStringLiteral("DELETE FROM Lots_Owners")));
        QVERIFY(exec(QStringLiteral("DROP TABLE IF EXISTS Clients_Errors_ACME_2, Clients_Errors_KEEP")));
        QVERIFY(exec(QStringLiteral("DELETE FROM Clients_Errors")));
        // The ids 1, 2 and 5 leave a gap on purpose of comparison: a copied table must keep 5 and
        // not continue with 3.
        QVERIFY(exec(QStringLiteral("INSERT INTO Clients_Errors (ID, Clients, Area, Type, Grade, Description, "
                                    "Transform10, Value) VALUES (1, 'PCX', 'A', '0', 10, 'Scratch', 'T10', 1.5), "
                                    "(2, 'PCX,MBX', 'B', '1', 20, 'Dent', '', 0), (5, 'HWX-MON', 'C', '2', 30, "
                                    "'Dead pixel', 'x', 2)")));
    }
    void cleanupTestCase() { closeSharedDatabase(); }

    void leasingRecord()
    {
        TESTDB_REQUIRE();
        ZlcOwners owners;
        // Kind 1 keeps the user, the database and the plug-in name. Host, port and password are
        // handed over as well and must leave no trace in the record.
        QVERIFY(owners.addOwner(QStringLiteral("SPAINCO"), 1, 1, QStringLiteral("ignored"), QStringLiteral("1"),
                                QStringLiteral("17"), QStringLiteral("ignored"), QStringLiteral("SPAIN"),
                                QStringLiteral("ZLBtoITAD")));
        QCOMPARE(data(QStringLiteral("SPAINCO")), QLatin1String(kSpainRecord));
        // Common is 1 here, so the owner shares Clients_Errors and gets no table.
        QVERIFY(!hasTable(QStringLiteral("Clients_Errors_SPAINCO")));

        QVERIFY(owners.load());
        QCOMPARE(owners.rowCount(), 1);
        const OwnerEntry *entry = owners.owner(QStringLiteral("SPAINCO"));
        QVERIFY(entry);
        QCOMPARE(entry->itad(), 1);
        QCOMPARE(entry->common(), 1);
        QCOMPARE(entry->user(), QStringLiteral("17"));
        QCOMPARE(entry->database(), QStringLiteral("SPAIN"));
        QVERIFY(entry->host().isEmpty() && entry->port().isEmpty() && entry->password().isEmpty());
        QCOMPARE(owners.ownerPluginName(QStringLiteral("SPAINCO")), QStringLiteral("ZLBtoITAD"));
        QCOMPARE(owners.ownerUploadId(QStringLiteral("SPAINCO")), 0u);
        QCOMPARE(owners.ownerId(QStringLiteral("SPAINCO")), entry->id());

        // An update writes the upload number it is given.
        QSignalSpy changed(&owners, &ZlcOwners::OnOwnerChange);
        // The last three arguments are two change flags and the upload number. The first flag goes
        // with a new name, as in rename(), the second with a new Common value, as in
        // ownCodeTableFollowsCommon(); here neither has changed.
        QVERIFY(owners.updateOwner(entry->id(), QStringLiteral("SPAINCO"), 1, 1, QString(), QString(),
                                   QStringLiteral("17"), QString(), QStringLiteral("SPAIN"),
                                   QStringLiteral("ZLBtoITAD"), false, false, 5));
        QCOMPARE(changed.count(), 1);
        // The upload number is the closing 32-bit field of the 64-digit text: digits 56 to 63
        // change from 0 to 5 and the 56 before them stay as they were.
        QCOMPARE(data(QStringLiteral("SPAINCO")), QString(QLatin1String(kSpainRecord)).replace(56, 8, "00000005"));
        QVERIFY(owners.load());
        QCOMPARE(owners.ownerUploadId(QStringLiteral("SPAINCO")), 5u);
    }

    void readsStoredRecords_data()
    {
        QTest::addColumn<int>("itad");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("fields"); // host|port|user|password|database|plug-in|upload number
        QTest::newRow("no upload") << 0 << "" << "||||||0";
        // For kind 0 the data isn't looked at, even if it holds a complete record of another kind.
        QTest::newRow("no upload ignores data") << 0 << QString(kSpainRecord) << "||||||0";
        QTest::newRow("leasing") << 1 << QString(kSpainRecord) << "||17||SPAIN|ZLBtoITAD|0";
        // This form holds a single text, which is read into the host field; the plug-in name stays
        // empty.
        QTest::newRow("older leasing form") << 1 << "00095a4c42746f49544144" << "ZLBtoITAD||||||0";
        QTest::newRow("plug-in, empty data") << 2 << "" << "||||||0";
        QTest::newRow("plug-in, legacy password")
            << 2 << legacyPluginRecord(QStringLiteral("as typed")) << "h.example|3307|up|as typed|updb|MyPlug|0";
        // The closing form number 1 declares the password enciphered, but "abcd" is just two
        // bytes, less than one eight-byte Blowfish block. The password then reads as empty while
        // the other texts are still delivered.
        QTest::newRow("plug-in, undecipherable")
            << 2 << legacyPluginRecord(QStringLiteral("abcd")) + "00000001" << "h.example|3307|up||updb|MyPlug|0";
        // A kind that isn't known reads like an owner without upload: the entry exists, its fields
        // are empty.
        QTest::newRow("unknown kind") << 3 << QString(kSpainRecord) << "||||||0";
    }
    void readsStoredRecords()
    {
        TESTDB_REQUIRE();
        QFETCH(int, itad);
        QFETCH(QString, data);
        QFETCH(QString, fields);
        QSqlQuery q(db());
        // Written with plain SQL, since addOwner wouldn't produce the old and damaged forms.
        q.prepare(QStringLiteral("INSERT INTO Lots_Owners (Name, Common, Itad, Data) VALUES ('OWN', 1, :i, :d)"));
        q.bindValue(QStringLiteral(":i"), itad);
        q.bindValue(QStringLiteral(":d"), data);
        QVERIFY(q.exec());
        ZlcOwners owners;
        QVERIFY(owners.load());
        const OwnerEntry *e = owners.owner(QStringLiteral("OWN"));
        QVERIFY(e);
        QCOMPARE(QStringList({e->host(), e->port(), e->user(), e->password(), e->database(), e->pluginName(),
                              QString::number(e->uploadId())})
                     .join(QLatin1Char('|')),
                 fields);
    }

    void pluginPasswordIsEnciphered_data()
    {
        QTest::addColumn<QString>("key"); // empty: the built-in default
        QTest::addColumn<QString>("password");
        QTest::newRow("default key") << "" << "s3cr'et é";
        QTest::newRow("installation key") << "site-key-42" << "s3cr'et é";
        QTest::newRow("empty password") << "" << "";
    }
    void pluginPasswordIsEnciphered()
    {
        TESTDB_REQUIRE();
        QFETCH(QString, key);
        QFETCH(QString, password);
        if (!key.isEmpty())
            ZlcSettings::setValue(QLatin1String(ZlcSecrets::kOwnerSettingsKeyKey), key);
        // Works out the key independently of ZlcOwners: the setting as UTF-8 if there is one,
        // otherwise the built-in default.
        const QByteArray usedKey = key.isEmpty() ? QByteArray(ZlcSecrets::kOwnerSettingsKeyDefault) : key.toUtf8();
        ZlcOwners owners;
        QVERIFY(addPlugin(owners, QStringLiteral("PLUG"), password));
        quint32 form = 0;
        const QStringList texts = pluginFields(data(QStringLiteral("PLUG")), form);
        // Form 1 says that the password is enciphered; the other five texts stay readable.
        QCOMPARE(form, 1u);
        QCOMPARE(texts.mid(0, 3), QStringList({"h.example", "3307", "up"}));
        QCOMPARE(texts.mid(4), QStringList({"updb", "MyPlug"}));
        QCOMPARE(texts.at(3).isEmpty(), password.isEmpty()); // nothing to hide in an empty one
        QVERIFY(!texts.at(3).contains(QLatin1String("s3cr")));
        // Deciphering with the key worked out above proves which key was used. With "site-key-42"
        // set, a record written under the default key would not give the password back.
        QCOMPARE(QString::fromUtf8(BlowfishCipher(usedKey).decrypt(QByteArray::fromHex(texts.at(3).toLatin1()))),
                 password);
        QVERIFY(owners.load());
        QCOMPARE(owners.owner(QStringLiteral("PLUG"))->password(), password);
    }

    void legacyPasswordIsEncipheredAtNextSave()
    {
        TESTDB_REQUIRE();
        // Without a form number at the end the stored password counts as plain text.
        QVERIFY(exec(QStringLiteral("INSERT INTO Lots_Owners (Name, Common, Itad, Data) VALUES ('OLDPLUG', 1, 2, '%1')")
                         .arg(legacyPluginRecord(QStringLiteral("plain-pw")))));
        ZlcOwners owners;
        QVERIFY(owners.load());
        const OwnerEntry *e = owners.owner(QStringLiteral("OLDPLUG"));
        QVERIFY(e);
        QCOMPARE(e->password(), QStringLiteral("plain-pw"));
        // Hands back the entry's own values with both change flags off. Saving alone has to move
        // the record to form 1, without the password having been touched.
        QVERIFY(owners.updateOwner(e->id(), e->name(), e->common(), e->itad(), e->host(), e->port(), e->user(),
                                   e->password(), e->database(), e->pluginName(), false, false, e->uploadId()));
        quint32 form = 0;
        const QStringList texts = pluginFields(data(QStringLiteral("OLDPLUG")), form);
        QCOMPARE(form, 1u);
        QVERIFY(texts.at(3) != QLatin1String("plain-pw"));
        // Reading the new form must give the same password that the old one gave.
        QVERIFY(owners.load());
        QCOMPARE(owners.owner(QStringLiteral("OLDPLUG"))->password(), QStringLiteral("plain-pw"));
    }

    void ownCodeTableFollowsCommon()
    {
        TESTDB_REQUIRE();
        const QString table = QStringLiteral("Clients_Errors_ACME_2");
        const QString common = codes(QStringLiteral("Clients_Errors"));
        ZlcOwners owners;
        // Common 0 asks for a table of the owner's own, which starts as a full copy of
        // Clients_Errors.
        QVERIFY(owners.addOwner(QStringLiteral("ACME_2"), 0, 0, QString(), QString(), QString(), QString(),
                                QString(), QString()));
        QVERIFY(hasTable(table));
        QCOMPARE(codes(table), common);
        QVERIFY(owners.load());
        // The id is known only after load(), because addOwner returns just success or failure. It
        // is kept, as the updates below address the owner by it.
        const int id = owners.ownerId(QStringLiteral("ACME_2"));
        QCOMPARE(owners.ownerCommon(QStringLiteral("ACME_2")), 0);
        QCOMPARE(data(QStringLiteral("ACME_2")), QString());

        // The second flag is set to announce the changed Common value; without a change of it
        // there is no reason to create or drop the table.
        auto setCommon = [&](int nCommon) {
            return owners.updateOwner(id, QStringLiteral("ACME_2"), nCommon, 0, QString(), QString(), QString(),
                                      QString(), QString(), QString(), false, true, 0);
        };
        QVERIFY(setCommon(1));
        // Going over to the common codes drops the owner's table, so codes kept in it are gone.
        QVERIFY(!hasTable(table));
        QCOMPARE(scalar(QStringLiteral("SELECT Common FROM Lots_Owners WHERE ID = %1").arg(id)), QStringLiteral("1"));

        // Added while the owner has no table. Finding the row in the new table shows that it is
        // copied afresh from Clients_Errors and not brought back from the earlier copy.
        QVERIFY(exec(QStringLiteral("INSERT INTO Clients_Errors (ID, Area, Description) VALUES (9, 'D', 'New')")));
        QVERIFY(setCommon(0));
        QVERIFY(hasTable(table));
        QCOMPARE(codes(table), codes(QStringLiteral("Clients_Errors")));
        QVERIFY(codes(table).contains(QLatin1String("New")));

        // Deleting the owner takes its table along.
        QVERIFY(owners.deleteOwner(QStringLiteral("ACME_2")));
        QVERIFY(!hasTable(table));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Lots_Owners")), QStringLiteral("0"));
    }

    void rename()
    {
        TESTDB_REQUIRE();
        ZlcOwners owners;
        QVERIFY(owners.addOwner(QStringLiteral("FIRST"), 1, 0, QString(), QString(), QString(), QString(),
                                QString(), QString()));
        QVERIFY(owners.load());
        QVERIFY(owners.updateOwner(owners.ownerId(QStringLiteral("FIRST")), QStringLiteral("SECOND"), 1, 0, QString(),
                                   QString(), QString(), QString(), QString(), QString(), true, false, 0));
        QVERIFY(owners.load());
        // Exactly one name is left, so the row was renamed and no second one was added.
        QCOMPARE(owners.ownerNames(), QStringList({"SECOND"}));
    }

    void refusesBadNames_data()
    {
        // An owner's name becomes part of a table name, Clients_Errors_ plus the name, so it is
        // held to a narrow set of characters: capitals, digits and the underscore pass elsewhere
        // in these tests.
        QTest::addColumn<QString>("name");
        QTest::newRow("lower case") << "acme";
        QTest::newRow("space") << "A B";
        QTest::newRow("empty") << "";
        QTest::newRow("quote") << "A';DROP TABLE Units;--";
        QTest::newRow("hyphen") << "ACME-2";
        // In a regular expression "$" also matches just before a final newline, so a check that
        // ends in it would let this name through.
        QTest::newRow("trailing newline") << "ACME\n";
        QTest::newRow("newline inside") << "ACME\nKEEP";
    }
    void refusesBadNames()
    {
        TESTDB_REQUIRE();
        QFETCH(QString, name);
        // The owner 40 and its table give the refused calls something to damage; on an empty
        // database the comparison would prove little.
        QVERIFY(exec(QStringLiteral("INSERT INTO Lots_Owners (ID, Name, Common, Itad, Data) "
                                    "VALUES (40, 'KEEP', 0, 0, '')")));
        QVERIFY(exec(QStringLiteral("CREATE TABLE Clients_Errors_KEEP LIKE Clients_Errors")));
        const QString before = snapshot();
        ZlcOwners owners;
        QSignalSpy changed(&owners, &ZlcOwners::OnOwnerChange);
        QVERIFY(!owners.addOwner(name, 0, 0, QString(), QString(), QString(), QString(), QString(), QString()));
        // The id is valid and name, Common, kind and host all differ from the stored row, so an
        // update that wrote even one of them before refusing the name would change the snapshot.
        QVERIFY(!owners.updateOwner(40, name, 1, 2, QStringLiteral("h"), QString(), QString(), QString(),
                                    QString(), QString(), true, true, 0));
        QVERIFY(!owners.deleteOwner(name));
        QCOMPARE(snapshot(), before);
        // A refused call must not tell listeners that an owner has changed.
        QCOMPARE(changed.count(), 0);
    }

    void failingStatements()
    {
        TESTDB_REQUIRE();
        ZlcOwners owners;
        QVERIFY(owners.addOwner(QStringLiteral("TWICE"), 1, 0, QString(), QString(), QString(), QString(),
                                QString(), QString()));
        QVERIFY(owners.addOwner(QStringLiteral("OTHER"), 1, 0, QString(), QString(), QString(), QString(),
                                QString(), QString()));
        // The name is unique: a second insert fails and is reported.
        QVERIFY(!owners.addOwner(QStringLiteral("TWICE"), 0, 0, QString(), QString(), QString(), QString(),
                                 QString(), QString()));
        // The failed insert asked for Common 0, so a table created in spite of the failure would
        // be left without an owner that uses it.
        QVERIFY(!hasTable(QStringLiteral("Clients_Errors_TWICE")));
        QVERIFY(owners.load());
        QSignalSpy changed(&owners, &ZlcOwners::OnOwnerChange);
        // Renaming to a name that is taken runs into the same unique key and must not be announced
        // either.
        QVERIFY(!owners.updateOwner(owners.ownerId(QStringLiteral("OTHER")), QStringLiteral("TWICE"), 1, 0,
                                    QString(), QString(), QString(), QString(), QString(), QString(), true,
                                    false, 0));
        QCOMPARE(changed.count(), 0);

        QVERIFY(exec(QStringLiteral("RENAME TABLE Lots_Owners TO Lots_Owners_Away")));
        // The three results are collected first and checked once the table is back under its name,
        // because a failing QVERIFY would return with the table still away.
        const bool added = owners.addOwner(QStringLiteral("NEW"), 1, 0, QString(), QString(), QString(),
                                           QString(), QString(), QString());
        const bool updated = owners.updateOwner(1, QStringLiteral("NEW"), 1, 0, QString(), QString(), QString(),
                                                QString(), QString(), QString(), false, false, 0);
        const bool deleted = owners.deleteOwner(QStringLiteral("NEW"));
        QVERIFY(exec(QStringLiteral("RENAME TABLE Lots_Owners_Away TO Lots_Owners")));
        QVERIFY(!added);
        QVERIFY(!updated);
        QVERIFY(!deleted);
    }

    void unknownNames()
    {
        TESTDB_REQUIRE();
        ZlcOwners owners;
        QVERIFY(owners.addOwner(QStringLiteral("ACME"), 1, 1, QString(), QString(), QStringLiteral("3"), QString(),
                                QStringLiteral("X"), QStringLiteral("P")));
        QVERIFY(owners.load());
        // Lookup goes by exact letter case, so "acme" is as unknown as a name that doesn't exist.
        for (const QString &name : {QStringLiteral("acme"), QStringLiteral("NOBODY")}) {
            QVERIFY(!owners.owner(name));
            // Unknown is -1 here because 0 is a real value, an owner with its own table. An id of
            // 0 can serve as unknown, and so can the empty plug-in name.
            QCOMPARE(owners.ownerCommon(name), -1);
            QCOMPARE(owners.ownerId(name), 0);
            QCOMPARE(owners.ownerUploadId(name), 0u);
            QCOMPARE(owners.ownerPluginName(name), QString());
        }
        QCOMPARE(owners.ownerCommon(QStringLiteral("ACME")), 1);
    }

    void siteDatabaseName_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("expected");
        // The letter case of the site doesn't matter: "spain" and "Poland" are both found.
        QTest::newRow("spain") << "spain" << "marquent_s";
        QTest::newRow("poland") << "Poland" << "marquent_pl";
        QTest::newRow("test spain") << "__TEST_SPAIN__" << "test_marquent_s";
        // Both spellings, and Ireland below them, give the empty text, the same answer as for a
        // site that is not known.
        QTest::newRow("NETHERLANDS") << "NETHERLANDS" << "";
        QTest::newRow("NETHELANDS") << "NETHELANDS" << "";
        QTest::newRow("IRELAND") << "IRELAND" << "";
        QTest::newRow("unknown") << "Narnia" << "";
    }
    void siteDatabaseName()
    {
        QFETCH(QString, site);
        QFETCH(QString, expected);
        QCOMPARE(ZlcOwners::siteDatabaseName(site), expected);
    }
};

QTEST_MAIN(tst_ZlcOwners)
#include "tst_zlcowners.moc"
