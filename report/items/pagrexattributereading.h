#pragma once

#include "report/engine/pagrexxmlreader.h"

#include <QString>

// Reads one attribute of the item element the reader stands on into a data
// field; an absent attribute leaves the field at its default.
namespace PagrexAttributeReading {

inline void readIfPresent(const PagrexXMLReader *reader, const QString &name, int &target)
{
    if (reader->hasAttribute(name))
        target = reader->attributeInt(name);
}

inline void readIfPresent(const PagrexXMLReader *reader, const QString &name, bool &target)
{
    if (reader->hasAttribute(name))
        target = reader->attributeBool(name);
}

inline void readIfPresent(const PagrexXMLReader *reader, const QString &name, double &target)
{
    if (reader->hasAttribute(name))
        target = reader->attributeDouble(name);
}

inline void readIfPresent(const PagrexXMLReader *reader, const QString &name, QString &target)
{
    if (reader->hasAttribute(name))
        target = reader->attributeString(name);
}

} // namespace PagrexAttributeReading
