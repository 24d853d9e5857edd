// Blank units on a private MariaDB server: 1,000 units created through the
// blank-unit dialog's OnAccept (the server time read and one insert per
// unit) against 1,000 executions of the same prepared insert alone, in
// paired rounds of the same run; target: the median of the rounds' ratios
// at most 2.5.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include "core/zlcglobal.h"
#include "lots/zlcaddunitdlg.h"

#include "benchapp.h"
#include "lots/lotsbenchserver.h"
#include "print/unitcreationbench.h"

using namespace UnitCreationBench;

namespace {

const double kTarget = 2.5;

double createThroughDialog(quint32 nStart)
{
    // The question before the run is answered; nothing polls while the
    // units are made.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&answerer]() { answerBoxes(&answerer); });
    answerer.start(1);
    ZlcAddUnitDlg dialog(nullptr);
    dialog.setLotId(kLotId);
    dialog.show();
    settleStartProposal();
    return timeOnAccept(dialog, nStart);
}

// The dialog's insert, with the same values.
double createRaw(quint32 nStart)
{
    return timeRawInserts(
        unitsInsertColumns()
            + QStringLiteral(
                "(:UnitID, :LotID, '', '', '', '', '', '', 0, 0, '', '', '', '', '', '', '', '', '', '', 0, :User, '', "
                "NOW(), '2001-01-01 00:00:00')"),
        nStart);
}

int run()
{
    LotsBench::Server server;
    if (!server.start(QStringLiteral("INSERT INTO Lots (LotID, Owner, Status, Created) VALUES (%1, 'A', 0, NOW());")
                          .arg(kLotId))) {
        QTextStream(stderr) << "the bench database did not start\n";
        return 1;
    }
    ZlcGlobal global;
    global.setUserName(QStringLiteral("bench"));
    return compareRounds(QStringLiteral("1,000 blank units through OnAccept"), createThroughDialog, createRaw,
                         kTarget);
}

} // namespace

int main(int argc, char *argv[])
{
    return runWidgetsBench(argc, argv, run);
}
