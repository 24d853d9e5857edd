// Units with predefined values on a private MariaDB server: 1,000 units
// created through the dialog's OnAccept (one insert and two reads of the
// server's clock per unit) against 1,000 executions of the same prepared
// insert alone, in the same run; target ratio at most 3.5. The two
// alternate over several rounds and the medians are compared, since single
// runs of a thousand round trips swing by half their time on a shared
// machine.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

#include "app/zlcglobal.h"
#include "lots/zlcaddpredefvalsunitsdlg.h"

#include "benchapp.h"
#include "lots/lotsbenchserver.h"
#include "print/unitcreationbench.h"

namespace {

const int kLotId = 1001;
const int kUnits = 1000;
const int kRounds = 5;
const quint32 kDialogStart = 100000;
const quint32 kRawStart = 500000;
const double kTarget = 3.5;

void choose(QWidget *pDialog, const char *pName, const QString &sText)
{
    auto *pBox = pDialog->findChild<QComboBox *>(QLatin1String(pName));
    pBox->setCurrentIndex(pBox->findText(sText));
}

double createThroughDialog(quint32 nStart)
{
    ZlcAddPredefValsUnitsDlg dialog(nullptr);
    // The question before the run and the success box after it are
    // answered; nothing polls while the units are made.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&answerer]() { UnitCreationBench::answerBoxes(&answerer); });
    QObject::connect(&dialog, &ZlcAddPredefValsUnitsDlg::OnUnitsCreated, [&answerer]() { answerer.start(1); });
    answerer.start(1);
    dialog.setLotId(kLotId);
    dialog.show();
    // The start proposal runs shortly after setLotId; it must not overwrite ours.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 100)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    choose(&dialog, "cmb_ProdType", QStringLiteral("LAPTOP"));
    choose(&dialog, "cmb_Manufacturer", QStringLiteral("dell"));
    choose(&dialog, "cmb_Grade", QStringLiteral("A"));
    choose(&dialog, "cmb_Chassis", QStringLiteral("LAPTOP"));
    dialog.findChild<QLineEdit *>(QStringLiteral("lne_Model"))->setText(QStringLiteral("Latitude 5490"));
    dialog.findChild<QLineEdit *>(QStringLiteral("lne_WhLoc"))->setText(QStringLiteral("Shelf 4"));
    dialog.findChild<QLineEdit *>(QStringLiteral("lne_StartNumber"))->setText(QString::number(nStart));
    dialog.findChild<QLineEdit *>(QStringLiteral("lne_NumberOfUnits"))->setText(QString::number(kUnits));
    BenchTimer timer;
    dialog.OnAccept();
    const double ms = timer.elapsedMs();
    return UnitCreationBench::countUnits(nStart, nStart + kUnits - 1) == kUnits ? ms : -1;
}

// The dialog's insert with the same values, prepared once and run per unit
// with the UnitID alone bound anew.
double createRaw(quint32 nStart)
{
    BenchTimer timer;
    QSqlQuery query(QSqlDatabase::database(QLatin1String(LotsBench::kConnection)));
    query.prepare(QStringLiteral(
        "INSERT INTO Units (UnitID, LotID, ProductType, Manufacturer, Model, PartNumber, SerialNumber, Chassis, "
        "Exported, PictureID, AssetTag, Grade, ObservCodes, ObservNotes, OSRestored, RGrade, RObservCodes, "
        "RObservNotes, WarehLocation, PackGroupType, PackGroupNumber, User, HwID, Created, Audited) VALUES "
        "(:UnitID, :LotID, 'LAPTOP', 'dell', 'Latitude 5490', '', '', 'LAPTOP', 0, 0, '', 'A', '', '', '', '', '', "
        "'', 'Shelf 4', '', 0, :User, 'ZQM20260101000000000', NOW(), NOW())"));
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
    QList<double> dialogTimes;
    QList<double> rawTimes;
    for (int round = 0; round < kRounds; ++round) {
        const quint32 nOffset = quint32(round) * quint32(kUnits);
        const double dialogRound = createThroughDialog(kDialogStart + nOffset);
        const double rawRound = createRaw(kRawStart + nOffset);
        if (dialogRound < 0 || rawRound <= 0) {
            QTextStream(stderr) << "the units were not all created\n";
            return 1;
        }
        dialogTimes << dialogRound;
        rawTimes << rawRound;
    }
    const double dialogMs = UnitCreationBench::median(dialogTimes);
    const double rawMs = UnitCreationBench::median(rawTimes);
    BenchTimer::report(QStringLiteral("1,000 units with predefined values through OnAccept (median of %1)").arg(kRounds),
                       dialogMs, QStringLiteral("ms"));
    BenchTimer::report(QStringLiteral("1,000 prepared inserts (median of %1)").arg(kRounds), rawMs,
                       QStringLiteral("ms"));
    BenchTimer::reportRatio(QStringLiteral("dialog/raw"), dialogMs / rawMs, kTarget);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runWidgetsBench(argc, argv, run);
}
