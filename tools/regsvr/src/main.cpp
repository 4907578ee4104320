// regsvr [/u] [/s] MODULE — registers (or with /u unregisters) an in-process module by calling
// its DllRegisterServer (DllUnregisterServer). A relative MODULE is made absolute first, so the
// module records its real path. /s prints nothing.
//
// Exit codes: 0 success, 1 bad usage, 3 the module does not load, 4 it lacks the entry point,
// 5 the entry point failed (its status code is printed in hexadecimal).
#include "com/Activation.h"
#include "sys/Errors.h"
#include "sys/Module.h"
#include "sys/Usage.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace {

constexpr const char* kUsageText =
    "usage: regsvr [/u] [/s] MODULE\n"
    "Registers an in-process module by calling its DllRegisterServer.\n"
    "  /u  unregisters it instead, by calling its DllUnregisterServer\n"
    "  /s  prints nothing\n"
    "Exit codes: 0 success, 1 bad usage, 3 the module does not load, 4 it lacks the entry point,\n"
    "5 the entry point failed.\n";

enum ExitCode { kOk = 0, kUsage = 1, kLoadFailed = 3, kNoEntryPoint = 4, kCallFailed = 5 };

struct Options {
    bool unregister = false;
    bool silent = false;
    std::string module;
};

bool IsSwitch(const std::string& arg, char letter) {
    return arg.size() == 2 && (arg[0] == '/' || arg[0] == '-') &&
           (arg[1] == letter || arg[1] == static_cast<char>(letter - 'a' + 'A'));
}

bool ParseArguments(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (IsSwitch(arg, 'u')) {
            options->unregister = true;
        } else if (IsSwitch(arg, 's')) {
            options->silent = true;
        } else if (arg.size() == 2 && (arg[0] == '/' || arg[0] == '-')) {
            return false;  // a switch of the platform's tool that this one does not have
        } else if (options->module.empty() && !arg.empty()) {
            options->module = arg;  // any longer "/..." is an absolute path
        } else {
            return false;
        }
    }
    return !options->module.empty();
}

// A name without a folder is left to the loader's search; a relative path is anchored at the
// current folder.
std::string Resolve(const std::string& module) {
    if (module.find('/') == std::string::npos) {
        return module;
    }
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(module, ec);
    return ec ? module : absolute.lexically_normal().string();
}

}  // namespace

int main(int argc, char** argv) {
    if (AnswerHelp(argc, argv, kUsageText)) {
        return kOk;
    }
    Options options;
    if (!ParseArguments(argc, argv, &options)) {
        std::cerr << kUsageText;
        return kUsage;
    }
    const char* entry = options.unregister ? "DllUnregisterServer" : "DllRegisterServer";
    const std::string path = Resolve(options.module);
    auto report = [&options](std::ostream& stream, const std::string& text) {
        if (!options.silent) {
            stream << text << "\n";
        }
    };

    HMODULE module = LoadLibrary(path);
    if (!module) {
        report(std::cerr, "LoadLibrary(\"" + path + "\") failed: " + GetLastErrorText());
        return kLoadFailed;
    }
    auto* function = GetProcAddressAs<DllRegisterServerFn>(module, entry);
    if (!function) {
        report(std::cerr, path + " was loaded, but the " + entry + " entry point was not found.");
        FreeLibrary(module);
        return kNoEntryPoint;
    }
    const HRESULT hr = function();
    FreeLibrary(module);
    if (FAILED(hr)) {
        report(std::cerr,
               std::string(entry) + " in " + path + " failed. Return code was: " + HResultToHex(hr));
        return kCallFailed;
    }
    report(std::cout, std::string(entry) + " in " + path + " succeeded.");
    return kOk;
}
