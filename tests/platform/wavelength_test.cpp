// The wave header reader: the chunks are walked by their sizes within the file, whatever comes before the format
// and the data; a damaged or cut file gives 0 or a length no longer than its bytes allow, never a read past them.
#include <gtest/gtest.h>

#include <QBuffer>

#include <random>

#include "platform/audio.h"

namespace {

QByteArray Le32(quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * i)) & 0xff);
    return b;
}

QByteArray Chunk(const char* id, const QByteArray& body) {
    QByteArray c = QByteArray(id, 4) + Le32(quint32(body.size())) + body;
    if (body.size() & 1) c += '\0';
    return c;
}

// 16-bit stereo at 44100 per second: 176400 bytes a second.
QByteArray Format() {
    QByteArray f;
    f += char(1) + QByteArray(1, '\0');  // PCM
    f += char(2) + QByteArray(1, '\0');  // channels
    f += Le32(44100) + Le32(176400);
    f += char(4) + QByteArray(1, '\0') + char(16) + QByteArray(1, '\0');
    return f;
}

QByteArray Wave(const QList<QByteArray>& chunks) {
    QByteArray body = "WAVE";
    for (const QByteArray& c : chunks) body += c;
    return "RIFF" + Le32(quint32(body.size())) + body;
}

qint64 Length(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return audio::WaveLengthMs(buffer);
}

}  // namespace

TEST(WaveLength, ChunksBeforeTheFormatOrTheDataAreSteppedOver) {
    const QByteArray data = Chunk("data", QByteArray(17640, '\0'));  // 100 ms
    EXPECT_EQ(Length(Wave({Chunk("fmt ", Format()), data})), 100);
    // An editor's metadata, larger than the first read of a header, before the format and between it and the data.
    const QByteArray list = Chunk("LIST", QByteArray(9000, 'm'));
    const QByteArray odd = Chunk("bext", QByteArray(601, 'b'));  // an odd size carries its pad byte
    EXPECT_EQ(Length(Wave({list, Chunk("fmt ", Format()), data})), 100);
    EXPECT_EQ(Length(Wave({Chunk("fmt ", Format()), odd, list, data})), 100);
    // The data cut short: the bytes that are there.
    EXPECT_EQ(Length(Wave({Chunk("fmt ", Format()), data}).left(44 + 8820)), 50);
}

TEST(WaveLength, DamagedHeadersGiveNoLength) {
    const QByteArray data = Chunk("data", QByteArray(17640, '\0'));
    const QByteArray fmt = Chunk("fmt ", Format());
    EXPECT_EQ(Length(QByteArray()), 0);
    EXPECT_EQ(Length("RIFF"), 0);
    EXPECT_EQ(Length(Wave({data})), 0);                                   // no format before the data
    EXPECT_EQ(Length(Wave({Chunk("fmt ", Format().left(8)), data})), 0);  // a format too short for its byte rate
    EXPECT_EQ(Length(Wave({fmt}).left(12 + 8 + 10)), 0);                  // the file ends inside the format
    EXPECT_EQ(Length(Wave({fmt, Chunk("LIST", QByteArray(50, 'x'))}).left(12 + 24 + 20)), 0);
    QByteArray noRate = Format();
    noRate.replace(8, 4, Le32(0));
    EXPECT_EQ(Length(Wave({Chunk("fmt ", noRate), data})), 0);
    QByteArray notWave = Wave({fmt, data});
    notWave.replace(8, 4, "AVI ");
    EXPECT_EQ(Length(notWave), 0);
}

// Random files built from chunks, then cut, flipped and given false sizes: the length never exceeds what the data
// bytes present allow, and a whole file gives its true length.
TEST(WaveLength, PropertyOverRandomChunkedAndDamagedFiles) {
    for (unsigned seed = 1; seed <= 400; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        QList<QByteArray> chunks;
        for (int i = pick(0, 3); i > 0; --i) chunks << Chunk("LIST", QByteArray(pick(0, 6000), char(pick(0, 255))));
        chunks << Chunk("fmt ", Format());
        for (int i = pick(0, 2); i > 0; --i) chunks << Chunk("junk", QByteArray(pick(0, 3000), 'j'));
        const int dataBytes = pick(0, 40000);
        chunks << Chunk("data", QByteArray(dataBytes, '\0'));
        QByteArray file = Wave(chunks);
        const qint64 whole = qint64(dataBytes) * 1000 / 176400;
        ASSERT_EQ(Length(file), whole) << "seed " << seed;

        switch (pick(0, 2)) {
        case 0: file.truncate(pick(0, int(file.size()))); break;
        case 1:
            for (int i = pick(1, 8); i > 0; --i) file[pick(0, int(file.size()) - 1)] = char(pick(0, 255));
            break;
        default: {
            // A chunk size field somewhere overwritten with a large or small value.
            const int at = pick(12, int(file.size()) - 4);
            file.replace(at, 4, Le32(pick(0, 1) ? 0xfffffff0u : quint32(pick(0, 64))));
        }
        }
        const qint64 got = Length(file);
        EXPECT_GE(got, 0) << "seed " << seed;
        // Whatever the header claims, no more data than the file holds, at the slowest rate a byte can claim.
        EXPECT_LE(got, qint64(file.size()) * 1000) << "seed " << seed;
    }
}
