#pragma once

// What the console's pages share in their forms: the console's text font,
// its blue group headings, the combos that show their entry as read-only
// text, and the list of user names that the commands filter by.

#include <QFont>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace ZlbConsoleForms {

// "Century Gothic" at 10 points (another family where it is missing).
QFont textFont(bool bBold = false);
// A plain frame with its own style sheet (none when empty).
QFrame *frame(const QString &sName, const QString &sSheet, QWidget *pParent);
// A label in the console's font, showing its text as plain text.
QLabel *textLabel(const QString &sName, const QString &sText, QWidget *pParent);
// A push button in the console's font that Enter in the page does not press;
// the tip, when given, is shown as the forms give their tips.
QPushButton *pushButton(const QString &sName, const QString &sText, QWidget *pParent,
                        const QString &sTip = QString());
// A bold heading in the console's blue.
QLabel *heading(const QString &sName, const QString &sText, QWidget *pParent);
// An editable combo whose line edit cannot be typed over.
QComboBox *readOnlyCombo(const QString &sName, QWidget *pParent);
void makeReadOnly(QComboBox *pCombo);
// "All" and then every user name in the order the server returns them, "All"
// chosen. False, and the combo unchanged, when the users cannot be read.
bool fillUserFilter(QComboBox *pCombo, const QString &sConnectionName);
// Asks the question of a command to the stations ("Warning", Yes the
// default, No on Escape); true only for Yes.
bool confirmed(QWidget *pParent, const QString &sQuestion);

} // namespace ZlbConsoleForms
