// The defect pictures dialog with real widgets: the audit's pictures, the
// zoom steps, turning, and the external editor through a stand-in.
#include <QtTest>

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <memory>

#include "core/zlcglobal.h"
#include "core/storedpicture.h"
#include "defects/zlcpictureeditcycle.h"
#include "defects/zlcunitdefectpictures.h"
#include "defectsfixture.h"
#include "support/editorstandin.h"
#include "support/hostilepictures.h"
#include "support/testenv.h"
#include "widgets/zlxqlabel.h"
#include "platform/zlcsettings.h"

using namespace DefectsFixture;

// Each case opens the real dialog on unit 101 and code AX1, drives it by mouse, shortcut or direct
// slot call, and then checks its widgets, its messages or the database. One database serves the
// whole run. init() puts its rows back before every data row, so a case may change them without
// affecting the next.
class tst_ZlcUnitDefectPictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void showsTheCallersAudit_data();
    void showsTheCallersAudit();
    void zoom_data();
    void zoom();
    void turnedPictureKeepsItsTurn();
    void editMessages_data();
    void editMessages();
    void externalEdit_data();
    void externalEdit();
    void hugeStoredPicturesAreMissing_data();
    void hugeStoredPicturesAreMissing();

private:
    std::unique_ptr<ZlcUnitDefectPictures> open(int nAudit = 0);
    static QColor centreColour(const QPixmap &picture);

    // Lives from initTestCase() to cleanupTestCase(), so one instance spans all the dialogs the
    // cases open.
    std::unique_ptr<ZlcGlobal> m_pGlobal;
    QString m_sDatabase;
};

void tst_ZlcUnitDefectPictures::initTestCase()
{
    TESTDB_REQUIRE();
    m_sDatabase = TestDb::createDatabase();
    QVERIFY(!m_sDatabase.isEmpty());
    QVERIFY(fillDatabase(m_sDatabase, true));
    m_pGlobal = std::make_unique<ZlcGlobal>();
    m_pGlobal->setDoubleAuditing(true);
    // The connection stays open for the whole run. If this or an earlier check fails, Qt Test runs
    // none of the test functions.
    QVERIFY(TestDb::open(TestDb::sharedConnection(), m_sDatabase).isOpen());
}

// Qt Test calls this before every data row, not just once per function. Both inserted rows share
// the unit, hardware and code and differ only in Refurbished and the pictures: 0 is the first
// audit and 1 the second. Slot 2 is empty in both, and slot 3 is filled only in the first.
void tst_ZlcUnitDefectPictures::init()
{
    QVERIFY(resetData(m_sDatabase));
    // editMessages() stores an empty editor name, which would otherwise still be there for the
    // rows that follow.
    ZlcSettings::remove(QStringLiteral("PictureEditor"));
    // First audit: red 60 x 40 and a green PNG; second audit: blue.
    QVERIFY(exec(QStringLiteral("INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, P1Data, P2Data, P3Data, "
                                "Refurbished) VALUES (101, 'H101', 'AX1', '%1', '', '%2', 0),"
                                " (101, 'H101', 'AX1', '%3', '', '', 1)")
                     .arg(storedJpeg(Qt::red), storedPng(Qt::green), storedJpeg(Qt::blue))));
}

// Tears down in the reverse order of initTestCase(): the connection is closed while the global
// object still exists.
void tst_ZlcUnitDefectPictures::cleanupTestCase()
{
    TestDb::close(TestDb::sharedConnection());
    m_pGlobal.reset();
}

// Returns null when the window does not become active, because QVERIFY cannot be used in a
// function that returns a value; callers must check the pointer first. The wait matters because Qt
// delivers shortcuts only to the active window, and several cases press them. The caller owns the
// dialog, which closes when the pointer goes out of scope.
std::unique_ptr<ZlcUnitDefectPictures> tst_ZlcUnitDefectPictures::open(int nAudit)
{
    auto pDialog = std::make_unique<ZlcUnitDefectPictures>(nullptr, 101, QStringLiteral("AX1"), nAudit);
    pDialog->show();
    pDialog->activateWindow();
    if (!QTest::qWaitForWindowActive(pDialog.get()))
        return nullptr;
    return pDialog;
}

// A null picture gives an invalid colour, whose channels read as 0, 0, 0. near() then rejects it
// against red, green, blue and yellow alike, so a missing picture cannot pass as one of the
// expected ones.
QColor tst_ZlcUnitDefectPictures::centreColour(const QPixmap &picture)
{
    const QImage image = picture.toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

namespace {

// JPEG is lossy, so a plain red picture need not decode to exactly 255, 0, 0. Each channel may be
// off by up to 39: 254, 0, 0 still counts as red, while yellow fails on its green channel.
bool near(const QColor &seen, const QColor &wanted)
{
    return qAbs(seen.red() - wanted.red()) < 40 && qAbs(seen.green() - wanted.green()) < 40
        && qAbs(seen.blue() - wanted.blue()) < 40;
}

// Finds the button by its object name, so renaming a button in the dialog's form breaks these
// tests at run time and not at compile time.
QPushButton *button(QWidget *pDialog, const char *pName)
{
    return pDialog->findChild<QPushButton *>(QLatin1String(pName));
}

// Spells out a run of equal steps for zoom_data(): repeated(3, "in") gives the list "in", "in",
// "in".
QStringList repeated(int nCount, const char *pStep)
{
    QStringList lSteps;
    for (int n = 0; n < nCount; ++n)
        lSteps << QLatin1String(pStep);
    return lSteps;
}

QString zoomLabel(QWidget *pDialog)
{
    return pDialog->findChild<QLabel *>(QStringLiteral("lbl_ZoomLevel"))->text();
}

void click(QWidget *pWidget)
{
    QTest::mouseClick(pWidget, Qt::LeftButton, {}, pWidget->rect().center());
}

} // namespace

// The column "third" says whether slot 3 holds a picture. Only the first audit has one, so the
// column catches a dialog that mixes pictures of both audits.
void tst_ZlcUnitDefectPictures::showsTheCallersAudit_data()
{
    QTest::addColumn<int>("audit");
    QTest::addColumn<QColor>("first");
    QTest::addColumn<bool>("third");
    QTest::newRow("1st audit") << 0 << QColor(Qt::red) << true;
    QTest::newRow("2nd audit") << 1 << QColor(Qt::blue) << false;
}

void tst_ZlcUnitDefectPictures::showsTheCallersAudit()
{
    QFETCH(int, audit);
    QFETCH(QColor, first);
    QFETCH(bool, third);
    auto pDialog = open(audit);
    QVERIFY(pDialog);
    QCOMPARE(pDialog->windowTitle(), QStringLiteral("Unit defect pictures"));
    QCOMPARE(pDialog->findChild<QLabel *>(QStringLiteral("lbl_ObservCodeValue"))->text(), QStringLiteral("AX1"));
    QCOMPARE(pDialog->findChild<QLabel *>(QStringLiteral("lbl_DescriptionValue"))->text(), QStringLiteral("A one"));
    QVERIFY(near(centreColour(pDialog->thumbnail(1)->pixmap(Qt::ReturnByValue)), first));
    QVERIFY(pDialog->thumbnail(2)->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(!pDialog->thumbnail(3)->pixmap(Qt::ReturnByValue).isNull(), third);
    // Nothing to zoom before a picture is chosen.
    for (const char *pName : {"btn_ZoomIn", "btn_ZoomOut", "btn_ZoomOrig", "btn_RotRight", "btn_Edit"})
        QVERIFY2(!button(pDialog.get(), pName)->isEnabled(), pName);
    // A click on a filled thumbnail is what brings up the viewer, and it has to show the same
    // audit's picture as the thumbnail does.
    click(pDialog->thumbnail(1));
    QVERIFY(pDialog->viewer()->isVisible());
    QVERIFY(near(centreColour(pDialog->viewer()->pixmap(Qt::ReturnByValue)), first));
    click(pDialog->thumbnail(2)); // an empty slot hides the viewer again
    QVERIFY(!pDialog->viewer()->isVisible());
    QVERIFY(!button(pDialog.get(), "btn_ZoomIn")->isEnabled());
}

void tst_ZlcUnitDefectPictures::zoom_data()
{
    QTest::addColumn<int>("slider");        // moved there first; 0 leaves it
    QTest::addColumn<QStringList>("steps"); // "in" by shortcut, "out" by button
    QTest::addColumn<QStringList>("labels"); // the zoom label after each step
    QTest::addColumn<int>("sliderAfter");
    QTest::addColumn<bool>("inEnabled");
    QTest::addColumn<bool>("outEnabled");
    // Each step multiplies by 1.25: 100, 125, 156 and so on up to 745. A tenth full step would
    // give 931, so it is cut to the upper bound of 800 and zooming in is disabled.
    QTest::newRow("in to the top") << 0 << repeated(10, "in")
                                   << QStringList{"125 %", "156 %", "195 %", "244 %", "305 %", "381 %", "477 %",
                                                  "596 %", "745 %", "800 %"}
                                   << 800 << false << true;
    // Downwards each step divides by 1.25. After 21 the next value would be about 17, so it stops
    // at the lower bound of 20.
    QTest::newRow("out to the bottom") << 0 << repeated(8, "out")
                                       << QStringList{"80 %", "64 %", "51 %", "41 %", "33 %", "26 %", "21 %", "20 %"}
                                       << 20 << true << false;
    // From a value between two steps, zooming goes to the neighbouring step of the fixed ladder
    // and does not scale the value itself: 37 goes up to 41, where 37 times 1.25 would be 46.
    QTest::newRow("slider 37, in") << 37 << QStringList{"in"} << QStringList{"41 %"} << 41 << true << true;
    // The same downwards: 37 goes to 33, where 37 divided by 1.25 would be 30.
    QTest::newRow("slider 37, out") << 37 << QStringList{"out"} << QStringList{"33 %"} << 33 << true << true;
    // The label and the slider differ by one here. In double arithmetic 4.77 times 100 is
    // 476.99999999999994, which rounds to 477 for the label but truncates to 476 for the slider.
    QTest::newRow("step 4.77") << 0 << repeated(7, "in")
                               << QStringList{"125 %", "156 %", "195 %", "244 %", "305 %", "381 %", "477 %"}
                               << 476 << true << true;
}

void tst_ZlcUnitDefectPictures::zoom()
{
    QFETCH(int, slider);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, labels);
    QFETCH(int, sliderAfter);
    QFETCH(bool, inEnabled);
    QFETCH(bool, outEnabled);
    auto pDialog = open();
    QVERIFY(pDialog);
    click(pDialog->thumbnail(1));
    QCOMPARE(zoomLabel(pDialog.get()), QStringLiteral("100 %"));
    auto *pSlider = pDialog->findChild<QSlider *>(QStringLiteral("hsl_Zoom"));
    // The left key only lowers the value, so a row's slider position must lie below the starting
    // 100. The label check then proves that the slider stopped exactly on the wanted value and did
    // not jump past it.
    if (slider) {
        pSlider->setFocus();
        while (pSlider->value() > slider)
            QTest::keyClick(pSlider, Qt::Key_Left);
        QCOMPARE(zoomLabel(pDialog.get()), QStringLiteral("%1 %").arg(slider));
    }
    // Guards the loop below, which reads both lists with the same index.
    QCOMPARE(steps.size(), labels.size());
    for (int nStep = 0; nStep < steps.size(); ++nStep) {
        if (steps.at(nStep) == QLatin1String("in"))
            QTest::keySequence(pDialog.get(), QKeySequence::ZoomIn);
        else
            click(button(pDialog.get(), "btn_ZoomOut"));
        // A shortcut clicks its button after the short press animation.
        QTRY_COMPARE(zoomLabel(pDialog.get()), labels.at(nStep));
    }
    QCOMPARE(pSlider->value(), sliderAfter);
    QCOMPARE(button(pDialog.get(), "btn_ZoomIn")->isEnabled(), inEnabled);
    QCOMPARE(button(pDialog.get(), "btn_ZoomOut")->isEnabled(), outEnabled);
    // At a bound the step changes nothing.
    const double dScale = pDialog->scale();
    // The slots are called directly because the buttons are disabled at a bound, so a click would
    // never reach the dialog's own limit.
    if (!inEnabled)
        pDialog->OnZoomIn();
    if (!outEnabled)
        pDialog->OnZoomOut();
    QCOMPARE(pDialog->scale(), dScale);
    const QSize size = pDialog->viewer()->size();
    // The viewer's size must follow from the original 60 x 40 picture and the scale, not from an
    // already scaled one. At 800 % that is 480 x 320, at 20 % it is 12 x 8.
    QCOMPARE(size, QSize(qRound(60 * dScale), qRound(40 * dScale)));
}

void tst_ZlcUnitDefectPictures::turnedPictureKeepsItsTurn()
{
    auto pDialog = open();
    QVERIFY(pDialog);
    click(pDialog->thumbnail(1));
    QCOMPARE(pDialog->viewer()->size(), QSize(60, 40));
    QTest::keySequence(pDialog.get(), QKeySequence(QStringLiteral("Ctrl+R")));
    // The quarter turn swaps the sides, which shows because the test picture is not square.
    QTRY_COMPARE(pDialog->viewer()->size(), QSize(40, 60));
    QTest::keySequence(pDialog.get(), QKeySequence::ZoomIn);
    // Zooming works on the turned picture: 40 x 60 times 1.25 is 50 x 75. Had the turn been lost,
    // the size would be 75 x 50.
    QTRY_COMPARE(pDialog->viewer()->size(), QSize(50, 75));
    QTest::keySequence(pDialog.get(), QKeySequence(QStringLiteral("Ctrl+O")));
    // Going back to 100 % resets the scale but not the turn.
    QTRY_COMPARE(pDialog->viewer()->size(), QSize(40, 60));
    QCOMPARE(zoomLabel(pDialog.get()), QStringLiteral("100 %"));
    // Choosing the thumbnail again starts from the stored picture, so the turn is gone from both
    // the viewer and its pixmap.
    click(pDialog->thumbnail(1));
    QCOMPARE(pDialog->viewer()->size(), QSize(60, 40));
    QCOMPARE(pDialog->viewer()->pixmap(Qt::ReturnByValue).size(), QSize(60, 40));
}

void tst_ZlcUnitDefectPictures::editMessages_data()
{
    QTest::addColumn<bool>("editorSet");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("optionsDialogs");
    QTest::newRow("empty slot") << true << 2 << "No picture data to edit !" << 0;
    QTest::newRow("no editor") << false << 1 << "Default Picture Editor is not set !" << 1;
}

void tst_ZlcUnitDefectPictures::editMessages()
{
    QFETCH(bool, editorSet);
    QFETCH(int, slot);
    QFETCH(QString, message);
    QFETCH(int, optionsDialogs);
    // init() has already removed the key, so a true editorSet leaves it absent, while false stores
    // an explicitly empty name.
    if (!editorSet)
        ZlcSettings::setValue(QStringLiteral("PictureEditor/Name"), QString());
    auto pDialog = open();
    QVERIFY(pDialog);
    click(pDialog->thumbnail(slot));
    // The answerer has to exist before OnEdit() runs, since the message boxes and the options
    // dialog appear during that call.
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("ZlcOptionsDlg");
    pDialog->OnEdit();
    QCOMPARE(answerer.texts(), QStringList{message});
    QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Stalwen Manager")});
    QCOMPARE(answerer.dialogs.size(), optionsDialogs);
    // Neither refusal may leave a temporary file registered for the slot.
    QVERIFY(pDialog->editCycle()->tempFile(slot).isEmpty());
}

void tst_ZlcUnitDefectPictures::externalEdit_data()
{
    QTest::addColumn<bool>("junk");
    QTest::newRow("saved JPEG") << false;
    QTest::newRow("saved file does not decode") << true;
}

void tst_ZlcUnitDefectPictures::externalEdit()
{
    QFETCH(bool, junk);
    QTemporaryDir folder;
    // The saved picture differs from the stored 60 x 40 red one in both size and colour, so either
    // property reveals whether the edit arrived.
    const QByteArray baSaved = junk ? QByteArray("not a picture") : encodedImage(Qt::yellow, "JPG", 80, 50);
    QVERIFY(useEditorStandIn(folder.path(), baSaved));
    const QString sColumn = QStringLiteral("SELECT P1Data FROM Units_Pictures WHERE Refurbished = 0");
    const QString sBefore = scalar(sColumn).toString();
    const QString sOther = scalar(QStringLiteral("SELECT P1Data FROM Units_Pictures WHERE Refurbished = 1")).toString();

    auto pDialog = open();
    QVERIFY(pDialog);
    click(pDialog->thumbnail(1));
    // Zooming in first makes the return to 100 % after the edit visible.
    QTest::keySequence(pDialog.get(), QKeySequence::ZoomIn);
    QTRY_COMPARE(zoomLabel(pDialog.get()), QStringLiteral("125 %"));
    click(button(pDialog.get(), "btn_Edit"));
    const QString sTemp = pDialog->editCycle()->tempFile(1);
    QVERIFY(QFile::exists(sTemp));
    // Each dialog has temporary files of its own.
    QCOMPARE(QFileInfo(sTemp).absolutePath(), QDir::tempPath() + QStringLiteral("/ZLBMTemp"));
    QVERIFY(QFileInfo(sTemp).fileName() != QLatin1String("Picture1Temp.jpg"));
    // A second dialog edits the same slot of the same audit while the first edit is under way. It
    // is never shown, so its slots are called directly.
    ZlcUnitDefectPictures second(nullptr, 101, QStringLiteral("AX1"), 0);
    second.OnPicture1Clicked();
    second.OnEdit();
    QVERIFY(second.editCycle()->tempFile(1) != sTemp);

    // The temporary file's removal marks the end of the edit cycle, so both rows wait for it
    // before looking at the results.
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(sTemp), 10000);
    if (junk) {
        // No event announces that nothing was stored, so a late write gets a moment to show up
        // before the old values are compared.
        QTest::qWait(100);
        QCOMPARE(scalar(sColumn).toString(), sBefore);
        QVERIFY(near(centreColour(pDialog->thumbnail(1)->pixmap(Qt::ReturnByValue)), Qt::red));
        QCOMPARE(unpackStoredPicture(sBefore.toLatin1()), pDialog->pictureBytes(1));
        return;
    }
    // The row may change only after the temporary file is gone, hence a second wait on the
    // database itself.
    QTRY_VERIFY_WITH_TIMEOUT(scalar(sColumn).toString() != sBefore, 5000);
    const QString sStored = scalar(sColumn).toString();
    // The column holds lower-case hexadecimal text of qCompress() data, and inside that a complete
    // JPEG file, which begins with the bytes FF D8.
    QCOMPARE(sStored, sStored.toLower());
    const QByteArray baFile = qUncompress(QByteArray::fromHex(sStored.toLatin1()));
    QVERIFY(baFile.startsWith("\xFF\xD8"));
    QPixmap stored;
    QVERIFY(stored.loadFromData(baFile));
    QCOMPARE(stored.size(), QSize(80, 50));
    QVERIFY(near(centreColour(stored), Qt::yellow));
    // The other audit's row is left alone.
    QCOMPARE(scalar(QStringLiteral("SELECT P1Data FROM Units_Pictures WHERE Refurbished = 1")).toString(), sOther);
    // The viewer shows the new picture at 100 %.
    QCOMPARE(zoomLabel(pDialog.get()), QStringLiteral("100 %"));
    QCOMPARE(pDialog->viewer()->size(), QSize(80, 50));
    QVERIFY(near(centreColour(pDialog->thumbnail(1)->pixmap(Qt::ReturnByValue)), Qt::yellow));
}

// A stored row whose first picture's header claims 20000 x 20000 pixels:
// the dialog opens with that slot empty and the others shown, a click on
// it shows nothing, and the process's peak memory barely moves.
void tst_ZlcUnitDefectPictures::hugeStoredPicturesAreMissing_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::newRow("header claims 20000 x 20000") << HostilePictures::claimingPng(20000, 20000);
    // Here the pixel data really is there, so the picture cannot be refused merely for being
    // broken. At 32 bits a pixel it would take 1.6 GB to decode.
    QTest::newRow("valid 20000 x 20000") << HostilePictures::blankPng(20000, 20000, 1);
}

void tst_ZlcUnitDefectPictures::hugeStoredPicturesAreMissing()
{
    QFETCH(QByteArray, picture);
    QVERIFY(exec(QStringLiteral("UPDATE Units_Pictures SET P1Data = '%1' WHERE Refurbished = 0")
                     .arg(stored(picture))));
    // Measured only after the picture has been built and stored, so that the test's own work does
    // not count against the dialog.
    const qint64 before = HostileStreams::resetPeak();
    QVERIFY(before > 0);
    // Processor time, unlike elapsed time, leaves out the wait for the window to become active.
    const qint64 startMs = HostileStreams::threadCpuMs();
    auto pDialog = open(0);
    QVERIFY(pDialog);
    QVERIFY(pDialog->thumbnail(1)->pixmap(Qt::ReturnByValue).isNull());
    // One refused picture must not cost the audit its other ones.
    QVERIFY(near(centreColour(pDialog->thumbnail(3)->pixmap(Qt::ReturnByValue)), Qt::green));
    click(pDialog->thumbnail(1));
    QVERIFY(!pDialog->viewer()->isVisible());
    const qint64 ms = HostileStreams::threadCpuMs() - startMs;
    const qint64 grownKb = HostileStreams::peakKb() - before;
    QVERIFY2(ms < 2000, qPrintable(QStringLiteral("%1 ms of processor time").arg(ms)));
    QVERIFY2(grownKb < 200 * 1024, qPrintable(QStringLiteral("peak grew %1 kB").arg(grownKb)));
}

QTEST_MAIN(tst_ZlcUnitDefectPictures)
#include "tst_zlcunitdefectpictures.moc"
