// The devices dialog of one unit over the test database, offscreen: the
// audit choice, which rows are green, editing allowed or not, and the grid
// reset and defaults keeping the audit shown.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "core/zlcglobal.h"
#include "lots/zlcdevicesdlg.h"
#include "lots/zlcdevicesmodel.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxgridresetbtn.h"
#include "widgets/zlxqtitangridcfg.h"

#include "support/testdb.h"
#include "widgets/resetmenu.h"
#include "platform/zlcsettings.h"

namespace {


// Unit 301 has no 2nd audit. In unit 302: a drive whose Erased changed
// (1, 11), an unchanged CPU (2, 12), an optical drive only in the 2nd audit
// (13), a board without serial in both (3, 14), a display with two different
// twins (4, 15, 16) and a battery whose Info1 went from NULL to a value (5, 17).
bool fillDatabase(const QString &sName)
{
    // Refurbished tells the audits apart: 0 for the first, 1 for the second. IDs are given
    // explicitly so that the tests can name rows; drive 1 has Erased 1 and its twin 11 has Erased
    // 3, which makes the pair a change.
    return TestDb::rootExec(
        QStringLiteral(
            "INSERT INTO Units (UnitID, LotID, Audited) VALUES (301, 1, NOW()), (302, 1, NOW());"
            "INSERT INTO Units_Devices (ID, UnitID, Category, Didx, Manufacturer, Model, Serial, Size, Info1,"
            " Refurbished, Erased, Tested) VALUES"
            " (1, 302, 'STORAGE', 0, 'wd', 'm1', 's1', '1TB', '', 0, 1, 2),"
            " (2, 302, 'CPU', 0, 'intel', 'i5', '', '', '', 0, 0, 2),"
            " (3, 302, 'BOARD', 0, 'hp', 'b', NULL, '8GB', '', 0, 0, 2),"
            " (4, 302, 'LCD', 0, 'lg', 'p', 'l1', '14', '', 0, 0, 2),"
            " (5, 302, 'BATTERY', 0, 'hp', 'bt', 'b1', '', NULL, 0, 0, 2),"
            " (11, 302, 'STORAGE', 0, 'wd', 'm1', 's1', '1TB', '', 1, 3, 2),"
            " (12, 302, 'CPU', 0, 'intel', 'i5', '', '', '', 1, 0, 2),"
            " (13, 302, 'OPTICAL', 0, 'lg', 'dvd', 'o1', '', '', 1, 0, 2),"
            " (14, 302, 'BOARD', 0, 'hp', 'b', NULL, '8GB', '', 1, 0, 2),"
            " (15, 302, 'LCD', 0, 'lg', 'p', 'l1', '15', '', 1, 0, 2),"
            " (16, 302, 'LCD', 0, 'lg', 'p', 'l1', '16', '', 1, 0, 2),"
            " (17, 302, 'BATTERY', 0, 'hp', 'bt', 'b1', '', '90%', 1, 0, 2),"
            " (21, 301, 'STORAGE', 0, 'wd', 'm2', 's2', '500GB', '', 0, 3, 2),"
            " (22, 301, 'CPU', 0, 'amd', 'r5', '', '', '', 0, 0, 2);"),
        sName);
}

// One shown devices dialog with the helpers that read its grid. The dialog is owned here, while
// pView is a plain pointer into it and has to be fetched again when the grid is rebuilt.
struct Dialog {
    std::unique_ptr<ZlcDevicesDlg> pDialog;
    GridTableView *pView;

    // pView is initialised from pDialog, so pDialog must stay declared first: members are
    // initialised in order of declaration.
    Dialog(quint32 nUnit, bool bEditable)
        : pDialog(std::make_unique<ZlcDevicesDlg>(nullptr, nUnit, bEditable)), pView(pDialog->devicesTableView())
    {
        pDialog->show();
        if (!QTest::qWaitForWindowExposed(pDialog.get()))
            qWarning("the dialog was not exposed");
    }
    // Ids of the rows the grid shows now, which reveals the audit in view. They are sorted, so
    // comparisons do not depend on the grid's row order.
    QList<uint> ids() const
    {
        QList<uint> list;
        for (int row = 0; row < pView->rowCount(); ++row)
            list << pView->modelIndex(row, ZlcDevicesModel::ColId).data(Qt::EditRole).toUInt();
        std::sort(list.begin(), list.end());
        return list;
    }
    QList<uint> green() const
    {
        QList<uint> list;
        for (int row = 0; row < pView->rowCount(); ++row) {
            // A cell without a foreground colour gives a default QBrush, whose style is NoBrush.
            // Testing the style first keeps such rows out, and the exact colour keeps out rows
            // coloured for another reason.
            const QBrush brush =
                pView->modelIndex(row, ZlcDevicesModel::ColModel).data(Qt::ForegroundRole).value<QBrush>();
            if (brush.style() != Qt::NoBrush && brush.color() == QColor(76, 153, 0))
                list << pView->modelIndex(row, ZlcDevicesModel::ColId).data(Qt::EditRole).toUInt();
        }
        std::sort(list.begin(), list.end());
        return list;
    }
    // Finds the grid row that holds a device id, or -1 when it is not shown. Row numbers depend on
    // sorting, so look them up again after an edit.
    int rowOf(uint nId) const
    {
        for (int row = 0; row < pView->rowCount(); ++row)
            if (pView->modelIndex(row, ZlcDevicesModel::ColId).data(Qt::EditRole).toUInt() == nId)
                return row;
        return -1;
    }
    QRadioButton *radio(const char *pName) const { return pDialog->findChild<QRadioButton *>(QLatin1String(pName)); }
    void clickRadio(const char *pName) const
    {
        QRadioButton *pButton = radio(pName);
        // Clicks near the left edge, where the indicator is. A radio button reacts only over its
        // indicator and label, so a click in the middle of a wide button could miss.
        QTest::mouseClick(pButton, Qt::LeftButton, {}, QPoint(6, pButton->height() / 2));
    }
    // Looked up through pView on each call, so pView must point to the current view.
    ZlxGridResetBtn *resetButton() const { return pView->grid()->findChild<ZlxGridResetBtn *>(); }
};

} // namespace

class tst_ZlcDevicesDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void form();
    void singleAuditing();
    void withoutSecondAudit();
    void auditsAndChanges();
    void editing_data();
    void editing();
    void resetKeepsAudit();

private:
    // Lives from initTestCase() to cleanupTestCase() and is shared by the tests, so a setting
    // changed in one of them would carry over if init() did not set it again.
    std::unique_ptr<ZlcGlobal> m_pGlobal;
};

void tst_ZlcDevicesDlg::initTestCase()
{
    TESTDB_REQUIRE();
    Grid::initResources();
    const QString sName = TestDb::createDatabase();
    QVERIFY(!sName.isEmpty());
    QVERIFY(fillDatabase(sName));
    m_pGlobal = std::make_unique<ZlcGlobal>();
    QVERIFY(TestDb::open(TestDb::sharedConnection(), sName).isOpen());
}

// Runs before each test and each data row. It removes the saved grid layout and pin setting, which
// outlive a dialog, and turns double auditing back on after singleAuditing() has turned it off.
void tst_ZlcDevicesDlg::init()
{
    ZlxQtitanGridCfg::removeLayout(QStringLiteral("selunits_devices"));
    ZlcSettings::remove(QStringLiteral("selunits_devices_pin"));
    m_pGlobal->setDoubleAuditing(true);
}

void tst_ZlcDevicesDlg::cleanupTestCase()
{
    m_pGlobal.reset();
    TestDb::close(TestDb::sharedConnection());
}

void tst_ZlcDevicesDlg::form()
{
    Dialog dialog(302, false);
    QCOMPARE(dialog.pDialog->windowTitle(), QStringLiteral("Devices"));
    QCOMPARE(dialog.pDialog->findChild<QLabel *>(QStringLiteral("lbl_unit"))->text(),
             QStringLiteral("Devices for unit: 302"));
    QVERIFY(!(dialog.pDialog->windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.pView->column(ZlcDevicesModel::ColErased)->caption(), QStringLiteral("Secured"));
    // Hidden columns still have model data, which is why ids() can read ColId although the user
    // never sees it.
    for (int hidden : {ZlcDevicesModel::ColId, ZlcDevicesModel::ColRefMod, ZlcDevicesModel::ColRefOrigExists})
        QVERIFY(!dialog.pView->column(hidden)->isVisible());
    QTest::mouseClick(dialog.pDialog->findChild<QPushButton *>(QStringLiteral("btn_close")), Qt::LeftButton);
    // Closing with the button counts as accepting the dialog, not as rejecting it.
    QCOMPARE(dialog.pDialog->result(), int(QDialog::Accepted));
}

void tst_ZlcDevicesDlg::singleAuditing()
{
    // Has to come before the dialog is built, so that the dialog starts in single auditing.
    m_pGlobal->setDoubleAuditing(false);
    Dialog dialog(302, true);
    QVERIFY(dialog.pDialog->findChild<QFrame *>(QStringLiteral("frm_Rbtns"))->isHidden());
    // Without double auditing there is no choice of audit: the rows of both show together, and
    // none is green even though drives 1 and 11 differ.
    QCOMPARE(dialog.ids(), (QList<uint>{1, 2, 3, 4, 5, 11, 12, 13, 14, 15, 16, 17}));
    QCOMPARE(dialog.green(), QList<uint>());
}

void tst_ZlcDevicesDlg::withoutSecondAudit()
{
    // Unit 301 has rows with Refurbished 0 only. The audit buttons stay visible but disabled, and
    // no row is green, since having no second audit at all is not a change.
    Dialog dialog(301, true);
    QVERIFY(dialog.radio("rbt_1stAudit")->isVisible());
    QVERIFY(!dialog.radio("rbt_1stAudit")->isEnabled());
    QVERIFY(!dialog.radio("rbt_2ndAudit")->isEnabled());
    QCOMPARE(dialog.ids(), (QList<uint>{21, 22}));
    QCOMPARE(dialog.green(), QList<uint>());
}

void tst_ZlcDevicesDlg::auditsAndChanges()
{
    Dialog dialog(302, false);
    QVERIFY(dialog.radio("rbt_1stAudit")->isChecked());
    QVERIFY(dialog.radio("rbt_2ndAudit")->isEnabled());
    QCOMPARE(dialog.ids(), (QList<uint>{1, 2, 3, 4, 5}));
    // The changed drive and the battery whose Info1 got a value; the display
    // with two different twins and the board without serial are not marked.
    QCOMPARE(dialog.green(), (QList<uint>{1, 5}));

    dialog.clickRadio("rbt_2ndAudit");
    QCOMPARE(dialog.ids(), (QList<uint>{11, 12, 13, 14, 15, 16, 17}));
    // Drive 11 and battery 17 differ from their first-audit twins 1 and 5, and optical drive 13
    // has no twin. Displays 15 and 16 stay unmarked although their sizes differ from the 14 of
    // display 4, because two candidates leave no single twin to compare with.
    QCOMPARE(dialog.green(), (QList<uint>{11, 13, 17}));
    dialog.clickRadio("rbt_1stAudit");
    QCOMPARE(dialog.ids(), (QList<uint>{1, 2, 3, 4, 5}));
}

void tst_ZlcDevicesDlg::editing_data()
{
    // The name must match the variable in QFETCH of editing(), which looks the column up by it.
    QTest::addColumn<bool>("editable");
    QTest::newRow("editable") << true;
    QTest::newRow("not editable") << false;
}

void tst_ZlcDevicesDlg::editing()
{
    QFETCH(bool, editable);
    Dialog dialog(301, editable);
    const int row = dialog.rowOf(21);
    for (GridTableColumn *pColumn : dialog.pView->columns()) {
        const int column = pColumn->modelColumn();
        // Text columns are taken as the range from ColCategory to ColInfo3, so the check relies on
        // the order of the column constants. A column outside it must refuse editing even in an
        // editable dialog.
        const bool bText = column >= ZlcDevicesModel::ColCategory && column <= ZlcDevicesModel::ColInfo3;
        QCOMPARE(dialog.pView->isCellEditable(row, pColumn), editable && bText);
    }

    // The editor opens on the focused cell, so row and column are set before showEditor().
    dialog.pView->setFocusedRow(row);
    dialog.pView->setFocusedColumn(dialog.pView->column(ZlcDevicesModel::ColModel));
    dialog.pView->showEditor();
    // An opened editor takes the keyboard focus. In the read-only dialog the focus is not on a
    // line edit, so the cast gives null, as expected there.
    auto *pEdit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QCOMPARE(pEdit != nullptr, editable);
    if (!editable)
        return;
    // The quotes in the value check that it is stored as typed and does not break the SQL
    // statement.
    pEdit->setText(QStringLiteral("WD10EZEX 'x'"));
    dialog.pView->postEditor();
    QCOMPARE(TestDb::scalar(QStringLiteral("SELECT Model FROM Units_Devices WHERE ID = 21"), TestDb::sharedConnection())
                 .toString(),
             QStringLiteral("WD10EZEX 'x'"));
    // The row is looked up again because the new model text may have moved it in the grid.
    QCOMPARE(dialog.pView->modelIndex(dialog.rowOf(21), ZlcDevicesModel::ColModel).data().toString(),
             QStringLiteral("WD10EZEX 'x'"));
    // The database is filled once for all tests, so the original model is put back for those that
    // follow.
    QVERIFY(TestDb::exec(QStringLiteral("UPDATE Units_Devices SET Model = 'm2' WHERE ID = 21"),
                         TestDb::sharedConnection()));
}

void tst_ZlcDevicesDlg::resetKeepsAudit()
{
    Dialog dialog(302, true);
    dialog.clickRadio("rbt_2ndAudit");
    const QList<uint> second{11, 12, 13, 14, 15, 16, 17};
    QCOMPARE(dialog.ids(), second);

    QTest::mouseClick(dialog.resetButton(), Qt::LeftButton);
    // ids(), green() and the reset button lookup all go through pView, so it is fetched again
    // after the reset instead of keeping the pointer from before the click.
    dialog.pView = dialog.pDialog->devicesTableView();
    QCOMPARE(dialog.ids(), second);
    QCOMPARE(dialog.green(), (QList<uint>{11, 13, 17}));
    // The reset must keep the editing permission as well as the audit: the dialog was opened as
    // editable, and the model column has to stay so.
    QVERIFY(dialog.pView->isCellEditable(0, dialog.pView->column(ZlcDevicesModel::ColModel)));

    // 231 is unlike the default width of 100, so the check after Restore defaults proves that the
    // width was really put back.
    dialog.pView->column(ZlcDevicesModel::ColSize)->setWidth(231);
    QVERIFY(ResetMenu::choose(dialog.resetButton(), QStringLiteral("Save my settings")));
    QVERIFY(ZlxQtitanGridCfg::layoutExists(QStringLiteral("selunits_devices")));
    // Restoring must also delete the layout saved just before, or the old width would return the
    // next time the dialog opens.
    QVERIFY(ResetMenu::choose(dialog.resetButton(), QStringLiteral("Restore defaults")));
    QVERIFY(!ZlxQtitanGridCfg::layoutExists(QStringLiteral("selunits_devices")));
    QCOMPARE(ZlcSettings::value(QStringLiteral("selunits_devices_pin")).toBool(), false);
    // The audit is no part of the grid layout, so going back to the defaults must leave the second
    // audit's rows and its button selected.
    QCOMPARE(dialog.ids(), second);
    QCOMPARE(dialog.pView->column(ZlcDevicesModel::ColSize)->width(), 100);
    QVERIFY(dialog.radio("rbt_2ndAudit")->isChecked());
}

QTEST_MAIN(tst_ZlcDevicesDlg)
#include "tst_zlcdevicesdlg.moc"
