// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "savermodule.h"

#include <cstring>
#include <string>

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace konchoida {

namespace {

struct Loaded
{
    const SaverFunctions *functions = nullptr;
    WriteResult failure;
};

// The folder of the running program, from the kernel: never from the environment or the
// current folder, so no other library can be slipped in under the module's name.
std::string programFolder()
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    std::string path(buffer, static_cast<std::size_t>(length));
    return path.substr(0, path.find_last_of('/'));
}

Loaded load()
{
    Loaded loaded;
    const std::string file = SaverModule::path();
    void *handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *why = dlerror();
        loaded.failure = WriteResult::encoding(EncodingProblem::MissingModule,
                                               why ? why : file);
        return loaded;
    }
    using Entry = const SaverFunctions *(*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, kSaverEntry));
    const SaverFunctions *functions = entry ? entry() : nullptr;
    // A module of another build could disagree on any of the types passed across.
    if (!functions || functions->size != sizeof(SaverFunctions) ||
        std::strcmp(functions->version, KONCHOIDA_SAVERS_VERSION) != 0) {
        loaded.failure = WriteResult::encoding(EncodingProblem::LibraryVersion);
        return loaded;
    }
    loaded.functions = functions;
    return loaded;
}

const Loaded &loadedOnce()
{
    static const Loaded loaded = load();
    return loaded;
}

} // namespace

const SaverFunctions *SaverModule::functions()
{
    return loadedOnce().functions;
}

WriteResult SaverModule::failure()
{
    return loadedOnce().failure;
}

std::string SaverModule::path()
{
    return programFolder() + "/" KONCHOIDA_SAVERS_DIR "/" KONCHOIDA_SAVERS_FILE;
}

} // namespace konchoida
