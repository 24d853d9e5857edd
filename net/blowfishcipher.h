#pragma once

// Blowfish (16 rounds, electronic-codebook mode) with the padding the
// program's stored data and link payloads use: n bytes of value n, n = 1..8.
// A value object made on the stack for each use; the key schedule runs once,
// on the first encrypt or decrypt. Failures give an empty array, never a
// message.

#include <QByteArray>
#include <QtGlobal>

class BlowfishCipher
{
public:
    // Any key of one byte or more; a key longer than 72 bytes counts with
    // its first 72 bytes only.
    explicit BlowfishCipher(const QByteArray &key);

    // A multiple of 8 bytes, 1 to 8 longer than the plain text; a null
    // array when the key is empty.
    QByteArray encrypt(const QByteArray &plainText);
    // The plain text without its padding; empty for a length that is not a
    // multiple of 8, an empty key or padding that does not check.
    QByteArray decrypt(const QByteArray &cipherText);

private:
    bool initialise();
    void loadInitialValues();
    void mixInKey();
    void fillFromEncipherments();
    quint32 f(quint32 x) const;
    void encipher(quint32 &left, quint32 &right) const;
    void decipher(quint32 &left, quint32 &right) const;
    static QByteArray stripPadding(const QByteArray &text);

    QByteArray m_key;
    bool m_initialised = false;
    quint32 m_p[18] = {};
    quint32 m_s[4][256] = {};
};
