#pragma once

#include <QDialog>
#include <QModelIndex>
#include <QStringList>

#include <memory>

class QDataWidgetMapper;
class QStandardItemModel;
class PxdDocument;

// "Script editor dialog": the scripts of a document's definition as a list
// of ids beside a code editor. Edits go to a working copy; applyChanges
// writes them into the definition after OK. A renamed script leaves its old
// id behind in the definition no longer, and an id that a listed script
// still carries is never deleted.
class PxdScriptDialog : public QDialog
{
    Q_OBJECT

public:
    PxdScriptDialog(PxdDocument *document, QWidget *parent = nullptr);
    ~PxdScriptDialog() override;

public slots:
    void applyChanges();
    void add();
    void remove();
    void onChanged();
    void slotItemChanged(const QModelIndex &current, const QModelIndex &previous);
    void openExpressionBuilder();

private:
    struct Form;
    void buildForm();
    void updateEnabling();
    QString freeId() const;

    std::unique_ptr<Form> m_form;
    PxdDocument *m_pDocument;
    QStandardItemModel *m_pModel = nullptr;
    QDataWidgetMapper *m_pMapper = nullptr;
    bool m_bChanged = false;
    QStringList m_removedIds;
};
