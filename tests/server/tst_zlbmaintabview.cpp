// The console's "Main" page and its boot options dialog against the test
// peer: the exact requests, what each status and function packet changes
// (and that a cut one changes nothing), the commands with their questions,
// the boot target, remote support and the boot options.

#include "consolefixture.h"

#include "support/modalanswerer.h"
#include "support/hostilepictures.h"

#include "bounded/boundedinflater.h"
#include "bounded/servertext.h"
#include "server/zlbubooptdlg.h"
#include "widgets/zlxlinkbutton.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>

using namespace ConsoleFixture;

namespace {

// The four states in the order of a status packet, which is also the order of serviceLabel: SQL,
// PXE, DHCP, NFS.
const QStringList kRunning = {QStringLiteral("Running"), QStringLiteral("Running"), QStringLiteral("Running"),
                              QStringLiteral("Running")};

// Flags 1 to 16 of a block, as bytes.
QByteArray block(const QList<int> &lOn, const QByteArray &baTail = QByteArray())
{
    // Flags count from 1, so flag n sits in byte n - 1 and has to lie between 1 and 16. For
    // example, {2} gives 00 01 and then fourteen zero bytes. The tail follows the sixteen and
    // stands for bytes the dialog does not show.
    QByteArray bytes(16, '\0');
    for (int flag : lOn)
        bytes[flag - 1] = char(1);
    return bytes + baTail;
}

// In flag order, as checkedFlags turns the index into a number: chk_UefiParamVesa at index 9 is
// flag 10. Moving a name changes what every boot option test expects.
const char *const kBootBoxes[16] = {
    "chk_GensParamFesn", "chk_GensParamHdps", "chk_BiosParamVesa", "chk_BiosParamUefi", "chk_BiosParamAcpi",
    "chk_BiosParamAspm", "chk_BiosParamDmsg", "chk_BiosParamTpad", "chk_BiosParamTpsr", "chk_UefiParamVesa",
    "chk_UefiParamUefi", "chk_UefiParamAcpi", "chk_UefiParamAspm", "chk_UefiParamDmsg", "chk_UefiParamTpad",
    "chk_UefiParamTpsr"};

// Gives the flags counted from 1 and in rising order, so the result compares directly with the
// lists handed to block.
QList<int> checkedFlags(QDialog *pDialog)
{
    QList<int> on;
    for (int i = 0; i < 16; ++i) {
        if (namedChild<QCheckBox>(pDialog, kBootBoxes[i])->isChecked())
            on << i + 1;
    }
    return on;
}

} // namespace

// Every test gets a fresh console on a link whose other end is the test peer. The tests work in
// both directions: they click in the page and compare the bytes that reach the peer, or send a
// packet from the peer and look at what the page shows. Packets are handled asynchronously, so
// most of the second kind go through applied, which returns after the page has read them. Many
// tests end by checking that no further request was sent.
class tst_ZlbMaintabView : public TestCase
{
    Q_OBJECT
private:
    template <class T>
    T *child(const char *pName) const
    {
        return namedChild<T>(m_console.get(), pName);
    }

    // n runs from 0 to 3 and is not checked.
    QLabel *serviceLabel(int n) const
    {
        static const char *const names[] = {"lbl_ServiceSqlVal", "lbl_ServicePxeVal", "lbl_ServiceDhcpVal",
                                            "lbl_ServiceNfsVal"};
        return child<QLabel>(names[n]);
    }

    // Clicks the radio button on its indicator: the button may be wider
    // than what answers a click.
    void clickRadio(const char *pName)
    {
        auto *button = child<QRadioButton>(pName);
        // Six pixels from the left edge at half height lands on the indicator.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
    }

    QString rsuppButtonText() const { return child<ZlxLinkButton>("btn_RmtSuppt")->text(); }
    QLabel *pictureLabel() const { return child<QLabel>("lbl_RSuppInfo"); }
    // By value, a label without a picture gives a null pixmap, so callers can simply ask isNull.
    QPixmap shownPicture() const { return pictureLabel()->pixmap(Qt::ReturnByValue); }

    // Sends a status packet and waits until the page has read it: an
    // image-changed notice with a fresh number follows it on the link.
    bool applied(const QByteArray &baUstat)
    {
        // The counter lives across all tests, so each call waits for a number of its own: 1001,
        // then 1002 and so on. A late notice from an earlier call cannot be taken for this one.
        static quint32 marker = 1000;
        const quint32 mark = ++marker;
        QSignalSpy notices(m_console.get(), &ZlbMainsrvView::OnUpdImages);
        // The order matters: the link delivers packets in sequence, so the notice cannot be seen
        // before the status packet was handled. False means that a send failed or that no notice
        // came within five seconds.
        if (!m_peer->sendUstat(baUstat) || !m_peer->sendUfunc(packUInt32(2) + packUInt32(mark)))
            return false;
        return QTest::qWaitFor(
            [&] { return !notices.isEmpty() && notices.last().first().toUInt() == mark; }, 5000);
    }

    // A failing check here returns from this helper only and marks the test as failed, while the
    // caller runs on. Callers therefore use it as their last step.
    static void verifyCost(const HostileStreams::Cost &cost, qint64 nMaxMs, qint64 nMaxGrownKb)
    {
        // Without a measurement the two limits below would prove nothing.
        QVERIFY(cost.measured);
        QVERIFY2(cost.ms < nMaxMs, qPrintable(QStringLiteral("%1 ms of processor time").arg(cost.ms)));
        QVERIFY2(cost.grownKb < nMaxGrownKb, qPrintable(QStringLiteral("peak grew %1 kB").arg(cost.grownKb)));
    }

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        prepareDatabase();
    }

    void init()
    {
        // All tests share one database. Slots are freed before the console opens, so that the
        // first session opened is S1, as the request rows expect.
        freeAllSlots();
        openConsole();
    }

    void cleanup() { closeConsole(); }

    void opensOnMainAndAsksForTheFullStatus()
    {
        // openConsole read the full status already; a second console shows
        // when it comes.
        QElapsedTimer timer;
        // Started before the console is built, so the measured time covers the whole delay of its
        // first request.
        timer.start();
        ZlbMainsrvView second(m_client.get(), nullptr);
        QByteArray request;
        QVERIFY(nextRequest(request));
        // The request is sent with a delay and not from the constructor; 250 ms is the least it
        // may take.
        QVERIFY2(timer.elapsed() >= 250, qPrintable(QString::number(timer.elapsed())));
        // Three big-endian numbers of four bytes each: two header words, then sub-code 1, which
        // asks for the full status.
        QCOMPARE(request.toHex(), QByteArray("0000a2000000a20100000001"));
        QCOMPARE(second.windowTitle(), QStringLiteral("Server console"));
        QCOMPARE(consoleTabTexts(), QStringList{QStringLiteral("Main")});
        QCOMPARE(currentPage()->windowTitle(), QStringLiteral("Main"));
        QVERIFY(!consoleTabs()->tabsClosable());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(serviceLabel(i)->text(), QStringLiteral("Unknown"));
        QCOMPARE(child<QComboBox>("cmb_CmdUserFilter")->count(), 4);
        QCOMPARE(child<QComboBox>("cmb_CmdUserFilter")->itemText(0), QStringLiteral("All"));
        QCOMPARE(child<QComboBox>("cmb_CmdEraseMethod")->currentText(), QStringLiteral("Method"));
    }

    void requests_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("expected");
        // The two prefixes differ in the second header word. Each row adds a sub-code and its
        // arguments: numbers take four bytes, and texts are their length followed by their bytes,
        // so "All" becomes 00000003 416c6c.
        const QByteArray setup = "0000a2000000a201";
        const QByteArray command = "0000a2000000a202";
        QTest::newRow("refresh") << "refresh" << setup + "00000003";
        // With no button checked the request ends after the sub-code, and no kind of 0 is sent.
        QTest::newRow("boot target, none checked") << "no target" << setup + "00000004";
        QTest::newRow("boot target, Mobile Vettor") << "mobile" << setup + "00000004" + "00000003";
        QTest::newRow("remote support open") << "support" << setup + "00000005" + "00000001";
        // Thirty-two hex zeros are sixteen zero bytes: no block was received in this test, so the
        // dialog has every flag off.
        QTest::newRow("boot options") << "boot options" << setup + "00000006" + QByteArray(32, '0');
        // After sub-code 1 come the action (1 erase, 2 reboot, 3 shutdown), the erasure method,
        // which is 0 for the other two, and the user filter.
        QTest::newRow("erase all, Auto") << "erase" << command + "00000001" + "00000001" + "00000001" +
                                                           "00000003" + QByteArray("All").toHex();
        QTest::newRow("reboot all, user mia") << "reboot" << command + "00000001" + "00000002" + "00000000" +
                                                                 "00000003" + QByteArray("mia").toHex();
        QTest::newRow("shutdown all") << "shutdown" << command + "00000001" + "00000003" + "00000000" +
                                                           "00000003" + QByteArray("All").toHex();
        // The 2 in front of "S1" is the length of the session's name, not the image number.
        QTest::newRow("activation") << "activate" << command + "00000003" + "00000002" + QByteArray("S1").toHex() +
                                                         "00000001";
        QTest::newRow("restore") << "restore" << command + "00000002" + "00000002" + QByteArray("S1").toHex() +
                                                       "00000002" + "00000003" + QByteArray("All").toHex() +
                                                       "00000001" + "00000002" + "00000001";
    }

    void requests()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, expected);
        // Answers are queued before the click, because a modal dialog does not return until it is
        // closed. For actions without a dialog the script stays empty and counts as finished.
        ModalAnswerer script;
        if (action == QLatin1String("refresh")) {
            QTest::mouseClick(child<ZlxLinkButton>("btn_Refresh"), Qt::LeftButton);
        } else if (action == QLatin1String("no target")) {
            // Called directly, since a click on a radio button would check one and so send a kind.
            mainTab()->OnActivateClient();
        } else if (action == QLatin1String("mobile")) {
            clickRadio("rbtn_SelectMBX");
        } else if (action == QLatin1String("support")) {
            QTest::mouseClick(child<ZlxLinkButton>("btn_RmtSuppt"), Qt::LeftButton);
        } else if (action == QLatin1String("boot options")) {
            script.then<ZlbUbooptDlg>([](ZlbUbooptDlg *d) { namedChild<QPushButton>(d, "btn_Accept")->click(); });
            QTest::mouseClick(child<ZlxLinkButton>("btn_BootOpt"), Qt::LeftButton);
        } else if (action == QLatin1String("erase") || action == QLatin1String("reboot")
                   || action == QLatin1String("shutdown")) {
            // Without a chosen method the page would ask for one and send nothing.
            if (action == QLatin1String("erase"))
                chooseEntry(child<QComboBox>("cmb_CmdEraseMethod"), QStringLiteral("Auto"));
            if (action == QLatin1String("reboot"))
                chooseEntry(child<QComboBox>("cmb_CmdUserFilter"), QStringLiteral("mia"));
            script.thenAnswer(QMessageBox::Yes);
            const char *button = action == QLatin1String("erase")    ? "btn_CmdEraseAll"
                                 : action == QLatin1String("reboot") ? "btn_CmdRebootAll"
                                                                     : "btn_CmdShutdownAll";
            QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
            QTRY_VERIFY(script.finished());
            QCOMPARE(script.boxes.first().title, QStringLiteral("Warning"));
        } else {
            // Both session requests: image 2 activated in the first slot,
            // then, for the restore, erased with "Clear" first.
            QTest::mouseClick(child<QPushButton>("btn_OpenImgs"), Qt::LeftButton);
            ZlbSessionView *page = session(QStringLiteral("S1"));
            QVERIFY(page);
            auto *table = namedChild<QTableView>(page, "tbl_Images");
            // The table may be shown a little after the page opens, and a click needs it on
            // screen.
            QTRY_VERIFY(table->isVisible());
            QModelIndex row;
            for (int r = 0; r < table->model()->rowCount(); ++r) {
                // The number is compared in column 0, while the click goes to column 1 of the same
                // row. If image 2 is not listed, row stays invalid and the check below stops the
                // test.
                if (table->model()->index(r, 0).data().toUInt() == 2)
                    row = table->model()->index(r, 1);
            }
            QVERIFY(row.isValid());
            // Item views take their mouse events on the viewport, and visualRect is in viewport
            // coordinates.
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(row).center());
            QCOMPARE(page->selectedImageId(), 2u);
            QTest::mouseClick(namedChild<QPushButton>(page, "btn_Activate"), Qt::LeftButton);
            if (action == QLatin1String("restore")) {
                QByteArray activation;
                // The activation was sent first, so it is taken off here. Otherwise the final
                // comparison would read it in place of the restore.
                QVERIFY(nextRequest(activation));
                chooseEntry(namedChild<QComboBox>(page, "cmb_EraseFilter"), QStringLiteral("Clear"));
                namedChild<QCheckBox>(page, "chk_NameFilter")->click();
                script.thenAnswer(QMessageBox::Yes);
                QTest::mouseClick(namedChild<QPushButton>(page, "btn_Restore"), Qt::LeftButton);
                QTRY_VERIFY(script.finished());
            }
        }
        QTRY_VERIFY(script.finished());
        QByteArray request;
        QVERIFY(nextRequest(request));
        QCOMPARE(request.toHex(), expected);
        // The action may cause one request and no second one.
        QVERIFY(nothingSentBefore());
    }

    void fullStatusApplies_data()
    {
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<quint32>("kind");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QStringList>("colours");
        QTest::addColumn<QString>("checked");
        // The colours follow from the states, and the expected radio button from the kind: 3
        // checks rbtn_SelectMBX.
        QTest::newRow("all running, Mobile Vettor")
            << kRunning << 3u << true << block({1, 5, 16}) << QStringList{"green", "green", "green", "green"}
            << "rbtn_SelectMBX";
        // A state is green when it contains "Running" spelled exactly so, with other text around
        // it allowed. "running", "Stopped" and an empty state are red.
        QTest::newRow("mixed states, kind 0")
            << QStringList{"MySQL is Running (pid 4)", "running", "Stopped", ""} << 0u << false << block({2})
            << QStringList{"green", "red", "red", "red"} << "rbtn_SelectPCX";
        // Kind 7 is out of range, so the choice made earlier stays. The block has 19 bytes: all
        // are kept, but the dialog shows and sends back the first 16.
        QTest::newRow("kind 7, longer block")
            << QStringList{"Running", "RUNNING", "Running", "Not running"} << 7u << false
            << block({3, 9, 10}, QByteArray("\x01\x01\x01", 3)) << QStringList{"green", "red", "green", "red"}
            << "rbtn_SelectPCX";
    }

    void fullStatusApplies()
    {
        QFETCH(QStringList, states);
        QFETCH(quint32, kind);
        QFETCH(bool, picture);
        QFETCH(QByteArray, block);
        QFETCH(QStringList, colours);
        QFETCH(QString, checked);
        // PC Vettor chosen before: kinds outside 1 to 6 leave it.
        QVERIFY(applied(fullStatus(kRunning, 1, QByteArray(), QByteArray())));
        // Confirms the starting point, without which an unchanged choice further down would mean
        // nothing.
        QVERIFY(child<QRadioButton>("rbtn_SelectPCX")->isChecked());

        QVERIFY(applied(fullStatus(states, kind, picture ? packedPicture() : QByteArray(), block)));
        const char *const names[] = {"lbl_ServiceSqlVal", "lbl_ServicePxeVal", "lbl_ServiceDhcpVal",
                                     "lbl_ServiceNfsVal"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(serviceLabel(i)->text(), states.at(i));
            // The style rule carries the label's own object name, so each label is compared with
            // its own rule.
            QCOMPARE(serviceLabel(i)->styleSheet(),
                     QStringLiteral("QLabel#%1 { color: %2; }").arg(QLatin1String(names[i]), colours.at(i)));
        }
        QVERIFY(child<QRadioButton>(qPrintable(checked))->isChecked());
        QCOMPARE(mainTab()->selectedClientKind(), checked == QLatin1String("rbtn_SelectMBX") ? 3 : 1);
        // Kept as received, with bytes beyond the sixteenth still in it.
        QCOMPARE(mainTab()->bootOptionsBlock(), block);
        if (picture) {
            QVERIFY(!shownPicture().isNull());
            QCOMPARE(shownPicture().size(), QSize(24, 16));
            QCOMPARE(rsuppButtonText(), QStringLiteral("Close Remote Support"));
        } else {
            // Without a picture, a full status does not start a remote support session.
            QVERIFY(shownPicture().isNull());
            QCOMPARE(rsuppButtonText(), QStringLiteral("Activate Remote Support"));
        }
        // A packet-checked boot target is not sent back.
        QVERIFY(nothingSentBefore());

        // The dialog shows the first sixteen flags of the kept block.
        QList<int> shown;
        ModalAnswerer script;
        // The lambda runs inside the dialog's own event loop, so it stores what it sees and leaves
        // the comparing to the test after the dialog has closed.
        script.then<ZlbUbooptDlg>([&](ZlbUbooptDlg *d) {
            shown = checkedFlags(d);
            namedChild<QPushButton>(d, "btn_Accept")->click();
        });
        QTest::mouseClick(child<ZlxLinkButton>("btn_BootOpt"), Qt::LeftButton);
        QTRY_VERIFY(script.finished());
        QList<int> expected;
        for (int i = 0; i < 16; ++i) {
            if (block.at(i))
                expected << i + 1;
        }
        QCOMPARE(shown, expected);
        // Accepted unchanged: the flags as received.
        QByteArray request;
        QVERIFY(nextRequest(request));
        // The first twelve bytes are the two header words and the sub-code. The flags follow,
        // sixteen of them even when the received block was longer.
        QCOMPARE(request.mid(12), block.left(16));
    }

    void cutPacketsChangeNothing_data()
    {
        QTest::addColumn<bool>("ufunc");
        QTest::addColumn<QByteArray>("payload");
        // A valid packet to cut from, with a picture and a block so that every field is present.
        // Its values differ from the page's starting state, so a field applied by mistake would
        // show.
        const QByteArray full = fullStatus(kRunning, 3, packedPicture(), block({1}));
        // Through the picture's length field: everything before the block.
        const int fixed = full.size() - 16;
        // Two bytes are too few even for the four-byte sub-code.
        QTest::newRow("no sub-code") << false << QByteArray("\x00\x00", 2);
        QTest::newRow("full status, inside a state") << false << full.left(30);
        // Counting back from the end of the picture takes off the picture, its four-byte length
        // and the four-byte kind. What is left is the sub-code and four whole states, and still
        // none of them may be applied.
        QTest::newRow("full status, before the kind") << false << full.left(fixed - 4 - 4 - packedPicture().size());
        QTest::newRow("full status, inside the picture") << false << full.left(fixed - 3);
        // Three whole states out of four: the packet is applied as a whole or not at all, so the
        // three labels keep their text too.
        QTest::newRow("services, three states") << false << packUInt32(3) + packString32("Running") +
                                                                 packString32("Running") + packString32("Running");
        QTest::newRow("client kind without the kind") << false << packUInt32(4) + QByteArray("\x00\x03", 2);
        // The length field promises 5000 bytes, but only three follow.
        QTest::newRow("picture longer than its field") << false << packUInt32(5) + packUInt32(5000) + "abc";
        QTest::newRow("image changed without the image") << true << packUInt32(2) + QByteArray("\x00", 1);
    }

    void cutPacketsChangeNothing()
    {
        QFETCH(bool, ufunc);
        QFETCH(QByteArray, payload);
        QSignalSpy images(m_console.get(), &ZlbMainsrvView::OnUpdImages);
        QVERIFY(ufunc ? m_peer->sendUfunc(payload) : m_peer->sendUstat(payload));
        // A whole packet after it shows that it was read.
        QVERIFY(m_peer->sendUfunc(packUInt32(2) + packUInt32(77)));
        // Exactly one notice, number 77. In the row with a cut notice this also shows that the cut
        // one was dropped and not passed on with a made-up number.
        QTRY_COMPARE(images.count(), 1);
        QCOMPARE(images.first().first().toUInt(), 77u);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(serviceLabel(i)->text(), QStringLiteral("Unknown"));
            // The labels start without a style, so an empty one shows that no state was set, not
            // even a red one.
            QVERIFY(serviceLabel(i)->styleSheet().isEmpty());
        }
        // 0 stands for no button checked.
        QCOMPARE(mainTab()->selectedClientKind(), 0);
        QVERIFY(mainTab()->bootOptionsBlock().isEmpty());
        QVERIFY(shownPicture().isNull());
        QCOMPARE(rsuppButtonText(), QStringLiteral("Activate Remote Support"));
        QVERIFY(nothingSentBefore());
    }

    void commandQuestions_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("method");
        // A button value, except that Escape and Default stand for pressing the Escape and Return
        // keys in the box.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("sent");
        const QString tail = QStringLiteral(
            "all machines that are currently connnected to the LAN and running the Stalwen PC Vettor. Are you sure "
            "that you want to continue ?");
        const QString wipe = QStringLiteral("This action will wipe all the hard drives on ") + tail;
        QTest::newRow("erase, Yes") << "btn_CmdEraseAll" << "Purge" << int(QMessageBox::Yes) << wipe << true;
        QTest::newRow("erase, No") << "btn_CmdEraseAll" << "Clear" << int(QMessageBox::No) << wipe << false;
        // Escape counts as No, so an erase is not started by dismissing the question.
        QTest::newRow("erase, Escape") << "btn_CmdEraseAll" << "Auto" << int(QMessageBox::Escape) << wipe << false;
        QTest::newRow("reboot, Escape") << "btn_CmdRebootAll" << "" << int(QMessageBox::Escape)
                                        << QStringLiteral("This action will reboot ") + tail << false;
        // Return confirms, so Yes is the box's default button and this row expects a request.
        QTest::newRow("shutdown, Enter") << "btn_CmdShutdownAll" << "" << int(QMessageBox::Default)
                                         << QStringLiteral("This action will shutdown ") + tail << true;
    }

    void commandQuestions()
    {
        QFETCH(QString, button);
        QFETCH(QString, method);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(bool, sent);
        if (!method.isEmpty())
            chooseEntry(child<QComboBox>("cmb_CmdEraseMethod"), method);
        // Filled inside the box's event loop and compared afterwards, since a failing check in the
        // lambda would leave only the lambda.
        QString title, text;
        ModalAnswerer script;
        script.then<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            if (answer == QMessageBox::Escape)
                QTest::keyClick(box, Qt::Key_Escape);
            else if (answer == QMessageBox::Default)
                QTest::keyClick(box, Qt::Key_Return);
            else
                box->button(QMessageBox::StandardButton(answer))->click();
        });
        QTest::mouseClick(child<QPushButton>(qPrintable(button)), Qt::LeftButton);
        QTRY_VERIFY(script.finished());
        QCOMPARE(title, QStringLiteral("Warning"));
        QCOMPARE(text, question);
        if (sent) {
            QByteArray request;
            QVERIFY(nextRequest(request));
            // Bytes 8 to 11 are the sub-code, and 1 stands for a command to all machines. Its
            // arguments are covered by the requests test.
            QCOMPARE(request.mid(8, 4).toHex(), QByteArray("00000001"));
        }
        // After No or Escape nothing may have been sent; after a confirmation, nothing beyond the
        // one request taken above.
        QVERIFY(nothingSentBefore());
    }

    // The message comes in place of the question, so a single box is expected. The focus then
    // moves to the method list, where the choice has to be made.
    void eraseNeedsAMethod()
    {
        auto *combo = child<QComboBox>("cmb_CmdEraseMethod");
        ModalAnswerer script;
        script.thenAnswer();
        QTest::mouseClick(child<QPushButton>("btn_CmdEraseAll"), Qt::LeftButton);
        QTRY_VERIFY(script.finished());
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes.first().title, QStringLiteral("Erase all disks"));
        QCOMPARE(script.boxes.first().text, QStringLiteral("Please select erasure method"));
        // The window's focus child, whether or not the platform lets the
        // window be the active one again.
        QTRY_VERIFY(m_console->focusWidget() == combo || m_console->focusWidget() == combo->lineEdit());
        QVERIFY(nothingSentBefore());
    }

    void checkedBootTargetIsResentOnClick()
    {
        // Sub-code 4 carries the client kind alone, and 5 checks rbtn_SelectRZX. The check by
        // packet must not be answered with a request, or the server would get its own setting
        // back.
        QVERIFY(applied(packUInt32(4) + packUInt32(5)));
        auto *ramsift = child<QRadioButton>("rbtn_SelectRZX");
        QVERIFY(ramsift->isChecked());
        QVERIFY(nothingSentBefore());
        // A click on a button that is already checked does not change its state, so the page has
        // to react to the click and not to a toggle.
        clickRadio("rbtn_SelectRZX");
        QByteArray request;
        QVERIFY(nextRequest(request));
        QCOMPARE(request.toHex(), QByteArray("0000a2000000a2010000000400000005"));
        clickRadio("rbtn_SelectCLX");
        QVERIFY(nextRequest(request));
        QCOMPARE(request.toHex(), QByteArray("0000a2000000a2010000000400000006"));
    }

    void remoteSupport()
    {
        QTest::mouseClick(child<ZlxLinkButton>("btn_RmtSuppt"), Qt::LeftButton);
        // Shown at once, before the peer has answered anything.
        QCOMPARE(pictureLabel()->text(), QStringLiteral("Waiting for data..."));
        QByteArray request;
        QVERIFY(nextRequest(request));
        QCOMPARE(request.toHex(), QByteArray("0000a2000000a2010000000500000001"));

        // Each empty answer asks again half a second later.
        for (int round = 0; round < 2; ++round) {
            QElapsedTimer timer;
            timer.start();
            // A picture of zero length means that none is ready yet. The session does not count as
            // open, so the button still offers to activate it.
            QVERIFY(m_peer->sendUstat(packUInt32(5) + packBytes32(QByteArray())));
            QVERIFY(nextRequest(request));
            // 450 ms leaves some room below the nominal half second.
            QVERIFY2(timer.elapsed() >= 450, qPrintable(QString::number(timer.elapsed())));
            QCOMPARE(request.toHex(), QByteArray("0000a2000000a2010000000500000001"));
            QCOMPARE(pictureLabel()->text(), QStringLiteral("Waiting for data..."));
            QCOMPARE(rsuppButtonText(), QStringLiteral("Activate Remote Support"));
        }

        // The first real picture opens the session and ends the repeated asking.
        QVERIFY(m_peer->sendUstat(packUInt32(5) + packBytes32(packedPicture(Qt::blue))));
        QTRY_COMPARE(rsuppButtonText(), QStringLiteral("Close Remote Support"));
        QVERIFY(!shownPicture().isNull());
        // The colour of one pixel shows that the new picture was decoded and not just that some
        // pixmap is set.
        QCOMPARE(shownPicture().toImage().pixelColor(3, 3), QColor(Qt::blue));
        QVERIFY(pictureLabel()->text().isEmpty());
        // A full status without a picture leaves it on screen.
        QVERIFY(applied(fullStatus(kRunning, 0, QByteArray(), QByteArray())));
        QVERIFY(!shownPicture().isNull());
        QCOMPARE(rsuppButtonText(), QStringLiteral("Close Remote Support"));

        // Function sub-code 1 ends the session from the server's side. The page resets itself
        // without sending a close request, as the last check shows.
        QVERIFY(m_peer->sendUfunc(packUInt32(1)));
        QTRY_COMPARE(rsuppButtonText(), QStringLiteral("Activate Remote Support"));
        QVERIFY(shownPicture().isNull());
        QVERIFY(pictureLabel()->text().isEmpty());
        QVERIFY(nothingSentBefore());
    }

    void pictureThatDoesNotLoadStillSwitches()
    {
        // The data unpacks properly but is no image, so it passes the link and fails in the
        // decode. The session is still open on the server, so the button has to offer closing it.
        QVERIFY(applied(packUInt32(5) + packBytes32(qCompress(QByteArray("not a picture")))));
        QCOMPARE(rsuppButtonText(), QStringLiteral("Close Remote Support"));
        QVERIFY(shownPicture().isNull());
        // Closing it sends the close request and clears it.
        QTest::mouseClick(child<ZlxLinkButton>("btn_RmtSuppt"), Qt::LeftButton);
        QByteArray request;
        QVERIFY(nextRequest(request));
        // The argument 2 closes the session, where 1 opened it.
        QCOMPARE(request.toHex(), QByteArray("0000a2000000a2010000000500000002"));
        QCOMPARE(rsuppButtonText(), QStringLiteral("Activate Remote Support"));
    }

    // Pictures whose headers claim 20000 x 20000 pixels, in a remote-support
    // answer and in a full status: the page switches to the open session and
    // shows no picture, with the process's peak memory barely moving.
    void hugePicturesShowAsMissing_data()
    {
        QTest::addColumn<QByteArray>("payload");
        // Two kinds of picture: one whose header claims the size, and one that really is that
        // large but blank, so it packs small. The size check has to hold for both.
        const QByteArray claiming = qCompress(HostilePictures::claimingPng(20000, 20000));
        const QByteArray valid = qCompress(HostilePictures::blankPng(20000, 20000, 1));
        QTest::newRow("remote support, header claims 20000 x 20000") << packUInt32(5) + packBytes32(claiming);
        QTest::newRow("remote support, valid 20000 x 20000") << packUInt32(5) + packBytes32(valid);
        QTest::newRow("full status, header claims 20000 x 20000") << fullStatus(kRunning, 0, claiming, QByteArray());
        QTest::newRow("full status, valid 20000 x 20000") << fullStatus(kRunning, 0, valid, QByteArray());
    }

    void hugePicturesShowAsMissing()
    {
        QFETCH(QByteArray, payload);
        // The packed data stays within 2 MiB, so the cost measured next comes from handling the
        // picture and not from a large transfer.
        QVERIFY(payload.size() <= 2 * 1024 * 1024);
        bool bApplied = false;
        // The outcome of applied leaves the measured lambda through bApplied, and a packet that
        // was not read would make the cost meaningless.
        const HostileStreams::Cost cost = HostileStreams::costOf([&] { bApplied = applied(payload); });
        QVERIFY(bApplied);
        QCOMPARE(rsuppButtonText(), QStringLiteral("Close Remote Support"));
        QVERIFY(shownPicture().isNull());
        // Decoded at four bytes a pixel, 20000 x 20000 would take 1.6 billion bytes, far above the
        // 200 MiB allowed here.
        verifyCost(cost, 2000, 200 * 1024);
    }

    // Every picture of the decode's bounds table as a remote-support picture:
    // shown at its size as a pixmap or shown as missing, the process's peak
    // memory and the processor time within the decode's bounds. A file the
    // link's inflater refuses before any decode is not one of them.
    void boundPicturesShowAsTheirBoundsAllow_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QSize>("shown");
        for (const HostilePictures::BoundCase &picture : HostilePictures::boundCases()) {
            // The limit is compared with the unpacked file size, which is what the inflater has to
            // produce.
            if (picture.file.size() <= InflateCap::kPicture)
                QTest::newRow(picture.pName) << packUInt32(5) + packBytes32(qCompress(picture.file))
                                             << picture.pixmap;
        }
    }

    void boundPicturesShowAsTheirBoundsAllow()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QSize, shown);
        bool bApplied = false;
        const HostileStreams::Cost cost = HostileStreams::costOf([&] { bApplied = applied(payload); });
        QVERIFY(bApplied);
        QCOMPARE(rsuppButtonText(), QStringLiteral("Close Remote Support"));
        // A null pixmap has size 0 x 0, while QSize() is -1 x -1. Missing pictures are mapped to
        // QSize(), the value their rows have to carry.
        QCOMPARE(shownPicture().isNull() ? QSize() : shownPicture().size(), shown);
        // The limits are wider than for the huge pictures because some of these are really decoded
        // and shown.
        verifyCost(cost, 5000, 300 * 1024);
    }

    // A state that reads as rich text naming a picture is shown as the text
    // it is: a label would decode the picture itself, outside every bound.
    void statesNamingPicturesStayText()
    {
        // The state also contains "Running", so it takes the normal path of a running service. The
        // picture has 64 million pixels, about 256 MB at four bytes each, against the 50 MiB
        // allowed below.
        const QString state = QStringLiteral("<b>Running</b><img src=\"data:image/gif;base64,%1\">")
                                  .arg(QString::fromLatin1(HostilePictures::gif(8000, 8000).toBase64()));
        // Restarts the peak measurement and gives the level to subtract. It has to be above 0 for
        // the growth to mean anything.
        const qint64 before = HostileStreams::resetPeak();
        QVERIFY(before > 0);
        QVERIFY(applied(fullStatus({state, state, state, state}, 0, QByteArray(), QByteArray())));
        // Lets pending layout and paint work run before the peak is read, since a label may load a
        // picture only then.
        QCoreApplication::processEvents();
        const qint64 grownKb = HostileStreams::peakKb() - before;
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(serviceLabel(i)->text(), state);
            QCOMPARE(serviceLabel(i)->textFormat(), Qt::PlainText);
        }
        QVERIFY2(grownKb < 50 * 1024, qPrintable(QStringLiteral("peak grew %1 kB").arg(grownKb)));
    }

    // Four status packets, each with 15 MiB of text over its four states:
    // each label holds a status line's worth, the console has read all four
    // within two seconds and still answers a click.
    void longStatusTextsAreCut()
    {
        QList<QByteArray> frames;
        // Every packet repeats a letter of its own, R, S, T and U, so the label tells which packet
        // was applied last.
        for (int n = 0; n < 4; ++n) {
            // A quarter of 15 MiB for each of the four states: 3932160 characters.
            const QString longText(15 * 1024 * 1024 / 4, QLatin1Char("RSTU"[n]));
            QByteArray payload = packUInt32(3);
            for (int i = 0; i < 4; ++i)
                payload += packString32(longText);
            // The frames are built before the clock starts, so that making them is not counted.
            frames << m_peer->frame(NsvTestPeer::packet(CNSVClient::FamilyConsole, CNSVClient::CodeUstat, payload));
        }
        const quint32 mark = 4242;
        // The notice goes last: when it arrives, all four status packets before it have been read.
        frames << m_peer->frame(
            NsvTestPeer::packet(CNSVClient::FamilyConsole, CNSVClient::CodeUfunc, packUInt32(2) + packUInt32(mark)));
        QSignalSpy notices(m_console.get(), &ZlbMainsrvView::OnUpdImages);
        const qint64 startMs = HostileStreams::threadCpuMs();
        for (const QByteArray &frame : qAsConst(frames))
            QVERIFY(m_peer->sendRaw(frame));
        // Waits up to 20 seconds of real time, as the transfer itself may be slow. The two-second
        // limit applies to processor time.
        QVERIFY(QTest::qWaitFor([&] { return !notices.isEmpty() && notices.last().first().toUInt() == mark; },
                                20000));
        const qint64 ms = HostileStreams::threadCpuMs() - startMs;
        for (int i = 0; i < 4; ++i) {
            const QString shown = serviceLabel(i)->text();
            QCOMPARE(shown.size(), ServerTextBound::kStatusLine);
            // U is the letter of the fourth packet, so the last one sent is the one on screen.
            QVERIFY(shown.startsWith(QLatin1String("UUUUUUUU")));
        }
        QVERIFY2(ms < 2000, qPrintable(QStringLiteral("%1 ms of processor time").arg(ms)));
        QTest::mouseClick(child<ZlxLinkButton>("btn_Refresh"), Qt::LeftButton);
        QByteArray request;
        QVERIFY(nextRequest(request));
        QCOMPARE(request.toHex(), QByteArray("0000a2000000a20100000003"));
    }

    void bootOptionsDialog_data()
    {
        // Three ways to leave the dialog without accepting, and all of them have to drop the
        // changes.
        QTest::addColumn<QString>("ending");
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("closed") << "close";
        QTest::newRow("escape") << "escape";
    }

    void bootOptionsDialog()
    {
        QFETCH(QString, ending);
        // Sub-code 6 carries the boot options block alone.
        QVERIFY(applied(packUInt32(6) + block({2, 4, 11})));
        QStringList pages, titles;
        QList<int> shown;
        ModalAnswerer script;
        script.then<ZlbUbooptDlg>([&](ZlbUbooptDlg *d) {
            auto *list = namedChild<QListWidget>(d, "lst_Options");
            auto *stack = namedChild<QStackedWidget>(d, "wgt_Options");
            auto *name = namedChild<QLabel>(d, "lbl_PageName");
            for (int i = 0; i < list->count(); ++i)
                pages << list->item(i)->text();
            // The title before any click, so the first entry shows which page the dialog opens on.
            titles << name->text();
            // The order 1, 2, 0 makes each click change the page and ends on the first one, where
            // the arrow keys start.
            for (int i : {1, 2, 0}) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  list->visualItemRect(list->item(i)).center());
                titles << name->text() + QLatin1Char('/') + stack->currentWidget()->objectName();
            }
            // The arrow keys move through the list, not through the pages.
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Down);
            // Two steps down from the first entry would reach "Clients" if the pages followed the
            // keys. The title recorded next has to be the BIOS one still.
            QTest::keyClick(list, Qt::Key_Down);
            titles << name->text() + QLatin1Char('/') + stack->currentWidget()->objectName();
            shown = checkedFlags(d);
            // A change that must be lost. It comes after shown was read, so it does not disturb
            // that comparison.
            namedChild<QCheckBox>(d, "chk_UefiParamTpsr")->setChecked(true);
            if (ending == QLatin1String("cancel"))
                namedChild<QPushButton>(d, "btn_Cancel")->click();
            else if (ending == QLatin1String("close"))
                d->close();
            else
                QTest::keyClick(d, Qt::Key_Escape);
        });
        QTest::mouseClick(child<ZlxLinkButton>("btn_BootOpt"), Qt::LeftButton);
        QTRY_VERIFY(script.finished());
        QCOMPARE(pages, (QStringList{"BIOS", "UEFI", "Clients"}));
        QCOMPARE(titles, (QStringList{"PXE BIOS boot options", "UEFI / Apple netboot options/wgt_PageUefi",
                                      "Clients boot options/wgt_PageClients", "PXE BIOS boot options/wgt_PageBios",
                                      "PXE BIOS boot options/wgt_PageBios"}));
        QCOMPARE(shown, (QList<int>{2, 4, 11}));
        QVERIFY(nothingSentBefore());
        // The dialog may be deleted a little later than it closes. One left behind would stay a
        // child of the console after every opening.
        QTRY_VERIFY(!m_console->findChild<ZlbUbooptDlg *>());
        // Flag 16, checked in the dialog, has not reached the kept block.
        QCOMPARE(mainTab()->bootOptionsBlock(), block({2, 4, 11}));
    }

    void bootOptionsDialogOnItsOwn_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<QByteArray>("flags");
        QTest::newRow("empty") << QByteArray() << QByteArray(16, '\0');
        // Missing bytes count as off, and a byte other than 0 counts as on: 01 00 05 gives flags 1
        // and 3.
        QTest::newRow("short") << QByteArray("\x01\x00\x05", 3) << block({1, 3});
        // Bytes of 2 go back as 1, and the four bytes beyond the sixteenth are dropped.
        QTest::newRow("all on, more bytes") << QByteArray(20, '\x02') << QByteArray(16, '\x01');
    }

    void bootOptionsDialogOnItsOwn()
    {
        QFETCH(QByteArray, received);
        QFETCH(QByteArray, flags);
        ZlbUbooptDlg dialog(received, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Boot options"));
        QVERIFY(dialog.width() >= 583 && dialog.height() >= 408);
        // There is no request until the dialog is accepted, which is how a caller can tell that
        // nothing has to be sent.
        QVERIFY(dialog.requestPacket().isEmpty());
        // exec blocks until the dialog closes, so the click is queued beforehand and runs inside
        // its event loop.
        QTimer::singleShot(0, &dialog, [&] { namedChild<QPushButton>(&dialog, "btn_Accept")->click(); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        // The two header words, sub-code 6 and then exactly sixteen flags, whatever length was
        // received.
        QCOMPARE(dialog.requestPacket().toHex(), QByteArray("0000a2000000a20100000006") + flags.toHex());
    }
};

QTEST_MAIN(tst_ZlbMaintabView)
#include "tst_zlbmaintabview.moc"
