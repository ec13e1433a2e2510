// The best-players screen.
#pragma once

void ShowBestPlayers();
