#include "forms/Integer.h"

#include "forms/Err.h"

namespace forms {

void RaiseOverflow() {
    Err::Raise(vbErrOverflow);
}

void RaiseDivisionByZero() {
    Err::Raise(vbErrDivisionByZero);
}

}  // namespace forms
