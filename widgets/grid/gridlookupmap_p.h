#pragma once

// The list behind a Lookup column: the cell stores the list's key column and
// shows its display column, both found by name in the list's header. The
// key-to-text map is read again, on the next text asked for, after any
// change of the list, so painting never reads the list. One per column,
// private to the grid.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractItemModel;

class GridLookupMap : public QObject
{
    Q_OBJECT

public:
    explicit GridLookupMap(QObject *pParent) : QObject(pParent) {}

    // nullptr: no list.
    void setList(QAbstractItemModel *pList, const QString &sKeyColumn, const QString &sDisplayColumn);
    QAbstractItemModel *list() const { return m_pList; }
    int keyColumn() const;
    int displayColumn() const;
    // A key the list does not know is shown as it is stored; null shows empty.
    QString text(const QVariant &key) const;

signals:
    // The list changed: what the cells show may have changed with it.
    void changed();

private:
    int listColumn(const QString &sName) const;
    void rebuild() const;

    QPointer<QAbstractItemModel> m_pList;
    QString m_sKey;
    QString m_sDisplay;
    mutable QHash<QString, QString> m_lookup;
    mutable bool m_bDirty = true;
};
