// The model picture catalogue tab, offscreen over the test database: the
// edited/unedited filter and the buttons, the marks ticked in the grid and
// what Status they store, the grid's lists, the export into a folder, the
// clearing and import of a picture, and the external edit that writes back
// into the entry it came from.
#include <QtTest>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

#include "core/storedpicture.h"
#include "core/zlcglobal.h"
#include "defects/zlcpictureeditcycle.h"
#include "defects/zlcpicturesview.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxqlabel.h"

#include "support/modalanswerer.h"
#include "support/editorstandin.h"
#include "support/namedchild.h"
#include "support/testdb.h"
#include "support/testenv.h"
#include "support/testpictures.h"
#include "platform/zlcsettings.h"

using TestPictures::encodedImage;
using TestPictures::stored;

namespace {


// Runs on the shared connection that initTestCase() opens, so it works only between there and
// cleanupTestCase().
QVariant scalar(const QString &sSql)
{
    return TestDb::scalar(sSql, TestDb::sharedConnection());
}

bool exec(const QString &sSql)
{
    return TestDb::exec(sSql, TestDb::sharedConnection());
}

// The mark as stored in the table, not as the grid shows it. A null result also reads as 0, so the
// ID should be one that init() has inserted.
int status(quint32 nId)
{
    return scalar(QStringLiteral("SELECT Status FROM Clients_Pictures WHERE ID = %1").arg(nId)).toInt();
}

// Encoded once and kept, so the bytes put into the table and the bytes compared later are the same
// array.
const QByteArray &red()
{
    static const QByteArray bytes = encodedImage(Qt::red, "JPG");
    return bytes;
}

// A PNG on purpose: exported under a .jpg name it must come out unchanged, which would fail if the
// export encoded pictures again.
const QByteArray &blue()
{
    static const QByteArray bytes = encodedImage(Qt::blue, "PNG", 30, 20);
    return bytes;
}

// One catalogue tab in a window of its own, with helpers that work it by mouse as a user would. It
// reads the table and the settings as they stand, so rows and settings must be ready before it is
// made.
struct Tab {
    QWidget window;
    // Owned by the window as its child, so it goes when the Tab goes.
    ZlcPicturesView *pTab;

    explicit Tab(bool bShow = true)
    {
        window.resize(1300, 800);
        pTab = new ZlcPicturesView(&window);
        pTab->resize(1300, 800);
        // firstStart() shows the window itself; the other tests get it shown and exposed.
        if (!bShow)
            return;
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("the tab was not exposed");
    }
    template <class T> T *child(const char *pName) const { return namedChild<T>(pTab, pName); }
    GridTableView *view() const { return pTab->picturesTableView(); }
    // Mouse events for a table must go to its viewport, not to the view around it.
    QWidget *viewport() const { return pTab->findChild<QTableView *>()->viewport(); }
    QList<quint32> ids() const
    {
        QList<quint32> list;
        for (int row = 0; row < view()->rowCount(); ++row)
            list << view()->modelIndex(row, 0).data().toUInt();
        // Sorted, so that comparisons do not depend on the order of the rows in the grid.
        std::sort(list.begin(), list.end());
        return list;
    }
    // Gives -1 when the filter hides the entry or it does not exist.
    int rowOf(quint32 nId) const
    {
        for (int row = 0; row < view()->rowCount(); ++row)
            if (view()->modelIndex(row, 0).data().toUInt() == nId)
                return row;
        return -1;
    }
    QPoint cellPoint(int row, const char *pCaption) const
    {
        const QRect rect = view()->cellRect(row, view()->columnByCaption(QLatin1String(pCaption)));
        // The cell rectangle is in the grid's coordinates and the click goes to the viewport, so
        // the point is converted. mapFrom() needs the grid to be an ancestor of the viewport.
        return viewport()->mapFrom(view()->grid(), rect.center());
    }
    // The entry must be listed at that moment, since the row is looked up without a check for -1.
    void clickCell(quint32 nId, const char *pCaption) const
    {
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, cellPoint(rowOf(nId), pCaption));
    }
    // Makes an entry current through the grid, as a click on its ID does.
    bool focus(quint32 nId) const
    {
        clickCell(nId, "ID");
        // The tab may take up the new entry only after events have run, so this waits up to two
        // seconds. False means that the entry never became current.
        return QTest::qWaitFor([this, nId] { return pTab->currentId() == nId; }, 2000);
    }
    void clickBox(const char *pName) const
    {
        auto *pBox = child<QCheckBox>(pName);
        // A check box reacts only on its indicator and label, so the click goes near the left
        // edge.
        QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(8, pBox->height() / 2));
    }
    // Slots count from 1, like the columns P1Data to P4Data. Remove and import work on the slot
    // selected here.
    void selectSlot(int nSlot) const
    {
        ZlxQLabel *pLabel = pTab->pictureLabel(nSlot);
        QTest::mouseClick(pLabel, Qt::LeftButton, {}, pLabel->rect().center());
    }
    void click(const char *pName) const
    {
        auto *pButton = child<QPushButton>(pName);
        QTest::mouseClick(pButton, Qt::LeftButton, {}, pButton->rect().center());
    }
    // The states in the order edit, remove, import, export, which is how the expected lists are to
    // be read.
    QList<bool> buttons() const
    {
        QList<bool> states;
        for (const char *pName : {"btn_EdtPicture", "btn_RemPicture", "btn_ImpPicture", "btn_ExportPictures"})
            states << child<QPushButton>(pName)->isEnabled();
        return states;
    }
};

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray fileBytes(const QString &sPath)
{
    QFile file(sPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// One database serves the whole run, but init() rebuilds the entries and settings before each test
// and data row. A test can therefore change marks and pictures freely, and makes its Tab
// afterwards so that it sees the fresh rows.
class tst_ZlcPicturesView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void firstStart();
    void filters_data();
    void filters();
    void marks_data();
    void marks();
    void gridLists();
    void exportPictures_data();
    void exportPictures();
    void exportWithoutEntry();
    void clearSlot_data();
    void clearSlot();
    void importPicture_data();
    void importPicture();
    void editWritesBackToItsEntry();

private:
    std::unique_ptr<ZlcGlobal> m_pGlobal;
    QString m_sDatabase;
};

void tst_ZlcPicturesView::initTestCase()
{
    TESTDB_REQUIRE();
    m_sDatabase = TestDb::createDatabase();
    QVERIFY(!m_sDatabase.isEmpty());
    // Neither alphabetical nor grouped by Frequent, so that gridLists() can tell that the list is
    // sorted by name alone.
    QVERIFY(TestDb::rootExec(QStringLiteral("INSERT INTO Clients_Manufacturers (Name, Frequent) VALUES ('HP', 1), "
                                            "('Dell', 0), ('ACME', 1);"),
                             m_sDatabase));
    m_pGlobal = std::make_unique<ZlcGlobal>();
    QVERIFY(TestDb::open(TestDb::sharedConnection(), m_sDatabase).isOpen());
}

void tst_ZlcPicturesView::cleanupTestCase()
{
    // Undoes the set-up in reverse: first the connection, then the global object made before it.
    // If the set-up stopped early, reset() on the empty pointer does nothing.
    TestDb::close(TestDb::sharedConnection());
    m_pGlobal.reset();
}

void tst_ZlcPicturesView::init()
{
    // These names are groups, and removing one takes the keys below it as well. firstStart()
    // depends on that to lose PictureEditor/ShowEdited again.
    ZlcSettings::remove(QStringLiteral("PictureEditor"));
    ZlcSettings::remove(QStringLiteral("ClientsPictures"));
    ZlcSettings::remove(QStringLiteral("PictureExpFolder"));
    // Lets edited entries be listed from the start; otherwise 13, 14 and 15 could not be clicked.
    ZlcSettings::setValue(QStringLiteral("PictureEditor/ShowEdited"), true);
    QVERIFY(exec(QStringLiteral("DELETE FROM Clients_Pictures")));
    // The entries cover Status 0 to 4. 1 shows as exported, 2 as edited, 3 as both, and 4 as
    // edited only. Entry 12 has pictures in slots 1 and 3 and both kinds of empty slot, an empty
    // string and NULL; entry 13 has one picture in slot 1.
    QVERIFY(exec(QStringLiteral("INSERT INTO Clients_Pictures (ID, Manufacturer, Model, Chassis, Status, P1Data, "
                                "P2Data, P3Data, P4Data) VALUES"
                                " (10, 'Dell', 'Latitude', 'LAPTOP', 0, '', '', '', ''),"
                                " (11, 'hp', 'EliteBook', 'LAPTOP', 1, '', '', '', ''),"
                                " (12, 'HP', 'ProDesk', 'SFF', 0, '%1', '', '%2', NULL),"
                                " (13, 'ACME', 'Box', 'TOWER', 2, '%1', '', '', ''),"
                                " (14, 'ACME', 'Box 2', 'TOWER', 3, '', '', '', ''),"
                                " (15, 'ACME', 'Odd', 'TOWER', 4, '', '', '', '')")
                     .arg(stored(red()), stored(blue()))));
}

void tst_ZlcPicturesView::firstStart()
{
    // Back to a state with nothing stored, since init() has just switched the edited entries on.
    ZlcSettings::remove(QStringLiteral("PictureEditor"));
    Tab tab(false);
    tab.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab.window));
    // 400 and 700, grown to the tab's width in that ratio.
    const QList<int> sizes = tab.child<QSplitter>("spl_Center")->sizes();
    QCOMPARE(sizes.size(), 2);
    // The tolerance is one pixel. Sizes 472 and 826 match 400 to 700 exactly, 330400 on both
    // sides; one pixel moved across gives 473 and 825, and 331100 - 330000 = 1100.
    QVERIFY2(qAbs(sizes[0] * 700 - sizes[1] * 400) <= 1100, qPrintable(QStringLiteral("%1 %2").arg(sizes[0]).arg(sizes[1])));
    // Two sizes of 0 would pass the ratio check as well, so the total is checked too.
    QVERIFY(sizes[0] + sizes[1] > 1000);
    QCOMPARE(tab.pTab->windowTitle(), QStringLiteral("Edit pictures"));
    QVERIFY(!tab.child<QCheckBox>("chk_Edited")->isChecked());
    QVERIFY(tab.child<QCheckBox>("chk_Unedited")->isChecked());
    // Entries 10, 11 and 12 have Status 0, 1 and 0: an exported entry still counts as unedited.
    QCOMPARE(tab.ids(), (QList<quint32>{10, 11, 12}));
    // The pictures columns stay hidden; the first entry is current.
    for (const char *pCaption : {"P1Data", "P2Data", "P3Data", "P4Data"})
        QVERIFY(!tab.view()->columnByCaption(QLatin1String(pCaption))->isVisible());
    QVERIFY(tab.pTab->currentId() != 0);
}

void tst_ZlcPicturesView::filters_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("unedited");
    QTest::addColumn<QList<quint32>>("ids");
    QTest::newRow("both") << true << true << QList<quint32>{10, 11, 12, 13, 14, 15};
    // Entry 15 with Status 4 is missing here and from the unedited row, although the grid ticks it
    // as edited. It is listed only when both boxes are on.
    QTest::newRow("edited") << true << false << QList<quint32>{13, 14};
    QTest::newRow("unedited") << false << true << QList<quint32>{10, 11, 12};
    QTest::newRow("neither") << false << false << QList<quint32>{};
}

void tst_ZlcPicturesView::filters()
{
    QFETCH(bool, edited);
    QFETCH(bool, unedited);
    QFETCH(QList<quint32>, ids);
    Tab tab;
    // Both boxes start ticked, so one click on a box switches its part off.
    QCOMPARE(tab.ids(), (QList<quint32>{10, 11, 12, 13, 14, 15}));
    if (!edited)
        tab.clickBox("chk_Edited");
    if (!unedited)
        tab.clickBox("chk_Unedited");
    // Tried again for a while, as the grid may be filled after the click has returned.
    QTRY_COMPARE(tab.ids(), ids);
    if (ids.isEmpty()) {
        // 0 stands for no current entry.
        QCOMPARE(tab.pTab->currentId(), 0u);
        QCOMPARE(tab.buttons(), (QList<bool>{false, false, false, false}));
        return;
    }
    // The entry that was current may have been filtered out, so either a listed one or none is
    // accepted.
    QVERIFY(ids.contains(tab.pTab->currentId()) || tab.pTab->currentId() == 0);
    // Export needs entries; the other three a chosen picture as well.
    QCOMPARE(tab.buttons(), (QList<bool>{false, false, false, true}));
    tab.selectSlot(1);
    QCOMPARE(tab.buttons(), (QList<bool>{true, true, true, true}));
}

void tst_ZlcPicturesView::marks_data()
{
    QTest::addColumn<quint32>("entry");
    QTest::addColumn<bool>("editedShown");
    QTest::addColumn<bool>("exportedShown");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<int>("stored");
    // Edited counts 2 and Exported 1, so ticking Edited on Status 1 gives 3 and unticking Exported
    // on 3 gives 2. Status 4 is treated as edited: ticking Exported there gives 3, not 5.
    QTest::newRow("Status 1, tick Edited") << 11u << false << true << "Edited" << 3;
    QTest::newRow("Status 3, untick Exported") << 14u << true << true << "Exported" << 2;
    QTest::newRow("Status 4, tick Exported") << 15u << true << false << "Exported" << 3;
    QTest::newRow("Status 2, untick Edited") << 13u << true << false << "Edited" << 0;
    QTest::newRow("Status 0, tick Exported") << 10u << false << false << "Exported" << 1;
}

void tst_ZlcPicturesView::marks()
{
    QFETCH(quint32, entry);
    QFETCH(bool, editedShown);
    QFETCH(bool, exportedShown);
    QFETCH(QString, clicked);
    // Inside this test the name hides the stored() helper imported at the top.
    QFETCH(int, stored);
    Tab tab;
    // The row is used again after the click. That works because both filter boxes are on, so no
    // change of mark takes the entry out of the list.
    const int nRow = tab.rowOf(entry);
    QVERIFY(nRow >= 0);
    QCOMPARE(tab.view()->modelIndex(nRow, ZlcClientsPicturesModel::ColEdited).data().toBool(), editedShown);
    QCOMPARE(tab.view()->modelIndex(nRow, ZlcClientsPicturesModel::ColExported).data().toBool(), exportedShown);
    tab.clickCell(entry, clicked.toLatin1().constData());
    QTRY_COMPARE(status(entry), stored);
    // Names are stored as corrected, the ID never.
    ZlcClientsPicturesModel *pModel = tab.pTab->picturesModel();
    // The quotes in the text check that it reaches the table intact and does not end the SQL
    // string early.
    QVERIFY(pModel->setData(pModel->index(nRow, ZlcClientsPicturesModel::ColModel), QStringLiteral("Fixed 'name'")));
    QCOMPARE(scalar(QStringLiteral("SELECT Model FROM Clients_Pictures WHERE ID = %1").arg(entry)).toString(),
             QStringLiteral("Fixed 'name'"));
    QVERIFY(!pModel->setData(pModel->index(nRow, ZlcClientsPicturesModel::ColId), 99));
    QVERIFY(!pModel->flags(pModel->index(nRow, ZlcClientsPicturesModel::ColId)).testFlag(Qt::ItemIsEditable));
    // Correcting a name must leave the marks as they were.
    QCOMPARE(status(entry), stored);
}

void tst_ZlcPicturesView::gridLists()
{
    Tab tab;
    GridTableColumn *pMakers = tab.view()->columnByCaption(QStringLiteral("Manufacturer"));
    GridTableColumn *pChassis = tab.view()->columnByCaption(QStringLiteral("Chassis"));
    QCOMPARE(pMakers->editorKind(), GridEditorKind::ComboBox);
    QCOMPARE(pChassis->editorKind(), GridEditorKind::ComboBox);
    // Reads the texts a combo box cell offers from the column's list model, in the order they are
    // offered.
    auto items = [](GridTableColumn *pColumn) {
        QStringList list;
        for (int row = 0; row < pColumn->comboList()->rowCount(); ++row)
            list << pColumn->comboList()->index(row, pColumn->comboListColumn()).data().toString();
        return list;
    };
    QCOMPARE(items(pMakers), (QStringList{"ACME", "Dell", "HP"}));
    // The list holds more than the entries use, which is just LAPTOP, SFF and TOWER.
    QCOMPARE(items(pChassis), (QStringList{"ALL IN ONE", "BLADE", "DESKTOP", "HANDHELD", "LAPTOP", "MIDI TOWER",
                                           "MINI TOWER", "RACK", "SERVER", "SFF", "TABLET", "TABLET PC", "TINY",
                                           "TOWER", "USDT"}));
    QCOMPARE(tab.view()->columnByCaption(QStringLiteral("Edited"))->editorKind(), GridEditorKind::CheckBox);
}

void tst_ZlcPicturesView::exportPictures_data()
{
    QTest::addColumn<quint32>("entry");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<QStringList>("files");
    // A file is named after the ID and a letter for the slot, so slots 1 and 3 of entry 12 become
    // 12a.jpg and 12c.jpg. Exporting adds the exported mark to the Status: 0 becomes 1 and 2
    // becomes 3.
    QTest::newRow("slots 1 and 3, Status 0") << 12u << 0 << 1 << QStringList{"12a.jpg", "12c.jpg"};
    QTest::newRow("Status 2") << 13u << 2 << 3 << QStringList{"13a.jpg"};
    QTest::newRow("no pictures still marked") << 10u << 0 << 1 << QStringList{};
}

void tst_ZlcPicturesView::exportPictures()
{
    QFETCH(quint32, entry);
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(QStringList, files);
    QCOMPARE(status(entry), before);
    QTemporaryDir folder;
    Tab tab;
    // Export works on the current entry, so that has to be the one under test.
    QVERIFY(tab.focus(entry));
    ModalAnswerer picker;
    picker.pickEveryFile(folder.path(), folder.path());
    tab.click("btn_ExportPictures");
    QCOMPARE(picker.pickerCaption, QStringLiteral("Select Pictures Export Folder"));
    // entryList() sorts by name, so the order of the expected files is fixed.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), files);
    if (entry == 12) {
        QCOMPARE(fileBytes(folder.filePath(QStringLiteral("12a.jpg"))), red());
        // The held bytes, whatever their format.
        QCOMPARE(fileBytes(folder.filePath(QStringLiteral("12c.jpg"))), blue());
    }
    QCOMPARE(status(entry), after);
    // The folder is remembered under a key of its own, and the default folder from the options is
    // not overwritten.
    QCOMPARE(ZlcSettings::value(QStringLiteral("PictureEditor/ExportFolder")).toString(), folder.path());
    QVERIFY(!ZlcSettings::contains(QStringLiteral("PictureExpFolder/Path")));
    // The grid shows the new mark.
    QTRY_VERIFY(tab.view()->modelIndex(tab.rowOf(entry), ZlcClientsPicturesModel::ColExported).data().toBool());
}

void tst_ZlcPicturesView::exportWithoutEntry()
{
    Tab tab;
    tab.clickBox("chk_Edited");
    tab.clickBox("chk_Unedited");
    QTRY_COMPARE(tab.pTab->currentId(), 0u);
    ModalAnswerer script;
    script.thenAnswer();
    // Called directly because the button is disabled when no entry is current, as filters()
    // checks, and a click would not get through.
    tab.pTab->OnExportPictures();
    QTRY_VERIFY(script.finished());
    QCOMPARE(script.boxes.size(), 1);
    QCOMPARE(script.boxes.first().title, QStringLiteral("Stalwen Manager"));
    QCOMPARE(script.boxes.first().text, QStringLiteral("No pictures selected"));
}

void tst_ZlcPicturesView::clearSlot_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(QMessageBox::Yes);
    QTest::newRow("no") << int(QMessageBox::No);
}

void tst_ZlcPicturesView::clearSlot()
{
    QFETCH(int, answer);
    Tab tab;
    QVERIFY(tab.focus(12));
    // Makes sure that there is a picture to lose; otherwise an empty slot at the end would prove
    // nothing.
    QCOMPARE(tab.pTab->heldBytes(3), blue());
    tab.selectSlot(3);
    ModalAnswerer script;
    script.thenAnswer(QMessageBox::StandardButton(answer));
    tab.click("btn_RemPicture");
    QTRY_VERIFY(script.finished());
    QCOMPARE(script.boxes.size(), 1);
    QCOMPARE(script.boxes.first().title, QStringLiteral("Warning"));
    QCOMPARE(script.boxes.first().text, QStringLiteral("If you delete this picture it will no longer be available for any "
                                                      "unit in your database. Are you sure?"));
    const bool bCleared = answer == QMessageBox::Yes;
    // A cleared slot is stored as NULL, not as an empty string. After No the column must still
    // hold its value.
    QCOMPARE(scalar(QStringLiteral("SELECT P3Data IS NULL FROM Clients_Pictures WHERE ID = 12")).toInt(),
             bCleared ? 1 : 0);
    QCOMPARE(tab.pTab->heldBytes(3).isEmpty(), bCleared);
    QCOMPARE(tab.pTab->pictureLabel(3)->pixmap(Qt::ReturnByValue).isNull(), bCleared);
    // The other slots and the marks stay.
    QCOMPARE(unpackStoredPicture(scalar(QStringLiteral("SELECT P1Data FROM Clients_Pictures WHERE ID = 12")).toByteArray()),
             red());
    // Removing a picture does not mark the entry as edited.
    QCOMPARE(status(12), 0);
}

void tst_ZlcPicturesView::importPicture_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("picture");
    QTest::newRow("PNG stored as JPEG") << encodedImage(Qt::green, "PNG", 50, 30) << true;
    // The text begins like a GIF file, so a look at the first bytes is not enough to turn it down;
    // it has to fail to load as an image.
    QTest::newRow("not a picture stores nothing") << QByteArray("GIF89a but no") << false;
}

void tst_ZlcPicturesView::importPicture()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, picture);
    QTemporaryDir folder;
    const QString sFile = folder.filePath(QStringLiteral("new.png"));
    {
        QFile out(sFile);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    Tab tab;
    QVERIFY(tab.focus(13));
    const QString sBefore = scalar(QStringLiteral("SELECT P1Data FROM Clients_Pictures WHERE ID = 13")).toString();
    tab.selectSlot(1);
    ModalAnswerer picker;
    picker.pickEveryFile(folder.path(), sFile);
    tab.click("btn_ImpPicture");
    QCOMPARE(picker.pickerCaption, QStringLiteral("Images"));
    const QString sAfter = scalar(QStringLiteral("SELECT P1Data FROM Clients_Pictures WHERE ID = 13")).toString();
    // A file that does not load must change neither the table nor the picture held in the slot.
    if (!picture) {
        QCOMPARE(sAfter, sBefore);
        QCOMPARE(tab.pTab->heldBytes(1), red());
        return;
    }
    const QByteArray baStored = unpackStoredPicture(sAfter.toLatin1());
    // FF D8 starts a JPEG file, so the imported PNG was converted before it was stored. The size
    // below must survive that.
    QVERIFY(baStored.startsWith("\xFF\xD8"));
    QImage image;
    QVERIFY(image.loadFromData(baStored));
    QCOMPARE(image.size(), QSize(50, 30));
    // The slot keeps the file's own bytes until the entry is read again.
    QCOMPARE(tab.pTab->heldBytes(1), file);
    // Entry 13 starts with Status 2, and the import leaves it there.
    QCOMPARE(status(13), 2);
}

void tst_ZlcPicturesView::editWritesBackToItsEntry()
{
    QTemporaryDir folder;
    const QByteArray baSaved = encodedImage(Qt::yellow, "JPG", 80, 50);
    QVERIFY(useEditorStandIn(folder.path(), baSaved));
    // Kept to show later that entry 12, current when the editor finishes, was not written to.
    const QString sOther = scalar(QStringLiteral("SELECT P1Data FROM Clients_Pictures WHERE ID = 12")).toString();
    Tab tab;
    QVERIFY(tab.focus(13));
    ZlxQLabel *pLabel = tab.pTab->pictureLabel(1);
    QTest::mouseDClick(pLabel, Qt::LeftButton, {}, pLabel->rect().center());
    // Asked for right after the double click, while entry 13 is still current and before the file
    // is cleaned up.
    const QString sTemp = tab.pTab->editCycle()->tempFile(1);
    QVERIFY(QFile::exists(sTemp));
    // The focus moves on while the editor runs.
    QVERIFY(tab.focus(12));
    // The temporary file disappears when the edit is over, which may take a while because the
    // editor is a process of its own.
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(sTemp), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(unpackStoredPicture(scalar(QStringLiteral("SELECT P1Data FROM Clients_Pictures WHERE ID = "
                                                                       "13"))
                                                     .toByteArray())
                                 .startsWith("\xFF\xD8"),
                             5000);
    QImage image;
    QVERIFY(image.loadFromData(
        unpackStoredPicture(scalar(QStringLiteral("SELECT P1Data FROM Clients_Pictures WHERE ID = 13")).toByteArray())));
    // The size identifies the picture saved by the editor.
    QCOMPARE(image.size(), QSize(80, 50));
    // The entry now current is left alone, and keeps showing its own.
    QCOMPARE(scalar(QStringLiteral("SELECT P1Data FROM Clients_Pictures WHERE ID = 12")).toString(), sOther);
    // Slot 1 of entry 12 is red as well, so the yellow picture would be noticed if it turned up in
    // the tab.
    QCOMPARE(tab.pTab->heldBytes(1), red());
}

QTEST_MAIN(tst_ZlcPicturesView)
#include "tst_zlcpicturesview.moc"
