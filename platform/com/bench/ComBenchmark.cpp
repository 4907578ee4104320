// Activation of a class whose module is already loaded, and late-bound calls by dispatch
// identifier, on the com test module (registered into the benchmark's own registry first).
#include "com/Activation.h"
#include "com/Dispatch.h"
#include "sys/Errors.h"
#include "sys/Files.h"
#include "sys/Module.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

const CLSID& TestClass() {
    static const CLSID id = MakeGuid("{5A0C7E13-3B1D-4C2E-9F60-7A1B2C3D4E50}");
    return id;
}
constexpr DISPID kDispidValue = 1;
constexpr DISPID kDispidAdd = 5;

// Registers the test module that lies beside this program, once.
void RegisterTestModule() {
    static const bool registered = [] {
        const std::string path = ProgramFolder() + "/pavcomtest.so";
        HMODULE module = LoadLibrary(path);
        auto* doRegister =
            module ? GetProcAddressAs<DllRegisterServerFn>(module, "DllRegisterServer") : nullptr;
        if (!doRegister || FAILED(doRegister())) {
            std::fprintf(stderr, "cannot register %s\n", path.c_str());
            std::exit(1);
        }
        return true;
    }();
    (void)registered;
}

ComPtr<IDispatch> CreateTestObject() {
    RegisterTestModule();
    ComPtr<IDispatch> object;
    if (FAILED(CoCreateInstanceAs(TestClass(), &object))) {
        std::fprintf(stderr, "cannot create the test object: %s\n", GetLastErrorText().c_str());
        std::exit(1);
    }
    return object;
}

void BM_CreateInstanceOfLoadedModule(benchmark::State& state) {
    ComPtr<IDispatch> keepLoaded = CreateTestObject();
    for (auto _ : state) {
        ComPtr<IDispatch> object;
        benchmark::DoNotOptimize(CoCreateInstanceAs(TestClass(), &object));
    }
}
BENCHMARK(BM_CreateInstanceOfLoadedModule);

void BM_InvokeMethodById(benchmark::State& state) {
    ComPtr<IDispatch> object = CreateTestObject();
    VARIANT args[2] = {VARIANT::I4(2), VARIANT::I4(40)};
    DISPPARAMS params{args, nullptr, 2, 0};
    for (auto _ : state) {
        VARIANT result;
        benchmark::DoNotOptimize(
            object->Invoke(kDispidAdd, GUID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr));
        benchmark::DoNotOptimize(result.lVal);
    }
}
BENCHMARK(BM_InvokeMethodById);

void BM_InvokePropertyGetById(benchmark::State& state) {
    ComPtr<IDispatch> object = CreateTestObject();
    DISPPARAMS none;
    for (auto _ : state) {
        VARIANT result;
        benchmark::DoNotOptimize(object->Invoke(kDispidValue, GUID_NULL, 0, DISPATCH_PROPERTYGET, &none,
                                                &result, nullptr, nullptr));
        benchmark::DoNotOptimize(result.iVal);
    }
}
BENCHMARK(BM_InvokePropertyGetById);

void BM_CallByName(benchmark::State& state) {
    ComPtr<IDispatch> object = CreateTestObject();
    for (auto _ : state) {
        VARIANT result;
        benchmark::DoNotOptimize(
            DispCallByName(object.get(), "Add", DISPATCH_METHOD, {VARIANT::I4(2), VARIANT::I4(40)}, &result));
    }
}
BENCHMARK(BM_CallByName);

}  // namespace

BENCHMARK_MAIN();
