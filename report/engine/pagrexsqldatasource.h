#pragma once

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexsourcelink.h"

#include <QCoreApplication>
#include <QSqlRecord>
#include <QVariantList>
#include <QVector>

#include <memory>

class QSqlDatabase;
class QSqlQuery;

// Rows of one SELECT statement written in the report definition, run on the
// program's connection (internal) or on one the source opens from its own
// settings (external). Every value the statement refers to ($P{}, $D{},
// the parent's key) is bound; only the template's own text is SQL.
class PagrexSQLDataSource : public PagrexDataSource
{
    Q_OBJECT

public:
    enum ForwardOnlyState { NoRowRead = 0, Reading = 1, SteppedBack = 2 };

    explicit PagrexSQLDataSource(QObject *parent = nullptr);
    ~PagrexSQLDataSource() override;


    int rowCount() const override;
    int columnCount() const override;
    bool readXml(PagrexXMLReader *reader) override;
    bool open() override;
    bool close() override;
    bool first() override;
    bool last() override;
    bool next() override;
    bool previous() override;
    bool hasNext() override;
    bool seek(int row) override;
    int size() override;
    bool update() override;
    QVariant value(int column, bool *found = nullptr, int role = -1) override;
    QVariant value(const QString &column, bool *found = nullptr, int role = -1) override;
    bool isValid() override;
    // Turns the tokens into placeholders and collects their values.
    void evaluateSpec(PagrexEvaluator *evaluator) override;
    // Open: the result's columns; closed: the words of the select list.
    QStringList columnNames() const override;
    QString columnName(int column) const override;
    bool hasColumn(const QString &name) const override;
    bool isValidColumn(int column) const override;
    int indexOfColumn(const QString &name) const override;

    QSqlQuery *query() const { return m_query.get(); }
    QString driverName() const { return m_driver; }
    void setDriverName(const QString &driver) { m_driver = driver; }
    QString hostName() const { return m_host; }
    void setHostName(const QString &host) { m_host = host; }
    QString databaseName() const { return m_database; }
    void setDatabaseName(const QString &name) { m_database = name; }
    QString userName() const { return m_user; }
    void setUserName(const QString &name) { m_user = name; }
    // Part of the template, as the template keeps it; never logged or reported.
    QString password() const { return m_password; }
    void setPassword(const QString &password) { m_password = password; }
    QString port() const { return m_port; }
    void setPort(const QString &port) { m_port = port; }
    QString connectionOptions() const { return m_connectionOptions; }
    void setConnectionOptions(const QString &options) { m_connectionOptions = options; }
    bool forwardOnly() const { return m_forwardOnly; }
    void setForwardOnly(bool on) { m_forwardOnly = on; }
    // Forward-only reading that a run chooses for a source it reads once,
    // with the answers of a scrollable source: whatever asks for a row the
    // reading has let go of (an earlier row, a seek, a look ahead it cannot
    // make) has the statement run again scrollable, the source stand where
    // a scrollable one would, and read so for the rest of the run. Off
    // gives the source back scrollable.
    void setReadForwardForRun(bool on);
    bool forceUpdateOnStepBackRel() const { return link().forceUpdateOnStepBack; }
    void setForceUpdateOnStepBackRel(bool on) { link().forceUpdateOnStepBack = on; }
    // The statement as evaluateSpec left it, "?" where values go.
    QString workingStatement() const;
    QVariantList boundValues() const { return m_tokenValues; }
    int forwardOnlyState() const { return m_state; }

    // The select list of a statement, read without running it.
    static QStringList selectListWords(const QString &statement);

private:
    bool chooseConnection(QSqlDatabase &database);
    bool openExternalConnection(QSqlDatabase &database);
    bool checkStatement();
    // Prepares, binds and runs the working statement with the current key.
    bool execute();
    void failOpen();
    void removeExternalConnection();
    QString connectionIdWithParameters(PagrexEvaluator *evaluator) const;
    bool stepForwardOnly();
    void readFirstRowAhead();
    void restartForwardReading();
    // Where a scrollable query would stand: the row index, -1 before the first.
    int scrollableRow() const;
    bool rereadScrollable();
    bool firstForRun();
    bool previousForRun();
    bool hasNextForRun();
    QVariant valueForRun(int column, bool *found);
    QVariant recordValue(const QSqlRecord &record, int column, bool *found, int role) const;

    std::unique_ptr<QSqlQuery> m_query;
    QString m_driver;
    QString m_host;
    QString m_database;
    QString m_user;
    QString m_password;
    QString m_port;
    QString m_connectionOptions;
    bool m_forwardOnly = false;
    // The statement with markers where token values and the key are bound.
    QString m_statement;
    QVariantList m_tokenValues;
    QString m_externalName;
    int m_state = NoRowRead;
    // The values of the row before the current one; a record would copy
    // every field's name and type again on each row.
    QVector<QVariant> m_buffered;
    bool m_hasBuffered = false;
    // Forward-only: the first row was read to see whether there is one.
    bool m_firstRowAhead = false;
    // Forward-only as the run chose it, with a scrollable source's answers.
    bool m_readForRun = false;
    // Forward-only: the query has passed its last row.
    bool m_pastEnd = false;
    // Forward-only: rows the query has stood on since it ran.
    int m_rowsRead = 0;
};
