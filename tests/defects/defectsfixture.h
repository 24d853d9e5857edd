#pragma once

// What the defects tests share: code tables (common and ACME's own) over
// several modules, owners of both kinds and a lot without owner row, units
// of every kind of hardware id, pictures in the stored form, the program's
// globals on the shared connection, and an answerer for message boxes and
// nested dialogs (the shared answerer).

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QStringList>

#include "support/modalanswerer.h"
#include "support/testdb.h"
#include "support/testpictures.h"

namespace DefectsFixture {


inline QVariant scalar(const QString &sSql) { return TestDb::scalar(sSql, TestDb::sharedConnection()); }
inline bool exec(const QString &sSql) { return TestDb::exec(sSql, TestDb::sharedConnection()); }

using TestPictures::encodedImage;
using TestPictures::stored;

inline QString storedJpeg(const QColor &colour, int width = 60, int height = 40)
{
    return stored(encodedImage(colour, "JPG", width, height));
}

inline QString storedPng(const QColor &colour) { return stored(encodedImage(colour, "PNG")); }

// The code tables, owners, lots and units; everything a test changes is
// put back by resetData.
inline bool fillDatabase(const QString &sName, bool bDoubleAuditing)
{
    QString sql = QStringLiteral(
        "INSERT INTO Lots_Owners (ID, Name, Common) VALUES (1, 'ACME', 0), (2, 'SHARED', 1);"
        "INSERT INTO Lots (LotID, Number, Owner, Status, Created) VALUES"
        " (1, 'L1', 'ACME', 0, NOW()), (2, 'L2', 'SHARED', 0, NOW()), (3, 'L3', 'NOROW', 0, NOW());"
        "INSERT INTO Clients_Errors (Clients, Area, AreaName, Type, TypeName, Grade, Description, Transform2,"
        " Transform3) VALUES"
        " ('PCX', 'A', 'Alpha', 'X', 'Ex', 1, 'A one', 'A eins', 'A un'),"
        " ('PCX', 'A', 'Alpha', 'X', 'Ex', 2, 'A two', 'A zwei', 'A deux'),"
        " ('PCX', 'A', 'Alpha', 'X', 'Ex', 12, 'A twelve', 'A zwoelf', 'A douze'),"
        " ('PCX,MBX', 'B', 'Beta', 'Y', 'Why', 3, 'B three', 'B drei', 'B trois'),"
        " ('MBX', 'M', 'Mobile', 'P', 'Phone', 1, 'mobile one', '', ''),"
        " ('HWX-DET', 'D', 'Detached', 'Z', 'Zed', 1, 'detached one', '', ''),"
        " ('HWX-DET', 'GEN', 'General', 'Q', 'Que', 1, 'general one', '', ''),"
        " ('HWX-MON', 'N', 'Monitor', 'S', 'Screen', 1, 'monitor one', '', '');"
        "CREATE TABLE Clients_Errors_ACME LIKE Clients_Errors;"
        "INSERT INTO Clients_Errors_ACME (Clients, Area, AreaName, Type, TypeName, Grade, Description, Transform2)"
        " VALUES ('PCX', 'A', 'Acme area', 'X', 'Ex', 1, 'acme one', 'acme eins'),"
        " ('HWX-DET', 'D', 'Detached', 'Z', 'Zed', 1, 'acme detached', '');"
        "INSERT INTO Clients_Params (Name, Data) VALUES ('ErrorsTransform', '0');");
    if (bDoubleAuditing)
        sql += QStringLiteral("ALTER TABLE Units_Pictures ADD COLUMN Refurbished INT(1) DEFAULT 0;"
                              "ALTER TABLE Zap_Units_Pictures ADD COLUMN Refurbished INT(1) DEFAULT 0;");
    return TestDb::rootExec(sql, sName);
}

inline bool resetData(const QString &sName)
{
    return TestDb::rootExec(
        QStringLiteral(
            "DROP TRIGGER IF EXISTS refuse_codes; DROP TRIGGER IF EXISTS count_writes;"
            "DROP TABLE IF EXISTS PictureWrites;"
            "DELETE FROM Units; DELETE FROM Units_Pictures; DELETE FROM Clients_Data;"
            "UPDATE Clients_Params SET Data = '0' WHERE Name = 'ErrorsTransform';"
            "INSERT INTO Units (UnitID, LotID, HwID, ProductType, ObservCodes, RObservCodes, Audited) VALUES"
            " (101, 2, 'H101', 'DESKTOP', 'AX1 AX12', 'BY3', '2024-01-01 00:00:00'),"
            " (102, 1, 'H102', 'DESKTOP', 'AX1', '', '2024-01-01 00:00:00'),"
            " (103, 3, '', 'LAPTOP', '', '', '2024-01-01 00:00:00'),"
            " (104, 2, 'MN20240101101010123', 'MONITOR', '', '', '2024-01-01 00:00:00');"),
        sName);
}

} // namespace DefectsFixture
