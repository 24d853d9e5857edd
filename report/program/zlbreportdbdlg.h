#pragma once

#include "report/engine/pagrexsource.h"
#include "report/program/zlbreportrunner.h"

#include <QDialog>
#include <QString>

#include <memory>

class QPushButton;
class QTableWidgetItem;
class ZlbReportContext;

// "Report database": the modal list of every report template stored in
// Clients_Formats (Type 1) with its show-in kind, through which the designer
// opens one. A template is renamed in place (double-click on its name),
// deleted, previewed, or handed back for "Edit" or "Edit a copy".
//
// Every button acts on the chosen row (by mouse or keyboard), and every
// statement on that row's ID: names are not unique, so a name would reach
// every template that carries it. A rename to another template's exact
// name is refused for the same reason.
class ZlbReportDbDlg : public QDialog
{
    Q_OBJECT

public:
    explicit ZlbReportDbDlg(QWidget *parent = nullptr);
    ~ZlbReportDbDlg() override;

    // After an accepted exec(): the definition as XML text (type 5) with
    // the template's name as its file name.
    PagrexSource reportSource() const;
    bool isEditCopy() const { return m_bEditCopy; }
    int showInKind() const { return m_nShowInKind; }
    int descriptionTransform() const { return m_nDescriptionTransform; }
    QString selectedName() const { return m_sSelectedName; }

    // The context and test parameters previews run with; none, not owned,
    // leaves previews without a program context.
    void setReportContext(const ZlbReportContext *context) { m_pContext = context; }

    // The "Show in" text of a Params blob; empty for a kind outside 0 to 5.
    static QString showInText(const QByteArray &params);

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void OnInitializeItems();
    void OnTblReportsResize();
    void OnTblReportsItemChanged(QTableWidgetItem *item);
    void OnTblReportsCellChanged(int row, int column);
    void OnClose();
    void OnDelete();
    void OnEdit();
    void OnEditCopy();
    void OnPreview();

private:
    struct Form;

    void buildForm();
    QPushButton *addButton(const char *name, const QString &text);
    // The chosen row's template into the members; false when none is chosen.
    bool takeChosenRow();
    void informNoSelection(const QString &text);
    bool loadSelectedReport();
    bool renameTemplate(int id, const QString &newName);
    bool nameTakenByOther(int id, const QString &name, bool &taken) const;
    // The context of a preview, and the parameters it runs with.
    ZlbRunContext previewContext(ZlbReportRunner::Parameters *parameters) const;

    std::unique_ptr<Form> m_form;
    const ZlbReportContext *m_pContext = nullptr;

    int m_nSelectedId = 0;
    QString m_sSelectedName;
    QString m_sDefinitionXml;
    int m_nShowInKind = 0;
    int m_nDescriptionTransform = 0;
    bool m_bLoading = false;
    bool m_bEditCopy = false;
};
