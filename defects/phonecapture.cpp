/*
 * Manages the database row that passes pictures from a phone to an editor. open() creates the row
 * under a capture key, picture() can be called repeatedly while it exists, and close() removes it;
 * the key is the only thing linking the calls.
 */
#include "defects/phonecapture.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QVariant>

#include "core/zlcglobal.h"

namespace PhoneCapture {

namespace {
const int kPictureKind = 5;
}

// The remainder 0 to 61 must match the 62 characters of the alphabet. Upper-casing folds both
// letter cases together, so a letter is about twice as likely as a digit.
QString randomIdentifier()
{
    static const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString identifier;
    for (int i = 0; i < 10; ++i)
        identifier += alphabet.at(int(QRandomGenerator::global()->generate() % 62u));
    return identifier.toUpper();
}

quint64 open(const QString &sCaptureKey)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("INSERT INTO Clients_Data (HwID, Type1, Data1, Type2, Data2, Type3, Data3) "
                                 "VALUES (:CaptureKey, :Kind1, '', :Kind2, '', :Kind3, '')"));
    query.bindValue(QStringLiteral(":CaptureKey"), sCaptureKey);
    // The kinds are set at once because picture() only finds a slot whose kind matches.
    for (int nSlot = 1; nSlot <= 3; ++nSlot)
        query.bindValue(QStringLiteral(":Kind%1").arg(nSlot), kPictureKind);
    if (!query.exec())
        return 0;
    return query.lastInsertId().toULongLong();
}

QByteArray picture(const QString &sCaptureKey, int nSlot)
{
    // The slot number becomes part of two column names, so it must be checked before the SQL is
    // built. Slots count from 1 here, but from 0 in ObsCodePictures.
    if (nSlot < 1 || nSlot > 3)
        return QByteArray();
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT Data%1 FROM Clients_Data WHERE HwID = :CaptureKey AND Type%1 = :Kind")
                      .arg(nSlot));
    query.bindValue(QStringLiteral(":CaptureKey"), sCaptureKey);
    query.bindValue(QStringLiteral(":Kind"), kPictureKind);
    if (!query.exec() || !query.next())
        return QByteArray();
    return query.value(0).toByteArray();
}

// The outcome of the delete is not reported to the caller.
void close(const QString &sCaptureKey)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("DELETE FROM Clients_Data WHERE HwID = :CaptureKey"));
    query.bindValue(QStringLiteral(":CaptureKey"), sCaptureKey);
    query.exec();
}

} // namespace PhoneCapture
