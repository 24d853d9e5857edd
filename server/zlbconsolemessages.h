#pragma once

// The server console's messages on the server link (family 0xA200): the
// requests the console sends and the status (USTAT) and function (UFUNC)
// packets it reads. Requests are whole packets, family and code included,
// ready for CNSVClient::sendPacket. Packets arrive with family and code
// already removed; a reader takes a whole payload and fills its record only
// when every fixed field is present, so a short packet changes nothing.

#include <QByteArray>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ZlbConsoleMessages {

enum : quint32 {
    Family = 0xA200,
    CodeSetup = 0xA201,
    CodeCommand = 0xA202
};

// Sub-codes of the client set-up requests and of the status packets.
enum : quint32 {
    SetupFullStatus = 1,
    SetupServices = 3,
    SetupClientKind = 4,
    SetupRemoteSupport = 5,
    SetupBootOptions = 6
};

// Sub-codes of the client commands.
enum : quint32 {
    CommandAllClients = 1,
    CommandRestore = 2,
    CommandActivation = 3
};

// What a command to all clients asks of the stations.
enum : quint32 {
    AllEraseDisks = 1,
    AllReboot = 2,
    AllShutdown = 3
};

// Sub-codes of the function packets.
enum : quint32 {
    FunctionRemoteSupportEnded = 1,
    FunctionImageChanged = 2
};

// The boot target kinds run from 1 (PC Vettor) to 6 (Consolo); 0 is none.
constexpr int kClientKindCount = 6;
// The boot-options block: one flag byte per option.
constexpr int kBootFlagCount = 16;

QByteArray fullStatusRequest();
QByteArray refreshServicesRequest();
// The kind is left out when it is 0.
QByteArray bootTargetRequest(int nClientKind);
QByteArray remoteSupportRequest(bool bOpen);
// Exactly kBootFlagCount flags; missing ones go as 0.
QByteArray bootOptionsRequest(const QVector<bool> &vFlags);
QByteArray allClientsCommand(quint32 nCommand, quint32 nArgument, const QString &sUserFilter);
QByteArray restoreRequest(const QString &sSession, quint32 nImageId, const QString &sUserFilter,
                          bool bSessionFilter, quint32 nEraseMethod);
QByteArray activationRequest(const QString &sSession, bool bActivated);

// One status packet. Which members hold something depends on the sub-code:
// states for 1 and 3, the kind for 1 and 4, the picture for 1 and 5, the
// boot-options block (everything after the fields before it) for 1 and 6.
struct Ustat {
    quint32 subCode = 0;
    QStringList states; // MySQL, PXE, DHCP, NFS; each cut to a status line
    quint32 clientKind = 0;
    QByteArray picture;
    QByteArray bootBlock;
};

struct Ufunc {
    quint32 subCode = 0;
    quint32 imageId = 0;
};

// False, and the record untouched, when the payload ends inside a field
// that its sub-code needs. An unknown sub-code reads as just that.
bool readUstat(const QByteArray &baPayload, Ustat &packet);
bool readUfunc(const QByteArray &baPayload, Ufunc &packet);

// The remote-support picture field: an image file in qCompress form. What
// does not inflate (under the picture cap), is over the pixel bound or does
// not load is a null pixmap.
QPixmap remoteSupportPicture(const QByteArray &baField);

// The boot-options block as flags, read from its front; a short block
// leaves the flags after its end off.
QVector<bool> bootFlags(const QByteArray &baBlock);

} // namespace ZlbConsoleMessages
