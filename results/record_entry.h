// The entry of a new record after a won game.
#pragma once

void EnterRecord();
