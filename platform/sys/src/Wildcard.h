#pragma once
// Matching of one name against a pattern with the platform's wildcards: `*` any run of characters,
// `?` exactly one character, everything else itself (case as written). As on the platform, a
// pattern ending in ".*" also matches a name without that dot, so "*.*" matches every name.
#include <string_view>

bool WildcardMatch(std::string_view pattern, std::string_view name);
bool HasWildcards(std::string_view pattern);
