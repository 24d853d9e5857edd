#pragma once

#include <QString>

class QComboBox;
class QDialog;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

// The form the output dialogs (print and export) share: a styled frame that
// fills the dialog, the read-only format combo with its label, the row that
// picks the audit the data comes from, rows of buttons, and the check that
// a format was chosen. Each dialog adds its own rows and keeps its own
// object names where they differ.
namespace ZlcOutputForm {

// Gives the dialog its title and no help button, and the frame the style
// the program's dialogs share.
void styleDialog(QDialog *pDialog, QFrame *pMain, const QString &sTitle);

// The frame "frm_Main" that fills the dialog edge to edge.
QFrame *addMainFrame(QDialog *pDialog);

struct FormatRow {
    QLabel *pLabel;
    QComboBox *pCombo;
};
// "lbl_format" and "cmb_format" in the grid's first cell; the combo lists
// the formats, and takes no typed text.
FormatRow addFormatRow(QGridLayout *pGrid, QWidget *pParent, const QString &sLabel);

struct AuditRow {
    QFrame *pFrame;
    QLabel *pLabel;
    QRadioButton *pFirst;
    QRadioButton *pSecond;
};
// "Select data from:" with "rbt_1stAudit" and "rbt_2ndAudit", none checked.
AuditRow makeAuditRow(QWidget *pParent, const char *pFrameName, const char *pLabelName);

// A frame named pName whose row of widgets runs edge to edge.
QFrame *makeRowFrame(QWidget *pParent, const char *pName, QHBoxLayout **ppRow);
QRadioButton *makeRadio(const QString &sText, const char *pName, QWidget *pParent);
QPushButton *makeButton(const QString &sText, const char *pName, QWidget *pParent);

// False, after telling the user, when no format is chosen.
bool hasChosenFormat(QWidget *pParent, const QComboBox *pCombo);

} // namespace ZlcOutputForm
