#pragma once

// Builds the new Data text of a storage device that an operator certifies:
// a fresh binary erasure record, merged into the payload the device already
// holds so that its test part and the old erasure facts survive. Devices
// without payload or with a JSON envelope also get a named-field "wipe"
// object. Nothing is shown or stored here; the dialog does that.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QtGlobal>

struct ZlcErasureRecord;

class ZlcCertificateBuilder
{
public:
    // Namespace of the certificate identifiers (name-based, SHA-1). Fixed
    // for good: it ties every certificate this program writes together.
    static constexpr char kCertificateNamespace[] = "{5d0b7c3e-8a41-4f6d-9c2b-71e04a9f3d58}";

    // The device as loaded, with the host unit it belongs to.
    struct Device
    {
        int index = 0; // Didx
        int type = 0;
        QByteArray payload; // Data decoded from its text form
        QString manufacturer;
        QString model;
        QString serial;
        QString size;
        QString speed;
        QString info1;
        QString info2;
        QString hostProductType;
        QString hostManufacturer;
        QString hostModel;
        QString hostSerial;
        QString hostAssetTag;
    };

    // What the operator certifies, and the context of the signing.
    struct Signing
    {
        quint32 erasedCode = 0; // 5, 6 or 8
        QString methodText;     // method of code 8, written into the record
        QString wipeMethod;     // "fwrWMethod"
        QString productVersion; // "fwrGVer"
        QString serverTime;     // record time stamp
        QString localTime;      // workstation time of "fwrWStart"/"fwrWEnd"
        QString userName;       // the logged-in operator
        QString serverId;
    };

    enum class Failure {
        None,
        UnsupportedType, // a Type the builder does not merge into (8 and others)
        Uncompress,      // the old erasure part does not unpack
        Decrypt,         // the old payload does not decipher
        Unreadable,      // a deciphered envelope that is not a JSON object
        NoKey,           // nothing can be enciphered without the cipher key
    };

    explicit ZlcCertificateBuilder(const QByteArray &cipherKey);

    // The Data text to store; empty when the device cannot be signed, with
    // the reason in failure().
    QByteArray build(const Device &device, const Signing &signing);
    Failure failure() const { return m_failure; }

    // "serial" + local time under the namespace, lower case, no braces.
    static QString certificateId(const QString &sSerial, const QString &sLocalTime);

private:
    QByteArray buildEnvelope(const Device &device, const Signing &signing);
    QByteArray buildOverTest(const Device &device, const Signing &signing);
    QByteArray buildOverErasure(const Device &device, const Signing &signing);
    QByteArray freshRecord(const Device &device, const Signing &signing) const;
    QByteArray resignedRecord(const QByteArray &oldRecord, const Device &device,
                              const Signing &signing) const;
    static void writeMethod(ZlcErasureRecord &record, const Signing &signing);
    QJsonObject wipeObject(const Device &device, const Signing &signing) const;
    QByteArray packPart(const QByteArray &record);
    QByteArray fail(Failure failure);

    QByteArray m_key;
    Failure m_failure = Failure::None;
};
