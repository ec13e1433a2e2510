// The rules pager with the driver directory of its reopen given by the caller, so tests can
// reach the failed reopen without touching the installed driver files.
#pragma once

#include <string_view>

// ShowRules, reopening graphics from `driverDirectory` (then the current directory).
void ShowRulesReopeningFrom(std::string_view driverDirectory);
