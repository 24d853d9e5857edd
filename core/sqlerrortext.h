#pragma once

class QSqlError;
class QString;

// What to show the user for a failed statement: the server's own words, and
// the driver's text only when the server said nothing (a lost connection, a
// statement that never reached it).
QString sqlErrorText(const QSqlError &error);
