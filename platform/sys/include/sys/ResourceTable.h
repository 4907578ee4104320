#pragma once
// The table of resources that the build compiles into a module (cmake/PavResources.cmake).
// Each module that has resources exports one table through a function with C linkage named
// PAV_RESOURCE_TABLE_NAME (a function, not data: the same data name in several modules is an ODR violation to
// the address sanitizer); FindResource looks it up through the module's own handle and accepts it only when
// it lies in that module, so a module never sees the program's table or another module's.
#include <cstddef>
#include <cstdint>

#pragma GCC visibility push(default)

#define PAV_RESOURCE_TABLE_NAME pav_module_resources
#define PAV_RESOURCE_TABLE_SYMBOL "pav_module_resources"

struct PavResourceEntry {
    std::uint16_t type;
    int id;
    const unsigned char* data;
    std::size_t size;
};

struct PavResourceTable {
    const PavResourceEntry* entries;
    std::size_t count;
};

using PavResourceTableFunction = const PavResourceTable*();

#pragma GCC visibility pop
