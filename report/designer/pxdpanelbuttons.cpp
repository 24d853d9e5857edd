/*
 * Builds a strip of four icon-only buttons in two pairs, each made by one helper that sets its
 * object name, icon and translated tooltip, and leaves what a click does to whoever owns the
 * panel.
 */
#include "report/designer/pxdpanelbuttons.h"

#include "report/designer/pxdicons.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QPushButton *iconButton(QWidget *parent, const char *objectName, const char *icon, const char *tip)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setIcon(pxdIcon(icon));
    button->setIconSize(QSize(24, 24));
    // The tip is source text looked up in the PxdPanelButtonsUI context; with no translation
    // loaded, translate returns it unchanged.
    button->setToolTip(QCoreApplication::translate("PxdPanelButtonsUI", tip));
    return button;
}

} // namespace

PxdPanelButtons::PxdPanelButtons(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PxdPanelButtonsUI"));
    resize(48, 164);
    setWindowTitle(QCoreApplication::translate("PxdPanelButtonsUI", "Form"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    btnAdd = iconButton(this, "btnAdd", "add", "Add");
    btnRemove = iconButton(this, "btnRemove", "delete", "Remove");
    btnUp = iconButton(this, "btnUp", "up", "Move up");
    btnDown = iconButton(this, "btnDown", "down", "Move down");
    layout->addWidget(btnAdd);
    layout->addWidget(btnRemove);
    // The fixed height of 20 keeps Remove apart from the move buttons and does not grow when the
    // panel is stretched.
    layout->addItem(new QSpacerItem(5, 20, QSizePolicy::Minimum, QSizePolicy::Fixed));
    layout->addWidget(btnUp);
    layout->addWidget(btnDown);
    for (QPushButton *button : {btnAdd, btnRemove, btnUp, btnDown})
        button->setText(QString());
}
