#pragma once

#include <QCoreApplication>
#include <QStringList>

class QAbstractItemModel;
class QObject;
class QSqlDatabase;
class QSqlQueryModel;
class QSqlTableModel;
class GridTableView;

// The two grids of the advanced search: the search's lines, each cell a
// list to choose from (the brackets and the value may also be typed; their
// lists add what the stored lines hold), and the units a test found, with
// the second audit's columns only under double auditing.
class ZlcAdvSearchGrids
{
    Q_DECLARE_TR_FUNCTIONS(ZlcAdvSearchGrids)

public:
    // The fixed lists and the editors' checks belong to pOwner.
    explicit ZlcAdvSearchGrids(QObject *pOwner);
    // The stored lists, whose statements belong to the connection they were read on.
    ~ZlcAdvSearchGrids();
    ZlcAdvSearchGrids(const ZlcAdvSearchGrids &) = delete;
    ZlcAdvSearchGrids &operator=(const ZlcAdvSearchGrids &) = delete;

    void loadChoiceLists(const QSqlDatabase &db);
    void setupConditionGrid(GridTableView *pView, QSqlTableModel *pLines) const;
    static void setupResultGrid(GridTableView *pView, QSqlQueryModel *pResults);

private:
    static QSqlQueryModel *storedChoiceList(const QStringList &lFixed, const char *pColumn, const QSqlDatabase &db);

    QObject *m_pOwner;
    QAbstractItemModel *m_pLeftBrackets = nullptr;
    QAbstractItemModel *m_pFields = nullptr;
    QAbstractItemModel *m_pOperators = nullptr;
    QAbstractItemModel *m_pValues = nullptr;
    QAbstractItemModel *m_pRightBrackets = nullptr;
    QAbstractItemModel *m_pConnectors = nullptr;
};
