#pragma once

// What the package tests share: open and closed lots, packages of the three
// types and both states (one with only a second picture, one holding a PNG),
// units of several lots in them, defect pictures for two codes, a report
// format for packages, and the pictures as the packages table keeps them.

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QStringList>
#include <QTimer>

#include "report/program/zlbreporttemplate.h"
#include "support/modalanswerer.h"
#include "support/testdb.h"
#include "support/testpictures.h"

namespace PackagesFixture {

using TestPictures::encodedImage;
using TestPictures::stored;

// What the tab stores for an edited picture: a JPEG of the decoded picture.
inline QString storedAsJpeg(const QByteArray &baFile)
{
    QPixmap picture;
    picture.loadFromData(baFile);
    QByteArray baJpeg;
    QBuffer buffer(&baJpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    return stored(baJpeg);
}

// Puts the lots, packages, units and defect pictures back as they started.
inline bool resetData(const QString &sName)
{
    QString sql = QStringLiteral(
        "DELETE FROM Lots; DELETE FROM Units_Packaging; DELETE FROM Units; DELETE FROM Units_Pictures;"
        "INSERT INTO Lots (LotID, Number, Customer, Description, Owner, Status, Created) VALUES"
        " (17, 'L17', 'C17', 'seventeen', 'A', 0, NOW()), (18, 'L18', 'C18', 'eighteen', 'A', 0, NOW()),"
        " (19, 'L19', 'C19', 'nineteen', 'A', 1, NOW());"
        "INSERT INTO Units_Packaging (ID, PackGroupType, PackGroupNumber, Status) VALUES"
        " (1, 'Box', 5, 'Open'), (2, 'Pallet', 9, 'Closed'), (3, 'Pallet', 12, 'Open'), (4, 'Other', 14, 'Closed'),"
        " (5, 'Box', 15, 'Open');"
        "INSERT INTO Units (UnitID, LotID, ProductType, SerialNumber, HwID, ObservCodes, RObservCodes, User, RUser, "
        "PackGroupType, PackGroupNumber, Audited) VALUES"
        " (401, 17, 'DESKTOP', 'S401', 'H401', 'SCR', 'DNT', 'ann', 'bob', 'Box', 5, '2024-01-01 00:00:00'),"
        " (402, 18, 'LAPTOP', 'S402', 'H402', '', '', 'ann', '', 'Box', 5, '2024-01-01 00:00:00'),"
        " (403, 17, 'DESKTOP', 'S403', 'H403', '', '', 'ann', '', 'Pallet', 12, '2024-01-01 00:00:00'),"
        " (404, 17, 'DESKTOP', 'S404', 'H404', '', '', 'ann', '', 'Pallet', 12, '2024-01-01 00:00:00'),"
        " (405, 18, 'DESKTOP', 'S405', 'H405', '', '', 'ann', '', 'Box', 12, '2024-01-01 00:00:00'),"
        " (406, 17, 'DESKTOP', 'S406', 'H406', '', '', 'ann', '', 'Pallet', 9, '2024-01-01 00:00:00'),"
        " (407, 18, 'DESKTOP', 'S407', 'H407', '', '', 'ann', '', 'Other', 14, '2024-01-01 00:00:00');"
        "INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, Refurbished) VALUES"
        " (401, 'H401', 'SCR', 0), (401, 'H401', 'DNT', 1);");
    sql += QStringLiteral("UPDATE Units_Packaging SET P2Data = '%1' WHERE ID = 1;"
                          "UPDATE Units_Packaging SET P1Data = '%2' WHERE ID = 3;")
               .arg(stored(encodedImage(Qt::red, "JPG")), stored(encodedImage(Qt::green, "PNG")));
    return TestDb::rootExec(sql, sName);
}

inline bool fillDatabase(const QString &sName)
{
    QString sql = QStringLiteral(
        "ALTER TABLE Units_Pictures ADD COLUMN Refurbished INT NOT NULL DEFAULT 0;"
        "INSERT INTO Users (UserName, Password, Type, Owners, Formats) VALUES"
        " ('packer', PASSWORD('secret'), '', '0', '1');");
    sql += QStringLiteral("INSERT INTO Clients_Formats (ID, Name, Type, Params, Data) VALUES "
                          "(1, 'Package list', 1, '%1', '%2');")
               .arg(QString::fromLatin1(encodeReportParams(4, 0).toHex()),
                    QString::fromLatin1(encodeReportDefinition(QStringLiteral("<REPORT/>")).toHex()));
    return TestDb::rootExec(sql, sName) && resetData(sName);
}

} // namespace PackagesFixture
