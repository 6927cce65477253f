#pragma once
#include <string_view>

#include <gtest/gtest.h>

namespace pm {
class Settings;
}

namespace pm::testing {

// docs/settings.md carries, between "<!-- SECTION keys: begin -->" and "<!-- SECTION keys: end -->",
// the table rendered from the registry: so the documentation can never go stale. On a mismatch the
// message holds the table to paste.
::testing::AssertionResult DocumentedTableMatches(const Settings& settings, std::string_view section);

}  // namespace pm::testing
