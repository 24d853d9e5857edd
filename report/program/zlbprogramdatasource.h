#pragma once

#include "report/engine/pagrexboundquery.h"
#include "report/engine/pagrexdatasource.h"

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <QtGlobal>

#include <memory>

class PagrexDef;
class QSqlQuery;
class QSqlRecord;

// What every program source shares: the program context taken from the
// definition, the prepared specification, the open pattern (specification
// query over Units, then one loader call per unit) and the cursor over the
// rows a source keeps in memory. The sources hold their own row records.
class ZlbProgramDataSource : public PagrexDataSource
{
    Q_OBJECT

public:
    // One column of a source's fixed table.
    struct ColumnInfo
    {
        const char *name;
        const char *description;
    };

    // The values of one specification row that the loaders start from;
    // columns the source query does not return stay 0 or empty.
    struct UnitRow
    {
        uint unitId = 0;
        uint lotId = 0;
        QString assetTag;
        QString productType;
        QString manufacturer;
        QString model;
        QString serialNumber;
        QString hwId;
        QString observCodes;
        QString rObservCodes;
    };

    static constexpr char kDefaultConnection[] = "ZQM";

    explicit ZlbProgramDataSource(PagrexDef *definition);
    ~ZlbProgramDataSource() override;

    int columnCount() const override;
    bool open() override;
    bool close() override;
    bool first() override;
    bool last() override;
    bool next() override;
    bool previous() override;
    bool hasNext() override;
    bool seek(int row) override;
    // The sources cannot tell their size before they are open.
    int size() override;
    bool update() override;
    using PagrexDataSource::value;
    QVariant value(const QString &column, bool *found = nullptr, int role = -1) override;
    bool isValid() override;
    void evaluateSpec(PagrexEvaluator *evaluator) override;
    QList<PagrexDataFieldInfo> fieldInfos() const override;
    QString columnName(int column) const override;
    int indexOfColumn(const QString &name) const override;

    QString serverId() const { return m_serverId; }
    QString connectionName() const { return m_connectionName; }
    // The source query, "?" where boundValues() go.
    QString preparedSpec() const { return m_preparedSpec; }
    QVariantList boundValues() const { return m_boundValues; }
    int auditNumber() const { return m_auditNumber; }

protected:
    // The source's fixed column table.
    virtual const ColumnInfo *columnTable() const = 0;
    // Frees every row.
    virtual void clearRows() = 0;
    // Appends the rows of one unit; false with the database's text in
    // *error when a statement failed.
    virtual bool loadUnit(const UnitRow &unit, QString *error) = 0;
    // The message of an open that found nothing where nothing is refused.
    virtual QString emptyResultMessage() const = 0;
    virtual bool honoursAllowEmpty() const { return true; }
    // The option the source query may carry: PrintNotTested, or Transform.
    virtual bool takesTransformOption() const { return false; }
    // Which tokens of the source query become bound values; the others stay
    // in the SQL text as written.
    virtual PagrexBoundQuery::Tokens boundTokens() const { return PagrexBoundQuery::AllTokens; }

    // Called with each batch of units the source query gave, before the
    // loadUnit calls of those units: a source that reads its devices for
    // many units at once does so here. False with the database's text in
    // *error stops the load.
    virtual bool loadUnitBatch(const QVector<UnitRow> &units, QString *error);
    // Called when the load is over, whatever its outcome: what a source
    // kept for the batches goes here.
    virtual void loadFinished() {}

    // A per-unit statement, prepared once for the whole load and bound
    // anew by the caller for each unit.
    QSqlQuery &unitQuery(const char *statement);
    // A statement over a whole batch of units, prepared once for the load:
    // its "%1" becomes kUnitBatch placeholders, bound here with the batch's
    // unit ids (the last id repeated where the batch is shorter). Further
    // "?" placeholders follow from position kUnitBatch on.
    QSqlQuery &unitBatchQuery(const char *statement, const QVector<UnitRow> &units);
    static constexpr int kUnitBatch = 200;
    // lookupUserNameAndEmail, remembered for the load: the stations name a
    // handful of operators over thousands of records.
    bool lookupUser(const QString &userName, QString *fullName, QString *email);
    // A message in the source class's translation context.
    QString translated(const QString &message) const;

    // The option number the source query carried (PrintNotTested flag).
    int optionValue() const { return m_optionValue; }
    QByteArray codecKey() const { return m_codecKey; }
    // The cursor is on one of the rows.
    bool isOnRow() const;

    static QString erasureCertificateMessage();
    static QString noDataMessage();

private:
    bool loadRows(QString *error);
    static UnitRow unitRowOf(const QSqlRecord &record);
    void fail(const QString &message);

    QString m_serverId;
    QByteArray m_codecKey;
    QString m_connectionName;
    QString m_preparedSpec;
    QVariantList m_boundValues;
    int m_auditNumber = 0;
    int m_optionValue = 0;
    QHash<const char *, std::shared_ptr<QSqlQuery>> m_unitQueries;
    QHash<QString, QPair<QString, QString>> m_users;
};
