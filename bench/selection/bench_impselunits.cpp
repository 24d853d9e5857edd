// Reading one spreadsheet column for the Selected units imports. A sheet
// of 65,535 serials in one column (inline strings, so that the sheet part
// holds every value) is read (1) through XlsxReader and the imports'
// cell-to-text rule, and (2) by one plain QXmlStreamReader pass over the
// same sheet XML taken from the archive; both sides read the part from the
// archive. Target: (1) at most 1.5 x (2), the median of paired rounds.
// Then (3) the serial look-up of those 65,535 values against a private
// MariaDB server of 65,535 units, the median of its rounds (no target).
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
#include "benchrounds.h"
#include "lots/lotsbenchserver.h"

#include <memory>

namespace {

const int kRows = 65535;
const int kRounds = 15;
const double kTarget = 1.5;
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
    QStringList values;
    BenchRounds::Paired pairs(QStringLiteral("reader/plain"), QStringLiteral("XlsxReader and cell text"),
                              QStringLiteral("plain QXmlStreamReader pass"));
    const bool bRead = pairs.run(
        kRounds,
        [&] {
            const double ms = readThroughReader(sPath, &values);
            return values.size() == kRows && values.last() == serial(kRows) ? ms : -1;
        },
        [&] {
            int texts = 0;
            const double ms = readPlainXml(sPath, &texts);
            return texts == kRows ? ms : -1;
        });
    if (!bRead)
        return 1;
    QTextStream(stdout) << "rows: " << kRows << '\n';
    pairs.report(kTarget);

    LotsBench::Server server;
    if (!server.start(unitsSql()))
        return 1;
    auto pGlobal = std::make_unique<ZlcGlobal>();
    const ZlcOwnerLimit everyLot(QStringList{QStringLiteral("0")}, QString());
    BenchRounds::Rounds lookUps(QStringLiteral("serial look-up of 65535 values"), QStringLiteral("ms"));
    const bool bFound = lookUps.run(kRounds, [&] {
        BenchTimer timer;
        const QStringList found = ZlcImpSelUnitsDlg::lookUpUnitIds(ZlcImpSelUnitsDlg::SerialNumberTarget, values,
                                                                   everyLot);
        const double ms = timer.elapsedMs();
        if (found.size() == kRows)
            return ms;
        QTextStream(stderr) << "serial look-up found " << found.size() << " units\n";
        return -1.0;
    });
    if (!bFound)
        return 1;
    lookUps.report();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runWidgetsBench(argc, argv, run);
}
