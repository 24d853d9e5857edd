/*
 * Lets the user pick a client kind, area, type and grade and inserts them with a description as
 * one new row in a defect code table. The constructor builds the widgets, settles the table name
 * and then has init fill the lists and connect the signals, in that order. A choice in one combo
 * refills the model of the next through loadList: client to areas, area to types, type to grades.
 * Those slots end in OnCreateDefectCode, which copies the current choices into the members that
 * OnSave later checks and inserts. Throughout, chosen treats row 0 of a combo as no choice, so the
 * list queries add an empty row.
 */
#include "defects/zlcadddefectcodedlg.h"

#include "db/schemalengths.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"
#include "core/zlcowners.h"
#include "defects/clientkindsmodel.h"
#include "defects/obscodes.h"
#include "widgets/zlxframestyle.h"

namespace {

// %1 is the table and %2 the filter. They are filled at different times: the caller puts in the
// filter and loadList the table. The empty row sorts to the front by name and serves as the
// "nothing chosen" entry.
const char kAreas[] = "SELECT '' AS Area, '' AS AreaName UNION SELECT DISTINCT Area, AreaName FROM %1 WHERE %2 "
                      "ORDER BY AreaName";
const char kTypes[] = "SELECT '' AS Type, '' AS TypeName UNION SELECT DISTINCT Type, TypeName FROM %1 WHERE %2 "
                      "ORDER BY TypeName";
// The grade list before a type is picked; rows that do have a type are left out.
const char kNoGrades[] = "SELECT '' AS Grade UNION SELECT DISTINCT Grade FROM %1 WHERE Type IS NULL ORDER BY Grade";
// Proposes a single grade: with grades 1, 2 and 3 stored for the combination, MAX(Grade)+1 gives
// 4. Without a matching row MAX is NULL, and so is the sum. loadList binds by position, so the
// values must be passed in the order client, area, type.
const char kNextGrade[] =
    "SELECT '' AS Grade UNION SELECT MAX(Grade)+1 FROM %1 WHERE Clients = :Clients AND Area = :Area AND Type = :Type";
const char kInsert[] = "INSERT INTO %1 (Clients, Area, AreaName, Type, TypeName, Grade, Description) VALUES "
                       "(:Clients, :Area, :AreaName, :Type, :TypeName, :Grade, :Description)";

// The widths the form was drawn with are kept as the least a label takes:
// this platform's fonts are wider, and no caption may be cut.
QLabel *formLabel(QWidget *pParent, const char *pName, const QString &sText, const QSize &drawn)
{
    auto *pLabel = new QLabel(sText, pParent);
    pLabel->setObjectName(QLatin1String(pName));
    pLabel->setMaximumHeight(drawn.height());
    // The smaller width becomes the minimum: a text that needs 60 of a drawn 85 gets 60, one that
    // needs 120 gets 85. It is measured once, here, so a value label created with empty text keeps
    // the minimum of an empty label when its text is set later.
    pLabel->setMinimumWidth(qMin(drawn.width(), pLabel->sizeHint().width()));
    return pLabel;
}

// Editable on purpose, although nobody types into it: init fetches the combo's line edit to make
// it read-only, and a combo that is not editable has none.
QComboBox *choiceCombo(QWidget *pParent, const char *pName)
{
    auto *pCombo = new QComboBox(pParent);
    pCombo->setObjectName(QLatin1String(pName));
    pCombo->setEditable(true);
    pCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return pCombo;
}

} // namespace

// Plain pointers to the widgets that buildForm creates. The struct owns none of them; they belong
// to their Qt parents and go with the dialog.
struct ZlcAddDefectCodeDlg::Form
{
    QFrame *frm_Main = nullptr;
    QComboBox *cmb_Client = nullptr;
    QComboBox *cmb_Area = nullptr;
    QComboBox *cmb_Type = nullptr;
    QComboBox *cmb_Grade = nullptr;
    QLabel *lbl_ClientValue = nullptr;
    QLabel *lbl_AreaValue = nullptr;
    QLabel *lbl_TypeValue = nullptr;
    QLabel *lbl_GradeValue = nullptr;
    QLabel *lbl_DefectCodeValue = nullptr;
    QLineEdit *lne_Desc = nullptr;
    QPushButton *btn_Ok = nullptr;
    QPushButton *btn_Cancel = nullptr;
};

// The order matters: init uses the widgets from buildForm and the table name in m_sTable. With an
// invalid owner name m_sTable stays empty, which makes loadList leave its lists empty.
ZlcAddDefectCodeDlg::ZlcAddDefectCodeDlg(QWidget *parent, const QString &sOwner)
    : QDialog(parent), m_pForm(std::make_unique<Form>())
{
    buildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Add defect code"));
    // A table name cannot be bound as a value and has to go into the statement text, so a
    // non-empty owner name is used only after isValidOwnerName accepts it. An owner "abc" is
    // passed on as the suffix "_abc".
    if (sOwner.isEmpty())
        m_sTable = ObsCodes::codeTable(QString());
    else if (ZlcOwners::isValidOwnerName(sOwner))
        m_sTable = ObsCodes::codeTable(QLatin1Char('_') + sOwner);
    init();
}

// Defined here because the unique_ptr needs the complete Form to delete it, and the header only
// declares that struct.
ZlcAddDefectCodeDlg::~ZlcAddDefectCodeDlg() = default;

// Creates and places the widgets without data or connections; init adds both. The object names
// also matter to the style sheet, as init passes the name of frm_Main to it.
void ZlcAddDefectCodeDlg::buildForm()
{
    resize(579, 282);
    auto *pOuter = new QGridLayout(this);
    pOuter->setObjectName(QStringLiteral("gridLayout"));
    pOuter->setContentsMargins(4, 4, 4, 4);
    m_pForm->frm_Main = new QFrame(this);
    m_pForm->frm_Main->setObjectName(QStringLiteral("frm_Main"));
    m_pForm->frm_Main->setFrameShape(QFrame::Box);
    pOuter->addWidget(m_pForm->frm_Main, 0, 0);
    auto *pMain = new QVBoxLayout(m_pForm->frm_Main);
    pMain->setObjectName(QStringLiteral("verticalLayout_2"));

    auto *pControls = new QFrame(m_pForm->frm_Main);
    pControls->setObjectName(QStringLiteral("frm_Controls"));
    auto *pGrid = new QGridLayout(pControls);
    pGrid->setObjectName(QStringLiteral("gridLayout_3"));
    const QSize captionSize(85, 23);
    const QSize valueSize(235, 23);
    pGrid->addWidget(formLabel(pControls, "lbl_Client", tr("Client:"), captionSize), 0, 0);
    pGrid->addWidget(formLabel(pControls, "lbl_Area", tr("Area:"), captionSize), 1, 0);
    pGrid->addWidget(formLabel(pControls, "lbl_Type", tr("Type:"), captionSize), 2, 0);
    pGrid->addWidget(formLabel(pControls, "lbl_Grade", tr("Grade:"), captionSize), 3, 0);
    pGrid->addWidget(formLabel(pControls, "lbl_DefectCode", tr("Defect code:"), captionSize), 4, 0);
    pGrid->addWidget(formLabel(pControls, "lbl_Desc", tr("Description:"), captionSize), 5, 0);
    pGrid->addWidget(formLabel(pControls, "lne_LastNumber", QString(), captionSize), 3, 1);
    m_pForm->cmb_Client = choiceCombo(pControls, "cmb_Client");
    m_pForm->cmb_Area = choiceCombo(pControls, "cmb_Area");
    m_pForm->cmb_Type = choiceCombo(pControls, "cmb_Type");
    m_pForm->cmb_Grade = choiceCombo(pControls, "cmb_Grade");
    // Combos span columns 2 to 4, which leaves column 5 for the label showing the key of the
    // chosen row. The description field spans 2 to 5 and so ends level with those labels.
    pGrid->addWidget(m_pForm->cmb_Client, 0, 2, 1, 3);
    pGrid->addWidget(m_pForm->cmb_Area, 1, 2, 1, 3);
    pGrid->addWidget(m_pForm->cmb_Type, 2, 2, 1, 3);
    pGrid->addWidget(m_pForm->cmb_Grade, 3, 2, 1, 3);
    m_pForm->lbl_ClientValue = formLabel(pControls, "lbl_ClientValue", QString(), valueSize);
    m_pForm->lbl_AreaValue = formLabel(pControls, "lbl_AreaValue", QString(), valueSize);
    m_pForm->lbl_TypeValue = formLabel(pControls, "lbl_TypeValue", QString(), valueSize);
    m_pForm->lbl_GradeValue = formLabel(pControls, "lbl_GradeValue", QString(), valueSize);
    pGrid->addWidget(m_pForm->lbl_ClientValue, 0, 5);
    pGrid->addWidget(m_pForm->lbl_AreaValue, 1, 5);
    pGrid->addWidget(m_pForm->lbl_TypeValue, 2, 5);
    pGrid->addWidget(m_pForm->lbl_GradeValue, 3, 5);
    m_pForm->lbl_DefectCodeValue = formLabel(pControls, "lbl_DefectCodeValue", QString(), QSize(97, 23));
    pGrid->addWidget(m_pForm->lbl_DefectCodeValue, 4, 2);
    m_pForm->lne_Desc = new QLineEdit(pControls);
    m_pForm->lne_Desc->setObjectName(QStringLiteral("lne_Desc"));
    // Typing stops at the length the schema header gives for the column, so a description cannot
    // be entered that is longer than that.
    m_pForm->lne_Desc->setMaxLength(SchemaLength::Clients_Errors::Description);
    pGrid->addWidget(m_pForm->lne_Desc, 5, 2, 1, 4);
    pMain->addWidget(pControls);

    auto *pButtons = new QFrame(m_pForm->frm_Main);
    pButtons->setObjectName(QStringLiteral("frm_Btns"));
    pButtons->setMaximumHeight(37);
    auto *pRow = new QGridLayout(pButtons);
    pRow->setObjectName(QStringLiteral("gridLayout_2"));
    m_pForm->btn_Ok = new QPushButton(tr("Save"), pButtons);
    m_pForm->btn_Ok->setObjectName(QStringLiteral("btn_Ok"));
    m_pForm->btn_Cancel = new QPushButton(tr("Cancel"), pButtons);
    m_pForm->btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    pRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    pRow->addWidget(m_pForm->btn_Ok, 0, 1);
    pRow->addWidget(m_pForm->btn_Cancel, 0, 2);
    pRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    pMain->addWidget(pButtons);
}

// For each list the model is filled and attached before the combo's signal is connected, so the
// first fill does not set off the chain of slots while later models are still null.
void ZlcAddDefectCodeDlg::init()
{
    m_pForm->frm_Main->setStyleSheet(ZlxFrameStyle::sheet(m_pForm->frm_Main->objectName(), 3, QString()));
    // The user can pick but not type, so the text in the combo stays that of a list row, and
    // chosen can work from the row index.
    for (QComboBox *pCombo : {m_pForm->cmb_Client, m_pForm->cmb_Area, m_pForm->cmb_Type, m_pForm->cmb_Grade})
        pCombo->lineEdit()->setReadOnly(true);
    loadClients();

    m_pAreas = new QSqlQueryModel(this);
    // The two-argument arg replaces both markers in one pass, putting "%1" back in place of
    // itself, so the marker survives for loadList to fill with the table. The IS NULL filter
    // stands in until a client kind is chosen.
    loadList(m_pAreas, QString::fromLatin1(kAreas).arg(QStringLiteral("%1"), QStringLiteral("Clients IS NULL")), {});
    m_pForm->cmb_Area->setModel(m_pAreas);
    m_pForm->cmb_Area->setModelColumn(1);
    connect(m_pForm->cmb_Area, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZlcAddDefectCodeDlg::OnLoadTypeCombo);

    m_pTypes = new QSqlQueryModel(this);
    loadList(m_pTypes, QString::fromLatin1(kTypes).arg(QStringLiteral("%1"), QStringLiteral("Area IS NULL")), {});
    m_pForm->cmb_Type->setModel(m_pTypes);
    m_pForm->cmb_Type->setModelColumn(1);
    connect(m_pForm->cmb_Type, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZlcAddDefectCodeDlg::OnLoadGradeCombo);

    m_pGrades = new QSqlQueryModel(this);
    loadList(m_pGrades, QLatin1String(kNoGrades), {});
    m_pForm->cmb_Grade->setModel(m_pGrades);
    m_pForm->cmb_Grade->setModelColumn(0);
    connect(m_pForm->cmb_Grade, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZlcAddDefectCodeDlg::OnCreateDefectCode);

    connect(m_pForm->btn_Ok, &QPushButton::clicked, this, &ZlcAddDefectCodeDlg::OnSave);
    connect(m_pForm->btn_Cancel, &QPushButton::clicked, this, &ZlcAddDefectCodeDlg::OnCancel);
}

// The connection comes last because setModel and setCurrentIndex can change the index, and
// OnLoadAreaCombo would then pass m_pAreas to loadList while it is still null.
void ZlcAddDefectCodeDlg::loadClients()
{
    m_pClients = createClientKindsModel(this);
    m_pForm->cmb_Client->clear();
    m_pForm->cmb_Client->setModel(m_pClients);
    m_pForm->cmb_Client->setModelColumn(1);
    m_pForm->cmb_Client->setCurrentIndex(0);
    connect(m_pForm->cmb_Client, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZlcAddDefectCodeDlg::OnLoadAreaCombo);
}

// The list is cleared before anything can fail, so an early return leaves it empty instead of
// showing rows of the previous choice. Values are bound by position, so they must follow the order
// of the placeholders in the statement.
void ZlcAddDefectCodeDlg::loadList(QSqlQueryModel *pList, const QString &sStatement, const QVariantList &values)
{
    pList->clear();
    if (m_sTable.isEmpty())
        return;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.prepare(sStatement.arg(m_sTable)))
        return;
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        return;
    pList->setQuery(query);
}

// Row 0 is the blank entry and -1 means that no row is current; both give an empty string. For
// areas and types column 0 holds the key and column 1 the name shown.
QString ZlcAddDefectCodeDlg::chosen(const QComboBox *pCombo, int column)
{
    const int row = pCombo->currentIndex();
    if (row <= 0)
        return QString();
    return pCombo->model()->index(row, column).data().toString();
}

// Refilling the model can change the index of the area combo, which runs OnLoadTypeCombo in turn.
// The direct call to OnCreateDefectCode brings the members and the code label up to date even if
// no such signal comes.
void ZlcAddDefectCodeDlg::OnLoadAreaCombo()
{
    const QString sClient = chosen(m_pForm->cmb_Client, 0);
    loadList(m_pAreas, QString::fromLatin1(kAreas).arg(QStringLiteral("%1"), QStringLiteral("Clients = :Clients")),
             {sClient});
    m_pForm->lbl_ClientValue->setText(sClient);
    OnCreateDefectCode();
}

void ZlcAddDefectCodeDlg::OnLoadTypeCombo()
{
    const QString sArea = chosen(m_pForm->cmb_Area, 0);
    // Types are filtered by area alone, while the grade query also takes the client kind.
    loadList(m_pTypes, QString::fromLatin1(kTypes).arg(QStringLiteral("%1"), QStringLiteral("Area = :Area")), {sArea});
    m_pForm->lbl_AreaValue->setText(sArea);
    OnCreateDefectCode();
}

void ZlcAddDefectCodeDlg::OnLoadGradeCombo()
{
    const QString sType = chosen(m_pForm->cmb_Type, 0);
    loadList(m_pGrades, QLatin1String(kNextGrade), {chosen(m_pForm->cmb_Client, 0), chosen(m_pForm->cmb_Area, 0), sType});
    m_pForm->lbl_TypeValue->setText(sType);
    OnCreateDefectCode();
}

// Takes a snapshot of the combos into the members that OnSave inserts, so any slot that changes a
// list has to end here. Area "A", type "12" and grade "4" show as "A124"; while one of the three
// is empty, the label is cleared.
void ZlcAddDefectCodeDlg::OnCreateDefectCode()
{
    m_sClient = chosen(m_pForm->cmb_Client, 0);
    m_sArea = chosen(m_pForm->cmb_Area, 0);
    m_sAreaName = chosen(m_pForm->cmb_Area, 1);
    m_sType = chosen(m_pForm->cmb_Type, 0);
    m_sTypeName = chosen(m_pForm->cmb_Type, 1);
    m_sGrade = chosen(m_pForm->cmb_Grade, 0);
    m_pForm->lbl_GradeValue->setText(m_sGrade);
    if (!m_sArea.isEmpty() && !m_sType.isEmpty() && !m_sGrade.isEmpty())
        m_pForm->lbl_DefectCodeValue->setText(QStringLiteral("%1%2%3").arg(m_sArea, m_sType, m_sGrade));
    else
        m_pForm->lbl_DefectCodeValue->clear();
}

// Inserts the values last gathered by OnCreateDefectCode, with the description read directly from
// its field. The dialog closes only after a successful insert; otherwise the entries stay for
// another try.
void ZlcAddDefectCodeDlg::OnSave()
{
    // This check also covers an unusable owner name: the area list is empty then, so m_sArea is
    // empty and no statement is built with an empty table name.
    if (m_sClient.isEmpty() || m_sArea.isEmpty() || m_sType.isEmpty() || m_sGrade.isEmpty()
        || m_pForm->lne_Desc->text().isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Stalwen manager"), tr("Please select a value for all fields"));
        return;
    }
    QSqlQuery insert(ZlcGlobal::sharedDatabase());
    insert.prepare(QString::fromLatin1(kInsert).arg(m_sTable));
    insert.bindValue(QStringLiteral(":Clients"), m_sClient);
    insert.bindValue(QStringLiteral(":Area"), m_sArea);
    insert.bindValue(QStringLiteral(":AreaName"), m_sAreaName);
    insert.bindValue(QStringLiteral(":Type"), m_sType);
    insert.bindValue(QStringLiteral(":TypeName"), m_sTypeName);
    insert.bindValue(QStringLiteral(":Grade"), m_sGrade);
    insert.bindValue(QStringLiteral(":Description"), m_pForm->lne_Desc->text());
    if (!insert.exec()) {
        QMessageBox::information(this, QStringLiteral("Stalwen Manager"), sqlErrorText(insert.lastError()));
        return;
    }
    accept();
}

void ZlcAddDefectCodeDlg::OnCancel()
{
    reject();
}
