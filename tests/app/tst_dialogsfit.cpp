// Every dialog of the program fits its texts at this platform's default
// font: once shown, no label, check box or radio button is narrower than it
// asks to be, and no push button narrower than its text, so no text is cut.
#include <QBuffer>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QtTest>

#include <functional>
#include <memory>

#include "admin/zlcadvcommandsdlg.h"
#include "admin/zlcglobalparamsdlg.h"
#include "admin/zlcpwddlg.h"
#include "admin/zlcusersdlg.h"
#include "app/zlcaboutplgnsdlg.h"
#include "export/zlcexportdlg.h"
#include "core/zlcglobal.h"
#include "defects/zlcoptionsdlg.h"
#include "lots/zlcownersdlg.h"
#include "app/zlcsrvnotifdlg.h"
#include "defects/zlcadddefectcodedlg.h"
#include "devices/zlceraseddlg.h"
#include "export/zlcexpdsgndlg.h"
#include "export/zlcexpersseldlg.h"
#include "export/zlcexpseldlg.h"
#include "lots/zlcaddlotdlg.h"
#include "lots/zlcaddpackagedlg.h"
#include "lots/zlcaddpredefvalsunitsdlg.h"
#include "lots/zlcaddunitdlg.h"
#include "lots/zlcdevicesdlg.h"
#include "lots/zlcimgviewerdlg.h"
#include "lots/zlcrangeeditdlg.h"
#include "lots/zlcrangeselectdlg.h"
#include "lots/zlcselectlotdlg.h"
#include "app/unsvclient.h"
#include "plugins/itad/zlbtoitaddlg.h"
#include "plugins/itad/zlbtoitadwarndlg.h"
#include "report/program/zlbnewreportdlg.h"
#include "report/program/zlbreportdbdlg.h"
#include "print/zlcprintdlg.h"
#include "server/zlcupdatedlg.h"
#include "server/zlcupdateitem.h"

#include "support/cutwidgets.h"
#include "support/mainwindowfixture.h"

using DialogFactory = std::function<QDialog *()>;
// QTest::addColumn and QFETCH carry values through Qt's meta-type system, so the function type has
// to be declared to it. The macro specialises a Qt template and must therefore stand at global
// scope, before the unnamed namespace opens.
Q_DECLARE_METATYPE(DialogFactory)

namespace {

// Draws a plain 64 by 48 picture and encodes it in memory, so the picture viewer's row needs no
// file on disk.
QByteArray jpegPicture()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    // The buffer writes straight into bytes through the pointer. It is declared after the array,
    // so it is destroyed first and never points at a dead one.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file suffix from which Qt could choose one.
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace

// One data-driven test over a table of factories. The database, the global object and the user
// name are set up once in initTestCase and shared by all rows, so a dialog that changed them would
// affect the rows after it.
class tst_DialogsFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void textsFit_data();
    void textsFit();

private:
    // Created before the shared connection is opened and released after it is closed, so it exists
    // whenever a dialog is built.
    std::unique_ptr<ZlcGlobal> m_pGlobal;
    QString m_sDatabase;
};

void tst_DialogsFit::initTestCase()
{
    TESTDB_REQUIRE();
    // Resources linked in from a static library are not registered by themselves; this call does
    // it, and the macro has to be used outside any namespace.
    Q_INIT_RESOURCE(zlcmain);
    m_sDatabase = MainWindowFixture::createDatabase();
    // A failed check returns from initTestCase, and Qt Test then runs none of the data rows, so
    // the dialogs can rely on everything set up here.
    QVERIFY(!m_sDatabase.isEmpty());
    // The ids are fixed because the rows refer to them: lot 1001 is the one the "edit lot" row
    // opens. The owner ALPHA is inserted before the lot that names it.
    QVERIFY(MainWindowFixture::exec(
        m_sDatabase, QStringLiteral("INSERT INTO Lots_Owners (ID, Name) VALUES (1, 'ALPHA');"
                                    "INSERT INTO Lots (LotID, Number, Owner, Status, Created) VALUES"
                                    " (1001, 'N1', 'ALPHA', 0, NOW());"
                                    "INSERT INTO Units_Packaging (ID, PackGroupType, PackGroupNumber, Status)"
                                    " VALUES (1, 'Box', 5, 'Open');")));
    QVERIFY(MainWindowFixture::addUser(m_sDatabase, QStringLiteral("boss"), 0, QStringLiteral("0")));
    m_pGlobal = std::make_unique<ZlcGlobal>();
    QVERIFY(MainWindowFixture::openShared(m_sDatabase));
    // The name matches the user added to the database above, and the global object has to exist
    // before it can take it.
    m_pGlobal->setUserName(QStringLiteral("boss"));
}

void tst_DialogsFit::cleanupTestCase()
{
    // Takes things down in the reverse order of initTestCase. Both steps run even if the setup
    // stopped early, and resetting an empty pointer does nothing.
    TestDb::close(TestDb::sharedConnection());
    m_pGlobal.reset();
}

// Each row holds a function that makes the dialog, not the dialog itself: this method runs to its
// end before the first row is tested, and ready-made dialogs would all exist at once. The lambdas
// are wrapped in DialogFactory because every lambda has a type of its own, which would not match
// the column's type.
void tst_DialogsFit::textsFit_data()
{
    QTest::addColumn<DialogFactory>("make");
    QTest::newRow("about plug-ins") << DialogFactory([] { return new ZlcAboutPlgnsDlg({}); });
    QTest::newRow("export, lots") << DialogFactory([] { return new ZlcExportDlg(nullptr, kUsageType::Lots, true); });
    QTest::newRow("export, units")
        << DialogFactory([] { return new ZlcExportDlg(nullptr, kUsageType::Units, true); });
    QTest::newRow("server notice") << DialogFactory([] { return new ZlcSrvNotifDlg(); });
    QTest::newRow("erased devices") << DialogFactory([] { return new ZlcErasedDlg(nullptr, {}); });
    QTest::newRow("devices of a unit") << DialogFactory([] { return new ZlcDevicesDlg(nullptr, 1, true); });
    QTest::newRow("new defect code") << DialogFactory([] { return new ZlcAddDefectCodeDlg(nullptr, QString()); });
    QTest::newRow("export selection") << DialogFactory([] { return new ZlcExpSelDlg(nullptr); });
    QTest::newRow("export designer") << DialogFactory([] { return new ZlcExpDsgnDlg(nullptr); });
    QTest::newRow("erasure columns") << DialogFactory([] { return new ZlcExpErsSelDlg(nullptr); });
    QTest::newRow("new lot") << DialogFactory([] { return new ZlcAddLotDlg(nullptr, 0); });
    // Same class as the row above, but with the id of the lot that initTestCase inserted in place
    // of 0, so both forms of the dialog are measured.
    QTest::newRow("edit lot") << DialogFactory([] { return new ZlcAddLotDlg(nullptr, 1001); });
    QTest::newRow("new package") << DialogFactory([] { return new ZlcAddPackageDlg(nullptr, 0); });
    QTest::newRow("blank units") << DialogFactory([] { return new ZlcAddUnitDlg(nullptr); });
    QTest::newRow("units with predefined values")
        << DialogFactory([] { return new ZlcAddPredefValsUnitsDlg(nullptr); });
    QTest::newRow("picture viewer") << DialogFactory([] { return new ZlcImgViewerDlg(jpegPicture()); });
    QTest::newRow("range editor") << DialogFactory([] { return new ZlcRangeEditDlg(1, 1000, nullptr); });
    QTest::newRow("range selector") << DialogFactory([] { return new ZlcRangeSelectDlg(nullptr, 5); });
    QTest::newRow("lot selector") << DialogFactory([] { return new ZlcSelectLotDlg(nullptr); });
    QTest::newRow("server link") << DialogFactory([] { return new UNSVClient(); });
    QTest::newRow("print, lots") << DialogFactory([] { return new ZlcPrintDlg(nullptr, kUsageType::Lots); });
    QTest::newRow("print, new units")
        << DialogFactory([] { return new ZlcPrintDlg(nullptr, kUsageType::NewUnits); });
    QTest::newRow("configuration") << DialogFactory([] { return new ZlcOptionsDlg(nullptr); });
    QTest::newRow("new report") << DialogFactory([] { return new ZlbNewReportDlg(); });
    QTest::newRow("report database") << DialogFactory([] { return new ZlbReportDbDlg(); });
    QTest::newRow("ITAD upload") << DialogFactory([] { return new ZlbToITADDlg(); });
    QTest::newRow("users") << DialogFactory([] { return new ZlcUsersDlg(nullptr); });
    QTest::newRow("owners") << DialogFactory([] { return new ZlcOwnersDlg(nullptr); });
    QTest::newRow("change password") << DialogFactory([] { return new ZlcPwdDlg(nullptr); });
    QTest::newRow("global parameters") << DialogFactory([] { return new ZlcGlobalParamsDLg(nullptr); });
    QTest::newRow("advanced commands") << DialogFactory([] { return new ZlcAdvCommandsDlg(nullptr); });
    QTest::newRow("ITAD warning") << DialogFactory([] { return new ZlbToITADWarnDlg(QStringLiteral("101, 102")); });
    QTest::newRow("software download") << DialogFactory([] {
        // The dialog is given a pointer to the item and is used after this lambda has returned, so
        // the item must be static; a local one would be gone by the time the dialog is shown.
        static ZlcUpdateItem item;
        return new ZlcUpdateDlg(&item);
    });
}

void tst_DialogsFit::textsFit()
{
    QFETCH(DialogFactory, make);
    // Owning the dialog here deletes it at the end of the row, also when a check below fails and
    // returns early.
    std::unique_ptr<QDialog> pDialog(make());
    pDialog->show();
    // Widget sizes are final only once the layout has run for a visible window, so measuring
    // before this point could report cuts that the user would not see.
    QVERIFY(QTest::qWaitForWindowExposed(pDialog.get()));
    // Some dialogs settle their size a moment after showing.
    QTest::qWait(150);
    // The result lists the offending widgets; joining them into the message lets one run report
    // all the cuts of a dialog instead of the first alone.
    const QStringList cut = CutWidgets::cutWidgets(pDialog.get());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String("; "))));
}

QTEST_MAIN(tst_DialogsFit)
#include "tst_dialogsfit.moc"
