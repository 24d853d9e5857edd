/*
 * Edits one saved search inside a transaction that is kept open between saves, so that edits can
 * be dropped until they are committed. Statements go straight to the tables, after which
 * selectLines reads the lines model again; appendLine and deleteAllLines leave that to their
 * caller. m_nSearchId ties the parts together: creating, copying or inserting a search moves it to
 * the new row, and later statements follow it. loadLines must run before whatever touches the
 * model, which includes copySearchAsNew and insertSqlSearch.
 */
#include "selection/zlcadvsearchstore.h"

#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QVariant>

#include "core/ownconnection.h"
#include "core/sqlerrortext.h"

namespace {

// Columns of Clients_Advsl, in table order.
enum LineColumn { ColId = 0, ColSearchId, ColOrder, ColLeft, ColField, ColOperator, ColValue, ColRight, ColConnector };
// The texts run from ColLeft to ColConnector; StoredLine keeps them in this order, and
// copySearchAsNew relies on it when it binds them again.
const int kTextColumns = 6;

struct StoredLine {
    int nOrder = 0;
    QStringList texts;
};

void inform(QWidget *pParent, const QString &sText)
{
    QMessageBox::information(pParent, QStringLiteral("Stalwen Manager"), sText);
}

} // namespace

ZlcAdvSearchStore::ZlcAdvSearchStore(QWidget *pDialog, quint32 nSearchId)
    : m_pDialog(pDialog)
    , m_nSearchId(nSearchId)
    , m_pConnection(new ZlcOwnConnection(QStringLiteral("ZQM_AdvSearch"), pDialog))
{
    m_pConnection->database();
}

ZlcAdvSearchStore::~ZlcAdvSearchStore()
{
    // The lines' statements belong to the connection, which goes next.
    delete m_pLinesModel;
}

QSqlDatabase ZlcAdvSearchStore::database() const
{
    return m_pConnection->current();
}

QString ZlcAdvSearchStore::connectionName() const
{
    return m_pConnection->name();
}

// The flag stays false when the connection is closed or the server refuses the transaction.
// rollback then does nothing, and commitAndBegin reports a failure instead of claiming a save.
void ZlcAdvSearchStore::beginTransaction()
{
    QSqlDatabase db = database();
    m_bTransactionOpen = db.isOpen() && db.transaction();
}

void ZlcAdvSearchStore::rollback()
{
    if (!m_bTransactionOpen)
        return;
    database().rollback();
    m_bTransactionOpen = false;
}

// After a failed commit the flag stays set, so that a later rollback still ends the transaction. A
// failure to open the next transaction does not change the result, as the commit has already been
// made.
bool ZlcAdvSearchStore::commitAndBegin()
{
    QSqlDatabase db = database();
    const bool bCommitted = m_bTransactionOpen && db.commit();
    if (!bCommitted) {
        inform(m_pDialog, sqlErrorText(db.lastError()));
        return false;
    }
    m_bTransactionOpen = false;
    beginTransaction();
    return true;
}

// A search without a row, or one that cannot be read, counts as assisted; so does SType 1, and
// other values mean SQL.
bool ZlcAdvSearchStore::isStoredAssisted() const
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT SType FROM Clients_Advs WHERE ID = :id"));
    query.bindValue(QStringLiteral(":id"), m_nSearchId);
    if (query.exec() && query.next())
        return query.value(0).toInt() == 1;
    return true;
}

void ZlcAdvSearchStore::loadLines()
{
    // The model is made once and kept; later calls just read the lines again. It shares the
    // store's connection, so it also sees edits that are not committed yet.
    if (!m_pLinesModel) {
        m_pLinesModel = new QSqlTableModel(nullptr, database());
        m_pLinesModel->setTable(QStringLiteral("Clients_Advsl"));
        m_pLinesModel->setEditStrategy(QSqlTableModel::OnFieldChange);
        m_pLinesModel->setSort(ColOrder, Qt::AscendingOrder);
    }
    selectLines();
}

QString ZlcAdvSearchStore::storedSqlText() const
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT SSQL FROM Clients_Advs WHERE ID = :id"));
    query.bindValue(QStringLiteral(":id"), m_nSearchId);
    if (query.exec() && query.next())
        return QString::fromUtf8(query.value(0).toByteArray());
    return QString();
}

void ZlcAdvSearchStore::selectLines()
{
    // The id is ours, an integer.
    m_pLinesModel->setFilter(QStringLiteral("AdvSearchID = %1").arg(m_nSearchId));
    m_pLinesModel->select();
    // The model may load a large result in portions, and rowCount counts just the loaded rows.
    // deleteLine numbers the lines by rowCount, so all of them have to be fetched.
    while (m_pLinesModel->canFetchMore())
        m_pLinesModel->fetchMore();
}

void ZlcAdvSearchStore::createTemporarySearch()
{
    QSqlQuery query(database());
    // The id is taken over only when the insert succeeds; otherwise the store keeps the one it
    // had.
    if (query.exec(QStringLiteral("INSERT INTO Clients_Advs (Name) VALUES ('Temporary')")))
        m_nSearchId = query.lastInsertId().toUInt();
}

void ZlcAdvSearchStore::appendLine()
{
    QSqlQuery count(database());
    count.prepare(QStringLiteral("SELECT COUNT(*) FROM Clients_Advsl WHERE AdvSearchID = :id"));
    count.bindValue(QStringLiteral(":id"), m_nSearchId);
    if (!count.exec() || !count.next())
        return;
    QSqlQuery query(database());
    // No columns are named, so the values must follow the table's column order: the id, the
    // search, the order and the six texts.
    query.prepare(QStringLiteral("INSERT INTO Clients_Advsl VALUES (NULL, :id, :order, '', '', '', '', '', '')"));
    query.bindValue(QStringLiteral(":id"), m_nSearchId);
    query.bindValue(QStringLiteral(":order"), count.value(0).toInt());
    query.exec();
}

void ZlcAdvSearchStore::deleteLine(int row)
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("DELETE FROM Clients_Advsl WHERE ID = :id"));
    query.bindValue(QStringLiteral(":id"), m_pLinesModel->index(row, ColId).data());
    query.exec();
    selectLines();
    QSqlQuery renumber(database());
    // Order is a reserved word of SQL and needs the back quotes. The updates bypass the model, so
    // its rows do not move while the loop reads their ids.
    renumber.prepare(QStringLiteral("UPDATE Clients_Advsl SET `Order` = :order WHERE ID = :id"));
    for (int line = 0; line < m_pLinesModel->rowCount(); ++line) {
        renumber.bindValue(QStringLiteral(":order"), line);
        renumber.bindValue(QStringLiteral(":id"), m_pLinesModel->index(line, ColId).data());
        renumber.exec();
    }
    selectLines();
}

// Exchanges the order values of two lines, which must both be rows of the model. With orders 2 and
// 3, the first line is written with 3 and the other with 2. All four values are read before the
// first update, and the model is read again once both are written.
void ZlcAdvSearchStore::swapLines(int row, int otherRow)
{
    const QVariant id = m_pLinesModel->index(row, ColId).data();
    const QVariant otherId = m_pLinesModel->index(otherRow, ColId).data();
    const QVariant order = m_pLinesModel->index(row, ColOrder).data();
    const QVariant otherOrder = m_pLinesModel->index(otherRow, ColOrder).data();
    QSqlQuery query(database());
    query.prepare(QStringLiteral("UPDATE Clients_Advsl SET `Order` = :order WHERE ID = :id"));
    query.bindValue(QStringLiteral(":order"), otherOrder);
    query.bindValue(QStringLiteral(":id"), id);
    query.exec();
    query.bindValue(QStringLiteral(":order"), order);
    query.bindValue(QStringLiteral(":id"), otherId);
    query.exec();
    selectLines();
}

void ZlcAdvSearchStore::deleteAllLines()
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("DELETE FROM Clients_Advsl WHERE AdvSearchID = :id"));
    query.bindValue(QStringLiteral(":id"), m_nSearchId);
    query.exec();
}

// Writes within the open transaction and does not commit: the text becomes lasting with
// commitAndBegin. It is stored as UTF-8 bytes, as storedSqlText expects them.
bool ZlcAdvSearchStore::saveSqlText(const QString &sSqlText)
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("UPDATE Clients_Advs SET SSQL = :sql WHERE ID = :id"));
    query.bindValue(QStringLiteral(":sql"), sSqlText.toUtf8());
    query.bindValue(QStringLiteral(":id"), m_nSearchId);
    if (query.exec())
        return true;
    inform(m_pDialog, sqlErrorText(query.lastError()));
    return false;
}

bool ZlcAdvSearchStore::updateNewSearch(const QString &sName, const QString &sOwner, bool bAssisted,
                                        const QString &sSqlText)
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral(
        "UPDATE Clients_Advs SET Name = :name, User = :user, SType = :type, SSQL = :sql WHERE ID = :id"));
    query.bindValue(QStringLiteral(":name"), sName);
    query.bindValue(QStringLiteral(":user"), sOwner);
    // These are the values isStoredAssisted tells apart: 1 for assisted, 2 for SQL.
    query.bindValue(QStringLiteral(":type"), bAssisted ? 1 : 2);
    query.bindValue(QStringLiteral(":sql"), bAssisted ? QByteArray("") : sSqlText.toUtf8());
    query.bindValue(QStringLiteral(":id"), m_nSearchId);
    if (!query.exec()) {
        inform(m_pDialog, sqlErrorText(query.lastError()));
        return false;
    }
    return commitAndBegin();
}

// The order of the steps matters: the edited lines are read into memory, the editing transaction
// is rolled back, and then the copy is written and committed. Rolling back first would lose the
// edits that are to be copied.
bool ZlcAdvSearchStore::copySearchAsNew(const QString &sName, const QString &sOwner)
{
    // The lines as edited so far, read inside the transaction that is then
    // dropped: the search that was opened keeps its last saved state.
    QList<StoredLine> lines;
    {
        QSqlQuery read(database());
        read.prepare(QStringLiteral("SELECT `Order`, LeftBracket, FieldName, Operator, SearchValue, RightBracket, "
                                    "AndOrConnector FROM Clients_Advsl WHERE AdvSearchID = :id ORDER BY `Order`"));
        read.bindValue(QStringLiteral(":id"), m_nSearchId);
        if (!read.exec()) {
            inform(m_pDialog, sqlErrorText(read.lastError()));
            // Nothing has been rolled back at this point, so the edits are still there after a
            // failed read.
            return false;
        }
        while (read.next()) {
            StoredLine line;
            line.nOrder = read.value(0).toInt();
            for (int text = 1; text <= kTextColumns; ++text)
                line.texts << read.value(text).toString();
            lines << line;
        }
    }
    rollback();
    // The copy is written in one transaction of its own: a search without
    // some of its lines is never left behind.
    QSqlDatabase db = database();
    if (!db.transaction()) {
        inform(m_pDialog, sqlErrorText(db.lastError()));
        beginTransaction();
        return false;
    }
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO Clients_Advs (Name, User) VALUES (:name, :user)"));
    insert.bindValue(QStringLiteral(":name"), sName);
    insert.bindValue(QStringLiteral(":user"), sOwner);
    bool bOk = insert.exec();
    // If the insert failed, bOk also keeps the loop below from writing lines under id 0.
    const quint32 nNewId = bOk ? insert.lastInsertId().toUInt() : 0;
    QSqlQuery insertLine(db);
    insertLine.prepare(QStringLiteral(
        "INSERT INTO Clients_Advsl VALUES (NULL, :id, :order, :left, :field, :op, :value, :right, :connector)"));
    // In the order of the text columns in the SELECT above, since the loop pairs names and texts
    // by index.
    const char *const names[] = {":left", ":field", ":op", ":value", ":right", ":connector"};
    for (int i = 0; bOk && i < lines.size(); ++i) {
        insertLine.bindValue(QStringLiteral(":id"), nNewId);
        insertLine.bindValue(QStringLiteral(":order"), lines.at(i).nOrder);
        for (int text = 0; text < kTextColumns; ++text)
            insertLine.bindValue(QLatin1String(names[text]), lines.at(i).texts.at(text));
        bOk = insertLine.exec();
    }
    if (!bOk || !db.commit()) {
        // A failed line insert is named first, then a failed search insert; if neither has an
        // error, it was the commit that failed.
        const QSqlError error = insertLine.lastError().isValid() ? insertLine.lastError() : insert.lastError();
        db.rollback();
        inform(m_pDialog, sqlErrorText(error.isValid() ? error : db.lastError()));
        beginTransaction();
        // The store still points at the opened search, whose edits went with the rollback, so the
        // model is brought back to the saved lines.
        selectLines();
        return false;
    }
    m_nSearchId = nNewId;
    beginTransaction();
    selectLines();
    return true;
}

bool ZlcAdvSearchStore::insertSqlSearch(const QString &sName, const QString &sOwner, const QString &sSqlText)
{
    // Ending the editing transaction first drops pending edits and lets the single INSERT take
    // effect on its own, without a commit. Afterwards editing goes on in a new transaction, on the
    // new search if the insert succeeded and on the former one if not.
    rollback();
    QSqlQuery insert(database());
    insert.prepare(
        QStringLiteral("INSERT INTO Clients_Advs (Name, User, SType, SSQL) VALUES (:name, :user, 2, :sql)"));
    insert.bindValue(QStringLiteral(":name"), sName);
    insert.bindValue(QStringLiteral(":user"), sOwner);
    insert.bindValue(QStringLiteral(":sql"), sSqlText.toUtf8());
    const bool bOk = insert.exec();
    if (bOk)
        m_nSearchId = insert.lastInsertId().toUInt();
    else
        inform(m_pDialog, sqlErrorText(insert.lastError()));
    beginTransaction();
    selectLines();
    return bOk;
}
