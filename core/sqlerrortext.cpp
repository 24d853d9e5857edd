/*
 * Falls back from databaseText() to text(), which joins the driver's and database's texts.
 */
#include "core/sqlerrortext.h"

#include <QSqlError>
#include <QString>

QString sqlErrorText(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}
