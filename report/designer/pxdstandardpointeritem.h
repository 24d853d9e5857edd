#pragma once

#include <QStandardItem>

class PagrexGroup;
class PagrexSection;

// The hidden cell of a row of the detail and group dialogs' models: the
// report objects the row stands for (a detail section and, in the group
// dialog, one of its groups) and the new-record flag (1 for a record made in
// the open dialog and not yet applied, else 0). It shows no text.
class PxdStandardPointerItem : public QStandardItem
{
public:
    explicit PxdStandardPointerItem(PagrexSection *section = nullptr, PagrexGroup *group = nullptr,
                                    int newRecord = 0)
        : m_pSection(section), m_pGroup(group), m_nNewRecord(newRecord)
    {
        setEditable(false);
    }

    int type() const override { return QStandardItem::UserType + 1; }
    QStandardItem *clone() const override { return new PxdStandardPointerItem(m_pSection, m_pGroup, m_nNewRecord); }

    PagrexSection *section() const { return m_pSection; }
    void setSection(PagrexSection *section) { m_pSection = section; }
    PagrexGroup *group() const { return m_pGroup; }
    void setGroup(PagrexGroup *group) { m_pGroup = group; }
    int newRecord() const { return m_nNewRecord; }
    void setNewRecord(int flag) { m_nNewRecord = flag; }

private:
    PagrexSection *m_pSection;
    PagrexGroup *m_pGroup;
    int m_nNewRecord;
};
