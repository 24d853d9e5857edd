#pragma once

#include <QDialog>
#include <QList>

#include "lots/zlcunitidrange.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Edit range": adds a UnitID range or edits one, on the editor's own copy
// of the stored list, which it rewrites whole on Save. Accepted once Save
// went through, also when the database then refused the write.
class ZlcRangeEditDlg : public QDialog
{
    Q_OBJECT

public:
    // nNewRange 1 adds a range, 0 edits the one starting at nStart.
    ZlcRangeEditDlg(int nNewRange, quint32 nStart, QWidget *pParent);

public slots:
    void OnSave();
    void OnCancel();

private:
    void buildForm();
    void loadRanges();
    void fillFields();
    bool overlapsOtherRange(quint32 nStart, quint32 nEnd) const;
    bool confirmSize(quint32 nStart, quint32 nEnd);
    void storeRange(quint32 nStart, quint32 nEnd);

    bool m_bNewRange;
    quint32 m_nStart;
    int m_nPosition = -1;
    QList<ZlcUnitIdRange> m_lRanges;

    QLineEdit *lne_Description = nullptr;
    QLineEdit *lne_RangeStart = nullptr;
    QLineEdit *lne_RangeEnd = nullptr;
    QCheckBox *cbx_Default = nullptr;
    QCheckBox *cbx_Hide = nullptr;
    QPushButton *btn_Save = nullptr;
    QPushButton *btn_Cancel = nullptr;
};
