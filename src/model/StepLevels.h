// The levels of one step record: one byte per channel. Reads like the byte
// array it replaced, but a fixture of up to eight channels (a pixel, a par, a
// small head) keeps them inside the record, so a show of hundreds of
// thousands of records holds no second block per record.
#pragma once

#include <QByteArray>

#include <cstring>

// Counts changes that may change how a step renders: any writable access to
// step records or their levels, and the document's patch changes. The
// playback engine keeps a step's rendering while the count stays put.
inline quint64 g_stepEdits = 0;
inline void NoteStepEdit()
{
    ++g_stepEdits;
}

class CStepLevels
{
public:
    static constexpr int kInline = 8;
    // A record's levels span at most one fixture, which fits a universe;
    // longer arrays are cut here, so the size takes two bytes.
    static constexpr int kMaxSize = 0xffff;

    CStepLevels() = default;
    CStepLevels(int size, char value);
    explicit CStepLevels(const QByteArray& bytes) { Store(bytes.constData(), bytes.size()); }
    // These bytes, cut to kMaxSize.
    CStepLevels(const char* bytes, int size) { Store(bytes, size); }
    CStepLevels(const CStepLevels& other) { Store(other.constData(), other.m_size); }
    CStepLevels& operator=(const CStepLevels& other);
    CStepLevels& operator=(const QByteArray& bytes);
    ~CStepLevels()
    {
        if (!IsInline())
            delete[] Heap();
    }

    int size() const { return m_size; }
    int count() const { return m_size; }
    int length() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }

    const char* constData() const { return Bytes(); }
    const char* data() const { return Bytes(); }
    char* data()
    {
        NoteStepEdit();
        return Bytes();
    }
    char at(int i) const { return Bytes()[i]; }
    char operator[](int i) const { return Bytes()[i]; }
    char& operator[](int i)
    {
        NoteStepEdit();
        return Bytes()[i];
    }
    const char* begin() const { return Bytes(); }
    const char* end() const { return Bytes() + m_size; }
    char* begin()
    {
        NoteStepEdit();
        return Bytes();
    }
    char* end()
    {
        NoteStepEdit();
        return Bytes() + m_size;
    }

    QByteArray left(int n) const { return QByteArray(Bytes(), qBound(0, n, int(m_size))); }
    QByteArray toByteArray() const { return QByteArray(Bytes(), m_size); }
    operator QByteArray() const { return toByteArray(); }
    // These bytes, which must not be the levels' own.
    void Assign(const char* bytes, int size)
    {
        NoteStepEdit();
        Release();
        Store(bytes, size);
    }
    // Every byte set to value; with a size, resized to it first.
    void fill(char value, int size = -1);
    // New bytes are 0.
    void resize(int size);

    friend bool operator==(const CStepLevels& a, const CStepLevels& b)
    {
        return a.m_size == b.m_size && std::memcmp(a.Bytes(), b.Bytes(), size_t(a.m_size)) == 0;
    }
    friend bool operator==(const CStepLevels& a, const QByteArray& b)
    {
        return a.m_size == b.size() && std::memcmp(a.Bytes(), b.constData(), size_t(a.m_size)) == 0;
    }
    friend bool operator==(const QByteArray& a, const CStepLevels& b) { return b == a; }
    friend bool operator!=(const CStepLevels& a, const CStepLevels& b) { return !(a == b); }
    friend bool operator!=(const CStepLevels& a, const QByteArray& b) { return !(a == b); }
    friend bool operator!=(const QByteArray& a, const CStepLevels& b) { return !(b == a); }

private:
    bool IsInline() const { return m_size <= kInline; }
    char* Heap() const
    {
        char* p;
        std::memcpy(&p, m_bytes, sizeof p);
        return p;
    }
    char* Bytes() { return IsInline() ? m_bytes : Heap(); }
    const char* Bytes() const { return IsInline() ? m_bytes : Heap(); }
    void Store(const char* bytes, int size);
    void Release();
    void Swap(CStepLevels& other);

    // The levels themselves up to kInline bytes, else the address of a block
    // of m_size bytes.
    char m_bytes[kInline] = {};
    quint16 m_size = 0;
};

static_assert(sizeof(char*) <= CStepLevels::kInline, "a block address must fit in place of the levels");
static_assert(sizeof(CStepLevels) == CStepLevels::kInline + 2, "levels and their size only, nothing between");
