#pragma once

#include <memory>

#include <QDialog>
#include <QList>

#include "lots/zlcunitidrange.h"

// "Edit range": adds a UnitID range or edits one, on the editor's own copy
// of the stored list, which it rewrites whole on Save. Accepted once Save
// went through, also when the database then refused the write.
class ZlcRangeEditDlg : public QDialog
{
    Q_OBJECT

public:
    // nNewRange 1 adds a range, 0 edits the one starting at nStart.
    ZlcRangeEditDlg(int nNewRange, quint32 nStart, QWidget *pParent);
    ~ZlcRangeEditDlg() override;

public slots:
    void OnSave();
    void OnCancel();

private:
    struct Form;

    void buildForm();
    void loadRanges();
    void fillFields();
    bool overlapsOtherRange(quint32 nStart, quint32 nEnd) const;
    bool confirmSize(quint32 nStart, quint32 nEnd);
    void storeRange(quint32 nStart, quint32 nEnd);

    std::unique_ptr<Form> m_form;
    bool m_bNewRange;
    quint32 m_nStart;
    int m_nPosition = -1;
    QList<ZlcUnitIdRange> m_lRanges;

};
