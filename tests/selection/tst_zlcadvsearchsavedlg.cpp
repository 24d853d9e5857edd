// The save dialog for plain users and administrators, its refusals, and the
// date-parameter dialog's fields.
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "selection/zlcadvsearchparamsdlg.h"
#include "selection/zlcadvsearchsavedlg.h"
#include "selection/zlcsearchclock.h"

#include "selection/advsearchfixture.h"

using namespace AdvSearchFixture;

namespace {

// Searches the dialog's children at any depth by object name and type. The result is null when
// nothing matches, and the tests dereference it at once, so the names written here must stay in
// step with the dialogs' object names.
template <typename T> T *child(QWidget *pDialog, const char *pName)
{
    return pDialog->findChild<T *>(QLatin1String(pName));
}

// Clicks 8 pixels in from the left edge, on the indicator. The default click point is the widget's
// centre, which on a button stretched wider than its label can miss the area that reacts.
void clickRadio(QRadioButton *pButton)
{
    QTest::mouseClick(pButton, Qt::LeftButton, {}, QPoint(8, pButton->height() / 2));
}

} // namespace

// The slots share one open session, and the user name set on its ZlcGlobal carries over from slot
// to slot. That is why each test of the save dialog sets the name before it builds the dialog.
class tst_ZlcAdvSearchSaveDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void plainUserSavesForHimself();
    void administratorChoosesOwner();
    void refusals_data();
    void refusals();
    void savedByPlainUserThroughDialog();
    void dateFields_data();
    void dateFields();

private:
    Session m_session;
    QString m_sDatabase;
    // Taken from m_session once that is open, and not deleted here.
    ZlcGlobal *m_pGlobal = nullptr;
};

void tst_ZlcAdvSearchSaveDlg::initTestCase()
{
    TESTDB_REQUIRE();
    // A failure here makes Qt Test skip the test functions, so none of them runs with m_pGlobal
    // still null.
    QVERIFY(m_session.open());
    m_sDatabase = m_session.databaseName();
    m_pGlobal = m_session.global();
}

void tst_ZlcAdvSearchSaveDlg::plainUserSavesForHimself()
{
    m_pGlobal->setUserName(QStringLiteral("clerk"));
    ZlcAdvSearchSaveDlg dialog(nullptr);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Save search"));
    // Read straight after show(), while the height still includes the owner choice. The dialog
    // hides those widgets only once the event loop runs, which QTRY_VERIFY lets happen, and ends
    // up exactly 100 pixels lower.
    const int before = dialog.height();
    QTRY_VERIFY(!child<QRadioButton>(&dialog, "rbt_AllUsers")->isVisible());
    QVERIFY(!child<QRadioButton>(&dialog, "rbt_OneUser")->isVisible());
    QVERIFY(!child<QComboBox>(&dialog, "cmb_Users")->isVisible());
    QCOMPARE(dialog.height(), before - 100);
    QTest::keyClicks(child<QLineEdit>(&dialog, "lne_SearchName"), QStringLiteral(" mine "));
    QTest::mouseClick(child<QPushButton>(&dialog, "btn_Save"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The name comes back as typed, blanks included.
    QCOMPARE(dialog.searchName(), QStringLiteral(" mine "));
    QVERIFY(!dialog.forAllUsers());
    // With the owner choice hidden, the search belongs to the logged-in user.
    QCOMPARE(dialog.ownerUser(), QStringLiteral("clerk"));
}

void tst_ZlcAdvSearchSaveDlg::administratorChoosesOwner()
{
    m_pGlobal->setUserName(QStringLiteral("admin"));
    ZlcAdvSearchSaveDlg dialog(nullptr);
    dialog.show();
    auto *pUsers = child<QComboBox>(&dialog, "cmb_Users");
    // The list is filled after show(), so the count is polled. The five entries include a blank
    // one at index 0, which stands for no user chosen.
    QTRY_COMPARE(pUsers->count(), 5);
    QCOMPARE(pUsers->itemText(0), QString());
    QCOMPARE(pUsers->itemText(1), QStringLiteral("admin"));
    QVERIFY(!pUsers->isEnabled());
    QVERIFY(child<QRadioButton>(&dialog, "rbt_AllUsers")->isChecked());
    QVERIFY(dialog.forAllUsers());

    // Choosing one user enables the list and moves it from the blank entry to "admin"; another
    // name can then be picked.
    clickRadio(child<QRadioButton>(&dialog, "rbt_OneUser"));
    QVERIFY(pUsers->isEnabled());
    QCOMPARE(pUsers->currentText(), QStringLiteral("admin"));
    pUsers->setCurrentIndex(pUsers->findText(QStringLiteral("clerk")));
    QVERIFY(!dialog.forAllUsers());
    QCOMPARE(dialog.ownerUser(), QStringLiteral("clerk"));

    // Going back to all users disables the list and returns it to the blank entry, so "clerk" does
    // not stay selected.
    clickRadio(child<QRadioButton>(&dialog, "rbt_AllUsers"));
    QVERIFY(!pUsers->isEnabled());
    QCOMPARE(pUsers->currentText(), QString());
    QVERIFY(dialog.forAllUsers());
}

// An empty message marks a row whose save must go through; otherwise "focused" names the widget
// that gets the focus after the refusal.
void tst_ZlcAdvSearchSaveDlg::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("oneUser");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    QTest::newRow("empty name") << "" << false << "Please fill in a name for the search" << "lne_SearchName";
    // The name is filled in, so only the missing user can cause the refusal.
    QTest::newRow("empty user") << "x" << true << "Please select a user from the list" << "cmb_Users";
    // Three blanks count as a name: the dialog tests for emptiness without trimming.
    QTest::newRow("a name of blanks") << "   " << false << "" << "";
}

void tst_ZlcAdvSearchSaveDlg::refusals()
{
    QFETCH(QString, name);
    QFETCH(bool, oneUser);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    m_pGlobal->setUserName(QStringLiteral("admin"));
    ZlcAdvSearchSaveDlg dialog(nullptr);
    dialog.show();
    auto *pUsers = child<QComboBox>(&dialog, "cmb_Users");
    QTRY_COMPARE(pUsers->count(), 5);
    if (oneUser) {
        clickRadio(child<QRadioButton>(&dialog, "rbt_OneUser"));
        // Must follow the click, because choosing one user preselects "admin"; index 0 brings back
        // the blank entry.
        pUsers->setCurrentIndex(0);
    }
    child<QLineEdit>(&dialog, "lne_SearchName")->setText(name);
    ModalAnswerer ok;
    // Set up before the click: a modal message box runs its own event loop, so the click does not
    // return until the box is answered.
    ok.pressOnEveryBox(QMessageBox::Ok);
    QTest::mouseClick(child<QPushButton>(&dialog, "btn_Save"), Qt::LeftButton);
    if (message.isEmpty()) {
        QCOMPARE(ok.texts(), QStringList());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        return;
    }
    QCOMPARE(ok.texts(), QStringList{message});
    // A refusal leaves the dialog open with the focus on the field to be corrected.
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.focusWidget());
    QCOMPARE(dialog.focusWidget()->objectName(), focused);
}

void tst_ZlcAdvSearchSaveDlg::savedByPlainUserThroughDialog()
{
    // The query at the end has no WHERE clause, so it counts on no other search coming first in
    // Clients_Advs.
    QVERIFY(m_session.reset());
    m_pGlobal->setUserName(QStringLiteral("clerk"));
    ZlcAdvSearchDlg dialog(nullptr, 0, true);
    dialog.show();
    QTest::mouseClick(button(&dialog, "btn_AddCond"), Qt::LeftButton);
    ModalAnswerer driver;
    // Registered ahead of the click on btn_SaveAsNew, as it has to work the save dialog while that
    // click is still being handled. The short wait lets the dialog finish the layout changes it
    // makes after being shown.
    driver.then<ZlcAdvSearchSaveDlg>([](ZlcAdvSearchSaveDlg *pSave) {
        QTest::qWait(40);
        pSave->findChild<QLineEdit *>(QStringLiteral("lne_SearchName"))->setText(QStringLiteral("clerk's"));
        QTest::mouseClick(pSave->findChild<QPushButton *>(QStringLiteral("btn_Save")), Qt::LeftButton);
    }, ModalAnswerer::Match::AnyWindow);
    QTest::mouseClick(button(&dialog, "btn_SaveAsNew"), Qt::LeftButton);
    QVERIFY(driver.finished());
    // The apostrophe in the name checks quoting on the way to the database: name and owner must be
    // stored as "clerk's" and "clerk".
    QCOMPARE(TestDb::scalar(QStringLiteral("SELECT CONCAT(Name, '/', User) FROM Clients_Advs"), TestDb::sharedConnection())
                 .toString(),
             QStringLiteral("clerk's/clerk"));
}

void tst_ZlcAdvSearchSaveDlg::dateFields_data()
{
    QTest::addColumn<bool>("initialNeeded");
    QTest::addColumn<bool>("finalNeeded");
    QTest::newRow("both") << true << true;
    QTest::newRow("final only") << false << true;
    QTest::newRow("initial only") << true << false;
}

void tst_ZlcAdvSearchSaveDlg::dateFields()
{
    QFETCH(bool, initialNeeded);
    QFETCH(bool, finalNeeded);
    // Pins today before the dialog is built, since both fields start from that day.
    ZlcSearchClock::setTodayForTests(QDate(2025, 1, 2));
    ZlcAdvSearchParamsDlg dialog(nullptr, initialNeeded, finalNeeded);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Date parameters"));
    QVERIFY(dialog.width() >= 354 && dialog.height() >= 201);
    auto *pInit = child<QDateEdit>(&dialog, "dte_Init");
    auto *pFin = child<QDateEdit>(&dialog, "dte_Fin");
    QCOMPARE(pInit->isEnabled(), initialNeeded);
    QCOMPARE(pFin->isEnabled(), finalNeeded);
    for (QDateEdit *pField : {pInit, pFin}) {
        QCOMPARE(pField->date(), QDate(2025, 1, 2));
        // A field that is not needed still holds the pinned date but displays only blanks, hence
        // the trimmed().
        if (!pField->isEnabled())
            QCOMPARE(pField->text().trimmed(), QString());
        else
            QCOMPARE(pField->text(), QStringLiteral("2025-01-02"));
    }
    if (initialNeeded)
        pInit->setDate(QDate(2024, 12, 31));
    // A disabled field still returns its date: "final only" gives 2025-01-02 for both, while
    // "initial only" gives 2024-12-31 and 2025-01-02.
    QCOMPARE(dialog.initialDate(), initialNeeded ? QStringLiteral("2024-12-31") : QStringLiteral("2025-01-02"));
    QCOMPARE(dialog.finalDate(), QStringLiteral("2025-01-02"));
    QTest::mouseClick(child<QPushButton>(&dialog, "btn_OK"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    ZlcSearchClock::setTodayForTests(QDate());
}

QTEST_MAIN(tst_ZlcAdvSearchSaveDlg)
#include "tst_zlcadvsearchsavedlg.moc"
