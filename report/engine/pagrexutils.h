#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <Qt>

// Small helpers shared by the engine, its items and the report designer:
// file names with placeholders, whole text files, rounding, integer lists,
// random codes, position keys and alignment conversions.
namespace PagrexUtils {

// Resolves {TEMP}, {HOME}, {CURR}, {PAGREX_DIR}, {ROOT} (and %TEMP%, %HOME%);
// a relative name that does not exist here is taken from the folder of the
// last definition file loaded. Web addresses and texts with "$" are left alone.
void expandFilePathPlaceholders(QString &path);
QString expandedFilePath(const QString &path);

// Non-empty lines, each ended by "\n". False (text untouched) when unreadable.
bool readTextFile(const QString &fileName, QString &text);
bool writeTextFile(const QString &fileName, const QString &text, const QByteArray &codecName);

// Stores the folder part of filePath as an application-wide property.
void setApplicationPathProperty(const char *propertyName, const QString &filePath);

// Halves go up, for negative numbers too.
double roundToDecimals(double x, int decimals);

QString joinIntList(const QList<int> &list);
void splitIntList(const QString &text, QList<int> &list);

// n characters of A-Z and 0-9.
QString randomCode(int n);

// The first character of a typed text as Latin-1, the character 0 for an
// empty text: fill, format and delimiter characters are stored so.
QChar firstLatin1Char(const QString &text);

// Orders items by row, then column.
int packPositionKey(int x, int y);
int positionKeyX(int key);
int positionKeyY(int key);

// Population standard deviation (divided by n); 0 for no values.
double standardDeviation(const QList<double> &values);

Qt::AlignmentFlag horizontalAlignmentPart(Qt::Alignment alignment);
int horizontalAlignmentToIndex(Qt::Alignment alignment);
Qt::AlignmentFlag horizontalAlignmentFromIndex(int index);
Qt::AlignmentFlag verticalAlignmentPart(Qt::Alignment alignment);
int verticalAlignmentToIndex(Qt::Alignment alignment);
Qt::AlignmentFlag verticalAlignmentFromIndex(int index);

} // namespace PagrexUtils
