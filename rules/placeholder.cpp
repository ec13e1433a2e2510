// Placeholder: replaced by the rules pager.
#include "rules/rules_pager.h"
void ShowRules() {}
void ResetRulesPager() {}
