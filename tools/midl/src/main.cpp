// midl IN.idl OUT.tlb [OUT.h NAMESPACE] — compiles a type library description into the compact
// binary form that com loads (see com/TypeLibData.h), for a module to carry as its TYPELIB
// resource; with OUT.h, also writes the header of its identifiers in NAMESPACE (IdsHeader.h).
//
// Description syntax. Keywords and type names ignore letter case; "#" starts a comment.
//
//   library NAME {
//       uuid {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
//       version MAJOR.MINOR                 # default 1.0
//       lcid NUMBER                         # decimal or 0x hex; default 0
//       helpstring "TEXT"                   # \" and \\ escape
//
//       dispinterface NAME {
//           uuid {...}
//           property TYPE NAME id DISPID [readonly] [bindable] [requestedit] [hidden]
//           method TYPE NAME(TYPE PARAM, ...) id DISPID [hidden]
//       }
//
//       coclass NAME {
//           uuid {...}
//           interface DISPINTERFACE [default] [source]
//       }
//   }
//
// DISPID is a decimal number, negative for the stock members (-501 BackColor, -514 Enabled,
// -552 AboutBox, -600 Click). TYPE is one of I2 (short), I4 (long), R4 (float), BOOL (boolean),
// BSTR, VOID (method results only), OLE_COLOR, IPictureDisp (Picture), IDispatch, VARIANT.
// A property becomes a get member and, unless readonly, a put member with the same DISPID.
// A coclass has at most one [default] interface and one [default source] event interface; an
// interface may be named before or after its dispinterface.
//
// Exit codes: 0 compiled, 1 a description error (printed as "IN:LINE: message"), 2 bad usage,
// 3 a file that cannot be read or written. The output is replaced only by a complete file.
#include "IdlLexer.h"
#include "IdlParser.h"
#include "IdsHeader.h"

#include "sys/Usage.h"
#include "sys/WholeFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

bool WriteAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::filesystem::remove(temp);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

}  // namespace

constexpr const char* kUsage =
    "usage: midl IN.idl OUT.tlb [OUT.h NAMESPACE]\n"
    "Compiles an interface description IN.idl into the type library OUT.tlb and, when asked,\n"
    "the C++ header OUT.h with its identifiers in NAMESPACE.\n";

int main(int argc, char** argv) {
    if (AnswerHelp(argc, argv, kUsage)) {
        return 0;
    }
    if (argc != 3 && argc != 5) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string in = argv[1];
    const std::string out = argv[2];
    std::optional<std::string> text = ReadWholeFile(in);
    if (!text) {
        std::cerr << "midl: cannot read " << in << "\n";
        return 3;
    }
    TypeLibData lib;
    try {
        lib = IdlParser(IdlLexer(std::move(*text)).Tokens()).Parse();
    } catch (const IdlError& e) {
        std::cerr << in << ":" << e.line << ": " << e.what() << "\n";
        return 1;
    }
    if (!WriteAtomically(out, SerializeTypeLib(lib))) {
        std::cerr << "midl: cannot write " << out << "\n";
        return 3;
    }
    if (argc == 5) {
        const std::string header = argv[3];
        std::string ids;
        try {
            ids = IdsHeader(lib, argv[4], std::filesystem::path(in).filename().string());
        } catch (const IdsHeaderError& e) {
            std::cerr << in << ": " << e.what() << "\n";
            return 1;
        }
        if (!WriteAtomically(header, std::vector<std::uint8_t>(ids.begin(), ids.end()))) {
            std::cerr << "midl: cannot write " << header << "\n";
            return 3;
        }
    }
    return 0;
}
