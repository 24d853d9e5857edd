#pragma once

// Placeholder of the preferences dialog until "Edit test data and
// preferences" builds it: the dialog and its load/store pair; it shows no
// fields yet, so storing changes nothing.

#include "report/designer/pxddesigneroptions.h"

#include <QDialog>

class PxdPreferencesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PxdPreferencesDialog(QWidget *parent = nullptr) : QDialog(parent)
    {
        setObjectName(QStringLiteral("PxdPreferencesDialogUI"));
    }
    void loadOptions(const PxdDesignerOptions &options) { Q_UNUSED(options) }
    void storeOptions(PxdDesignerOptions &options) const { Q_UNUSED(options) }
};
