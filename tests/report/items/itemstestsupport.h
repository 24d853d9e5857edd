#pragma once

// Shared helpers of the item tests: fixtures, definitions read and written
// through the real reader and writer, reports run to PDF and read back.

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexxmldefreader.h"
#include "report/engine/pagrexxmldefwriter.h"

#include "support/testenv.h"

#include <QFile>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace ItemsTest {

inline QString fixture(const QString &name)
{
    QFile file(TestEnv::sourcePath(QStringLiteral("tests/report/items/data/") + name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

inline bool readInto(PagrexDef *definition, const QString &text)
{
    PagrexXMLDefReader reader(definition);
    return reader.read(nullptr, text);
}

inline QString written(PagrexDef *definition)
{
    QString text;
    PagrexXMLDefWriter writer(&text);
    writer.setDefinition(definition);
    writer.writeReport();
    return text;
}

// The written label and field elements by their position, each on one line.
inline QStringList itemElements(const QString &document)
{
    static const QRegularExpression kItem(
        QStringLiteral("<(label|field)\\b[^>]*?(/>|>.*?</\\1>)"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression kGap(QStringLiteral(">\\s+<"));
    QStringList items;
    QRegularExpressionMatchIterator it = kItem.globalMatch(document);
    while (it.hasNext())
        items << it.next().captured(0).replace(kGap, QStringLiteral("><"));
    return items;
}

inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The page's words as pdftotext reads them, in reading order.
inline QStringList pdfWords(const QString &file)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")})
        .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// One word pdftotext found, with its box in millimetres and its page (from 1).
struct PdfWord {
    QString text;
    QRectF box;
    int page = 0;
};

// Every word of the file with its box, as pdftotext -bbox reads them.
inline QList<PdfWord> pdfBoxes(const QString &file)
{
    static const QRegularExpression kElement(QStringLiteral(
        "<page\\b|<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    const double mm = 25.4 / 72;
    QList<PdfWord> words;
    int page = 0;
    QRegularExpressionMatchIterator it =
        kElement.globalMatch(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")}));
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        PdfWord word;
        word.text = match.captured(5);
        word.box = QRectF(QPointF(match.captured(1).toDouble() * mm, match.captured(2).toDouble() * mm),
                          QPointF(match.captured(3).toDouble() * mm, match.captured(4).toDouble() * mm));
        word.page = page;
        words << word;
    }
    return words;
}

// The number of pages pdfinfo counts.
inline int pdfPageCount(const QString &file)
{
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    return pages.match(run(QStringLiteral("pdfinfo"), {file})).captured(1).toInt();
}

// First page rendered at the given dpi by pdftoppm.
inline QImage pdfImage(const QString &file, int dpi = 72)
{
    const QString prefix = file + QStringLiteral(".page");
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                                   QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                   QStringLiteral("1"), QStringLiteral("-singlefile"), file, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// Bounding box of every pixel darker than the grey level given.
inline QRect inkBox(const QImage &image, int darkerThan = 200)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < darkerThan)
                box |= QRect(x, y, 1, 1);
    return box;
}

// A report on a 100 x 60 mm page without margins and footer, a detail of
// the given height over source "ds" holding the items.
inline QString report(const QString &items, double detailHeight = 10, const QString &extra = QString())
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<Pagrex version=\"2.20.1\" name=\"items\" type=\"report\">"
                          "<options><pagesize width=\"100\" height=\"60\">CUSTOM</pagesize>"
                          "<topmargin>0</topmargin><bottommargin>0</bottommargin>"
                          "<leftmargin>0</leftmargin><rightmargin>0</rightmargin>%3</options>"
                          "<datasources><datasource id=\"ds\" type=\"custom\"/></datasources>"
                          "<details><detail datasource=\"ds\" height=\"%1\"><items>%2</items></detail></details>"
                          "</Pagrex>")
        .arg(detailHeight)
        .arg(items, extra);
}

} // namespace ItemsTest
