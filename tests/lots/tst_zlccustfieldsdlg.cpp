// The custom-field entry form of the detached-devices audit, driven on its
// own: the rows it builds from the "HWX-DET" definitions, the values its
// inputs give, its mandatory check, and what survives closing it.
#include "lots/zlccustfieldsdlg.h"

#include "support/custfieldsfixture.h"
#include "support/modalanswerer.h"
#include "core/zlccustomfield.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QtTest>

#include <memory>

namespace {

// The query in loadRecords() spells the same text out, so both have to change together.
const char kDet[] = "HWX-DET";

} // namespace

// Each test writes field definitions into the database, calls makeForm() to load them as records
// and build the form on them, then reaches the widgets through record(label)->input(). The test
// object owns the records, while the form only works on their pointers.
class TstZlcCustFieldsDlg : public QObject, public CustFieldsFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void mandatoryCheck_data();
    void mandatoryCheck();
    void inputsFromDefinitions();
    void radioButtons();
    void labelWidthAndLength();
    void valuesSurviveEscape();

private:
    // The records as the detached-devices tab loads them: by Position.
    void loadRecords();
    std::unique_ptr<ZlcCustFieldsDlg> makeForm();
    ZlcCustomField *record(const QString &sLabel) const;

    QList<ZlcCustomField *> m_lFields;
};

void TstZlcCustFieldsDlg::initTestCase()
{
    // Qt does not register resources that sit in a static library by itself, so they are
    // registered by hand before a form is built.
    Q_INIT_RESOURCE(zlcmain);
    // A skip raised in initTestCase() skips every test function of the class, so a machine without
    // the server reports no failures.
    if (!openSharedDatabase(this))
        QSKIP("no test database server (run the test through ctest)");
}

void TstZlcCustFieldsDlg::init()
{
    // Runs before each test function and each data row, so a case sees only the definitions it
    // inserts itself.
    clearFields();
}

void TstZlcCustFieldsDlg::cleanup()
{
    // The test function has returned by now and its local form is gone, so the records are freed
    // after the form that used them.
    qDeleteAll(m_lFields);
    m_lFields.clear();
}

void TstZlcCustFieldsDlg::loadRecords()
{
    qDeleteAll(m_lFields);
    m_lFields.clear();
    QSqlQuery query(db());
    // The order of the rows becomes the order of the records in m_lFields. A failed query leaves
    // only this function, with the list already emptied.
    QVERIFY(query.exec(QStringLiteral("select * from Clients_Custom where Clients = 'HWX-DET' order by Position")));
    while (query.next()) {
        auto *pField = new ZlcCustomField();
        pField->setFieldId(query.value(QStringLiteral("FieldID")).toUInt());
        pField->setLabel(query.value(QStringLiteral("Label")).toString());
        pField->setType(query.value(QStringLiteral("Type")).toUInt());
        pField->setPosition(query.value(QStringLiteral("Position")).toUInt());
        pField->setLength(query.value(QStringLiteral("Length")).toUInt());
        // Only the stored value 1 makes a field mandatory; any other number, and a NULL, which
        // converts to 0, leaves it optional.
        pField->setMandatory(query.value(QStringLiteral("Mandatory")).toInt() == 1);
        pField->setCategory(query.value(QStringLiteral("Category")).toString());
        pField->setStoreIn(query.value(QStringLiteral("StoreIn")).toUInt());
        m_lFields.append(pField);
    }
}

std::unique_ptr<ZlcCustFieldsDlg> TstZlcCustFieldsDlg::makeForm()
{
    loadRecords();
    // The form has no parent, so the unique_ptr is its only owner and pForm.reset() in a test
    // really destroys it.
    return std::make_unique<ZlcCustFieldsDlg>(m_lFields, nullptr);
}

// Returns the first record with that label in Position order, or null when there is none. Most
// callers use the result directly, so a test must insert the label before it asks for it.
ZlcCustomField *TstZlcCustFieldsDlg::record(const QString &sLabel) const
{
    for (ZlcCustomField *pField : m_lFields)
        if (pField->label() == sLabel)
            return pField;
    return nullptr;
}

// One mandatory field per case; what the operator does to it, then OK.
void TstZlcCustFieldsDlg::mandatoryCheck_data()
{
    // The type decides the widget behind the field: 1 is a line edit, 2 a combo box, 3 a check box
    // and 4 a group of radio buttons. Types 0 and 5 get no input at all.
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("choices"); // "label=value" with "*" for the default
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: accepted

    // A combo without a default starts on an added blank item, which counts as no selection.
    QTest::newRow("combo on its blank item") << 2 << QStringList{"New=N", "Used=U"} << QString()
                                             << "Custom field Grade is mandatory. Please select a value";
    QTest::newRow("combo chosen") << 2 << QStringList{"New=N", "Used=U"} << "Used" << QString();
    // Blanks alone count as nothing entered. Only text fields get the wording "enter a value"; the
    // other types say "select a value".
    QTest::newRow("text of spaces") << 1 << QStringList() << "   "
                                    << "Custom field Grade is mandatory. Please enter a value";
    QTest::newRow("text typed") << 1 << QStringList() << " A1 " << QString();
    // What counts is whether the current state has a value, not whether the box is ticked:
    // unticked gives "0" here, so the form accepts it. The next case has no choice for the
    // unticked state and is refused.
    QTest::newRow("check unticked with an unticked value")
        << 3 << QStringList{"*(Unchecked)=0", "(Checked)=1"} << QString() << QString();
    QTest::newRow("check unticked without one") << 3 << QStringList{"(Checked)=1"} << QString()
                                                << "Custom field Grade is mandatory. Please select a value";
    QTest::newRow("radio none on") << 4 << QStringList{"A=1", "B=2"} << QString()
                                   << "Custom field Grade is mandatory. Please select a value";
    QTest::newRow("radio default on") << 4 << QStringList{"A=1", "*B=2"} << QString() << QString();
    // Without an input there is nothing the operator could fill in, so a mandatory field of such a
    // type keeps the form from being accepted.
    QTest::newRow("type 0 always refused") << 0 << QStringList() << "x"
                                           << "Custom field Grade is mandatory. Please select a value";
    QTest::newRow("type 5 always refused") << 5 << QStringList() << "x"
                                           << "Custom field Grade is mandatory. Please select a value";
}

void TstZlcCustFieldsDlg::mandatoryCheck()
{
    QFETCH(int, type);
    QFETCH(QStringList, choices);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    const quint32 nId = insertField(QLatin1String(kDet), QStringLiteral("Grade"), type, 1, 20, true);
    // Taken by value because the loop cuts the marker off its own copy.
    for (QString sChoice : choices) {
        const bool bDef = sChoice.startsWith(QLatin1Char('*'));
        // For "*B=2" bDef is true and one character goes, leaving "B=2", which becomes label "B"
        // and value "2", inserted as the default. For "A=1" nothing is removed and the choice is
        // no default.
        sChoice.remove(0, bDef ? 1 : 0);
        insertChoice(nId, sChoice.section(QLatin1Char('='), 0, 0), sChoice.section(QLatin1Char('='), 1), bDef);
    }
    auto pForm = makeForm();
    ZlcCustomField *pField = record(QStringLiteral("Grade"));
    QVERIFY(pField);
    if (type == 0 || type == 5)
        QVERIFY(!pField->input());
    else
        QVERIFY(pField->input());
    if (auto *pEdit = qobject_cast<QLineEdit *>(pField->input()))
        QTest::keyClicks(pEdit, typed);
    // Here the typed column names an item's label, not its stored value: "Used" is looked up,
    // although its value is "U".
    if (auto *pCombo = qobject_cast<QComboBox *>(pField->input()); pCombo && !typed.isEmpty())
        pCombo->setCurrentIndex(pCombo->findText(typed));

    // The answer is queued before the click, because a modal box runs its own event loop and the
    // click would not return until something closes it.
    ModalAnswerer script;
    if (!message.isEmpty())
        script.thenAnswer();
    QSignalSpy accepted(pForm.get(), &QDialog::accepted);
    pForm->show();
    QTest::mouseClick(pForm->findChild<QPushButton *>(QStringLiteral("btn_OK")), Qt::LeftButton);
    QTRY_VERIFY(script.finished());
    if (message.isEmpty()) {
        QCOMPARE(accepted.count(), 1);
        QVERIFY(script.boxes.isEmpty());
    } else {
        // A refusal shows exactly one box and leaves the form open, so the operator can correct
        // the field and press OK again.
        QCOMPARE(accepted.count(), 0);
        QVERIFY(pForm->isVisible());
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes.first().title, QStringLiteral("Stalwen Manager"));
        QCOMPARE(script.boxes.first().text, message);
    }
}

void TstZlcCustFieldsDlg::inputsFromDefinitions()
{
    // Four fields cover a combo without a default, a combo with one, a check box ticked by default
    // and a text field of length 30.
    const quint32 nCombo = insertField(QLatin1String(kDet), QStringLiteral("Colour"), 2, 1, 15);
    insertChoice(nCombo, QStringLiteral("Black"), QStringLiteral("BLK"), 0);
    insertChoice(nCombo, QStringLiteral("White"), QStringLiteral("WHT"), 0);
    const quint32 nDefault = insertField(QLatin1String(kDet), QStringLiteral("Grade"), 2, 2, 15);
    insertChoice(nDefault, QStringLiteral("A"), QStringLiteral("GA"), 0);
    insertChoice(nDefault, QStringLiteral("B"), QStringLiteral("GB"), 1);
    const quint32 nCheck = insertField(QLatin1String(kDet), QStringLiteral("Boxed"), 3, 3);
    insertChoice(nCheck, QStringLiteral("(Unchecked)"), QStringLiteral("0"), 0);
    insertChoice(nCheck, QStringLiteral("(Checked)"), QStringLiteral("1"), 1);
    insertField(QLatin1String(kDet), QStringLiteral("Notes"), 1, 4, 30);
    // Another kind's fields are not the form's.
    insertField(QStringLiteral("PCX"), QStringLiteral("Elsewhere"), 1, 1);

    auto pForm = makeForm();
    QCOMPARE(pForm->windowTitle(), QStringLiteral("Custom fields"));
    QCOMPARE(m_lFields.size(), 4);
    auto *pColour = qobject_cast<QComboBox *>(record(QStringLiteral("Colour"))->input());
    QVERIFY(pColour);
    // Two choices plus the blank item in front make three, and index 0 is that blank item.
    QCOMPARE(pColour->count(), 3);
    QCOMPARE(pColour->currentIndex(), 0);
    QCOMPARE(pColour->currentText(), QString());
    QCOMPARE(customFieldValue(record(QStringLiteral("Colour"))), QString());
    auto *pGrade = qobject_cast<QComboBox *>(record(QStringLiteral("Grade"))->input());
    QCOMPARE(pGrade->currentText(), QStringLiteral("B"));
    // The value of a field is the stored value of the choice: the combo shows "B" while
    // customFieldValue() gives "GB".
    QCOMPARE(customFieldValue(record(QStringLiteral("Grade"))), QStringLiteral("GB"));
    auto *pBoxed = qobject_cast<QCheckBox *>(record(QStringLiteral("Boxed"))->input());
    QVERIFY(pBoxed && pBoxed->isChecked());
    QCOMPARE(customFieldValue(record(QStringLiteral("Boxed"))), QStringLiteral("1"));
    pBoxed->click();
    QCOMPARE(customFieldValue(record(QStringLiteral("Boxed"))), QStringLiteral("0"));
    auto *pNotes = qobject_cast<QLineEdit *>(record(QStringLiteral("Notes"))->input());
    QVERIFY(pNotes);
    // The surrounding blanks must come back unchanged. The mandatory check ignores blanks, but the
    // value is not trimmed.
    QTest::keyClicks(pNotes, QStringLiteral("  kept as typed "));
    QCOMPARE(customFieldValue(record(QStringLiteral("Notes"))), QStringLiteral("  kept as typed "));

    // A form that is gone leaves the records without inputs.
    pForm.reset();
    QVERIFY(!record(QStringLiteral("Notes"))->input());
    // With the input gone customFieldValue() gives an empty string, so a record may be asked for
    // its value before or after a form exists.
    QCOMPARE(customFieldValue(record(QStringLiteral("Notes"))), QString());
}

void TstZlcCustFieldsDlg::radioButtons()
{
    const quint32 nId = insertField(QLatin1String(kDet), QStringLiteral("Cond"), 4, 1);
    insertChoice(nId, QStringLiteral("New"), QStringLiteral("N"), 1);
    insertChoice(nId, QStringLiteral("Used"), QStringLiteral("U"), 1);
    insertChoice(nId, QStringLiteral("Broken"), QStringLiteral("B"), 0);
    auto pForm = makeForm();
    pForm->show();
    ZlcCustomField *pField = record(QStringLiteral("Cond"));
    auto *pGroup = qobject_cast<QButtonGroup *>(pField->input());
    QVERIFY(pGroup);
    const QList<QAbstractButton *> buttons = pGroup->buttons();
    QCOMPARE(buttons.size(), 3);
    // Two defaults: both start on, and the later one gives the value.
    QVERIFY(buttons[0]->isChecked() && buttons[1]->isChecked() && !buttons[2]->isChecked());
    QCOMPARE(customFieldValue(pField), QStringLiteral("U"));
    // The button was on, so the click turns it off and leaves the other default alone. The value
    // therefore falls back from "U" to "N", which an ordinary exclusive radio group would not
    // allow.
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    QVERIFY(buttons[0]->isChecked() && !buttons[1]->isChecked());
    QCOMPARE(customFieldValue(pField), QStringLiteral("N"));
    // Turning on a button that was off clears the others, so the two-defaults state cannot come
    // back by clicking this one.
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    QVERIFY(!buttons[0]->isChecked() && buttons[2]->isChecked());
    QCOMPARE(customFieldValue(pField), QStringLiteral("B"));
    // A second click on the only checked button leaves none on, which is how the operator empties
    // the field again.
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    QVERIFY(!buttons[0]->isChecked() && !buttons[1]->isChecked() && !buttons[2]->isChecked());
    QCOMPARE(customFieldValue(pField), QString());
}

void TstZlcCustFieldsDlg::labelWidthAndLength()
{
    insertField(QLatin1String(kDet), QStringLiteral("Short"), 1, 1, 10);
    insertField(QLatin1String(kDet), QStringLiteral("Twelve chars"), 2, 2, 10);
    // A longer label of another kind does not count.
    insertField(QStringLiteral("PCX"), QStringLiteral("A much longer label"), 1, 1);
    auto pForm = makeForm();
    // The width follows the longest label of this kind, "Twelve chars" with 12 characters. The
    // 19-character label of the other kind must not widen it.
    QCOMPARE(pForm->labelWidth(), 80);
    auto *pContent = pForm->findChild<QWidget *>(QStringLiteral("sa_FieldContent"));
    QVERIFY(pContent);
    const QList<QLabel *> labels = pContent->findChildren<QLabel *>();
    QCOMPARE(labels.size(), 2);
    for (const QLabel *pLabel : labels) {
        // The kind's width, or wider where the font needs it; one width for all.
        QVERIFY(pLabel->width() >= 80 && pLabel->height() >= 23);
        QVERIFY(pLabel->width() >= pLabel->sizeHint().width());
        QVERIFY(pLabel->height() >= pLabel->sizeHint().height());
        QCOMPARE(pLabel->size(), labels.first()->size());
    }
    auto *pEdit = qobject_cast<QLineEdit *>(record(QStringLiteral("Short"))->input());
    // Equal minimum and maximum sizes make the input fixed at 80 by 23, and the field's Length of
    // 10 becomes the limit on typed characters.
    QCOMPARE(pEdit->minimumSize(), QSize(80, 23));
    QCOMPARE(pEdit->maximumSize(), QSize(80, 23));
    QCOMPARE(pEdit->maxLength(), 10);
    QCOMPARE(qobject_cast<QWidget *>(record(QStringLiteral("Twelve chars"))->input())->maximumWidth(), 80);

    clearFields();
    auto pEmpty = makeForm();
    // With no records there is no label to measure, and the width is 20.
    QCOMPARE(pEmpty->labelWidth(), 20);
}

void TstZlcCustFieldsDlg::valuesSurviveEscape()
{
    insertField(QLatin1String(kDet), QStringLiteral("Notes"), 1, 1, 20);
    const quint32 nId = insertField(QLatin1String(kDet), QStringLiteral("Colour"), 2, 2, 15);
    insertChoice(nId, QStringLiteral("Black"), QStringLiteral("BLK"));
    auto pForm = makeForm();
    ModalAnswerer script;
    // Queued before exec(), which blocks; the action runs inside the dialog's own event loop and
    // has to close it.
    script.then<ZlcCustFieldsDlg>([this](ZlcCustFieldsDlg *pDlg) {
        QTest::keyClicks(qobject_cast<QLineEdit *>(record(QStringLiteral("Notes"))->input()), QStringLiteral("shelf 4"));
        // Index 0 is the blank item, so 1 is "Black".
        qobject_cast<QComboBox *>(record(QStringLiteral("Colour"))->input())->setCurrentIndex(1);
        // Escape rejects a QDialog, which hides it without destroying it. The inputs live on, and
        // the values with them.
        QTest::keyClick(pDlg, Qt::Key_Escape);
    });
    QCOMPARE(pForm->exec(), int(QDialog::Rejected));
    QVERIFY(script.finished());
    QString sShown;
    // The same form object is opened a second time. The text is read inside the action, while the
    // form is showing, and checked after exec() returns.
    script.then<ZlcCustFieldsDlg>([this, &sShown](ZlcCustFieldsDlg *pDlg) {
        sShown = qobject_cast<QLineEdit *>(record(QStringLiteral("Notes"))->input())->text();
        pDlg->reject();
    });
    pForm->exec();
    QCOMPARE(sShown, QStringLiteral("shelf 4"));
    QCOMPARE(customFieldValue(record(QStringLiteral("Colour"))), QStringLiteral("BLK"));
}

QTEST_MAIN(TstZlcCustFieldsDlg)
#include "tst_zlccustfieldsdlg.moc"
