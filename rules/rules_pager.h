// The rules pager: "pravila.dat" page by page on the text console.
#pragma once

namespace rules {

// Shows "pravila.dat" a page at a time on the text console (Enter: the next page, Esc: stop),
// waits for a key at the closing prompt and reopens graphics.
void ShowRules();
// Forgets the driver and mode of an earlier reopen, as at program start.
void ResetRulesPager();

}  // namespace rules
