#pragma once

// Finding an entry of a data-source tree by the texts on its way down.

#include <QString>
#include <QStringList>
#include <QTreeWidget>

namespace TreeTest {

// "Data Sources/ds1/UnitID": the item reached through those texts, or null.
inline QTreeWidgetItem *itemAt(QTreeWidget *tree, const QString &path)
{
    QTreeWidgetItem *current = nullptr;
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        QTreeWidgetItem *next = nullptr;
        const int count = current ? current->childCount() : tree->topLevelItemCount();
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem *candidate = current ? current->child(i) : tree->topLevelItem(i);
            if (candidate->text(0) == part)
                next = candidate;
        }
        if (!next)
            return nullptr;
        current = next;
    }
    return current;
}

} // namespace TreeTest
