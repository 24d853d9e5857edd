// Units with predefined values on a private MariaDB server: 1,000 units
// created through the dialog's OnAccept (one insert and two reads of the
// server's clock per unit) against 1,000 executions of the same prepared
// insert alone, in paired rounds of the same run; target: the median of
// the rounds' ratios at most 3.5.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include "core/zlcglobal.h"
#include "lots/zlcaddpredefvalsunitsdlg.h"

#include "benchapp.h"
#include "lots/lotsbenchserver.h"
#include "print/unitcreationbench.h"

using namespace UnitCreationBench;

namespace {

const double kTarget = 3.5;

void choose(QWidget *pDialog, const char *pName, const QString &sText)
{
    auto *pBox = pDialog->findChild<QComboBox *>(QLatin1String(pName));
    pBox->setCurrentIndex(pBox->findText(sText));
}

void setText(QWidget *pDialog, const char *pName, const QString &sText)
{
    pDialog->findChild<QLineEdit *>(QLatin1String(pName))->setText(sText);
}

double createThroughDialog(quint32 nStart)
{
    ZlcAddPredefValsUnitsDlg dialog(nullptr);
    // The question before the run and the success box after it are
    // answered; nothing polls while the units are made.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&answerer]() { answerBoxes(&answerer); });
    QObject::connect(&dialog, &ZlcAddPredefValsUnitsDlg::OnUnitsCreated, [&answerer]() { answerer.start(1); });
    answerer.start(1);
    dialog.setLotId(kLotId);
    dialog.show();
    settleStartProposal();
    choose(&dialog, "cmb_ProdType", QStringLiteral("LAPTOP"));
    choose(&dialog, "cmb_Manufacturer", QStringLiteral("dell"));
    choose(&dialog, "cmb_Grade", QStringLiteral("A"));
    choose(&dialog, "cmb_Chassis", QStringLiteral("LAPTOP"));
    setText(&dialog, "lne_Model", QStringLiteral("Latitude 5490"));
    setText(&dialog, "lne_WhLoc", QStringLiteral("Shelf 4"));
    return timeOnAccept(dialog, nStart);
}

// The dialog's insert with the same values; its clock reads left out.
double createRaw(quint32 nStart)
{
    return timeRawInserts(
        unitsInsertColumns()
            + QStringLiteral(
                "(:UnitID, :LotID, 'LAPTOP', 'dell', 'Latitude 5490', '', '', 'LAPTOP', 0, 0, '', 'A', '', '', '', '', "
                "'', '', 'Shelf 4', '', 0, :User, 'ZQM20260101000000000', NOW(), NOW())"),
        nStart);
}

int run()
{
    LotsBench::Server server;
    if (!server.start(QStringLiteral("INSERT INTO Lots (LotID, Owner, Status, Created) VALUES (%1, 'A', 0, NOW());"
                                     "INSERT INTO Clients_Manufacturers (Name) VALUES ('dell');"
                                     "INSERT INTO Clients_Grade (Name) VALUES ('A');")
                          .arg(kLotId))) {
        QTextStream(stderr) << "the bench database did not start\n";
        return 1;
    }
    ZlcGlobal global;
    global.setUserName(QStringLiteral("bench"));
    return compareRounds(QStringLiteral("1,000 units with predefined values through OnAccept"),
                         createThroughDialog, createRaw, kTarget);
}

} // namespace

int main(int argc, char *argv[])
{
    return runWidgetsBench(argc, argv, run);
}
