/*
 * Adds up count bytes as unsigned 32-bit values to give the link's frame check.
 */
#include "DeviceCommandFrame.h"

quint32 FrameByteSum(const quint8* bytes, int count)
{
    quint32 sum = 0;
    for (int i = 0; i < count; ++i)
        sum += bytes[i];
    return sum;
}
