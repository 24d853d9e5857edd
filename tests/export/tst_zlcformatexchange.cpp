// The format exchange file on the test database: what an export writes,
// how an import names, inserts and updates a format, and the files it refuses.
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <QtTest>

#include "core/exportformatdata.h"
#include "app/zlcmainwindow.h"
#include "export/zlcformatexchange.h"
#include "export/exportformatxml.h"
#include "export/zlcexpseldlg.h"
#include "export/zlcexportitem.h"
#include "export/zlcexportxmlreader.h"
#include "net/fieldcodec.h"
#include "support/exportdefinitions.h"
#include "support/shareddbfixture.h"

#include "lots/lotsfixture.h"
#include "support/modalanswerer.h"
#include "platform/zlcsettings.h"


namespace {

// Settings key of the folder the save dialog starts in. Tests set it before an export and read it
// back afterwards: a completed export moves it to the chosen file's folder, a cancelled one leaves
// it alone.
const char kFolderKey[] = "LastExpDir/Location";

// A fixed Params value that the tests compare only as bytes. currentFile() puts it into each
// record whatever the type, so even an export format made that way is expected back with these
// params.
QByteArray reportParams()
{
    return packUInt32(0) + packUInt32(1) + packUInt32(0);
}

// A version-0 or version-1 record as earlier releases wrote it; version 1
// splits the data into the given chunks.
QByteArray olderFile(quint32 nVersion, quint32 nType, const QByteArray &params, const QList<QByteArray> &chunks)
{
    // The older layout gives its strings and byte fields 16-bit lengths, where currentFile() uses
    // 32-bit ones. The name "stored inside" matches no file name used here, so a row found under
    // the file's name shows that the import did not take the name from the record.
    QByteArray fields = packUInt32(nVersion) + packString16(QStringLiteral("COMMON")) + packUInt32(nType)
                        + packBytes16("stored inside") + packBytes16(params);
    // Version 0 has one data field and no count in front of it. value(0) gives an empty array for
    // an empty list instead of asserting.
    if (nVersion == 0) {
        fields += packBytes16(chunks.value(0));
    } else {
        // The chunk count precedes the chunks, each with its own length: {"first-", "second-",
        // "third"} becomes 3 and then three fields, which the import has to join to
        // "first-second-third".
        fields += packUInt32(quint32(chunks.size()));
        for (const QByteArray &chunk : chunks)
            fields += packBytes16(chunk);
    }
    return qCompress(fields).toHex();
}

// The version is a parameter although the layout stays the same, so that a record differing from a
// readable one in nothing but its version, such as 2 or 4, can be made for the refusal tests.
QByteArray currentFile(quint32 nVersion, quint32 nType, const QByteArray &data)
{
    return qCompress(packUInt32(nVersion) + packString32(QStringLiteral("COMMON")) + packUInt32(nType)
                     + packString32(QStringLiteral("stored inside")) + packBytes32(reportParams())
                     + packBytes32(data))
        .toHex();
}

// What an export definition carries besides its name, for comparing the
// file's definition with the stored one.
struct ExportDefinition {
    QString query = QStringLiteral("SELECT UnitID, Serial FROM Units WHERE LotID = $P{LotID}");
    bool headerVisible = false; // both flags away from the reader's defaults
    QString headerColor = QStringLiteral("#FF8800");
    bool showCompanyLogo = true;
    // Nine fields split by '|': name, description, type, width, alignment, decimals, transform,
    // test flag, erasure flag. definitionText() takes them apart by position and itemFields()
    // joins them in the same order, so a change of order has to be made in all three places. No
    // value may contain '|' itself.
    QStringList items = {QStringLiteral("UnitID|Unit|Int|80|Right|No||0|0"),
                         QStringLiteral("Serial|Serial number|String|160|Left|No|3|1|0"),
                         QStringLiteral("Wipe|Erased|String|90|Center|Yes||0|1")};
};

// Turns items back into the '|' form of ExportDefinition::items, so a whole list can be compared
// with one QCOMPARE and a mismatch shows the item's text.
QStringList itemFields(const QList<ZlcExportItem *> &items)
{
    QStringList fields;
    for (const ZlcExportItem *pItem : items)
        fields << QStringList{pItem->name(),        pItem->desc(),      pItem->type(),
                              pItem->width(),       pItem->alignment(), pItem->hasDecimals(),
                              pItem->transform(),   pItem->isTest() ? "1" : "0",
                              pItem->isErasure() ? "1" : "0"}
                      .join(QLatin1Char('|'));
    return fields;
}

// The name is passed separately because it is the one part an import is expected to change; the
// rest of the definition is compared unchanged. The text comes from writeExportFormatXml(), so it
// has the form the program writes itself.
QString definitionText(const QString &sName, const ExportDefinition &definition)
{
    QList<ZlcExportItem *> items;
    for (const QString &sFields : definition.items) {
        // split() keeps empty parts by default, which the fixed indexes rely on:
        // "UnitID|Unit|Int|80|Right|No||0|0" still gives nine parts, with f[6] empty and the two
        // flags at f[7] and f[8].
        const QStringList f = sFields.split(QLatin1Char('|'));
        auto *pItem = new ZlcExportItem;
        pItem->setName(f[0]);
        pItem->setDesc(f[1]);
        pItem->setType(f[2]);
        pItem->setWidth(f[3]);
        pItem->setAlignment(f[4]);
        pItem->setHasDecimals(f[5]);
        pItem->setTransform(f[6]);
        pItem->setIsTest(f[7] == QLatin1String("1"));
        pItem->setIsErasure(f[8] == QLatin1String("1"));
        items << pItem;
    }
    QString sText;
    QXmlStreamWriter writer(&sText);
    writeExportFormatXml(writer, QStringLiteral("1.0"), sName, definition.query, definition.headerVisible,
                         definition.headerColor, definition.showCompanyLogo, items);
    // The items were needed only while the writer ran. The finished text is in sText, so they can
    // be freed before it is returned.
    qDeleteAll(items);
    return sText;
}

// Export-format Data as the designer stores it; version 0 holds the text plain.
QByteArray exportData(quint32 nVersion, const QByteArray &definition)
{
    // This version belongs to the data and is separate from the version of the exchange file
    // around it. Any version other than 0 is compressed, so versions 1 and 2 differ only in their
    // number. The definition's length field has 16 bits.
    return packUInt32(nVersion) + packString16(QStringLiteral("COMMON")) + packUInt32(2)
           + packBytes16(nVersion != 0 ? qCompress(definition) : definition);
}

} // namespace

// The tests share one database, one folder and one settings key. Apart from "Bad", no test deletes
// the rows it inserts, so each test uses format names of its own; a new test that reuses a name
// would meet the update question or find extra rows.
class tst_ZlcFormatExchange : public QObject, private SharedDbFixture
{
    Q_OBJECT
private:
    // Holds every file the tests write and is removed together with the test object. Files stay in
    // it from one test to the next, so a check for new files has to compare listings taken before
    // and after.
    QTemporaryDir m_dir;
    // The window is given a pointer to this menu bar. As a member it outlives the window, which
    // cleanupTestCase() deletes explicitly.
    QMenuBar m_menuBar;
    // Made by the first test that imports through "Import Formats" and kept
    // to the end: its program globals stand in for the test's from then on,
    // on the same connection.
    ZlcMainWindow *m_pWindow = nullptr;

    // "Import Formats" of the main window, choosing sPath in its file dialog.
    bool importThroughWindow(const QString &sPath)
    {
        if (!m_pWindow)
            m_pWindow = new ZlcMainWindow(&m_menuBar);
        ModalAnswerer driver;
        driver.thenPickFile(QStringLiteral("Open Kelvaro Export/Report Files"), sPath);
        // Answers Yes to whatever box the import raises, including the question whether to update
        // an existing format. A caller that needs the insert path must therefore use a name not
        // yet stored for that type.
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Yes);
        m_pWindow->OnViewImport();
        // Tells only whether the file dialog was answered as planned. Whether the import worked
        // has to be checked by the caller, which the tests do by reading the stored row.
        return driver.finished();
    }

    // The Data of the one row of that name and type, un-hexed.
    QByteArray storedData(const QString &sName, int nType) const
    {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("SELECT Data FROM Clients_Formats WHERE Name = :n AND Type = :t"));
        q.bindValue(QStringLiteral(":n"), sName);
        q.bindValue(QStringLiteral(":t"), nType);
        // A missing row, a duplicate or a failed query all end in the marker text. It equals no
        // expected data, so the caller's comparison fails and shows the reason. The check needs a
        // database driver that reports size(); otherwise size() is -1.
        if (!q.exec() || q.size() != 1 || !q.next())
            return QByteArray("no single row");
        return QByteArray::fromHex(q.value(0).toString().toLatin1());
    }

    // Params and Data go into the table as hex text, as storedData() and row() expect. Nothing
    // here checks for an existing row of the same name and type, so calling it twice makes a
    // duplicate.
    bool insertFormat(const QString &sName, int nType, const QByteArray &params, const QByteArray &data)
    {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("INSERT INTO Clients_Formats (ID, Name, Type, Params, Data) "
                                 "VALUES (0, :n, :t, :p, :d)"));
        q.bindValue(QStringLiteral(":n"), sName);
        q.bindValue(QStringLiteral(":t"), nType);
        q.bindValue(QStringLiteral(":p"), QString::fromLatin1(params.toHex()));
        q.bindValue(QStringLiteral(":d"), QString::fromLatin1(data.toHex()));
        return q.exec();
    }

    // "type:params:data" of every row of that name, in ID order.
    QStringList rows(const QString &sName) const
    {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("SELECT Type, Params, Data FROM Clients_Formats WHERE Name = :n ORDER BY ID"));
        q.bindValue(QStringLiteral(":n"), sName);
        QStringList result;
        // A failed query gives one entry, not an empty list, so it cannot be mistaken for a name
        // that has no rows.
        if (!q.exec())
            return {QStringLiteral("failed")};
        while (q.next())
            result << QStringLiteral("%1:%2:%3").arg(q.value(0).toString(), q.value(1).toString(),
                                                     q.value(2).toString());
        return result;
    }

    int rowCount() const
    {
        QSqlQuery q(db());
        // && binds tighter than ?:, so the count is read only when the query ran and a row was
        // fetched; otherwise the result is -1, which no real count can be.
        return q.exec(QStringLiteral("SELECT Count(*) FROM Clients_Formats")) && q.next() ? q.value(0).toInt() : -1;
    }

    // Replaces an existing file of that name, which the update test relies on when it writes
    // Twin.bsfe a second time. The file is flushed and closed when QFile goes out of scope, so the
    // returned path can be imported at once. An empty path means it could not be opened.
    QString writeFile(const QString &sName, const QByteArray &text) const
    {
        const QString sPath = m_dir.filePath(sName);
        QFile file(sPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        file.write(text);
        return sPath;
    }

    // Clicks the picker's row of that shown type and name (or nothing when
    // sType is empty), then Ok.
    static void pickAndAccept(ZlcExpSelDlg *pDialog, const QString &sType, const QString &sName)
    {
        // The table and the Ok button are looked up by object name, so renaming either widget in
        // the dialog has to be followed here.
        auto *pTable = pDialog->findChild<QTableWidget *>(QStringLiteral("tbl_Formats"));
        for (int i = 0; !sType.isEmpty() && i < pTable->rowCount(); ++i) {
            // Type and name must both match, since a report and an export format may share a name.
            // Column 0 shows the type as a word, such as "Export", not as its number.
            if (pTable->item(i, 0)->text() == sType && pTable->item(i, 1)->text() == sName) {
                // An item view takes mouse events on its viewport, and visualItemRect() gives
                // viewport coordinates, so the click has to go there and not to the table widget.
                // A real click also runs the dialog's own selection handling.
                QTest::mouseClick(pTable->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  pTable->visualItemRect(pTable->item(i, 1)).center());
                break;
            }
        }
        pDialog->findChild<QPushButton *>(QStringLiteral("btn_Ok"))->click();
    }

    // The fields of a written exchange file, taken apart byte by byte.
    static QStringList fileFields(const QString &sPath)
    {
        QFile file(sPath);
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("no file")};
        QByteArray record = qUncompress(QByteArray::fromHex(file.readAll()));
        QStringList fields;
        // Each take call removes its field from the front of the record, so the calls must run in
        // the order of the layout: version, "COMMON", type, name, params, data. Chained <<
        // operators are evaluated left to right from C++17 on.
        fields << QString::number(takeUInt32(record)) << takeString32(record) << QString::number(takeUInt32(record))
               << takeString32(record) << QString::fromLatin1(takeBytes32(record).toHex())
               << QString::fromLatin1(takeBytes32(record).toHex());
        // A record longer than its six fields gives a seventh entry, so a comparison with six
        // expected values fails instead of ignoring the rest.
        if (!record.isEmpty())
            fields << QStringLiteral("trailing bytes");
        return fields;
    }

    // Builds the text rows() returns for a stored row, from raw bytes: type 1 with data "x" starts
    // with "1:" and ends with ":78". Both formats have to change together.
    static QString row(int nType, const QByteArray &params, const QByteArray &data)
    {
        return QStringLiteral("%1:%2:%3").arg(nType).arg(QString::fromLatin1(params.toHex()),
                                                         QString::fromLatin1(data.toHex()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        openSharedDatabase(this);
    }
    void cleanupTestCase()
    {
        // The window works on the same connection, so it goes before the database is closed. The
        // pointer is still null if no test needed the window, and delete accepts that.
        delete m_pWindow;
        closeSharedDatabase();
    }

    void exportWritesTheRecord()
    {
        TESTDB_REQUIRE();
        const QString sName = QStringLiteral("Läbel out");
        // The length of 15 includes the literal's terminating zero: 7 + 2 + 5 characters make 14,
        // plus the zero. The data thus holds control bytes and ends in a zero byte, which any
        // handling as a C string would lose.
        const QByteArray data("report \x01\x02 body", 15);
        QVERIFY(insertFormat(sName, 1, reportParams(), data));
        // Stored by older releases with backslashes.
        ZlcSettings::setValue(QLatin1String(kFolderKey), QString(m_dir.path()).replace(QLatin1Char('/'), QLatin1Char('\\')));

        // The file is saved in a different folder from the one in the settings. The proposal can
        // then be checked against the old folder and the remembered setting against the new one.
        QDir(m_dir.path()).mkpath(QStringLiteral("out"));
        const QString sChosen = m_dir.filePath(QStringLiteral("out/picked.bsfe"));
        ModalAnswerer driver;
        driver.thenPickFile(QStringLiteral("Save As.."), sChosen);
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        QVERIFY(ZlcFormatExchange(nullptr).exportFormat(sName, 1));

        QVERIFY(driver.finished());
        QCOMPARE(driver.proposals.value(0), m_dir.filePath(QStringLiteral("Läbel out.bsfe")));
        // The message names the format with the file suffix, not the file that was chosen, which
        // is picked.bsfe here.
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("\"Läbel out.bsfe\" \n\nsuccessfully saved")});
        QCOMPARE(ZlcSettings::value(QLatin1String(kFolderKey)).toString(), m_dir.filePath(QStringLiteral("out")));

        QFile file(sChosen);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QCOMPARE(text, text.toLower());
        QByteArray envelope = QByteArray::fromHex(text);
        // fromHex() silently skips characters that are not hex digits, so a line break or blank
        // would go unnoticed in the decoding. Encoding the bytes again and comparing with the text
        // brings it to light.
        QCOMPARE(envelope.toHex(), text); // nothing but hex digits
        QByteArray record = qUncompress(envelope);
        QCOMPARE(takeUInt32(record), 3u);
        QCOMPARE(takeString32(record), QStringLiteral("COMMON"));
        QCOMPARE(takeUInt32(record), 1u);
        QCOMPARE(takeString32(record), sName);
        QCOMPARE(takeBytes32(record), reportParams());
        QCOMPARE(takeBytes32(record), data);
        QVERIFY(record.isEmpty());
    }

    void cancelledExportWritesNothing()
    {
        TESTDB_REQUIRE();
        QVERIFY(insertFormat(QStringLiteral("Kept"), 1, reportParams(), "x"));
        // A recognisable value that no export would store, so the last check can tell an untouched
        // setting from a rewritten one.
        ZlcSettings::setValue(QLatin1String(kFolderKey), QStringLiteral("/before"));
        ModalAnswerer driver;
        // An empty path makes the answerer cancel the dialog.
        driver.thenPickFile(QStringLiteral("Save As.."), QString());
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        QVERIFY(!ZlcFormatExchange(nullptr).exportFormat(QStringLiteral("Kept"), 1));
        QVERIFY(boxes.texts().isEmpty());
        QCOMPARE(ZlcSettings::value(QLatin1String(kFolderKey)).toString(), QStringLiteral("/before"));
    }

    // "Export Formats" of the main window: the format clicked in the picker
    // goes into the file.
    void exportFormatsWritesThePickedFormat()
    {
        TESTDB_REQUIRE();
        const QByteArray data = exportData(1, "<picked/>");
        QVERIFY(insertFormat(QStringLiteral("Picked"), 2, QByteArray(), data));
        if (!m_pWindow)
            m_pWindow = new ZlcMainWindow(&m_menuBar);
        ZlcSettings::setValue(QLatin1String(kFolderKey), m_dir.path());
        const QString sChosen = m_dir.filePath(QStringLiteral("picked-out.bsfe"));
        ModalAnswerer driver;
        driver.then<ZlcExpSelDlg>([](ZlcExpSelDlg *pDialog) {
            auto *pTable = pDialog->findChild<QTableWidget *>(QStringLiteral("tbl_Formats"));
            const QList<QTableWidgetItem *> found = pTable->findItems(QStringLiteral("Picked"), Qt::MatchExactly);
            // If the row is not in the table nothing gets clicked, and Ok then leads to no save
            // dialog. The check of driver.finished() reports that.
            if (!found.isEmpty())
                QTest::mouseClick(pTable->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  pTable->visualItemRect(found.first()).center());
            pDialog->findChild<QPushButton *>(QStringLiteral("btn_Ok"))->click();
        }, ModalAnswerer::Match::AnyWindow);
        driver.thenPickFile(QStringLiteral("Save As.."), sChosen);
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        m_pWindow->OnViewExport();
        QVERIFY(driver.finished());
        QCOMPARE(driver.proposals, QStringList{m_dir.filePath(QStringLiteral("Picked.bsfe"))});
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("\"Picked.bsfe\" \n\nsuccessfully saved")});
        QFile file(sChosen);
        QVERIFY(file.open(QIODevice::ReadOnly));
        ZlcFormatRecord record;
        QVERIFY(ZlcFormatExchange::decodeFile(file.readAll(), record));
        QCOMPARE(record.storedName, QStringLiteral("Picked"));
        QCOMPARE(record.type, 2u);
        QCOMPARE(record.data, data);
    }

    // A report template and an export format both named "Labels": the row
    // clicked, with its type, is the one that goes into the file.
    void pickedRowOfTheSameNameIsWritten_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("type");
        // The first column is the word the picker shows, the second the type number stored in the
        // table and written to the file.
        QTest::newRow("export format") << "Export" << 2;
        QTest::newRow("report template") << "Report" << 1;
    }
    void pickedRowOfTheSameNameIsWritten()
    {
        TESTDB_REQUIRE();
        QFETCH(QString, shown);
        QFETCH(int, type);
        const QString sName = QStringLiteral("Labels");
        const QByteArray reportData("report template body");
        // In this function the name stands for the packed bytes and hides the helper function
        // exportData().
        QByteArray exportData;
        QVERIFY(packExportFormatData(ExportDefinitions::text(sName, QStringLiteral("SELECT UnitID FROM Units")),
                                     exportData));
        const QByteArray exportParams = packExportFormatParams(kUsageType::Units);
        // The test runs once for each data row, and the rows inserted by the first run are still
        // there in the second. Inserting them again would leave two equal rows per type.
        if (rows(sName).isEmpty()) {
            // The export row first: a reader of the name alone keeps the last row.
            QVERIFY(insertFormat(sName, 2, exportParams, exportData));
            QVERIFY(insertFormat(sName, 1, reportParams(), reportData));
        }
        if (!m_pWindow)
            m_pWindow = new ZlcMainWindow(&m_menuBar);
        ZlcSettings::setValue(QLatin1String(kFolderKey), m_dir.path());
        const QString sChosen = m_dir.filePath(QStringLiteral("Labels.bsfe"));
        // Both data rows save to the same path. Without this, a second run that wrote nothing
        // would be compared with the file of the first.
        QFile::remove(sChosen);
        ModalAnswerer driver;
        driver.then<ZlcExpSelDlg>([shown, sName](ZlcExpSelDlg *pDialog) { pickAndAccept(pDialog, shown, sName); }, ModalAnswerer::Match::AnyWindow);
        driver.thenPickFile(QStringLiteral("Save As.."), sChosen);
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        m_pWindow->OnViewExport();
        QVERIFY(driver.finished());

        // Params and data both differ between the two formats, so a file that mixed the type of
        // one with the content of the other would fail the comparison.
        const QByteArray params = type == 2 ? exportParams : reportParams();
        const QByteArray data = type == 2 ? exportData : reportData;
        QCOMPARE(fileFields(sChosen), (QStringList{QStringLiteral("3"), QStringLiteral("COMMON"), QString::number(type),
                                                   sName, QString::fromLatin1(params.toHex()),
                                                   QString::fromLatin1(data.toHex())}));
    }

    void okWithoutAClickWritesNoFile()
    {
        TESTDB_REQUIRE();
        QVERIFY(insertFormat(QStringLiteral("Unpicked"), 1, reportParams(), "x"));
        if (!m_pWindow)
            m_pWindow = new ZlcMainWindow(&m_menuBar);
        // Earlier tests leave their files in the folder, so the test compares listings and does
        // not expect an empty one.
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        ModalAnswerer driver;
        driver.then<ZlcExpSelDlg>([](ZlcExpSelDlg *pDialog) { pickAndAccept(pDialog, QString(), QString()); }, ModalAnswerer::Match::AnyWindow);
        // Cancels a file dialog should one come up.
        driver.thenPickFile(QStringLiteral("Save As.."), QString());
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Ok);
        m_pWindow->OnViewExport();
        // No proposal means that no save dialog came up. driver.finished() is not checked here,
        // because the answer for that dialog is meant to stay unused.
        QCOMPARE(driver.proposals, QStringList());
        QVERIFY(boxes.texts().isEmpty());
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
    }

    // An exported file, renamed, comes back under its new name with the same
    // params and data.
    void exportedFileImportsUnderItsNewName()
    {
        TESTDB_REQUIRE();
        const QByteArray data("round trip");
        QVERIFY(insertFormat(QStringLiteral("Trip"), 1, reportParams(), data));
        const QString sChosen = m_dir.filePath(QStringLiteral("Trip.bsfe"));
        {
            // The block ends the answerers of the export before the import gets its own, so the
            // texts compared at the end come from the import alone.
            ModalAnswerer driver;
            driver.thenPickFile(QStringLiteral("Save As.."), sChosen);
            ModalAnswerer boxes;
            boxes.pressOnEveryBox(QMessageBox::Ok);
            QVERIFY(ZlcFormatExchange(nullptr).exportFormat(QStringLiteral("Trip"), 1));
        }
        // The extra dot checks that only the last suffix is cut off: "Trip again.v2.bsfe" has to
        // give the name "Trip again.v2", not "Trip again".
        const QString sRenamed = m_dir.filePath(QStringLiteral("Trip again.v2.bsfe"));
        QVERIFY(QFile::rename(sChosen, sRenamed));
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Yes);
        QVERIFY(ZlcFormatExchange(nullptr).importFile(sRenamed));
        QCOMPARE(rows(QStringLiteral("Trip again.v2")), QStringList{row(1, reportParams(), data)});
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("The format <font><p style='font-size: 13px;font-weight:"
                                                         "bold'>Trip again.v2</p></font> has been successfully "
                                                         "imported ")});
    }

    void importReadsEveryVersion_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("data");
        const QByteArray joined("first-second-third");
        QTest::newRow("version 3") << currentFile(3, 1, joined) << joined;
        QTest::newRow("version 3, upper-case hex") << currentFile(3, 1, joined).toUpper() << joined;
        QTest::newRow("version 1, three chunks")
            << olderFile(1, 1, reportParams(), {"first-", "second-", "third"}) << joined;
        QTest::newRow("version 0") << olderFile(0, 1, reportParams(), {joined}) << joined;
    }
    void importReadsEveryVersion()
    {
        TESTDB_REQUIRE();
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, data);
        // The data tag makes the name different for each data row, so every run inserts a new
        // format and none meets the row of an earlier one. The expected result is exactly one row.
        const QString sName = QStringLiteral("Versions %1").arg(QString::fromLatin1(QTest::currentDataTag()));
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Yes);
        QVERIFY(ZlcFormatExchange(nullptr).importFile(writeFile(sName + QStringLiteral(".bsfe"), text)));
        QCOMPARE(rows(sName), QStringList{row(1, reportParams(), data)});
    }

    // Name and type together identify a format: another type is a second
    // row, and an update touches only the row of the file's type.
    void sameNameOtherTypeThenUpdate()
    {
        TESTDB_REQUIRE();
        const QString sName = QStringLiteral("Twin");
        // Data of version 0, with the definition uncompressed. The test only checks that this row
        // keeps its bytes while the report of the same name is added and updated.
        const QByteArray exportData = packUInt32(0) + packString16(QStringLiteral("COMMON")) + packUInt32(2)
                                      + packBytes16("<TovikExport/>");
        QVERIFY(insertFormat(sName, 2, packUInt32(0), exportData));
        const QString sFile = m_dir.filePath(QStringLiteral("Twin.bsfe"));
        {
            ModalAnswerer boxes;
            boxes.pressOnEveryBox(QMessageBox::Yes);
            QVERIFY(ZlcFormatExchange(nullptr).importFile(writeFile(QStringLiteral("Twin.bsfe"),
                                                                    currentFile(3, 1, "first body"))));
            QCOMPARE(boxes.texts().size(), 1); // the success box only, no question
        }
        const QString sExportRow = row(2, packUInt32(0), exportData);
        // rows() sorts by ID, so the export row inserted first stays in front of the imported
        // report row.
        QCOMPARE(rows(sName), (QStringList{sExportRow, row(1, reportParams(), "first body")}));

        const QString sQuestion =
            QStringLiteral("A format with the name <font><p style='font-size: 13px;font-weight:bold'>Twin</p></font> "
                           "already exists on the database. Do you want to update it?");
        // Writes over the file sFile points to. Both attempts below import this second body, one
        // answered No and one answered Yes.
        writeFile(QStringLiteral("Twin.bsfe"), currentFile(3, 1, "second body"));
        {
            ModalAnswerer boxes;
            boxes.pressOnEveryBox(QMessageBox::No);
            // A declined update counts as not imported: the result is false, the question is the
            // only box shown, and both rows keep their bytes.
            QVERIFY(!ZlcFormatExchange(nullptr).importFile(sFile));
            QCOMPARE(boxes.texts(), QStringList{sQuestion});
            QCOMPARE(rows(sName), (QStringList{sExportRow, row(1, reportParams(), "first body")}));
        }
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Yes);
        QVERIFY(ZlcFormatExchange(nullptr).importFile(sFile));
        // value() gives an empty string when a box is missing, so the test fails on the comparison
        // and not on an index out of range.
        QCOMPARE(boxes.texts().value(0), sQuestion);
        QCOMPARE(boxes.texts().value(1), QStringLiteral("The format <font><p style='font-size: 13px;font-weight:bold'>"
                                                      "Twin</p></font> has been successfully updated."));
        QCOMPARE(rows(sName), (QStringList{sExportRow, row(1, reportParams(), "second body")}));
    }

    void unreadableFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("text");
        QByteArray broken = QByteArray::fromHex(currentFile(3, 1, "some data"));
        // The first 4 bytes are the length qCompress() puts in front and the next 2 the zlib
        // header, so index 8 lies in the compressed data. Cutting 6 bytes off the end also removes
        // the 4-byte checksum. The text is still valid hex, so only the decompression can fail.
        broken[8] = char(broken[8] ^ 0x5a);
        broken.chop(6);
        const QByteArray good = currentFile(3, 1, "some data");
        // fromHex() alone would skip the x and z and still return bytes, so this case needs the
        // digits themselves to be checked.
        QTest::newRow("not hex") << QByteArray("0x12zz") + good;
        QTest::newRow("odd digit count") << good.left(good.size() - 1);
        QTest::newRow("broken zlib stream") << broken.toHex();
        // Versions 2 and 4 are the neighbours of the current version 3. Their records are
        // otherwise complete, so the version number alone has to get them refused.
        QTest::newRow("version 2") << currentFile(2, 1, "some data");
        QTest::newRow("version 4") << currentFile(4, 1, "some data");
        // Valid hex that also decompresses, but the record ends after its second field. This
        // reaches the check for missing fields, which the cases above do not.
        QTest::newRow("short record") << qCompress(packUInt32(3) + packString32(QStringLiteral("COMMON"))).toHex();
        QTest::newRow("empty file") << QByteArray();
    }
    void unreadableFilesChangeNothing()
    {
        TESTDB_REQUIRE();
        QFETCH(QByteArray, text);
        // A format of the same name and type is already stored and every question is answered Yes,
        // so a file wrongly accepted would overwrite "before" and be noticed.
        QVERIFY(insertFormat(QStringLiteral("Bad"), 1, reportParams(), "before"));
        const int nRows = rowCount();
        const QString sFile = writeFile(QStringLiteral("Bad.bsfe"), text);
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Yes);
        QVERIFY(!ZlcFormatExchange(nullptr).importFile(sFile));
        QCOMPARE(boxes.texts(),
                 QStringList{QStringLiteral("The file \"Bad.bsfe\" is not a readable format file. Nothing was imported.")});
        QCOMPARE(rowCount(), nRows);
        QCOMPARE(rows(QStringLiteral("Bad")).value(0), row(1, reportParams(), "before"));
        QSqlQuery q(db());
        // The test inserts "Bad" again for each data row, so the row has to go before the next
        // run.
        QVERIFY(q.exec(QStringLiteral("DELETE FROM Clients_Formats WHERE Name = 'Bad'")));
    }

    // The renamer sees an export format's data with the file's base name; a
    // report format's data bypasses it.
    void exportFormatDataGoesThroughTheRenamer()
    {
        TESTDB_REQUIRE();
        QStringList seen;
        ZlcFormatExchange exchange(nullptr);
        // The lambda keeps a reference to seen, which is declared before the exchange object and
        // so outlives it. The added "|renamed" shows that the bytes the renamer returns are the
        // ones stored.
        exchange.setExportDataRenamer([&seen](const QByteArray &data, const QString &sName) {
            seen << sName;
            return data + "|renamed";
        });
        ModalAnswerer boxes;
        boxes.pressOnEveryBox(QMessageBox::Yes);
        QVERIFY(exchange.importFile(writeFile(QStringLiteral("Renamed export.bsfe"), currentFile(3, 2, "exp"))));
        QVERIFY(exchange.importFile(writeFile(QStringLiteral("Plain report.bsfe"), currentFile(3, 1, "rep"))));
        QCOMPARE(seen, QStringList{QStringLiteral("Renamed export")});
        QCOMPARE(rows(QStringLiteral("Renamed export")), QStringList{row(2, reportParams(), "exp|renamed")});
        QCOMPARE(rows(QStringLiteral("Plain report")), QStringList{row(1, reportParams(), "rep")});
    }

    // An export format renamed on disk carries its new name inside its
    // definition too, with everything else as the file had it, in the
    // packing its data had.
    void importedExportFormatIsRenamedInside_data()
    {
        QTest::addColumn<quint32>("version");
        QTest::newRow("version 1, compressed") << 1u;
        QTest::newRow("version 0, plain") << 0u;
        // A data version of 2 is accepted here, while an exchange file of version 2 is refused:
        // the two numbers are independent, and the file around this data is version 3.
        QTest::newRow("version 2, compressed") << 2u;
    }
    void importedExportFormatIsRenamedInside()
    {
        TESTDB_REQUIRE();
        QFETCH(quint32, version);
        const ExportDefinition definition;
        const QByteArray fileData = exportData(version, definitionText(QStringLiteral("Inside name"), definition).toUtf8());
        const QString sName = QStringLiteral("Renamed export %1").arg(version);
        QVERIFY(importThroughWindow(writeFile(sName + QStringLiteral(".bsfe"), currentFile(3, 2, fileData))));

        const QByteArray stored = storedData(sName, 2);
        // The take calls use up their argument, so they work on a copy and leave stored whole for
        // unpackExportFormatData() below.
        QByteArray fields = stored;
        QCOMPARE(takeUInt32(fields), version);
        QCOMPARE(takeString16(fields), QStringLiteral("COMMON"));
        QCOMPARE(takeUInt32(fields), 2u);
        const QByteArray bytes = takeBytes16(fields);
        QVERIFY(fields.isEmpty());
        const QString sText = unpackExportFormatData(stored);
        // Unpacks the field by hand according to its version and compares it with
        // unpackExportFormatData(). Data that was compressed in the file must still be compressed,
        // and plain data still plain.
        QCOMPARE(version != 0 ? QString::fromUtf8(qUncompress(bytes)) : QString::fromUtf8(bytes), sText);

        ZlcExportXMLReader reader;
        QVERIFY(reader.read(nullptr, sText));
        // The items are turned into text first and freed right after, since the pointers are of no
        // use from then on. Doing it ahead of the checks matters because a failing QCOMPARE leaves
        // the function at once.
        const QStringList items = itemFields(reader.items());
        qDeleteAll(reader.items());
        QCOMPARE(reader.name(), sName);
        QCOMPARE(reader.query(), definition.query);
        QCOMPARE(reader.headerVisible(), definition.headerVisible);
        QCOMPARE(reader.headerColor(), definition.headerColor);
        QCOMPARE(reader.showCompanyLogo(), definition.showCompanyLogo);
        QCOMPARE(items, definition.items);
    }

    // A renamed definition that would no longer fit the 16-bit length of its
    // field leaves the data as the file holds it, still readable under the
    // name stored inside.
    void renamedBeyondTheLengthFieldIsStoredAsHeld()
    {
        TESTDB_REQUIRE();
        const QString sInside = QStringLiteral("Inside");
        // 65535 is the largest value a 16-bit length can hold, so this definition just fits and
        // leaves no room for growth.
        const QString sDefinition = ExportDefinitions::compressingTo(65535, sInside);
        QVERIFY(!sDefinition.isEmpty());
        QByteArray fileData;
        QVERIFY(packExportFormatData(sDefinition, fileData));
        const QString sName = QStringLiteral("Renamed past the length field of its definition");
        ZlcExportXMLReader reader;
        QVERIFY(reader.read(nullptr, sDefinition));
        qDeleteAll(reader.items());
        // Makes sure the case is a real one: the same query under the longer name has to compress
        // to more than 65535 bytes. Otherwise the renamed definition would fit and the test would
        // prove nothing.
        QVERIFY(ExportDefinitions::compressedSize(ExportDefinitions::text(sName, reader.query())) > 65535);

        QVERIFY(importThroughWindow(writeFile(sName + QStringLiteral(".bsfe"), currentFile(3, 2, fileData))));
        const QByteArray stored = storedData(sName, 2);
        QCOMPARE(stored, fileData);
        QCOMPARE(unpackExportFormatData(stored), sDefinition);
    }

    // Through the main window too, a report format's data is stored as the
    // file holds it, and so is an export definition that does not read:
    // written back, it would lose what could not be read.
    void dataStoredAsTheFileHoldsIt_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("data");
        // The cut falls inside the document, so the data unpacks without trouble but the XML has
        // no proper end.
        const QByteArray cutShort = definitionText(QStringLiteral("Inside"), ExportDefinition()).toUtf8().left(120);
        QByteArray badStream = qCompress(QByteArray("<TovikExport version=\"1.0\"/>"));
        // Index 6 is the first byte after the 4-byte length and the 2-byte zlib header, so the
        // header stays intact and the compressed data itself is damaged.
        badStream[6] = char(badStream[6] ^ 0x5a);
        // The data is a complete export definition that could well be renamed, with type 2 inside
        // it, but the file says type 1. The type in the file has to decide, so the name "In" must
        // stay.
        QTest::newRow("report format") << 1 << exportData(1, definitionText(QStringLiteral("In"), ExportDefinition()).toUtf8());
        QTest::newRow("definition cut short") << 2 << exportData(1, cutShort);
        QTest::newRow("not a zlib stream")
            << 2 << packUInt32(1) + packString16(QStringLiteral("COMMON")) + packUInt32(2) + packBytes16(badStream);
    }
    void dataStoredAsTheFileHoldsIt()
    {
        TESTDB_REQUIRE();
        QFETCH(int, type);
        QFETCH(QByteArray, data);
        const QString sName = QStringLiteral("As held %1").arg(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(importThroughWindow(writeFile(sName + QStringLiteral(".bsfe"), currentFile(3, quint32(type), data))));
        QCOMPARE(storedData(sName, type), data);
    }
};

// Creates the application object before the test object. That order is needed because the test
// class has a QMenuBar as a member, and a widget cannot exist without a QApplication.
QTEST_MAIN(tst_ZlcFormatExchange)
#include "tst_zlcformatexchange.moc"
