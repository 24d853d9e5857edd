/*
 * Declares a page whose slots edit stored profiles and which reports back through two signals,
 * with its widgets kept out of the header.
 */
#pragma once

#include <QWidget>

#include <memory>

// The profile editor: create, change and delete connection profiles.
class ZlcLoginProf : public QWidget
{
    Q_OBJECT
public:
    explicit ZlcLoginProf(QWidget *parent = nullptr);
    ~ZlcLoginProf() override;

signals:
    void OnGotoLogin();
    void OnAppExit();

public slots:
    void OnCurrentIndexChanged(const QString &sSelectedItem);
    void OnCancel();
    void OnSave();
    void OnDelete();
    void OnExitClicked();

private:
    void buildForm();
    void resetForm();
    void reloadProfiles();
    QWidget *firstEmptyField() const;
    static void storeProfileList(const QStringList &lNames);

    struct Form;
    // Form is incomplete here, so the destructor has to be defined where Form is complete.
    std::unique_ptr<Form> m_form;
};
