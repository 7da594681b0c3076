// Loading of the fonts, shared pictures and sprite sheets, at start and again
// after the window/full-screen switch.
#pragma once

void LoadResources(bool switchScreen);
// Darkens the screen, writes "少女祈祷中... NowLoading" and shows it at once.
void ShowLoadingScreen();
