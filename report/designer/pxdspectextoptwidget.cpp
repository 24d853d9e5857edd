/*
 * Builds a two-group page of text controls and carries their values to and from a label item's
 * data. The Form struct creates the widgets and sets their texts; the widget class reads and
 * writes them through m_form. loadItem fills the controls and applyToItem writes them back, so
 * what a control can't hold, such as a fraction of a pixel, is lost on the way. The character
 * length goes through its own getter and setter, outside both.
 */
#include "report/designer/pxdspectextoptwidget.h"

#include "widgets/zlxnamedwidget.h"

#include "report/engine/pagrexutils.h"
#include "report/items/pagrexlabeldata.h"
#include "report/items/pagrexlabelitem.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

// The text options of label and field items: alignment, length, rotation
// and fill character on the left, the letter options on the right.
struct PxdSpecTextOptWidget::Form
{
    QHBoxLayout *horizontalLayout = nullptr;
    QGroupBox *groupBox = nullptr;
    QGridLayout *gridLayout = nullptr;
    // The numbered labels are captions: label_6 for comboVAlign, label for spRotation, label_3 for
    // fillChar, label_4 for comboCapitalization and label_2 for spSpacing.
    QLabel *label_6 = nullptr;
    QComboBox *comboVAlign = nullptr;
    QLabel *lblCharLength = nullptr;
    QSpinBox *spCharLength = nullptr;
    QLabel *label = nullptr;
    QSpinBox *spRotation = nullptr;
    QLabel *label_3 = nullptr;
    QLineEdit *fillChar = nullptr;
    QGroupBox *groupBox_2 = nullptr;
    QGridLayout *gridLayout_2 = nullptr;
    QLabel *label_4 = nullptr;
    QComboBox *comboCapitalization = nullptr;
    QLabel *label_2 = nullptr;
    QSpinBox *spSpacing = nullptr;

    void setupUi(QWidget *form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("PxdSpecTextOptWidget"));
        form->resize(662, 294);
        horizontalLayout = new QHBoxLayout(form);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));

        groupBox = new QGroupBox(form);
        groupBox->setObjectName(QStringLiteral("groupBox"));
        gridLayout = new QGridLayout(groupBox);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        label_6 = zlxNamed(new QLabel(groupBox), "label_6");
        comboVAlign = zlxNamed(new QComboBox(groupBox), "comboVAlign");
        // Empty entries for retranslateUi to name; setItemText does nothing for an index that
        // isn't there.
        for (int i = 0; i < 3; ++i)
            comboVAlign->addItem(QString());
        lblCharLength = zlxNamed(new QLabel(groupBox), "lblCharLength");
        spCharLength = zlxNamed(new QSpinBox(groupBox), "spCharLength");
        // 0 is the minimum, which the box shows as its special text "Auto".
        spCharLength->setRange(0, 9999);
        label = zlxNamed(new QLabel(groupBox), "label");
        spRotation = zlxNamed(new QSpinBox(groupBox), "spRotation");
        // setValue clamps to these limits, so loading 400 shows 360 and applyToItem then writes
        // 360.
        spRotation->setRange(0, 360);
        label_3 = zlxNamed(new QLabel(groupBox), "label_3");
        fillChar = zlxNamed(new QLineEdit(groupBox), "fillChar");
        gridLayout->addWidget(label_6, 0, 0);
        gridLayout->addWidget(comboVAlign, 0, 1);
        gridLayout->addWidget(lblCharLength, 1, 0);
        gridLayout->addWidget(spCharLength, 1, 1);
        gridLayout->addWidget(label, 2, 0);
        gridLayout->addWidget(spRotation, 2, 1);
        gridLayout->addWidget(label_3, 3, 0);
        gridLayout->addWidget(fillChar, 3, 1);
        // The empty last row takes the spare height, keeping the four rows above together at the
        // top.
        gridLayout->setRowStretch(4, 1);
        horizontalLayout->addWidget(groupBox, 1);

        groupBox_2 = new QGroupBox(form);
        groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
        gridLayout_2 = new QGridLayout(groupBox_2);
        gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
        label_4 = zlxNamed(new QLabel(groupBox_2), "label_4");
        comboCapitalization = zlxNamed(new QComboBox(groupBox_2), "comboCapitalization");
        // One entry for each QFont::Capitalization value, 0 to 4; loadItem and applyToItem cast
        // between index and enum, so the order is fixed.
        for (int i = 0; i < 5; ++i)
            comboCapitalization->addItem(QString());
        label_2 = zlxNamed(new QLabel(groupBox_2), "label_2");
        spSpacing = zlxNamed(new QSpinBox(groupBox_2), "spSpacing");
        spSpacing->setRange(-100, 100);
        spSpacing->setValue(0);
        gridLayout_2->addWidget(label_4, 0, 0);
        gridLayout_2->addWidget(comboCapitalization, 0, 1);
        gridLayout_2->addWidget(label_2, 1, 0);
        gridLayout_2->addWidget(spSpacing, 1, 1);
        gridLayout_2->setRowStretch(2, 1);
        horizontalLayout->addWidget(groupBox_2, 1);

        // Focus goes from letter spacing to rotation to character length, the reverse of the order
        // in which they were made.
        QWidget::setTabOrder(spSpacing, spRotation);
        QWidget::setTabOrder(spRotation, spCharLength);
        // Comes last, because it sets texts on widgets and combo entries that must exist by now.
        retranslateUi(form);
    }

    void retranslateUi(QWidget *form)
    {
        form->setWindowTitle(tr("Form"));
        groupBox->setTitle(tr("Text options"));
        label_6->setText(tr("Vertical alignment"));
        comboVAlign->setItemText(0, tr("Top"));
        comboVAlign->setItemText(1, tr("Center"));
        comboVAlign->setItemText(2, tr("Bottom"));
        lblCharLength->setText(tr("Character length"));
        spCharLength->setSpecialValueText(tr("Auto"));
        label->setText(tr("Rotation angle"));
        spRotation->setSuffix(QString::fromUtf8("\u00b0"));
        label_3->setText(tr("Fill character"));
        groupBox_2->setTitle(tr("Letter options"));
        label_4->setText(tr("Capitalization"));
        comboCapitalization->setItemText(0, tr("Mixed case"));
        comboCapitalization->setItemText(1, tr("All uppercase"));
        comboCapitalization->setItemText(2, tr("All lowercase"));
        comboCapitalization->setItemText(3, tr("Small caps"));
        comboCapitalization->setItemText(4, tr("Capitalize"));
        label_2->setText(tr("Letter spacing"));
        spSpacing->setSuffix(tr("px"));
    }

    // Form is no QObject and inherits no tr; the widget's class name is the context under which
    // its texts are looked up.
    static QString tr(const char *text) { return QCoreApplication::translate("PxdSpecTextOptWidget", text); }
};

PxdSpecTextOptWidget::PxdSpecTextOptWidget(QWidget *parent)
    : QWidget(parent)
    , m_form(new Form)
{
    m_form->setupUi(this);
}

// Defined here, where Form is complete, as unique_ptr needs to delete it. The widgets themselves
// belong to their Qt parents.
PxdSpecTextOptWidget::~PxdSpecTextOptWidget() = default;

void PxdSpecTextOptWidget::setVerticalAlignment(Qt::Alignment alignment)
{
    m_form->comboVAlign->setCurrentIndex(PagrexUtils::verticalAlignmentToIndex(alignment));
}

Qt::Alignment PxdSpecTextOptWidget::alignment(Qt::Alignment current) const
{
    // With Bottom chosen and a current alignment of right and top, the result is right and bottom:
    // the old vertical flag isn't copied.
    Qt::Alignment result = PagrexUtils::verticalAlignmentFromIndex(m_form->comboVAlign->currentIndex());
    // Unlike the engine's horizontal part, no horizontal flag stays none.
    if (current & Qt::AlignLeft)
        result |= Qt::AlignLeft;
    else if (current & Qt::AlignHCenter)
        result |= Qt::AlignHCenter;
    else if (current & Qt::AlignRight)
        result |= Qt::AlignRight;
    return result;
}

void PxdSpecTextOptWidget::loadItem(PagrexLabelItem *item)
{
    // item must not be null, here and in applyToItem.
    const PagrexLabelData *data = item->labelData();
    m_form->spRotation->setValue(data->rotation);
    const QFont &font = data->style.font;
    // The box counts pixels, so percentage spacing shows as 0 and 1.6 pixels as 2.
    m_form->spSpacing->setValue(font.letterSpacingType() == QFont::AbsoluteSpacing ? qRound(font.letterSpacing()) : 0);
    m_form->comboCapitalization->setCurrentIndex(int(data->style.font.capitalization()));
    setVerticalAlignment(Qt::Alignment(data->style.alignment));
    // A null character means no fill character; it has to become an empty text, as
    // QString(QChar()) would hold one null character.
    m_form->fillChar->setText(data->fillChar.isNull() ? QString() : QString(data->fillChar));
}

void PxdSpecTextOptWidget::applyToItem(PagrexLabelItem *item) const
{
    PagrexLabelData *data = item->labelData();
    data->rotation = m_form->spRotation->value();
    // Written as absolute pixels whatever type the font had, so after loadItem a percentage
    // spacing ends as 0 pixels.
    data->style.font.setLetterSpacing(QFont::AbsoluteSpacing, m_form->spSpacing->value());
    data->style.font.setCapitalization(QFont::Capitalization(m_form->comboCapitalization->currentIndex()));
    // The old alignment goes in as current, so its horizontal flag survives the change of the
    // vertical one.
    data->style.alignment = int(alignment(Qt::Alignment(data->style.alignment)));
    // The field accepts longer text, but a single character goes to the item.
    data->fillChar = PagrexUtils::firstLatin1Char(m_form->fillChar->text());
}

int PxdSpecTextOptWidget::charLength() const
{
    return m_form->spCharLength->value();
}

void PxdSpecTextOptWidget::setCharLength(int length)
{
    // Clamped to 0 to 9999; 0 or less shows as "Auto".
    m_form->spCharLength->setValue(length);
}
