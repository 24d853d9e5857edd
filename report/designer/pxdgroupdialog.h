#pragma once

// Placeholder of the group dialog until "Group, script, parameterise and run"
// builds it: the dialog and the steps the main window calls; it edits
// nothing yet.

#include <QDialog>

class PagrexGroup;
class PagrexSection;
class PxdDocument;

class PxdGroupDialog : public QDialog
{
    Q_OBJECT
public:
    PxdGroupDialog(PxdDocument *document, PagrexSection *detail, QWidget *parent = nullptr) : QDialog(parent)
    {
        Q_UNUSED(document)
        Q_UNUSED(detail)
    }
    void selectGroup(PagrexGroup *group) { Q_UNUSED(group) }
    void applyChanges() {}
    void deleteTemporaryGroups() {}
};
