#pragma once

// Placeholder of the test-data editor until "Edit test data and preferences"
// builds it: an empty top-level window.

#include "report/designer/pxdtestdatafile.h"

#include <QString>
#include <QWidget>

class PxdTestDataWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PxdTestDataWindow(QWidget *parent = nullptr) : QWidget(parent)
    {
        setWindowTitle(tr("Test data editor"));
    }
    static QString defaultFileName() { return QStringLiteral("defaulttestdata.xml"); }
    static void addDataRow(QStandardItemModel *model, const PxdTestDataTable &table)
    {
        pxdAppendTestDataRow(model, table);
    }
};
