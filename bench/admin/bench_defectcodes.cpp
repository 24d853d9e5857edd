// The two ways the tables tab replaces a defect-code table, against a
// private MariaDB: the workbook import of as many codes as the workbook
// reader takes (27,776 rows of 18 cells within its bound of 500,000 cells)
// and the leasing-server synchronisation of 20,000, each row written with
// the progress dialog's event processing. The baseline of each writes the
// same rows with the same prepared statement in one transaction, without a
// dialog. Paired rounds, the tab first in one round and the baseline in the
// next; targets: each at most 1.5 x its baseline, the median of the rounds'
// ratios. The workbook's reading alone is printed beside the import (the
// median of its rounds).

#include "benchapp.h"
#include "benchdbserver.h"
#include "benchrounds.h"

#include "admin/zlcdefectcodereplacer.h"
#include "admin/zlctablesview.h"
#include "core/zlcglobal.h"
#include "net/fieldcodec.h"
#include "xlsx/xlsxdocument.h"
#include "xlsx/xlsxreader.h"

#include "tests/support/modalanswerer.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>

namespace {

// A row of the workbook: the code's 17 texts and its value.
const int kWorkbookColumns = 18;
// As many codes as the workbook reader takes: its cell bound, less the
// header row.
const int kWorkbookCodes = int(XlsxReader::kMaxCells / kWorkbookColumns) - 1;
// Keep this a multiple of 1000, as setupSql() writes whole blocks of 1000 rows and the sync round
// compares the row count with this number. The label of the sync rounds spells the number out as
// well.
const int kServerCodes = 20000;
const int kRounds = 5;
const double kTarget = 1.5;
const char kItadUser[] = "itad_upload";
const char kItadPassword[] = "Itd.Upload-2020";

// Gives 7 descriptive texts and 10 transforms, 17 in all, in the column order of the insert in
// setupSql(). Code 123 gets "A23", "Area 23", "T4", "Type 4" and the grade "123", so areas and
// types repeat while grades stay unique.
QStringList codeTexts(int i)
{
    QStringList texts = {QStringLiteral("PCX"), QStringLiteral("A%1").arg(i % 50), QStringLiteral("Area %1").arg(i % 50),
                         QStringLiteral("T%1").arg(i % 7), QStringLiteral("Type %1").arg(i % 7), QString::number(i),
                         QStringLiteral("Description of code %1").arg(i)};
    for (int t = 1; t <= 10; ++t)
        texts << QStringLiteral("Transform %1 of %2").arg(t).arg(i);
    return texts;
}

// Builds the whole script for the server's start, or returns an empty text when the schema file
// cannot be read.
QString setupSql()
{
    QFile itad(BenchDb::sourcePath(QStringLiteral("db/itad.sql")));
    if (!itad.open(QIODevice::ReadOnly))
        return QString();
    QString sql = QString::fromUtf8(itad.readAll());
    sql += QStringLiteral("UPDATE test_marquent_s.GenParameters SET IntValue = 5;");
    // Makes 20 statements of 1000 rows each, instead of one very long statement or 20,000 single
    // ones.
    for (int first = 0; first < kServerCodes; first += 1000) {
        QStringList rows;
        for (int i = first; i < first + 1000; ++i) {
            const QStringList texts = codeTexts(i);
            QStringList quoted;
            // The texts are quoted without escaping, which works only while codeTexts() produces
            // no quotes or backslashes.
            for (const QString &text : texts)
                quoted << QLatin1Char('\'') + text + QLatin1Char('\'');
            rows << QLatin1Char('(') + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        sql += QStringLiteral("INSERT INTO test_marquent_s.ErrorCodes (Clients, Area, AreaName, Type, TypeName, Grade, "
                              "Description, Transform1, Transform2, Transform3, Transform4, Transform5, Transform6, "
                              "Transform7, Transform8, Transform9, Transform10) VALUES %1;")
                   .arg(rows.join(QLatin1Char(',')));
    }
    // The record is six length-prefixed texts followed by a number, so the order of the appends is
    // its format. It goes into the statement as hexadecimal text, which needs no escaping.
    QByteArray record;
    for (const QString &text : {QString(), QString(), QStringLiteral("17"), QString(), QStringLiteral("__TEST_SPAIN__"),
                                QStringLiteral("ZLBtoITAD")})
        record += packString16(text);
    record += packUInt32(1);
    // LIKE copies the columns and indexes of Clients_Errors, so the import and the sync write to
    // tables of the same structure.
    sql += QStringLiteral("USE zlbc_db; INSERT INTO Lots_Owners (Name, Common, Itad, Data) VALUES ('LEASE_S', 0, 1, "
                          "'%1'); CREATE TABLE Clients_Errors_LEASE_S LIKE Clients_Errors;")
               .arg(QString::fromLatin1(record.toHex()));
    return sql;
}

bool writeWorkbook(const QString &sPath)
{
    XlsxDocument workbook(XlsxDocument::ConstantMemory);
    const QStringList header = ZlcDefectCodeReplacer::columnNames();
    for (int column = 0; column < header.size(); ++column)
        workbook.write(1, column + 1, header.at(column));
    // Row 1 is the header, so code i lands in row i + 2 and the last of the 27,776 codes in row
    // 27,777. That makes 499,986 cells, just inside the reader's bound.
    for (int i = 0; i < kWorkbookCodes; ++i) {
        const QStringList texts = codeTexts(i);
        for (int column = 0; column < texts.size(); ++column)
            workbook.write(i + 2, column + 1, texts.at(column));
        workbook.write(i + 2, kWorkbookColumns, 1.5);
    }
    return workbook.save(sPath);
}

// The same rows through the same statement in one transaction, no dialog.
double baseline(const QString &sTable, int nCodes, double dValue)
{
    // The clock starts before the replacer is built and is read after the commit, so the
    // transaction's own cost is part of the baseline. Any failure gives -1 instead of a time.
    BenchTimer timer;
    ZlcDefectCodeReplacer replacer(sTable);
    if (!replacer.begin())
        return -1;
    for (int i = 0; i < nCodes; ++i)
        if (!replacer.insert(codeTexts(i), dValue))
            return -1;
    return replacer.commit() ? timer.elapsedMs() : -1;
}

// The table name is pasted into the statement because a name cannot be a bound value; the callers
// pass fixed names. The result -1 equals no real count, so a failed query also fails the
// comparison.
int rowCount(const QString &sTable)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sTable)) && query.next() ? query.value(0).toInt() : -1;
}

void choose(ZlcTablesView &view, const char *pCombo, const QString &sText)
{
    // Changing the index emits the combo box's signals, so the view reacts as it does to a user. A
    // text that is not in the list gives index -1, which clears the selection.
    auto *pBox = view.findChild<QComboBox *>(QLatin1String(pCombo));
    pBox->setCurrentIndex(pBox->findText(sText));
}

int run()
{
    // Declared first and therefore destroyed last, after the view and the global object that work
    // with the connection to it.
    BenchDb::Server server(QStringLiteral("defectcodes"));
    QTextStream(stdout) << "starting the server and loading " << kServerCodes << " leasing-server codes\n";
    if (!server.start(setupSql()))
        return 1;
    ZlcGlobal global;
    if (!BenchDb::openConnection(global.connectionName(), server.port()))
        return 1;
    global.setItadHost(QStringLiteral("127.0.0.1"));
    global.setItadPort(QString::number(server.port()));
    global.setItadUser(QLatin1String(kItadUser));
    global.setItadPassword(QLatin1String(kItadPassword));
    const QString workbook = server.filePath(QStringLiteral("codes.xlsx"));
    if (!writeWorkbook(workbook))
        return 1;

    BenchRounds::Rounds reads(QStringLiteral("of the import: reading the workbook"), QStringLiteral("ms"));
    const bool bRead = reads.run(kRounds, [&workbook] {
        BenchTimer timer;
        XlsxReader reader;
        // The fallback is written -1.0 so that both branches are double, the type of a measured
        // time.
        return reader.open(workbook) ? timer.elapsedMs() : -1.0;
    });
    if (!bRead)
        return 1;

    ZlcTablesView view(nullptr);
    view.resize(1400, 600);
    view.show();
    // The defect-code table has to be chosen before the import rounds, since the import works on
    // the view as it is set.
    choose(view, "cmb_TableName", QStringLiteral("Defect codes"));

    const auto importCodes = [&] {
        // Both helpers must exist before the import starts: it runs its file picker and boxes
        // modally and would otherwise wait for a user.
        ModalAnswerer picker;
        picker.pickEveryFile(server.filePath(QString()), workbook);
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Yes);
        BenchTimer timer;
        const bool ok = view.importErrorCodes();
        // The time is taken before the row count is queried, so the check does not add to it.
        const double ms = timer.elapsedMs();
        if (ok && rowCount(QStringLiteral("Clients_Errors")) == kWorkbookCodes)
            return ms;
        QTextStream(stderr) << "the import did not complete\n";
        return -1.0;
    };
    BenchRounds::Paired imports(QStringLiteral("import ratio"), QStringLiteral("import of %1 codes (whole run)").arg(kWorkbookCodes),
                                QStringLiteral("import baseline"));
    // The value 1.5 is the one that writeWorkbook() puts in column 18, so both sides store the
    // same rows.
    const auto importBaseline = [] { return baseline(QStringLiteral("Clients_Errors"), kWorkbookCodes, 1.5); };
    if (!imports.run(kRounds, importCodes, importBaseline))
        return 1;

    // The owner is switched only after the import rounds, which check Clients_Errors; from here on
    // the checked table is the one of LEASE_S.
    choose(view, "cmb_Owners", QStringLiteral("LEASE_S"));
    const auto syncCodes = [&] {
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Yes);
        quint32 nVersion = 0;
        BenchTimer timer;
        const bool ok = view.syncFromOrvane(&view, QStringLiteral("test_marquent_s"), 1, nVersion);
        const double ms = timer.elapsedMs();
        // A round counts only if all 20,000 rows arrived, so a sync that stopped early cannot pass
        // as a fast one.
        if (ok && rowCount(QStringLiteral("Clients_Errors_LEASE_S")) == kServerCodes)
            return ms;
        QTextStream(stderr) << "the synchronisation did not complete\n";
        return -1.0;
    };
    BenchRounds::Paired syncs(QStringLiteral("sync ratio"), QStringLiteral("sync of 20000 codes"),
                              QStringLiteral("sync baseline"));
    const auto syncBaseline = [] { return baseline(QStringLiteral("Clients_Errors_LEASE_S"), kServerCodes, 0); };
    if (!syncs.run(kRounds, syncCodes, syncBaseline))
        return 1;

    reads.report();
    imports.report(kTarget);
    // Takes the reading off the import before dividing by the baseline. With medians of 900 ms for
    // the import, 300 ms for the reading and 500 ms for the baseline, the ratio is (900 - 300) /
    // 500 = 1.2.
    BenchTimer::report(QStringLiteral("import ratio without the reading (medians)"),
                       (imports.program().median() - reads.values().median()) / imports.floor().median(),
                       QStringLiteral("x"));
    syncs.report(kTarget);
    // Zero tells that every round completed; a ratio above the target does not change it.
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // run() is handed over instead of being called here, because the widgets it creates need a
    // QApplication first.
    return runWidgetsBench(argc, argv, run);
}
