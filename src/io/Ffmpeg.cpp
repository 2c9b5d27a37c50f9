#include "Ffmpeg.h"

#include <QtGlobal>

#include <dlfcn.h>

#include <atomic>

namespace {

enum Library { kAvUtil, kSwResample, kSwScale, kAvCodec, kAvFormat, kLibraries };

// The versions the headers describe, so the functions match their declarations.
// Dependencies first: each library finds the ones before it already loaded.
const char* const kSonames[kLibraries] = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
};

void* OpenLibrary(const char* soname)
{
    return dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

FfmpegOpener g_opener = OpenLibrary;
bool g_tried = false;
CFfmpeg g_table;
std::atomic<const CFfmpeg*> g_loaded{nullptr};

bool Resolve(CFfmpeg& table, void* const* handles)
{
#define ORVANE_FFMPEG_RESOLVE(library, function)                                                                      \
    table.function = reinterpret_cast<decltype(table.function)>(dlsym(handles[library], #function));                  \
    if (!table.function) {                                                                                            \
        qWarning("%s lacks %s: media files cannot play", kSonames[library], #function);                               \
        return false;                                                                                                 \
    }
    ORVANE_FFMPEG_CALLS(ORVANE_FFMPEG_RESOLVE)
#undef ORVANE_FFMPEG_RESOLVE
    return true;
}

// Once loaded, the handles stay open for the life of the program: decoders
// and their threads may outlive any owner that could close them.
bool Load(CFfmpeg& table)
{
    void* handles[kLibraries] = {};
    bool loaded = true;
    for (int i = 0; i < kLibraries && loaded; ++i) {
        handles[i] = g_opener(kSonames[i]);
        if (!handles[i])
            qWarning("%s cannot be loaded: media files cannot play", kSonames[i]);
        loaded = handles[i] != nullptr;
    }
    loaded = loaded && Resolve(table, handles);
    if (!loaded)
        for (void* handle : handles)
            if (handle)
                dlclose(handle);
    return loaded;
}

} // namespace

const CFfmpeg* LoadFfmpeg()
{
    if (const CFfmpeg* table = g_loaded.load(std::memory_order_acquire))
        return table;
    if (g_tried)
        return nullptr;   // told once; the libraries do not appear while running
    g_tried = true;
    CFfmpeg table;
    if (!Load(table))
        return nullptr;
    g_table = table;
    g_loaded.store(&g_table, std::memory_order_release);
    return &g_table;
}

const CFfmpeg* LoadedFfmpeg()
{
    return g_loaded.load(std::memory_order_acquire);
}

void SetFfmpegOpener(FfmpegOpener opener)
{
    g_opener = opener ? opener : OpenLibrary;
    g_loaded.store(nullptr, std::memory_order_release);
    g_tried = false;
}
