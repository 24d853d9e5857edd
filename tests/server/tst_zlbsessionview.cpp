// Image sessions on the private MariaDB: taking and freeing the slots of
// OSImages_Sessions (also against a second console that takes a slot first),
// and one session page: its image list, filters, activation, the server's
// image-changed notices, the restore's filters and the kept header layout.

#include "consolefixture.h"

#include "support/modalanswerer.h"
#include "platform/zlcsettings.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlError>

using namespace ConsoleFixture;

namespace {

// Name of the second database connection. initTestCase opens it on the same database and
// slotTaking writes through it, so its updates come from a session other than the console's own.
const char kOther[] = "console2";
// Expected word for word, line break included, when no slot is left to take.
const QString kMaxSessions =
    QStringLiteral("You have reached maximum image sessions\nPlease close all unused sessions and try again!");

// Reads the numbers from column 0 of the model, so they are the rows left after filtering. They
// are sorted to keep checks independent of the table's order, which means expected lists must be
// written in ascending order.
QList<uint> shownIds(QTableView *pTable)
{
    QList<uint> ids;
    for (int row = 0; row < pTable->model()->rowCount(); ++row)
        ids << pTable->model()->index(row, 0).data().toUInt();
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Keeps the combo's own order, unlike shownIds, because the order of the entries is part of what
// the tests check.
QStringList entries(QComboBox *pCombo)
{
    QStringList texts;
    for (int i = 0; i < pCombo->count(); ++i)
        texts << pCombo->itemText(i);
    return texts;
}

} // namespace

// Drives a real console window with mouse clicks and checks three sides of each step: the widgets,
// the row in OSImages_Sessions and the requests that reach the peer. Each test, and each data row,
// gets a new console with all slots free, so the first session opened is S1 unless the test takes
// slots beforehand.
class tst_ZlbSessionView : public TestCase
{
    Q_OBJECT
private:
    // Opens a session with "Open Image Session"; null when none opened.
    ZlbSessionView *openSession(ModalAnswerer *pScript = nullptr)
    {
        // Pages are counted before and after the click, because a refused open leaves the current
        // page as it was and that page alone would not show whether anything opened.
        const int before = m_console->findChildren<ZlbSessionView *>().size();
        QTest::mouseClick(namedChild<QPushButton>(m_console.get(), "btn_OpenImgs"), Qt::LeftButton);
        // Waits up to 10 seconds until the expected boxes are answered. slotTaking passes a script
        // even for rows that expect no box, so a script without queued answers has to count as
        // finished for the page to be returned.
        if (pScript && !QTest::qWaitFor([pScript] { return pScript->finished(); }, 10000))
            return nullptr;
        const QList<ZlbSessionView *> pages = m_console->findChildren<ZlbSessionView *>();
        if (pages.size() == before)
            return nullptr;
        // Returns the page on show rather than searching for the new one, so a session that opened
        // without coming to the front gives a wrong page or null.
        return qobject_cast<ZlbSessionView *>(currentPage());
    }

    QTableView *table(ZlbSessionView *pPage) const { return namedChild<QTableView>(pPage, "tbl_Images"); }

    void clickImage(ZlbSessionView *pPage, uint nId)
    {
        // A failing check in this helper ends only the helper, not the test that called it. The
        // caller then goes on without the image chosen.
        QTableView *view = table(pPage);
        QTRY_VERIFY(view->isVisible());
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            if (view->model()->index(row, 0).data().toUInt() != nId)
                continue;
            // The rectangle is in viewport coordinates, so the click has to go to the viewport and
            // not to the view. Column 2 must not be hidden, or the rectangle would be empty.
            const QRect rect = view->visualRect(view->model()->index(row, 2));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
            QCOMPARE(pPage->selectedImageId(), nId);
            return;
        }
        QFAIL("image not listed");
    }

    bool locked(ZlbSessionView *pPage) const
    {
        // Once an image is active, neither the filters, the table nor Close may be usable. One
        // control still enabled makes the result false.
        const bool off = !namedChild<QComboBox>(pPage, "cmb_Category")->isEnabled()
                         && !namedChild<QComboBox>(pPage, "cmb_Manuf")->isEnabled()
                         && !namedChild<QComboBox>(pPage, "cmb_Model")->isEnabled() && !table(pPage)->isEnabled()
                         && !namedChild<QPushButton>(pPage, "btn_Close")->isEnabled();
        // The same button activates and deactivates, so its text is what tells the two states
        // apart.
        return off && namedChild<QPushButton>(pPage, "btn_Restore")->isEnabled()
               && namedChild<QPushButton>(pPage, "btn_Activate")->text() == QLatin1String("Deactivate");
    }

    bool choosing(ZlbSessionView *pPage) const
    {
        // Not simply the opposite of locked: a page with only some controls enabled fails both, so
        // a half-finished change of state is caught either way.
        const bool on = namedChild<QComboBox>(pPage, "cmb_Category")->isEnabled()
                        && namedChild<QComboBox>(pPage, "cmb_Manuf")->isEnabled()
                        && namedChild<QComboBox>(pPage, "cmb_Model")->isEnabled() && table(pPage)->isEnabled()
                        && namedChild<QPushButton>(pPage, "btn_Close")->isEnabled();
        return on && !namedChild<QPushButton>(pPage, "btn_Restore")->isEnabled()
               && namedChild<QPushButton>(pPage, "btn_Activate")->text() == QLatin1String("Activate")
               && !pPage->isActive();
    }

    QByteArray activation(const QString &sSession, int nState)
    {
        // The prefix is already hex text, so the packed name and state are turned into hex before
        // joining, and callers compare with request.toHex(). The tests expect state 1 after
        // activating and 2 after deactivating.
        return QByteArray("0000a2000000a20200000003") + packString32(sSession).toHex()
               + packUInt32(quint32(nState)).toHex();
    }

    // Opens S1 and activates image 2 in it.
    ZlbSessionView *activeSession()
    {
        ZlbSessionView *page = openSession();
        if (!page)
            return nullptr;
        // An image must be chosen before the button is clicked. Without one the page shows an
        // error box and sends no request.
        clickImage(page, 2);
        QTest::mouseClick(namedChild<QPushButton>(page, "btn_Activate"), Qt::LeftButton);
        QByteArray request;
        // Taking the request off here matters to the callers: their next nextRequest() then
        // returns what their own steps caused, not this activation.
        if (!nextRequest(request) || request.toHex() != activation(QStringLiteral("S1"), 1))
            return nullptr;
        return page;
    }

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        prepareDatabase();
        // Checked here because a failed initTestCase stops the whole run, while a missing second
        // connection would otherwise show up only as odd results in the slot races.
        QVERIFY(TestDb::open(QLatin1String(kOther), m_sDatabase).isOpen());
        // Header layouts of an earlier run would change what a session shows.
        ZlcSettings::remove(QStringLiteral("Images"));
    }

    void init()
    {
        // imageList switches to other services, so the usual one is put back before each console
        // is built.
        m_pGlobal->setServiceId(QLatin1String(kService));
        // Slots live in the database and outlast a console. Without freeing them, the first
        // session of a test might not be S1.
        freeAllSlots();
        openConsole();
    }

    void cleanup()
    {
        // The hook is static and the one from slotTaking refers to local variables of that test.
        // It has to be cleared before another console looks for a slot, and cleanup runs even when
        // the test failed halfway.
        ZlbMainsrvView::setSlotFoundHookForTests(nullptr);
        closeConsole();
        // activationRefused creates the trigger anew for each data row, which would fail if the
        // previous one were still there. IF EXISTS covers the other tests, which never create it.
        QVERIFY(TestDb::rootExec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_image_4"), m_sDatabase));
    }

    void cleanupTestCase() { TestDb::close(QLatin1String(kOther)); }

    void openTakesFreeSlots()
    {
        // The slot's time is read back in whole seconds. A slot taken at 12:00:05.7 reads as
        // 12:00:05, which would lie before an exact start of 12:00:05.6, so the window is a second
        // wider on both sides.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        QVERIFY(openSession());
        QVERIFY(openSession());
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);
        QCOMPARE(consoleTabTexts(),
                 (QStringList{"Main", "Image Session S1", "Image Session S2"}));
        QCOMPARE(currentPage()->windowTitle(), QStringLiteral("Image Session S2"));
        QCOMPARE(consoleTabs()->currentIndex(), 2);
        for (const QString &id : {QStringLiteral("S1"), QStringLiteral("S2")}) {
            const QStringList row = slotRow(id).split(QLatin1Char('|'));
            // slotRow joins three fields with a bar: the active image, the address of the holder
            // and the time of taking. Opening a session fills in the last two, while the image
            // stays 0 until activation.
            QCOMPARE(row.mid(0, 2), (QStringList{"0", QLatin1String(kService)}));
            const QDateTime taken = QDateTime::fromString(row.at(2), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            QVERIFY2(taken >= before && taken <= after, qPrintable(row.at(2)));
        }
        // This is what a free slot looks like: image 0, no address and the fixed date. Later tests
        // compare with the same text to see that a slot was fully given back.
        QCOMPARE(slotRow(QStringLiteral("S3")), QStringLiteral("0||2001-01-01 00:00:00"));
        QCOMPARE(m_console->heldSessions(), (QStringList{"S1", "S2"}));

        // The tab bar pairs tabs and pages by text.
        QTest::mouseClick(consoleTabs(), Qt::LeftButton, Qt::NoModifier, consoleTabs()->tabRect(0).center());
        QCOMPARE(currentPage()->windowTitle(), QStringLiteral("Main"));
        QTest::mouseClick(consoleTabs(), Qt::LeftButton, Qt::NoModifier, consoleTabs()->tabRect(1).center());
        QCOMPARE(currentPage()->windowTitle(), QStringLiteral("Image Session S1"));
    }

    void slotTaking_data()
    {
        QTest::addColumn<int>("takenBefore");
        QTest::addColumn<int>("racesLost");
        QTest::addColumn<QString>("opened");
        // There are four slots, S1 to S4. An empty name in the last column means that no session
        // opens and the limit message is shown.
        QTest::newRow("all taken") << 4 << 0 << "";
        // S1 is found first but lost to the other console, so the search has to go on and take S2.
        QTest::newRow("another console takes the found slot") << 0 << 1 << "S2";
        // S1 is taken from the start, S2 and S3 are lost while being taken, and S4 is the last one
        // left.
        QTest::newRow("two races lost") << 1 << 2 << "S4";
        // S1 and S2 are taken and S3 and S4 are lost, so the search must end with the message and
        // not go round again.
        QTest::newRow("every race lost") << 2 << 2 << "";
    }

    void slotTaking()
    {
        QFETCH(int, takenBefore);
        QFETCH(int, racesLost);
        QFETCH(QString, opened);
        for (int i = 1; i <= takenBefore; ++i)
            QVERIFY(sql(QStringLiteral("UPDATE OSImages_Sessions SET SIPA = '10.1.1.1', Date = NOW() WHERE ID = 'S%1'")
                            .arg(i)));
        int races = 0;
        // Runs when a free slot was found but not yet taken. The first racesLost calls give that
        // slot to the other console, later calls leave it alone. With racesLost 1, the first call
        // takes S1 and the second lets the console have S2.
        ZlbMainsrvView::setSlotFoundHookForTests([&](const QString &sId) {
            if (races++ >= racesLost)
                return;
            QSqlQuery other(QSqlDatabase::database(QLatin1String(kOther)));
            other.prepare(QStringLiteral("UPDATE OSImages_Sessions SET SIPA = 'other', Date = NOW() WHERE ID = :ID"));
            other.bindValue(QStringLiteral(":ID"), sId);
            QVERIFY2(other.exec(), qPrintable(other.lastError().text()));
        });
        ModalAnswerer script;
        // An answer is queued only when a refusal is expected, and before the click that brings up
        // the box.
        if (opened.isEmpty())
            script.thenAnswer();
        ZlbSessionView *page = openSession(&script);
        if (opened.isEmpty()) {
            QVERIFY(!page);
            QCOMPARE(script.boxes.size(), 1);
            QCOMPARE(script.boxes.first().title, QStringLiteral("Open image session"));
            QCOMPARE(script.boxes.first().text, kMaxSessions);
            QCOMPARE(consoleTabTexts(), QStringList{QStringLiteral("Main")});
            QVERIFY(m_console->heldSessions().isEmpty());
        } else {
            QVERIFY(page);
            QCOMPARE(page->sessionName(), opened);
            // The address in the row shows that the console wrote the slot itself, and did not
            // just open a page for it.
            QCOMPARE(slotRow(opened).section(QLatin1Char('|'), 1, 1), QLatin1String(kService));
            QCOMPARE(m_console->heldSessions(), QStringList{opened});
        }
        // Nobody holds a slot twice: the other console keeps what it took.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM OSImages_Sessions WHERE SIPA = 'other'")).toInt(),
                 racesLost);
    }

    void closeFreesTheSlot()
    {
        ZlbSessionView *first = openSession();
        QVERIFY(openSession());
        QVERIFY(first);
        // An image number is written straight into the row, so that closing has something to
        // reset. Otherwise the 0 checked below would prove nothing.
        QVERIFY(sql(QStringLiteral("UPDATE OSImages_Sessions SET IMID = 3 WHERE ID = 'S1'")));
        consoleTabs()->setCurrentIndex(1);
        // Turns null when the page is destroyed. The tab may go before the page does, hence the
        // waiting check further down.
        QPointer<ZlbSessionView> page(first);
        QTest::mouseClick(namedChild<QPushButton>(first, "btn_Close"), Qt::LeftButton);
        QCOMPARE(slotRow(QStringLiteral("S1")), QStringLiteral("0||2001-01-01 00:00:00"));
        QCOMPARE(slotRow(QStringLiteral("S2")).section(QLatin1Char('|'), 1, 1), QLatin1String(kService));
        QCOMPARE(consoleTabTexts(), (QStringList{"Main", "Image Session S2"}));
        // Closing the tab at index 1 leads back to Main, not to the S2 tab that moves into its
        // place.
        QCOMPARE(currentPage()->windowTitle(), QStringLiteral("Main"));
        QCOMPARE(consoleTabs()->currentIndex(), 0);
        QTRY_VERIFY(!page);
        QCOMPARE(m_console->heldSessions(), QStringList{QStringLiteral("S2")});
    }

    void releaseFailureKeepsTheTab()
    {
        ZlbSessionView *page = openSession();
        QVERIFY(page);
        // The connection gone for good: nothing to release the slot on.
        const QString name = m_pGlobal->connectionName();
        TestDb::close(name);
        ModalAnswerer script;
        // Two boxes follow one click: first the lost connection, then the slot that could not be
        // released.
        script.thenAnswer();
        script.thenAnswer();
        QTest::mouseClick(namedChild<QPushButton>(page, "btn_Close"), Qt::LeftButton);
        QTRY_VERIFY(script.finished());
        // The connection returns under its old name before the boxes are compared, so a mismatch
        // there does not leave the following tests without it.
        QVERIFY(TestDb::open(name, m_sDatabase).isOpen());
        QCOMPARE(script.boxes.size(), 2);
        QCOMPARE(script.boxes.at(0).title, QStringLiteral("Close image session"));
        QCOMPARE(script.boxes.at(0).text, QStringLiteral("Database connection lost"));
        QCOMPARE(script.boxes.at(1).text, QStringLiteral("Unable to deactivate session with name: S1"));
        // The page stays open as long as its slot is not released. The row still carries this
        // console's address, so dropping the tab would leave a held slot with no page to free it
        // from.
        QCOMPARE(consoleTabTexts(), (QStringList{"Main", "Image Session S1"}));
        QCOMPARE(slotRow(QStringLiteral("S1")).section(QLatin1Char('|'), 1, 1), QLatin1String(kService));
    }

    void deletingTheConsoleFreesItsSlots()
    {
        // With S1 held elsewhere this console gets S2 and S3, which lets the test tell its own
        // slots from a foreign one.
        QVERIFY(sql(QStringLiteral("UPDATE OSImages_Sessions SET SIPA = 'other', Date = NOW() WHERE ID = 'S1'")));
        QVERIFY(openSession());
        QVERIFY(openSession());
        QCOMPARE(m_console->heldSessions(), (QStringList{"S2", "S3"}));
        // Destroys the console without closing its pages first, so the slots have to be freed by
        // the destruction itself.
        m_console.reset();
        for (const char *id : {"S2", "S3", "S4"})
            QCOMPARE(slotRow(QLatin1String(id)), QStringLiteral("0||2001-01-01 00:00:00"));
        // Only the console's own slots are freed. Clearing them all would take S1 from its holder.
        QCOMPARE(slotRow(QStringLiteral("S1")).section(QLatin1Char('|'), 1, 1), QStringLiteral("other"));
    }

    void imageList_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QList<uint>>("ids");
        QTest::newRow("four images") << kService << "1,2,3,4" << QList<uint>{1, 2, 3, 4};
        // This row and the two after it fall back to the list "0", which matches no image, so the
        // page opens with an empty table instead of failing.
        QTest::newRow("empty Images") << "10.20.30.41" << "0" << QList<uint>();
        QTest::newRow("no row") << "10.20.30.99" << "0" << QList<uint>();
        QTest::newRow("not a list of numbers") << "10.20.30.42" << "0" << QList<uint>();
    }

    void imageList()
    {
        QFETCH(QString, service);
        QFETCH(QString, list);
        QFETCH(QList<uint>, ids);
        // Has to come before the session is opened, so that the page reads the list of this
        // service.
        m_pGlobal->setServiceId(service);
        ZlbSessionView *page = openSession();
        QVERIFY(page);
        QCOMPARE(page->windowTitle(), QStringLiteral("Image Session S1"));
        QCOMPARE(page->imageList(), list);
        QCOMPARE(shownIds(table(page)), ids);
        // The columns are there even when no image is listed, so header and layout do not depend
        // on rows.
        QCOMPARE(table(page)->model()->columnCount(), 14);
        QCOMPARE(table(page)->model()->headerData(12, Qt::Horizontal).toString(), QStringLiteral("ImageName"));
        QCOMPARE(namedChild<QLabel>(page, "lbl_Name")->text(),
                 QStringLiteral("Send only if this session ( S1 ) is selected:"));
        QVERIFY(!namedChild<QPushButton>(page, "btn_Delete")->isVisible());
        // The same users are expected in every data row, so this combo does not follow the image
        // list.
        QCOMPARE(entries(namedChild<QComboBox>(page, "cmb_UserFilter")), (QStringList{"All", "adam", "mia", "zoe"}));
        QCOMPARE(entries(namedChild<QComboBox>(page, "cmb_EraseFilter")),
                 (QStringList{"No", "Auto", "Clear", "Purge"}));
        // Without images the combo lacks even the empty entry that otherwise comes first.
        if (ids.isEmpty())
            QCOMPARE(namedChild<QComboBox>(page, "cmb_Category")->count(), 0);
    }

    void filters()
    {
        ZlbSessionView *page = openSession();
        QVERIFY(page);
        auto *category = namedChild<QComboBox>(page, "cmb_Category");
        auto *manuf = namedChild<QComboBox>(page, "cmb_Manuf");
        auto *model = namedChild<QComboBox>(page, "cmb_Model");
        // Listed by ID at first: each text where it first occurs.
        QCOMPARE(entries(category), (QStringList{"", "LAPTOP", "DESKTOP"}));
        // The last maker contains a quote and a backslash, characters that would break a condition
        // built from the text without escaping. It is chosen below to prove that filtering by it
        // works.
        QCOMPARE(entries(manuf), (QStringList{"", "DELL", "HP", "O'Neil\\"}));
        QCOMPARE(entries(model).size(), 5);

        clickImage(page, 1);
        auto *name = namedChild<QLabel>(page, "lbl_ImageNameVal");
        QCOMPARE(name->text(), QStringLiteral("DELL_LAT5420_23H2"));

        chooseEntry(manuf, QStringLiteral("O'Neil\\"));
        QCOMPARE(shownIds(table(page)), QList<uint>{3});
        // The table loses its selection, the chosen image stays.
        QVERIFY(!table(page)->selectionModel()->hasSelection());
        // The chosen image is kept by the page and not read from the table's selection, so
        // filtering its row away does not change it.
        QCOMPARE(page->selectedImageId(), 1u);
        QCOMPARE(name->text(), QStringLiteral("DELL_LAT5420_23H2"));

        chooseEntry(manuf, QStringLiteral("DELL"));
        // Filters add up: DELL and LAPTOP together leave images 1 and 4, and DELL with DESKTOP
        // leaves nothing.
        chooseEntry(category, QStringLiteral("LAPTOP"));
        QCOMPARE(shownIds(table(page)), (QList<uint>{1, 4}));
        chooseEntry(category, QStringLiteral("DESKTOP"));
        QVERIFY(shownIds(table(page)).isEmpty());
        // The empty entry lifts the maker filter only. DESKTOP still applies, which leaves image
        // 2.
        chooseEntry(manuf, QString());
        QCOMPARE(shownIds(table(page)), QList<uint>{2});
        // Activate takes the image chosen before the filters.
        QTest::mouseClick(namedChild<QPushButton>(page, "btn_Activate"), Qt::LeftButton);
        QByteArray request;
        QVERIFY(nextRequest(request));
        QCOMPARE(request.toHex(), activation(QStringLiteral("S1"), 1));
        // The slot gets image 1 although the table lists only image 2 at this point.
        QCOMPARE(slotRow(QStringLiteral("S1")).section(QLatin1Char('|'), 0, 0), QStringLiteral("1"));
    }

    void activationRefused_data()
    {
        QTest::addColumn<uint>("image");
        QTest::addColumn<QString>("text");
        // Image 0 means that the test clicks no row at all.
        QTest::newRow("nothing chosen") << 0u << "Please select a image";
        // Number, slot and address in the message come from the S4 row that the test sets up
        // first.
        QTest::newRow("active in another session")
            << 2u << "ImageID: 2 is already active\nin session name: S4\non ims server address: 10.1.1.1";
        QTest::newRow("the database refuses") << 4u << "Image 4 is locked";
    }

    void activationRefused()
    {
        QFETCH(uint, image);
        QFETCH(QString, text);
        QVERIFY(sql(QStringLiteral("UPDATE OSImages_Sessions SET IMID = 2, SIPA = '10.1.1.1', Date = NOW() "
                                   "WHERE ID = 'S4'")));
        // The trigger body contains semicolons, so the delimiter is changed around it. The trigger
        // refuses any update that sets IMID to 4, and its message text is expected unchanged in
        // the error box.
        QVERIFY(TestDb::rootExec(QStringLiteral("DELIMITER //\nCREATE TRIGGER refuse_image_4 BEFORE UPDATE ON "
                                                "OSImages_Sessions FOR EACH ROW BEGIN IF NEW.IMID = 4 THEN SIGNAL "
                                                "SQLSTATE '45000' SET MESSAGE_TEXT = 'Image 4 is locked'; END IF; "
                                                "END//\nDELIMITER ;\n"),
                                 m_sDatabase));
        ZlbSessionView *page = openSession();
        QVERIFY(page);
        if (image)
            clickImage(page, image);
        ModalAnswerer script;
        script.thenAnswer();
        QTest::mouseClick(namedChild<QPushButton>(page, "btn_Activate"), Qt::LeftButton);
        QTRY_VERIFY(script.finished());
        QCOMPARE(script.boxes.first().title, QStringLiteral("Error"));
        QCOMPARE(script.boxes.first().text, text);
        // A refusal must leave no trace: the page can still choose, the slot keeps image 0 and the
        // server hears nothing.
        QVERIFY(choosing(page));
        QCOMPARE(slotRow(QStringLiteral("S1")).section(QLatin1Char('|'), 0, 0), QStringLiteral("0"));
        QVERIFY(nothingSentBefore());
    }

    void activationLocksTheChoice()
    {
        ZlbSessionView *page = activeSession();
        QVERIFY(page);
        QVERIFY(locked(page));
        QVERIFY(page->isActive());
        QCOMPARE(slotRow(QStringLiteral("S1")).section(QLatin1Char('|'), 0, 0), QStringLiteral("2"));

        // The second click on the same button deactivates, since its text and meaning changed with
        // the first.
        QTest::mouseClick(namedChild<QPushButton>(page, "btn_Activate"), Qt::LeftButton);
        QByteArray request;
        QVERIFY(nextRequest(request));
        QCOMPARE(request.toHex(), activation(QStringLiteral("S1"), 2));
        QVERIFY(choosing(page));
        // Deactivating also forgets the chosen image, so the next activation needs a new click in
        // the table.
        QCOMPARE(page->selectedImageId(), 0u);
        QVERIFY(namedChild<QLabel>(page, "lbl_ImageNameVal")->text().isEmpty());
        QCOMPARE(slotRow(QStringLiteral("S1")).section(QLatin1Char('|'), 0, 0), QStringLiteral("0"));
    }

    void imageChangedNotices()
    {
        ZlbSessionView *page = activeSession();
        QVERIFY(page);
        // The signal gives the test something to wait for, because the notice arrives through the
        // peer some time after it is sent.
        QSignalSpy notices(m_console.get(), &ZlbMainsrvView::OnUpdImages);
        // The row is changed before the notice goes out, since the page reads the list again on
        // receiving it.
        QVERIFY(sql(QStringLiteral("UPDATE OSImages_Services SET Images = '1,2,3,4,5' WHERE ID = '%1'")
                        .arg(QLatin1String(kService))));

        // Another image: the active one stays chosen, and a restore carries it.
        QVERIFY(m_peer->sendUfunc(packUInt32(2) + packUInt32(3)));
        QTRY_COMPARE(notices.count(), 1);
        QVERIFY(locked(page));
        QCOMPARE(page->selectedImageId(), 2u);
        QCOMPARE(page->imageList(), QStringLiteral("1,2,3,4,5"));
        ModalAnswerer script;
        script.thenAnswer(QMessageBox::Yes);
        QTest::mouseClick(namedChild<QPushButton>(page, "btn_Restore"), Qt::LeftButton);
        QTRY_VERIFY(script.finished());
        QCOMPARE(script.boxes.first().text,
                 QStringLiteral("This action will transfer selected image to all machines that are currently "
                                "connnected to the LAN and running the Stalwen Client. Are you sure that you want to "
                                "continue ?"));
        QByteArray request;
        QVERIFY(nextRequest(request));
        // Only 14 bytes from offset 8 are compared: four, then six for the packed name S1, then
        // four for the active image, 2.
        QCOMPARE(request.mid(8, 4 + 6 + 4).toHex(),
                 QByteArray("00000002") + packString32(QStringLiteral("S1")).toHex() + "00000002");

        // The active image: deactivated, the server told, the list read again.
        QVERIFY(sql(QStringLiteral("UPDATE OSImages_Services SET Images = '2,5' WHERE ID = '%1'")
                        .arg(QLatin1String(kService))));
        // This time the notice names the image that is active here, so the session cannot simply
        // stay locked as it did for image 3.
        QVERIFY(m_peer->sendUfunc(packUInt32(2) + packUInt32(2)));
        QVERIFY(nextRequest(request));
        QCOMPARE(request.toHex(), activation(QStringLiteral("S1"), 2));
        QVERIFY(choosing(page));
        QCOMPARE(page->selectedImageId(), 0u);
        // Image 2 is still in the new list and can be chosen again, but it does not become active
        // by itself.
        QCOMPARE(shownIds(table(page)), (QList<uint>{2, 5}));
        QCOMPARE(slotRow(QStringLiteral("S1")).section(QLatin1Char('|'), 0, 0), QStringLiteral("0"));
    }

    void sessionFilter()
    {
        ZlbSessionView *page = openSession();
        QVERIFY(page);
        auto *users = namedChild<QComboBox>(page, "cmb_UserFilter");
        auto *check = namedChild<QCheckBox>(page, "chk_NameFilter");
        // A user other than All is chosen first, so that the jump back to All can be seen when the
        // box is ticked.
        chooseEntry(users, QStringLiteral("zoe"));
        check->click();
        QCOMPARE(users->currentText(), QStringLiteral("All"));
        QVERIFY(!users->isEnabled());
        check->click();
        QVERIFY(users->isEnabled());

        // Not active: a confirmed restore sends nothing.
        ModalAnswerer script;
        script.thenAnswer(QMessageBox::Yes);
        // Called directly because the Restore button is disabled while no image is active. The
        // question is still asked, and even Yes must send nothing.
        page->OnRestore();
        QTRY_VERIFY(script.finished());
        QVERIFY(nothingSentBefore());
    }

    void headerLayoutComesBack()
    {
        ZlbSessionView *page = openSession();
        QVERIFY(page);
        QHeaderView *header = table(page)->horizontalHeader();
        // moveSection takes visual positions, so column 13 is looked up first. Order, hidden state
        // and width are changed separately, because each of them has to come back.
        header->moveSection(header->visualIndex(13), 0);
        header->setSectionHidden(5, true);
        header->resizeSection(2, 211);
        QTest::mouseClick(namedChild<QPushButton>(page, "btn_Close"), Qt::LeftButton);
        // The old page must be gone before the next open, which is then expected to get S1 and its
        // stored layout again.
        QTRY_VERIFY(!session(QStringLiteral("S1")));

        page = openSession();
        QVERIFY(page);
        QCOMPARE(page->sessionName(), QStringLiteral("S1"));
        header = table(page)->horizontalHeader();
        QCOMPARE(header->logicalIndex(0), 13);
        QVERIFY(header->isSectionHidden(5));
        QCOMPARE(header->sectionSize(2), 211);
        // Another session name starts from the plain layout.
        ZlbSessionView *second = openSession();
        QVERIFY(second);
        QCOMPARE(table(second)->horizontalHeader()->logicalIndex(0), 0);
        QVERIFY(!table(second)->horizontalHeader()->isSectionHidden(5));
    }
};

// Supplies main() with an application object, which the widgets need. The include after it is
// required because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(tst_ZlbSessionView)
#include "tst_zlbsessionview.moc"
