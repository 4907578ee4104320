// The midl program on small descriptions: what it compiles and how it reports what it refuses.
#include "com/TypeLibData.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>

namespace {

std::string WriteFile(const std::string& name, const std::string& text) {
    return WriteFileInto(SandboxRoot(), name, text);
}

ProgramResult Compile(const std::string& idl, const std::string& out) {
    return RunProgram(BinPath("midl"), {WriteFile("in.idl", idl), out});
}

TEST(Midl, CompilesADescriptionThatComLoads) {
    const std::string out = SandboxPath("ok.tlb");
    const ProgramResult run = Compile(R"(
        # The coclass names its interfaces before they are described.
        LIBRARY Sample {
            uuid {11111111-2222-3333-4444-555555555555}
            version 2.3
            lcid 0x0407
            helpstring "Say \"hi\" \\ bye"
            coclass Thing {
                uuid {11111111-2222-3333-4444-555555555556}
                interface Events default source
                interface Face default
            }
            dispinterface Face {
                uuid {11111111-2222-3333-4444-555555555557}
                property short Size id 7 readonly hidden
                method variant Echo(Variant v, IDispatch d, float f) id -4
            }
            dispinterface Events { uuid {11111111-2222-3333-4444-555555555558} }
        })",
                                      out);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "");
    const std::string bytes = ReadTextFile(out);
    const std::vector<std::uint8_t> image{bytes.begin(), bytes.end()};
    const auto lib = ParseTypeLib(image);
    ASSERT_TRUE(lib.has_value());
    EXPECT_EQ(lib->name, "Sample");
    EXPECT_EQ(lib->major, 2);
    EXPECT_EQ(lib->minor, 3);
    EXPECT_EQ(lib->lcid, 0x0407u);
    EXPECT_EQ(lib->helpString, "Say \"hi\" \\ bye");
    ASSERT_EQ(lib->types.size(), 3u);
    const TypeInfoData& coclass = lib->types[0];
    ASSERT_EQ(coclass.implTypes.size(), 2u);
    EXPECT_EQ(coclass.implTypes[0].iid, lib->types[2].guid);
    EXPECT_EQ(coclass.implTypes[0].flags, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE);
    EXPECT_EQ(coclass.implTypes[1].iid, lib->types[1].guid);
    const TypeInfoData& face = lib->types[1];
    ASSERT_EQ(face.members.size(), 2u);  // a read-only property has no put
    EXPECT_EQ(face.members[0].invkind, INVOKE_PROPERTYGET);
    EXPECT_EQ(face.members[0].flags, FUNCFLAG_FHIDDEN);
    EXPECT_EQ(face.members[1].memid, -4);
    EXPECT_EQ(face.members[1].returnType.vt, VT_VARIANT);
    ASSERT_EQ(face.members[1].params.size(), 3u);
    EXPECT_EQ(face.members[1].params[1].type.vt, VT_DISPATCH);
    EXPECT_EQ(face.members[1].params[2].type.vt, VT_R4);
}

struct Refused {
    const char* what;
    std::string body;     // inside "library L {\n uuid ...\n" unless it starts with '!'
    std::string message;  // "in.idl:LINE: ..." part expected in the output
};

std::string Wrap(const std::string& body) {
    if (!body.empty() && body[0] == '!') {
        return body.substr(1);
    }
    return "library L {\n uuid {11111111-2222-3333-4444-555555555555}\n" + body + "\n}\n";
}

const char* const kFace = "dispinterface F {\n uuid {11111111-2222-3333-4444-555555555557}\n";

TEST(Midl, RefusesFaultyDescriptionsNamingTheLine) {
    const Refused cases[] = {
        {"no library", "!dispinterface F {}", ":1: a description starts with 'library NAME {'"},
        {"library without uuid", "!library L {\n}\n", ":1: the library has no uuid"},
        {"interface without uuid", "dispinterface F {\n}", ":3: dispinterface F has no uuid"},
        {"unknown type", std::string(kFace) + "property INT V id 1\n}", ":5: unknown type 'INT'"},
        {"VOID property", std::string(kFace) + "property VOID V id 1\n}", ":5: a property cannot be VOID"},
        {"VOID parameter", std::string(kFace) + "method VOID M(VOID v) id 1\n}",
         ":5: a parameter cannot be VOID"},
        {"repeated dispatch identifier", std::string(kFace) + "property I2 A id 1\nmethod VOID B() id 1\n}",
         ":6: method B repeats the name or dispatch identifier of A"},
        {"names differing only in case",
         std::string(kFace) + "property I2 Size id 1\nproperty I2 SIZE id 2\n}", ":6: property SIZE repeats"},
        {"missing id", std::string(kFace) + "property I2 A 1\n}", ":5: expected 'id', found '1'"},
        {"unknown flag", std::string(kFace) + "property I2 A id 1 shiny\n}",
         ":5: expected 'uuid', 'property', 'method'"},
        {"coclass naming no dispinterface",
         "coclass C {\n uuid {11111111-2222-3333-4444-555555555556}\n interface Nope default\n}",
         ":5: no dispinterface Nope in this library"},
        {"two default interfaces",
         std::string(kFace) + "}\ncoclass C {\n uuid {11111111-2222-3333-4444-555555555556}\n"
                              " interface F default\n interface F default\n}",
         ":6: coclass C has more than one default"},
        {"uuid given twice", "dispinterface F {\n uuid {11111111-2222-3333-4444-555555555555}\n}",
         ":4: {11111111-2222-3333-4444-555555555555} is already used on line 2"},
        {"malformed GUID", "dispinterface F {\n uuid {1234}\n}", ":4: expected a braced GUID"},
        {"version without minor", "version 1\n", ":3: expected a version MAJOR.MINOR"},
        {"unterminated string", "helpstring \"abc\n", ":3: unterminated string"},
        {"stray character", "@", ":3: unexpected character '@'"},
        {"missing closing brace", "!library L {\n uuid {11111111-2222-3333-4444-555555555555}\n",
         ":3: missing '}' at the end of the library"},
        {"text after the library", "!library L {\n uuid {11111111-2222-3333-4444-555555555555}\n}\nextra",
         ":4: text after the library's closing '}'"},
    };
    const std::string out = SandboxPath("refused.tlb");
    for (const Refused& c : cases) {
        std::filesystem::remove(out);
        const ProgramResult run = Compile(Wrap(c.body), out);
        EXPECT_EQ(run.exitCode, 1) << c.what << ": " << run.output;
        EXPECT_NE(run.output.find("in.idl" + c.message), std::string::npos) << c.what << ": " << run.output;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.what;
    }
}

TEST(Midl, KeepsThePreviousOutputOnFailureAndChecksItsArguments) {
    const std::string out = WriteFile("kept.tlb", "previous");
    EXPECT_EQ(Compile("library", out).exitCode, 1);
    std::ifstream in(out);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "previous");

    EXPECT_EQ(RunProgram(BinPath("midl"), {}).exitCode, 2);
    const ProgramResult unreadable = RunProgram(BinPath("midl"), {SandboxPath("no-such.idl"), out});
    EXPECT_EQ(unreadable.exitCode, 3);
    EXPECT_NE(unreadable.output.find("cannot read"), std::string::npos);
    const ProgramResult unwritable = Compile("library L {\n uuid {11111111-2222-3333-4444-555555555555}\n}",
                                             SandboxPath("no-such-folder/out.tlb"));
    EXPECT_EQ(unwritable.exitCode, 3) << unwritable.output;
}

TEST(Midl, WritesTheHeaderOfTheLibrarysIdentifiers) {
    const std::string idl = R"(
        library Sample {
            uuid {11111111-2222-3333-4444-555555555555}
            version 2.3
            dispinterface _DFace {
                uuid {11111111-2222-3333-4444-555555555557}
                property I2 Size id 7
                method VOID AboutBox() id -552
            }
            dispinterface _DFaceEvents {
                uuid {11111111-2222-3333-4444-555555555558}
                method VOID Clicked(BOOL Inside) id 1
            }
            coclass Thing {
                uuid {11111111-2222-3333-4444-555555555556}
                interface _DFace default
            }
        })";
    const std::string header = SandboxPath("ids/SampleIds.h");
    std::filesystem::create_directories(SandboxPath("ids"));
    const ProgramResult run =
        RunProgram(BinPath("midl"), {WriteFile("in.idl", idl), SandboxPath("ids.tlb"), header, "sample"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = ReadTextFile(header);
    for (const char* line : {
             "namespace sample {",
             "inline const GUID& LibidSample() {",
             "    static const GUID id = MakeGuid(\"{11111111-2222-3333-4444-555555555555}\");",
             "inline constexpr WORD LibVersionMajor = 2;",
             "inline constexpr WORD LibVersionMinor = 3;",
             "inline const IID& IidDFace() {",
             "    static const IID id = MakeGuid(\"{11111111-2222-3333-4444-555555555557}\");",
             "inline constexpr DISPID DispidSize = 7;",
             "inline constexpr DISPID DispidAboutBox = -552;",
             "inline const IID& IidDFaceEvents() {",
             "inline constexpr DISPID DispidClicked = 1;",
             "inline const CLSID& ClsidThing() {",
             "    static const CLSID id = MakeGuid(\"{11111111-2222-3333-4444-555555555556}\");",
         }) {
        EXPECT_NE(text.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << text;
    }
    // A property is one name, though it has a get and a put member.
    EXPECT_EQ(text.find("DispidSize"), text.rfind("DispidSize"));

    const std::string clash = R"(
        library Clash {
            uuid {11111111-2222-3333-4444-555555555555}
            dispinterface A { uuid {11111111-2222-3333-4444-555555555557} method VOID Go() id 1 }
            dispinterface B { uuid {11111111-2222-3333-4444-555555555558} method VOID Go() id 2 }
        })";
    const ProgramResult refused = RunProgram(
        BinPath("midl"),
        {WriteFile("clash.idl", clash), SandboxPath("clash.tlb"), SandboxPath("ids/Clash.h"), "clash"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.output.find("members named Go have different ids"), std::string::npos)
        << refused.output;
    EXPECT_FALSE(std::filesystem::exists(SandboxPath("ids/Clash.h")));
}

}  // namespace
