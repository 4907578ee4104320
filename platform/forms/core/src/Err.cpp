#include "forms/Err.h"

#include <array>
#include <new>
#include <stdexcept>
#include <utility>

namespace forms {
namespace {

struct StandardError {
    long number;
    const char* description;
};

constexpr std::array kStandardErrors{
    StandardError{5, "Invalid procedure call or argument"},
    StandardError{6, "Overflow"},
    StandardError{7, "Out of memory"},
    StandardError{9, "Subscript out of range"},
    StandardError{11, "Division by zero"},
    StandardError{13, "Type mismatch"},
    StandardError{48, "Error in loading DLL"},
    StandardError{53, "File not found"},
    StandardError{91, "Object variable or With block variable not set"},
    StandardError{339, "Component not correctly registered"},
    StandardError{380, "Invalid property value"},
    StandardError{381, "Invalid property array index"},
    StandardError{429, "ActiveX component can't create object"},
    StandardError{438, "Object doesn't support this property or method"},
    StandardError{448, "Named argument not found"},
    StandardError{450, "Wrong number of arguments or invalid property assignment"},
    StandardError{453, "Specified DLL function not found"},
};

struct StatusMapping {
    HRESULT status;
    long number;
};

// Status codes of failed automation calls that the runtime reports under its own numbers.
constexpr std::array kStatusMappings{
    StatusMapping{DISP_E_UNKNOWNNAME, vbErrObjectDoesntSupport},
    StatusMapping{DISP_E_TYPEMISMATCH, vbErrTypeMismatch},
    StatusMapping{DISP_E_OVERFLOW, vbErrOverflow},
    StatusMapping{DISP_E_BADINDEX, vbErrSubscriptOutOfRange},
    StatusMapping{DISP_E_PARAMNOTFOUND, 448},
    StatusMapping{DISP_E_BADPARAMCOUNT, 450},
    StatusMapping{E_OUTOFMEMORY, vbErrOutOfMemory},
    StatusMapping{E_INVALIDARG, vbErrInvalidProcedureCall},
};

}  // namespace

Err::Err(long number, std::string description, std::string source)
    : m_number(number),
      m_description(description.empty() ? StandardDescription(number) : std::move(description)),
      m_source(std::move(source)) {}

void Err::Clear() {
    m_number = 0;
    m_description.clear();
    m_source.clear();
}

void Err::Raise(long number, std::string description, std::string source) {
    throw Err(number, std::move(description), std::move(source));
}

std::string Err::StandardDescription(long number) {
    for (const auto& error : kStandardErrors) {
        if (error.number == number) {
            return error.description;
        }
    }
    return "Application-defined or object-defined error";
}

Err Err::FromHResult(HRESULT hr, const EXCEPINFO* excep) {
    if (hr == DISP_E_EXCEPTION && excep) {
        // The object raised an error of its own: its number (or its status) and its text.
        if (excep->wCode != 0) {
            return Err(excep->wCode, excep->bstrDescription, excep->bstrSource);
        }
        if (excep->scode != 0 && excep->scode != DISP_E_EXCEPTION) {
            Err mapped = FromHResult(excep->scode);
            return Err(mapped.Number(),
                       excep->bstrDescription.empty() ? mapped.Description() : excep->bstrDescription,
                       excep->bstrSource);
        }
    }
    for (const auto& mapping : kStatusMappings) {
        if (mapping.status == hr) {
            return Err(mapping.number);
        }
    }
    return Err(hr, "Automation error");
}

Err Err::Current() {
    try {
        throw;
    } catch (const Err& err) {
        return err;
    } catch (const std::bad_alloc&) {
        return Err(vbErrOutOfMemory);
    } catch (const std::out_of_range&) {
        return Err(vbErrSubscriptOutOfRange);
    } catch (const std::overflow_error&) {
        return Err(vbErrOverflow);
    } catch (const std::exception& other) {
        return Err(vbErrInvalidProcedureCall, other.what());
    } catch (...) {
        return Err(vbErrInvalidProcedureCall);
    }
}

}  // namespace forms
