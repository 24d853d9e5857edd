#pragma once

#include <QString>

// The readable texts of one decoded erasure record, in the order the export
// columns and report sources take them. Empty texts stand for fields the
// record does not hold.
struct ZlcErasureInfo
{
    QString index; // never filled by decoding; callers take Didx
    QString kind;
    QString model;
    QString size;
    QString serial;
    QString result;
    QString time;
    QString method;
    QString passes;
    QString user;
    QString hostSerial;
    QString uid; // derived erasure identifier, decimal

    bool isEmpty() const
    {
        return index.isEmpty() && kind.isEmpty() && model.isEmpty() && size.isEmpty()
               && serial.isEmpty() && result.isEmpty() && time.isEmpty() && method.isEmpty()
               && passes.isEmpty() && user.isEmpty() && hostSerial.isEmpty() && uid.isEmpty();
    }
};
