/*
 * Turns whatever a field's input holds at the moment into one string. The field's type picks the
 * widget class to try and qobject_cast confirms it, so a record whose type and input disagree
 * gives empty text instead of a wrong cast. The values behind combo items and buttons are the ones
 * ZlcCustFieldRows attached when it built the row.
 */
#include "core/zlccustomfield.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QVariant>

QString customFieldValue(const ZlcCustomField *pField)
{
    QObject *pInput = pField ? pField->input() : nullptr;
    if (!pInput)
        return QString();
    switch (pField->type()) {
    case 1:
        if (const auto *pEdit = qobject_cast<QLineEdit *>(pInput))
            return pEdit->text();
        break;
    case 2:
        if (const auto *pCombo = qobject_cast<QComboBox *>(pInput))
            return pCombo->currentData(Qt::UserRole).toString();
        break;
    case 3:
        // A property that was never set reads as an invalid QVariant, whose text is empty.
        if (const auto *pBox = qobject_cast<QCheckBox *>(pInput))
            return pBox->property(pBox->isChecked() ? "checked_value" : "unchecked_value").toString();
        break;
    case 4:
        if (const auto *pGroup = qobject_cast<QButtonGroup *>(pInput)) {
            // Two defaults can leave two buttons on: the later one counts.
            QString sValue;
            const QList<QAbstractButton *> buttons = pGroup->buttons();
            for (const QAbstractButton *pButton : buttons)
                if (pButton->isChecked())
                    sValue = pButton->property("checked_value").toString();
            return sValue;
        }
        break;
    default:
        break;
    }
    return QString();
}
