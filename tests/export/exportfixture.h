#pragma once

// What the export writer tests share: a database with one lot of an owner
// that has its own defect codes, a PC with two tested and erased disks and
// a defect picture, a detached device, a package over three units; the
// answers to the save-file dialog and the message boxes; and the outside
// reader of workbooks.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>

#include "devices/fixtures.h"
#include "support/modalanswerer.h"
#include "support/testdb.h"

namespace ExportFixture {

inline QByteArray jpegBytes(char fill)
{
    return QByteArray("\xff\xd8\xff\xe0", 4) + QByteArray(64, fill) + QByteArray("\xff\xd9", 2);
}

inline QString picture(char fill)
{
    return QString::fromLatin1(qCompress(jpegBytes(fill)).toHex());
}

inline QByteArray storage(const QString &sResult, const QString &sSerial)
{
    using namespace Fixture;
    const QStringList tail = {"", "", "2024-03-05 10:00:00", "M", sSerial, "", "", "tester"};
    const QStringList erasure = {"2024-03-05 11:00:00", "DiskModel", sSerial, "HOST1", "256 GB", "eraser"};
    return tagged(1, packedPart(testRecord(1, 17, sResult, tail)),
                  packedPart(erasureRecord(2, 8, QStringLiteral("Tool X - wipe"), 1, 1, erasure)))
        .toHex();
}

inline bool fillDatabase(const QString &sName)
{
    const QString sErrors =
        "(Clients, Area, Type, Grade, Description, Transform1, Value) VALUES"
        " ('HWX-DET', 'A', '0', 1, 'Scratch', 'T1-det', 2.5),"
        " ('PCX', 'B', '0', 2, 'Dent', '%1', 1000),"
        " ('HWX-DET', 'GEN', '0', 1, 'General', 'T1-gen', 0.25),"
        " ('PCX', 'GEN', '0', 1, 'General PC', 'T1-genpc', 99);";
    const QString sql =
        "INSERT INTO Lots (LotID, Owner) VALUES (501, 'ACME');"
        "INSERT INTO Units (UnitID, LotID, ProductType, SerialNumber, HwID, ObservCodes, PackGroupNumber,"
        " Created) VALUES"
        " (1001, 501, 'LAPTOP', 'SN-1', 'PC-0001', 'A01 B02 GEN01', 0, '2024-03-05 14:07:09'),"
        " (1002, 501, 'SMARTPHONE', 'SN-2', '', 'A01', 0, '2024-03-06 08:00:00'),"
        " (2001, 502, 'LAPTOP', 'P-1', 'PC-2001', '', 77, '2024-01-01 00:00:00'),"
        " (2002, 502, 'LAPTOP', 'P-2', 'PC-2002', '', 77, '2024-01-01 00:00:00'),"
        " (2003, 502, 'LAPTOP', 'P-3', 'PC-2003', '', 77, '2024-01-01 00:00:00');"
        "INSERT INTO Units_Devices (UnitID, Category, Didx, Refurbished, Type, Data) VALUES"
        " (1001, 'STORAGE', 0, 0, 7, '" + QString::fromLatin1(storage("Pass", "SER-1")) + "'),"
        " (1001, 'STORAGE', 1, 0, 7, '" + QString::fromLatin1(storage("Fail", "SER-2")) + "'),"
        " (1001, 'STORAGE', 1, 1, 7, '" + QString::fromLatin1(storage("Second", "SER-X")) + "');"
        "INSERT INTO Units_Pictures (UnitID, ObservCode, P1Data, P2Data, P3Data) VALUES"
        " (1001, 'A1B', '', '" + picture('a') + "', '');"
        "INSERT INTO Units_Packaging (ID, PackGroupNumber, P1Data, P2Data) VALUES"
        " (9, 77, '" + picture('p') + "', '');"
        "INSERT INTO Clients_Errors " + sErrors.arg("T1-pcx") +
        "CREATE TABLE Clients_Errors_ACME LIKE Clients_Errors;"
        "INSERT INTO Clients_Errors_ACME " + sErrors.arg("T1-acme");
    return TestDb::rootExec(sql, sName);
}

// Answers the save-file dialog with path (cancels it for an empty one) and
// every message box with button, keeping what they showed; the fields are
// read when a window opens, so a test may set them after construction.
struct ExportAnswers {
    ExportAnswers()
    {
        answerer.onEvery<QMessageBox>([this](QMessageBox *pBox) {
            boxes << pBox->windowTitle() + "|" + pBox->text();
            QAbstractButton *pButton = pBox->button(button);
            (pButton ? pButton : pBox->buttons().value(0))->click();
        });
        answerer.onEvery<QFileDialog>([this](QFileDialog *pDialog) {
            auto *pEdit = pDialog->findChild<QLineEdit *>("fileNameEdit");
            dialogs << pDialog->windowTitle() + "|" + pDialog->nameFilters().join(";") + "|"
                           + (pEdit ? pEdit->text() : QString());
            if (path.isEmpty() || !pEdit) {
                pDialog->reject();
                return;
            }
            pEdit->setText(path);
            QMetaObject::invokeMethod(pDialog, "accept");
            if (!removeAfterAccept.isEmpty())
                QDir(removeAfterAccept).removeRecursively();
        });
    }

    QString path;                       // typed into the save dialog
    QString removeAfterAccept;          // a folder that goes once the file is chosen
    QMessageBox::StandardButton button = QMessageBox::Ok;
    QStringList dialogs;                // "caption|filter|proposal"
    QStringList boxes;                  // "title|text"
    ModalAnswerer answerer;
};

// Every cell of the active sheet as openpyxl reads it: "A1" -> [value, type],
// dates in ISO form; links under "links".
inline QJsonObject readWorkbook(const QString &sPath)
{
    const char *pScript =
        "import json, sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
        "cells, links = {}, {}\n"
        "for row in ws.iter_rows():\n"
        "    for c in row:\n"
        "        if c.value is None: continue\n"
        "        v = c.value.isoformat() if hasattr(c.value, 'isoformat') else c.value\n"
        "        cells[c.coordinate] = [v, type(c.value).__name__, c.number_format]\n"
        "        if c.hyperlink is not None: links[c.coordinate] = c.hyperlink.target\n"
        "print(json.dumps({'cells': cells, 'links': links, 'maxRow': ws.max_row}))\n";
    QProcess python;
    python.start("/usr/bin/python3", {"-c", QString::fromLatin1(pScript), sPath});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return QJsonObject({{"error", QString::fromUtf8(python.readAllStandardError())}});
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

} // namespace ExportFixture
