// Blank units on a private MariaDB server: 1,000 units created through the
// blank-unit dialog's OnAccept (the server time read and one insert per
// unit) against 1,000 executions of the same prepared insert alone, in the
// same run; target ratio at most 2.5.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include "app/zlcglobal.h"
#include "lots/zlcaddunitdlg.h"

#include "lots/lotsbenchserver.h"

namespace {

const int kLotId = 1001;
const int kUnits = 1000;
const quint32 kDialogStart = 100000;
const quint32 kRawStart = 200000;
const double kTarget = 2.5;

int countUnits(quint32 nFrom, quint32 nTo)
{
    QSqlQuery query(QSqlDatabase::database(QLatin1String(LotsBench::kConnection)));
    query.prepare(QStringLiteral("SELECT Count(*) FROM Units WHERE UnitID BETWEEN :f AND :t"));
    query.bindValue(QStringLiteral(":f"), nFrom);
    query.bindValue(QStringLiteral(":t"), nTo);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

// The dialog asks before adding more than ten units: answered Yes.
void answerYesToQuestions()
{
    for (QWidget *pWidget : QApplication::topLevelWidgets()) {
        auto *pBox = qobject_cast<QMessageBox *>(pWidget);
        if (pBox && pBox->isVisible() && pBox->button(QMessageBox::Yes))
            pBox->button(QMessageBox::Yes)->click();
    }
}

double createThroughDialog()
{
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, &answerYesToQuestions);
    answerer.start(5);
    ZlcAddUnitDlg dialog(nullptr);
    dialog.setLotId(kLotId);
    dialog.show();
    // The start proposal runs shortly after setLotId; it must not overwrite ours.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 100)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    dialog.findChild<QLineEdit *>(QStringLiteral("lne_StartNumber"))->setText(QString::number(kDialogStart));
    dialog.findChild<QLineEdit *>(QStringLiteral("lne_NumberOfUnits"))->setText(QString::number(kUnits));
    BenchTimer timer;
    dialog.OnAccept();
    const double ms = timer.elapsedMs();
    return countUnits(kDialogStart, kDialogStart + kUnits - 1) == kUnits ? ms : -1;
}

// The dialog's insert, prepared once and run per unit with the same values.
double createRaw()
{
    BenchTimer timer;
    QSqlQuery query(QSqlDatabase::database(QLatin1String(LotsBench::kConnection)));
    query.prepare(QStringLiteral(
        "INSERT INTO Units (UnitID, LotID, ProductType, Manufacturer, Model, PartNumber, SerialNumber, Chassis, "
        "Exported, PictureID, AssetTag, Grade, ObservCodes, ObservNotes, OSRestored, RGrade, RObservCodes, "
        "RObservNotes, WarehLocation, PackGroupType, PackGroupNumber, User, HwID, Created, Audited) VALUES "
        "(:UnitID, :LotID, '', '', '', '', '', '', 0, 0, '', '', '', '', '', '', '', '', '', '', 0, :User, '', "
        "NOW(), '2001-01-01 00:00:00')"));
    for (int i = 0; i < kUnits; ++i) {
        query.bindValue(QStringLiteral(":UnitID"), kRawStart + quint32(i));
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
    if (!server.start(QStringLiteral("INSERT INTO Lots (LotID, Owner, Status, Created) VALUES (%1, 'A', 0, NOW());")
                          .arg(kLotId))) {
        QTextStream(stderr) << "the bench database did not start\n";
        return 1;
    }
    ZlcGlobal global;
    global.setUserName(QStringLiteral("bench"));
    const double dialogMs = createThroughDialog();
    const double rawMs = createRaw();
    if (dialogMs < 0 || rawMs <= 0) {
        QTextStream(stderr) << "the units were not all created\n";
        return 1;
    }
    BenchTimer::report(QStringLiteral("1,000 blank units through OnAccept"), dialogMs, QStringLiteral("ms"));
    BenchTimer::report(QStringLiteral("1,000 prepared inserts"), rawMs, QStringLiteral("ms"));
    LotsBench::reportRatio(QStringLiteral("dialog/raw"), dialogMs / rawMs, kTarget);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return run();
}
