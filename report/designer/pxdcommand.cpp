/*
 * Stores both pointers as given; this base class deletes neither object.
 */
#include "report/designer/pxdcommand.h"

PxdCommand::PxdCommand(PxdSectionScene *scene, PagrexItem *item)
    : m_scene(scene)
    , m_item(item)
{
}
