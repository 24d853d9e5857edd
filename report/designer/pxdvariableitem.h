#pragma once

#include <QStandardItem>

class PagrexVariable;

// The hidden cell of a row of the variable dialog: the variable the row
// stands for and whether the dialog made it. It owns nothing: an existing
// variable belongs to the definition, a new one to the dialog until OK
// hands it over or Cancel or Remove deletes it.
class PxdVariableItem : public QStandardItem
{
public:
    explicit PxdVariableItem(PagrexVariable *variable = nullptr, bool isNew = false)
        : m_pVariable(variable), m_bNew(isNew)
    {
        setEditable(false);
    }

    int type() const override { return QStandardItem::UserType + 2; }
    QStandardItem *clone() const override { return new PxdVariableItem(m_pVariable, m_bNew); }

    PagrexVariable *variable() const { return m_pVariable; }
    void setVariable(PagrexVariable *variable) { m_pVariable = variable; }
    bool isNew() const { return m_bNew; }
    void setNew(bool isNew) { m_bNew = isNew; }

private:
    PagrexVariable *m_pVariable;
    bool m_bNew;
};
