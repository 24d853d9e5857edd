// The model pictures of the detached devices tab, offscreen: the main
// picture found whatever the letter case, the clicks that lack a product
// type, manufacturer or model, and the dialog's web search against a local
// TLS stand-in of the service (its request, the results grid, redirects,
// pictures that are not pictures, a stalled answer and a dialog closed
// while it waits), up to the catalogue entry the tab stores.
#include <QtTest>

#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QUrlQuery>

#include "core/storedpicture.h"
#include "core/zlcglobal.h"
#include "lots/zlcdetacheddevsview.h"
#include "lots/zlcmodelpicsdlg.h"
#include "net/blowfishcipher.h"
#include "secrets/zlcsecrets.h"
#include "widgets/zlxqlabel.h"

#include "support/modalanswerer.h"
#include "detachedfixture.h"
#include "support/namedchild.h"
#include "support/testenv.h"
#include "support/sessionfixture.h"
#include "support/testpictures.h"
#include "platform/zlcsettings.h"

using namespace DetachedFixture;
using TestPictures::encodedImage;

namespace {

const char kToken[] = "token-of-the-test-subscriber";
const char kCipherKey[] = "test cipher key";

// Returns false if the program does not start, runs longer than 60 seconds or exits with a code
// other than 0. Relative file names in the arguments resolve against sFolder.
bool run(const QString &sProgram, const QStringList &lArguments, const QString &sFolder)
{
    QProcess process;
    process.setWorkingDirectory(sFolder);
    process.start(sProgram, lArguments);
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

// The detached devices tab in a shown window, with the product type,
// manufacturer and model typed in as a user does.
ZlcDetachedDevsView *showTab(QWidget &window)
{
    // The window is the parent and deletes the tab, so the pointer returned is good only as long
    // as the caller's window lives.
    auto *pTab = new ZlcDetachedDevsView(&window);
    window.resize(1300, 950);
    pTab->resize(1300, 950);
    window.show();
    return pTab;
}

// A name that a list lacks gives index -1, which leaves that box without a current item;
// clickNeedsTheModel() uses this function to open a tab with one value missing.
ZlcDetachedDevsView *openTab(QWidget &window, const QString &sType, const QString &sMaker, const QString &sModel)
{
    ZlcDetachedDevsView *pTab = showTab(window);
    auto *pTypes = namedChild<QComboBox>(pTab, "cmb_ProductType");
    auto *pMakers = namedChild<QComboBox>(pTab, "cmb_Manufacturer");
    pTypes->setCurrentIndex(pTypes->findText(sType));
    pMakers->setCurrentIndex(pMakers->findText(sMaker));
    namedChild<QLineEdit>(pTab, "lne_Model")->setText(sModel);
    return pTab;
}

} // namespace

class tst_ZlcModelPicsDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void searchRequestAndGrid();
    void redirectsAndFailures();
    void stalledSearchEnds();
    void searchWithoutTheService_data();
    void searchWithoutTheService();
    void closingDuringARequest();
    void mainPictureIgnoresCase();
    void clickNeedsTheModel_data();
    void clickNeedsTheModel();
    void saveStoresTheEntry_data();
    void saveStoresTheEntry();

private:
    QString base() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_nPort); }
    void writeAnswer(const QJsonArray &results) const;
    // Width and height are what the service claims for the full picture, not the size of the file
    // served, so a test can tell the two apart.
    QJsonObject result(const QString &sThumb, const QString &sFull, int nWidth = 640, int nHeight = 480) const;
    QStringList requests() const;
    QString file(const char *pName) const { return m_folder.filePath(QLatin1String(pName)); }
    // Counts from 1, as the image ids do; a number past the end gives a null pointer.
    ZlcImageSearchResult *resultNumber(ZlcModelPicsDlg &dialog, int n) const { return dialog.results().value(n - 1); }

    SessionFixture m_session;
    ZlcGlobal *m_pGlobal = nullptr;
    QString m_sDatabase;
    // Declared before m_standin, so the process object is destroyed first and the folder is
    // removed after it.
    QTemporaryDir m_folder;
    QProcess m_standin;
    int m_nPort = 0;
};

void tst_ZlcModelPicsDlg::initTestCase()
{
    TESTDB_REQUIRE();
    QVERIFY(m_session.open({}, fillDatabase));
    m_sDatabase = m_session.databaseName();
    m_pGlobal = m_session.global();

    // A CA of the test's own, and the stand-in's certificate for 127.0.0.1.
    const QString sFolder = m_folder.path();
    QVERIFY(run(QStringLiteral("openssl"),
                {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
                 "-subj", "/CN=Stand-in CA"},
                sFolder));
    QVERIFY(run(QStringLiteral("openssl"),
                {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out", "server.csr", "-subj",
                 "/CN=127.0.0.1"},
                sFolder));
    {
        // The braces close the file, and so flush it, before openssl reads it below.
        QFile ext(file("ext.cnf"));
        QVERIFY(ext.open(QIODevice::WriteOnly));
        // The dialog connects to an IP address, so the certificate must carry that address as an
        // IP entry of its alternative names. It is passed when signing because openssl x509 does
        // not take it over from the request by itself.
        ext.write("subjectAltName=IP:127.0.0.1\n");
    }
    QVERIFY(run(QStringLiteral("openssl"),
                {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
                 "server.pem", "-days", "2", "-extfile", "ext.cnf"},
                sFolder));
    // The default configuration holds for the whole process, so the dialog's connections accept
    // the test's CA with no hook in the dialog. Adding to the list keeps the CAs already there.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(QSslCertificate::fromPath(file("ca.pem")));
    QSslConfiguration::setDefaultConfiguration(ssl);

    // The two pictures differ in size, 90 x 60 and 120 x 80, so that redirectsAndFailures() can
    // prove the full picture was taken and not the thumbnail.
    const QList<QPair<const char *, QByteArray>> files = {
        {"thumb.png", encodedImage(Qt::green, "PNG", 90, 60)},
        {"full.png", encodedImage(Qt::blue, "PNG", 120, 80)},
        {"notimage.txt", QByteArray("<html>not a picture</html>")}};
    for (const auto &served : files) {
        QFile out(file(served.first));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(served.second);
    }
    m_standin.start(QStringLiteral("/usr/bin/python3"),
                    {TestEnv::sourcePath(QStringLiteral("tests/lots/imagesearch-standin")), sFolder,
                     file("server.pem"), file("server.key")});
    QVERIFY(m_standin.waitForReadyRead(20000));
    m_nPort = m_standin.readLine().trimmed().toInt();
    QVERIFY(m_nPort > 0);

    m_pGlobal->setCipherKey(kCipherKey);
    const QByteArray baCipher = BlowfishCipher(kCipherKey).encrypt(kToken);
    // The token has 28 characters and Blowfish works in blocks of 8 bytes, so the cipher text
    // fills four blocks, 32 bytes. The setting holds it as 64 hex digits.
    QCOMPARE(baCipher.size(), 32);
    ZlcSettings::setValue(QLatin1String(ZlcSecrets::kImageSearchTokenKey), QString::fromLatin1(baCipher.toHex()));
    ZlcSettings::setValue(QLatin1String(ZlcModelPicsDlg::kHostKey), QStringLiteral("127.0.0.1:%1").arg(m_nPort));
}

void tst_ZlcModelPicsDlg::cleanupTestCase()
{
    // kill() only asks for the end; waiting for it keeps the process object from being destroyed
    // while the process still runs.
    m_standin.kill();
    m_standin.waitForFinished();
    m_session.close();
}

void tst_ZlcModelPicsDlg::init()
{
    // The time-out is static and outlives a test, so the 1500 ms of stalledSearchEnds() would
    // otherwise carry over to the tests after it.
    ZlcModelPicsDlg::setRequestTimeoutForTests(ZlcModelPicsDlg::kRequestTimeoutMs);
    // A stall file left by an earlier test would hold up the next search. remove() merely returns
    // false when the file is absent.
    QFile::remove(file("stall"));
    QFile::remove(file("requests.log"));
    // Later checks count all rows and read the ID without a WHERE clause, which works only if the
    // table starts empty.
    QVERIFY(exec(QStringLiteral("DELETE FROM Clients_Pictures")));
}

QJsonObject tst_ZlcModelPicsDlg::result(const QString &sThumb, const QString &sFull, int nWidth, int nHeight) const
{
    return QJsonObject{{"thumbnail", QJsonObject{{"src", base() + sThumb}, {"width", 90}, {"height", 60}}},
                       {"properties", QJsonObject{{"url", base() + sFull}, {"width", nWidth}, {"height", nHeight}}}};
}

// Opening for writing truncates, so each call replaces the previous answer. The file is closed on
// return, before a search can read it.
void tst_ZlcModelPicsDlg::writeAnswer(const QJsonArray &results) const
{
    QFile answer(file("answer.json"));
    if (answer.open(QIODevice::WriteOnly))
        answer.write(QJsonDocument(QJsonObject{{"type", "images"}, {"results", results}}).toJson());
}

// Gives one entry per logged line: the path with its query, a tab, then the token received. A log
// that does not exist yet counts as no requests.
QStringList tst_ZlcModelPicsDlg::requests() const
{
    QFile log(file("requests.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void tst_ZlcModelPicsDlg::searchRequestAndGrid()
{
    QJsonArray results{QJsonValue(5)}; // not an object: skipped, uses no number
    // Each result claims its own size, so a cell in the wrong place shows up: number 3 must read
    // "Size: 300 x 30".
    for (int n = 1; n <= 16; ++n)
        results.append(result(QStringLiteral("/files/thumb.png"), QStringLiteral("/files/full.png"), 100 * n, 10 * n));
    writeAnswer(results);
    ZlcModelPicsDlg dialog(0, QStringLiteral("LAPTOP"), QStringLiteral("DELL"), QStringLiteral("Latitude"),
                           QStringLiteral("LAPTOP"), nullptr);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Model pictures"));
    auto *pText = namedChild<QLineEdit>(&dialog, "lne_SearchText");
    // The search text is proposed from manufacturer and model; the product type is left out.
    QCOMPARE(pText->text(), QStringLiteral("DELL Latitude"));
    // The outer blanks must be trimmed and the signs escaped: a bare & would start a new query
    // item and a bare # would cut off the rest as a fragment.
    pText->setText(QStringLiteral(" A&B #1 "));
    // The checks below do not wait, so the search and the thumbnails must be complete when the
    // click returns.
    QTest::mouseClick(namedChild<QPushButton>(&dialog, "btn_Search"), Qt::LeftButton);

    const QStringList log = requests();
    // One line in spite of 16 thumbnails: the log is expected to hold the search alone.
    QCOMPARE(log.size(), 1);
    // The logged path is relative, so the base goes in front to make a full address that QUrl can
    // take apart.
    const QUrl url(base() + log.first().section(QLatin1Char('\t'), 0, 0));
    QCOMPARE(url.path(), QStringLiteral("/res/v1/images/search"));
    const QUrlQuery query(url);
    // The default decoding would leave the escaped & and # as they are, hence FullyDecoded.
    QCOMPARE(query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("A&B #1"));
    QCOMPARE(query.queryItemValue(QStringLiteral("count")), QStringLiteral("16"));
    QCOMPARE(log.first().section(QLatin1Char('\t'), 1), QLatin1String(kToken));

    QCOMPARE(dialog.results().size(), 16);
    for (int n = 1; n <= 16; ++n) {
        const ZlcImageSearchResult *pResult = resultNumber(dialog, n);
        QCOMPARE(pResult->sImageId, QString::number(n));
        QVERIFY(pResult->pThumbnail);
        QCOMPARE(pResult->pThumbnail->property("imageid").toString(), QString::number(n));
        // Four results per row in columns 1 to 4: number 4 sits at row 0, column 4, number 5 at
        // row 1, column 1, and number 16 at row 3, column 4.
        QLayoutItem *pCell = dialog.resultsGrid()->itemAtPosition((n - 1) / 4, (n - 1) % 4 + 1);
        QVERIFY2(pCell && pCell->layout(), qPrintable(QString::number(n)));
        // In each cell the size label comes first and the thumbnail second.
        QCOMPARE(qobject_cast<QLabel *>(pCell->layout()->itemAt(0)->widget())->text(),
                 QStringLiteral("Size: %1 x %2").arg(100 * n).arg(10 * n));
        QCOMPARE(pCell->layout()->itemAt(1)->widget(), pResult->pThumbnail);
    }
    QVERIFY(!dialog.resultsGrid()->itemAtPosition(0, 0));
    // A click selects one result at a time.
    QTest::mouseClick(resultNumber(dialog, 3)->pThumbnail, Qt::LeftButton);
    QTest::mouseClick(resultNumber(dialog, 5)->pThumbnail, Qt::LeftButton);
    QVERIFY(!resultNumber(dialog, 3)->pThumbnail->isSelected());
    QVERIFY(resultNumber(dialog, 5)->pThumbnail->isSelected());
}

// Four results, each with its own trouble: a redirected thumbnail, a full picture redirected over
// TLS, a full file that is no picture, and a full picture redirected away from TLS. Only the
// second can fill a picture slot.
void tst_ZlcModelPicsDlg::redirectsAndFailures()
{
    writeAnswer({result(QStringLiteral("/redirect/thumb.png"), QStringLiteral("/files/full.png")),
                 result(QStringLiteral("/files/thumb.png"), QStringLiteral("/redirect/full.png")),
                 result(QStringLiteral("/files/thumb.png"), QStringLiteral("/files/notimage.txt")),
                 result(QStringLiteral("/files/thumb.png"), QStringLiteral("/plain/full.png"))});
    ZlcModelPicsDlg dialog(0, QStringLiteral("LAPTOP"), QStringLiteral("DELL"), QStringLiteral("Latitude"),
                           QStringLiteral("LAPTOP"), nullptr);
    dialog.show();
    QTest::mouseClick(namedChild<QPushButton>(&dialog, "btn_Search"), Qt::LeftButton);
    // A result without a thumbnail stays in the list, so numbers 2 to 4 keep their meaning
    // although the grid closes the gap.
    QCOMPARE(dialog.results().size(), 4);
    // A thumbnail that redirects is not shown; the next takes the first cell.
    QVERIFY(!resultNumber(dialog, 1)->pThumbnail);
    QCOMPARE(dialog.resultsGrid()->itemAtPosition(0, 1)->layout()->itemAt(1)->widget(),
             resultNumber(dialog, 2)->pThumbnail);

    // Emits the label's link signal by name, which spares the test from finding the link's
    // position within the text. The call is direct, so the slot has finished when pick() returns.
    auto pick = [&dialog](int nSlot) {
        QMetaObject::invokeMethod(namedChild<QLabel>(&dialog, QStringLiteral("lbl_SelectPic%1").arg(nSlot).toLatin1().constData()),
                                  "linkActivated", Q_ARG(QString, QStringLiteral("#")));
    };
    ModalAnswerer script;
    // The answer must be queued before pick(), because the modal box blocks inside that call.
    script.thenAnswer();
    pick(2);
    QTRY_VERIFY(script.finished());
    QCOMPARE(script.boxes.last().text, QStringLiteral("Please select a picture"));

    // A full image that redirects over TLS is followed.
    QTest::mouseClick(resultNumber(dialog, 2)->pThumbnail, Qt::LeftButton);
    pick(2);
    QVERIFY(dialog.picture2Changed());
    // The dialog hands out the picture as PNG bytes packed with qCompress, the same form that
    // saveStoresTheEntry() finds as hex in the database.
    const QByteArray baPng = qUncompress(dialog.picture2());
    QVERIFY(baPng.startsWith("\x89PNG"));
    QImage image;
    QVERIFY(image.loadFromData(baPng));
    // 120 x 80 is the size of the file served, neither the thumbnail's 90 x 60 nor the 640 x 480
    // that the result claims.
    QCOMPARE(image.size(), QSize(120, 80));
    QCOMPARE(dialog.slotPicture(2).size(), QSize(120, 80));

    // Not a picture, and a redirect away from TLS: not available.
    for (int n : {3, 4}) {
        QTest::mouseClick(resultNumber(dialog, n)->pThumbnail, Qt::LeftButton);
        script.thenAnswer();
        pick(3);
        QTRY_VERIFY(script.finished());
        // The script keeps the boxes of all rounds, so last() is the one from this round.
        QCOMPARE(script.boxes.last().text, QStringLiteral("This image is not available"));
        // A failed pick must leave the slot untouched, or Save would treat it as a change.
        QVERIFY(!dialog.picture3Changed());
        QVERIFY(dialog.slotPicture(3).isNull());
    }
}

void tst_ZlcModelPicsDlg::stalledSearchEnds()
{
    {
        // An empty file is enough, as its presence is the signal; the braces close it before the
        // search starts.
        QFile stall(file("stall"));
        QVERIFY(stall.open(QIODevice::WriteOnly));
    }
    // Short, so that the test need not sit through the normal time-out; init() restores it for the
    // next test.
    ZlcModelPicsDlg::setRequestTimeoutForTests(1500);
    ZlcModelPicsDlg dialog(0, QStringLiteral("LAPTOP"), QStringLiteral("DELL"), QStringLiteral("Latitude"),
                           QStringLiteral("LAPTOP"), nullptr);
    dialog.show();
    QElapsedTimer timer;
    timer.start();
    ModalAnswerer script;
    // Queued before the click, since the box can open while the click is still being handled.
    script.thenAnswer();
    QTest::mouseClick(namedChild<QPushButton>(&dialog, "btn_Search"), Qt::LeftButton);
    // The click returns only when the search gives up. The lower bound sits below the 1500 ms set,
    // to allow for coarse timers, and proves that the search did wait; the upper one leaves room
    // for a slow machine.
    QVERIFY(timer.elapsed() >= 1000);
    QVERIFY(timer.elapsed() < 20000);
    // Another process writes the log, so the line may turn up a little later.
    QTRY_COMPARE(requests().size(), 1);
    QVERIFY(dialog.results().isEmpty());
    QTRY_VERIFY(script.finished());
    // Only the start is compared, because the reason in the brackets can vary.
    QVERIFY2(script.boxes.first().text.startsWith(QStringLiteral("The image search did not answer (")),
             qPrintable(script.boxes.first().text));
}

// The messages are beginnings only; searchWithoutTheService() checks the shared last sentence
// separately.
void tst_ZlcModelPicsDlg::searchWithoutTheService_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("message");
    QTest::newRow("no host") << QString()
                             << "The image search is not set up: the setting \"ImageSearch/Host\" names no search host.";
    // A port nothing listens on: the station is offline for the search.
    QTest::newRow("offline") << "127.0.0.1:1" << "The image search did not answer (";
}

// The search says what is missing, and Save still gives the model the entry
// that a hand audit's save asks for.
void tst_ZlcModelPicsDlg::searchWithoutTheService()
{
    QFETCH(QString, host);
    QFETCH(QString, message);
    // init() does not restore the host, so the test keeps the old value to put back.
    const QString sKept = ZlcSettings::value(QLatin1String(ZlcModelPicsDlg::kHostKey)).toString();
    ZlcSettings::setValue(QLatin1String(ZlcModelPicsDlg::kHostKey), host);
    QWidget window;
    ZlcDetachedDevsView *pTab =
        openTab(window, QStringLiteral("LAPTOP"), QStringLiteral("HP"), QStringLiteral("EliteBook"));
    ModalAnswerer script;
    // The steps run while the click on the main picture below is still being handled: Search in
    // the dialog, the answer to its message box, then Save in the same dialog.
    script.then<ZlcModelPicsDlg>([](ZlcModelPicsDlg *pDialog) {
        QTest::mouseClick(namedChild<QPushButton>(pDialog, "btn_Search"), Qt::LeftButton);
    });
    script.thenAnswer();
    script.then<ZlcModelPicsDlg>([](ZlcModelPicsDlg *pDialog) {
        QTest::mouseClick(namedChild<QPushButton>(pDialog, "btn_Save"), Qt::LeftButton);
    });
    auto *pPicture = namedChild<ZlxQLabel>(pTab, "lbl_MainPicture");
    QTest::mouseClick(pPicture, Qt::LeftButton, {}, pPicture->rect().center());
    QTRY_VERIFY(script.finished());
    // Put back before the checks, since a failing check returns at once and would leave the wrong
    // host for the later tests.
    ZlcSettings::setValue(QLatin1String(ZlcModelPicsDlg::kHostKey), sKept);
    // Only the search complains; Save without pictures goes through without a box.
    QCOMPARE(script.boxes.size(), 1);
    QCOMPARE(script.boxes.first().title, QStringLiteral("Stalwen Manager"));
    QVERIFY2(script.boxes.first().text.startsWith(message), qPrintable(script.boxes.first().text));
    QVERIFY(script.boxes.first().text.endsWith(QStringLiteral("\nSave gives the model an entry without pictures.")));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Pictures")).toInt(), 1);
    // The tab must hold the ID of the row just stored, not merely some value other than 0.
    QCOMPARE(pTab->pictureId(), scalar(QStringLiteral("SELECT ID FROM Clients_Pictures")).toUInt());
}

// Closes the dialog while its search waits in a nested event loop, the case where an abort or a
// deletion in the wrong order would do harm.
void tst_ZlcModelPicsDlg::closingDuringARequest()
{
    {
        QFile stall(file("stall"));
        QVERIFY(stall.open(QIODevice::WriteOnly));
    }
    auto *pDialog = new ZlcModelPicsDlg(0, QStringLiteral("LAPTOP"), QStringLiteral("DELL"), QStringLiteral("Latitude"),
                                        QStringLiteral("LAPTOP"), nullptr);
    // Turns null when the dialog is destroyed, which the last check waits for.
    QPointer<ZlcModelPicsDlg> pWatch(pDialog);
    // Runs as soon as exec() has its event loop going. The timer for reject() must be set before
    // OnSearch(), because that call does not return until its wait ends.
    QTimer::singleShot(0, pDialog, [pDialog] {
        QTimer::singleShot(500, pDialog, [pDialog] { pDialog->reject(); });
        pDialog->OnSearch();
    });
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(pDialog->exec(), int(QDialog::Rejected));
    // Well before the time-out: closing aborted the wait.
    QVERIFY(timer.elapsed() < ZlcModelPicsDlg::kRequestTimeoutMs - 5000);
    // Deletion waits for the event loop, which the next line keeps running, so the dialog goes
    // only after the search has unwound.
    pDialog->deleteLater();
    QTRY_VERIFY(!pWatch);
}

void tst_ZlcModelPicsDlg::mainPictureIgnoresCase()
{
    const QByteArray baRed = encodedImage(Qt::red, "JPG");
    // Row 31 differs in letter case from what is chosen and typed below in all three fields. Row
    // 32 has another manufacturer and model and must not be picked for its chassis.
    QVERIFY(exec(QStringLiteral("INSERT INTO Clients_Pictures (ID, Manufacturer, Model, Chassis, Status, P1Data) VALUES "
                                "(31, 'Dell', 'LATITUDE 9', 'Laptop', 0, '%1'), (32, 'HP', 'Other', 'LAPTOP', 0, '')")
                     .arg(TestPictures::stored(baRed))));
    QWidget window;
    ZlcDetachedDevsView *pTab = showTab(window);
    auto *pMakers = namedChild<QComboBox>(pTab, "cmb_Manufacturer");
    auto *pModel = namedChild<QLineEdit>(pTab, "lne_Model");
    auto *pChassis = namedChild<QComboBox>(pTab, "cmb_Chassis");
    auto *pPhoto = namedChild<QLabel>(pTab, "lbl_Photo");
    pMakers->setCurrentIndex(pMakers->findText(QStringLiteral("DELL")));
    pChassis->setCurrentIndex(pChassis->findText(QStringLiteral("LAPTOP")));
    // Typed in lower case with two blanks at the end, and still expected to match "LATITUDE 9";
    // Return ends the input.
    QTest::keyClicks(pModel, QStringLiteral("latitude 9  "));
    QTest::keyClick(pModel, Qt::Key_Return);
    QCOMPARE(pTab->pictureId(), 31u);
    QVERIFY(!pPhoto->pixmap(Qt::ReturnByValue).isNull());
    // No row has this chassis, so the picture found before must be dropped: the ID falls back to 0
    // and the label shows its text again.
    pChassis->setCurrentIndex(pChassis->findText(QStringLiteral("TOWER")));
    QCOMPARE(pTab->pictureId(), 0u);
    QCOMPARE(pPhoto->text(), QStringLiteral("Main picture"));
    QVERIFY(pPhoto->pixmap(Qt::ReturnByValue).isNull());
}

// Each row lacks exactly one of the three values and names the input that should then get the
// focus.
void tst_ZlcModelPicsDlg::clickNeedsTheModel_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("maker");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("product type") << QString() << "DELL" << "X" << "Please select a product type" << "cmb_ProductType";
    QTest::newRow("manufacturer") << "LAPTOP" << QString() << "X" << "Please select a manufacturer"
                                  << "cmb_Manufacturer";
    // A model made of blanks alone counts as missing.
    QTest::newRow("model") << "LAPTOP" << "DELL" << "   " << "Please select a model" << "lne_Model";
}

void tst_ZlcModelPicsDlg::clickNeedsTheModel()
{
    QFETCH(QString, type);
    QFETCH(QString, maker);
    QFETCH(QString, model);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QWidget window;
    ZlcDetachedDevsView *pTab = openTab(window, type, maker, model);
    // The focus check below needs a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ModalAnswerer script;
    script.thenAnswer();
    auto *pPicture = namedChild<ZlxQLabel>(pTab, "lbl_MainPicture");
    QTest::mouseClick(pPicture, Qt::LeftButton, {}, pPicture->rect().center());
    QTRY_VERIFY(script.finished());
    QCOMPARE(script.boxes.size(), 1);
    QCOMPARE(script.boxes.first().title, QStringLiteral("Stalwen Manager"));
    QCOMPARE(script.boxes.first().text, message);
    // The input that lacks its value takes the focus (an editable list's own line).
    QWidget *pTarget = namedChild<QWidget>(pTab, focus.toLatin1().constData());
    // An editable combo box passes the focus to its inner line edit, so the focused widget may be
    // a child of the one named.
    QTRY_VERIFY(window.focusWidget() == pTarget || pTarget->isAncestorOf(window.focusWidget()));
    // The refused click must not leave an entry behind.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Pictures")).toInt(), 0);
}

// Both rows store an entry; they differ only in whether picture 2 is filled.
void tst_ZlcModelPicsDlg::saveStoresTheEntry_data()
{
    QTest::addColumn<bool>("pick");
    QTest::newRow("picture 2 picked") << true;
    QTest::newRow("nothing changed") << false;
}

void tst_ZlcModelPicsDlg::saveStoresTheEntry()
{
    QFETCH(bool, pick);
    writeAnswer({result(QStringLiteral("/files/thumb.png"), QStringLiteral("/files/full.png"))});
    QWidget window;
    ZlcDetachedDevsView *pTab = showTab(window);
    auto *pTypes = namedChild<QComboBox>(pTab, "cmb_ProductType");
    auto *pMakers = namedChild<QComboBox>(pTab, "cmb_Manufacturer");
    auto *pChassis = namedChild<QComboBox>(pTab, "cmb_Chassis");
    pTypes->setCurrentIndex(pTypes->findText(QStringLiteral("LAPTOP")));
    pMakers->setCurrentIndex(pMakers->findText(QStringLiteral("HP")));
    pChassis->setCurrentIndex(pChassis->findText(QStringLiteral("LAPTOP")));
    // The blank at the end is deliberate: the stored row is expected to keep it.
    namedChild<QLineEdit>(pTab, "lne_Model")->setText(QStringLiteral("ZBook 15 "));
    QCOMPARE(pTab->pictureId(), 0u);
    ModalAnswerer script;
    // Runs inside the click on the main picture. The inner clicks return when their work is done,
    // so the first result exists right after Search, and Save comes last because it ends the
    // dialog.
    script.then<ZlcModelPicsDlg>([pick](ZlcModelPicsDlg *pDialog) {
        if (pick) {
            namedChild<QPushButton>(pDialog, "btn_Search")->click();
            pDialog->results().first()->pThumbnail->setFocus();
            QTest::mouseClick(pDialog->results().first()->pThumbnail, Qt::LeftButton);
            QMetaObject::invokeMethod(namedChild<QLabel>(pDialog, "lbl_SelectPic2"), "linkActivated",
                                      Q_ARG(QString, QStringLiteral("#")));
        }
        namedChild<QPushButton>(pDialog, "btn_Save")->click();
    });
    auto *pPicture = namedChild<ZlxQLabel>(pTab, "lbl_MainPicture");
    QTest::mouseClick(pPicture, Qt::LeftButton, {}, pPicture->rect().center());
    QTRY_VERIFY(script.finished());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Pictures")).toInt(), 1);
    const quint32 nId = scalar(QStringLiteral("SELECT ID FROM Clients_Pictures")).toUInt();
    QCOMPARE(pTab->pictureId(), nId);
    // CONCAT_WS skips NULL values, so the three bars after the status 0 show that P1Data, P3Data
    // and P4Data are empty strings and not NULL.
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT_WS('|', Manufacturer, Model, Chassis, Status, P1Data, P3Data, "
                                   "P4Data) FROM Clients_Pictures"))
                 .toString(),
             QStringLiteral("HP|ZBook 15 |LAPTOP|0|||"));
    const QString sP2 = scalar(QStringLiteral("SELECT P2Data FROM Clients_Pictures")).toString();
    if (!pick) {
        QCOMPARE(sP2, QString());
        return;
    }
    // The hex digits are stored in lower case, and letters in upper case would make this differ.
    QCOMPARE(sP2, sP2.toLower());
    // Undoes the storage in reverse order: hex to bytes, then qUncompress to the PNG file.
    const QByteArray baPng = qUncompress(QByteArray::fromHex(sP2.toLatin1()));
    QVERIFY(baPng.startsWith("\x89PNG"));
    // Only slot 2 was filled, so the tab still has no main picture to show.
    QCOMPARE(namedChild<QLabel>(pTab, "lbl_Photo")->text(), QStringLiteral("Main picture"));
}

QTEST_MAIN(tst_ZlcModelPicsDlg)
#include "tst_zlcmodelpicsdlg.moc"
