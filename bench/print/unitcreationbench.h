#pragma once

// What the benchmarks of the two unit-creation dialogs share: the units
// counted back, the dialog's boxes answered, the plain prepared inserts the
// dialog is measured against, and the paired rounds judged by the median of
// their ratios (single runs of a thousand round trips swing by half their
// time on a shared machine).

#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QVariant>

#include "benchrounds.h"
#include "lots/lotsbenchserver.h"

namespace UnitCreationBench {

const int kLotId = 1001;
const int kUnits = 1000;
const int kRounds = 41;
const quint32 kDialogStart = 100000;
const quint32 kRawStart = 500000;

inline int countUnits(quint32 nFrom, quint32 nTo)
{
    QSqlQuery query(QSqlDatabase::database(BenchDb::sharedConnection()));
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

// Lets the start proposal that setLotId schedules run first, so that it
// does not overwrite the start the benchmark types.
inline void settleStartProposal()
{
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 100)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The columns the dialogs' insert names, up to its VALUES.
inline QString unitsInsertColumns()
{
    return QStringLiteral(
        "INSERT INTO Units (UnitID, LotID, ProductType, Manufacturer, Model, PartNumber, SerialNumber, Chassis, "
        "Exported, PictureID, AssetTag, Grade, ObservCodes, ObservNotes, OSRestored, RGrade, RObservCodes, "
        "RObservNotes, WarehLocation, PackGroupType, PackGroupNumber, User, HwID, Created, Audited) VALUES ");
}

// kUnits units from nStart on through the dialog's OnAccept, timed; -1
// when not all of them were made.
template <typename Dialog> double timeOnAccept(Dialog &dialog, quint32 nStart)
{
    dialog.template findChild<QLineEdit *>(QStringLiteral("lne_StartNumber"))->setText(QString::number(nStart));
    dialog.template findChild<QLineEdit *>(QStringLiteral("lne_NumberOfUnits"))->setText(QString::number(kUnits));
    BenchTimer timer;
    dialog.OnAccept();
    const double ms = timer.elapsedMs();
    return countUnits(nStart, nStart + kUnits - 1) == kUnits ? ms : -1;
}

// kUnits executions of one prepared insert, the UnitID bound anew each
// time; sInsert takes :UnitID, :LotID and :User. -1 when one failed.
inline double timeRawInserts(const QString &sInsert, quint32 nStart)
{
    BenchTimer timer;
    QSqlQuery query(QSqlDatabase::database(BenchDb::sharedConnection()));
    query.prepare(sInsert);
    for (int i = 0; i < kUnits; ++i) {
        query.bindValue(QStringLiteral(":UnitID"), nStart + quint32(i));
        query.bindValue(QStringLiteral(":LotID"), kLotId);
        query.bindValue(QStringLiteral(":User"), QStringLiteral("bench"));
        if (!query.exec()) {
            QTextStream(stderr) << "raw insert failed: " << query.lastError().text() << '\n';
            return -1;
        }
    }
    return timer.elapsedMs();
}

// kRounds paired rounds of fDialog and fRaw (each given the first UnitID of
// its block, answering its time or -1), the dialog first in one round and
// last in the next, judged by the median of their ratios.
inline int compareRounds(const QString &sDialogName, const std::function<double(quint32)> &fDialog,
                         const std::function<double(quint32)> &fRaw, double target)
{
    // Each side runs once a round: its own count gives its block.
    quint32 nDialogBlock = 0, nRawBlock = 0;
    BenchRounds::Paired pairs(QStringLiteral("dialog/raw"), sDialogName, QStringLiteral("1,000 prepared inserts"));
    if (!pairs.run(
            kRounds, [&] { return fDialog(kDialogStart + nDialogBlock++ * quint32(kUnits)); },
            [&] { return fRaw(kRawStart + nRawBlock++ * quint32(kUnits)); })) {
        QTextStream(stderr) << "the units were not all created\n";
        return 1;
    }
    pairs.report(target);
    return 0;
}

} // namespace UnitCreationBench
