/*
 * Asks for the type of a data source with one radio button per type and returns the choice as a
 * numeric code. A single table drives both halves: the constructor makes a button for each row and
 * pairs it with the row's code, and selectedType walks those pairs. Create and Cancel differ only
 * in the dialog result, so a caller has to check that result first; selectedType returns a code in
 * either case.
 */
#include "report/designer/pxddatasourcetypedialog.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QList>
#include <QPair>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The code is independent of the row's position: "Erasure certificates" is second on the form but
// yields 6. Rows can move without changing what callers receive.
struct TypeButton
{
    const char *name;
    const char *caption;
    int code;
};

// In form order; selectedType tests them in the same order.
const TypeButton kButtons[] = {
    {"rbSql", QT_TRANSLATE_NOOP("PxdDataSourceTypeDialogUI", "SQL query"), 0},
    {"rbErasure", QT_TRANSLATE_NOOP("PxdDataSourceTypeDialogUI", "Erasure certificates"), 6},
    {"rbErrorcodes", QT_TRANSLATE_NOOP("PxdDataSourceTypeDialogUI", "Expanded defect codes"), 8},
    {"rbTestresults", QT_TRANSLATE_NOOP("PxdDataSourceTypeDialogUI", "Test certificates"), 7},
    {"rbWDErasure", QT_TRANSLATE_NOOP("PxdDataSourceTypeDialogUI", "WipeDrive erasure certificate"), 9},
    {"rbErasureNew", QT_TRANSLATE_NOOP("PxdDataSourceTypeDialogUI", "Erasure certificates new"), 10},
    {"rbTestNew", QT_TRANSLATE_NOOP("PxdDataSourceTypeDialogUI", "Test certificates new"), 11},
    {"rbText", QT_TRANSLATE_NOOP("PxdDataSourceTypeDialogUI", "Text"), 1},
    {"rbXml", QT_TRANSLATE_NOOP("PxdDataSourceTypeDialogUI", "XML"), 2},
    {"rbStringList", QT_TRANSLATE_NOOP("PxdDataSourceTypeDialogUI", "String list"), 3},
    {"rbItem", QT_TRANSLATE_NOOP("PxdDataSourceTypeDialogUI", "Item model"), 4},
    {"rbCustom", QT_TRANSLATE_NOOP("PxdDataSourceTypeDialogUI", "Custom"), 5},
};

// Has to match the code in the rbCustom row, since selectedType skips that row by this value and
// returns it as the fallback.
const int kCustomType = 5;

// The table only marks its captions for translation; the lookup happens here, when the dialog is
// built. The context must equal the one in the table, or the lookup finds nothing and the English
// text is shown.
QString text(const char *source)
{
    return QCoreApplication::translate("PxdDataSourceTypeDialogUI", source);
}

} // namespace

struct PxdDataSourceTypeDialog::Form
{
    // Pointers only: the buttons belong to the group box.
    QList<QPair<QRadioButton *, int>> buttons;
};

PxdDataSourceTypeDialog::PxdDataSourceTypeDialog(QWidget *parent)
    : QDialog(parent)
    , m_form(new Form)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PxdDataSourceTypeDialogUI"));
    resize(372, 410);
    setWindowTitle(text("Datasource type"));

    auto *hboxLayout = new QHBoxLayout(this);
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setSpacing(3);
    hboxLayout->setContentsMargins(6, 6, 6, 6);
    // The dialog takes its layout's size and cannot be resized.
    hboxLayout->setSizeConstraint(QLayout::SetFixedSize);

    auto *gbTypes = new QGroupBox(text("Datasource types"), this);
    gbTypes->setObjectName(QStringLiteral("gbTypes"));
    auto *vboxLayout = new QVBoxLayout(gbTypes);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    vboxLayout->setSpacing(3);
    vboxLayout->setContentsMargins(6, 6, 6, 6);
    QWidget *previous = nullptr;
    for (const TypeButton &b : kButtons) {
        auto *radio = new QRadioButton(text(b.caption), gbTypes);
        radio->setObjectName(QLatin1String(b.name));
        vboxLayout->addWidget(radio);
        m_form->buttons.append(qMakePair(radio, b.code));
        // Chains the tab order from button to button. After the loop, previous is the last radio
        // button, which is then linked to Create.
        if (previous)
            setTabOrder(previous, radio);
        previous = radio;
    }
    vboxLayout->addItem(new QSpacerItem(20, 16, QSizePolicy::Minimum, QSizePolicy::Expanding));
    hboxLayout->addWidget(gbTypes);

    auto *layX1 = new QVBoxLayout();
    layX1->setObjectName(QStringLiteral("layX1"));
    layX1->setSpacing(3);
    auto *btnCreate = new QPushButton(text("Create"), this);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    // Enter accepts the dialog with the current choice.
    btnCreate->setDefault(true);
    auto *btnCancel = new QPushButton(text("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    layX1->addWidget(btnCreate);
    layX1->addWidget(btnCancel);
    layX1->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    hboxLayout->addLayout(layX1);
    setTabOrder(previous, btnCreate);
    setTabOrder(btnCreate, btnCancel);

    connect(btnCreate, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Starts on the first row, SQL query. Radio buttons with the same parent exclude each other,
    // so from here on one stays checked. This needs at least one row in the table.
    m_form->buttons.first().first->setChecked(true);
}

PxdDataSourceTypeDialog::~PxdDataSourceTypeDialog() = default;

int PxdDataSourceTypeDialog::selectedType() const
{
    for (const auto &button : m_form->buttons) {
        // With "Text" checked the loop returns 1. With "Custom" checked no row matches, and the
        // final return gives 5, as it would if nothing were checked.
        if (button.first->isChecked() && button.second != kCustomType)
            return button.second;
    }
    return kCustomType;
}
