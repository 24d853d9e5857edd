#pragma once

#include <QByteArray>
#include <QString>

// The capture row through which a phone hands pictures to an editor: one
// Clients_Data row keyed by the editor's capture key, three picture slots
// of kind 5, each empty until the phone writes a picture in its stored form.
namespace PhoneCapture {

// Ten random upper-case letters and digits, which make an editor's capture
// key its own among the keys of the same unit.
QString randomIdentifier();

// Creates the row; its auto-increment key (the capture ID shown to the
// operator), 0 when the insert failed.
quint64 open(const QString &sCaptureKey);
// What the phone wrote into slot 1..3; empty when nothing or on failure.
QByteArray picture(const QString &sCaptureKey, int nSlot);
// Deletes the row, so late pictures are not taken.
void close(const QString &sCaptureKey);

} // namespace PhoneCapture
