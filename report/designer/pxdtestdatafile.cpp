/*
 * Reads and writes test data tables as XML and registers them with a report definition. The reader
 * appends one model row for each data element, and the writer turns such rows back into elements,
 * with the type kept as a keyword in the file and as an int in the model. loadTestDataSources
 * reads a whole file into a temporary model first and registers the enabled rows only after the
 * read succeeded.
 */
#include "report/designer/pxdtestdatafile.h"

#include "report/engine/pagrexdef.h"

#include <QFile>
#include <QPointer>
#include <QStandardItemModel>
#include <QStringList>
#include <QTextStream>

namespace {

// The position of a keyword is its PxdTestDataType value, so the order must follow the enum:
// "spar" is 2, PxdTestStringParameter.
const char *const kTypeKeywords[] = {"list", "model", "spar"};

// Marks the models loadTestDataSources makes, so that a later run frees the
// one it replaces and nothing else.
const char *const kTestModelProperty = "pxdTestDataModel";

// The comparison is case-sensitive; a missing or unknown keyword makes the table a string list.
int typeOfKeyword(const QStringRef &keyword)
{
    for (int type = 0; type < 3; ++type) {
        if (keyword == QLatin1String(kTypeKeywords[type]))
            return type;
    }
    return PxdTestStringList;
}

// A code outside 0 to 2 is written as "list", which also keeps the array index in range: 7 gives
// "list".
QString keywordOfType(int type)
{
    return QLatin1String(kTypeKeywords[type >= 0 && type < 3 ? type : 0]);
}

// No lines give null instead of an empty model. Otherwise the first line sets the column count and
// a longer line widens the model: "a\tb" followed by "c\td\te" ends as 2 rows by 3 columns, with
// the last cell of the first row unset.
QStandardItemModel *modelOfLines(const QStringList &lines, QObject *owner)
{
    if (lines.isEmpty())
        return nullptr;
    auto *model = new QStandardItemModel(0, lines.first().split(QLatin1Char('\t')).size(), owner);
    model->setProperty(kTestModelProperty, true);
    for (int row = 0; row < lines.size(); ++row) {
        const QStringList fields = lines.at(row).split(QLatin1Char('\t'));
        if (fields.size() > model->columnCount())
            model->setColumnCount(fields.size());
        if (model->rowCount() <= row)
            model->setRowCount(row + 1);
        for (int column = 0; column < fields.size(); ++column)
            model->setData(model->index(row, column), fields.at(column), Qt::EditRole);
    }
    return model;
}

} // namespace

void pxdAppendTestDataRow(QStandardItemModel *model, const PxdTestDataTable &table)
{
    // The type is stored as an int, not as text, because its readers call toInt on the edit role.
    auto *type = new QStandardItem;
    type->setData(table.type, Qt::EditRole);
    model->appendRow({new QStandardItem(table.id), type,
                      new QStandardItem(table.enabled ? QStringLiteral("true") : QStringLiteral("false")),
                      new QStandardItem(table.content)});
}

bool PxdTestDataReader::read(const QString &fileName)
{
    // QFile needs to be closed before it takes another name, so that one reader can read several
    // files.
    m_file.close();
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Text))
        return true;
    setDevice(&m_file);
    // atEnd also becomes true after an error, so raiseError ends this loop and the one in
    // readRoot.
    while (!atEnd()) {
        readNext();
        if (!isStartElement())
            continue;
        if (name() == rootTagName() && attributes().value(QLatin1String("version")) == QLatin1String("1.0"))
            readRoot();
        else
            raiseError(tr("The file is not an %1 version 1.0 test data file.").arg(rootTagName()));
    }
    m_file.close();
    return !hasError();
}

void PxdTestDataReader::readRoot()
{
    while (!atEnd()) {
        readNext();
        // readData and skipElement consume their element up to its end tag, so an end tag met here
        // belongs to the root or to an options tag.
        if (isEndElement())
            break;
        if (!isStartElement())
            continue;
        if (name() == QLatin1String("data"))
            readData();
        else if (name() != QLatin1String("options"))
            skipElement();
        // An options tag is passed over alone: its children count as the
        // root's, and its end tag ends the root's content.
    }
}

void PxdTestDataReader::readData()
{
    PxdTestDataTable table;
    // The attributes are copied before readElementText moves the reader on from the start tag.
    const QXmlStreamAttributes attrs = attributes();
    table.id = attrs.value(QLatin1String("id")).toString();
    table.type = typeOfKeyword(attrs.value(QLatin1String("type")));
    table.enabled = attrs.value(QLatin1String("enabled")) == QLatin1String("true");
    table.content = readElementText();
    // A child element inside the content or broken XML raises an error, and the half-read table is
    // not appended.
    if (hasError())
        return;
    if (m_pModel)
        pxdAppendTestDataRow(m_pModel, table);
}

void PxdTestDataReader::skipElement()
{
    skipCurrentElement();
}

PxdTestDataWriter::PxdTestDataWriter()
{
    setAutoFormatting(true);
    setAutoFormattingIndent(4);
}

bool PxdTestDataWriter::write(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate))
        return false;
    setDevice(&file);
    writeStartDocument();
    writeStartElement(PxdTestDataReader::rootTagName());
    writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    writeTables();
    writeEndDocument();
    // The file is a local variable, so the writer must not keep pointing at it after the return.
    setDevice(nullptr);
    return file.error() == QFileDevice::NoError;
}

void PxdTestDataWriter::writeTables()
{
    // Without a model the file holds just the root element.
    if (!m_pModel)
        return;
    for (int row = 0; row < m_pModel->rowCount(); ++row) {
        writeStartElement(QStringLiteral("data"));
        writeAttribute(QStringLiteral("id"), m_pModel->index(row, 0).data().toString());
        writeAttribute(QStringLiteral("type"), keywordOfType(m_pModel->index(row, 1).data(Qt::EditRole).toInt()));
        writeAttribute(QStringLiteral("enabled"), m_pModel->index(row, 2).data().toString());
        writeCharacters(m_pModel->index(row, 3).data().toString());
        writeEndElement();
    }
}

bool loadTestDataSources(const QString &fileName, PagrexDef *definition)
{
    QStandardItemModel tables(0, 4);
    PxdTestDataReader reader;
    reader.setModel(&tables);
    if (!reader.read(fileName))
        return false;
    for (int row = 0; row < tables.rowCount(); ++row) {
        if (tables.index(row, 2).data().toString() != QLatin1String("true"))
            continue;
        const QString id = tables.index(row, 0).data().toString();
        QString content = tables.index(row, 3).data().toString();
        // Empty lines are dropped for each type: "a\n\nb\n" gives the two lines "a" and "b". A
        // line of tabs alone is kept.
        QStringList lines;
        QTextStream stream(&content, QIODevice::ReadOnly);
        while (!stream.atEnd()) {
            const QString line = stream.readLine();
            if (!line.isEmpty())
                lines << line;
        }
        switch (tables.index(row, 1).data(Qt::EditRole).toInt()) {
        case PxdTestItemModel: {
            // The old model is looked up before its id is taken over and deleted only after the
            // new one is registered. The parent and property checks spare models that came from
            // elsewhere under the same id.
            QAbstractItemModel *previous = definition->lookups().itemModels().value(id);
            definition->lookups().addItemModel(id, modelOfLines(lines, definition));
            if (previous && previous->parent() == definition && previous->property(kTestModelProperty).toBool())
                delete previous;
            break;
        }
        case PxdTestStringParameter: {
            QString text;
            // Each line gets its line end back, the last one included: "a" and "b" become
            // "a\nb\n".
            for (const QString &line : qAsConst(lines))
                text += line + QLatin1Char('\n');
            definition->addParameter(id, QVariant(text));
            break;
        }
        default:
            definition->lookups().addStringList(id, lines);
            break;
        }
    }
    return true;
}
