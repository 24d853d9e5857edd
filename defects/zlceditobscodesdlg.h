#pragma once

#include <QString>

#include "defects/zlcobscodesdlgbase.h"

class QComboBox;
class QFrame;
class QPushButton;

// The observation codes of one unit for one audit, chosen module by module,
// area by area, type by type and grade by grade, with the pictures of the
// selected code: shown, removed, captured with a phone and moved to another
// code. In chooser mode it only picks one code (the target of a move).
class ZlcEditObsCodesDlg : public ZlcObsCodesDlgBase
{
    Q_OBJECT
public:
    ZlcEditObsCodesDlg(QWidget *pParent, quint32 nUnitID, const QString &sCodes, bool bSecondAudit,
                       bool bChooserMode);
    ~ZlcEditObsCodesDlg() override;

    // The saved codes, sorted and joined by spaces, or the chosen code.
    QString returnCodesField() const { return m_sResultCodes; }

    quint32 unitId() const { return m_nUnitId; }
    bool isSecondAudit() const override { return m_bSecondAudit; }

public slots:
    void reject() override;
    void OnModuleChanged(int index) override;
    void OnMovePics();
    void OnSave();

protected:
    QString pictureRowsCondition() const override;
    void bindPictureRows(QSqlQuery &query) const override;
    QString removedRowsCondition(const QString &sCodePlaceholders) const override;
    void bindRemovedRows(QSqlQuery &query) const override;
    bool picturesOpen() const override { return m_nUnitId != 0; }
    void updateControls() override;

private:
    void buildForm();
    void init();
    void connectSignals();
    void loadOwnerTable();
    void loadUnitCodes();
    void fillModules();
    void loadHwId();
    QString codesColumn() const;

    // Moving pictures to another code.
    bool codeHasPictures(const QString &sCode) const;
    bool rewriteUnitCodes(const QString &sOldCode, const QString &sNewCode, bool bRemoveOld, QString &sError);

    // Saving.
    bool bindPictures(bool bSave);

    quint32 m_nUnitId;
    bool m_bSecondAudit;
    QString m_sStoredCodes;
    QString m_sResultCodes;
    bool m_bChooserMode;

    QComboBox *cmb_Modules = nullptr;
    QFrame *frm_Photos = nullptr;
    QPushButton *btn_MovePics = nullptr;
};
