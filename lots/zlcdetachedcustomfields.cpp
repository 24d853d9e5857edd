/*
 * Loads the custom field definitions at construction, then builds the entry form on first need and
 * fills its inputs from a saved unit. ensureForm() comes before values are written, because
 * putValue() works on the input objects tied to the fields. Typed values live in those inputs, so
 * dropForm() loses them while the definitions stay for the next form. release() ends both.
 */
#include "lots/zlcdetachedcustomfields.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSqlQuery>
#include <QVariant>
#include <QWidget>

#include "lots/zlccustfieldsdlg.h"
#include "core/zlccustomfield.h"
#include "core/zlcglobal.h"

namespace {

enum FieldType { TextField = 1, ComboField = 2, CheckField = 3, RadioField = 4 };

// The Units_Devices column a field's StoreIn names; empty for none.
QString storeInColumn(quint32 nStoreIn)
{
    // Order matters: StoreIn counts from 1, so 3 reads columns[2], "Serial". 0 and anything above
    // 8 give the empty name, which copyValues() skips.
    static const char *const columns[] = {"Manufacturer", "Model", "Serial", "Size",
                                          "Speed",        "Info1", "Info2",  "Info3"};
    if (nStoreIn < 1 || nStoreIn > 8)
        return QString();
    return QLatin1String(columns[nStoreIn - 1]);
}

void putValue(const ZlcCustomField *pField, const QString &sValue)
{
    QObject *pInput = pField->input();
    switch (pField->type()) {
    case TextField:
        if (auto *pEdit = qobject_cast<QLineEdit *>(pInput))
            pEdit->setText(sValue);
        break;
    case ComboField:
        if (auto *pCombo = qobject_cast<QComboBox *>(pInput)) {
            // Matches the item's data, not its visible text. A saved value that is no longer
            // offered leaves the current choice as it was.
            const int nIndex = pCombo->findData(sValue, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (nIndex >= 0)
                pCombo->setCurrentIndex(nIndex);
        }
        break;
    case CheckField:
        // A box holds no text of its own; it is ticked when the saved value equals its
        // "checked_value", and any other value unticks it.
        if (auto *pCheck = qobject_cast<QCheckBox *>(pInput))
            pCheck->setChecked(sValue == pCheck->property("checked_value").toString());
        break;
    case RadioField:
        if (auto *pGroup = qobject_cast<QButtonGroup *>(pInput))
            for (QAbstractButton *pButton : pGroup->buttons())
                pButton->setChecked(sValue == pButton->property("checked_value").toString());
        break;
    default:
        break;
    }
}

} // namespace

ZlcDetachedCustomFields::ZlcDetachedCustomFields(QWidget *pPane)
    : QObject(pPane), m_pPane(pPane)
{
    load();
}

void ZlcDetachedCustomFields::load()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // A failed query leaves the list empty, so edit() reports that no fields are defined.
    if (!query.exec(QStringLiteral("select * from Clients_Custom where Clients = 'HWX-DET' order by Position")))
        return;
    while (query.next()) {
        auto *pField = new ZlcCustomField;
        pField->setFieldId(query.value(QStringLiteral("FieldID")).toUInt());
        pField->setLabel(query.value(QStringLiteral("Label")).toString());
        pField->setType(query.value(QStringLiteral("Type")).toUInt());
        pField->setPosition(query.value(QStringLiteral("Position")).toUInt());
        pField->setLength(query.value(QStringLiteral("Length")).toUInt());
        pField->setMandatory(query.value(QStringLiteral("Mandatory")).toInt() == 1);
        pField->setCategory(query.value(QStringLiteral("Category")).toString());
        pField->setStoreIn(query.value(QStringLiteral("StoreIn")).toUInt());
        m_lFields << pField;
    }
}

void ZlcDetachedCustomFields::ensureForm()
{
    if (!m_pForm)
        m_pForm = new ZlcCustFieldsDlg(m_lFields, m_pPane);
}

void ZlcDetachedCustomFields::dropForm()
{
    if (m_pForm)
        m_pForm->deleteLater();
    // The form dies later, in the event loop. Forgetting it and its inputs now makes hasInputs()
    // false and lets ensureForm() build a fresh one at once.
    m_pForm = nullptr;
    for (ZlcCustomField *pField : m_lFields)
        pField->setInput(nullptr);
}

void ZlcDetachedCustomFields::edit()
{
    if (m_lFields.isEmpty()) {
        QMessageBox::information(m_pPane, tr("Stalwen Manager"), tr("There are no custom fields defined."),
                                 QMessageBox::Ok);
        return;
    }
    ensureForm();
    m_pForm->exec();
}

void ZlcDetachedCustomFields::copyValues(quint32 nUnitID)
{
    if (m_lFields.isEmpty())
        return;
    ensureForm();
    for (const ZlcCustomField *pField : m_lFields) {
        const QString sColumn = storeInColumn(pField->storeIn());
        if (sColumn.isEmpty())
            continue;
        QSqlQuery query(ZlcGlobal::sharedDatabase());
        // A column name can't be bound as a parameter, so it is inserted as text; it comes from
        // the fixed table in storeInColumn(). If several rows match, the last one read stays in
        // the input.
        query.prepare(QStringLiteral("select %1 from Units_Devices where UnitID = :UnitID and Category = :Category")
                          .arg(sColumn));
        query.bindValue(QStringLiteral(":UnitID"), nUnitID);
        query.bindValue(QStringLiteral(":Category"), pField->category());
        if (query.exec())
            while (query.next())
                putValue(pField, query.value(0).toString());
    }
}

bool ZlcDetachedCustomFields::hasInputs() const
{
    for (const ZlcCustomField *pField : m_lFields)
        if (pField->input())
            return true;
    return false;
}

void ZlcDetachedCustomFields::release()
{
    // dropForm() still walks the fields, so it has to run before they are deleted.
    dropForm();
    qDeleteAll(m_lFields);
    m_lFields.clear();
}
