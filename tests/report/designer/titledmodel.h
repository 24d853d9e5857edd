#pragma once

// A one-row model whose header titles (display role) differ from its
// column names (edit role), as item-model data sources read them.

#include <QAbstractTableModel>
#include <QString>

class TitledModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex & = QModelIndex()) const override { return 1; }
    int columnCount(const QModelIndex & = QModelIndex()) const override { return 2; }
    QVariant data(const QModelIndex &, int = Qt::DisplayRole) const override { return QVariant(); }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return QVariant();
        if (role == Qt::EditRole)
            return section == 0 ? QStringLiteral("UnitID") : QStringLiteral("Grade");
        if (role == Qt::DisplayRole)
            return section == 0 ? QStringLiteral("Unit number") : QStringLiteral("Grade");
        return QVariant();
    }
};
