#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QTreeWidgetItem;
class QWidget;
class PagrexDef;
class PxdDataSourceTree;
class PxdDocument;
class PxdDocumentHost;
class PxdSectionScene;

// The report dialogs the designer window opens for the active document:
// details and grouping, report and page settings, variables, data sources,
// scripts, the detail and group dialogs of a section, the zone of the
// selected items and the remembered parameters. Each dialog runs modally
// over the window and is applied only when accepted; a double click in the
// data-source tree opens the dialog of that source, variable or parameter
// with it selected. Without a document nothing opens but the parameters.
class PxdReportDialogs : public QObject
{
    Q_OBJECT

public:
    // The window's definition holds the remembered parameters; names a
    // parameter editor removes go to removedParameters. None of the
    // pointers is owned; all outlive the dialogs.
    PxdReportDialogs(PxdDocumentHost &host, QWidget *window, PagrexDef *definition, QStringList &removedParameters,
                     PxdDataSourceTree *tree);

    // The detail dialog for one detail; the group dialog for the detail of a group section.
    void openDetailDialog(PxdDocument *doc, PxdSectionScene *detail);
    void openGroupDialog(PxdDocument *doc, PxdSectionScene *groupSection);

public slots:
    void detailsDialog();
    void pageSettingsDialog();
    void variablesDialog();
    void dataSourcesDialog();
    void editScripts();
    void editParameters();
    void setZones();
    void dataSourceTreeDoubleClick(QTreeWidgetItem *item, int column);

private:
    template <typename Dialog>
    void runDocumentDialog(const std::function<void(Dialog &)> &before,
                           const std::function<void(Dialog &)> &onRejected);

    PxdDocumentHost &m_host;
    QWidget *m_pWindow;
    PagrexDef *m_pDefinition;
    QStringList &m_removedParameters;
    PxdDataSourceTree *m_pTree;
    QString m_sCurrentDataSourceId;
    QString m_sCurrentVariableId;
    QString m_sCurrentParameterName;
};
