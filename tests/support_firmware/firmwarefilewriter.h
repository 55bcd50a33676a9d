#pragma once

// Writes firmware files for tests, byte by byte from the file layout, so the
// reader is checked against an independent writing of the format.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QtEndian>

namespace fwtest {

constexpr int BootRegion = 0x10000;
constexpr quint8 TypeCode = 2;
constexpr quint8 TypeConstants = 4;

inline QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

// Bytes that differ from block to block and from file to file.
inline QByteArray pattern(int size, quint32 seed)
{
    QByteArray b(size, '\0');
    quint32 x = seed * 2654435761u + 1;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = char(x >> 16);
    }
    return b;
}

// A code package's payload: 4 unused bytes, the boot region (with the boot
// code length at 228 and the update flag at 259) and the application code.
inline QByteArray codePayload(const QByteArray &appCode, quint8 updateFlag = 0x5A, qint32 bootCodeLength = 0x8000)
{
    QByteArray p = pattern(4 + BootRegion, 99);
    p.replace(228, 4, le32(quint32(bootCodeLength)));
    p[259] = char(updateFlag);
    return p + appCode;
}

inline QByteArray constantPayload(quint32 word, const QByteArray &data)
{
    return le32(word) + data;
}

// A package whose length field is `declaredLength` (the payload's size when -1 is not wanted).
inline QByteArray package(quint8 type, const QByteArray &payload, qint64 declaredLength = -2)
{
    const qint64 length = declaredLength == -2 ? payload.size() : declaredLength;
    return char(type) + le32(quint32(length)) + payload;
}

inline QByteArray file(const QList<QByteArray> &packages, int count = -1)
{
    QByteArray f("ZPW\x12", 4);
    f.append(char(count < 0 ? packages.size() : count));
    for (const QByteArray &p : packages)
        f.append(p);
    return f;
}

struct Firmware
{
    QByteArray appCode;
    QByteArray constants;
    quint32 constantWord = 0xC0DE1234u;
    quint8 updateFlag = 0x5A;
    QByteArray trailer; // bytes after the last package

    // Code, then constants (when there are any or withConstants), then the trailer.
    QByteArray bytes(bool withConstants = true) const
    {
        QList<QByteArray> packages{package(TypeCode, codePayload(appCode, updateFlag))};
        if (withConstants)
            packages << package(TypeConstants, constantPayload(constantWord, constants));
        return file(packages) + trailer;
    }

    // The parts as the boot loader must receive them: each followed by what
    // follows it in bytes(), then 0xFF, to whole blocks of 4096.
    QByteArray expectedCode(bool withConstants = true) const
    {
        return blocks(bytes(withConstants), 5 + 5 + 4 + BootRegion, appCode.size());
    }
    QByteArray expectedConstants() const
    {
        return blocks(bytes(true), 5 + 5 + 4 + BootRegion + appCode.size() + 5 + 4, constants.size());
    }
    static QByteArray blocks(const QByteArray &all, int from, int size)
    {
        const int total = (size + 4095) / 4096 * 4096;
        QByteArray b = all.mid(from, total);
        return b + QByteArray(total - b.size(), '\xFF');
    }
};

inline Firmware firmware(int codeSize, int constantSize, quint32 seed = 1)
{
    Firmware f;
    f.appCode = pattern(codeSize, seed);
    f.constants = pattern(constantSize, seed + 1000);
    return f;
}

// A file of `size` bytes at `path` that takes no room on the disk: zeros,
// never written. False when the file system can't make it.
inline bool sparseFile(const QString &path, qint64 size)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.resize(size);
}

// Files the reader must refuse, each with a name for a test row.
inline QList<QPair<const char *, QByteArray>> malformedFiles()
{
    const QByteArray code = package(TypeCode, codePayload(pattern(5000, 3)));
    const QByteArray constants = package(TypeConstants, constantPayload(7, pattern(100, 4)));
    const QByteArray good = file({code, constants});
    QByteArray badMagic = good;
    badMagic[3] = '\x13';
    return {
        {"empty", QByteArray()},
        {"magic only", QByteArray("ZPW\x12", 4)},
        {"wrong magic", badMagic},
        {"scene file", QByteArray("UV510") + QByteArray(3090, '\0')},
        {"count beyond packages", file({code, constants}, 3)},
        {"no packages", file({})},
        {"cut inside a package header", good.left(good.size() - constants.size() + 2)},
        {"cut inside the code", good.left(5 + 5 + 4 + BootRegion + 100)},
        {"negative length", file({package(TypeCode, codePayload(pattern(10, 1)), -5)})},
        {"length past the end", file({package(TypeCode, codePayload(pattern(10, 1)), 0x7FFFFFFF)})},
        {"length overruns by one", file({package(TypeCode, codePayload(pattern(10, 1)), 4 + BootRegion + 11)})},
        {"code package without fields", file({package(TypeCode, pattern(200, 5))})},
        {"code package of 4 bytes", file({package(TypeCode, pattern(4, 5))})},
        {"boot region only", file({package(TypeCode, codePayload(QByteArray()))})},
        {"boot region cut short", file({package(TypeCode, pattern(0x8004, 5))})},
        {"boot code length -1", file({package(TypeCode, codePayload(pattern(10, 1), 0, -1)), constants})},
        {"constants only", file({constants})},
        {"constant package too short", file({code, package(TypeConstants, QByteArray(3, '\0'))})},
        {"other packages only", file({package(1, pattern(20, 6)), package(3, pattern(20, 7))})},
        {"last code package empty", file({code, package(TypeCode, codePayload(QByteArray()))})},
    };
}

} // namespace fwtest
