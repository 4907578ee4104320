#pragma once
// Registry entries for the classes and the type library of a module, in HKEY_CLASSES_ROOT as
// class activation reads them. For a control class:
//   CLSID\{clsid}                       default: user type name
//   CLSID\{clsid}\InprocServer32        default: the module's path; ThreadingModel "Apartment"
//   CLSID\{clsid}\ProgID                default: the ProgID
//   CLSID\{clsid}\Control               (empty)
//   CLSID\{clsid}\ToolboxBitmap32       default: "<module path>, <bitmap id>"
//   CLSID\{clsid}\MiscStatus            default: "0"; MiscStatus\1 default: the status in decimal
//   CLSID\{clsid}\TypeLib               default: the library identifier
//   CLSID\{clsid}\Version               default: "<major>.<minor>"
//   CLSID\{clsid}\Insertable            only with afxRegInsertable
//   <ProgID>                            default: user type name; <ProgID>\CLSID default: clsid
// For a property page class: CLSID\{clsid} with its name and InprocServer32.
#include <string>
#include "com/Guid.h"
#include "sys/Types.h"

#pragma GCC visibility push(default)

constexpr int afxRegDefault = 0x0;
constexpr int afxRegInsertable = 0x1;
constexpr int afxRegApartmentThreading = 0x2;

// Each returns TRUE on success; FALSE leaves the registry as far as it got and sets the last
// error (GetLastErrorText).
BOOL AfxOleRegisterControlClass(HINSTANCE instance, const CLSID& clsid, const char* progId, UINT typeNameId,
                                UINT bitmapId, int regFlags, DWORD miscStatus, const GUID& libid,
                                WORD verMajor, WORD verMinor);
BOOL AfxOleRegisterPropertyPageClass(HINSTANCE instance, const CLSID& clsid, UINT typeNameId,
                                     int regFlags = afxRegApartmentThreading);
// A plain creatable class (for factories without registration data of their own).
BOOL AfxOleRegisterServerClass(HINSTANCE instance, const CLSID& clsid, const char* progId,
                               const std::string& typeName);
// Removes CLSID\{clsid} and, when given, the ProgID key. A class that is not registered
// counts as removed.
BOOL AfxOleUnregisterClass(const CLSID& clsid, const char* progId);

// The module's TYPELIB resource 1, checked to be library `libid`, registered with the module's
// path. FALSE when the resource is missing, damaged, another library or not registrable.
BOOL AfxOleRegisterTypeLib(HINSTANCE instance, const GUID& libid, const char* fileName = nullptr,
                           const char* helpDir = nullptr);
// Every registered version of `libid` removed; FALSE when none is registered.
BOOL AfxOleUnregisterTypeLib(const GUID& libid);

#pragma GCC visibility pop
