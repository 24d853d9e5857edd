#pragma once

// What the benchmarks of the two unit-creation dialogs share: the units
// counted back, the question before a large batch answered, and the median
// of the rounds.

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QVariant>

#include "lots/lotsbenchserver.h"

namespace UnitCreationBench {

inline int countUnits(quint32 nFrom, quint32 nTo)
{
    QSqlQuery query(QSqlDatabase::database(QLatin1String(LotsBench::kConnection)));
    query.prepare(QStringLiteral("SELECT Count(*) FROM Units WHERE UnitID BETWEEN :f AND :t"));
    query.bindValue(QStringLiteral(":f"), nFrom);
    query.bindValue(QStringLiteral(":t"), nTo);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

// Presses the first of the box's buttons that it has, Yes before Ok, in
// every visible message box; the polling stops there so that it does not
// run inside the timed creation loop.
inline void answerBoxes(QTimer *pPoll)
{
    for (QWidget *pWidget : QApplication::topLevelWidgets()) {
        auto *pBox = qobject_cast<QMessageBox *>(pWidget);
        if (!pBox || !pBox->isVisible())
            continue;
        QAbstractButton *pButton = pBox->button(QMessageBox::Yes);
        if (!pButton)
            pButton = pBox->button(QMessageBox::Ok);
        if (pButton) {
            pPoll->stop();
            pButton->click();
        }
    }
}

inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace UnitCreationBench
