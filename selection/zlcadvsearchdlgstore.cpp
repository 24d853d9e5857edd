// The advanced search's rows in Clients_Advs and Clients_Advsl, and the
// editing transaction around them. Statements of editing are not reported
// one by one: the dialog keeps what it has. A save that does not reach the
// database says so and keeps the changes marked as unsaved.
#include "selection/zlcadvsearchdlg.h"

#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QVariant>

#include "core/sqlerrortext.h"
#include "core/ownconnection.h"
#include "widgets/grid/gridtableview.h"

namespace {

// Columns of Clients_Advsl, in table order.
enum LineColumn { ColId = 0, ColSearchId, ColOrder, ColLeft, ColField, ColOperator, ColValue, ColRight, ColConnector };
// Columns ColLeft (3) to ColConnector (8) of Clients_Advsl; copySearchAsNew reads and writes
// exactly this many texts for a line.
const int kTextColumns = 6;

// One line held in memory while copySearchAsNew changes transactions. The texts stand in the order
// left bracket, field, operator, value, right bracket, connector, and only their position tells
// them apart.
struct StoredLine {
    int nOrder = 0;
    QStringList texts;
};

} // namespace

QSqlDatabase ZlcAdvSearchDlg::database() const
{
    return m_pConnection->current();
}

QString ZlcAdvSearchDlg::connectionName() const
{
    return m_pConnection->name();
}

QString ZlcAdvSearchDlg::trimmedSqlText() const
{
    return ted_SQL->toPlainText().trimmed();
}

// The flag records whether a transaction really started. With a closed connection or a refused
// start it is false, and then rollback does nothing and commitAndBegin reports a failure.
void ZlcAdvSearchDlg::beginTransaction()
{
    QSqlDatabase db = database();
    m_bTransactionOpen = db.isOpen() && db.transaction();
}

void ZlcAdvSearchDlg::rollback()
{
    if (!m_bTransactionOpen)
        return;
    database().rollback();
    m_bTransactionOpen = false;
}

// Makes the edits so far permanent and opens the next transaction, so that later edits can again
// be dropped. True means the commit went through.
bool ZlcAdvSearchDlg::commitAndBegin()
{
    QSqlDatabase db = database();
    // Without an open transaction the commit is not even tried. After a failed commit the flag
    // keeps its value, so a later rollback still ends the transaction.
    const bool bCommitted = m_bTransactionOpen && db.commit();
    if (!bCommitted) {
        inform(this, sqlErrorText(db.lastError()));
        return false;
    }
    m_bTransactionOpen = false;
    beginTransaction();
    return true;
}

void ZlcAdvSearchDlg::loadMode()
{
    // The default for a new search, and also what stands when the stored type cannot be read.
    m_bAssisted = true;
    if (!m_bNewSearch) {
        QSqlQuery query(database());
        query.prepare(QStringLiteral("SELECT SType FROM Clients_Advs WHERE ID = :id"));
        query.bindValue(QStringLiteral(":id"), m_nSearchId);
        // Type 1 is assisted and any other value means SQL; updateNewSearch writes 1 or 2.
        if (query.exec() && query.next())
            m_bAssisted = query.value(0).toInt() == 1;
    }
    updateModeWidgets();
}

void ZlcAdvSearchDlg::loadSearch()
{
    // The model is made and connected once; later calls only select again, so one edit does not
    // reach OnDataChanged twice. OnFieldChange writes a cell as soon as it is edited, inside the
    // open transaction.
    if (!m_pLinesModel) {
        m_pLinesModel = new QSqlTableModel(nullptr, database());
        m_pLinesModel->setTable(QStringLiteral("Clients_Advsl"));
        m_pLinesModel->setEditStrategy(QSqlTableModel::OnFieldChange);
        m_pLinesModel->setSort(ColOrder, Qt::AscendingOrder);
        connect(m_pLinesModel, &QSqlTableModel::dataChanged, this, &ZlcAdvSearchDlg::OnDataChanged);
    }
    selectLines();
    if (m_bAssisted || m_bNewSearch)
        return;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT SSQL FROM Clients_Advs WHERE ID = :id"));
    query.bindValue(QStringLiteral(":id"), m_nSearchId);
    if (query.exec() && query.next()) {
        // Filling in the stored text must not emit textChanged as if the user had typed it.
        const QSignalBlocker blocker(ted_SQL);
        // The text is kept as UTF-8 bytes, the form in which saveSqlText and the other writers
        // store it.
        ted_SQL->setPlainText(QString::fromUtf8(query.value(0).toByteArray()));
    }
}

// Reads the lines of the current m_nSearchId anew, so it must follow any change of that id or any
// statement that bypasses the model.
void ZlcAdvSearchDlg::selectLines()
{
    // The id is ours, an integer.
    m_pLinesModel->setFilter(QStringLiteral("AdvSearchID = %1").arg(m_nSearchId));
    m_pLinesModel->select();
    // The model may fetch its rows in batches. deleteLine renumbers by rowCount(), which would
    // miss the lines not yet fetched.
    while (m_pLinesModel->canFetchMore())
        m_pLinesModel->fetchMore();
}

// Lines refer to their search by AdvSearchID, so a new search needs a row, and with it an id,
// before its first line. If the insert fails, m_nSearchId keeps its value.
void ZlcAdvSearchDlg::createTemporarySearch()
{
    QSqlQuery query(database());
    if (query.exec(QStringLiteral("INSERT INTO Clients_Advs (Name) VALUES ('Temporary')")))
        m_nSearchId = query.lastInsertId().toUInt();
}

void ZlcAdvSearchDlg::appendLine()
{
    QSqlQuery count(database());
    count.prepare(QStringLiteral("SELECT COUNT(*) FROM Clients_Advsl WHERE AdvSearchID = :id"));
    count.bindValue(QStringLiteral(":id"), m_nSearchId);
    if (!count.exec() || !count.next())
        return;
    QSqlQuery query(database());
    // No columns are named, so the nine values must follow the table's order, as in LineColumn;
    // copySearchAsNew relies on the same order. The NULL leaves the ID to the database.
    query.prepare(QStringLiteral("INSERT INTO Clients_Advsl VALUES (NULL, :id, :order, '', '', '', '', '', '')"));
    query.bindValue(QStringLiteral(":id"), m_nSearchId);
    query.bindValue(QStringLiteral(":order"), count.value(0).toInt());
    query.exec();
}

// Deletes by ID and closes the gap in the orders, which appendLine depends on. Deleting row 1 of
// 0, 1, 2, 3 leaves 0, 2, 3, and these become 0, 1, 2.
void ZlcAdvSearchDlg::deleteLine(int row)
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("DELETE FROM Clients_Advsl WHERE ID = :id"));
    query.bindValue(QStringLiteral(":id"), m_pLinesModel->index(row, ColId).data());
    query.exec();
    // The rows must be read again first, or the loop below would still count the deleted line.
    selectLines();
    QSqlQuery renumber(database());
    renumber.prepare(QStringLiteral("UPDATE Clients_Advsl SET `Order` = :order WHERE ID = :id"));
    for (int line = 0; line < m_pLinesModel->rowCount(); ++line) {
        renumber.bindValue(QStringLiteral(":order"), line);
        renumber.bindValue(QStringLiteral(":id"), m_pLinesModel->index(line, ColId).data());
        renumber.exec();
    }
    selectLines();
}

// Exchanges the orders of two lines and leaves their IDs alone. Both rows must exist in the model.
void ZlcAdvSearchDlg::swapLines(int row, int otherRow)
{
    // All four values are taken before the first update. For orders 2 and 3, the first line gets 3
    // and then the other gets 2; in between both hold 3.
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

// Works on the table only; the model has to be selected again to show the lines gone.
void ZlcAdvSearchDlg::deleteAllLines()
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("DELETE FROM Clients_Advsl WHERE AdvSearchID = :id"));
    query.bindValue(QStringLiteral(":id"), m_nSearchId);
    query.exec();
}

// Writes the text inside the open transaction; it becomes permanent only with a later
// commitAndBegin.
bool ZlcAdvSearchDlg::saveSqlText()
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("UPDATE Clients_Advs SET SSQL = :sql WHERE ID = :id"));
    query.bindValue(QStringLiteral(":sql"), trimmedSqlText().toUtf8());
    query.bindValue(QStringLiteral(":id"), m_nSearchId);
    if (query.exec())
        return true;
    inform(this, sqlErrorText(query.lastError()));
    return false;
}

// Turns the row made by createTemporarySearch into a named search. Its lines already carry this
// id, so the one commit stores the row and the lines together.
bool ZlcAdvSearchDlg::updateNewSearch(const QString &sName, const QString &sOwner)
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral(
        "UPDATE Clients_Advs SET Name = :name, User = :user, SType = :type, SSQL = :sql WHERE ID = :id"));
    query.bindValue(QStringLiteral(":name"), sName);
    query.bindValue(QStringLiteral(":user"), sOwner);
    query.bindValue(QStringLiteral(":type"), m_bAssisted ? 1 : 2);
    query.bindValue(QStringLiteral(":sql"), m_bAssisted ? QByteArray("") : trimmedSqlText().toUtf8());
    query.bindValue(QStringLiteral(":id"), m_nSearchId);
    if (!query.exec()) {
        inform(this, sqlErrorText(query.lastError()));
        return false;
    }
    return commitAndBegin();
}

// Writes the lines under a new id, and m_nSearchId moves to it only after the commit.
bool ZlcAdvSearchDlg::copySearchAsNew(const QString &sName, const QString &sOwner)
{
    // The lines as edited so far, read inside the transaction that is then
    // dropped: the search that was opened keeps its last saved state.
    QList<StoredLine> lines;
    {
        // The inner block ends the reading statement before the transaction it belongs to is
        // rolled back.
        QSqlQuery read(database());
        read.prepare(QStringLiteral("SELECT `Order`, LeftBracket, FieldName, Operator, SearchValue, RightBracket, "
                                    "AndOrConnector FROM Clients_Advsl WHERE AdvSearchID = :id ORDER BY `Order`"));
        read.bindValue(QStringLiteral(":id"), m_nSearchId);
        if (!read.exec()) {
            inform(this, sqlErrorText(read.lastError()));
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
        inform(this, sqlErrorText(db.lastError()));
        beginTransaction();
        return false;
    }
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO Clients_Advs (Name, User) VALUES (:name, :user)"));
    insert.bindValue(QStringLiteral(":name"), sName);
    insert.bindValue(QStringLiteral(":user"), sOwner);
    bool bOk = insert.exec();
    const quint32 nNewId = bOk ? insert.lastInsertId().toUInt() : 0;
    QSqlQuery insertLine(db);
    insertLine.prepare(QStringLiteral(
        "INSERT INTO Clients_Advsl VALUES (NULL, :id, :order, :left, :field, :op, :value, :right, :connector)"));
    // In the same order as StoredLine::texts, because the loop pairs the two by index: ":left"
    // takes text 0, which was read from column 1.
    const char *const names[] = {":left", ":field", ":op", ":value", ":right", ":connector"};
    // The first failed insert ends the loop, and a failed search row lets no line through.
    for (int i = 0; bOk && i < lines.size(); ++i) {
        insertLine.bindValue(QStringLiteral(":id"), nNewId);
        insertLine.bindValue(QStringLiteral(":order"), lines.at(i).nOrder);
        for (int text = 0; text < kTextColumns; ++text)
            insertLine.bindValue(QLatin1String(names[text]), lines.at(i).texts.at(text));
        bOk = insertLine.exec();
    }
    if (!bOk || !db.commit()) {
        // The error shown is that of a line if there is one, then that of the search row, and
        // otherwise that of the connection, as when the commit fails.
        const QSqlError error = insertLine.lastError().isValid() ? insertLine.lastError() : insert.lastError();
        db.rollback();
        inform(this, sqlErrorText(error.isValid() ? error : db.lastError()));
        beginTransaction();
        selectLines();
        return false;
    }
    // From here on the dialog edits the copy, in a fresh transaction and with the copy's lines in
    // the model.
    m_nSearchId = nNewId;
    beginTransaction();
    selectLines();
    return true;
}

// Stores the SQL text as a separate search. The text comes from the editor and not from the table,
// so the rollback does not touch it; it ends the editing transaction, and the insert then takes
// effect on its own.
bool ZlcAdvSearchDlg::insertSqlSearch(const QString &sName, const QString &sOwner)
{
    rollback();
    QSqlQuery insert(database());
    insert.prepare(
        QStringLiteral("INSERT INTO Clients_Advs (Name, User, SType, SSQL) VALUES (:name, :user, 2, :sql)"));
    insert.bindValue(QStringLiteral(":name"), sName);
    insert.bindValue(QStringLiteral(":user"), sOwner);
    insert.bindValue(QStringLiteral(":sql"), trimmedSqlText().toUtf8());
    const bool bOk = insert.exec();
    if (bOk)
        m_nSearchId = insert.lastInsertId().toUInt();
    else
        inform(this, sqlErrorText(insert.lastError()));
    beginTransaction();
    selectLines();
    return bOk;
}
