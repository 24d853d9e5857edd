#pragma once

#include <QDialog>
#include <QList>
#include <QModelIndex>

#include <memory>

class QAbstractButton;
class QDataWidgetMapper;
class QStandardItemModel;
class PagrexSection;
class PxdDocument;

// "Detail settings": the detail sections of a document, one row each (id,
// height, primary and secondary data source, page break, new page,
// alternating rows), added, removed and reordered in the list, opened on
// the given detail or the first. Rows are copies: the definition changes on
// Apply (the dialog stays open) and, after OK, when the main window calls
// applyChanges. Cancel takes back the details that Add made and that were
// not applied. "Groups..." runs the group dialog, which applies at once.
class PxdDetailDialog : public QDialog
{
    Q_OBJECT

public:
    enum Column {
        IdColumn = 0,
        HeightColumn,
        DataSourceColumn,
        PageBreakColumn,
        NewPageColumn,
        PointerColumn,
        DataSource2Column,
        AlternateModeColumn,
        DefaultColorColumn,
        AlternateColorColumn,
        ColumnCount
    };

    PxdDetailDialog(PxdDocument *document, QWidget *parent = nullptr);
    PxdDetailDialog(PxdDocument *document, PagrexSection *detail, QWidget *parent = nullptr);
    ~PxdDetailDialog() override;

    void fillRow(PagrexSection *detail, int row, int newRecord);
    // False (after an "Invalid data" box) when a row names one source twice.
    bool validate();
    void applyChanges();

public slots:
    void add();
    void remove();
    void up();
    void down();
    void doGrouping();
    void slotItemChanged(const QModelIndex &current, const QModelIndex &previous);
    void onChanged();
    void accept() override;
    void reject() override;
    void apply(QAbstractButton *button);

private:
    struct Form;
    void buildForm();
    void buildGeneralTab();
    void buildSpecialTab();
    void fillSourceCombos();
    void mapWidgets();
    PagrexSection *detailOfRow(int row) const;
    int currentRow() const;
    void move(int by);
    bool holdsDetail(PagrexSection *detail) const;
    // Takes a detail out of the definition and the document, with its groups.
    void discardDetail(PagrexSection *detail);

    std::unique_ptr<Form> m_form;
    PxdDocument *m_pDocument;
    QStandardItemModel *m_pModel = nullptr;
    QDataWidgetMapper *m_pMapper = nullptr;
    bool m_bModified = false;
    bool m_bOrderChanged = false;
    QList<PagrexSection *> m_removedDetails;
    // Made by Add and not applied yet, whether still listed or removed again.
    QList<PagrexSection *> m_createdDetails;
};
