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

// Moves to the next child start tag of the element the reader stands in;
// false at that element's end tag, at the end of the stream or on an
// error. A caller reads or passes over each child before asking again.
inline bool nextChildElement(QXmlStreamReader *reader)
{
    while (!reader->atEnd() && !reader->hasError()) {
        const QXmlStreamReader::TokenType token = reader->readNext();
        if (token == QXmlStreamReader::EndElement)
            return false;
        if (token == QXmlStreamReader::StartElement)
            return true;
    }
    return false;
}

} // namespace PagrexAttributeReading
