/*
 * The constructor hands its parent on; the fields keep their in-class defaults.
 */
#include "server/zlcupdateitem.h"

ZlcUpdateItem::ZlcUpdateItem(QObject *parent) : QObject(parent) {}
