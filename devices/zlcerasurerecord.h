#pragma once

// The binary erasure record of a storage device in its three layouts: the
// version field decides whether the method is a u32 code (1, 3), a u16 text
// (2) or absent (any other version), and whether the strings carry u32
// (version 3) or u16 lengths. Strings are kept as their stored bytes so that
// a rewrite carries copied fields over unchanged.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct ZlcErasureRecord
{
    quint32 version = 1;
    quint32 result = 0;
    quint32 thirdCode = 0;
    quint32 methodCode = 0;  // versions 1 and 3
    QByteArray methodText;   // version 2
    quint32 passes = 0;
    quint32 kind = 0;
    QByteArray time;
    QByteArray model;
    QByteArray serial;
    QByteArray hostSerial;
    QByteArray size;
    QByteArray user;

    static bool hasMethodCode(quint32 version) { return version == 1 || version == 3; }
    static bool hasMethodText(quint32 version) { return version == 2; }
    static bool hasLongStrings(quint32 version) { return version == 3; }

    // Fields beyond the end of a short record stay 0 or empty.
    static ZlcErasureRecord read(QByteArray bytes);
    // The record in the layout of its version.
    QByteArray write() const;

    // A stored string as text: its bytes up to the first zero byte, UTF-8.
    static QString text(const QByteArray &field);
    // A text as stored in a record of the given version: Latin-1 in the
    // u16 layouts (what the stations' readers of those records expect from
    // us), UTF-8 in the u32 layout.
    static QByteArray fieldBytes(const QString &text, quint32 version);
};
