#include "XmlEncoding.h"

#include <QStringList>

#include <climits>
#include <new>
#include <zlib.h>

namespace {

// Deflate cannot expand a stream by more than 1032 to 1; the slack covers the
// zlib header and tiny inputs.
constexpr qint64 kMaxInflateRatio = 1032;
constexpr qint64 kInflateSlack = 1024;
constexpr int kCompressHeader = 4;   // big-endian uncompressed length before the zlib stream

// The encoder EncodeStepLevels uses on this thread; null outside a save.
thread_local CStepLevelEncoder* t_stepEncoder = nullptr;

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The parser refuses these two wherever they stand; every other character of
// a name reads back as written.
bool IsRefused(QChar c)
{
    return c.unicode() == 0xFFFE || c.unicode() == 0xFFFF;
}

} // namespace

QString XmlWritableText(const QString& text)
{
    const int size = text.size();
    int i = 0;
    // Most texts are clean: hand them back without a copy.
    for (; i < size; ++i) {
        const QChar c = text.at(i);
        if (c.isSurrogate() || IsRefused(c))
            break;
    }
    if (i == size)
        return text;
    QString out = text.left(i);
    out.reserve(size);
    for (; i < size; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (!c.isSurrogate() && !IsRefused(c)) {
            out += c;
        }
    }
    return out;
}

QByteArray DropUnwritableXmlBytes(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size());
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const auto b = quint8(text.at(i));
        // U+FFFE and U+FFFF in UTF-8: EF BF BE, EF BF BF.
        if (b == 0xEF && i + 2 < size && quint8(text.at(i + 1)) == 0xBF
            && (quint8(text.at(i + 2)) == 0xBE || quint8(text.at(i + 2)) == 0xBF)) {
            i += 2;
            continue;
        }
        out += char(b);
    }
    return out;
}

QByteArray ShiftBytes(const QByteArray& bytes, int delta)
{
    QByteArray out(bytes.size(), Qt::Uninitialized);
    const auto* in = reinterpret_cast<const quint8*>(bytes.constData());
    auto* dst = reinterpret_cast<quint8*>(out.data());
    for (int i = 0; i < bytes.size(); ++i)
        dst[i] = quint8(in[i] + delta);
    return out;
}

QByteArray EncodeHex(const QByteArray& bytes)
{
    return bytes.toHex();
}

QByteArray DecodeHex(const QByteArray& hex, bool* ok)
{
    if (ok)
        *ok = false;
    QByteArray out(hex.size() / 2, Qt::Uninitialized);
    char* dst = out.data();
    int count = 0;
    int high = -1;   // the first digit of a pair, until its second arrives
    for (const char c : hex) {
        // Editors and mail programs wrap long lines and add line ends.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        const int value = HexValue(c);
        if (value < 0)
            return {};
        if (high < 0) {
            high = value;
        } else {
            dst[count++] = char(high * 16 + value);
            high = -1;
        }
    }
    out.resize(count);
    if (ok)
        *ok = true;
    return out;
}

QByteArray EncodeStorage(int kind, const QByteArray& text)
{
    CStorageWriter writer(kind);
    writer.Add(text.constData(), text.size());
    return writer.Finish();
}

CStorageWriter::CStorageWriter(int kind)
    : m_kind(kind)
{
    if (kind != kXmlShifted && kind != kXmlHex) {
        m_kind = kXmlCompressed;
        m_stream = std::make_unique<z_stream>();
        // qCompress at level -1 is compress2: zlib's defaults throughout.
        const int started = deflateInit(m_stream.get(), Z_DEFAULT_COMPRESSION);
        if (started == Z_MEM_ERROR)
            throw std::bad_alloc();
        m_failed = started != Z_OK;
        if (m_failed)
            m_stream.reset();
        m_out = QByteArray(kCompressHeader, '\0');   // the length, filled in at the end
    }
}

CStorageWriter::~CStorageWriter()
{
    if (m_stream)
        deflateEnd(m_stream.get());
}

void CStorageWriter::Add(const char* text, int size)
{
    if (size <= 0 || m_failed)
        return;
    m_size += size;
    const QByteArray piece = QByteArray::fromRawData(text, size);
    switch (m_kind) {
    case kXmlShifted:
        m_out += ShiftBytes(piece, 4);
        break;
    case kXmlHex:
        m_out += EncodeHex(piece);
        break;
    default:
        m_failed = m_size > INT_MAX || !Deflate(text, size, Z_NO_FLUSH);
    }
}

bool CStorageWriter::Deflate(const char* text, int size, int flush)
{
    z_stream& z = *m_stream;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text));
    z.avail_in = uInt(size);
    constexpr int kBlock = 64 * 1024;
    int result = Z_OK;
    // Until deflate leaves room in a block: then it has taken all the input
    // (and with Z_FINISH, ended the stream).
    do {
        const int at = m_out.size();
        m_out.resize(at + kBlock);
        z.next_out = reinterpret_cast<Bytef*>(m_out.data() + at);
        z.avail_out = uInt(kBlock);
        result = deflate(&z, flush);
        m_out.resize(at + kBlock - int(z.avail_out));
        if (result == Z_STREAM_ERROR)
            return false;
    } while (z.avail_out == 0);
    return flush != Z_FINISH || result == Z_STREAM_END;
}

QByteArray CStorageWriter::Finish()
{
    if (m_failed)
        return {};
    if (m_kind != kXmlCompressed)
        return std::move(m_out);
    // An empty text compresses to its zero length alone, as qCompress gives it.
    if (m_size == 0)
        return QByteArray(kCompressHeader, '\0');
    m_failed = !Deflate(nullptr, 0, Z_FINISH);
    if (m_failed)
        return {};
    const quint32 n = quint32(m_size);
    m_out[0] = char(n >> 24);   // uncompressed length, big-endian
    m_out[1] = char(n >> 16);
    m_out[2] = char(n >> 8);
    m_out[3] = char(n);
    return std::move(m_out);
}

QByteArray DecodeStorage(int kind, const QByteArray& bytes)
{
    switch (kind) {
    case kXmlShifted:
        return ShiftBytes(bytes, -4);
    case kXmlHex:
        return DecodeHex(bytes);
    default:
        return UncompressBytes(bytes);
    }
}

QByteArray CompressBytes(const QByteArray& bytes, int level)
{
    QByteArray packed = qCompress(bytes, level);
    // zlib short of memory gives nothing: a step saved so would lose its levels.
    if (packed.isEmpty())
        throw std::bad_alloc();
    return packed;
}

QByteArray UncompressBytes(const QByteArray& bytes)
{
    if (bytes.size() < kCompressHeader)
        return {};
    const auto* p = reinterpret_cast<const quint8*>(bytes.constData());
    const qint64 claimed = (qint64(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    const qint64 stream = bytes.size() - kCompressHeader;
    const qint64 most = stream * kMaxInflateRatio + kInflateSlack;
    if (claimed > most || stream == 0)
        return {};
    // zlib itself, not qUncompress, which gives nothing alike for a damaged
    // stream and for memory running out: a show opened short of memory
    // would lose its steps' levels as if the file were damaged.
    QByteArray out;
    uLongf size = uLongf(qMax<qint64>(claimed, 1));
    for (;;) {
        if (size > uLongf(qMin<qint64>(most, INT_MAX)))
            return {};
        out.resize(int(size));
        const int result = ::uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                                        reinterpret_cast<const Bytef*>(bytes.constData()) + kCompressHeader,
                                        uLong(stream));
        if (result == Z_OK) {
            out.resize(int(size));
            return out;
        }
        if (result == Z_MEM_ERROR)
            throw std::bad_alloc();
        if (result != Z_BUF_ERROR)
            return {};
        // A length header that says too little: more room, as qUncompress gives.
        size = out.size() * 2;
    }
}

QString EncodeStepLevels(const QByteArray& levels)
{
    const QByteArray packed = t_stepEncoder ? t_stepEncoder->Compress(levels) : CompressBytes(levels, -1);
    return QString::fromLatin1(EncodeHex(packed));
}

CStepLevelEncoder::CStepLevelEncoder()
    : m_stream(std::make_unique<z_stream>()), m_previous(t_stepEncoder)
{
    // qCompress at level -1 is compress2: zlib's defaults throughout.
    if (deflateInit(m_stream.get(), Z_DEFAULT_COMPRESSION) != Z_OK)
        m_stream.reset();
    t_stepEncoder = this;
}

CStepLevelEncoder::~CStepLevelEncoder()
{
    if (m_stream)
        deflateEnd(m_stream.get());
    t_stepEncoder = m_previous;
}

QByteArray CStepLevelEncoder::Compress(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QByteArray(kCompressHeader, '\0');
    if (!m_stream || deflateReset(m_stream.get()) != Z_OK)
        return CompressBytes(bytes, -1);
    z_stream& z = *m_stream;
    const uLong bound = deflateBound(&z, uLong(bytes.size()));
    if (bound > uLong(INT_MAX - kCompressHeader))
        return CompressBytes(bytes, -1);
    QByteArray out(int(kCompressHeader + bound), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data() + kCompressHeader);
    z.avail_out = uInt(bound);
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        return CompressBytes(bytes, -1);
    out.resize(kCompressHeader + int(z.total_out));
    const quint32 n = quint32(bytes.size());
    out[0] = char(n >> 24);   // uncompressed length, big-endian
    out[1] = char(n >> 16);
    out[2] = char(n >> 8);
    out[3] = char(n);
    return out;
}

QString EncodeIdList(const QList<int>& ids)
{
    QString text;
    for (int id : ids) {
        text += QString::number(id);
        text += QLatin1Char('|');
    }
    text.chop(1);
    return text;
}

QList<int> DecodeIdList(const QString& text)
{
    QList<int> ids;
    const QStringList parts = text.split(QLatin1Char('|'));
    ids.reserve(parts.size());
    for (const QString& part : parts)
        ids.append(part.toInt());
    return ids;
}

QByteArray DecodeDecimalBytes(const QString& text)
{
    const int count = text.size() / 3;
    QByteArray bytes(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        bytes[i] = char(quint8(text.midRef(3 * i, 3).toInt()));
    return bytes;
}

QString EncodeActivationBuffer(const quint8 buffer[kUniverseSize])
{
    QString text(kUniverseSize, QLatin1Char('0'));
    for (int i = 0; i < kUniverseSize; ++i)
        if (buffer[i])
            text[i] = QLatin1Char('1');
    return text;
}

void DecodeActivationBuffer(const QString& text, quint8 buffer[kUniverseSize])
{
    const int count = qMin(text.size(), kUniverseSize);
    for (int i = 0; i < count; ++i)
        buffer[i] = text.at(i) == QLatin1Char('1') ? 1 : 0;
}
