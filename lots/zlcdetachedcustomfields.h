#pragma once

#include <QList>
#include <QObject>

class QWidget;
class ZlcCustFieldsDlg;
class ZlcCustomField;

// The detached devices tab's custom fields of "HWX-DET": loaded once, kept
// in the entry form's inputs until the form is dropped, and copied from a
// saved unit. The fields belong to this object until release().
class ZlcDetachedCustomFields : public QObject
{
    Q_OBJECT

public:
    // pPane parents the entry form and the messages.
    explicit ZlcDetachedCustomFields(QWidget *pPane);

    const QList<ZlcCustomField *> &fields() const { return m_lFields; }
    // The entry form while it holds the inputs, else null.
    ZlcCustFieldsDlg *form() const { return m_pForm; }
    // True when any field has an input, that is when the form was made.
    bool hasInputs() const;

    void ensureForm();
    // Drops the form and with it every value typed into it.
    void dropForm();
    // The custom fields button: the entry form, or a note that there are none.
    void edit();
    // The values the saved unit nUnitID holds go into the form.
    void copyValues(quint32 nUnitID);
    // Drops the form and deletes the fields.
    void release();

private:
    void load();

    QWidget *m_pPane;
    QList<ZlcCustomField *> m_lFields;
    ZlcCustFieldsDlg *m_pForm = nullptr;
};
