#pragma once

// What the data-exchange tests share: three sites as three databases on the
// test server (A exports, B imports, C works with double auditing), each
// with a connection of its own for reading, and the program's shared
// connection moved to whichever site plays; a recorder that answers every
// message box, file dialog and range dialog the dialog opens; and readers
// for files and rows.

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "lots/zlcrangeselectdlg.h"
#include "support/modalanswerer.h"
#include "support/testdb.h"
#include "support/testenv.h"
#include "zip/ziparchive.h"

namespace ExchangeFixture {

// Answers what opens while it lives and keeps, in order, one line per box
// ("I:", "W:", "C:" or "Q:" and its text) and per file dialog ("F:" title,
// proposed file and filters).
struct Conversation {
    Conversation()
    {
        const auto match = ModalAnswerer::Match::ActiveModal;
        answerer.onEvery<QMessageBox>([this](QMessageBox *pBox) { answerBox(pBox); }, match);
        answerer.onEvery<QFileDialog>([this](QFileDialog *pDialog) { answerFiles(pDialog); }, match);
        answerer.onEvery<ZlcRangeSelectDlg>(
            [this](ZlcRangeSelectDlg *pDialog) {
                ++rangeDialogs;
                if (onRange)
                    onRange(pDialog);
                else
                    pDialog->reject();
            },
            match);
    }
    QMessageBox::StandardButton answer = QMessageBox::Yes; // to questions
    QString fileChoice;                                   // empty: cancel the file dialog
    // Gets every range dialog; without one it is cancelled.
    std::function<void(ZlcRangeSelectDlg *)> onRange;
    QStringList lines;
    int rangeDialogs = 0;
    ModalAnswerer answerer;

private:
    void answerBox(QMessageBox *pBox)
    {
        static const QMap<int, QString> kinds{{QMessageBox::Information, QStringLiteral("I:")},
                                              {QMessageBox::Warning, QStringLiteral("W:")},
                                              {QMessageBox::Critical, QStringLiteral("C:")},
                                              {QMessageBox::Question, QStringLiteral("Q:")}};
        lines << kinds.value(pBox->icon(), QStringLiteral("?:")) + pBox->text();
        if (pBox->windowTitle() != QLatin1String("Stalwen Manager"))
            lines << QStringLiteral("title:") + pBox->windowTitle();
        QAbstractButton *pButton = pBox->button(answer);
        (pButton ? pButton : pBox->buttons().value(0))->click();
    }
    void answerFiles(QFileDialog *pDialog)
    {
        lines << QStringLiteral("F:%1|%2|%3")
                     .arg(pDialog->windowTitle(), pDialog->selectedFiles().value(0),
                          pDialog->nameFilters().join(QLatin1Char(';')));
        ModalAnswerer::takeFile(pDialog, fileChoice);
    }
};

// Every row of a table (columns by name, all but the excluded), each as
// "column=value|...", sorted; NULL reads "NULL".
inline QStringList rows(const QString &sConnection, const QString &sTable, const QString &sWhere,
                        const QStringList &excluded = QStringList())
{
    QSqlQuery query(QSqlDatabase::database(sConnection));
    QStringList result;
    if (!query.exec(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(sTable, sWhere)))
        return {QStringLiteral("query failed: ") + sTable};
    while (query.next()) {
        const QSqlRecord record = query.record();
        QStringList cells;
        for (int i = 0; i < record.count(); ++i)
            if (!excluded.contains(record.fieldName(i)))
                cells << record.fieldName(i) + QLatin1Char('=')
                             + (record.isNull(i) ? QStringLiteral("NULL") : record.value(i).toString());
        result << cells.join(QLatin1Char('|'));
    }
    std::sort(result.begin(), result.end());
    return result;
}

// A lot with its units, devices and pictures, without the lot's LotID and
// the database-assigned IDs.
inline QStringList lotRows(const QString &sConnection, quint32 nLotId)
{
    const QString sUnits = QStringLiteral("UnitID IN (SELECT UnitID FROM Units WHERE LotID = %1)").arg(nLotId);
    const QString sLot = QStringLiteral("LotID = %1").arg(nLotId);
    return rows(sConnection, QStringLiteral("Lots"), sLot, {QStringLiteral("LotID")})
           + rows(sConnection, QStringLiteral("Units"), sLot, {QStringLiteral("LotID")})
           + rows(sConnection, QStringLiteral("Units_Devices"), sUnits, {QStringLiteral("ID")})
           + rows(sConnection, QStringLiteral("Units_Pictures"), sUnits, {QStringLiteral("ID")});
}

// Everything a site holds of lots, for "unchanged" checks.
inline QStringList siteRows(const QString &sConnection)
{
    QStringList all;
    for (const char *pTable : {"Lots", "Units", "Units_Devices", "Units_Pictures", "Zap_Lots"})
        all << rows(sConnection, QLatin1String(pTable), QStringLiteral("1"));
    return all;
}

inline QVariant scalar(const QString &sConnection, const QString &sSql)
{
    QSqlQuery query(QSqlDatabase::database(sConnection));
    return query.exec(sSql) && query.next() ? query.value(0) : QVariant();
}

// What Python's zipfile and json make of a file (see bsdxfacts.py); an
// empty object when they cannot read it.
inline QJsonObject pythonFacts(const QString &sPath, QString *pError)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  {TestEnv::sourcePath(QStringLiteral("tests/lots/exchange/bsdxfacts.py")), sPath});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        *pError = QString::fromUtf8(process.readAllStandardError());
        return QJsonObject();
    }
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

inline bool writeArchive(const QString &sPath, const QString &sEntry, const QByteArray &content)
{
    ZipArchive archive;
    return archive.open(sPath, ZipArchive::New) && archive.addData(sEntry, content) && archive.close();
}

inline QJsonObject readDocument(const QString &sPath)
{
    ZipArchive archive;
    if (!archive.open(sPath, ZipArchive::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(archive.readEntry(QStringLiteral("Lot.json"))).object();
}

inline bool writeDocument(const QString &sPath, const QJsonObject &root)
{
    return writeArchive(sPath, QStringLiteral("Lot.json"), QJsonDocument(root).toJson());
}

} // namespace ExchangeFixture
