// The detached devices tab's custom fields of "HWX-DET" (loaded once, kept
// in the entry form's inputs until the form is dropped, copied from a saved
// unit) and the blue frames that mark the product inputs a product type has.
#include "lots/zlcdetacheddevsview.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSqlQuery>
#include <QVariant>

#include "lots/zlccustfieldsdlg.h"
#include "core/zlccustomfield.h"
#include "core/zlcglobal.h"

namespace {

// The numbers are the ones the Type column of Clients_Custom holds, since loadCustomFields passes
// that column to setType unconverted. Renumbering them would make stored definitions pick the
// wrong kind of input.
enum FieldType { TextField = 1, ComboField = 2, CheckField = 3, RadioField = 4 };

// The Units_Devices column a field's StoreIn names; empty for none.
QString storeInColumn(quint32 nStoreIn)
{
    // The order is part of the stored data: StoreIn n means columns[n - 1], so 3 gives "Serial".
    // DeviceRow and saveCustomFieldRows rely on the same order when the values are written.
    static const char *const columns[] = {"Manufacturer", "Model", "Serial", "Size",
                                          "Speed",        "Info1", "Info2",  "Info3"};
    // Guards the array index; 0, which toUInt also gives for a NULL or non-numeric StoreIn, means
    // the field has no column.
    if (nStoreIn < 1 || nStoreIn > 8)
        return QString();
    return QLatin1String(columns[nStoreIn - 1]);
}

// The field's type decides which input class is expected. A missing input or one of another class
// makes qobject_cast return null, and the value is then dropped without effect.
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
            // Looks for the item's stored data, not its visible text, and letter case must match.
            // A value that is not in the list gives -1 and leaves the current choice alone.
            const int nIndex = pCombo->findData(sValue, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (nIndex >= 0)
                pCombo->setCurrentIndex(nIndex);
        }
        break;
    case CheckField:
        if (auto *pCheck = qobject_cast<QCheckBox *>(pInput))
            pCheck->setChecked(sValue == pCheck->property("checked_value").toString());
        break;
    case RadioField:
        // Each button carries its own value in "checked_value". In an exclusive group Qt ignores
        // unchecking the current button, so a value that fits no button leaves the earlier choice
        // standing.
        if (auto *pGroup = qobject_cast<QButtonGroup *>(pInput))
            for (QAbstractButton *pButton : pGroup->buttons())
                pButton->setChecked(sValue == pButton->property("checked_value").toString());
        break;
    default:
        break;
    }
}

// Which product inputs a product type has; the first matching row counts.
struct ProductStyle {
    // Whole upper-case names, compared exactly: "TABLET" does not match the "TABLET PC" row.
    QStringList types;
    // Object names as the form's build functions set them; renaming an input there without
    // changing it here loses its frame.
    QStringList inputs;
};

// Built on the first call and shared afterwards, so the returned reference stays valid for the
// rest of the run.
const QList<ProductStyle> &productStyles()
{
    static const QList<ProductStyle> styles = {
        {{"LAPTOP", "ALL IN ONE", "CHROMEBOOK"},
         {"cmb_Keyboard", "cbx_Webcam", "lne_Processor", "lne_RamSize", "lne_DiskSize", "lne_HDSerial",
          "lne_VideoCard", "lne_LCDSize", "lne_Resolution", "cmb_Optical", "cmb_COA"}},
        {{"TABLET PC"},
         {"cbx_Webcam", "lne_Processor", "lne_RamSize", "lne_DiskSize", "lne_HDSerial", "lne_VideoCard",
          "lne_LCDSize", "lne_Resolution", "cmb_Optical", "cmb_COA"}},
        {{"DESKTOP", "SERVER", "WORKSTATION"},
         {"cmb_Chassis", "lne_Processor", "lne_RamSize", "lne_DiskSize", "lne_HDSerial", "lne_VideoCard",
          "cmb_Optical", "cmb_COA"}},
        {{"SMARTPHONE", "TABLET"}, {"lne_Processor", "lne_RamSize", "lne_DiskSize", "lne_LCDSize", "lne_Resolution"}},
        {{"MONITOR"}, {"lne_LCDSize", "lne_Resolution"}},
    };
    return styles;
}

// The selector names class and object, for example "QComboBox#cmb_Optical{border: 1px solid
// blue}", so the border does not spread to child widgets such as a combo's line edit. An input
// that is neither combo nor check box counts as a line edit.
QString frameStyle(const QWidget *pInput)
{
    const char *pKind = qobject_cast<const QComboBox *>(pInput)   ? "QComboBox"
                        : qobject_cast<const QCheckBox *>(pInput) ? "QCheckBox"
                                                                  : "QLineEdit";
    return QStringLiteral("%1#%2{border: 1px solid blue}").arg(QLatin1String(pKind), pInput->objectName());
}

} // namespace

// Appends to m_lCustomFields without clearing it, so a second call would list each field twice. If
// the query fails the list stays as it was.
void ZlcDetachedDevsView::loadCustomFields()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.exec(QStringLiteral("select * from Clients_Custom where Clients = 'HWX-DET' order by Position")))
        return;
    while (query.next()) {
        auto *pField = new ZlcCustomField;
        pField->setFieldId(query.value(QStringLiteral("FieldID")).toUInt());
        pField->setLabel(query.value(QStringLiteral("Label")).toString());
        pField->setType(query.value(QStringLiteral("Type")).toUInt());
        pField->setPosition(query.value(QStringLiteral("Position")).toUInt());
        pField->setLength(query.value(QStringLiteral("Length")).toUInt());
        // Just the value 1 makes a field mandatory; NULL or another number does not.
        pField->setMandatory(query.value(QStringLiteral("Mandatory")).toInt() == 1);
        pField->setCategory(query.value(QStringLiteral("Category")).toString());
        pField->setStoreIn(query.value(QStringLiteral("StoreIn")).toUInt());
        m_lCustomFields << pField;
    }
}

void ZlcDetachedDevsView::ensureCustomFieldsForm()
{
    if (!m_pCustFieldsDlg)
        m_pCustFieldsDlg = new ZlcCustFieldsDlg(m_lCustomFields, this);
}

// The dialog is deleted later by the event loop, but the pointer is cleared at once, so the next
// ensureCustomFieldsForm builds a fresh form.
void ZlcDetachedDevsView::dropCustomFieldsForm()
{
    if (m_pCustFieldsDlg)
        m_pCustFieldsDlg->deleteLater();
    m_pCustFieldsDlg = nullptr;
    // The fields must not keep pointers to inputs that go away with the dialog.
    for (ZlcCustomField *pField : m_lCustomFields)
        pField->setInput(nullptr);
}

void ZlcDetachedDevsView::OnEditCustomFields()
{
    if (m_lCustomFields.isEmpty()) {
        QMessageBox::information(this, tr("Stalwen Manager"), tr("There are no custom fields defined."),
                                 QMessageBox::Ok);
        return;
    }
    ensureCustomFieldsForm();
    // The result is not looked at: the values stay in the inputs, where the save reads them.
    m_pCustFieldsDlg->exec();
}

void ZlcDetachedDevsView::OnCopyCustomFieldValues(quint32 nUnitID)
{
    if (m_lCustomFields.isEmpty())
        return;
    ensureCustomFieldsForm();
    for (const ZlcCustomField *pField : m_lCustomFields) {
        const QString sColumn = storeInColumn(pField->storeIn());
        if (sColumn.isEmpty())
            continue;
        QSqlQuery query(ZlcGlobal::sharedDatabase());
        // A column name cannot be a bound value, so it is put into the text; it can come from
        // storeInColumn's fixed list alone.
        query.prepare(QStringLiteral("select %1 from Units_Devices where UnitID = :UnitID and Category = :Category")
                          .arg(sColumn));
        query.bindValue(QStringLiteral(":UnitID"), nUnitID);
        query.bindValue(QStringLiteral(":Category"), pField->category());
        // With several matching rows the last one read stays in the input; with none, the input
        // keeps what it had.
        if (query.exec())
            while (query.next())
                putValue(pField, query.value(0).toString());
    }
}

void ZlcDetachedDevsView::OnSetStylesForProductType()
{
    // Covers the inputs that productStyles names; one missing here would be neither framed nor
    // cleared.
    const QList<QWidget *> inputs = {cmb_Keyboard, cbx_Webcam,     cmb_Chassis, lne_Processor,
                                     lne_RamSize,  lne_DiskSize,   lne_HDSerial, lne_VideoCard,
                                     lne_LCDSize,  lne_Resolution, cmb_Optical, cmb_COA};
    // Clears the frames of the previous type first, so a type without a row ends up with no frames
    // at all.
    for (QWidget *pInput : inputs)
        pInput->setStyleSheet(QString());
    const QString sType = cmb_ProductType->currentText().trimmed();
    for (const ProductStyle &style : productStyles()) {
        if (!style.types.contains(sType))
            continue;
        for (QWidget *pInput : inputs)
            if (style.inputs.contains(pInput->objectName()))
                pInput->setStyleSheet(frameStyle(pInput));
        return;
    }
}
