#pragma once

#include <QDialog>
#include <QList>
#include <QModelIndex>

#include <memory>

class QDataWidgetMapper;
class QListWidgetItem;
class QStandardItemModel;
class PagrexGroup;
class PagrexSection;
class PxdDocument;

// "Data grouping [<detail>]": the groups of one detail section, in order,
// with their ids, expressions, header and footer sections, page breaks and
// reset variables. The groups are edited as rows of a working model; groups
// added here are real records from the start (so that Cancel must run
// deleteTemporaryGroups), and applyChanges writes everything back after OK.
class PxdGroupDialog : public QDialog
{
    Q_OBJECT

public:
    PxdGroupDialog(PxdDocument *document, PagrexSection *detail, QWidget *parent = nullptr);
    ~PxdGroupDialog() override;

    void selectGroup(PagrexGroup *group);
    void applyChanges();
    void deleteTemporaryGroups();

public slots:
    void add();
    void remove();
    void up();
    void down();
    void slotItemChanged(const QModelIndex &current, const QModelIndex &previous);
    void slotVarListChanged(QListWidgetItem *item);
    void openExpressionBuilder();

private:
    struct Form;
    void buildForm();
    void setGroupRow(PagrexGroup *group, int row, bool newGroup);
    PagrexGroup *groupOfRow(int row) const;
    void updateEnabling();
    void move(int by);
    void showVariables(int row);

    std::unique_ptr<Form> m_form;
    QStandardItemModel *m_pModel = nullptr;
    QDataWidgetMapper *m_pMapper = nullptr;
    QList<PagrexGroup *> m_removedGroups;
    PxdDocument *m_pDocument;
    PagrexSection *m_pDetail;
    bool m_bUpdating = false;
    bool m_bOrderChanged = false;
};
