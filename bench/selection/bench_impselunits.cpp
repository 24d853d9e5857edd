// Reading one spreadsheet column for the Selected units imports. A sheet
// of 65,535 serials in one column (inline strings, so that the sheet part
// holds every value) is read (1) through XlsxReader and the imports'
// cell-to-text rule, and (2) by one plain QXmlStreamReader pass over the
// same sheet XML taken from the archive; both sides read the part from the
// archive. Target ratio (1)/(2) at most 1.5. Then (3) the serial look-up of
// those 65,535 values against a private MariaDB server of 65,535 units.
// Best of three interleaved rounds each.
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "core/zlcglobal.h"
#include "lots/zlcownerlimit.h"
#include "selection/zlcimportcell.h"
#include "selection/zlcimpselunitsdlg.h"
#include "xlsx/xlsxdocument.h"
#include "xlsx/xlsxreader.h"
#include "zip/ziparchive.h"

#include "benchapp.h"
#include "benchtimer.h"
#include "lots/lotsbenchserver.h"

#include <memory>

namespace {

const int kRows = 65535;
const int kRounds = 3;
const char kSheetPart[] = "xl/worksheets/sheet1.xml";

QString serial(int row)
{
    return QStringLiteral("SN%1").arg(row, 6, 10, QLatin1Char('0'));
}

bool writeSheet(const QString &sPath)
{
    XlsxDocument document(XlsxDocument::ConstantMemory);
    for (int row = 1; row <= kRows; ++row)
        if (!document.write(row, 1, serial(row)))
            return false;
    return document.save(sPath);
}

// (1): every cell of the column as the import reads it.
double readThroughReader(const QString &sPath, QStringList *pValues)
{
    BenchTimer timer;
    XlsxReader reader;
    reader.open(sPath);
    QStringList values;
    values.reserve(kRows);
    for (int row = 1; row <= kRows; ++row)
        values << ZlcImportCell::text(reader, row, 1, ZlcImportCell::Spacing::Trimmed);
    const double ms = timer.elapsedMs();
    *pValues = values;
    return ms;
}

// (2): the sheet part out of the archive and one pass over its XML, the
// text of every cell kept.
double readPlainXml(const QString &sPath, int *pTexts)
{
    BenchTimer timer;
    ZipArchive zip;
    zip.open(sPath, ZipArchive::ReadOnly);
    const QByteArray xml = zip.readEntry(QLatin1String(kSheetPart));
    QXmlStreamReader stream(xml);
    QStringList texts;
    texts.reserve(kRows);
    while (!stream.atEnd()) {
        if (stream.readNext() == QXmlStreamReader::StartElement && stream.name() == QLatin1String("t"))
            texts << stream.readElementText();
    }
    const double ms = timer.elapsedMs();
    *pTexts = stream.hasError() ? -1 : texts.size();
    return ms;
}

QString unitsSql()
{
    return QStringLiteral("INSERT INTO Lots (LotID, Owner, Status, Created) VALUES (1001, 'A', 0, NOW());"
                          "INSERT INTO Units (UnitID, LotID, SerialNumber, AssetTag, Audited) "
                          "SELECT 100000 + seq, 1001, CONCAT('SN', LPAD(seq, 6, '0')), CONCAT('T', seq), "
                          "'2024-02-01 09:00:00' FROM seq_1_to_%1;")
        .arg(kRows);
}

int run()
{
    QTemporaryDir dir;
    const QString sPath = dir.filePath(QStringLiteral("column.xlsx"));
    if (!dir.isValid() || !writeSheet(sPath)) {
        QTextStream(stderr) << "the sheet could not be written\n";
        return 1;
    }
    double readerBest = -1;
    double plainBest = -1;
    QStringList values;
    for (int round = 0; round < kRounds; ++round) {
        const double readerMs = readThroughReader(sPath, &values);
        int texts = 0;
        const double plainMs = readPlainXml(sPath, &texts);
        if (values.size() != kRows || values.last() != serial(kRows) || texts != kRows) {
            QTextStream(stderr) << "cells: reader " << values.size() << ", plain " << texts << '\n';
            return 1;
        }
        QTextStream(stdout) << "round " << round + 1 << ": reader " << QString::number(readerMs, 'f', 1)
                            << " ms, plain XML " << QString::number(plainMs, 'f', 1) << " ms\n";
        readerBest = round == 0 ? readerMs : qMin(readerBest, readerMs);
        plainBest = round == 0 ? plainMs : qMin(plainBest, plainMs);
    }
    QTextStream(stdout) << "rows: " << kRows << '\n';
    BenchTimer::report(QStringLiteral("XlsxReader and cell text"), readerBest, QStringLiteral("ms"));
    BenchTimer::report(QStringLiteral("plain QXmlStreamReader pass"), plainBest, QStringLiteral("ms"));
    BenchTimer::reportRatio(QStringLiteral("reader/plain"), readerBest / plainBest, 1.5);

    LotsBench::Server server;
    if (!server.start(unitsSql()))
        return 1;
    auto pGlobal = std::make_unique<ZlcGlobal>();
    double lookUpBest = -1;
    const ZlcOwnerLimit everyLot(QStringList{QStringLiteral("0")}, QString());
    for (int round = 0; round < kRounds; ++round) {
        BenchTimer timer;
        const QStringList found = ZlcImpSelUnitsDlg::lookUpUnitIds(ZlcImpSelUnitsDlg::SerialNumberTarget, values,
                                                                   everyLot);
        const double ms = timer.elapsedMs();
        if (found.size() != kRows) {
            QTextStream(stderr) << "serial look-up found " << found.size() << " units\n";
            return 1;
        }
        QTextStream(stdout) << "round " << round + 1 << ": serial look-up " << QString::number(ms, 'f', 1) << " ms\n";
        lookUpBest = round == 0 ? ms : qMin(lookUpBest, ms);
    }
    BenchTimer::report(QStringLiteral("serial look-up of 65535 values"), lookUpBest, QStringLiteral("ms"));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runWidgetsBench(argc, argv, run);
}
