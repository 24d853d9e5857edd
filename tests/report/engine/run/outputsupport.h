/*
 * Feeds fixed rows to templates and reads the written results back through programs other than the
 * report engine. registerUnits() and registerRows() put rows under a source name. HtmlDocument
 * runs a Python script in its constructor, takes the JSON from the script's standard output and
 * answers later calls from memory. It knows an element by its index in one flat list, and links
 * elements through parent indexes. Failures are not thrown: a missing file, a failed program or
 * bad JSON shows up as an empty result, so a test has to check for content.
 */
#pragma once

// Helpers of the file-output tests: fixture templates, registered rows, and
// outside readers for what the outputs write (Python's HTML parser, zbarimg).

#include "support/report/pagrextestdatasource.h"
#include "support/testenv.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace OutputSupport {

inline QString fixture(const QString &name)
{
    // The path is taken from the source tree, not the working directory. A fixture that cannot be
    // opened gives a null string.
    QFile file(TestEnv::sourcePath(QStringLiteral("tests/report/engine/run/data/") + name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

inline QByteArray bytes(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// WriteOnly truncates an existing file. A short write, or -1 on error, differs from the size and
// gives false.
inline bool writeFile(const QString &file, const QByteArray &content)
{
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(content) == content.size();
}

// The units the markup and text fixtures list: serial, group, price, colour.
inline void registerUnits()
{
    // The price of SN-3 is stored as an integer and the other two as doubles, so a column of mixed
    // number types is covered. Group A has two rows and B one.
    PagrexTestDataSource::registerSource(
        QStringLiteral("units"), {QStringLiteral("serial"), QStringLiteral("grp"), QStringLiteral("price"),
                                  QStringLiteral("colour")},
        {{QStringLiteral("SN-1"), QStringLiteral("A"), 1234567.89, QStringLiteral("red")},
         {QStringLiteral("SN-2"), QStringLiteral("A"), 2.5, QStringLiteral("blue")},
         {QStringLiteral("SN-3"), QStringLiteral("B"), 3, QStringLiteral("red")}});
}

// Rows 1 to n in column "n" of the custom source "rows".
inline void registerRows(int n)
{
    PagrexTestDataSource::Rows rows;
    // With n at 0 the loop does not run and the source is registered without rows.
    for (int i = 1; i <= n; ++i)
        rows.append(QVariantList{i});
    PagrexTestDataSource::registerSource(QStringLiteral("rows"), {QStringLiteral("n")}, rows);
}

inline QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    // A crashed program reports -1, a value that a normal exit on Unix does not give.
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What zbarimg reads from a picture file.
inline QString decodedBarcode(const QString &file)
{
    // The raw option leaves out the symbology prefix, and trimming removes the line end after the
    // last code. Several codes in one picture stay separated by line breaks.
    return run(QStringLiteral("zbarimg"), {QStringLiteral("--nodbus"), QStringLiteral("--quiet"),
                                           QStringLiteral("--raw"), file})
        .trimmed();
}

// An HTML document as Python's html.parser reads it.
class HtmlDocument
{
public:
    // With a style-sheet file its rules are read instead of the inline ones.
    explicit HtmlDocument(const QString &file, const QString &styleSheet = QString())
    {
        QStringList arguments{TestEnv::sourcePath(QStringLiteral("tests/report/engine/run/data/htmlstructure.py")), file};
        if (!styleSheet.isEmpty())
            arguments << styleSheet;
        // Text that is not JSON parses to a null document, whose object is empty; m_elements then
        // stays empty and isValid() is false.
        const QJsonObject root =
            QJsonDocument::fromJson(run(QStringLiteral("/usr/bin/python3"), arguments).toUtf8()).object();
        m_doctype = root.value(QStringLiteral("doctype")).toString();
        m_elements = root.value(QStringLiteral("elements")).toArray();
        for (const QJsonValue &comment : root.value(QStringLiteral("comments")).toArray())
            m_comments << comment.toString();
        // Rules are kept by key, so their order in the style sheet is lost.
        const QJsonObject rules = root.value(QStringLiteral("rules")).toObject();
        for (auto it = rules.begin(); it != rules.end(); ++it)
            m_rules.insert(it.key(), it.value().toString());
    }

    bool isValid() const { return !m_elements.isEmpty(); }
    QString doctype() const { return m_doctype; }
    QStringList comments() const { return m_comments; }
    QMap<QString, QString> rules() const { return m_rules; }
    int count() const { return m_elements.size(); }
    QString tag(int i) const { return element(i).value(QStringLiteral("tag")).toString(); }
    // A missing attribute and an empty one both read as an empty string; hasAttribute() tells them
    // apart.
    QString attribute(int i, const QString &name) const
    {
        return element(i).value(QStringLiteral("attrs")).toObject().value(name).toString();
    }
    bool hasAttribute(int i, const QString &name) const
    {
        return element(i).value(QStringLiteral("attrs")).toObject().contains(name);
    }
    // QJsonObject returns its keys sorted, not in the order of the markup.
    QStringList attributeNames(int i) const { return element(i).value(QStringLiteral("attrs")).toObject().keys(); }
    QString text(int i) const { return element(i).value(QStringLiteral("text")).toString(); }
    // An element without a parent number gives -1, which ends the walk in isInside().
    int parent(int i) const { return element(i).value(QStringLiteral("parent")).toInt(-1); }

    // Elements of a tag in document order, within `within` when given.
    QList<int> all(const QString &tag, int within = -1) const
    {
        QList<int> found;
        for (int i = 0; i < count(); ++i)
            if (this->tag(i) == tag && (within < 0 || isInside(i, within)))
                found << i;
        return found;
    }
    // Direct children of an element with that tag.
    QList<int> children(int of, const QString &tag) const
    {
        QList<int> found;
        for (int i = 0; i < count(); ++i)
            if (parent(i) == of && this->tag(i) == tag)
                found << i;
        return found;
    }
    // The class attribute is split at blanks, so "num" matches "num total" but not "number".
    QList<int> withClass(const QString &tag, const QString &cls) const
    {
        QList<int> found;
        for (int i : all(tag))
            if (attribute(i, QStringLiteral("class")).split(QLatin1Char(' ')).contains(cls))
                found << i;
        return found;
    }
    // Climbs the parent links from the element's parent, so an element does not count as inside
    // itself.
    bool isInside(int i, int ancestor) const
    {
        for (int p = parent(i); p >= 0; p = parent(p))
            if (p == ancestor)
                return true;
        return false;
    }
    // The classes of the cells of a row, in order.
    QStringList cellClasses(int row) const
    {
        QStringList classes;
        for (int cell : children(row, QStringLiteral("td")))
            classes << attribute(cell, QStringLiteral("class"));
        return classes;
    }
    // The cell texts of a row, simplified.
    QStringList cellTexts(int row) const
    {
        QStringList texts;
        for (int cell : children(row, QStringLiteral("td")))
            texts << text(cell).simplified();
        return texts;
    }

private:
    // An index out of range gives an undefined value and thus an empty object: empty tag and text,
    // parent -1.
    QJsonObject element(int i) const { return m_elements.at(i).toObject(); }

    QString m_doctype;
    QJsonArray m_elements;
    QStringList m_comments;
    QMap<QString, QString> m_rules;
};

} // namespace OutputSupport
