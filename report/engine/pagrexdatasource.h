#pragma once

#include "report/engine/pagrexdatafieldinfo.h"
#include "report/engine/pagrexsourcecursor.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <memory>

class PagrexError;
class PagrexEvaluator;
struct PagrexSourceAppearance;
struct PagrexSourceLink;
struct PagrexSourceNotes;
struct PagrexSourceOrigin;
class PagrexXMLReader;
class PagrexXMLWriter;
class PagrexDataSourcePrivate;

// The common base of every source of report rows: a cursor over rows with
// named columns, owned by its definition (its QObject parent). Failures are
// reported to the error sink, which must be set before the source is opened.
class PagrexDataSource : public QObject
{
    Q_OBJECT

public:
    enum Type { SqlType = 0, TextType, XmlType, ListType, ModelType, CustomType };
    enum SourceKind { StaticSource = 0, FileSource, HttpSource, FtpSource, ParameterSource };
    enum OpenRole { OpenAtBegin = 0, OpenAsChild, OpenWithGroup, OpenAsSub };
    enum ConnectionKind { InternalConnection = 0, ExternalConnection };

    explicit PagrexDataSource(QObject *parent = nullptr);
    ~PagrexDataSource() override;

    virtual int rowCount() const;
    virtual int columnCount() const;
    virtual bool readXml(PagrexXMLReader *reader);
    virtual bool writeXml(PagrexXMLWriter *writer);
    virtual bool open() = 0;
    virtual bool close() = 0;
    virtual bool first() = 0;
    virtual bool last() = 0;
    virtual bool next() = 0;
    // Steps back one row; at the first row it stays there and says false.
    virtual bool previous();
    virtual bool hasNext() = 0;
    virtual bool seek(int row) = 0;
    virtual int size() = 0;
    // Re-query with the current foreign key value; the base asks the program
    // to refill the data behind the source.
    virtual bool update();
    virtual QVariant value(int column, bool *found = nullptr, int role = -1) = 0;
    virtual QVariant value(const QString &column, bool *found = nullptr, int role = -1) = 0;
    virtual bool isValid() = 0;
    virtual void evaluateSpec(PagrexEvaluator *evaluator);
    virtual QStringList qualifiedColumnNames() const;
    virtual QStringList columnNames() const;
    virtual QList<PagrexDataFieldInfo> fieldInfos() const;
    virtual QString columnName(int column) const;
    virtual QString columnTitle(int column) const;
    virtual QString rowTitle(int row) const;
    virtual bool hasColumn(const QString &name) const;
    virtual bool isValidColumn(int column) const;
    virtual int indexOfColumn(const QString &name) const;
    virtual bool hasParameters() const;
    virtual QVariantMap &parameters();
    virtual QVariant userFunction(const QVariant &value, const QString &argument);
    virtual QString columnToolTip(int column) const;
    virtual QString primaryKeyValue();
    // A source that cannot count ahead (-1: text, forward-only queries) has
    // rows when it stands on one or has one to come. The director asks on
    // every row, so this must not move the cursor.
    bool hasRows()
    {
        const int count = rowCount();
        return count > 0 || (count < 0 && (isValid() || hasNext()));
    }

    const QString &id() const;
    void setId(const QString &id);
    int type() const;
    bool isEnabled() const;
    void setEnabled(bool enabled);
    // Where the rows come from.
    const PagrexSourceOrigin &origin() const;
    PagrexSourceOrigin &origin();
    // Its place in the relation tree.
    const PagrexSourceLink &link() const;
    PagrexSourceLink &link();
    // What the designer shows of it.
    const PagrexSourceNotes &notes() const;
    PagrexSourceNotes &notes();

    // What it hands to the field items that show its values.
    const PagrexSourceAppearance &appearance() const;
    PagrexSourceAppearance &appearance();

    // Read on every row: held here, not behind the private data.
    const PagrexSourceCursor &cursor() const { return m_cursor; }
    PagrexSourceCursor &cursor() { return m_cursor; }
    PagrexError *errorSink() const;
    void setErrorSink(PagrexError *sink);

    // The groups' fields one by one, as the data-source dialog and the
    // definition's reader and writer know them.
    int sourceKind() const;
    void setSourceKind(int value);
    int openRole() const;
    void setOpenRole(int value);
    QString parentId() const;
    void setParentId(const QString &value);
    bool allowEmpty() const;
    void setAllowEmpty(bool value);
    int primaryKeyColumn() const;
    void setPrimaryKeyColumn(int value);
    QString briefDescription() const;
    void setBriefDescription(const QString &value);
    QString description() const;
    void setDescription(const QString &value);
    QString spec() const;
    void setSpec(const QString &value);
    bool columnHintFlagA() const;
    int columnHintValueA() const;
    void setColumnHintA(bool set, int value);
    bool columnHintFlagB() const;
    int columnHintValueB() const;
    void setColumnHintB(bool set, int value);
    QString location() const;
    void setLocation(const QString &value);
    // The location with its path placeholders resolved.
    QString expandedLocation() const;
    QString connectionId() const;
    void setConnectionId(const QString &value);
    int connectionKind() const;
    void setConnectionKind(int value);
    QString encoding() const;
    void setEncoding(const QString &value);
    bool forceUpdateOnStepBack() const;
    void setForceUpdateOnStepBack(bool value);
    bool useFormatRoles() const;
    void setUseFormatRoles(bool value);
    QList<int> formatRoles() const;
    void setFormatRoles(const QList<int> &value);
    QString recordFilter() const;
    void setRecordFilter(const QString &value);
    QString foreignKeyValue() const;
    void setForeignKeyValue(const QString &value);
    PagrexDataSource *parentDataSource() const;
    void setParentDataSource(PagrexDataSource *value);
    bool isOpened() const { return m_cursor.opened; }
    void setOpened(bool opened) { m_cursor.opened = opened; }
    // Whether the source still has a current row (set by the director).
    bool isAvailable() const { return m_cursor.available; }
    void setAvailable(bool available) { m_cursor.available = available; }
    int currentRow() const { return m_cursor.row; }
    bool isAtBegin() const { return m_cursor.atBegin; }
    bool isAtEnd() const { return m_cursor.atEnd; }

signals:
    void updateRequestFKey(const QString &dsID, const QString &foreignKeyValue);
    void updateRequest(const QString &dsID, const QString &data);

protected:
    PagrexDataSource(int type, QObject *parent);

    // Records a failure in the error sink, when there is one.
    void reportError(const QString &message, int code = -1);
    void setCurrentRow(int row) { m_cursor.row = row; }
    void setAtBegin(bool atBegin) { m_cursor.atBegin = atBegin; }
    void setAtEnd(bool atEnd) { m_cursor.atEnd = atEnd; }

private:
    std::unique_ptr<PagrexDataSourcePrivate> d;
    PagrexSourceCursor m_cursor;
};
