// The interface link on the 25 ms tick: a DMX frame of one universe built and
// enciphered (one header block and 32 payload blocks of AES), and the whole
// output of one universe to one USB port through the device manager, which
// must not allocate. Frames per second and allocations per output are reported.
#include "DeviceManager.h"
#include "FtdiBackend.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// A USB chip that takes every write and never has anything to read.
class CSinkBackend : public CFtdiBackend
{
public:
    FT_STATUS Open(int, FT_HANDLE* handle) override { *handle = this; return FT_OK; }
    FT_STATUS OpenBySerial(const char*, FT_HANDLE* handle) override { *handle = this; return FT_OK; }
    FT_STATUS Close(FT_HANDLE) override { return FT_OK; }
    FT_STATUS Read(FT_HANDLE, void*, std::uint32_t, std::uint32_t*) override { return FT_OK; }
    FT_STATUS Write(FT_HANDLE, const void* buffer, std::uint32_t count, std::uint32_t* written) override
    {
        benchmark::DoNotOptimize(buffer);
        *written = count;
        return FT_OK;
    }
    FT_STATUS Purge(FT_HANDLE, std::uint32_t) override { return FT_OK; }
    FT_STATUS SetTimeouts(FT_HANDLE, std::uint32_t, std::uint32_t) override { return FT_OK; }
    FT_STATUS GetQueueStatus(FT_HANDLE, std::uint32_t*) override { return FT_OK; }
    FT_STATUS SetUsbParameters(FT_HANDLE, std::uint32_t, std::uint32_t) override { return FT_OK; }
    FT_STATUS DeviceCount(std::uint32_t* count) override { *count = 1; return FT_OK; }
    FT_STATUS CreateDeviceInfoList(std::uint32_t* count) override { *count = 1; return FT_OK; }
    FT_STATUS GetDeviceInfoDetail(std::uint32_t, FtdiDeviceDetail*) override { return FT_OK; }
    FT_STATUS Reload(std::uint16_t, std::uint16_t) override { return FT_OK; }
};

UniverseBuffer TestLevels()
{
    UniverseBuffer levels;
    for (int i = 0; i < kUniverseSize; ++i)
        levels[std::size_t(i)] = quint8(i * 13);
    return levels;
}

void BM_BuildAndEncipherDmxFrame(benchmark::State& state)
{
    CDeviceLink link;
    const UniverseBuffer levels = TestLevels();
    for (auto _ : state) {
        link.BuildCommandFrame(1, kOffsetPort, kCommandDmx, kUniverseSize);
        std::memcpy(link.m_command.Payload(), levels.data(), levels.size());
        link.EncryptCommand(CDeviceLink::kUsbKey);
        link.AppendSum();
        benchmark::DoNotOptimize(link.m_command.bytes.data());
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BuildAndEncipherDmxFrame);

void BM_DmxOutputOneUniverseOneUsbPort(benchmark::State& state)
{
    CSinkBackend sink;
    CFtdiBackend* previous = SetFtdiBackend(&sink);
    {
        CDeviceManager manager;
        CUsbDevice record(kUsbDeviceUsb);
        record.m_handle = &sink;
        record.m_portAMode = kPortOutput;
        record.m_universeA = 0;
        const UniverseBuffer levels = TestLevels();
        long failures = 0;
        const long long before = AllocationCount();
        for (auto _ : state) {
            if (!manager.SendDmxUniverse(&record, 0, false, levels))
                ++failures;
        }
        const long long allocations = AllocationCount() - before;
        if (!AllocationsAreCounted())
            state.SkipWithError("allocations are not being counted");
        state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["allocations/output"] = double(allocations) / double(state.iterations());
        state.counters["failures"] = double(failures);
    }
    SetFtdiBackend(previous);
}
BENCHMARK(BM_DmxOutputOneUniverseOneUsbPort);

} // namespace
