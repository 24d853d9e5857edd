#pragma once

#include <QPointer>
#include <QString>

// One custom field of the detached-devices audit ("HWX-DET"), as the tab
// loads it from Clients_Custom, with the input that the custom-field form
// made for it. The tab owns the records; the form only links each record to
// its input, which stays null until a form is built and is set back to null
// when the tab drops the form.
class ZlcCustomField
{
public:
    quint32 fieldId() const { return m_nFieldId; }
    void setFieldId(const quint32 &nFieldId) { m_nFieldId = nFieldId; }
    QString label() const { return m_sLabel; }
    void setLabel(const QString &sLabel) { m_sLabel = sLabel; }
    // 1 text, 2 combo box, 3 check box, 4 radio buttons; anything else makes no input.
    quint32 type() const { return m_nType; }
    void setType(const quint32 &nType) { m_nType = nType; }
    quint32 position() const { return m_nPosition; }
    void setPosition(const quint32 &nPosition) { m_nPosition = nPosition; }
    // Width of a text or combo input in units of 8 pixels; a text input's
    // maximum number of characters too.
    quint32 length() const { return m_nLength; }
    void setLength(const quint32 &nLength) { m_nLength = nLength; }
    bool mandatory() const { return m_bMandatory; }
    void setMandatory(bool bMandatory) { m_bMandatory = bMandatory; }
    // The Units_Devices category and column (1 Manufacturer ... 8 Info3)
    // that receive the value.
    QString category() const { return m_sCategory; }
    void setCategory(const QString &sCategory) { m_sCategory = sCategory; }
    quint32 storeIn() const { return m_nStoreIn; }
    void setStoreIn(const quint32 &nStoreIn) { m_nStoreIn = nStoreIn; }
    // The QLineEdit, QComboBox, QCheckBox or QButtonGroup of the field's row;
    // not owned. Guarded, so a form deleted under the record reads as none.
    QObject *input() const { return m_pInput; }
    void setInput(QObject *pInput) { m_pInput = pInput; }

private:
    quint32 m_nFieldId = 0;
    QString m_sLabel;
    quint32 m_nType = 0;
    quint32 m_nPosition = 0;
    quint32 m_nLength = 0;
    bool m_bMandatory = false;
    QString m_sCategory;
    quint32 m_nStoreIn = 0;
    QPointer<QObject> m_pInput;
};

// The value a field's input holds: a text as typed; a combo item's Value
// (empty on the blank item); a check box's checked_value or unchecked_value;
// the checked_value of the last radio button that is on. Empty without an
// input, or when the input is not of the kind the field's type names.
QString customFieldValue(const ZlcCustomField *pField);
