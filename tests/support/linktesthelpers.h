#pragma once

// What the link, upload and notification tests share: focusing a lot in the
// lots pane as a user would leave it, and reading the notification dialog's
// blocks as it shows them.

#include "lots/zlclotsview.h"
#include "widgets/grid/gridtableview.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>

namespace LinkTestHelpers {

// Focuses the lot's row and lets the pane's focus timers run; false when
// the lot is not listed or did not become the focused one.
inline bool focusLot(ZlcLotsView *pLots, uint nLotId)
{
    GridTableView *view = pLots->lotsTableView();
    for (int row = 0; row < view->rowCount(); ++row) {
        if (view->modelIndex(row, 0).data(Qt::EditRole).toUInt() == nLotId) {
            view->setFocusedRow(row);
            QTest::qWait(250);
            return pLots->focusedLotId() == nLotId;
        }
    }
    return false;
}

// "title/message" of each notification block, top to bottom as shown.
inline QStringList shownNotifications(QDialog *pDialog)
{
    QWidget *area = pDialog->findChild<QWidget *>(QStringLiteral("wgt_Scroll"));
    QList<QFrame *> blocks = area->findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly);
    std::sort(blocks.begin(), blocks.end(), [](QFrame *a, QFrame *b) { return a->y() < b->y(); });
    QStringList shown;
    for (QFrame *block : qAsConst(blocks)) {
        QString title;
        const QList<QLabel *> labels = block->findChildren<QLabel *>();
        for (QLabel *label : labels) {
            if (label->property("IsTitle").toBool())
                title = label->text();
        }
        shown << title + QLatin1Char('/') +
                     block->findChild<QPlainTextEdit *>(QString(), Qt::FindDirectChildrenOnly)->toPlainText();
    }
    return shown;
}

} // namespace LinkTestHelpers
