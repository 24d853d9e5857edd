#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Kelvaro Stalwen Plugin Utility": the user picks plug-in libraries, which
// are copied into "plugins/kelvaro" under the program folder, and the
// manager "KelvaroZQM" of that folder is started again. The manager is not
// running meanwhile: it started the installer and quit.
//
// A plug-in is first copied under a temporary name in the plug-in folder
// and only then takes the place of the old one, so a failed copy leaves the
// installed plug-in as it was. The plug-in folder is never created.
//
// Settings: "LastPlugin/Location", the folder of the first file chosen last.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The folder of the installer, the manager and "plugins/kelvaro":
    // the application's folder unless one was set.
    QString programFolder() const;
    void setProgramFolder(const QString &folder) { m_sProgramFolder = folder; }

    QStringList chosenFiles() const { return m_chosenFiles; }

    // Starts the manager of the program folder, without waiting for it and
    // whether or not that works, and ends the event loop with 0.
    void restartMainProgram();

public slots:
    void OnInitializeStyle();
    void OnFileDialog();
    void OnInstallPlugins();
    void OnCancel();

private:
    void buildForm();
    // True when the plug-in was copied to its destination completely.
    static bool installPlugin(const QString &source, const QString &destination);

    QPushButton *m_pFileDialog = nullptr;
    QLabel *m_pPluginsLabel = nullptr;
    QPlainTextEdit *m_pPlugins = nullptr;
    QPushButton *m_pInstall = nullptr;
    QPushButton *m_pCancel = nullptr;
    QStringList m_chosenFiles;
    QString m_sProgramFolder;
};
