#pragma once

// The pieces the login page and the profile editor share, so that both pages
// keep one look: the framed background, the labelled fields, the profile
// list, the status line and the small underlined links.

#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QWidget;

namespace ZlcLoginForm {

// A white frame named sName that fills the page edge to edge, with sImage
// stretched over it.
QFrame *backgroundFrame(QWidget *page, const QString &sName, const QString &sImage);
// A bold blue label, right-aligned next to its field.
QLabel *fieldLabel(const QString &sName, const QString &sText, QWidget *parent);
QLineEdit *fieldEdit(const QString &sName, QWidget *parent);
// The editable profile list ("cmb_ProfileName"); typed names are not added.
QComboBox *profileCombo(QWidget *parent);
// The stored profile names after an empty first entry.
void fillProfiles(QComboBox *pCombo);
// The red, centred "lbl_Status" line.
QLabel *statusLabel(QWidget *parent);
// A right-aligned underlined link that reports sHref when clicked.
QLabel *linkLabel(const QString &sName, const QString &sHref, const QString &sText, QWidget *parent);

} // namespace ZlcLoginForm
