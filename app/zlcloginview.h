#pragma once

#include <QWidget>

#include <memory>

// The login page: pick a connection profile, type the password, log in.
class ZlcLoginView : public QWidget
{
    Q_OBJECT
public:
    explicit ZlcLoginView(QWidget *parent = nullptr);
    ~ZlcLoginView() override;

    // Fills the profile list anew, after the profiles were edited.
    void refreshProfiles();

signals:
    void OnGotoProf();
    void OnFinished();
    void OnAppExit();

public slots:
    void OnProfileChanged();
    void OnLogin();
    void OnExitClicked();
    void OnFocus();

private:
    void buildForm();
    void updateServerLabels();
    void showStatus(const QString &sText);

    struct Form;
    std::unique_ptr<Form> m_form;
};
