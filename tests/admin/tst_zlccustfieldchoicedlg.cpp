// The choice dialog of the custom-fields tab, on its own: titles, the two
// refusals, what it stores, the single default, and its failures.
#include "admin/zlccustfieldchoicedlg.h"

#include "support/custfieldsfixture.h"
#include "support/modalanswerer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// Each test works on one field without choices, made anew by init(). Results are checked through
// choices(), which reads the table, so they show what was stored and not what the dialog displays.
class TstZlcCustFieldChoiceDlg : public QObject, public CustFieldsFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void titles_data();
    void titles();
    void refusals_data();
    void refusals();
    void storedAsTyped();
    void valueLength_data();
    void valueLength();
    void singleDefault();
    void editingChecked();
    void cancelWritesNothing();
    void failedStatementKeepsDialogOpen();

private:
    // Choice id 0 opens the dialog for a new choice, another id for editing that one. The caller
    // owns the dialog, which has no parent.
    std::unique_ptr<ZlcCustFieldChoiceDlg> dialog(quint32 nChoiceId, int nMaxLength = 60, bool bReadOnly = false)
    {
        return std::make_unique<ZlcCustFieldChoiceDlg>(nullptr, m_nFieldId, nChoiceId, nMaxLength, bReadOnly,
                                                       connection());
    }
    static QLineEdit *edit(QWidget *pDialog, const char *pName)
    {
        return pDialog->findChild<QLineEdit *>(QLatin1String(pName));
    }
    static void click(QWidget *pDialog, const char *pName)
    {
        QTest::mouseClick(pDialog->findChild<QPushButton *>(QLatin1String(pName)), Qt::LeftButton);
    }
    QStringList choices()
    {
        // One "label|value|default" text per choice in the order of creation, such as
        // "Spanish|ES|0". CONCAT gives NULL as soon as one column is NULL, so such a row would
        // lose its whole text.
        return column(QStringLiteral("SELECT CONCAT(VLabel, '|', Value, '|', Def) FROM Clients_CustomData "
                                     "WHERE FieldID = ? ORDER BY ID"),
                      {m_nFieldId});
    }

    // Set by init(); the id from one test is not valid in the next.
    quint32 m_nFieldId = 0;
};

void TstZlcCustFieldChoiceDlg::initTestCase()
{
    if (!openSharedDatabase(this))
        QSKIP("no test database server (run the test through ctest)");
}

void TstZlcCustFieldChoiceDlg::init()
{
    // Cleared first, so that choices left by an earlier test can't reach this one.
    clearFields();
    m_nFieldId = insertField(QStringLiteral("PCX"), QStringLiteral("Layout"), 2, 1);
}

void TstZlcCustFieldChoiceDlg::titles_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("title");
    QTest::newRow("add") << false << "Add custom field choice";
    QTest::newRow("edit") << true << "Edit custom field choice";
}

void TstZlcCustFieldChoiceDlg::titles()
{
    QFETCH(bool, editing);
    QFETCH(QString, title);
    // Inserted for the "add" row too: the dialog must then start empty although the field already
    // has a choice.
    const quint32 nId = insertChoice(m_nFieldId, QStringLiteral("Spanish"), QStringLiteral("ES"), 1);
    auto pDialog = dialog(editing ? nId : 0);
    QCOMPARE(pDialog->windowTitle(), title);
    QCOMPARE(edit(pDialog.get(), "lne_Label")->text(), editing ? QStringLiteral("Spanish") : QString());
    QCOMPARE(edit(pDialog.get(), "lne_Value")->text(), editing ? QStringLiteral("ES") : QString());
    // The stored choice is the default, so the box is checked when editing and clear when adding.
    QCOMPARE(pDialog->findChild<QCheckBox *>(QStringLiteral("cbx_Default"))->isChecked(), editing);
    QVERIFY(pDialog->width() >= 462 && pDialog->height() >= 230);
}

void TstZlcCustFieldChoiceDlg::refusals_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Spaces alone count as empty, for the label here and for the value in the last row.
    QTest::newRow("label of spaces") << "   " << "ES" << "Label cannot be empty." << "lne_Label";
    QTest::newRow("empty label") << "" << "ES" << "Label cannot be empty." << "lne_Label";
    QTest::newRow("value of spaces") << "Spanish" << "  " << "Value cannot be empty." << "lne_Value";
}

void TstZlcCustFieldChoiceDlg::refusals()
{
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    auto pDialog = dialog(0);
    // The steps run in turn while exec() below blocks: fill in and save, answer the box, then
    // reject the dialog. If the refusal closed the dialog, the last step would find none and
    // finished() would be false.
    ModalAnswerer script;
    script.then<ZlcCustFieldChoiceDlg>([&](ZlcCustFieldChoiceDlg *pDlg) {
        QTest::keyClicks(edit(pDlg, "lne_Label"), label);
        QTest::keyClicks(edit(pDlg, "lne_Value"), value);
        click(pDlg, "btn_Save");
    });
    script.thenAnswer();
    script.then<ZlcCustFieldChoiceDlg>([](ZlcCustFieldChoiceDlg *pDlg) { pDlg->reject(); });
    QCOMPARE(pDialog->exec(), int(QDialog::Rejected));
    QVERIFY(script.finished());
    QCOMPARE(script.boxes.size(), 1);
    QCOMPARE(script.boxes.first().title, QStringLiteral("Stalwen Manager"));
    QCOMPARE(script.boxes.first().text, message);
    // focusWidget() remembers the child that last had the focus, so it can still be asked after
    // the dialog has closed.
    QCOMPARE(pDialog->focusWidget(), edit(pDialog.get(), focus.toLatin1().constData()));
    QVERIFY(choices().isEmpty());
}

void TstZlcCustFieldChoiceDlg::storedAsTyped()
{
    auto pDialog = dialog(0);
    QTest::keyClicks(edit(pDialog.get(), "lne_Label"), QStringLiteral("  O'Neil \"x\" \\ "));
    QTest::keyClicks(edit(pDialog.get(), "lne_Value"), QStringLiteral(" a'b\\c\" "));
    // The dialog is not run with exec(); the signal comes during the click, so the count can be
    // read straight after it.
    QSignalSpy accepted(pDialog.get(), &QDialog::accepted);
    click(pDialog.get(), "btn_Save");
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(choices(), QStringList{QStringLiteral("O'Neil \"x\" \\|a'b\\c\"|0")});
}

void TstZlcCustFieldChoiceDlg::valueLength_data()
{
    // The value stops at 60 characters even where the column length handed in is 80 or 255.
    QTest::addColumn<int>("columnLength");
    QTest::addColumn<int>("taken");
    QTest::newRow("Manufacturer") << 60 << 60;
    QTest::newRow("Model") << 80 << 60;
    QTest::newRow("Info1") << 255 << 60;
}

void TstZlcCustFieldChoiceDlg::valueLength()
{
    QFETCH(int, columnLength);
    QFETCH(int, taken);
    auto pDialog = dialog(0, columnLength);
    QTest::keyClicks(edit(pDialog.get(), "lne_Label"), QString(40, QLatin1Char('L')));
    // 90 characters are more than the field takes, so the limit cuts the input. The label likewise
    // stops at 30 of the 40 typed.
    QTest::keyClicks(edit(pDialog.get(), "lne_Value"), QString(90, QLatin1Char('v')));
    QCOMPARE(edit(pDialog.get(), "lne_Label")->text().size(), 30);
    QCOMPARE(edit(pDialog.get(), "lne_Value")->text().size(), taken);
    click(pDialog.get(), "btn_Save");
    // LENGTH counts bytes, which equals characters here because "v" takes one byte. It shows that
    // the text was stored in full.
    QCOMPARE(scalar(QStringLiteral("SELECT LENGTH(Value) FROM Clients_CustomData WHERE FieldID = ?"), {m_nFieldId})
                 .toInt(),
             taken);
}

void TstZlcCustFieldChoiceDlg::singleDefault()
{
    insertChoice(m_nFieldId, QStringLiteral("Spanish"), QStringLiteral("ES"), 1);
    const quint32 nUs = insertChoice(m_nFieldId, QStringLiteral("US"), QStringLiteral("US"), 0);
    // Another field's default is not touched.
    const quint32 nOther = insertField(QStringLiteral("PCX"), QStringLiteral("Other"), 2, 2);
    insertChoice(nOther, QStringLiteral("Keep"), QStringLiteral("K"), 1);

    auto pNew = dialog(0);
    QTest::keyClicks(edit(pNew.get(), "lne_Label"), QStringLiteral("UK"));
    QTest::keyClicks(edit(pNew.get(), "lne_Value"), QStringLiteral("UK"));
    pNew->findChild<QCheckBox *>(QStringLiteral("cbx_Default"))->click();
    click(pNew.get(), "btn_Save");
    // Saving UK as the default has cleared the mark on Spanish. The extra parentheses keep the
    // macro from splitting the list at its commas.
    QCOMPARE(choices(), (QStringList{"Spanish|ES|0", "US|US|0", "UK|UK|1"}));

    // Opened read-only, yet the default can still be changed: the mark moves from UK to US.
    auto pEdit = dialog(nUs, 60, true);
    pEdit->findChild<QCheckBox *>(QStringLiteral("cbx_Default"))->click();
    click(pEdit.get(), "btn_Save");
    QCOMPARE(choices(), (QStringList{"Spanish|ES|0", "US|US|1", "UK|UK|0"}));
    // The mark is cleared within one field; the other field keeps its own default.
    QCOMPARE(scalar(QStringLiteral("SELECT Def FROM Clients_CustomData WHERE FieldID = ?"), {nOther}).toInt(), 1);
}

void TstZlcCustFieldChoiceDlg::editingChecked()
{
    insertChoice(m_nFieldId, QStringLiteral("(Unchecked)"), QStringLiteral("0"), 1);
    const quint32 nChecked = insertChoice(m_nFieldId, QStringLiteral("(Checked)"), QStringLiteral("1"), 0);
    auto pDialog = dialog(nChecked, 60, true);
    QLineEdit *pLabel = edit(pDialog.get(), "lne_Label");
    QVERIFY(pLabel->isReadOnly());
    // The keys go to a read-only field and must leave its text alone.
    QTest::keyClicks(pLabel, QStringLiteral("renamed"));
    QCOMPARE(pLabel->text(), QStringLiteral("(Checked)"));
    pDialog->findChild<QCheckBox *>(QStringLiteral("cbx_Default"))->click();
    click(pDialog.get(), "btn_Save");
    // The default has moved to "(Checked)", with both labels and values as they were.
    QCOMPARE(choices(), (QStringList{"(Unchecked)|0|0", "(Checked)|1|1"}));
}

void TstZlcCustFieldChoiceDlg::cancelWritesNothing()
{
    const quint32 nId = insertChoice(m_nFieldId, QStringLiteral("Spanish"), QStringLiteral("ES"), 0);
    // Runs once for a new choice and once for the stored one.
    for (quint32 nChoice : {quint32(0), nId}) {
        auto pDialog = dialog(nChoice);
        edit(pDialog.get(), "lne_Value")->setText(QStringLiteral("changed"));
        // A new choice needs a label to be accepted. With both fields filled, Cancel is the sole
        // reason that nothing is stored.
        if (nChoice == 0)
            edit(pDialog.get(), "lne_Label")->setText(QStringLiteral("New"));
        pDialog->findChild<QCheckBox *>(QStringLiteral("cbx_Default"))->click();
        QSignalSpy rejected(pDialog.get(), &QDialog::rejected);
        click(pDialog.get(), "btn_Cancel");
        QCOMPARE(rejected.count(), 1);
    }
    // The stored row keeps its value and its default of 0, and no second row has appeared.
    QCOMPARE(choices(), QStringList{QStringLiteral("Spanish|ES|0")});
}

void TstZlcCustFieldChoiceDlg::failedStatementKeepsDialogOpen()
{
    // With the table renamed, the statement behind Save fails on the server.
    QVERIFY(exec(QStringLiteral("RENAME TABLE Clients_CustomData TO Clients_CustomData_away")));
    auto pDialog = dialog(0);
    ModalAnswerer script;
    // The first step saves and fails, the next answers the error box. The last one needs the
    // dialog still open with its input, because it presses Save again without typing.
    script.then<ZlcCustFieldChoiceDlg>([](ZlcCustFieldChoiceDlg *pDlg) {
        QTest::keyClicks(edit(pDlg, "lne_Label"), QStringLiteral("Spanish"));
        QTest::keyClicks(edit(pDlg, "lne_Value"), QStringLiteral("ES"));
        click(pDlg, "btn_Save");
    });
    script.thenAnswer();
    // Back in place: the same dialog now saves, once.
    script.then<ZlcCustFieldChoiceDlg>([this](ZlcCustFieldChoiceDlg *pDlg) {
        exec(QStringLiteral("RENAME TABLE Clients_CustomData_away TO Clients_CustomData"));
        click(pDlg, "btn_Save");
    });
    QCOMPARE(pDialog->exec(), int(QDialog::Accepted));
    QVERIFY(script.finished());
    QCOMPARE(script.boxes.size(), 1);
    // The box passes on the server's error, which names the table.
    QVERIFY2(script.boxes.first().text.contains(QLatin1String("Clients_CustomData")), qPrintable(script.boxes.first().text));
    // A single row: the failed attempt left nothing behind and the second stored the choice once.
    QCOMPARE(choices(), QStringList{QStringLiteral("Spanish|ES|0")});
}

// The moc include below belongs to the class declared in this .cpp and must follow it.
QTEST_MAIN(TstZlcCustFieldChoiceDlg)
#include "tst_zlccustfieldchoicedlg.moc"
