#pragma once

#include <QObject>
#include <QString>

class QAbstractItemModel;
class QSqlQueryModel;
class QStandardItemModel;
class GridTableView;

// The lists behind the combo editors of a units grid, made once per grid
// with their showing content (every value that occurs, so that each cell
// shows its value), and bound to the grid's lookup columns by model name.
// The grids narrow a list while its editor is open and load it back after.
class ZlcUnitsLookupLists : public QObject
{
    Q_OBJECT

public:
    explicit ZlcUnitsLookupLists(QObject *pParent);

    // Makes the lookup columns the view has combo boxes over their lists;
    // the list drops down when the editor opens, and "Chassis" takes typed
    // values, when asked for.
    void bind(GridTableView *pView, bool bPopupOnShow, bool bChassisTyping) const;

    // Runs the statement into the list on the shared connection; a failing
    // statement leaves the list (and so its combo) empty.
    static void load(QSqlQueryModel *pList, const QString &sQuery);

    QSqlQueryModel *lots() const { return m_pLots; }
    QSqlQueryModel *products() const { return m_pProducts; }
    QSqlQueryModel *manufacturers() const { return m_pManufacturers; }
    QSqlQueryModel *pictures() const { return m_pPictures; }
    QSqlQueryModel *grades() const { return m_pGrades; }
    QSqlQueryModel *users() const { return m_pUsers; }
    QSqlQueryModel *packages() const { return m_pPackages; }

private:
    QSqlQueryModel *makeList(const char *pQuery);
    QStandardItemModel *makeFixedList(const QString &sHeader, const QStringList &lItems);
    static void setComboColumn(GridTableView *pView, const char *pName, QAbstractItemModel *pList,
                               const QString &sListColumn, bool bPopupOnShow);

    QSqlQueryModel *m_pLots = nullptr;
    QSqlQueryModel *m_pProducts = nullptr;
    QSqlQueryModel *m_pManufacturers = nullptr;
    QSqlQueryModel *m_pPictures = nullptr;
    QSqlQueryModel *m_pGrades = nullptr;
    QSqlQueryModel *m_pUsers = nullptr;
    QSqlQueryModel *m_pPackages = nullptr;
    QStandardItemModel *m_pChassis = nullptr;
    QStandardItemModel *m_pExported = nullptr;
    QStandardItemModel *m_pPackTypes = nullptr;
};
