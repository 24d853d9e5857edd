#pragma once

#include <QSqlDatabase>
#include <QString>

#include <memory>

class QSqlTableModel;
class QWidget;
class ZlcOwnConnection;

// A stored advanced search on a connection of its own: its row in
// Clients_Advs, its lines in Clients_Advsl (a table model that writes each
// edit at once) and the editing transaction around them. Statements of
// editing are not reported one by one: the dialog keeps what it has. A save
// that does not reach the database says so over pDialog and returns false.
class ZlcAdvSearchStore
{
public:
    // Opens the connection once: the transaction lives on this session, so
    // a lost connection fails what follows instead of opening a new one.
    ZlcAdvSearchStore(QWidget *pDialog, quint32 nSearchId);
    ~ZlcAdvSearchStore();
    ZlcAdvSearchStore(const ZlcAdvSearchStore &) = delete;
    ZlcAdvSearchStore &operator=(const ZlcAdvSearchStore &) = delete;

    QSqlDatabase database() const;
    // The Qt SQL name of the connection.
    QString connectionName() const;
    // 0 until a new search got its row.
    quint32 searchId() const { return m_nSearchId; }
    // The lines of the search, in their order; null until loadLines.
    QSqlTableModel *lines() const { return m_pLinesModel; }

    void beginTransaction();
    void rollback();
    // Commits what was edited and opens the next transaction.
    bool commitAndBegin();

    // The search's kind: assisted (SType 1) or SQL.
    bool isStoredAssisted() const;
    void loadLines();
    void selectLines();
    // The SQL text of a stored SQL search.
    QString storedSqlText() const;

    // A row named "Temporary" for a new search's first line.
    void createTemporarySearch();
    void appendLine();
    void deleteLine(int row);
    void swapLines(int row, int otherRow);
    void deleteAllLines();

    bool saveSqlText(const QString &sSqlText);
    // Names the new search's row, which then holds its kind and text, and commits.
    bool updateNewSearch(const QString &sName, const QString &sOwner, bool bAssisted, const QString &sSqlText);
    // A copy of the lines as edited under a new row; the opened search keeps
    // its last saved state.
    bool copySearchAsNew(const QString &sName, const QString &sOwner);
    bool insertSqlSearch(const QString &sName, const QString &sOwner, const QString &sSqlText);

private:
    QWidget *m_pDialog;
    quint32 m_nSearchId;
    bool m_bTransactionOpen = false;
    std::unique_ptr<ZlcOwnConnection> m_pConnection;
    QSqlTableModel *m_pLinesModel = nullptr;
};
