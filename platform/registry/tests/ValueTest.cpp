// Values: every type round trips, sizes and ERROR_MORE_DATA, the typed helpers, enumeration.
#include "RegistryFixture.h"

#include <cstring>

namespace {

using ValueTest = RegistryFixture;

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

TEST_F(ValueTest, EveryTypeRoundTripsExactly) {
    struct Case {
        std::string name;
        DWORD type;
        Bytes data;
    } cases[] = {
        {"", REG_SZ, BytesOf(std::string("default\0", 8))},
        {"Text", REG_SZ, BytesOf(std::string("h\xC3\xA9llo\0", 7))},
        {"NoNul", REG_SZ, BytesOf("abc")},
        {"Path", REG_EXPAND_SZ, BytesOf(std::string("%HOME%/x\0", 9))},
        {"Blob", REG_BINARY, Bytes{0, 1, 0xFF, 0}},
        {"Empty", REG_BINARY, Bytes{}},
        {"Number", REG_DWORD, Bytes{0x78, 0x56, 0x34, 0x12}},
        {"List", REG_MULTI_SZ, BytesOf(std::string("a\0bc\0\0", 6))},
        {"None", REG_NONE, Bytes{7}},
        {"Odd", 0x1234, Bytes{1, 2, 3}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(RegSetValueEx(Base(), c.name, c.type, c.data.data(), static_cast<DWORD>(c.data.size())),
                  ERROR_SUCCESS)
            << c.name;
    }
    for (const Case& c : cases) {
        DWORD type = 0;
        DWORD size = 0;
        ASSERT_EQ(RegQueryValueEx(Base(), c.name, &type, nullptr, &size), ERROR_SUCCESS) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        Bytes data(size + 8, 0xEE);
        DWORD capacity = static_cast<DWORD>(data.size());
        ASSERT_EQ(RegQueryValueEx(Base(), c.name, &type, data.data(), &capacity), ERROR_SUCCESS);
        EXPECT_EQ(capacity, c.data.size()) << c.name;
        data.resize(capacity);
        EXPECT_EQ(data, c.data) << c.name;
    }
}

TEST_F(ValueTest, ASmallBufferGivesMoreDataWithTheSizeNeeded) {
    ASSERT_EQ(RegSetString(Base(), "S", "twelve chars"), ERROR_SUCCESS);
    char buffer[13];
    std::memset(buffer, 'z', sizeof buffer);
    struct Case {
        DWORD capacity;
        LONG result;
    } cases[] = {{0, ERROR_MORE_DATA}, {12, ERROR_MORE_DATA}, {13, ERROR_SUCCESS}};
    for (const Case& c : cases) {
        DWORD size = c.capacity;
        DWORD type = 0;
        EXPECT_EQ(RegQueryValueEx(Base(), "S", &type, buffer, &size), c.result) << c.capacity;
        EXPECT_EQ(size, 13u);
        EXPECT_EQ(type, REG_SZ);
    }
    EXPECT_STREQ(buffer, "twelve chars");
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(Base(), "S", nullptr, buffer, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueEx(Base(), "Missing", nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegSetValueEx(Base(), "S", REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
}

TEST_F(ValueTest, TypedHelpersCheckTheStoredType) {
    ASSERT_EQ(RegSetString(Base(), "Text", "9"), ERROR_SUCCESS);
    ASSERT_EQ(RegSetDword(Base(), "Number", 0xFFFFFFFF), ERROR_SUCCESS);
    ASSERT_EQ(RegSetMultiString(Base(), "List", {"one", "two"}), ERROR_SUCCESS);
    const std::uint8_t shortDword[2] = {1, 2};
    ASSERT_EQ(RegSetValueEx(Base(), "Short", REG_DWORD, shortDword, 2), ERROR_SUCCESS);

    std::string text;
    DWORD number = 0;
    std::vector<std::string> list;
    EXPECT_EQ(RegQueryString(Base(), "Text", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "9");
    EXPECT_EQ(RegQueryDword(Base(), "Number", &number), ERROR_SUCCESS);
    EXPECT_EQ(number, 0xFFFFFFFFu);
    EXPECT_EQ(RegQueryMultiString(Base(), "List", &list), ERROR_SUCCESS);
    EXPECT_EQ(list, (std::vector<std::string>{"one", "two"}));

    EXPECT_EQ(RegQueryDword(Base(), "Text", &number), ERROR_UNSUPPORTED_TYPE);
    EXPECT_EQ(RegQueryDword(Base(), "Short", &number), ERROR_UNSUPPORTED_TYPE);
    EXPECT_EQ(RegQueryString(Base(), "Number", &text), ERROR_UNSUPPORTED_TYPE);
    EXPECT_EQ(RegQueryMultiString(Base(), "Text", &list), ERROR_UNSUPPORTED_TYPE);
    EXPECT_EQ(RegQueryString(Base(), "Missing", &text), ERROR_FILE_NOT_FOUND);
}

TEST_F(ValueTest, MultiStringListsKeepEveryItem) {
    EXPECT_EQ(RegSetMultiString(Base(), "Empty", {}), ERROR_SUCCESS);
    std::vector<std::string> list{"stale"};
    EXPECT_EQ(RegQueryMultiString(Base(), "Empty", &list), ERROR_SUCCESS);
    EXPECT_TRUE(list.empty());
    // An empty item would end the stored list early and hide the items after it.
    EXPECT_EQ(RegSetMultiString(Base(), "Gap", {"a", "", "b"}), ERROR_INVALID_PARAMETER);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(Base(), "Gap", nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(ValueTest, EnumerationListsValuesInOrderAndDeleteRemovesThem) {
    RegSetDword(Base(), "beta", 2);
    RegSetDword(Base(), "Alpha", 1);
    RegSetString(Base(), "", "default");
    std::vector<std::string> names;
    std::string name;
    DWORD type = 0;
    Bytes data;
    for (DWORD i = 0; RegEnumValue(Base(), i, &name, &type, &data) == ERROR_SUCCESS; ++i) {
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"", "Alpha", "beta"}));
    EXPECT_EQ(RegEnumValue(Base(), 1, &name, &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(data, (Bytes{1, 0, 0, 0}));

    EXPECT_EQ(RegDeleteValue(Base(), "ALPHA"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(Base(), "Alpha"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValue(Base(), ""), ERROR_SUCCESS);
    EXPECT_EQ(RegEnumValue(Base(), 0, &name, &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(name, "beta");
    EXPECT_EQ(RegEnumValue(Base(), 1, &name, &type, &data), ERROR_NO_MORE_ITEMS);
}

}  // namespace
