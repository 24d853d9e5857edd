#pragma once

#include <QWidget>

class ZlcLoginProf;
class ZlcLoginView;
class ZlxStackedWidget;

// The login container: the login page and the profile editor, sliding
// into each other.
class ZlcLoginMain : public QWidget
{
    Q_OBJECT
public:
    explicit ZlcLoginMain(QWidget *parent = nullptr);

signals:
    void OnFinished();
    void OnAppExit();

public slots:
    void OnGotoLogin();
    void OnGotoProfiles();

private:
    ZlxStackedWidget *m_pMainArea = nullptr;
    ZlcLoginView *m_pLoginView = nullptr;
    ZlcLoginProf *m_pLoginProf = nullptr;
};
