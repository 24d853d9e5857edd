/*
 * Free helper functions for file paths, text files, number lists, rounding, position keys and
 * alignments. Path expansion works in a fixed order: folder placeholders are replaced first, then
 * a relative name that does not exist is looked for in the remembered report folder. That folder
 * and the root folder are kept as properties of the application object, so without an application
 * they read as empty. The other helpers keep no state, and several come in pairs that undo each
 * other, such as packing and unpacking a key.
 */
#include "report/engine/pagrexutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <QTextStream>
#include <QVariant>

#include <cmath>

namespace PagrexUtils {

namespace {

// Empty both when there is no application object and when the property was never set.
QString applicationProperty(const char *name)
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app ? app->property(name).toString() : QString();
}

// Placeholders are case-sensitive and replaced wherever they occur. An unset variable or property
// puts an empty string in their place.
void replaceFolderPlaceholders(QString &path)
{
    const QString temp = QDir::tempPath();
    const QString home = QDir::homePath();
    path.replace(QLatin1String("%TEMP%"), temp);
    path.replace(QLatin1String("{TEMP}"), temp);
    path.replace(QLatin1String("%HOME%"), home);
    path.replace(QLatin1String("{HOME}"), home);
    path.replace(QLatin1String("{CURR}"), QDir::currentPath());
    if (path.contains(QLatin1String("{PAGREX_DIR}")))
        path.replace(QLatin1String("{PAGREX_DIR}"), qEnvironmentVariable("PAGREX_DIR"));
    if (path.contains(QLatin1String("{ROOT}")))
        path.replace(QLatin1String("{ROOT}"), applicationProperty("PAGREX_ROOT_DIR"));
}

// Without a remembered definition folder the name stays as it is: putting a
// bare "/" in front would make it resolve at the filesystem root.
void applyReportPathFallback(QString &path)
{
    // A name with a dollar sign anywhere is left alone, whether or not such a file exists.
    if (path.contains(QLatin1Char('$')))
        return;
    // A file found relative to the current folder wins over one in the report folder.
    if (!QDir::isRelativePath(path) || QFileInfo::exists(path))
        return;
    const QString reportPath = applicationProperty("REPORT_PATH");
    if (reportPath.isEmpty())
        return;
    // With REPORT_PATH "/reports", "data.txt" becomes "/reports/data.txt"; whether that file
    // exists is not checked.
    path = reportPath + QLatin1Char('/') + path;
}

} // namespace

// Any name that begins with "http" is left untouched, even a local one. Placeholders go first
// because "{TEMP}/a.txt" looks relative until it is replaced.
void expandFilePathPlaceholders(QString &path)
{
    if (path.startsWith(QLatin1String("http")))
        return;
    path = path.trimmed();
    replaceFolderPlaceholders(path);
    applyReportPathFallback(path);
}

QString expandedFilePath(const QString &path)
{
    QString copy = path;
    expandFilePathPlaceholders(copy);
    return copy;
}

// Blank lines are dropped and each kept line ends in a line feed: "a", an empty line and "b" give
// "a\nb\n". On failure the caller's text keeps its old content, since it is cleared only after the
// file has opened.
bool readTextFile(const QString &fileName, QString &text)
{
    QString name = fileName.trimmed();
    if (name.isEmpty())
        return false;
    expandFilePathPlaceholders(name);
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    text.clear();
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.isEmpty())
            text += line + QLatin1Char('\n');
    }
    return true;
}

// Takes the file name as given, without expanding placeholders as readTextFile does. The stream is
// declared after the file, so it is destroyed first and flushes while the file is still open.
bool writeTextFile(const QString &fileName, const QString &text, const QByteArray &codecName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out.setCodec(codecName.constData());
    out << text;
    return true;
}

void setApplicationPathProperty(const char *propertyName, const QString &filePath)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // Keeps the folder only: "/a/b.xml" stores "/a", a bare file name stores ".", and an empty
    // path clears the property.
    const QString folder = filePath.isEmpty() ? QString() : QFileInfo(filePath).path();
    app->setProperty(propertyName, folder);
}

double roundToDecimals(double x, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::floor(x * scale + 0.5) / scale;
}

QString joinIntList(const QList<int> &list)
{
    QStringList parts;
    parts.reserve(list.size());
    for (int value : list)
        parts << QString::number(value);
    return parts.join(QLatin1Char(','));
}

// Reads what joinIntList writes. Empty parts are skipped, and a part that is no number becomes 0:
// "1,,x,3" gives 1, 0, 3.
void splitIntList(const QString &text, QList<int> &list)
{
    list.clear();
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts)
        list << part.toInt(nullptr, 10);
}

// Empty text and characters outside Latin-1 give the null character. The cast to uchar keeps codes
// from 128 up from turning negative.
QChar firstLatin1Char(const QString &text)
{
    return text.isEmpty() ? QChar(0) : QChar(uchar(text.at(0).toLatin1()));
}

// Draws from 36 characters, repeats allowed; zero or a negative n gives an empty string.
QString randomCode(int n)
{
    static const QString kAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString code;
    for (int i = 0; i < n; ++i)
        code += kAlphabet.at(int(QRandomGenerator::global()->bounded(kAlphabet.size())));
    return code;
}

// Puts y in the upper 16 bits and x in the lower: x 5 and y 3 give 3 * 65536 + 5 = 196613. Both
// parts come back unchanged for x from 0 to 32767 and y from 0 to 65535.
int packPositionKey(int x, int y)
{
    // Unsigned arithmetic keeps the bit pattern without signed overflow.
    return int(quint32(y) * 65536u + quint32(qint16(x)));
}

int positionKeyX(int key)
{
    return int(quint32(key) & 0xFFFFu);
}

int positionKeyY(int key)
{
    // Divided as unsigned, because a y from 32768 up makes the key itself negative.
    return int(quint32(key) / 65536u);
}

// Divides by the number of values, not by one less: 2 and 4 have mean 3 and squares 1 + 1, so the
// result is 1. An empty list gives 0 instead of a division by zero.
double standardDeviation(const QList<double> &values)
{
    if (values.isEmpty())
        return 0;
    double sum = 0;
    for (double v : values)
        sum += v;
    const double mean = sum / values.size();
    double squares = 0;
    for (double v : values)
        squares += (v - mean) * (v - mean);
    return std::sqrt(squares / values.size());
}

// Left wins over centre and centre over right when several flags are set; with none of them, as
// for justified text, the result is left.
Qt::AlignmentFlag horizontalAlignmentPart(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignLeft)
        return Qt::AlignLeft;
    if (alignment & Qt::AlignHCenter)
        return Qt::AlignHCenter;
    if (alignment & Qt::AlignRight)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

int horizontalAlignmentToIndex(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignLeft)
        return 0;
    if (alignment & Qt::AlignHCenter)
        return 1;
    if (alignment & Qt::AlignRight)
        return 2;
    return 0;
}

// Reverses horizontalAlignmentToIndex; an index other than 1 or 2 means left.
Qt::AlignmentFlag horizontalAlignmentFromIndex(int index)
{
    switch (index) {
    case 1: return Qt::AlignHCenter;
    case 2: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

// Tested in the order top, centre, bottom; flags without any of these, such as baseline, give top.
Qt::AlignmentFlag verticalAlignmentPart(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignTop)
        return Qt::AlignTop;
    if (alignment & Qt::AlignVCenter)
        return Qt::AlignVCenter;
    if (alignment & Qt::AlignBottom)
        return Qt::AlignBottom;
    return Qt::AlignTop;
}

int verticalAlignmentToIndex(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignTop)
        return 0;
    if (alignment & Qt::AlignVCenter)
        return 1;
    if (alignment & Qt::AlignBottom)
        return 2;
    return 0;
}

// Reverses verticalAlignmentToIndex; an index out of range falls back to top.
Qt::AlignmentFlag verticalAlignmentFromIndex(int index)
{
    switch (index) {
    case 1: return Qt::AlignVCenter;
    case 2: return Qt::AlignBottom;
    default: return Qt::AlignTop;
    }
}

} // namespace PagrexUtils
