// The rules pager: "pravila.dat" page by page on the text console.
#pragma once

void ShowRules();
// Forgets the driver and mode of an earlier reopen, as at program start.
void ResetRulesPager();
