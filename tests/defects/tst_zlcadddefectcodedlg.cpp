// The new defect code dialog over the test database, offscreen: the lists a
// choice offers, the proposed grade and code, the rows it writes to the
// common or an owner's table, and what it refuses.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

#include "core/zlcglobal.h"
#include "defects/zlcadddefectcodedlg.h"

#include "support/modalanswerer.h"
#include "support/testdb.h"

namespace {


// PCX uses area A with type B (grades 1, 2, 5) and type C; MBX alone uses
// type Z in area A. ACME's own table has other names and grades.
const char kCodes[] =
    "DELETE FROM Clients_Errors; DELETE FROM Clients_Errors_ACME;"
    "INSERT INTO Clients_Errors (Clients, Area, AreaName, Type, TypeName, Grade, Description) VALUES"
    " ('PCX', 'A', 'Case', 'B', 'Broken', 1, 'one'), ('PCX', 'A', 'Case', 'B', 'Broken', 2, 'two'),"
    " ('PCX', 'A', 'Case', 'B', 'Broken', 5, 'five'), ('PCX', 'A', 'Case', 'C', 'Cracked', 1, 'c one'),"
    " ('MBX', 'A', 'Case', 'Z', 'Zapped', 1, 'z one'), ('MBX', 'S', 'Screen', 'B', 'Broken', 3, 's three'),"
    " (NULL, 'N', 'Nobody', NULL, 'No type', 7, 'orphan');"
    "INSERT INTO Clients_Errors_ACME (Clients, Area, AreaName, Type, TypeName, Grade, Description) VALUES"
    " ('PCX', 'A', 'Acme case', 'B', 'Acme broken', 9, 'acme nine');";

// Reads through the shared connection. The only connection this program opens is the one named by
// m_pGlobal->connectionName(), so the checks count on both names meaning the same connection.
QVariant scalar(const QString &sSql) { return TestDb::scalar(sSql, TestDb::sharedConnection()); }

// Drives the dialog as a user would, finding its widgets by object name. Each name passed in must
// belong to an existing child of the right type, because the helpers use the result of findChild()
// at once and a renamed widget would give them a null pointer.
struct Dialog {
    std::unique_ptr<ZlcAddDefectCodeDlg> pDialog;

    explicit Dialog(const QString &sOwner) : pDialog(std::make_unique<ZlcAddDefectCodeDlg>(nullptr, sOwner))
    {
        // Shown with show() instead of exec(), so the constructor returns and the test can work on
        // the widgets. Whether the dialog has closed is read later from result() and isVisible().
        pDialog->show();
    }
    QComboBox *combo(const char *pName) const { return pDialog->findChild<QComboBox *>(QLatin1String(pName)); }
    QString label(const char *pName) const { return pDialog->findChild<QLabel *>(QLatin1String(pName))->text(); }
    QStringList items(const char *pName) const
    {
        QStringList list;
        for (int i = 0; i < combo(pName)->count(); ++i)
            list << combo(pName)->itemText(i);
        return list;
    }
    // Selects the entry with exactly this text and tells whether it was a real choice. In {"",
    // "Case"} the text "Case" has index 1 and gives true. A missing text gives index -1, which
    // clears the selection and returns false, and the blank entry at index 0 counts as no choice
    // too.
    bool choose(const char *pName, const QString &sText) const
    {
        const int index = combo(pName)->findText(sText);
        combo(pName)->setCurrentIndex(index);
        return index > 0;
    }
    // Types the text key by key, so it passes through the line edit like user input. The field is
    // cleared first because the keys go in at the cursor. An empty text leaves the field empty.
    void describe(const QString &sText) const
    {
        auto *pEdit = pDialog->findChild<QLineEdit *>(QStringLiteral("lne_Desc"));
        pEdit->clear();
        QTest::keyClicks(pEdit, sText);
    }
    // The click is handled before this returns, including any modal box the dialog opens on the
    // way. A ModalAnswerer therefore has to be set up before save() is called, not after it.
    void save() const { QTest::mouseClick(pDialog->findChild<QPushButton *>(QStringLiteral("btn_Ok")), Qt::LeftButton); }
};

} // namespace

// One database serves the whole run, and init() refills both code tables before each test function
// and each of its data rows. Tests may therefore insert codes freely and still count on the grades
// in kCodes.
class tst_ZlcAddDefectCodeDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void listsBeforeAChoice();
    void nextGradeAndCode_data();
    void nextGradeAndCode();
    void ownerTableOnly();
    void refusedChoices_data();
    void refusedChoices();
    void failedInsertKeepsChoice();
    void cancel();

private:
    std::unique_ptr<ZlcGlobal> m_pGlobal;
    QString m_sDatabase;
};

void tst_ZlcAddDefectCodeDlg::initTestCase()
{
    TESTDB_REQUIRE();
    m_sDatabase = TestDb::createDatabase();
    QVERIFY(!m_sDatabase.isEmpty());
    // LIKE copies the columns, defaults and indexes but no rows, so the owner's table accepts the
    // same inserts as the common one. The suffix is the owner name that ownerTableOnly() hands to
    // the dialog.
    QVERIFY(TestDb::rootExec(QStringLiteral("CREATE TABLE Clients_Errors_ACME LIKE Clients_Errors;"), m_sDatabase));
    // Must exist before the connection is opened, because the connection name is taken from it.
    m_pGlobal = std::make_unique<ZlcGlobal>();
    QVERIFY(TestDb::open(m_pGlobal->connectionName(), m_sDatabase).isOpen());
}

void tst_ZlcAddDefectCodeDlg::init()
{
    // The trigger is dropped before the rows go in. If the one from failedInsertKeepsChoice() were
    // still there, it would refuse the inserts into Clients_Errors in kCodes and every later test
    // would fail here.
    QVERIFY(TestDb::rootExec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_codes;") + QLatin1String(kCodes),
                             m_sDatabase));
}

void tst_ZlcAddDefectCodeDlg::cleanupTestCase()
{
    // The connection is closed first, since its name comes from the object that is reset next.
    TestDb::close(m_pGlobal->connectionName());
    m_pGlobal.reset();
}

void tst_ZlcAddDefectCodeDlg::listsBeforeAChoice()
{
    Dialog dialog{QString()};
    QCOMPARE(dialog.pDialog->windowTitle(), QStringLiteral("Add defect code"));
    QCOMPARE(dialog.items("cmb_Client"),
             (QStringList{"", "PC Vettor", "Mobile Vettor", QString::fromUtf8("HW Vettor \u2013 USB devices"),
                          QString::fromUtf8("HW Vettor \u2013 Monitors"), QString::fromUtf8("HW Vettor \u2013 Printers"),
                          QString::fromUtf8("HW Vettor \u2013 Hard drives"),
                          QString::fromUtf8("HW Vettor \u2013 Flash devices"),
                          QString::fromUtf8("HW Vettor \u2013 Detached devices")}));
    // Only rows without client kind, area or type fill the lists until a choice is made.
    QCOMPARE(dialog.items("cmb_Area"), (QStringList{"", "Nobody"}));
    // The orphan row has the type name 'No type' but a NULL type, and it is not offered here. Its
    // grade is offered below as the stored 7, not as the next free number that a full choice leads
    // to.
    QCOMPARE(dialog.items("cmb_Type"), QStringList{""});
    QCOMPARE(dialog.items("cmb_Grade"), (QStringList{"", "7"}));
    // The combo is editable, otherwise lineEdit() would be null, but its edit is read-only: the
    // user can pick an entry and cannot type a value of their own.
    QVERIFY(dialog.combo("cmb_Area")->lineEdit()->isReadOnly());
}

void tst_ZlcAddDefectCodeDlg::nextGradeAndCode_data()
{
    QTest::addColumn<QString>("description");
    QTest::newRow("text") << "Broken hinge";
    // Three blanks count as a description and are stored untrimmed, whereas refusedChoices() shows
    // that an empty one is refused.
    QTest::newRow("blanks only") << "   ";
}

void tst_ZlcAddDefectCodeDlg::nextGradeAndCode()
{
    QFETCH(QString, description);
    Dialog dialog{QString()};
    QVERIFY(dialog.choose("cmb_Client", QStringLiteral("PC Vettor")));
    QCOMPARE(dialog.label("lbl_ClientValue"), QStringLiteral("PCX"));
    // 'Screen' is missing because only MBX has codes in that area.
    QCOMPARE(dialog.items("cmb_Area"), (QStringList{"", "Case"}));
    QVERIFY(dialog.choose("cmb_Area", QStringLiteral("Case")));
    QCOMPARE(dialog.label("lbl_AreaValue"), QStringLiteral("A"));
    // Every type of the area, whichever client kind uses it.
    QCOMPARE(dialog.items("cmb_Type"), (QStringList{"", "Broken", "Cracked", "Zapped"}));
    QVERIFY(dialog.choose("cmb_Type", QStringLiteral("Broken")));
    QCOMPARE(dialog.label("lbl_TypeValue"), QStringLiteral("B"));
    // The proposal is the highest grade plus one, not the first gap: PCX has grades 1, 2 and 5 for
    // area A and type B, so 6 is offered and 3 is not.
    QCOMPARE(dialog.items("cmb_Grade"), (QStringList{"", "6"}));
    QVERIFY(dialog.choose("cmb_Grade", QStringLiteral("6")));
    QCOMPARE(dialog.label("lbl_GradeValue"), QStringLiteral("6"));
    // The code is put together from the area, type and grade values: "A", "B" and "6" give "AB6".
    QCOMPARE(dialog.label("lbl_DefectCodeValue"), QStringLiteral("AB6"));

    dialog.describe(description);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    dialog.save();
    QCOMPARE(answerer.texts(), QStringList());
    QCOMPARE(dialog.pDialog->result(), int(QDialog::Accepted));
    QSqlQuery row(QSqlDatabase::database(TestDb::sharedConnection()));
    // Grade 6 alone is enough to find the new row, because no row of kCodes in the common table
    // has that grade. The second next() below then proves that exactly one row was written.
    QVERIFY(row.exec(QStringLiteral("SELECT Clients, Area, AreaName, Type, TypeName, Grade, Description "
                                    "FROM Clients_Errors WHERE Grade = 6")));
    QVERIFY(row.next());
    QCOMPARE((QStringList{row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                          row.value(3).toString(), row.value(4).toString(), row.value(5).toString(),
                          row.value(6).toString()}),
             (QStringList{"PCX", "A", "Case", "B", "Broken", "6", description}));
    QVERIFY(!row.next());
    // The other columns keep their defaults.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Errors WHERE Grade = 6 AND Transform1 <=> "
                                   "DEFAULT(Transform1) AND Value <=> DEFAULT(Value)"))
                 .toInt(),
             1);
}

void tst_ZlcAddDefectCodeDlg::ownerTableOnly()
{
    Dialog dialog(QStringLiteral("ACME"));
    QVERIFY(dialog.choose("cmb_Client", QStringLiteral("PC Vettor")));
    // The area name comes from the owner's table. 'Case' from the common table is not mixed in,
    // although its rows have the same client kind and area.
    QCOMPARE(dialog.items("cmb_Area"), (QStringList{"", "Acme case"}));
    QVERIFY(dialog.choose("cmb_Area", QStringLiteral("Acme case")));
    QCOMPARE(dialog.items("cmb_Type"), (QStringList{"", "Acme broken"}));
    QVERIFY(dialog.choose("cmb_Type", QStringLiteral("Acme broken")));
    // The owner's highest grade for this type is 9, so 10 is proposed. With the common table's
    // grades it would have been 6.
    QCOMPARE(dialog.items("cmb_Grade"), (QStringList{"", "10"}));
    QVERIFY(dialog.choose("cmb_Grade", QStringLiteral("10")));
    dialog.describe(QStringLiteral("acme ten"));
    // Counted before saving, so that the last check can show the common table gained no row.
    const int common = scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Errors")).toInt();
    dialog.save();
    QCOMPARE(dialog.pDialog->result(), int(QDialog::Accepted));
    QCOMPARE(scalar(QStringLiteral("SELECT Description FROM Clients_Errors_ACME WHERE Grade = 10")).toString(),
             QStringLiteral("acme ten"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Errors")).toInt(), common);
}

void tst_ZlcAddDefectCodeDlg::refusedChoices_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("description");
    QTest::newRow("type of another client kind") << "" << "Zapped" << "text";
    QTest::newRow("empty description") << "" << "Broken" << "";
    // The backtick would end a quoted table name and let the rest run as a statement of its own.
    // The query on Units at the end of refusedChoices() shows that the table is still there.
    QTest::newRow("owner name outside the rule") << "ACME`; DROP TABLE Units; --" << "Broken" << "text";
}

// Nothing is written, and the dialog stays open.
void tst_ZlcAddDefectCodeDlg::refusedChoices()
{
    QFETCH(QString, owner);
    QFETCH(QString, type);
    QFETCH(QString, description);
    Dialog dialog(owner);
    // The results of these calls are not checked, because with the odd owner name the area list is
    // empty and "Case" cannot be found.
    dialog.choose("cmb_Client", QStringLiteral("PC Vettor"));
    dialog.choose("cmb_Area", QStringLiteral("Case"));
    dialog.choose("cmb_Type", type);
    if (type == QLatin1String("Zapped")) {
        // The client kind has no code of that area and type: no grade to offer.
        QCOMPARE(dialog.items("cmb_Grade"), (QStringList{"", ""}));
        // Selected by index, since choose() with an empty text would find the first blank entry at
        // 0. Picking the second blank entry must not produce a code.
        dialog.combo("cmb_Grade")->setCurrentIndex(1);
        QCOMPARE(dialog.label("lbl_DefectCodeValue"), QString());
    } else if (!owner.isEmpty()) {
        // Not even the blank first entry is there, unlike the lists of a usable owner.
        QCOMPARE(dialog.combo("cmb_Area")->count(), 0);
    } else {
        // Only the row with the empty description gets here. Every list then has a valid choice,
        // so the missing description alone causes the refusal.
        dialog.choose("cmb_Grade", QStringLiteral("6"));
    }
    dialog.describe(description);
    const int before = scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Errors")).toInt();
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    dialog.save();
    // The comparison is case-sensitive, and this title has a small "m" while the box for a failed
    // insert has a capital one.
    QCOMPARE(answerer.titles(), QStringList{"Stalwen manager"});
    QCOMPARE(answerer.texts(), QStringList{"Please select a value for all fields"});
    QVERIFY(dialog.pDialog->isVisible());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Errors")).toInt(), before);
    QVERIFY(scalar(QStringLiteral("SELECT COUNT(*) FROM Units")).isValid());
}

void tst_ZlcAddDefectCodeDlg::failedInsertKeepsChoice()
{
    // The trigger is created after init() has filled the tables, so it hits only the insert made
    // by the dialog. SIGNAL makes that insert fail with the given text.
    QVERIFY(TestDb::rootExec(QStringLiteral("CREATE TRIGGER refuse_codes BEFORE INSERT ON Clients_Errors FOR EACH ROW "
                                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'codes are frozen';"),
                             m_sDatabase));
    Dialog dialog{QString()};
    dialog.choose("cmb_Client", QStringLiteral("PC Vettor"));
    dialog.choose("cmb_Area", QStringLiteral("Case"));
    dialog.choose("cmb_Type", QStringLiteral("Cracked"));
    // PCX has only grade 1 for type C, so 2 is proposed and the code below becomes "AC2".
    QVERIFY(dialog.choose("cmb_Grade", QStringLiteral("2")));
    dialog.describe(QStringLiteral("c two"));
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    dialog.save();
    QCOMPARE(answerer.titles(), QStringList{"Stalwen Manager"});
    QCOMPARE(answerer.texts().size(), 1);
    // Only the server's message is looked for, so the box may put other text around it.
    QVERIFY2(answerer.texts().first().contains(QStringLiteral("codes are frozen")), qPrintable(answerer.texts().first()));
    QVERIFY(dialog.pDialog->isVisible());
    QCOMPARE(dialog.label("lbl_DefectCodeValue"), QStringLiteral("AC2"));
    QCOMPARE(dialog.combo("cmb_Type")->currentText(), QStringLiteral("Cracked"));
    // The one row is 'c one' from kCodes, so the refused code left nothing behind.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Errors WHERE Type = 'C'")).toInt(), 1);
}

void tst_ZlcAddDefectCodeDlg::cancel()
{
    Dialog dialog{QString()};
    QTest::mouseClick(dialog.pDialog->findChild<QPushButton *>(QStringLiteral("btn_Cancel")), Qt::LeftButton);
    QCOMPARE(dialog.pDialog->result(), int(QDialog::Rejected));
}

// The Q_OBJECT class is defined in this source file, so the generated moc code has to be included
// after it.
QTEST_MAIN(tst_ZlcAddDefectCodeDlg)
#include "tst_zlcadddefectcodedlg.moc"
