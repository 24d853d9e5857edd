/*
 * Packs the console's requests into byte arrays and unpacks the status and function packets that
 * come in. Requests start with the three numbers from header and then append their fields in a
 * fixed order. Incoming payloads go through a FieldReader, which moves its position only past a
 * field that is wholly there. readUstat and readUfunc read the sub-code first, choose the fields
 * by it and fill a local record that is copied out on success. Picture and boot block stay raw
 * bytes there, for remoteSupportPicture and bootFlags to decode.
 */
#include "server/zlbconsolemessages.h"

#include "bounded/boundedimage.h"
#include "bounded/boundedinflater.h"
#include "bounded/servertext.h"
#include "net/fieldcodec.h"

#include <QtEndian>

namespace ZlbConsoleMessages {

namespace {

QByteArray header(quint32 nCode, quint32 nSubCode)
{
    return packUInt32(Family) + packUInt32(nCode) + packUInt32(nSubCode);
}

// Reads fields from a payload, refusing any that runs past its end: the
// codec itself would hand back a shorter value or a zero instead. It reads
// in place, so a long field costs no copying of what follows it.
class FieldReader
{
public:
    explicit FieldReader(const QByteArray &baData) : m_baData(baData) {}

    bool u32(quint32 &nValue)
    {
        if (left() < 4)
            return false;
        nValue = qFromBigEndian<quint32>(m_baData.constData() + m_nAt);
        m_nAt += 4;
        return true;
    }

    bool bytes(QByteArray &baValue)
    {
        int nLength = 0;
        if (!field(nLength))
            return false;
        // mid copies the field, so the value outlives the reader and its payload.
        baValue = m_baData.mid(m_nAt, nLength);
        m_nAt += nLength;
        return true;
    }

    // A text field for a widget, cut to nBound characters. Only its front
    // is decoded: a UTF-8 character takes at most four bytes, so the bytes
    // past those of one character more than the bound can never be shown.
    bool text(QString &sValue, int nBound)
    {
        int nLength = 0;
        if (!field(nLength))
            return false;
        QByteArray front = QByteArray::fromRawData(m_baData.constData() + m_nAt, qMin(nLength, 4 * (nBound + 1)));
        // The text ends at the first NUL, even when the field's length counts more bytes.
        const int nul = front.indexOf('\0');
        if (nul >= 0)
            front.truncate(nul);
        sValue = cutServerText(QString::fromUtf8(front), nBound);
        // Moves by the full field length, not by the part that was decoded; otherwise the next
        // field would be read from the middle of this one.
        m_nAt += nLength;
        return true;
    }

    bool skip()
    {
        int nLength = 0;
        if (!field(nLength))
            return false;
        m_nAt += nLength;
        return true;
    }

    QByteArray rest() const { return m_baData.mid(m_nAt); }

private:
    int left() const { return m_baData.size() - m_nAt; }

    // Reads the big-endian length in front of a field and leaves the position at its first byte.
    // With 10 bytes left, a length of 6 is accepted and 7 refused. The comparison is unsigned and
    // comes before the cast to int, so a huge length cannot turn negative and slip through. On
    // failure the position stays where it was.
    bool field(int &nLength)
    {
        if (left() < 4)
            return false;
        const quint32 length = qFromBigEndian<quint32>(m_baData.constData() + m_nAt);
        if (length > quint32(left() - 4))
            return false;
        m_nAt += 4;
        nLength = int(length);
        return true;
    }

    const QByteArray m_baData;
    int m_nAt = 0;
};

// Reads exactly four texts. A failure can leave the list partly filled, which is why readUstat
// passes in its local record.
bool readStates(FieldReader &reader, QStringList &lStates)
{
    lStates.clear();
    for (int i = 0; i < 4; ++i) {
        QString state;
        if (!reader.text(state, ServerTextBound::kStatusLine))
            return false;
        lStates << state;
    }
    return true;
}

// The first two fields are passed over unread. The && chain follows the order of the fields in the
// packet, so its operands must not be swapped.
bool readFullStatus(FieldReader &reader, Ustat &packet)
{
    if (!reader.skip() || !reader.skip())
        return false;
    return readStates(reader, packet.states) && reader.u32(packet.clientKind) && reader.bytes(packet.picture);
}

} // namespace

QByteArray fullStatusRequest()
{
    return header(CodeSetup, SetupFullStatus);
}

QByteArray refreshServicesRequest()
{
    return header(CodeSetup, SetupServices);
}

QByteArray bootTargetRequest(int nClientKind)
{
    QByteArray packet = header(CodeSetup, SetupClientKind);
    if (nClientKind != 0)
        packet += packUInt32(quint32(nClientKind));
    return packet;
}

QByteArray remoteSupportRequest(bool bOpen)
{
    return header(CodeSetup, SetupRemoteSupport) + packUInt32(bOpen ? 1 : 2);
}

QByteArray bootOptionsRequest(const QVector<bool> &vFlags)
{
    QByteArray packet = header(CodeSetup, SetupBootOptions);
    // Exactly 16 flags go out whatever the vector's size: with 20 given, the last 4 are ignored.
    for (int i = 0; i < kBootFlagCount; ++i)
        packet += packUInt8(vFlags.value(i, false) ? 1 : 0);
    return packet;
}

QByteArray allClientsCommand(quint32 nCommand, quint32 nArgument, const QString &sUserFilter)
{
    return header(CodeCommand, CommandAllClients) + packUInt32(nCommand) + packUInt32(nArgument)
        + packString32(sUserFilter);
}

QByteArray restoreRequest(const QString &sSession, quint32 nImageId, const QString &sUserFilter,
                          bool bSessionFilter, quint32 nEraseMethod)
{
    return header(CodeCommand, CommandRestore) + packString32(sSession) + packUInt32(nImageId)
        + packString32(sUserFilter) + packUInt32(bSessionFilter ? 1 : 0) + packUInt32(nEraseMethod)
        + packUInt32(1);
}

// The state goes as 1 or 2, unlike the session filter of restoreRequest, which goes as 1 or 0.
QByteArray activationRequest(const QString &sSession, bool bActivated)
{
    return header(CodeCommand, CommandActivation) + packString32(sSession) + packUInt32(bActivated ? 1 : 2);
}

bool readUstat(const QByteArray &baPayload, Ustat &packet)
{
    FieldReader reader(baPayload);
    Ustat read;
    if (!reader.u32(read.subCode))
        return false;
    switch (read.subCode) {
    case SetupFullStatus:
        if (!readFullStatus(reader, read))
            return false;
        // rest takes whatever remains and does not move the position, so it has to be the last
        // read. An empty remainder is no error.
        read.bootBlock = reader.rest();
        break;
    case SetupServices:
        if (!readStates(reader, read.states))
            return false;
        break;
    case SetupClientKind:
        if (!reader.u32(read.clientKind))
            return false;
        break;
    case SetupRemoteSupport:
        if (!reader.bytes(read.picture))
            return false;
        break;
    case SetupBootOptions:
        read.bootBlock = reader.rest();
        break;
    default:
        break;
    }
    packet = read;
    return true;
}

bool readUfunc(const QByteArray &baPayload, Ufunc &packet)
{
    FieldReader reader(baPayload);
    Ufunc read;
    if (!reader.u32(read.subCode))
        return false;
    // The image number is read only for this sub-code; for others it stays 0 and bytes that follow
    // are ignored.
    if (read.subCode == FunctionImageChanged && !reader.u32(read.imageId))
        return false;
    packet = read;
    return true;
}

QPixmap remoteSupportPicture(const QByteArray &baField)
{
    if (baField.isEmpty())
        return QPixmap();
    return boundedPixmap(boundedUncompress(baField, InflateCap::kPicture));
}

QVector<bool> bootFlags(const QByteArray &baBlock)
{
    // Bytes past the sixteenth are dropped. The loop counts on takeBool removing what it reads
    // from the front: a block of 3 bytes sets flags 0 to 2 and leaves 3 to 15 false.
    QByteArray block = baBlock.left(kBootFlagCount);
    QVector<bool> flags(kBootFlagCount, false);
    for (int i = 0; i < kBootFlagCount && !block.isEmpty(); ++i)
        flags[i] = takeBool(block);
    return flags;
}

} // namespace ZlbConsoleMessages
