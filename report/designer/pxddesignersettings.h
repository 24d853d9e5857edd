#pragma once

#include <QString>
#include <QStringList>

class QMainWindow;
class QSettings;
class PagrexDef;
class PxdDataSourceTree;
class PxdSqlConnections;
struct PxdDesignerOptions;

// The designer window's own settings in the program's INI: its layout, the
// designer options, the named SQL connections, the remembered report
// parameters (the window definition's), the carried data-view values, the
// output file counter and the recent report files. Read once while the
// window is built, written when its close is accepted.
class PxdDesignerSettings
{
public:
    // None of them is owned; all outlive the settings. Parameter names in
    // removedParameters lose their keys at the write.
    PxdDesignerSettings(QMainWindow *window, PxdDesignerOptions &options, PagrexDef *definition,
                        QStringList &removedParameters, PxdDataSourceTree *tree, PxdSqlConnections &connections);

    void read();
    void write();
    // Puts a report file at the head of "recentFileList" (at most five).
    void addRecentFile(const QString &fileName);

private:
    void readParameters(QSettings &settings);
    void writeParameters(QSettings &settings);

    QMainWindow *m_pWindow;
    PxdDesignerOptions &m_options;
    PagrexDef *m_pDefinition;
    QStringList &m_removedParameters;
    PxdDataSourceTree *m_pTree;
    PxdSqlConnections &m_connections;
    QString m_sDataViewConnectionId;
    QString m_sDataViewTable;
    QString m_sDataViewColumn;
    QString m_sDataViewKeyColumn;
    QString m_sDataViewKeyValue;
};
