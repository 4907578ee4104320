#pragma once
// Reads a type library description (syntax: see main.cpp) into TypeLibData, checking what the
// binary form cannot express or a loader would trip on: missing or repeated GUIDs, repeated
// names or dispatch identifiers within an interface, a uuid given twice, VOID outside a method's result,
// coclass interfaces that name no dispinterface of the file.
#include "IdlLexer.h"
#include "com/TypeLibData.h"

class IdlParser {
public:
    explicit IdlParser(std::vector<IdlToken> tokens) : m_tokens(std::move(tokens)) {}
    TypeLibData Parse();

private:
    const IdlToken& Peek() const { return m_tokens[m_pos]; }
    const IdlToken& Take();
    bool TakeIf(const char* keyword);
    void Expect(const char* punct);
    std::string Name(const char* what);
    GUID Guid();
    GUID UniqueGuid();  // a uuid that no other item of the file has
    long Number(const char* what);
    TypeDesc Type();

    void LibraryItem(TypeLibData& lib);
    TypeInfoData DispInterface();
    void Property(TypeInfoData& info);
    void Method(TypeInfoData& info);
    void CoClass(TypeLibData& lib);
    void Resolve(TypeLibData& lib) const;

    // A coclass's interface, named before its dispinterface may have been read.
    struct Reference {
        std::size_t coclass;
        std::size_t impl;
        std::string name;
        int line;
    };

    std::vector<IdlToken> m_tokens;
    std::size_t m_pos = 0;
    std::vector<Reference> m_references;
    std::vector<std::pair<GUID, int>> m_guids;  // each uuid given so far, with its line
};
