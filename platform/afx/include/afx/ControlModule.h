#pragma once
// The module object of a control module, constructed as a global of the module: it knows the
// module's handle and initializes the framework for it.
#include "sys/Types.h"

#pragma GCC visibility push(default)

class COleControlModule {
public:
    COleControlModule();
    COleControlModule(const COleControlModule&) = delete;
    COleControlModule& operator=(const COleControlModule&) = delete;
    virtual ~COleControlModule();

    // A shared module has no load-time hook that could call an override, so a module object
    // that needs these calls them from its own constructor and destructor; the framework's
    // need nothing.
    virtual BOOL InitInstance();
    virtual int ExitInstance();

    HINSTANCE m_hInstance;
};

// The module object of the current module, or null.
COleControlModule* AfxGetControlModule();

#pragma GCC visibility pop
