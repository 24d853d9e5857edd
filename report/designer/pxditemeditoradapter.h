#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class QWidget;

// Carries an item's parameter table into a custom editor widget and back,
// for one transfer. A graph-item handler creates it; the designer hands it
// the editor and the table, calls transfer() once and deletes it.
class PxdItemEditorAdapter : public QObject
{
    Q_OBJECT

public:
    explicit PxdItemEditorAdapter(QObject *parent = nullptr) : QObject(parent) {}
    ~PxdItemEditorAdapter() override = default;

    QWidget *editor = nullptr;
    QHash<QString, QVariant> *parameters = nullptr;

    // false fills the editor from the table, true stores the editor's
    // values into the table.
    virtual void transfer(bool toItem) = 0;
};
