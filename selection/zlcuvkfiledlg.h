#pragma once

#include <QDialog>

#include <memory>

// "Units list for Sorvel/Pressak": which audit each line of the agents'
// unit-list file refers to, asked when double auditing is on. The latest
// audit is chosen at start.
class ZlcUVKFileDlg : public QDialog
{
    Q_OBJECT

public:
    enum AuditChoice { LatestAudit = 0, FirstAudit = 1, SecondAudit = 2 };

    explicit ZlcUVKFileDlg(QWidget *parent);
    ~ZlcUVKFileDlg() override;

    // 0 latest, 1 first, 2 second audit; -1 when none is chosen.
    int auditChoice() const;

private:
    struct Form;

    void buildForm();

    std::unique_ptr<Form> m_form;
};
