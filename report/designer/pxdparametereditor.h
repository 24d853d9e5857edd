#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QTableWidget;
class PagrexDef;

// The report parameters of a definition as a two-column table of names and
// values, sorted by the clicked header (names descending at first), with
// Add, Remove and "Load from file..." (name=value lines). Values are edited
// as text and stored as strings. Remove takes the parameter out of the
// definition at once and records its name in the caller's list.
class PxdParameterEditor : public QWidget
{
    Q_OBJECT

public:
    PxdParameterEditor(PagrexDef *definition, QStringList *removedNames, QWidget *parent = nullptr);

    void setParameters();
    void storeParameters();
    void selectParameter(const QString &name);
    void addRow(const QString &name, const QString &value);

public slots:
    void add();
    void remove();
    void loadFromFile();

private:
    // The row of the new item (rows move while sorting is on).
    int appendRow(const QString &name, const QString &value);

    QTableWidget *m_pTable = nullptr;
    PagrexDef *m_pDefinition;
    QStringList *m_pRemovedNames;
};
