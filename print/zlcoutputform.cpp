/*
 * Builds the widgets the output dialogs share and hands them back as raw pointers for the caller
 * to place and connect. Each widget gets a parent, so Qt deletes it with the dialog and callers
 * must not. A dialog calls addMainFrame() first, since the other rows go inside that frame and
 * styleDialog() needs its name.
 */
#include "print/zlcoutputform.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "widgets/zlxframestyle.h"

namespace ZlcOutputForm {

namespace {

const char kTitle[] = "Stalwen Manager";
// The frame style of the program's small dialogs.
constexpr int kDialogFrameStyle = 3;

// Free functions have no class context for translation, so these texts are looked up under
// "ZlcOutputForm", whichever dialog shows them.
QString tr(const char *pText)
{
    return QCoreApplication::translate("ZlcOutputForm", pText);
}

} // namespace

void styleDialog(QDialog *pDialog, QFrame *pMain, const QString &sTitle)
{
    // Changing window flags hides a visible window, so this belongs before the dialog is shown.
    pDialog->setWindowFlags(pDialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    pDialog->setWindowTitle(sTitle);
    // The sheet is built from the frame's object name, so the name must already be set.
    pMain->setStyleSheet(ZlxFrameStyle::sheet(pMain->objectName(), kDialogFrameStyle, QString()));
}

QFrame *addMainFrame(QDialog *pDialog)
{
    auto *outer = new QVBoxLayout(pDialog);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *pMain = new QFrame(pDialog);
    pMain->setObjectName(QStringLiteral("frm_Main"));
    outer->addWidget(pMain);
    return pMain;
}

FormatRow addFormatRow(QGridLayout *pGrid, QWidget *pParent, const QString &sLabel)
{
    FormatRow format;
    format.pLabel = new QLabel(sLabel, pParent);
    format.pLabel->setObjectName(QStringLiteral("lbl_format"));
    format.pCombo = new QComboBox(pParent);
    format.pCombo->setObjectName(QStringLiteral("cmb_format"));
    // lineEdit() is null until the combo is editable, so this comes before the read-only call that
    // blocks typing.
    format.pCombo->setEditable(true);
    format.pCombo->setInsertPolicy(QComboBox::NoInsert);
    format.pCombo->lineEdit()->setReadOnly(true);
    auto *row = new QHBoxLayout;
    row->addWidget(format.pLabel);
    row->addWidget(format.pCombo, 1);
    pGrid->addLayout(row, 0, 0);
    return format;
}

AuditRow makeAuditRow(QWidget *pParent, const char *pFrameName, const char *pLabelName)
{
    AuditRow audit;
    QHBoxLayout *row = nullptr;
    audit.pFrame = makeRowFrame(pParent, pFrameName, &row);
    audit.pLabel = new QLabel(tr("Select data from:"), audit.pFrame);
    audit.pLabel->setObjectName(QLatin1String(pLabelName));
    // Both radio buttons have the same parent frame, so checking one unchecks the other.
    audit.pFirst = makeRadio(tr("1st audit"), "rbt_1stAudit", audit.pFrame);
    audit.pSecond = makeRadio(tr("2nd audit"), "rbt_2ndAudit", audit.pFrame);
    row->addWidget(audit.pLabel);
    row->addWidget(audit.pFirst);
    row->addWidget(audit.pSecond);
    row->addStretch(1);
    return audit;
}

QFrame *makeRowFrame(QWidget *pParent, const char *pName, QHBoxLayout **ppRow)
{
    auto *pFrame = new QFrame(pParent);
    pFrame->setObjectName(QLatin1String(pName));
    // Passing the frame installs the layout on it; *ppRow is only borrowed, and ppRow must not be
    // null.
    auto *row = new QHBoxLayout(pFrame);
    row->setContentsMargins(0, 0, 0, 0);
    *ppRow = row;
    return pFrame;
}

QRadioButton *makeRadio(const QString &sText, const char *pName, QWidget *pParent)
{
    auto *button = new QRadioButton(sText, pParent);
    button->setObjectName(QLatin1String(pName));
    return button;
}

QPushButton *makeButton(const QString &sText, const char *pName, QWidget *pParent)
{
    auto *button = new QPushButton(sText, pParent);
    button->setObjectName(QLatin1String(pName));
    return button;
}

bool hasChosenFormat(QWidget *pParent, const QComboBox *pCombo)
{
    if (!pCombo->currentText().isEmpty())
        return true;
    QMessageBox::information(pParent, QLatin1String(kTitle), tr("Please select a format"));
    return false;
}

} // namespace ZlcOutputForm
