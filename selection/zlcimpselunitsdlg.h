#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class ZlcOwnerLimit;

// "Import to selected units": one column (A to Z) of an XLSX workbook, from
// a start row to an end row or to the first empty cell, read as UnitIDs or
// looked up in Units as serial numbers or asset tags. The dialog accepts
// once an import ran to its end; unitIds() is then what it found. A UnitID
// column gives decimal texts only: its other cells are skipped, and a
// message that ends the import counts them. A workbook the reader refuses
// as too large is named with the reason, and the dialog stays open. The
// workbook's folder is remembered for the next file dialog.
class ZlcImpSelUnitsDlg : public QDialog
{
    Q_OBJECT

public:
    // The Stalwen fields, in the order cmb_WbField offers them after its
    // empty entry.
    enum Target { NoTarget = 0, UnitIdTarget = 1, SerialNumberTarget = 2, AssetTagTarget = 3 };

    explicit ZlcImpSelUnitsDlg(QWidget *parent);
    ~ZlcImpSelUnitsDlg() override;

    // The UnitIDs of the last completed import, as decimal texts.
    QStringList unitIds() const { return m_lUnitIds; }

    // The UnitIDs of the units within the owner limit whose serial number
    // or asset tag is one of the values, in the order the server gives
    // them. The values are bound, a bounded number per statement; no value
    // runs no statement. A failing statement gives no UnitID at all.
    static QStringList lookUpUnitIds(Target target, const QStringList &lValues, const ZlcOwnerLimit &limit);

public slots:
    void OnSelectFile();
    void OnImport();

private:
    struct Form;

    void buildForm();
    void fillChoices();
    // The checks before reading, each with its message and focus.
    bool checkInput();
    // False, with its message, when the file does not open as a workbook.
    bool opensAsWorkbook(const QString &sFileName);
    enum class ColumnRead { Read, NoNumberAtStart, Refused };
    ColumnRead readColumn();

    QString m_sFileName;
    QStringList m_lValues;
    QStringList m_lUnitIds;
    int m_nSkipped = 0;
    QString m_sRefusal;
    bool m_bToEndOfFile = true;
    int m_nStartRow = 2;
    int m_nEndRow = 0;
    int m_nColumn = 0;
    Target m_target = NoTarget;

    std::unique_ptr<Form> m_form;
};
