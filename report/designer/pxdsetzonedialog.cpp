/*
 * Builds a small form in code, a labelled spin box above OK and Cancel, and lets the caller read
 * the number back. Both buttons just close the dialog with a result code, so zoneId() returns the
 * box's value after Cancel too, and the caller has to check the result first.
 */
#include "report/designer/pxdsetzonedialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QString text(const char *source)
{
    return QCoreApplication::translate("PxdSetZoneDialog", source);
}

} // namespace

PxdSetZoneDialog::PxdSetZoneDialog(QWidget *parent)
    : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PxdSetZoneDialog"));
    resize(318, 140);
    setWindowTitle(text("Zone set dialog"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));

    auto *groupBox = new QGroupBox(text("Zone set"), this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto *row = new QHBoxLayout(groupBox);
    auto *label = new QLabel(text("Zone ID:"), groupBox);
    label->setObjectName(QStringLiteral("label"));
    row->addWidget(label);
    m_pZone = new QSpinBox(groupBox);
    m_pZone->setObjectName(QStringLiteral("sbZone"));
    // The spin box enforces the range itself, so zoneId() needs no check of its own.
    m_pZone->setRange(0, 99);
    m_pZone->setValue(0);
    label->setBuddy(m_pZone);
    row->addWidget(m_pZone, 1);
    layout->addWidget(groupBox);
    // Spare height goes here, which keeps the buttons at the bottom when the dialog grows.
    layout->addStretch(1);

    auto *buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int PxdSetZoneDialog::zoneId() const
{
    return m_pZone->value();
}
