/*
 * Holds one process-wide hooks pointer; each install replaces the last, and null clears it.
 */
#include "MatrixHooks.h"

namespace {
const MatrixHooks* g_matrixHooks = nullptr;
}

void InstallMatrixHooks(const MatrixHooks* hooks)
{
    g_matrixHooks = hooks;
}

const MatrixHooks* GetMatrixHooks()
{
    return g_matrixHooks;
}
