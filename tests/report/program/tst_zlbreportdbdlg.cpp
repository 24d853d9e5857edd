#include "report/program/zlbreportdbdlg.h"
#include "report/program/zlbreportcontext.h"
#include "report/program/zlbreporttemplate.h"

#include "support/modalanswerer.h"
#include "support/shareddbfixture.h"
#include "net/fieldcodec.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexpreviewoutput.h"
#include "report/engine/pagrexpreviewwindow.h"
#include "support/namedchild.h"
#include "support/report/pagrextestdatasource.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

// A report of one label over the source "ctx", which records what the run hands it.
QString definition(const QString &label)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<Pagrex version=\"2.20.1\" name=\"library\" type=\"report\">"
                          "<options><pagesize width=\"100\" height=\"60\">CUSTOM</pagesize></options>"
                          "<datasources><datasource id=\"ctx\" type=\"custom\"/></datasources>"
                          "<details><detail datasource=\"ctx\" height=\"10\"><items>"
                          "<label id=\"l\" posX=\"1\" posY=\"1\" width=\"60\" height=\"8\">%1</label>"
                          "</items></detail></details></Pagrex>")
        .arg(label);
}

QString params(quint32 kind, quint32 transform)
{
    return QString::fromLatin1(encodeReportParams(kind, transform).toHex());
}

QString layout3(const QString &xml)
{
    return QString::fromLatin1(encodeReportDefinition(xml).toHex());
}

QString layout0(const QString &xml)
{
    return QString::fromLatin1(
        (packUInt32(0) + packBytes16("COMMON") + packUInt32(1) + packBytes16(xml.toUtf8())).toHex());
}

QString layout1(const QString &xml)
{
    const QByteArray bytes = xml.toUtf8();
    const int half = bytes.size() / 2;
    return QString::fromLatin1((packUInt32(1) + packBytes16("COMMON") + packUInt32(1) + packUInt32(2)
                                + packBytes16(bytes.left(half)) + packBytes16(bytes.mid(half)))
                                   .toHex());
}

// A window that hands the library its own context, as the designer does.
class ContextWindow : public QWidget, public ZlbReportContext
{
public:
    QString serverId() const override { return QStringLiteral("designer-server"); }
    QByteArray codecKey() const override { return QByteArrayLiteral("designer-key"); }
    QString connectionName() const override { return QStringLiteral("designer-connection"); }
    const QVariantMap &reportParameters() const override { return m_parameters; }
    QVariantMap m_parameters{{QStringLiteral("Who"), QStringLiteral("tester")}};
};

struct SeenContext
{
    QString serverId;
    QByteArray codecKey;
    QString connectionName;
    QVariant who;
};
SeenContext g_seen;

} // namespace

class tst_ZlbReportDbDlg : public QObject, private SharedDbFixture
{
    Q_OBJECT

private:

    std::unique_ptr<ZlbReportDbDlg> filled(QWidget *parent = nullptr)
    {
        std::unique_ptr<ZlbReportDbDlg> dialog(new ZlbReportDbDlg(parent));
        dialog->show();
        auto *table = namedChild<QTableWidget>(dialog.get(), "tbl_Reports");
        if (!QTest::qWaitFor([table] { return table->rowCount() == 6; }))
            qWarning() << "table not filled:" << table->rowCount();
        return dialog;
    }

    static QStringList column(QTableWidget *table, int col)
    {
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row)
            texts << (table->item(row, col) ? table->item(row, col)->text() : QStringLiteral("<none>"));
        return texts;
    }

    static int rowOf(QTableWidget *table, const QString &name, int nth = 0)
    {
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 0) && table->item(row, 0)->text() == name && nth-- == 0)
                return row;
        }
        return -1;
    }

    static void clickRow(QTableWidget *table, int row)
    {
        const QRect cell = table->visualItemRect(table->item(row, 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    // "ID:Name" of the report rows, by ID.
    QStringList storedNames()
    {
        QStringList names;
        QSqlQuery q(db());
        q.exec(QStringLiteral("SELECT ID, Name FROM Clients_Formats WHERE Type = 1 ORDER BY ID"));
        while (q.next())
            names << QStringLiteral("%1:%2").arg(q.value(0).toInt()).arg(q.value(1).toString());
        return names;
    }

    void rename(QTableWidget *table, int row, const QString &text)
    {
        const QRect cell = table->visualItemRect(table->item(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QLineEdit *editor = nullptr;
        QTRY_VERIFY((editor = table->viewport()->findChild<QLineEdit *>()) && editor->isVisible());
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

private slots:
    void initTestCase();
    void cleanupTestCase() { closeSharedDatabase(); }
    void init();

    void listFollowsWindow();
    void renameInPlace_data();
    void renameInPlace();
    void showInColumnKeepsWidth();
    void nothingChosen_data();
    void nothingChosen();
    void deleteChosenRowOnly_data();
    void deleteChosenRowOnly();
    void failedDeleteShowsError();
    void editHandsDefinition_data();
    void editHandsDefinition();
    void previewInModalWindow();
    void failingTemplateShowsMessage();
    void previewContext_data();
    void previewContext();
};

void tst_ZlbReportDbDlg::initTestCase()
{
    if (!openSharedDatabase(this))
        return;
    m_pGlobal->setMainServerId(QStringLiteral("program-server"));
    m_pGlobal->setCipherKey(QByteArrayLiteral("program-key"));
    PagrexTestDataSource::registerSource(QStringLiteral("ctx"), {QStringLiteral("c")}, {{1}},
                                         [](PagrexTestDataSource *source) {
                                             auto *owner = qobject_cast<PagrexDef *>(source->parent());
                                             if (!owner)
                                                 return;
                                             g_seen = {owner->programContext().serverId, owner->programContext().codecKey,
                                                       owner->programContext().connectionName, owner->parameter(QStringLiteral("Who"))};
                                         });
}

void tst_ZlbReportDbDlg::init()
{
    TESTDB_REQUIRE();
    g_seen = SeenContext();
    QSqlQuery q(db());
    QVERIFY(TestDb::rootExec(QStringLiteral("DROP TRIGGER IF EXISTS keep_formats"), TestDb::databaseName()));
    QVERIFY(q.exec(QStringLiteral("DELETE FROM Clients_Formats")));
    QVERIFY(insertFormat(1, QStringLiteral("Beta"), 1, params(3, 4), layout3(definition(QStringLiteral("beta")))));
    QVERIFY(insertFormat(2, QStringLiteral("alpha"), 1, params(0, 0), layout0(definition(QStringLiteral("alpha")))));
    QVERIFY(insertFormat(3, QStringLiteral("Gamma"), 1, params(9, 0), layout3(QStringLiteral("<NotAReport/>"))));
    QVERIFY(insertFormat(4, QStringLiteral("Delta"), 1, params(5, 2), layout1(definition(QStringLiteral("delta")))));
    QVERIFY(insertFormat(5, QStringLiteral("Twin"), 1, params(1, 0), layout3(definition(QStringLiteral("twin one")))));
    QVERIFY(insertFormat(6, QStringLiteral("Twin"), 1, params(2, 0), layout3(definition(QStringLiteral("twin two")))));
    // An export format named like a report is none of the library's business.
    QVERIFY(insertFormat(7, QStringLiteral("Delta 2"), 2, params(0, 0), QString()));
}

void tst_ZlbReportDbDlg::listFollowsWindow()
{
    std::unique_ptr<ZlbReportDbDlg> dialog(new ZlbReportDbDlg);
    dialog->show();
    auto *table = namedChild<QTableWidget>(dialog.get(), "tbl_Reports");
    QCOMPARE(dialog->windowTitle(), QString("Report database"));
    QCOMPARE(table->rowCount(), 0);
    QTRY_COMPARE(table->rowCount(), 6);
    QCOMPARE(column(table, 0), QStringList({"alpha", "Beta", "Delta", "Gamma", "Twin", "Twin"}));
    QCOMPARE(column(table, 1),
             QStringList({"Lots", "Erasable devices", "New units", "", "Units", "Selected units"}));
    QVERIFY(!(table->item(0, 1)->flags() & Qt::ItemIsEditable));
    QVERIFY(table->isSortingEnabled());
}

void tst_ZlbReportDbDlg::renameInPlace_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("nth");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("message");
    const QStringList untouched{"1:Beta", "2:alpha", "3:Gamma", "4:Delta", "5:Twin", "6:Twin"};
    QTest::newRow("empty puts the old name back") << "Delta" << 0 << "" << "Delta" << untouched << "";
    QTest::newRow("another template's exact name is refused")
        << "Delta" << 0 << "Beta" << "Delta" << untouched << "A report named 'Beta' already exists.";
    QStringList lower = untouched;
    lower[3] = QStringLiteral("4:beta");
    QTest::newRow("a name differing in case is another name") << "Delta" << 0 << "beta" << "beta" << lower << "";
    QStringList twin = untouched;
    twin[5] = QStringLiteral("6:Twin B");
    QTest::newRow("only that row of two sharing a name") << "Twin" << 1 << "Twin B" << "Twin B" << twin << "";
    QStringList export2 = untouched;
    export2[3] = QStringLiteral("4:Delta 2");
    QTest::newRow("an export format's name is free") << "Delta" << 0 << "Delta 2" << "Delta 2" << export2 << "";
}

void tst_ZlbReportDbDlg::renameInPlace()
{
    QFETCH(QString, from);
    QFETCH(int, nth);
    QFETCH(QString, to);
    QFETCH(QString, shown);
    QFETCH(QStringList, stored);
    QFETCH(QString, message);
    auto dialog = filled();
    auto *table = namedChild<QTableWidget>(dialog.get(), "tbl_Reports");
    const int row = rowOf(table, from, nth);
    QVERIFY(row >= 0);
    QTableWidgetItem *item = table->item(row, 0);
    ModalAnswerer script;
    if (!message.isEmpty())
        script.thenAnswer(QMessageBox::Ok);
    rename(table, row, to);
    QTRY_VERIFY(script.finished());
    QTRY_COMPARE(item->text(), shown);
    QCOMPARE(storedNames(), stored);
    QCOMPARE(script.boxes.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(script.boxes.at(0).text, message);
}

void tst_ZlbReportDbDlg::showInColumnKeepsWidth()
{
    auto dialog = filled();
    auto *table = namedChild<QTableWidget>(dialog.get(), "tbl_Reports");
    const int showIn = dialog->fontMetrics().horizontalAdvance(QStringLiteral("=Erasable=devices="));
    QTRY_COMPARE(table->columnWidth(1), showIn);
    dialog->resize(dialog->width() + 300, dialog->height());
    QTRY_COMPARE(table->columnWidth(0), table->width() - showIn - 20);
    QCOMPARE(table->columnWidth(1), showIn);
}

void tst_ZlbReportDbDlg::nothingChosen_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("Edit") << "btn_Edit" << "Please select report";
    QTest::newRow("Edit a copy") << "btn_EditCopy" << "Please select report";
    QTest::newRow("Preview") << "btn_Preview" << "Please select report";
    QTest::newRow("Delete") << "btn_Delete" << "Please select a report";
}

void tst_ZlbReportDbDlg::nothingChosen()
{
    QFETCH(QString, button);
    QFETCH(QString, text);
    auto dialog = filled();
    auto *table = namedChild<QTableWidget>(dialog.get(), "tbl_Reports");
    for (int attempt = 0; attempt < 2; ++attempt) {
        ModalAnswerer script;
        script.thenAnswer(QMessageBox::Ok);
        QTest::mouseClick(namedChild<QPushButton>(dialog.get(), button.toLatin1().constData()), Qt::LeftButton);
        QTRY_VERIFY(script.finished());
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes.at(0).title, QString("No selection"));
        QCOMPARE(script.boxes.at(0).text, text);
        // The focus the message hands back to the table chooses no row.
        QCOMPARE(dialog->focusWidget(), static_cast<QWidget *>(table));
    }
    QVERIFY(dialog->isVisible());
    QCOMPARE(storedNames().size(), 6);
}

void tst_ZlbReportDbDlg::deleteChosenRowOnly_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<int>("keyDowns");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("stored");
    const QStringList all{"1:Beta", "2:alpha", "3:Gamma", "4:Delta", "5:Twin", "6:Twin"};
    QTest::newRow("clicked row, yes") << "Beta" << 0 << int(QMessageBox::Yes)
                                      << QStringList{"2:alpha", "3:Gamma", "4:Delta", "5:Twin", "6:Twin"};
    QTest::newRow("moved to with the keys, yes")
        << "alpha" << 2 << int(QMessageBox::Yes) << QStringList{"1:Beta", "2:alpha", "3:Gamma", "5:Twin", "6:Twin"};
    QTest::newRow("one of two sharing a name")
        << "Gamma" << 2 << int(QMessageBox::Yes) << QStringList{"1:Beta", "2:alpha", "3:Gamma", "4:Delta", "5:Twin"};
    QTest::newRow("no keeps it") << "Beta" << 0 << int(QMessageBox::No) << all;
}

void tst_ZlbReportDbDlg::deleteChosenRowOnly()
{
    QFETCH(QString, clicked);
    QFETCH(int, keyDowns);
    QFETCH(int, answer);
    QFETCH(QStringList, stored);
    auto dialog = filled();
    auto *table = namedChild<QTableWidget>(dialog.get(), "tbl_Reports");
    clickRow(table, rowOf(table, clicked));
    for (int n = 0; n < keyDowns; ++n)
        QTest::keyClick(table, Qt::Key_Down);
    ModalAnswerer script;
    bool noIsDefault = false;
    script.then<QMessageBox>([&](QMessageBox *box) {
        script.boxes.append({box->windowTitle(), box->text()});
        noIsDefault = box->defaultButton() == box->button(QMessageBox::No)
                      && box->escapeButton() == box->button(QMessageBox::No);
        box->button(QMessageBox::StandardButton(answer))->click();
    });
    QTest::mouseClick(namedChild<QPushButton>(dialog.get(), "btn_Delete"), Qt::LeftButton);
    QTRY_VERIFY(script.finished());
    QCOMPARE(script.boxes.size(), 1);
    QCOMPARE(script.boxes.at(0).title, QString("Delete report"));
    QCOMPARE(script.boxes.at(0).text, QString("Are you sure that you want to delete selected report ?"));
    QVERIFY(noIsDefault);
    QCOMPARE(storedNames(), stored);
    QTRY_COMPARE(table->rowCount(), stored.size());
}

void tst_ZlbReportDbDlg::failedDeleteShowsError()
{
    QString error;
    QVERIFY2(TestDb::rootExec(QStringLiteral("CREATE TRIGGER keep_formats BEFORE DELETE ON Clients_Formats "
                                             "FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'templates are kept'"),
                              TestDb::databaseName(), &error),
             qPrintable(error));
    auto dialog = filled();
    auto *table = namedChild<QTableWidget>(dialog.get(), "tbl_Reports");
    clickRow(table, rowOf(table, QStringLiteral("Beta")));
    ModalAnswerer script;
    script.thenAnswer(QMessageBox::Yes);
    script.thenAnswer(QMessageBox::Ok);
    QTest::mouseClick(namedChild<QPushButton>(dialog.get(), "btn_Delete"), Qt::LeftButton);
    QTRY_VERIFY(script.finished());
    QCOMPARE(script.boxes.size(), 2);
    QCOMPARE(script.boxes.at(1).title, QString("Error"));
    QVERIFY2(script.boxes.at(1).text.startsWith(QStringLiteral("Unable to delete report\nMySQL ERROR: ")),
             qPrintable(script.boxes.at(1).text));
    QVERIFY(script.boxes.at(1).text.contains(QStringLiteral("templates are kept")));
    QCOMPARE(storedNames().size(), 6);
    QCOMPARE(table->rowCount(), 6);
}

void tst_ZlbReportDbDlg::editHandsDefinition_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("transform");
    QTest::newRow("layout 3, edit") << "Beta" << "btn_Edit" << "beta" << false << 3 << 4;
    QTest::newRow("layout 0, edit") << "alpha" << "btn_Edit" << "alpha" << false << 0 << 0;
    QTest::newRow("layout 1, edit a copy") << "Delta" << "btn_EditCopy" << "delta" << true << 5 << 2;
    QTest::newRow("second of two sharing a name") << "Twin" << "btn_EditCopy" << "twin two" << true << 2 << 0;
}

void tst_ZlbReportDbDlg::editHandsDefinition()
{
    QFETCH(QString, name);
    QFETCH(QString, button);
    QFETCH(QString, label);
    QFETCH(bool, copy);
    QFETCH(int, kind);
    QFETCH(int, transform);
    auto dialog = filled();
    auto *table = namedChild<QTableWidget>(dialog.get(), "tbl_Reports");
    clickRow(table, rowOf(table, name, label == QLatin1String("twin two") ? 1 : 0));
    QTest::mouseClick(namedChild<QPushButton>(dialog.get(), button.toLatin1().constData()), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    const PagrexSource source = dialog->reportSource();
    QCOMPARE(source.sourceType(), int(PagrexSource::XmlTextSource));
    QCOMPARE(source.xmlText(), definition(label));
    QCOMPARE(source.fileName(), name);
    QCOMPARE(dialog->isEditCopy(), copy);
    QCOMPARE(dialog->showInKind(), kind);
    QCOMPARE(dialog->descriptionTransform(), transform);
}

void tst_ZlbReportDbDlg::previewInModalWindow()
{
    auto dialog = filled();
    auto *table = namedChild<QTableWidget>(dialog.get(), "tbl_Reports");
    clickRow(table, rowOf(table, QStringLiteral("Beta")));
    ModalAnswerer script;
    int pages = -1;
    Qt::WindowModality modality = Qt::NonModal;
    script.then<PagrexPreviewWindow>([&](PagrexPreviewWindow *window) {
        modality = window->windowModality();
        pages = window->output() ? window->output()->pageCount() : -1;
        window->close();
    });
    QTest::mouseClick(namedChild<QPushButton>(dialog.get(), "btn_Preview"), Qt::LeftButton);
    QTRY_VERIFY(script.finished());
    QCOMPARE(modality, Qt::ApplicationModal);
    QCOMPARE(pages, 1);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
}

void tst_ZlbReportDbDlg::failingTemplateShowsMessage()
{
    auto dialog = filled();
    auto *table = namedChild<QTableWidget>(dialog.get(), "tbl_Reports");
    clickRow(table, rowOf(table, QStringLiteral("Gamma")));
    ModalAnswerer script;
    script.thenAnswer(QMessageBox::Ok);
    QTest::mouseClick(namedChild<QPushButton>(dialog.get(), "btn_Preview"), Qt::LeftButton);
    QTRY_VERIFY(script.finished());
    QCOMPARE(script.boxes.size(), 1);
    QCOMPARE(script.boxes.at(0).title, QString("Stalwen Manager"));
    QVERIFY(!script.boxes.at(0).text.isEmpty());
}

void tst_ZlbReportDbDlg::previewContext_data()
{
    QTest::addColumn<bool>("designer");
    QTest::newRow("the designer's context handed in") << true;
    QTest::newRow("no context handed in") << false;
}

void tst_ZlbReportDbDlg::previewContext()
{
    QFETCH(bool, designer);
    std::unique_ptr<ContextWindow> parent(new ContextWindow);
    ZlbReportDbDlg *dialog = new ZlbReportDbDlg(parent.get());
    if (designer)
        dialog->setReportContext(parent.get());
    dialog->show();
    auto *table = namedChild<QTableWidget>(dialog, "tbl_Reports");
    QTRY_COMPARE(table->rowCount(), 6);
    clickRow(table, rowOf(table, QStringLiteral("Beta")));
    ModalAnswerer script;
    script.then<PagrexPreviewWindow>([](PagrexPreviewWindow *window) { window->close(); });
    QTest::mouseClick(namedChild<QPushButton>(dialog, "btn_Preview"), Qt::LeftButton);
    QTRY_VERIFY(script.finished());
    if (designer) {
        QCOMPARE(g_seen.serverId, QString("designer-server"));
        QCOMPARE(g_seen.codecKey, QByteArray("designer-key"));
        QCOMPARE(g_seen.connectionName, QString("designer-connection"));
        QCOMPARE(g_seen.who.toString(), QString("tester"));
    } else {
        // Neither the parent window nor the program's session is asked.
        QCOMPARE(g_seen.serverId, QString());
        QCOMPARE(g_seen.codecKey, QByteArray());
        QCOMPARE(g_seen.connectionName, QString());
        QVERIFY(!g_seen.who.isValid());
    }
}

QTEST_MAIN(tst_ZlbReportDbDlg)
#include "tst_zlbreportdbdlg.moc"
