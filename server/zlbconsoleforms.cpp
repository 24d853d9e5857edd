/*
 * Builds small widgets for the console's pages with a shared look, reads the user names for a
 * filter combo from the database and asks yes/no questions. The builders take the parent that will
 * own the widget and the object name it can be found by. Combos pass through makeReadOnly both
 * when readOnlyCombo builds them and when fillUserFilter has refilled them. The database
 * connection is looked up by name, so it must already be registered with QSqlDatabase.
 */
#include "server/zlbconsoleforms.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace ZlbConsoleForms {

QFont textFont(bool bBold)
{
    QFont font(QStringLiteral("Century Gothic"), 10);
    font.setBold(bBold);
    return font;
}

QFrame *frame(const QString &sName, const QString &sSheet, QWidget *pParent)
{
    auto *made = new QFrame(pParent);
    made->setObjectName(sName);
    made->setFrameShape(QFrame::NoFrame);
    if (!sSheet.isEmpty())
        made->setStyleSheet(sSheet);
    return made;
}

QLabel *textLabel(const QString &sName, const QString &sText, QWidget *pParent)
{
    auto *label = new QLabel(sText, pParent);
    label->setObjectName(sName);
    label->setFont(textFont());
    // What the server sends is shown as it is: read as rich text, it could
    // name a picture that the label would decode outside every bound.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton *pushButton(const QString &sName, const QString &sText, QWidget *pParent, const QString &sTip)
{
    auto *button = new QPushButton(sText, pParent);
    button->setObjectName(sName);
    button->setFont(textFont());
    button->setAutoDefault(false);
    // The tip is placed inside HTML, so characters such as < or & in it are read as markup.
    if (!sTip.isEmpty())
        button->setToolTip(QStringLiteral("<html><head/><body><p>%1</p></body></html>").arg(sTip));
    return button;
}

QLabel *heading(const QString &sName, const QString &sText, QWidget *pParent)
{
    auto *label = new QLabel(sText, pParent);
    label->setObjectName(sName);
    label->setFont(textFont(true));
    label->setStyleSheet(QStringLiteral("color: #298FCC;"));
    return label;
}

QComboBox *readOnlyCombo(const QString &sName, QWidget *pParent)
{
    auto *combo = new QComboBox(pParent);
    combo->setObjectName(sName);
    combo->setFont(textFont());
    // A combo has a line edit only while it is editable, so this has to come before makeReadOnly.
    combo->setEditable(true);
    makeReadOnly(combo);
    return combo;
}

// Blocks typing but still lets the user choose from the list. A combo that is not editable has no
// line edit and is left as it is.
void makeReadOnly(QComboBox *pCombo)
{
    if (pCombo->lineEdit())
        pCombo->lineEdit()->setReadOnly(true);
}

bool fillUserFilter(QComboBox *pCombo, const QString &sConnectionName)
{
    QSqlQuery query(QSqlDatabase::database(sConnectionName));
    if (!query.exec(QStringLiteral("SELECT Username FROM Users")))
        return false;
    // The names are gathered before the combo is touched. For the users anna and ben the list ends
    // up as All, anna, ben.
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    pCombo->clear();
    pCombo->addItems(names);
    pCombo->insertItem(0, QStringLiteral("All"));
    pCombo->setCurrentIndex(0);
    makeReadOnly(pCombo);
    return true;
}

bool confirmed(QWidget *pParent, const QString &sQuestion)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Warning"), sQuestion, QMessageBox::Yes | QMessageBox::No,
                    pParent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace ZlbConsoleForms
