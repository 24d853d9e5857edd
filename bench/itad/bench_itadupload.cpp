// The ITAD upload of a large lot through the real run, against a private
// MariaDB: 1,000 audited units with 8 device rows each, of which one
// two-part Type 7 record and one Type 9 record, so 3,000 deciphering
// requests. A host object answers them with the real cipher, as the main
// window does. The same lot is uploaded once with the run's request
// interval and once at 1 ms in paired rounds, the standard interval first
// in one round and the fast one in the next (a copy of the lot for every
// upload, since an uploaded lot is refused): the difference is what the
// interval costs. No target.

#include "benchdbserver.h"
#include "benchrounds.h"

#include "net/blowfishcipher.h"
#include "net/fieldcodec.h"
#include "net/hiddenblob.h"
#include "secrets/zlcsecrets.h"
#include "plugins/itad/zlbtoitadexecuter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>
#include <QTextStream>
#include <QTimer>

namespace {

const int kUnits = 1000;
const int kFastIntervalMs = 1;
const int kRounds = 3;
const QByteArray kKey = QByteArrayLiteral("bench-itad-key");
const char kMainUser[] = "zlbcmanager";
const char kMainPassword[] = "Zqm.Kelvaro-2020";
const char kItadUser[] = "itad_upload";
const char kItadPassword[] = "Itd.Upload-2020";
const char kItadDatabase[] = "test_marquent_s";
const quint32 kEntityId = 17;
// Upper bound of one run, so that a hung run ends the benchmark.
const int kRunLimitMs = 15 * 60 * 1000;

QByteArray hiddenCipher(const QByteArray &plain)
{
    return packHiddenBlob(BlowfishCipher(kKey).encrypt(plain), ZlcSecrets::kDeviceBlobCount);
}

// One closed lot of kUnits audited units; unit ids follow nFirstUnit.
QString lotRows(quint32 nLotId, quint32 nFirstUnit)
{
    const QString type7 = QString::fromLatin1(
        QByteArray(packUInt32(3) + packBytes32(hiddenCipher("cpu record, first part")) +
                   packBytes32(hiddenCipher("cpu record, second part")))
            .toHex());
    const QString type9 = QString::fromLatin1(BlowfishCipher(kKey).encrypt("storage erasure report").toBase64());
    QString sql = QStringLiteral("INSERT INTO Lots (LotID, Number, Owner, Customer, Status, Created) VALUES "
                                 "(%1, 'B-%1', 'NORTHWIND_LEASING', 'Bench', 1, '2024-03-01 08:00:00');")
                      .arg(nLotId);
    QStringList units, devices;
    for (int i = 0; i < kUnits; ++i) {
        const quint32 unit = nFirstUnit + quint32(i);
        units << QStringLiteral("(%1, %2, 'dell', 'Latitude', 'S%1', '2024-03-01 09:00:00', '2024-03-05 10:00:00')")
                     .arg(unit)
                     .arg(nLotId);
        devices << QStringLiteral("(%1, 'CPU', 'i5', '', '', 0, 0, 7, '%2')").arg(unit).arg(type7)
                << QStringLiteral("(%1, 'STORAGE', 'PM981', '256GB', 'NVMe SSD', 0, 4, 9, '%2')").arg(unit).arg(type9);
        for (const char *category : {"MEMORY", "LCD", "BATTERY", "WEBCAM", "KEYBOARD", "NETWORK"})
            devices << QStringLiteral("(%1, '%2', 'part', '', '', 0, 0, 0, '')").arg(unit).arg(QLatin1String(category));
    }
    sql += QStringLiteral("INSERT INTO Units (UnitID, LotID, Manufacturer, Model, SerialNumber, Created, Audited) "
                          "VALUES ") +
           units.join(QLatin1Char(',')) + QLatin1Char(';');
    sql += QStringLiteral("INSERT INTO Units_Devices (UnitID, Category, Model, Size, Info1, Didx, Erased, Type, Data) "
                          "VALUES ") +
           devices.join(QLatin1Char(',')) + QLatin1Char(';');
    return sql;
}

QString itadSchema()
{
    QFile file(BenchDb::sourcePath(QStringLiteral("db/itad.sql")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct RunResult {
    bool ok = false;
    int requests = 0;
    double ms = 0;
};

// One upload as the plug-in's dialog runs it, with the main window's
// deciphering answered on this (the user interface's) thread.
RunResult upload(int nPort, quint32 nLotId, int nIntervalMs)
{
    ZlbToITADExecuter run(QStringLiteral("127.0.0.1"), nPort, QLatin1String(BenchDb::kDatabase),
                          QLatin1String(kMainUser), QLatin1String(kMainPassword), QStringLiteral("SRV-BENCH"),
                          kEntityId, QStringLiteral("127.0.0.1"), nPort, QLatin1String(kItadUser),
                          QLatin1String(kItadPassword), QLatin1String(kItadDatabase), nLotId);
    run.setRequestInterval(nIntervalMs);
    RunResult result;
    BlowfishCipher cipher(kKey);
    QObject::connect(&run, &ZlbToITADExecuter::OnGetBAData, &run,
                     [&](const QString &sIdentifier, const QByteArray &baData) {
                         ++result.requests;
                         run.OnSetBAData(sIdentifier, cipher.decrypt(baData));
                     });
    QObject::connect(&run, &ZlbToITADExecuter::OnError, [](const QString &sText) {
        QTextStream(stderr) << "upload error: " << sText << '\n';
    });
    QEventLoop loop;
    QObject::connect(&run, &ZlbToITADExecuter::OnFinishedUpload, &loop, [&](bool bOk) {
        result.ok = bOk;
        loop.quit();
    });
    QTimer::singleShot(kRunLimitMs, &loop, [&]() {
        run.OnCancelProcess();
        loop.quit();
    });
    BenchTimer timer;
    run.start();
    loop.exec();
    result.ms = timer.elapsedMs();
    run.wait();
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchDb::Server server(QStringLiteral("itad"));
    QString sLots = itadSchema();
    for (int lot = 1; lot <= 2 * kRounds; ++lot)
        sLots += lotRows(quint32(lot), quint32(lot - 1) * 100000u + 1u);
    if (!server.start(sLots)) {
        QTextStream(stderr) << "cannot start the bench database\n";
        return 1;
    }
    quint32 nNextLot = 1;
    int standardRequests = 0, fastRequests = 0;
    const auto run = [&](int nIntervalMs, int *pRequests) {
        const RunResult result = upload(server.port(), nNextLot++, nIntervalMs);
        *pRequests = result.requests;
        if (!result.ok)
            QTextStream(stderr) << "interval " << nIntervalMs << " ms: the upload failed\n";
        return result.ok ? result.ms : -1.0;
    };
    BenchRounds::Paired pairs(QStringLiteral("standard / fast interval"),
                              QStringLiteral("interval %1 ms").arg(ZlbToITADExecuter::kRequestIntervalMs),
                              QStringLiteral("interval %1 ms").arg(kFastIntervalMs));
    if (!pairs.run(
            kRounds, [&] { return run(ZlbToITADExecuter::kRequestIntervalMs, &standardRequests); },
            [&] { return run(kFastIntervalMs, &fastRequests); }))
        return 1;
    BenchTimer::report(QStringLiteral("requests a run"), standardRequests, QStringLiteral("requests"));
    BenchTimer::report(QStringLiteral("units per second at %1 ms (median)").arg(ZlbToITADExecuter::kRequestIntervalMs),
                       kUnits * 1000.0 / pairs.program().median(), QStringLiteral("units/s"));
    BenchTimer::report(QStringLiteral("units per second at %1 ms (median)").arg(kFastIntervalMs),
                       kUnits * 1000.0 / pairs.floor().median(), QStringLiteral("units/s"));
    BenchTimer::report(QStringLiteral("time saved at %1 ms (medians)").arg(kFastIntervalMs),
                       (pairs.program().median() - pairs.floor().median()) / 1000.0, QStringLiteral("s"));
    pairs.report();
    return standardRequests == fastRequests ? 0 : 1;
}
