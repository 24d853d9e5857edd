// The lot dialog over the test database through its real widgets offscreen:
// the new LotID, the checks and questions of Save, the stored row and its
// parameters record against the golden files, reading older records, the
// remembered selections, and the way in and out through the lots pane.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

#include <memory>

#include "lots/lotparams.h"
#include "lots/zlcownersdlg.h"
#include "lots/zlcaddlotdlg.h"
#include "lots/zlcclientview.h"
#include "lots/zlclotsmodel.h"
#include "lots/zlclotsview.h"
#include "net/fieldcodec.h"
#include "support/testenv.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtableview.h"

#include "support/modalanswerer.h"
#include "lotsfixture.h"
#include "platform/zlcsettings.h"


namespace {


// Returns the raw bytes of a reference file under tests/lots/data, or an empty array when it can't
// be opened, so a missing file shows up as a failed comparison in the calling test.
QByteArray golden(const char *pName)
{
    QFile file(TestEnv::sourcePath(QStringLiteral("tests/lots/data/") + QLatin1String(pName)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs one statement on the shared connection and returns the first column of its first row. A
// failed statement and an empty result both give an invalid QVariant, which callers then see as 0
// or an empty string after toInt() or toString().
QVariant dbValue(const QString &sSql)
{
    QSqlQuery query(QSqlDatabase::database(TestDb::sharedConnection()));
    return query.exec(sSql) && query.next() ? query.value(0) : QVariant();
}

// Opens its own QSettings on each call, so it reads the store and not a copy kept by the dialog.
// The keys come back relative to the Lots group: "TCmos" here is "Lots/TCmos" for setting(). An
// empty list means that nothing has been remembered, which the refusal, error and cancel tests
// rely on.
QStringList lotsSettingKeys()
{
    QSettings settings(QStringLiteral("Kelvaro"), QStringLiteral("KelvaroZQM"));
    settings.beginGroup(QStringLiteral("Lots"));
    return settings.childKeys();
}

// Takes the full key with its group, for example "Lots/Remember". A key that isn't stored gives an
// invalid QVariant, which reads as false or an empty string.
QVariant setting(const char *pKey)
{
    QSettings settings(QStringLiteral("Kelvaro"), QStringLiteral("KelvaroZQM"));
    return settings.value(QLatin1String(pKey));
}

// The dialog driven directly: shown without exec(), so that the test
// works its widgets between the steps.
struct Dialog {
    // Owns the dialog, which therefore outlives its own closing: result(), lotId() and the widgets
    // can still be read after Save has hidden it.
    std::unique_ptr<ZlcAddLotDlg> p;

    // Lot 0 opens the dialog for a new lot, another number opens that lot for editing. The window
    // has to be exposed and active before the test sends keys and looks at the focus; a missed
    // exposure is only warned about, and the test goes on.
    explicit Dialog(quint32 nLotId) : p(new ZlcAddLotDlg(nullptr, nLotId))
    {
        p->show();
        if (!QTest::qWaitForWindowExposed(p.get()))
            qWarning("the lot dialog was not exposed");
        QApplication::setActiveWindow(p.get());
    }
    // Finds a child widget by its object name and type. It gives nullptr when either doesn't
    // match, and the callers below use the pointer unchecked, so a renamed widget has to be
    // renamed here as well.
    template <typename T> T *w(const char *pName) const { return p->findChild<T *>(QLatin1String(pName)); }
    QCheckBox *check(const char *pName) const { return w<QCheckBox>(pName); }
    QComboBox *combo(const char *pName) const { return w<QComboBox>(pName); }
    QLineEdit *number() const { return w<QLineEdit>("lne_Lotnum"); }
    QPlainTextEdit *description() const { return w<QPlainTextEdit>("edt_Desc"); }

    // Toggles the box with a real click. The point lies 8 pixels from the left edge, on the
    // indicator, because a check box can be wider than the part of it that reacts to the mouse,
    // and a click in the middle could miss.
    void tick(const char *pName) const
    {
        QCheckBox *pBox = check(pName);
        QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(8, pBox->height() / 2));
    }
    // Selects an entry by its exact, case-sensitive text. QVERIFY2 returns from this helper alone:
    // a missing entry marks the test as failed, but the calling test carries on with its next
    // step.
    void choose(const char *pCombo, const QString &sText) const
    {
        QComboBox *pBox = combo(pCombo);
        const int index = pBox->findText(sText);
        QVERIFY2(index >= 0, qPrintable(sText));
        pBox->setCurrentIndex(index);
    }
    // Replaces the text of a line edit or plain text edit by key events, so that length limits and
    // other input handling take part. A line feed is sent as the Return key: "a\nb" becomes a,
    // Return, b. An empty text still clears the widget, since split() then yields one empty line
    // and no keys are sent.
    static void type(QWidget *pWidget, const QString &sText)
    {
        if (auto *pLine = qobject_cast<QLineEdit *>(pWidget))
            pLine->clear();
        if (auto *pEdit = qobject_cast<QPlainTextEdit *>(pWidget))
            pEdit->clear();
        const QStringList lines = sText.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(pWidget, Qt::Key_Return);
            QTest::keyClicks(pWidget, lines.at(i));
        }
    }
    // Fills the four fields that Save insists on. The owner is picked from the list, while the
    // customer is typed into the line edit of its editable combo box.
    void fill(const QString &sNumber, const QString &sOwner, const QString &sCustomer, const QString &sDescription) const
    {
        type(number(), sNumber);
        choose("cmb_Lotowner", sOwner);
        type(combo("cmb_Custsup")->lineEdit(), sCustomer);
        type(description(), sDescription);
    }
    void save() const { QTest::mouseClick(w<QPushButton>("btn_Save"), Qt::LeftButton); }
    // Both halves matter: a refused Save leaves the dialog visible, and a cancelled one is hidden
    // with another result.
    bool accepted() const { return !p->isVisible() && p->result() == QDialog::Accepted; }

    // Names of the ticked boxes, sorted, so the result doesn't depend on the order of the child
    // widgets and expected lists must be written in sorted order. The remember box is left out
    // because it belongs to the user's settings and not to the lot.
    QStringList checked() const
    {
        QStringList names;
        const QList<QCheckBox *> boxes = p->findChildren<QCheckBox *>();
        for (QCheckBox *pBox : boxes)
            if (pBox->isChecked() && pBox->objectName() != QLatin1String("chk_Remeber"))
                names << pBox->objectName();
        names.sort();
        return names;
    }
    // The current texts of the five default combos in a fixed order: user, keyboard, system, wipe
    // method, imaging session. Expected lists go by position, so {"", "", "", "Clear", ""} means
    // that only cmb_DWipemtd is set.
    QStringList defaults() const
    {
        QStringList texts;
        for (const char *pName : {"cmb_DUser", "cmb_DKeyboard", "cmb_DOscoa", "cmb_DWipemtd", "cmb_DImgsession"})
            texts << combo(pName)->currentText();
        return texts;
    }
};

// What defaults() returns while none of the five combos has a choice.
const QStringList kNoDefaults{"", "", "", "", ""};

// The lots pane as the tab holds it.
struct Pane {
    // Parent of the tab, so the tab and the lots view inside it go away together with this member.
    QWidget window;
    ZlcClientView *pTab;
    ZlcLotsView *pLots;

    // Shows the tab in a window large enough for rows and buttons to be clicked, then lets the
    // event loop run for 300 ms before the test looks for rows.
    Pane()
    {
        window.resize(1200, 700);
        pTab = new ZlcClientView(&window, QStringLiteral("Open:1;Closed:1;Pending:1"));
        pTab->resize(1200, 700);
        pLots = pTab->lotsView();
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("the tab was not exposed");
        QTest::qWait(300);
    }
    GridTableView *view() const { return pLots->lotsTableView(); }
    // Finds the row whose first column holds the LotID as its edit value, or -1 when the lot isn't
    // listed. A row number may be outdated after a reload, so the tests look it up again instead
    // of keeping it.
    int rowOf(uint nLotId) const
    {
        for (int row = 0; row < view()->rowCount(); ++row)
            if (view()->modelIndex(row, 0).data(Qt::EditRole).toUInt() == nLotId)
                return row;
        return -1;
    }
    // Centre of the row's Number cell as a position for QTest mouse events. cellRect() is taken in
    // the coordinates of the grid widget, whereas the events go to the table's viewport, hence the
    // mapping from one to the other.
    QPoint cellPoint(int row) const
    {
        const QRect rect = view()->cellRect(row, view()->columnByName(QStringLiteral("Number")));
        return viewportWidget()->mapFrom(pLots->lotsGrid(), rect.center());
    }
    QWidget *viewportWidget() const { return pLots->lotsGrid()->findChild<QTableView *>()->viewport(); }
    void click(const char *pButton) const
    {
        QTest::mouseClick(pLots->findChild<QPushButton *>(QLatin1String(pButton)), Qt::LeftButton);
    }
};

} // namespace

// Qt Test calls init() before every test function and, for data-driven ones, before every row, so
// each row starts from the same tables, user and empty settings. The expected numbers depend on
// that starting state: six rows in Lots, and 2002 in the bin as the highest LotID, which makes
// 2003 the next one handed out.
class tst_ZlcAddLotDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void newLotId_data();
    void newLotId();
    void lotInsertedMeanwhile();
    void lotIdQueryFails();
    void validateLotNumber_data();
    void validateLotNumber();
    void numberLength();
    void refusals_data();
    void refusals();
    void duplicateNumber_data();
    void duplicateNumber();
    void goldenRecord();
    void readParams_data();
    void readParams();
    void storedValuesSavedBack();
    void storedRow_data();
    void storedRow();
    void descriptionLength();
    void editKeepsTimes();
    void databaseError_data();
    void databaseError();
    void rememberedSelections();
    void cancelWritesNothing();
    void addAndEditFromPane();
    void ownersButton_data();
    void ownersButton();
    void createdOwnerSelected();

private:
    // Runs one or more statements through TestDb::rootExec instead of the shared connection that
    // the dialog tests read from. Schema changes, triggers and the resetting of tables go this
    // way.
    bool sql(const QString &sSql) { return TestDb::rootExec(sSql, m_sDatabase); }
    // The Params column of a lot as stored text. It is empty for a lot that doesn't exist, as
    // dbValue() then has no row.
    QString params(uint nLotId) const
    {
        return dbValue(QStringLiteral("SELECT Params FROM Lots WHERE LotID = %1").arg(nLotId)).toString();
    }

    LotsFixture::Session m_session;
    // Borrowed from m_session and set once it is open; the owner tests use it to change the
    // current user.
    ZlcGlobal *m_pGlobal = nullptr;
    QString m_sDatabase;
};

// The database check comes first, so that the rest is reached with a test database at hand. The
// session has to be open before its database name and global object are taken, and sql() needs
// that name.
void tst_ZlcAddLotDlg::initTestCase()
{
    TESTDB_REQUIRE();
    Grid::initResources();
    qRegisterMetaType<kUsageType>();
    qRegisterMetaType<kExpFileType>();
    QVERIFY(m_session.open());
    m_sDatabase = m_session.databaseName();
    m_pGlobal = m_session.global();
    // Keeps copies of Lots and Zap_Lots from which init() restores the contents. CREATE TABLE ...
    // AS SELECT copies the rows but not the keys, which is why init() refills the real tables and
    // doesn't swap the copies in. The added country and system names are values that the legacy
    // record in readParams_data() refers to.
    QVERIFY(sql(QStringLiteral(
        "INSERT INTO Clients_Localizations (Name, Code) VALUES ('United States', 'US'), ('Germany', 'DE');"
        "INSERT INTO Clients_Os (Name) VALUES ('Windows 10 Pro'), ('Windows 11');"
        "CREATE TABLE Lots_Base AS SELECT * FROM Lots; CREATE TABLE Zap_Lots_Base AS SELECT * FROM Zap_Lots;")));
}

// Undoes what the previous test left behind: the user set by the owner tests, the remembered
// selections, the error triggers and changed rows.
void tst_ZlcAddLotDlg::init()
{
    m_session.login("all");
    ZlcSettings::remove(QStringLiteral("Lots"));
    // The triggers are dropped first, because refuse_insert would otherwise reject the INSERT that
    // restores Lots.
    QVERIFY(sql(QStringLiteral("DROP TRIGGER IF EXISTS refuse_insert; DROP TRIGGER IF EXISTS refuse_update;"
                               "DELETE FROM Lots; INSERT INTO Lots SELECT * FROM Lots_Base;"
                               "DELETE FROM Zap_Lots; INSERT INTO Zap_Lots SELECT * FROM Zap_Lots_Base;")));
}

void tst_ZlcAddLotDlg::cleanupTestCase()
{
    m_session.close();
}

// ---- the new LotID --------------------------------------------------------

void tst_ZlcAddLotDlg::newLotId_data()
{
    // The rows pin down the rule for a new LotID: one above the highest number in Lots and the bin
    // together, and 1000 when both are empty.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<uint>("lotId");
    QTest::newRow("empty tables") << "DELETE FROM Lots; DELETE FROM Zap_Lots;" << 1000u;
    // Lots ends at 1200 and the bin at 1500, so the result is 1501. A number taken from Lots alone
    // would be 1201 and could collide with the binned lot.
    QTest::newRow("bin higher") << "UPDATE Lots SET LotID = 1200 WHERE LotID = 1006; UPDATE Zap_Lots SET LotID = 1500 "
                                   "WHERE LotID = 2002; DELETE FROM Zap_Lots WHERE LotID = 2001;"
                                << 1501u;
    // The reverse case, where the bin is empty and the highest number, 1700, is in Lots.
    QTest::newRow("lots higher") << "UPDATE Lots SET LotID = 1700 WHERE LotID = 1006; DELETE FROM Zap_Lots;" << 1701u;
}

void tst_ZlcAddLotDlg::newLotId()
{
    QFETCH(QString, setup);
    QFETCH(uint, lotId);
    QVERIFY(sql(setup));
    Dialog dialog(0);
    QCOMPARE(dialog.p->windowTitle(), QStringLiteral("Add new lot"));
    dialog.fill("NEW-1", "ALPHA", "Customer", "First of its kind");
    dialog.save();
    QVERIFY(dialog.accepted());
    // lotId() was 0 at opening and reports the assigned number after Save; the row is then looked
    // up under that same number.
    QCOMPARE(dialog.p->lotId(), lotId);
    QCOMPARE(dbValue(QStringLiteral("SELECT Number FROM Lots WHERE LotID = %1").arg(lotId)).toString(),
             QStringLiteral("NEW-1"));
}

// Shows that the LotID is settled at Save and not at opening: 2003 is free when the dialog opens
// but taken by the time of saving, so the lot has to get 2004, and without a message to the user.
void tst_ZlcAddLotDlg::lotInsertedMeanwhile()
{
    Dialog dialog(0);
    dialog.fill("NEW-2", "GAMMA", "Customer", "Raced");
    {
        // Another workstation takes the LotID this dialog would have had at opening.
        QSqlDatabase other = TestDb::open(QStringLiteral("other"), m_sDatabase);
        // The query and the connection handle live in this block so that both are gone before the
        // named connection is closed; Qt connections must not be removed while something still
        // uses them.
        QSqlQuery query(other);
        QVERIFY(query.exec(QStringLiteral("INSERT INTO Lots (LotID, Number) VALUES (2003, 'ELSEWHERE')")));
    }
    TestDb::close(QStringLiteral("other"));
    ModalAnswerer ok;
    ok.pressOnEveryBox(QMessageBox::Ok);
    dialog.save();
    QCOMPARE(ok.texts(), QStringList());
    QVERIFY(dialog.accepted());
    QCOMPARE(dialog.p->lotId(), 2004u);
    // Two rows: ELSEWHERE as 2003 and the dialog's lot as 2004. Neither has replaced the other.
    QCOMPARE(dbValue(QStringLiteral("SELECT COUNT(*) FROM Lots WHERE LotID >= 2003")).toInt(), 2);
}

// With the bin table out of reach no LotID can be worked out. Save then has to report the database
// error, stay open and write neither a row nor a setting.
void tst_ZlcAddLotDlg::lotIdQueryFails()
{
    Dialog dialog(0);
    dialog.fill("NEW-3", "GAMMA", "Customer", "No LotID");
    // Renamed after the dialog has opened, so it is Save that runs into the missing table.
    QVERIFY(sql(QStringLiteral("RENAME TABLE Zap_Lots TO Zap_Lots_Away")));
    ModalAnswerer ok;
    ok.pressOnEveryBox(QMessageBox::Ok);
    dialog.save();
    // Put back before the first comparison: a failing QCOMPARE leaves the function at once, and
    // init() needs Zap_Lots for the tests that follow.
    QVERIFY(sql(QStringLiteral("RENAME TABLE Zap_Lots_Away TO Zap_Lots")));
    QCOMPARE(ok.texts().size(), 1);
    QVERIFY2(ok.texts().at(0).contains(QLatin1String("Zap_Lots")), qPrintable(ok.texts().at(0)));
    QVERIFY(dialog.p->isVisible());
    QCOMPARE(dbValue(QStringLiteral("SELECT COUNT(*) FROM Lots WHERE Number = 'NEW-3'")).toInt(), 0);
    QVERIFY(lotsSettingKeys().isEmpty());
}

// ---- the lot number -------------------------------------------------------

void tst_ZlcAddLotDlg::validateLotNumber_data()
{
    // The trailing space is part of the message, here and in the other texts below, since the
    // comparison is exact.
    const QString devices = QStringLiteral("Lot Number matches MS Windows device. (CON,AUX,PRN,COM1,COM2,LPT1,LPT2,NUL) ");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("message");
    QTest::newRow("dots") << "A1..2" << "Lot Number contains invalid characters '..' ";
    QTest::newRow("number sign") << "A#1" << "Lot Number contains invalid character '#' ";
    // The colon comes first in the text, yet the message names the question mark: the characters
    // are tried in the order of the validator's list, and the first hit there is reported.
    QTest::newRow("list order, not position") << "a:b?" << "Lot Number contains invalid character '?' ";
    QTest::newRow("backslash") << "a\\b" << "Lot Number contains invalid character '\\' ";
    QTest::newRow("line feed") << "a\nb" << "Lot Number contains invalid character '\n' ";
    // Device names match regardless of case and as whole names. So "nul" and "Com1" are refused,
    // while "CONX" passes, as does "COM3", which isn't in the list.
    QTest::newRow("nul") << "nul" << devices;
    QTest::newRow("Com1") << "Com1" << devices;
    QTest::newRow("COM3") << "COM3" << "";
    QTest::newRow("CONX") << "CONX" << "";
    QTest::newRow("single dot") << "A.1" << "";
    QTest::newRow("30 characters") << QString(30, QLatin1Char('7')) << "";
}

void tst_ZlcAddLotDlg::validateLotNumber()
{
    QFETCH(QString, number);
    QFETCH(QString, message);
    // Prefilled so that a valid number is seen to clear the message; if the validator left its
    // argument alone, "untouched" would fail the comparison.
    QString result = QStringLiteral("untouched");
    QCOMPARE(ZlcAddLotDlg::validateLotNumber(number, result), message.isEmpty());
    QCOMPARE(result, message);
}

// The field takes 30 characters: the 31st, X, is dropped while typing, and the remaining 30 reach
// the database uncut.
void tst_ZlcAddLotDlg::numberLength()
{
    Dialog dialog(0);
    const QString thirty = QStringLiteral("ABCDEFGHIJ1234567890abcdefghij");
    QTest::keyClicks(dialog.number(), thirty + QStringLiteral("X"));
    QCOMPARE(dialog.number()->text(), thirty);
    dialog.choose("cmb_Lotowner", "ALPHA");
    Dialog::type(dialog.combo("cmb_Custsup")->lineEdit(), "Customer");
    Dialog::type(dialog.description(), "Long number");
    dialog.save();
    QVERIFY(dialog.accepted());
    QCOMPARE(dbValue(QStringLiteral("SELECT Number FROM Lots WHERE LotID = 2003")).toString(), thirty);
}

// ---- refusals -------------------------------------------------------------

void tst_ZlcAddLotDlg::refusals_data()
{
    // The rows also fix the order of the checks. In the first row all four fields are empty and
    // only the number is complained about; each later row fills in one more field and gets the
    // next message, up to the description.
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("number") << "" << "" << "" << "" << "Lot number is empty\nPlease type in a value" << "lne_Lotnum";
    QTest::newRow("invalid number") << "A/B" << "" << "" << ""
                                    << "Lot Number contains invalid character '/' " << "lne_Lotnum";
    QTest::newRow("owner") << "R1" << "" << "" << "" << "Owner is empty\nPlease select a value" << "cmb_Lotowner";
    QTest::newRow("customer") << "R1" << "ALPHA" << "" << "" << "Customer is empty\nPlease type in a value"
                              << "cmb_Custsup";
    QTest::newRow("description") << "R1" << "ALPHA" << "C" << "" << "Description is empty\nPlease type in a value"
                                 << "edt_Desc";
    // Blanks and line breaks don't count as a description, so this text is refused just like an
    // empty one.
    QTest::newRow("blanks only") << "R1" << "ALPHA" << "C" << "   \n  " << "Description is empty\nPlease type in a value"
                                 << "edt_Desc";
}

void tst_ZlcAddLotDlg::refusals()
{
    QFETCH(QString, number);
    QFETCH(QString, owner);
    QFETCH(QString, customer);
    QFETCH(QString, description);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Dialog dialog(0);
    Dialog::type(dialog.number(), number);
    // A new dialog starts without an owner, so an empty value in the row means leaving the combo
    // box as it is.
    if (!owner.isEmpty())
        dialog.choose("cmb_Lotowner", owner);
    Dialog::type(dialog.combo("cmb_Custsup")->lineEdit(), customer);
    Dialog::type(dialog.description(), description);
    dialog.w<QLineEdit>("lne_Lotnum")->setFocus();
    // Ticked so that the settings check at the end has something to catch: a refused Save must not
    // store the remembered selections either.
    dialog.tick("chk_Remeber");
    {
        ModalAnswerer ok;
        ok.pressOnEveryBox(QMessageBox::Ok);
        dialog.save();
        QCOMPARE(ok.texts(), QStringList{message});
    }
    QVERIFY(dialog.p->isVisible());
    // The focus widget of the dialog itself, which is known even if another window happens to be
    // the active one.
    QWidget *pFocus = dialog.p->focusWidget();
    QVERIFY(pFocus);
    QCOMPARE(pFocus->objectName(), focus);
    // The six rows that init() restored, so nothing was added.
    QCOMPARE(dbValue(QStringLiteral("SELECT COUNT(*) FROM Lots")).toInt(), 6);
    QVERIFY(lotsSettingKeys().isEmpty());
}

void tst_ZlcAddLotDlg::duplicateNumber_data()
{
    QTest::addColumn<uint>("lotId");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("saved");
    const QString create = QStringLiteral("A lot with Lot Number N2 already exists. Do you want to create it anyway?");
    const QString save = QStringLiteral("A lot with Lot Number N2 already exists. Do you want to save anyway?");
    // A question is asked when the number is already taken by another lot. Its wording ends in
    // "create it anyway" for a new lot and "save anyway" for an edited one, and No stops the
    // saving in both cases.
    QTest::newRow("new, yes") << 0u << "N2" << int(QMessageBox::Yes) << create << true;
    QTest::newRow("new, no") << 0u << "N2" << int(QMessageBox::No) << create << false;
    QTest::newRow("edit to another's number, yes") << 1001u << "N2" << int(QMessageBox::Yes) << save << true;
    QTest::newRow("edit to another's number, no") << 1001u << "N2" << int(QMessageBox::No) << save << false;
    // Lot 1007 below shares 1002's number.
    QTest::newRow("edit, number unchanged") << 1002u << "N2" << int(QMessageBox::No) << "" << true;
}

void tst_ZlcAddLotDlg::duplicateNumber()
{
    QFETCH(uint, lotId);
    QFETCH(QString, number);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(bool, saved);
    QVERIFY(sql(QStringLiteral("INSERT INTO Lots (LotID, Number, Owner, Customer, Description, Status) "
                               "VALUES (1007, 'N2', 'GAMMA', 'C7', 'twin', 0)")));
    Dialog dialog(lotId);
    if (lotId == 0)
        dialog.fill(number, "ALPHA", "Customer", "Duplicate");
    else
        Dialog::type(dialog.number(), number);
    // Starts with the focus elsewhere, so the last check sees that answering No brings it back to
    // the number.
    dialog.combo("cmb_Custsup")->setFocus();
    {
        ModalAnswerer box;
        box.pressOnEveryBox(QMessageBox::StandardButton(answer));
        dialog.save();
        QCOMPARE(box.texts(), question.isEmpty() ? QStringList() : QStringList{question});
    }
    QCOMPARE(dialog.accepted(), saved);
    const int twins = dbValue(QStringLiteral("SELECT COUNT(*) FROM Lots WHERE Number = 'N2'")).toInt();
    // Lots 1002 and 1007 carry N2 from the start. A confirmed save adds a third, either the new
    // lot or the renumbered 1001; a refused save and the unchanged 1002 leave two.
    QCOMPARE(twins, saved && !question.isEmpty() ? 3 : 2);
    if (!saved)
        QCOMPARE(dialog.p->focusWidget(), static_cast<QWidget *>(dialog.number()));
}

// ---- the parameters record ------------------------------------------------

void tst_ZlcAddLotDlg::goldenRecord()
{
    {
        Dialog dialog(0);
        dialog.fill("REF-1", "ALPHA", "Reference customer", "Reference lot");
        dialog.tick("chk_TCmos");
        dialog.tick("chk_TBattery");
        dialog.tick("chk_EAssettag");
        dialog.choose("cmb_DWipemtd", "Clear");
        dialog.save();
        QVERIFY(dialog.accepted());
    }
    const QString column = params(2003);
    // The column begins with the format number as eight hex digits; takeFormat() below returns it
    // as 3 and hands over what follows, from which takeDocument() gets the JSON.
    QVERIFY(column.startsWith(QLatin1String("00000003")));
    QCOMPARE(column.toLatin1(), golden("lotparams_reference.hex"));
    QByteArray rest;
    QCOMPARE(LotParams::takeFormat(column, rest), 3u);
    QCOMPARE(LotParams::takeDocument(rest), golden("lotparams_reference.json"));

    Dialog reopened(2003);
    QCOMPARE(reopened.p->windowTitle(), QStringLiteral("Edit lot"));
    QCOMPARE(reopened.checked(), QStringList({"chk_EAssettag", "chk_TBattery", "chk_TCmos"}));
    QCOMPARE(reopened.defaults(), QStringList({"", "", "", "Clear", ""}));
    QCOMPARE(reopened.number()->text(), QStringLiteral("REF-1"));
    QCOMPARE(reopened.combo("cmb_Lotowner")->currentText(), QStringLiteral("ALPHA"));
    QCOMPARE(reopened.combo("cmb_Custsup")->currentText(), QStringLiteral("Reference customer"));
    QCOMPARE(reopened.description()->toPlainText(), QStringLiteral("Reference lot"));
    // The remember box is offered for new lots; in an edited one it is hidden.
    QVERIFY(!reopened.check("chk_Remeber")->isVisible());
}

void tst_ZlcAddLotDlg::readParams_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QStringList>("defaults");
    QTest::addColumn<QString>("owner");
    QByteArray autoRecord;
    // A legacy record built by hand: 41 numbers used as flags, followed by six strings, stored as
    // hex text. The flag at index 5 is the one that ticks chk_TCmos.
    for (int i = 0; i < 41; ++i)
        autoRecord += packUInt32(i == 5 ? 1 : 0);
    for (const char *pText : {"", "", "", "Auto", "", ""})
        autoRecord += packString16(QLatin1String(pText));
    // Wraps a JSON text into the form of the Params column, so the rows below differ in their
    // document alone.
    const auto document = [](const QByteArray &baJson) { return LotParams::toColumn(baJson); };

    QTest::newRow("legacy golden")
        << QString::fromLatin1(golden("lotparams_legacy.hex"))
        << QStringList{"chk_EAssettag", "chk_EErase", "chk_MTBluetooth", "chk_MTWifi", "chk_TCmos"}
        << QStringList{"manager", "US", "Windows 10 Pro", "Clear", "C"} << "EPSILON";
    // The string "Auto" in a legacy record stands for no choice, so the five combos stay empty.
    QTest::newRow("legacy Auto") << QString::fromLatin1(autoRecord.toHex()) << QStringList{"chk_TCmos"} << kNoDefaults << "EPSILON";
    // A document with version 2 is passed over as a whole: its valid chk_TCmos entry is not
    // applied, and the owner remains that of the row.
    QTest::newRow("version 2") << document(R"({"lotprms":[{"data":true,"name":"chk_TCmos"}],"version":2})")
                               << QStringList() << kNoDefaults << "EPSILON";
    // The same entry with the end of the document cut off. Unreadable JSON is handled like an
    // unsupported version and nothing from it is applied.
    QTest::newRow("invalid JSON") << document(R"({"lotprms":[{"data":true,"name":"chk_TCmos"}],)") << QStringList()
                                  << kNoDefaults << "EPSILON";
    QTest::newRow("empty column") << QString() << QStringList() << kNoDefaults << "EPSILON";
    // Version 1 is applied entry by entry. The string "true" doesn't tick chk_TOptical and a bool
    // doesn't fill cmb_DOscoa, because the type has to fit the widget. The user "ghost" is shown
    // although no such user is listed. The document has no owner entry, and being applied it
    // leaves the owner empty instead of EPSILON.
    QTest::newRow("no chk_TLcd, not a bool")
        << document(R"({"lotprms":[{"data":true,"name":"chk_TCmos"},{"data":"true","name":"chk_TOptical"},)"
                    R"({"data":"ghost","name":"cmb_DUser"},{"data":true,"name":"cmb_DOscoa"}],"version":1})")
        << QStringList{"chk_TCmos"} << QStringList{"ghost", "", "", "", ""} << "";
}

void tst_ZlcAddLotDlg::readParams()
{
    QFETCH(QString, column);
    QFETCH(QStringList, checked);
    QFETCH(QStringList, defaults);
    QFETCH(QString, owner);
    QSqlQuery query(QSqlDatabase::database(TestDb::sharedConnection()));
    // Written through a bound parameter, so the quotes in a column text need no escaping.
    query.prepare(QStringLiteral("UPDATE Lots SET Params = :params WHERE LotID = 1003"));
    query.bindValue(QStringLiteral(":params"), column);
    QVERIFY(query.exec());
    Dialog dialog(1003);
    QCOMPARE(dialog.checked(), checked);
    QCOMPARE(dialog.defaults(), defaults);
    // A document that is applied sets the owner too; one that is not, or a
    // legacy record, leaves the row's.
    QCOMPARE(dialog.combo("cmb_Lotowner")->currentText(), owner);
    // The status is that of the row in every case, also where a document without a status entry
    // was applied and emptied the owner.
    QCOMPARE(dialog.combo("cmb_Status")->currentText(), QStringLiteral("Pending"));
}

// A stored owner and default user that are gone from their tables come back unchanged.
void tst_ZlcAddLotDlg::storedValuesSavedBack()
{
    QJsonArray entries;
    // Four entries only, among them values without a matching list entry and a ticked remember
    // box, which must not carry over into the dialog.
    appendLotParam(entries, QStringLiteral("cmb_Lotowner"), QStringLiteral("GONE"));
    appendLotParam(entries, QStringLiteral("cmb_Custsup"), QStringLiteral("C1"));
    appendLotParam(entries, QStringLiteral("cmb_DUser"), QStringLiteral("ghost"));
    appendLotParam(entries, QStringLiteral("chk_Remeber"), true);
    QSqlQuery query(QSqlDatabase::database(TestDb::sharedConnection()));
    query.prepare(QStringLiteral("UPDATE Lots SET Owner = 'GONE', Params = :params WHERE LotID = 1001"));
    query.bindValue(QStringLiteral(":params"), LotParams::toColumn(lotParamsToJson(entries)));
    QVERIFY(query.exec());

    Dialog dialog(1001);
    QCOMPARE(dialog.combo("cmb_Lotowner")->currentText(), QStringLiteral("GONE"));
    // GONE is shown as the current text without being an entry of the list, so it can be kept but
    // not chosen again from the list.
    QCOMPARE(dialog.combo("cmb_Lotowner")->findText(QStringLiteral("GONE")), -1);
    QCOMPARE(dialog.combo("cmb_DUser")->currentText(), QStringLiteral("ghost"));
    // The lot's record does not decide the user's remember setting.
    QVERIFY(!dialog.check("chk_Remeber")->isChecked());
    {
        ModalAnswerer ok;
        ok.pressOnEveryBox(QMessageBox::Ok);
        dialog.save();
        QCOMPARE(ok.texts(), QStringList());
    }
    QVERIFY(dialog.accepted());
    QCOMPARE(dbValue(QStringLiteral("SELECT Owner FROM Lots WHERE LotID = 1001")).toString(), QStringLiteral("GONE"));
    QByteArray rest;
    LotParams::takeFormat(params(1001), rest);
    QJsonArray stored;
    QVERIFY(lotParamsFromJson(LotParams::takeDocument(rest), stored));
    // Saving writes the complete set of 45 entries, whatever number the record held before; here
    // it had four.
    QCOMPARE(stored.size(), 45);
    QCOMPARE(lotParamValue(stored, QStringLiteral("cmb_DUser")).toString(), QStringLiteral("ghost"));
    QCOMPARE(lotParamValue(stored, QStringLiteral("cmb_Lotowner")).toString(), QStringLiteral("GONE"));
    QCOMPARE(setting("Lots/Remember").toBool(), false);
}

// ---- the stored row -------------------------------------------------------

void tst_ZlcAddLotDlg::storedRow_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("stored");
    // The row stores the status as a number, Open as 0 and Pending as 2, while the parameters
    // record keeps the text, which the end of storedRow() checks.
    QTest::newRow("Open") << "Open" << 0;
    QTest::newRow("Pending") << "Pending" << 2;
}

void tst_ZlcAddLotDlg::storedRow()
{
    QFETCH(QString, status);
    QFETCH(int, stored);
    Dialog dialog(0);
    dialog.fill("ROW-1", "EPSILON", "Someone", "");
    // Typed with leading and trailing blanks, a line break and a run of three spaces. In the
    // database each run of white space has become one space and the ends are trimmed: "first line
    // second line".
    QTest::keyClicks(dialog.description(), QStringLiteral("  first line"));
    QTest::keyClick(dialog.description(), Qt::Key_Return);
    QTest::keyClicks(dialog.description(), QStringLiteral("second   line "));
    dialog.choose("cmb_Status", status);
    dialog.save();
    QVERIFY(dialog.accepted());
    QSqlQuery query(QSqlDatabase::database(TestDb::sharedConnection()));
    // The age of the lot is worked out by the server from its own clock, so a difference in time
    // or time zone between the two machines doesn't matter.
    QVERIFY(query.exec(QStringLiteral("SELECT Number, Owner, Customer, Description, Status, Created, Uploaded, "
                                      "TIMESTAMPDIFF(SECOND, Created, NOW()) FROM Lots WHERE LotID = 2003")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("ROW-1"));
    QCOMPARE(query.value(1).toString(), QStringLiteral("EPSILON"));
    QCOMPARE(query.value(2).toString(), QStringLiteral("Someone"));
    QCOMPARE(query.value(3).toString(), QStringLiteral("first line second line"));
    QCOMPARE(query.value(4).toInt(), stored);
    // Leaves five seconds in either direction for the time between saving and querying.
    QVERIFY(qAbs(query.value(7).toInt()) <= 5);
    // A new lot has not been uploaded yet and gets 1 January 2001 in place of an upload time.
    QCOMPARE(query.value(6).toDateTime(), QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
    QByteArray rest;
    LotParams::takeFormat(params(2003), rest);
    QJsonArray entries;
    QVERIFY(lotParamsFromJson(LotParams::takeDocument(rest), entries));
    QCOMPARE(lotParamValue(entries, QStringLiteral("cmb_Status")).toString(), status);
}

// The description holds 255 characters. The test covers a paste into the middle of a text, typing
// into a full field, and a paste into an empty one that is then saved.
void tst_ZlcAddLotDlg::descriptionLength()
{
    Dialog dialog(0);
    QTest::keyClicks(dialog.description(), QStringLiteral("head tail"));
    QTextCursor cursor = dialog.description()->textCursor();
    // Position 5 lies between "head " and "tail", so there is text on both sides of the paste.
    cursor.setPosition(5);
    dialog.description()->setTextCursor(cursor);
    QString pasted;
    // Thirty pieces of ten characters, each ending in its own number, such as "---------0" and
    // "--------11". Because the pieces differ, a cut at the wrong end or place shows in the
    // comparison.
    for (int i = 0; i < 30; ++i)
        pasted += QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('-'));
    QCOMPARE(pasted.size(), 300);
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(dialog.description(), Qt::Key_V, Qt::ControlModifier);
    // What does not fit goes from just before the cursor, where the paste ended.
    const QString expected = QStringLiteral("head ") + pasted.left(255 - 9) + QStringLiteral("tail");
    QCOMPARE(dialog.description()->toPlainText(), expected);
    // The field is full, so typed characters are dropped one after the other and the text stays
    // the same.
    QTest::keyClicks(dialog.description(), QStringLiteral("xyz"));
    QCOMPARE(dialog.description()->toPlainText(), expected);

    dialog.fill("LEN-1", "ALPHA", "C", "");
    dialog.description()->setFocus();
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(dialog.description(), Qt::Key_V, Qt::ControlModifier);
    dialog.save();
    QVERIFY(dialog.accepted());
    // With nothing else in the field the first 255 of the 300 characters are kept and stored.
    QCOMPARE(dbValue(QStringLiteral("SELECT Description FROM Lots WHERE LotID = 2003")).toString(), pasted.left(255));
}

// Editing updates the description and status but must leave Created and Uploaded as they were. It
// also doesn't emit OnNotifyAddLot, which is meant for added lots.
void tst_ZlcAddLotDlg::editKeepsTimes()
{
    Dialog dialog(1002);
    QCOMPARE(dialog.number()->text(), QStringLiteral("N2"));
    Dialog::type(dialog.description(), "changed");
    dialog.choose("cmb_Status", "Pending");
    QSignalSpy notices(dialog.p.get(), &ZlcAddLotDlg::OnNotifyAddLot);
    dialog.save();
    QVERIFY(dialog.accepted());
    QCOMPARE(notices.count(), 0);
    QSqlQuery query(QSqlDatabase::database(TestDb::sharedConnection()));
    QVERIFY(query.exec(QStringLiteral("SELECT Description, Status, Created, Uploaded FROM Lots WHERE LotID = 1002")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("changed"));
    QCOMPARE(query.value(1).toInt(), 2);
    QCOMPARE(query.value(2).toDateTime(), QDateTime(QDate(2024, 1, 2), QTime(10, 0)));
    QCOMPARE(query.value(3).toDateTime(), QDateTime(QDate(2023, 5, 6), QTime(7, 8, 9)));
}

void tst_ZlcAddLotDlg::databaseError_data()
{
    QTest::addColumn<uint>("lotId");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("message");
    // The triggers make the server refuse the write with a known text. The message box shows a
    // heading that depends on the mode, and the server's text on a line of its own. init() drops
    // both triggers before the next row.
    QTest::newRow("new") << 0u << "CREATE TRIGGER refuse_insert BEFORE INSERT ON Lots FOR EACH ROW "
                                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the test'"
                         << "Add new lot error\nrefused by the test";
    QTest::newRow("edit") << 1001u << "CREATE TRIGGER refuse_update BEFORE UPDATE ON Lots FOR EACH ROW "
                                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the test'"
                          << "Edit lot error\nrefused by the test";
}

void tst_ZlcAddLotDlg::databaseError()
{
    QFETCH(uint, lotId);
    QFETCH(QString, trigger);
    QFETCH(QString, message);
    QVERIFY(sql(trigger));
    Dialog dialog(lotId);
    // The remember box is ticked for the new lot alone, since it is hidden when editing.
    if (lotId == 0) {
        dialog.fill("ERR-1", "ALPHA", "C", "Refused");
        dialog.tick("chk_Remeber");
    }
    dialog.tick("chk_TCmos");
    QSignalSpy notices(dialog.p.get(), &ZlcAddLotDlg::OnNotifyAddLot);
    {
        ModalAnswerer ok;
        ok.pressOnEveryBox(QMessageBox::Ok);
        dialog.save();
        QCOMPARE(ok.texts(), QStringList{message});
    }
    // After a refused write the dialog stays open with its input, no lot is announced and no
    // selection is remembered; those steps belong to a successful save.
    QVERIFY(dialog.p->isVisible());
    QCOMPARE(notices.count(), 0);
    QVERIFY(lotsSettingKeys().isEmpty());
}

// ---- remembered selections ------------------------------------------------

void tst_ZlcAddLotDlg::rememberedSelections()
{
    {
        Dialog first(0);
        QCOMPARE(first.checked(), QStringList());
        QCOMPARE(first.defaults(), kNoDefaults);
        QVERIFY(!first.check("chk_Remeber")->isChecked());
        first.fill("REM-1", "ALPHA", "C", "Remembered");
        first.tick("chk_Remeber");
        first.tick("chk_TCmos");
        first.tick("chk_MTBluetooth");
        first.choose("cmb_DUser", "manager");
        first.save();
        QVERIFY(first.accepted());
    }
    QCOMPARE(setting("Lots/Remember").toBool(), true);
    QCOMPARE(setting("Lots/TCmos").toBool(), true);
    // Boxes left unticked are stored as false and empty combos as empty texts, so the group has
    // its full 41 keys after one save, however few selections were made.
    QCOMPARE(setting("Lots/TKeyb").toBool(), false);
    QCOMPARE(setting("Lots/DefUser").toString(), QStringLiteral("manager"));
    QCOMPARE(setting("Lots/DefSwipeHDDs").toString(), QString());
    QStringList keys = lotsSettingKeys();
    QCOMPARE(keys.size(), 41);
    // chk_MTBluetooth was ticked in the first dialog but isn't among the remembered selections, so
    // the next new lot starts with it unticked.
    QVERIFY(!keys.contains(QStringLiteral("MTBluetooth")));

    {
        Dialog next(0);
        QVERIFY(next.check("chk_Remeber")->isChecked());
        QCOMPARE(next.checked(), QStringList{"chk_TCmos"});
        QCOMPARE(next.defaults(), QStringList({"manager", "", "", "", ""}));
    }

    // Editing shows the lot's own parameters and leaves the remembered ones be.
    Dialog edit(1001);
    QCOMPARE(edit.checked(), QStringList());
    QCOMPARE(edit.defaults(), kNoDefaults);
    // Ticked in an edited lot, so it goes into that lot's record, while Lots/TLcd has to stay
    // false below.
    edit.tick("chk_TLcd");
    edit.save();
    QVERIFY(edit.accepted());
    QCOMPARE(setting("Lots/Remember").toBool(), true);
    QCOMPARE(setting("Lots/TLcd").toBool(), false);
    QCOMPARE(setting("Lots/TCmos").toBool(), true);
    QCOMPARE(lotsSettingKeys().size(), 41);
}

void tst_ZlcAddLotDlg::cancelWritesNothing()
{
    Dialog dialog(0);
    dialog.fill("CAN-1", "ALPHA", "C", "Cancelled");
    dialog.tick("chk_Remeber");
    dialog.tick("chk_TCmos");
    QSignalSpy notices(dialog.p.get(), &ZlcAddLotDlg::OnNotifyAddLot);
    QTest::mouseClick(dialog.w<QPushButton>("btn_Cancel"), Qt::LeftButton);
    QVERIFY(!dialog.p->isVisible());
    // Rejected is 0, which is also the result of a dialog that hasn't been closed, so the
    // visibility check before it is needed to show that Cancel took effect.
    QCOMPARE(dialog.p->result(), int(QDialog::Rejected));
    QCOMPARE(notices.count(), 0);
    QVERIFY(lotsSettingKeys().isEmpty());
    QCOMPARE(dbValue(QStringLiteral("SELECT COUNT(*) FROM Lots")).toInt(), 6);
}

// ---- from the lots pane ---------------------------------------------------

void tst_ZlcAddLotDlg::addAndEditFromPane()
{
    Pane pane;
    QCOMPARE(pane.rowOf(2003), -1);
    QList<quint32> notices;
    {
        ModalAnswerer driver;
        // The driver is set up before the click, because the button opens a modal dialog and the
        // click returns after it has closed. The pane creates this dialog itself, so its widgets
        // are found by name here instead of through the Dialog struct.
        driver.thenWindow("ZlcAddLotDlg", [&notices](QWidget *pWidget) {
            auto *pDialog = static_cast<ZlcAddLotDlg *>(pWidget);
            QObject::connect(pDialog, &ZlcAddLotDlg::OnNotifyAddLot, [&notices](quint32 nId) { notices << nId; });
            Dialog::type(pDialog->findChild<QLineEdit *>(QStringLiteral("lne_Lotnum")), "PANE-1");
            auto *pOwner = pDialog->findChild<QComboBox *>(QStringLiteral("cmb_Lotowner"));
            pOwner->setCurrentIndex(pOwner->findText(QStringLiteral("GAMMA")));
            Dialog::type(pDialog->findChild<QComboBox *>(QStringLiteral("cmb_Custsup"))->lineEdit(), "From the pane");
            Dialog::type(pDialog->findChild<QPlainTextEdit *>(QStringLiteral("edt_Desc")), "Added through the pane");
            QTest::mouseClick(pDialog->findChild<QPushButton *>(QStringLiteral("btn_Save")), Qt::LeftButton);
        }, ModalAnswerer::Match::AnyWindow);
        pane.click("btn_AddLots");
        QVERIFY(driver.finished());
    }
    QCOMPARE(notices, QList<quint32>{2003});
    // The new row may arrive in the list some time after the dialog has closed, hence the repeated
    // check.
    QTRY_VERIFY(pane.rowOf(2003) >= 0);

    // Edit by double click: saved, shown after the reload, announced nowhere.
    notices.clear();
    quint32 edited = 0;
    {
        ModalAnswerer driver;
        driver.thenWindow("ZlcAddLotDlg", [&notices, &edited](QWidget *pWidget) {
            auto *pDialog = static_cast<ZlcAddLotDlg *>(pWidget);
            edited = pDialog->lotId();
            QObject::connect(pDialog, &ZlcAddLotDlg::OnNotifyAddLot, [&notices](quint32 nId) { notices << nId; });
            QCOMPARE(pDialog->windowTitle(), QStringLiteral("Edit lot"));
            Dialog::type(pDialog->findChild<QPlainTextEdit *>(QStringLiteral("edt_Desc")), "Edited in the pane");
            QTest::mouseClick(pDialog->findChild<QPushButton *>(QStringLiteral("btn_Save")), Qt::LeftButton);
        }, ModalAnswerer::Match::AnyWindow);
        // A single click on the row comes first, then a pause that lets the event loop run. The
        // row is looked up again for the double click, in case the list has changed in between.
        QTest::mouseClick(pane.viewportWidget(), Qt::LeftButton, {}, pane.cellPoint(pane.rowOf(1001)));
        QTest::qWait(250);
        QTest::mouseDClick(pane.viewportWidget(), Qt::LeftButton, {}, pane.cellPoint(pane.rowOf(1001)));
        // Checked repeatedly, as the dialog need not have been handled by the time the double
        // click returns.
        QTRY_VERIFY(driver.finished());
    }
    QCOMPARE(edited, 1001u);
    QCOMPARE(notices, QList<quint32>());
    QCOMPARE(dbValue(QStringLiteral("SELECT Description FROM Lots WHERE LotID = 1001")).toString(),
             QStringLiteral("Edited in the pane"));
    const int row = pane.rowOf(1001);
    QTRY_COMPARE(pane.view()->modelIndex(row, ZlcLotsModel::ColDescription).data().toString(),
                 QStringLiteral("Edited in the pane"));
}

void tst_ZlcAddLotDlg::ownersButton_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("enabled");
    // Of these users only the master administrator may open the owner list; a plain administrator
    // may not, nor may a name that isn't known.
    QTest::newRow("master administrator") << "manager" << true;
    QTest::newRow("administrator") << "admin1" << false;
    QTest::newRow("user") << "all" << false;
    QTest::newRow("unknown") << "ghost" << false;
}

void tst_ZlcAddLotDlg::ownersButton()
{
    QFETCH(QString, user);
    QFETCH(bool, enabled);
    // Set before the dialog is created, so that it is built for this user.
    m_pGlobal->setUserName(user);
    Dialog dialog(0);
    QCOMPARE(dialog.w<QPushButton>("btn_Owners")->isEnabled(), enabled);
    QCOMPARE(dialog.w<QPushButton>("btn_Owners")->toolTip(), QStringLiteral("Edit / add owners"));
}

void tst_ZlcAddLotDlg::createdOwnerSelected()
{
    m_pGlobal->setUserName(QStringLiteral("manager"));
    Dialog dialog(0);
    QComboBox *pOwner = dialog.combo("cmb_Lotowner");
    // Four entries at the start; the count of 5 below shows that BETA was added without losing
    // one.
    QCOMPARE(pOwner->count(), 4);
    dialog.choose("cmb_Lotowner", "GAMMA");

    // Closed without a new owner: the chosen one stays.
    {
        ModalAnswerer driver;
        driver.thenWindow("ZlcOwnersDlg", [](QWidget *pWidget) { static_cast<QDialog *>(pWidget)->reject(); }, ModalAnswerer::Match::AnyWindow);
        QTest::mouseClick(dialog.w<QPushButton>("btn_Owners"), Qt::LeftButton);
        QVERIFY(driver.finished());
    }
    QCOMPARE(pOwner->currentText(), QStringLiteral("GAMMA"));

    {
        ModalAnswerer driver;
        // Plays the creation of an owner by inserting the row and emitting the signal by hand. The
        // owner dialog is then rejected, which shows that the selection follows OnOwnerCreated and
        // not the way the dialog was closed.
        driver.thenWindow("ZlcOwnersDlg", [this](QWidget *pWidget) {
            auto *pOwners = static_cast<ZlcOwnersDlg *>(pWidget);
            QVERIFY(sql(QStringLiteral("INSERT INTO Lots_Owners (Name) VALUES ('BETA')")));
            emit pOwners->OnOwnerCreated(QStringLiteral("BETA"));
            pOwners->reject();
        }, ModalAnswerer::Match::AnyWindow);
        QTest::mouseClick(dialog.w<QPushButton>("btn_Owners"), Qt::LeftButton);
        QVERIFY(driver.finished());
    }
    // Removed before the remaining comparisons, since a failing one would end the test here and
    // init() doesn't restore Lots_Owners. The combo box has its entries by now and isn't affected.
    QVERIFY(sql(QStringLiteral("DELETE FROM Lots_Owners WHERE Name = 'BETA'")));
    QCOMPARE(pOwner->count(), 5);
    // The new owner appears as the third entry and not at the end, so the list was put in order
    // again and the selection has to follow the name.
    QCOMPARE(pOwner->itemText(2), QStringLiteral("BETA"));
    QCOMPARE(pOwner->currentText(), QStringLiteral("BETA"));
    QCOMPARE(pOwner->currentIndex(), 2);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(tst_ZlcAddLotDlg)
#include "tst_zlcaddlotdlg.moc"
