#include "RunGuarded.h"

#include "forms/Err.h"
#include "forms/MsgBox.h"
#include "forms/Strings.h"

#include <cstdio>

namespace forms {

void RunGuarded(const std::function<void()>& code) {
    try {
        code();
    } catch (...) {
        const Err err = Err::Current();
        try {
            MsgBox("Run-time error '" + CStr(err.Number()) + "':" + std::string(vbCrLf) +
                       std::string(vbCrLf) + err.Description(),
                   vbOKOnly | vbCritical);
        } catch (...) {
            std::fprintf(stderr, "Run-time error %ld: %s\n", err.Number(), err.Description().c_str());
        }
    }
}

}  // namespace forms
