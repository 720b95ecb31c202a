#include "console.h"

#include <windows.h>

#include <cstdio>

namespace {

bool redirected(DWORD channel)
{
    const HANDLE handle = GetStdHandle(channel);
    return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

} // namespace

void attachParentConsole()
{
    const bool out = redirected(STD_OUTPUT_HANDLE);
    const bool err = redirected(STD_ERROR_HANDLE);
    // A caller reading a pipe or a file keeps it; a start from Explorer or the Run key has no parent console.
    if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!out)
        std::freopen("CONOUT$", "w", stdout);
    if (!err)
        std::freopen("CONOUT$", "w", stderr);
}
