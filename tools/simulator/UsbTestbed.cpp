// glib names a field "signals", which Qt's headers make a keyword: glib first.
#include <umockdev.h>

#include "UsbTestbed.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <sys/ioctl.h>
#include <linux/usbdevice_fs.h>

#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// RunUnderPreload sets this in the child's environment, and InMockEnvironment checks for it.
const char kChildVariable[] = "ORVANE_UNDER_UMOCKDEV";
constexpr int kRunTimeoutMs = 100000;
constexpr int kPacketSize = 64;      // full-speed bulk packet of the chip
// A 64-byte IN packet therefore carries at most 62 reply bytes.
constexpr int kStatusBytes = 2;      // modem and line status ahead of each IN packet
constexpr quint8 kModemStatus = 0x01;
constexpr quint8 kLineStatus = 0x60; // transmitter empty
constexpr quint8 kBulkIn = 0x81;
constexpr quint8 kRequestGetDescriptor = 6;
constexpr quint8 kDescriptorString = 3;
// Vendor request number that Control answers with a fixed latency byte.
constexpr quint8 kFtdiGetLatency = 0x0A;

} // namespace

// State of the emulated chip, shared between the glib loop thread, which serves usbdevfs requests,
// and the test thread, which plugs the chip and reaches the simulator.
struct CUsbTestbed::Chip
{
    UMockdevTestbed* testbed = nullptr;
    UMockdevIoctlBase* handler = nullptr;
    GMainContext* context = nullptr;
    std::thread loop;
    // Read by the loop thread and set only inside an InLoop call, so it is read and written on the
    // same thread.
    bool stop = false;

    mutable std::mutex mutex;    // everything below, between the loop and the test
    CInterfaceSimulator simulator{0 /* USB link key */};
    std::vector<quint8> toHost;  // replies not yet fetched by a bulk IN transfer
    // URBs completed per client and waiting to be reaped, oldest first; each holds a reference
    // taken in Submit.
    std::map<UMockdevIoctlClient*, std::deque<UMockdevIoctlData*>> reapable;
    // Clients holding the interface; while one does, any other client's claim fails.
    std::set<UMockdevIoctlClient*> claims;
    bool plugged = false;
    bool attached = false;       // the node's requests come here
    QString sysPath;
    QString devNode;
    // Index 0 is unused, so a descriptor index maps straight to its string.
    QString strings[4];          // string descriptors 1 to 3: manufacturer, product, serial

    // Runs f on the loop thread, where umockdev serves the chip, and waits for it.
    void InLoop(const std::function<void()>& f)
    {
        // Call lives on this stack frame, which the caller keeps until done is set, so the pointer
        // handed to the loop stays valid.
        struct Call { const std::function<void()>* f = nullptr; std::mutex m; std::condition_variable cv; bool done = false; };
        Call call;
        call.f = &f;
        g_main_context_invoke(context, [](gpointer data) -> gboolean {
            auto* c = static_cast<Call*>(data);
            (*c->f)();
            std::lock_guard<std::mutex> lock(c->m);
            c->done = true;
            c->cv.notify_one();
            return G_SOURCE_REMOVE;
        }, &call);
        std::unique_lock<std::mutex> lock(call.m);
        call.cv.wait(lock, [&] { return call.done; });
    }

    // Returning TRUE marks every ioctl on the node as handled here.
    static gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self)
    {
        static_cast<Chip*>(self)->Serve(client);
        return TRUE;
    }

    // A closed client loses its claim, and its unreaped URBs drop the reference Submit took.
    static void OnVanished(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self)
    {
        auto* chip = static_cast<Chip*>(self);
        std::lock_guard<std::mutex> lock(chip->mutex);
        chip->claims.erase(client);
        for (UMockdevIoctlData* urb : chip->reapable[client])
            umockdev_ioctl_data_unref(urb);
        chip->reapable.erase(client);
    }

    void Serve(UMockdevIoctlClient* client)
    {
        // Held for the whole request, so the simulator's transmit callback appends to toHost under
        // this lock.
        std::lock_guard<std::mutex> lock(mutex);
        const gulong request = umockdev_ioctl_client_get_request(client);
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        // Once unplugged, every request from a still-open handle fails with ENODEV.
        if (!plugged) {
            umockdev_ioctl_client_complete(client, -1, ENODEV);
            return;
        }
        GError* error = nullptr;
        switch (request) {
        case USBDEVFS_GET_CAPABILITIES: {
            // Zero is written as the capability set, so no optional capabilities are offered.
            UMockdevIoctlData* caps = umockdev_ioctl_data_resolve(arg, 0, sizeof(guint32), &error);
            guint32 none = 0;
            if (caps)
                umockdev_ioctl_data_update(caps, 0, reinterpret_cast<guint8*>(&none), sizeof none);
            umockdev_ioctl_client_complete(client, caps ? 0 : -1, caps ? 0 : EFAULT);
            break;
        }
        case USBDEVFS_CLAIMINTERFACE: {
            // One owner at a time, as the kernel has it.
            const bool other = !claims.empty() && claims.count(client) == 0;
            if (!other)
                claims.insert(client);
            umockdev_ioctl_client_complete(client, other ? -1 : 0, other ? EBUSY : 0);
            break;
        }
        case USBDEVFS_RELEASEINTERFACE:
            // Erasing a client that held no claim is a no-op, and it still succeeds.
            claims.erase(client);
            umockdev_ioctl_client_complete(client, 0, 0);
            break;
        case USBDEVFS_CLEAR_HALT:
        case USBDEVFS_RESET:
        case USBDEVFS_SETINTERFACE:
            umockdev_ioctl_client_complete(client, 0, 0);
            break;
        case USBDEVFS_SUBMITURB:
            Submit(client, arg);
            break;
        case USBDEVFS_REAPURB:
        case USBDEVFS_REAPURBNDELAY: {
            std::deque<UMockdevIoctlData*>& done = reapable[client];
            // Both reap kinds return EAGAIN at once when nothing is queued; neither blocks.
            UMockdevIoctlData* slot = done.empty() ? nullptr : umockdev_ioctl_data_resolve(arg, 0, sizeof(void*), &error);
            if (!slot) {
                umockdev_ioctl_client_complete(client, -1, EAGAIN);
                break;
            }
            // Points the caller's slot at the oldest completed URB, so reaps come in submit order.
            umockdev_ioctl_data_set_ptr(slot, 0, done.front());
            // Drops the reference taken in Submit.
            umockdev_ioctl_data_unref(done.front());
            done.pop_front();
            umockdev_ioctl_client_complete(client, 0, 0);
            break;
        }
        default:
            // Kernel drivers, discards and the rest: there is nothing to do them to.
            umockdev_ioctl_client_complete(client, -1, request == USBDEVFS_DISCARDURB ? EINVAL : ENODATA);
            break;
        }
        if (error)
            g_error_free(error);
    }

    void Submit(UMockdevIoctlClient* client, UMockdevIoctlData* arg)
    {
        GError* error = nullptr;
        // Reads the caller's URB struct, then resolves the buffer it points at with buffer_length
        // bytes.
        UMockdevIoctlData* urbData = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), &error);
        usbdevfs_urb urb{};
        if (urbData)
            std::memcpy(&urb, urbData->data, sizeof urb);
        UMockdevIoctlData* buffer = urbData && urb.buffer_length > 0
                                        ? umockdev_ioctl_data_resolve(urbData, offsetof(usbdevfs_urb, buffer),
                                                                      gsize(urb.buffer_length), &error)
                                        : nullptr;
        if (error)
            g_error_free(error);
        // An unreadable URB, or a buffer that cannot be resolved, fails the submit with EFAULT.
        if (!urbData || (urb.buffer_length > 0 && !buffer)) {
            umockdev_ioctl_client_complete(client, -1, EFAULT);
            return;
        }
        int actual = 0;
        // Control transfers go to Control, endpoint 0x81 to BulkIn, and any other endpoint's bytes
        // to the simulator as host data.
        if (urb.type == USBDEVFS_URB_TYPE_CONTROL)
            actual = Control(buffer);
        else if (urb.endpoint == kBulkIn)
            actual = BulkIn(buffer, urb.buffer_length);
        else {
            simulator.Receive(buffer->data, urb.buffer_length);
            // OUT transfers report their whole length as moved.
            actual = urb.buffer_length;
        }
        // Every URB completes at once: status 0 and the actual length are written back into the
        // caller's URB before it is queued for reaping.
        int status = 0;
        umockdev_ioctl_data_update(urbData, offsetof(usbdevfs_urb, status), reinterpret_cast<guint8*>(&status),
                                   sizeof status);
        umockdev_ioctl_data_update(urbData, offsetof(usbdevfs_urb, actual_length),
                                   reinterpret_cast<guint8*>(&actual), sizeof actual);
        reapable[client].push_back(umockdev_ioctl_data_ref(urbData));
        umockdev_ioctl_client_complete(client, 0, 0);
    }

    // Setup packet at 0-7, data behind it; returns the data bytes moved.
    int Control(UMockdevIoctlData* buffer)
    {
        // A buffer shorter than the 8-byte setup packet moves nothing.
        if (buffer->data_len < 8)
            return 0;
        const guint8* setup = buffer->data;
        // wLength is little-endian in bytes 6 and 7 and capped to the data room, so wLength 255 in
        // an 8+64 buffer gives 64.
        const int length = std::min(setup[6] | setup[7] << 8, buffer->data_len - 8);
        // Bit 7 clear means host to device, so the data bytes count as taken.
        if (!(setup[0] & 0x80))
            return length;   // the chip's settings: taken
        std::vector<guint8> reply;
        // A standard GET_DESCRIPTOR for a string descriptor, with the descriptor type in byte 3
        // and the index in byte 2.
        if (setup[0] == 0x80 && setup[1] == kRequestGetDescriptor && setup[3] == kDescriptorString) {
            const int index = setup[2];
            if (index == 0) {
                reply = {4, kDescriptorString, 0x09, 0x04};   // US English
            } else if (index < 4) {
                // Indexes 1 to 3 give UTF-16LE text after a length byte, so "AB" becomes {6, 3,
                // 'A', 0, 'B', 0}. Index 4 and above leave the reply empty, so 0 bytes move.
                reply = {0, kDescriptorString};
                for (QChar c : strings[index]) {
                    reply.push_back(guint8(c.unicode()));
                    reply.push_back(guint8(c.unicode() >> 8));
                }
                reply[0] = guint8(reply.size());
            }
        } else if (setup[1] == kFtdiGetLatency) {
            reply = {2};
        } else {
            // Any other device-to-host request gets zeros of the requested length.
            reply.assign(std::size_t(length), 0);   // modem status, eeprom words: all quiet
        }
        // Trims the reply to wLength, so a 2-byte wLength on a string descriptor returns only its
        // header.
        reply.resize(std::min(reply.size(), std::size_t(length)));
        if (!reply.empty())
            umockdev_ioctl_data_update(buffer, 8, reply.data(), int(reply.size()));
        return int(reply.size());
    }

    // Each packet leads with the two status bytes, then up to 62 reply bytes.
    int BulkIn(UMockdevIoctlData* buffer, int length)
    {
        // Packs toHost into packets until all of it is taken or the buffer is full. The do-while
        // sends one status-only packet when toHost is empty.
        std::vector<guint8> packets;
        std::size_t taken = 0;
        do {
            // Stops when not even the two status bytes fit.
            if (int(packets.size()) + kStatusBytes > length)
                break;
            packets.push_back(kModemStatus);
            packets.push_back(kLineStatus);
            // room is the data space in this packet: the smaller of 64 and the buffer left from
            // the packet start, minus 2. With length 512 and 100 bytes queued, the packets carry
            // 62 and 38 bytes and 104 bytes are returned.
            const std::size_t room = std::size_t(std::min(kPacketSize, length - int(packets.size()) + kStatusBytes))
                                     - kStatusBytes;
            const std::size_t n = std::min(room, toHost.size() - taken);
            packets.insert(packets.end(), toHost.begin() + std::ptrdiff_t(taken),
                           toHost.begin() + std::ptrdiff_t(taken + n));
            taken += n;
        } while (taken < toHost.size());
        // Bytes that did not fit stay queued for the next IN. With length 64 and 100 queued, 62 go
        // and 38 wait.
        toHost.erase(toHost.begin(), toHost.begin() + std::ptrdiff_t(taken));
        umockdev_ioctl_data_update(buffer, 0, packets.data(), int(packets.size()));
        return int(packets.size());
    }
};

bool CUsbTestbed::InMockEnvironment()
{
    return qEnvironmentVariableIsSet(kChildVariable);
}

int CUsbTestbed::RunUnderPreload(const QStringList& arguments, QString* log)
{
    // Looked up on PATH; if it is missing, -1 tells the caller umockdev is absent.
    const QString wrapper = QStandardPaths::findExecutable(QStringLiteral("umockdev-wrapper"));
    if (wrapper.isEmpty() || InMockEnvironment())
        return -1;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The preload library comes ahead of the sanitizer's runtime, which must not mind.
    QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    // Appends with a ':' separator only when options already exist, so "detect_leaks=0" becomes
    // "detect_leaks=0:verify_asan_link_order=0".
    asan += QStringLiteral("%1verify_asan_link_order=0").arg(asan.isEmpty() ? QString() : QStringLiteral(":"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), asan);
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    // The child runs one named case; a shard setting inherited from CTest
    // would leave it with none to run.
    for (const char* shard : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        environment.remove(QString::fromLatin1(shard));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The child is this same executable, run through the wrapper with the given arguments.
    child.start(wrapper, QStringList{QCoreApplication::applicationFilePath()} + arguments);
    // A failed start counts as unfinished, so it also ends in -2.
    const bool finished = child.waitForStarted() && child.waitForFinished(kRunTimeoutMs);
    // Output is read before any kill, so a timed-out run still leaves its log.
    if (log)
        *log = QString::fromLocal8Bit(child.readAll());
    if (!finished) {
        child.kill();
        child.waitForFinished();
        return -2;
    }
    // A crashed child gives -3 rather than an exit code.
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -3;
}

CUsbTestbed::CUsbTestbed() : m_chip(std::make_unique<Chip>())
{
    Chip& chip = *m_chip;
    chip.testbed = umockdev_testbed_new();
    chip.context = g_main_context_new();
    chip.simulator.SetTransmit([&chip](const quint8* bytes, int count) {
        chip.toHost.insert(chip.toHost.end(), bytes, bytes + count);   // under the mutex: called from Serve
    });
    // Blocks in iterations of the chip's own context until stop is set, dispatching the umockdev
    // callbacks there.
    chip.loop = std::thread([&chip] {
        g_main_context_push_thread_default(chip.context);
        while (!chip.stop)
            g_main_context_iteration(chip.context, TRUE);
        g_main_context_pop_thread_default(chip.context);
    });
    // The handler is created and connected on the loop thread, and its callbacks receive chip as
    // their data.
    chip.InLoop([&chip] {
        chip.handler = umockdev_ioctl_base_new();
        g_signal_connect(chip.handler, "handle-ioctl", G_CALLBACK(&Chip::OnIoctl), &chip);
        g_signal_connect(chip.handler, "client-vanished", G_CALLBACK(&Chip::OnVanished), &chip);
    });
}

// The chip is unplugged and detached before the handler goes, and the loop is joined before the
// URBs and context it used are freed.
CUsbTestbed::~CUsbTestbed()
{
    Chip& chip = *m_chip;
    Unplug();
    Detach();
    chip.InLoop([&chip] {
        g_object_unref(chip.handler);
        // Set on the loop thread. The iteration that ran this callback returns, and the loop sees
        // stop and exits.
        chip.stop = true;
    });
    // Wakes the loop in case it has gone back to waiting, so join does not hang.
    g_main_context_wakeup(chip.context);
    chip.loop.join();
    for (auto& entry : chip.reapable)
        for (UMockdevIoctlData* urb : entry.second)
            umockdev_ioctl_data_unref(urb);
    g_main_context_unref(chip.context);
    g_object_unref(chip.testbed);
}

bool CUsbTestbed::Plug(const QString& descriptionPath)
{
    Chip& chip = *m_chip;
    const QString descriptionFile = QDir::cleanPath(descriptionPath);
    QFile file(descriptionFile);
    // A second plug while plugged, or an unreadable file, returns false and changes nothing.
    if (chip.plugged || !file.open(QIODevice::ReadOnly))
        return false;
    // The chip is the device block that names the FTDI vendor.
    const QList<QByteArray> lines = file.readAll().split('\n');
    QString sysPath, devNode, strings[4];
    QString blockPath, blockNode, blockStrings[4];
    QByteArray block, chipBlock;
    bool blockIsChip = false;
    // Closes the current block. A block naming vendor 0403 replaces the chip values, so the last
    // such block wins.
    auto endBlock = [&] {
        if (blockIsChip) {
            chipBlock = block;
            sysPath = blockPath;
            devNode = blockNode;
            for (int i = 1; i < 4; ++i)
                strings[i] = blockStrings[i];
        }
        blockIsChip = false;
        block.clear();
        for (QString& s : blockStrings)
            s.clear();
    };
    for (const QByteArray& raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Each "P: " line starts a new block, so the previous one is closed before this line is
        // added.
        if (line.startsWith(QLatin1String("P: ")))
            endBlock();
        block += raw + '\n';
        if (line.startsWith(QLatin1String("P: "))) {
            blockPath = QStringLiteral("/sys") + line.mid(3);
        } else if (line.startsWith(QLatin1String("N: "))) {
            blockNode = QStringLiteral("/dev/") + line.mid(3);
        } else if (line == QLatin1String("A: idVendor=0403")) {
            blockIsChip = true;
        } else if (line.startsWith(QLatin1String("A: manufacturer="))) {
            // mid(16) skips the 16-character prefix "A: manufacturer="; product and serial
            // likewise skip 11 and 10.
            blockStrings[1] = line.mid(16);
        } else if (line.startsWith(QLatin1String("A: product="))) {
            blockStrings[2] = line.mid(11);
        } else if (line.startsWith(QLatin1String("A: serial="))) {
            blockStrings[3] = line.mid(10);
        }
    }
    endBlock();
    // A file with no chip block, or one without a path or node, is refused.
    if (sysPath.isEmpty() || devNode.isEmpty())
        return false;

    // Undoes any earlier attachment before the node is added again.
    Detach();
    // Plugged back, only the chip comes again; the bus stayed.
    GError* error = nullptr;
    // An empty sysPath means the chip was never plugged, so the whole file, bus included, is
    // added; later plugs add only the chip block.
    const bool added = chip.sysPath.isEmpty()
                           ? umockdev_testbed_add_from_file(chip.testbed,
                                                            QFile::encodeName(descriptionFile).constData(), &error)
                           : umockdev_testbed_add_from_string(chip.testbed, chipBlock.constData(), &error);
    if (!added) {
        if (error)
            g_error_free(error);
        return false;
    }
    bool attached = false;
    chip.InLoop([&] {
        GError* attachError = nullptr;
        attached = umockdev_testbed_attach_ioctl(chip.testbed, devNode.toUtf8().constData(), chip.handler,
                                                 &attachError);
        if (attachError)
            g_error_free(attachError);
    });
    // Taken after InLoop returns, since the loop's Serve takes the same lock.
    std::lock_guard<std::mutex> lock(chip.mutex);
    chip.attached = attached;
    chip.sysPath = sysPath;
    chip.devNode = devNode;
    for (int i = 1; i < 4; ++i)
        chip.strings[i] = strings[i];
    // Whatever the handles of before held went with the chip.
    chip.toHost.clear();
    chip.claims.clear();
    for (auto& entry : chip.reapable)
        for (UMockdevIoctlData* urb : entry.second)
            umockdev_ioctl_data_unref(urb);
    chip.reapable.clear();
    // plugged follows the attach result; a failed attach still records the paths and strings.
    chip.plugged = attached;
    return attached;
}

void CUsbTestbed::Unplug()
{
    Chip& chip = *m_chip;
    {
        // plugged is cleared under the lock, so any request served after it gets ENODEV.
        std::lock_guard<std::mutex> lock(chip.mutex);
        if (!chip.plugged)
            return;
        chip.plugged = false;
    }
    // Handles still open keep reaching the chip, which answers them as gone.
    umockdev_testbed_remove_device(chip.testbed, chip.sysPath.toUtf8().constData());
}

void CUsbTestbed::Detach()
{
    Chip& chip = *m_chip;
    // attached is read without the mutex; Plug sets it while holding the mutex.
    if (!chip.attached)
        return;
    chip.InLoop([&chip] {
        GError* error = nullptr;
        if (!umockdev_testbed_detach_ioctl(chip.testbed, chip.devNode.toUtf8().constData(), &error) && error)
            g_error_free(error);
    });
    chip.attached = false;
}

void CUsbTestbed::WithSimulator(const std::function<void(CInterfaceSimulator&)>& f)
{
    // Holds the chip mutex, so Serve waits until f returns.
    std::lock_guard<std::mutex> lock(m_chip->mutex);
    f(m_chip->simulator);
}

int CUsbTestbed::Claims() const
{
    std::lock_guard<std::mutex> lock(m_chip->mutex);
    return int(m_chip->claims.size());
}
