#pragma once

class QString;
class QVariant;

// Brings a database made by an older version up to what the program expects:
// the recycle-bin tables, the default server-wide parameters and the owner
// upload settings of the current form. Runs on the shared connection after
// each login; every step leaves what is present alone, and a failing step is
// reported in a box and does not stop the next.
void runStartupScripts();

// Whether sTable has a row whose sColumn equals value. Table and column are
// the program's fixed names; the value is bound. On a failing statement a
// box shows the server's text, the result is true and bOk stays false, so a
// caller never inserts on a check that did not run.
bool rowExists(const QString &sTable, const QString &sColumn, const QVariant &value, bool &bOk);
