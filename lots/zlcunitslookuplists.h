#pragma once

#include <memory>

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
    ~ZlcUnitsLookupLists() override;

    // Makes the lookup columns the view has combo boxes over their lists;
    // the list drops down when the editor opens, and "Chassis" takes typed
    // values, when asked for.
    void bind(GridTableView *pView, bool bPopupOnShow, bool bChassisTyping) const;

    // Runs the statement into the list on the shared connection; a failing
    // statement leaves the list (and so its combo) empty.
    static void load(QSqlQueryModel *pList, const QString &sQuery);

    QSqlQueryModel *lots() const;
    QSqlQueryModel *products() const;
    QSqlQueryModel *manufacturers() const;
    QSqlQueryModel *pictures() const;
    QSqlQueryModel *grades() const;
    QSqlQueryModel *users() const;
    QSqlQueryModel *packages() const;

private:
    QSqlQueryModel *makeList(const QString &sQuery);
    QStandardItemModel *makeFixedList(const QString &sHeader, const QStringList &lItems);
    static void setComboColumn(GridTableView *pView, const char *pName, QAbstractItemModel *pList,
                               const QString &sListColumn, bool bPopupOnShow);

    // The lists, made in the constructor and owned as children.
    struct Lists;
    std::unique_ptr<Lists> m_lists;
};
